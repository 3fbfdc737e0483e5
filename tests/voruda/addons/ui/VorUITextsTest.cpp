/*
 * Checks how a VorUI layout looks up text, moves focus, suppresses clickable widgets and passes
 * "post_load" between nested layouts and their screen. The fixture builds layouts that log what
 * reaches them, nests them on request and destroys them after the test. Events are sent to one
 * layout and then read back from the logs of the others and of the screen, so a test that sends
 * several times has to clear those logs in between. Several checks repeat a call by name through
 * Reflect, to show that the setters and default arguments behave the same there.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITypedButton.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIGroup;

namespace {

using SpriteButton = voruda::addons::ui::VorUITypedButton<voruda::VorSprite>;

// A layout that records its focus hooks and each "post_load" it handles: one that reaches it
// while it is still handling one is not counted (it is ignored).
class VorUITextsLayout : public VorUI {
    RUNTIME_CLASS(VorUITextsLayout)

public:
    void onFocus(const WidgetRef& widget) override {
        hooks.push_back("focus " + (widget ? widget->get_name() : std::string("none")));
        VorUI::onFocus(widget);
    }
    void onFocusLost(const WidgetRef& widget) override {
        hooks.push_back("lost " + (widget ? widget->get_name() : std::string("none")));
        VorUI::onFocusLost(widget);
    }
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        // The test runs before depth is raised, so the outermost call is logged and a call
        // arriving from inside it is not. Both still go on to VorUI::getEvent.
        if (name == "post_load" && depth == 0) {
            handled.push_back(name);
            senders.push_back(sender);
            datas.push_back(data);
            withParams.push_back(params != nullptr);
        }
        ++depth;
        try {
            VorUI::getEvent(name, sender, data, params);
        } catch (...) {
            // Without this step a throwing handler would leave depth above zero, and later events
            // would never be logged again.
            --depth;
            throw;
        }
        --depth;
    }
    std::vector<std::string> hooks, handled;
    std::vector<Value> senders, datas;
    std::vector<bool> withParams;
    int depth = 0;
};

runtime::ClassInfo& VorUITextsLayout::staticClassInfo() {
    static runtime::ClassInfo info("tests.VorUITextsLayout", &VorUI::staticClassInfo());
    return info;
}

// A screen whose event handler can be made to throw once.
class VorUITextsScreen : public testsupport::RecordingUIScreen {
public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        // Recording comes before the throw, so the screen's log holds the failed event too. The
        // flag is cleared first, which lets the next sending through.
        testsupport::RecordingUIScreen::getEvent(name, sender, data, params);
        if (throwOnce) {
            throwOnce = false;
            throw std::runtime_error("handler failed");
        }
    }
    bool throwOnce = false;
};

class VorUITextsTest : public testsupport::UIStateFixture {
protected:
    // Builds a loaded layout that reports to owner. With a parent it is also added as a member and
    // entered in the parent's asset index. The index size is part of the key, so a second nested
    // layout gets a different key from the first.
    Ref<VorUITextsLayout> layout(const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
                                 const Ref<VorUI>& parent = nullptr) {
        auto made = runtime::make<VorUITextsLayout>(nullptr, owner, parent);
        made->load(nullptr);
        if (parent) {
            parent->add(made);
            parent->_asset_index->set("nested" + std::to_string(parent->_asset_index->size()), made);
        }
        made_.push_back(made);
        return made;
    }
    void TearDown() override {
        // Creation order puts a parent before the layouts nested in it. This runs before the base
        // TearDown, while the fixture's own state still stands.
        for (auto& made : made_) made->destroy();
        made_.clear();
        UIStateFixture::TearDown();
    }
    std::vector<Ref<VorUI>> made_;
};

TEST_F(VorUITextsTest, TextsComeFromTheTongueOrTheFallbackInTheCodesCase) {
    auto ui = layout(nullptr);
    struct Case {
        const char* source;  // "tongue", "fallback" or "neither"
        const char* flag;
        const char* context;  // null: the default
        const char* code;
        const char* expected;
    };
    // The marking tongue returns its three arguments between angle brackets, so a row shows what
    // was passed. With "fu" the first character is "<", which has no capital, and the text stays
    // as it was. "fu_" turns "two words/data" into "Two Words/data", since a slash starts no new
    // word. With neither source the flag comes back untouched, even under "u".
    const Case cases[] = {
        {"tongue", "$HELLO", nullptr, "", "<$HELLO|data|safe>"},
        {"tongue", "hi there", "menu", "fu", "<hi there|menu|safe>"},
        {"tongue", "x", "ui", "u", "<X|UI|SAFE>"},
        {"fallback", "two words", nullptr, "fu_", "Two Words/data"},
        {"fallback", "A B", "ui", "l", "a b/ui"},
        {"fallback", "abc", "ui", "other", "abc/ui"},
        {"neither", "$POPUP_OK", nullptr, "l", "$POPUP_OK"},
        {"neither", "mixed Case", "ui", "u", "mixed Case"},
        {"neither", "word", "ui", "fu", "word"},
    };
    auto tongue = runtime::make<testsupport::MarkingTongue>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        ui->_ptr_tongue = std::string(c.source) == "tongue" ? Ref<voruda::addons::ui::interfaces::IFireTongue>(tongue)
                                                            : nullptr;
        // Cleared for each case, or the function set by a fallback row would still answer in the
        // "neither" rows.
        ui->getTextFallback = nullptr;
        if (std::string(c.source) == "fallback")
            ui->getTextFallback = [](const std::string& flag, const std::string& context, bool) {
                return flag + "/" + context;
            };
        std::string text = ui->getText(c.flag, c.context ? c.context : "data", true, c.code);
        // The call by name passes null for the context and the safe flag. It matches the direct
        // call only if the defaults are "data" and true, as "<$HELLO|data|safe>" shows.
        if (!c.context) {
            EXPECT_EQ(runtime::Reflect::callMethod(Value(Ref<runtime::Object>(ui)), "getText",
                                                   {Value(c.flag), Value(), Value(), Value(c.code)})
                          .asString(),
                      c.expected);
        }
        EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(ui->formatFromCode("ab cd", "fu"), "Ab cd");
    EXPECT_EQ(ui->formatFromCode("ab cd", "fu_"), "Ab Cd");
    EXPECT_EQ(runtime::Reflect::callMethod(Value(Ref<runtime::Object>(ui)), "formatFromCode", {Value("Ab"), Value("u")})
                  .asString(),
              "AB");
}

TEST_F(VorUITextsTest, FocusRunsTheHooksAndSilencesNothingWithoutADropDown) {
    auto ui = layout(nullptr);
    auto first = runtime::make<VorUIGroup>();
    first->name = "first";
    auto second = runtime::make<VorUIGroup>();
    second->name = "second";
    auto button = runtime::make<voruda::addons::ui::VorUIButton>(0, 0, std::string("b"));
    ui->add(button);
    EXPECT_EQ(ui->set_focus(first), VorUI::WidgetRef(first));
    ui->set_focus(second);
    ui->set_focus(nullptr);
    // On a change of focus the old widget's lost hook runs before the new one's focus hook.
    // Clearing the focus logs a loss and no "focus none".
    EXPECT_EQ(ui->hooks, (std::vector<std::string>{"focus first", "lost first", "focus second", "lost second"}));
    EXPECT_EQ(ui->focus, nullptr);
    EXPECT_FALSE(button->skipButtonUpdate);

    // By name, through the setter.
    Value layoutValue{Ref<runtime::Object>(ui)};
    runtime::Reflect::setProperty(layoutValue, "focus", Value(Ref<runtime::Object>(first)));
    EXPECT_EQ(ui->focus, VorUI::WidgetRef(first));
    EXPECT_EQ(ui->hooks.back(), "focus first");
    EXPECT_EQ(std::dynamic_pointer_cast<VorUIGroup>(runtime::Reflect::getProperty(layoutValue, "focus").asObject()),
              first);
    // The groups were never added to the layout, so the test destroys them itself.
    first->destroy();
    second->destroy();
}

// Builds a tree with one button directly in the layout, one in a group, one in a group inside that
// group and one in a nested layout. Suppression has to descend through both kinds of container to
// set all four flags.
TEST_F(VorUITextsTest, SuppressionReachesEveryClickableWidgetThroughGroupsAndLayouts) {
    auto ui = layout(nullptr);
    auto labelled = runtime::make<voruda::addons::ui::VorUIButton>(0, 0, std::string("b"));
    auto sprite = runtime::make<SpriteButton>(0, 0);
    auto group = runtime::make<VorUIGroup>();
    auto inner = runtime::make<VorUIGroup>();
    auto deep = runtime::make<SpriteButton>(0, 0);
    auto nested = layout(ui, ui);
    auto nestedButton = runtime::make<voruda::addons::ui::VorUIButton>(0, 0, std::string("n"));
    ui->add(labelled);
    ui->add(group);
    group->add(sprite);
    group->add(inner);
    inner->add(deep);
    nested->add(nestedButton);
    // A sprite that cannot be clicked, which the walk has to pass over.
    auto plain = runtime::make<voruda::VorSprite>();
    ui->add(plain);

    const std::vector<voruda::addons::ui::interfaces::IVorUIClickable*> all = {labelled.get(), sprite.get(), deep.get(),
                                                                             nestedButton.get()};
    ui->setWidgetSuppression(ui, nullptr, true);
    for (auto* clickable : all) EXPECT_TRUE(clickable->get_skipButtonUpdate());
    ui->setWidgetSuppression(ui, labelled, false);
    for (auto* clickable : all) EXPECT_FALSE(clickable->get_skipButtonUpdate());
    // A button is exempt only when it is a drop-down menu: none is yet.
    ui->setWidgetSuppression(ui, labelled, true);
    EXPECT_TRUE(labelled->skipButtonUpdate);
    // Starting from the group clears the two buttons below it. The button in the nested layout
    // lies outside the group and stays suppressed.
    runtime::Reflect::callMethod(Value(Ref<runtime::Object>(ui)), "setWidgetSuppression",
                                 {Value(Ref<runtime::Object>(group)), Value(), Value(false)});
    EXPECT_FALSE(sprite->skipButtonUpdate);
    EXPECT_FALSE(deep->skipButtonUpdate);
    EXPECT_TRUE(nestedButton->skipButtonUpdate);
    // A null starting point is accepted. Nothing is asserted after it, so the check is that the
    // call returns.
    ui->setWidgetSuppression(nullptr, nullptr);
}

TEST_F(VorUITextsTest, ForcingTheFocusGoesThroughTheLayoutsSetter) {
    auto widget = runtime::make<VorUIGroup>();
    widget->name = "w";
    auto state = runtime::make<voruda::addons::ui::VorUIState>();
    state->forceFocus(true, widget);  // before create: no layout, nothing
    auto popup = runtime::make<voruda::addons::ui::VorUISubState>();
    popup->forceFocus(true, widget);
    // The braces evaluate from left to right, so made_[0] is the state's layout and made_[1] the
    // sub-state's. The loop body tells the two apart by that.
    for (auto ui : {layout(nullptr), layout(nullptr)}) {
        SCOPED_TRACE(ui == made_[0] ? "state" : "sub-state");
        if (ui == made_[0])
            state->_ui = ui;
        else
            popup->_ui = ui;
        auto force = [&](bool on) {
            if (ui == made_[0])
                state->forceFocus(on, widget);
            else
                popup->forceFocus(on, widget);
        };
        force(true);
        EXPECT_EQ(ui->focus, VorUI::WidgetRef(widget));
        force(false);
        EXPECT_EQ(ui->focus, nullptr);
        // The hooks show that the focus went through set_focus, since writing the field directly
        // would log nothing. Forcing off clears the focus although the widget is passed again.
        EXPECT_EQ(ui->hooks, (std::vector<std::string>{"focus w", "lost w"}));
    }
    // The fixture destroys the layouts in TearDown, so the state and sub-state let go of them
    // first.
    state->_ui = nullptr;
    popup->_ui = nullptr;
    widget->destroy();
}

// The tree is the screen over root, root over first and second, and first over third. Whichever
// layout is the target, the event must climb to the screen and also reach the branches beside its
// path, once per sending.
TEST_F(VorUITextsTest, APostLoadReachesEachLayoutAndTheScreenOncePerSending) {
    auto screen = runtime::make<VorUITextsScreen>();
    auto root = layout(screen);
    auto first = layout(root, root);
    auto second = layout(root, root);
    auto third = layout(first, first);
    const std::vector<Ref<VorUITextsLayout>> all = {root, first, second, third};
    auto params = runtime::Array::make({Value(1)});
    for (const auto& target : all) {
        // The pointer difference is the target's index in all, so a failure names the layout that
        // was sent to.
        SCOPED_TRACE(&target - &all[0]);
        for (const auto& l : all) {
            l->handled.clear();
            l->senders.clear();
            l->datas.clear();
            l->withParams.clear();
        }
        screen->events.clear();
        screen->senders.clear();
        target->getEvent("post_load", Value(7), Value("d"), params);
        EXPECT_EQ(screen->events, std::vector<std::string>{"post_load"});
        EXPECT_EQ(screen->senders[0].asInt(), 7);
        for (const auto& l : all) {
            // An ASSERT, because the lines below index the first element of the other logs.
            ASSERT_EQ(l->handled, std::vector<std::string>{"post_load"});
            EXPECT_EQ(l->senders[0].asInt(), 7);
            EXPECT_EQ(l->datas[0].asString(), "d");
            // Only the layout it was sent to, and those it climbed through, had the parameters.
            bool above = false;
            // Walks from the target up to the top. For third this meets third, first and root, so
            // second is the one layout expected to get the event without parameters.
            for (Ref<VorUI> up = target; up; up = up->superIndex()) above = above || up == l;
            EXPECT_EQ(l->withParams[0], above);
        }
    }

    // A throwing handler leaves no layout stuck.
    screen->throwOnce = true;
    // The exception starts in the screen's handler and unwinds through the layouts that were still
    // handling the event.
    EXPECT_THROW(third->getEvent("post_load", Value(), Value(), nullptr), std::runtime_error);
    screen->events.clear();
    for (const auto& l : all) l->handled.clear();
    third->getEvent("post_load", Value(), Value(), nullptr);
    EXPECT_EQ(screen->events, std::vector<std::string>{"post_load"});
    // A layout that still believed it was handling the first event would ignore this one and leave
    // its log empty.
    for (const auto& l : all) EXPECT_EQ(l->handled, std::vector<std::string>{"post_load"});

    // Other events are not bounded: each climbs as sent.
    screen->events.clear();
    third->getEvent("click_button", Value(), Value(), nullptr);
    EXPECT_EQ(screen->events, std::vector<std::string>{"click_button"});
}

}  // namespace
