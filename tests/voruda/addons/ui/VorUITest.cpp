#include "voruda/addons/ui/VorUI.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/util/VorValueConv.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorState;
using voruda::VorSubState;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIGroup;
using namespace voruda::addons::ui::interfaces;

namespace {

class TestTongue : public runtime::Object, public IFireTongue {
    RUNTIME_CLASS(TestTongue)

public:
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    std::string getFont(const std::string& font) override { return font; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
    std::string get_locale() const override { return "en-US"; }
};

runtime::ClassInfo& TestTongue::staticClassInfo() {
    static runtime::ClassInfo info("tests.TestTongue", &runtime::Object::staticClassInfo());
    return info;
}

// A screen of either kind that keeps what reaches it; "_tongue" is reachable by name unless
// the class says otherwise.
template <class Base, bool TongueByName = true>
class RecordingUIState : public Base, public IVorUIState {
    RUNTIME_CLASS(RecordingUIState)

public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        events.push_back(name);
        lastSender = sender;
        lastData = data;
        lastParams = params;
    }
    Value getRequest(const std::string& name, const Value&, const Value&, const Ref<runtime::Array>&) override {
        return Value("answer to " + name);
    }
    void forceFocus(bool on, const Ref<IVorUIWidget>& widget) override {
        focusCalls.push_back(on);
        focused = widget;
    }
    Ref<voruda::addons::ui::VorUITooltipManager> get_tooltips() const override { return nullptr; }
    Ref<voruda::addons::ui::VorUITooltipManager> set_tooltips(
        const Ref<voruda::addons::ui::VorUITooltipManager>& v) override {
        return v;
    }
    Ref<voruda::addons::ui::VorUICursor> get_cursor() const override { return nullptr; }
    Ref<voruda::addons::ui::VorUICursor> set_cursor(const Ref<voruda::addons::ui::VorUICursor>& v) override {
        return v;
    }
    Ref<IFireTongue> get__tongue() const override { return _tongue; }
    Ref<IFireTongue> set__tongue(const Ref<IFireTongue>& v) override { return _tongue = v; }

    std::vector<std::string> events;
    Value lastSender, lastData;
    Ref<runtime::Array> lastParams;
    std::vector<bool> focusCalls;
    Ref<IVorUIWidget> focused;
    Ref<IFireTongue> _tongue;
};

template <class Base, bool TongueByName>
runtime::ClassInfo& RecordingUIState<Base, TongueByName>::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        std::string name = std::is_same_v<Base, VorState> ? "tests.RecordingUIState" : "tests.RecordingUISubState";
        runtime::ClassInfo i(TongueByName ? name : name + "WithoutTongue", &Base::staticClassInfo());
        if (TongueByName) runtime::ClassBuilder<RecordingUIState>(i).field("_tongue", &RecordingUIState::_tongue);
        return i;
    }();
    return info;
}

using UIState = RecordingUIState<VorState>;
using UISubState = RecordingUIState<VorSubState>;
using UIStateWithoutTongueByName = RecordingUIState<VorState, false>;

class VorUITest : public testsupport::GameFixture {
protected:
    // The game's current state becomes the given one.
    void current(const Ref<VorState>& state) {
        if (!game) start();
        if (game->_state) game->_state->destroy();
        game->_state = state;
    }
};

TEST_F(VorUITest, WithoutALeafUIStateNothingHappens) {
    // No game at all.
    ASSERT_FALSE(voruda::VorG::game);
    VorUI::event("click_button", Value(), Value());
    VorUI::forceFocus(true, nullptr);
    EXPECT_TRUE(VorUI::request("ui_get:thing", Value(), Value()).isNull());
    EXPECT_EQ(VorUI::getLeafUIState(), nullptr);
    EXPECT_EQ(VorUI::__getTongue(), nullptr);

    // A game whose state is no UI state.
    start();
    EXPECT_EQ(VorUI::getLeafUIState(), nullptr);
    EXPECT_TRUE(VorUI::request("ui_get:thing", Value(), Value()).isNull());
    EXPECT_EQ(VorUI::__getTongue(), nullptr);
}

