#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"

namespace testsupport {

// A plain engine state that runs a tooltip manager as the toolkit's screens do: updated after
// the members, destroyed with the state. Its by-name hook "onShowTooltip" counts the showings
// and runs `onShow`.
class TooltipOwnerState : public RecordingToolkitState {
    RUNTIME_CLASS(TooltipOwnerState)

public:
    void update(double elapsed) override {
        RecordingToolkitState::update(elapsed);
        if (manager) manager->update(elapsed);
    }
    void destroy() override {
        if (manager) manager->destroy();
        RecordingToolkitState::destroy();
    }
    void onShowTooltip(const runtime::Ref<voruda::addons::ui::VorUITooltip>&) {
        ++shown;
        if (onShow) onShow();
    }

    runtime::Ref<voruda::addons::ui::VorUITooltipManager> manager;
    int shown = 0;
    std::function<void()> onShow;
};

inline runtime::ClassInfo& TooltipOwnerState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.TooltipOwnerState", &RecordingToolkitState::staticClassInfo());
        runtime::ClassBuilder<TooltipOwnerState>(i).method("onShowTooltip", &TooltipOwnerState::onShowTooltip);
        return i;
    }();
    return info;
}

// The toolkit button fixture with a tooltip owner running and its manager made.
class TooltipFixture : public ToolkitButtonFixture {
protected:
    using Manager = voruda::addons::ui::VorUITooltipManager;
    using Tooltip = voruda::addons::ui::VorUITooltip;
    using Button = voruda::addons::ui::VorUIButton;

    void SetUp() override {
        ToolkitButtonFixture::SetUp();
        owner = runtime::make<TooltipOwnerState>();
        voruda::VorG::switchState(owner);
        step();
        manager = runtime::make<Manager>(owner, nullptr);
        owner->manager = manager;
    }

    static runtime::Ref<runtime::AnonObject> record(const std::string& title = "", const std::string& body = "") {
        auto data = runtime::AnonObject::make();
        data->set("title", title);
        data->set("body", body);
        return data;
    }
    // A toolkit button that the state does not update: its hover record is the test's.
    static runtime::Ref<Button> button(double x = 100, double y = 100) {
        return runtime::make<Button>(x, y, std::string("b"));
    }
    // The pointer over (true) or away from (false) a button, as its own update would record it.
    static void hover(const runtime::Ref<Button>& b, bool over) {
        auto& input = *b->inputOver;
        if (over)
            input.current = input.current >= 1 ? 1 : 2;
        else
            input.current = input.current >= 1 ? -1 : 0;
    }
    bool held(const runtime::Ref<voruda::VorBasic>& member) const { return owner->indexOf(member) >= 0; }
    // One manager step of 1/60 s.
    void tick() { manager->update(1.0 / 60); }

    runtime::Ref<TooltipOwnerState> owner;
    runtime::Ref<Manager> manager;
};

}  // namespace testsupport
