#pragma once

#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorPool.h"

namespace voruda::util {

// A pooled (label, value) record through which engine classes hand their fields to the debug
// text of VorStringUtil::getDebugString, which puts the pairs back.
class LabelValuePair : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(LabelValuePair)

public:
    static VorPool<LabelValuePair>& _pool();
    // A pair from the pool, filled.
    static runtime::Ref<LabelValuePair> weak(std::string label, runtime::Value value);

    LabelValuePair* create(std::string label, runtime::Value value);
    // Back to the pool, which clears the pair and ignores one that is already there.
    void put();
    void destroy() override;

    // Null when absent.
    std::optional<std::string> label;
    runtime::Value value;
};

}  // namespace voruda::util