TEST_F(VorUITest, EventsRequestsAndFocusReachTheLeafUIState) {
    auto state = make<UIState>();
    current(state);
    EXPECT_EQ(VorUI::getLeafUIState(), state);

    auto widget = make<VorUIGroup>();
    auto params = runtime::Array::make();
    params->items.push_back(Value(3));
    VorUI::event("click_button", Value(Ref<runtime::Object>(widget)), Value("data"), params);
    ASSERT_EQ(state->events, std::vector<std::string>{"click_button"});
    EXPECT_EQ(state->lastSender.asObject(), widget);
    EXPECT_EQ(state->lastData.asString(), "data");
    EXPECT_EQ(state->lastParams, params);
    EXPECT_EQ(VorUI::request("ui_get:thing", Value(), Value()).asString(), "answer to ui_get:thing");

    VorUI::forceFocus(true, widget);
    VorUI::forceFocus(false, nullptr);
    EXPECT_EQ(state->focusCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(state->focused, nullptr);

    // The tongue is read by name.
    EXPECT_EQ(VorUI::__getTongue(), nullptr);
    auto tongue = make<TestTongue>();
    state->_tongue = tongue;
    EXPECT_EQ(std::dynamic_pointer_cast<TestTongue>(VorUI::__getTongue()), tongue);
    widget->destroy();

    // The tongue is found by name only: a class that does not make "_tongue" reachable has none.
    auto unnamed = make<UIStateWithoutTongueByName>();
    unnamed->_tongue = tongue;
    current(unnamed);
    EXPECT_EQ(VorUI::__getTongue(), nullptr);
}

TEST_F(VorUITest, TheDeepestOpenScreenDecides) {
    // A UI sub-state in front takes the events, not the state behind it.
    auto state = make<UIState>();
    auto sub = make<UISubState>();
    state->subState = sub;
    current(state);
    VorUI::event("over_button", Value(), Value());
    EXPECT_TRUE(state->events.empty());
    EXPECT_EQ(sub->events, std::vector<std::string>{"over_button"});

    // A plain sub-state in front: no leaf, the event is dropped.
    auto plain = make<VorSubState>();
    sub->subState = plain;
    VorUI::event("out_button", Value(), Value());
    VorUI::forceFocus(true, nullptr);
    EXPECT_EQ(sub->events.size(), 1u);
    EXPECT_TRUE(sub->focusCalls.empty());
    EXPECT_EQ(VorUI::getLeafUIState(), nullptr);
    EXPECT_EQ(VorUI::__getTongue(), nullptr);

    // Behind a plain state, a UI sub-sub-state still counts.
    auto deep = make<UISubState>();
    plain->subState = deep;
    VorUI::event("down_button", Value(), Value());
    EXPECT_EQ(deep->events, std::vector<std::string>{"down_button"});
}

TEST_F(VorUITest, TheHookIsReachableByName) {
    auto state = make<UIState>();
    current(state);
    Value cls(&VorUI::staticClassInfo());
    runtime::Reflect::callMethod(cls, "event", {"click_check_box", Value(), 1});
    EXPECT_EQ(state->events, std::vector<std::string>{"click_check_box"});
    EXPECT_EQ(state->lastData.asInt(), 1);
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "getLeafUIState").asObject(), state);
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "request", {"ui_get_group:x"}).asString(), "answer to ui_get_group:x");
    auto widget = make<VorUIGroup>();
    runtime::Reflect::callMethod(cls, "forceFocus", {true, Value(Ref<runtime::Object>(widget))});
    EXPECT_EQ(std::dynamic_pointer_cast<VorUIGroup>(state->focused), widget);
    // Something that is no widget arrives as null.
    runtime::Reflect::callMethod(cls, "forceFocus", {true, Value(Ref<runtime::Object>(make<TestTongue>()))});
    EXPECT_EQ(state->focused, nullptr);
    widget->destroy();
}

}  // namespace
