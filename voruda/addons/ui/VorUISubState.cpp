#include "voruda/addons/ui/VorUISubState.h"

#include "runtime/ClassBuilder.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

void VorUISubState::construct(util::VorColor bgColor) { VorSubState::construct(bgColor); }

void VorUISubState::forceScrollFactor(double x, double y) {
    if (!_ui) return;
    _ui->setScrollFactor(x, y);
    if (_ui->scrollFactor) _ui->scrollFactor->set(x, y);
}

runtime::ClassInfo& VorUISubState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUISubState", &VorSubState::staticClassInfo());
        registerMembers(i);
        runtime::ClassBuilder<VorUISubState>(i)
            .method("forceScrollFactor", &VorUISubState::forceScrollFactor)
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
