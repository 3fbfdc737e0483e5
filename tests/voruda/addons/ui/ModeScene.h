#pragma once

#include <cstdint>
#include <string>

#include "runtime/ClassBuilder.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUI.h"

namespace testsupport {

// Overlapping solid widgets in a layout: yellow under red, green over red, blue hidden. The
// mode hides green, shows blue and widens red to 200; then yellow is sent to the front.
class ModeSceneState : public voruda::VorState {
    RUNTIME_CLASS(ModeSceneState)

public:
    void create() override {
        ui = runtime::make<voruda::addons::ui::VorUI>();
        ui->load(nullptr);
        add(ui);
        widget("yellow", 60, 50, 40, 40, 0xFFE0D020u);
        widget("red", 40, 40, 100, 60, 0xFFD02020u);
        widget("green", 90, 70, 100, 60, 0xFF20C040u);
        widget("blue", 300, 50, 60, 40, 0xFF2040C0u)->visible = false;
        ui->_mode_index->set("m", testsupport::layoutElement("<mode><hide name='green'/><show name='blue'/>"
                                                             "<change name='red' width='200'/></mode>"));
    }
    // The mode, then yellow to the front.
    void apply() {
        ui->setMode("m");
        ui->sendToFront("yellow");
    }
    runtime::Ref<voruda::addons::ui::VorUI> ui;

private:
    runtime::Ref<testsupport::LayoutSolidWidget> widget(const std::string& name, double x, double y, double w,
                                                        double h, uint32_t color) {
        auto made = runtime::make<testsupport::LayoutSolidWidget>(x, y);
        made->color = color;
        made->paint(w, h);
        ui->add(made);
        ui->_asset_index->set(name, made);
        return made;
    }
};

inline runtime::ClassInfo& ModeSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.ModeSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<ModeSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace testsupport
