#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace voruda::system::debug::watch {

// Names a class of game objects with names of its fields and further classes, for the
// debugger's tracker. The debugger front end accepts profiles and ignores them.
class TrackerProfile : public runtime::Object {
    RUNTIME_CLASS(TrackerProfile)

public:
    // Stores the references as given: no copy, no check, null allowed.
    void construct(const runtime::ClassInfo* objectClass, const runtime::Ref<runtime::Array>& variables,
                   const runtime::Ref<runtime::Array>& extensions);

    // "(variables: [a,b] | extensions: [...])"; the class is not part of it.
    std::string toString() const override;

    const runtime::ClassInfo* objectClass = nullptr;
    runtime::Ref<runtime::Array> variables;
    runtime::Ref<runtime::Array> extensions;
};

}  // namespace voruda::system::debug::watch
