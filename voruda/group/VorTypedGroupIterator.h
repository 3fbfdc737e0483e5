#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Object.h"
#include "voruda/VorBasic.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::group {

// Walks a member list, skipping null slots and members the filter rejects. The entry count is
// fixed when the iterator is made: members appended later are not visited.
class VorTypedGroupIterator : public runtime::Object {
    RUNTIME_CLASS(VorTypedGroupIterator)

public:
    using Members = std::vector<runtime::Ref<VorBasic>>;
    using Filter = std::function<bool(const runtime::Ref<VorBasic>&)>;

    void construct(std::shared_ptr<Members> groupMembers, Filter filter = {});

    runtime::Ref<VorBasic> next();
    bool hasNext();

    std::shared_ptr<Members> _groupMembers;
    util::VorCallbackSlot<bool(const runtime::Ref<VorBasic>&)> _filter;
    int32_t _cursor = 0;
    int32_t _length = 0;
};

}  // namespace voruda::group
