#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/VorRange.h"

namespace voruda::text {

class VorTextFormat;

// A format over a span of a text sprite's characters: from `range.start` up to, not including,
// `range.end`; -1 stands for the text's start or end. The format is shared with the caller.
class VorTextFormatRange : public runtime::Object {
    RUNTIME_CLASS(VorTextFormatRange)

public:
    void construct(runtime::Ref<VorTextFormat> format, int32_t start, int32_t end);

    runtime::Ref<util::VorRange<int32_t>> range;
    runtime::Ref<VorTextFormat> format;
};

}  // namespace voruda::text
