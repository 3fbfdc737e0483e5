#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "voruda/addons/ui/VorUIRegion.h"

namespace testsupport {

// A region that counts how often its width is read, over all regions: the work of measuring
// them.
class WidthCountingRegion : public voruda::addons::ui::VorUIRegion {
    RUNTIME_CLASS(WidthCountingRegion)

public:
    double get_width() const override {
        ++reads;
        return VorUIRegion::get_width();
    }
    static inline int64_t reads = 0;
};

inline runtime::ClassInfo& WidthCountingRegion::staticClassInfo() {
    static runtime::ClassInfo info("tests.WidthCountingRegion", &voruda::addons::ui::VorUIRegion::staticClassInfo());
    return info;
}

}  // namespace testsupport
