#pragma once

#include <vector>

#include "runtime/ClassInfo.h"
#include "voruda/addons/ui/VorUIGroup.h"

namespace testsupport {

// A widget group that keeps what calcBounds hands to its size setters: the kept measure's
// width and height, which the plain group does not store.
class SizeRecordingGroup : public voruda::addons::ui::VorUIGroup {
    RUNTIME_CLASS(SizeRecordingGroup)

public:
    double set_width(double value) override {
        widths.push_back(value);
        return VorUIGroup::set_width(value);
    }
    double set_height(double value) override {
        heights.push_back(value);
        return VorUIGroup::set_height(value);
    }
    std::vector<double> widths, heights;
};

inline runtime::ClassInfo& SizeRecordingGroup::staticClassInfo() {
    static runtime::ClassInfo info("tests.SizeRecordingGroup", &voruda::addons::ui::VorUIGroup::staticClassInfo());
    return info;
}

}  // namespace testsupport
