/*
 * Follows the keyboard cursor that a UI screen or pop-up makes for itself: when it is created,
 * which widgets it collects, when it is hidden and where its events go. A templated screen fills
 * its layout through a callback and swaps in a probe cursor, and the probe writes to the shared
 * log whether the mouse was visible when the cursor was shown. Both _makeCursor and fill must be
 * set before the screen is shown, because the layout and then the cursor are built while it is
 * being created. The same template serves the state and the sub-state, so both run through
 * identical hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/CursorFixture.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIMouse.h"
#include "voruda/input/mouse/VorMouse.h"

using runtime::make;
using runtime::Ref;
using testsupport::CursorTestWidget;
using voruda::VorG;
using voruda::addons::ui::VorUICursor;

namespace {

// A cursor that notes whether the engine mouse was shown each time it is shown.
class StateCursorProbe : public VorUICursor {
    RUNTIME_CLASS(StateCursorProbe)

public:
    bool set_visible(bool value) override {
        // The mouse is looked at before the base call, so the entry describes the moment just
        // before the cursor appears. Hiding the cursor is not logged, nor is showing it while
        // there is no mouse.
        if (value && VorG::mouse)
            testsupport::record(VorG::mouse->visible ? "cursor shown, mouse shown"
                                                     : "cursor shown, mouse hidden");
        return VorUICursor::set_visible(value);
    }
};

runtime::ClassInfo& StateCursorProbe::staticClassInfo() {
    static runtime::ClassInfo info("tests.StateCursorProbe", &VorUICursor::staticClassInfo());
    return info;
}

// A recording screen whose layout gets members from `fill` and which keeps the cursor's
// reports; its cursor is a probe made with the callback the screen's own createCursor gives.
template <class Base>
class StateCursorScreen : public Base {
    RUNTIME_CLASS(StateCursorScreen)

public:
    using Fill = std::function<void(const Ref<voruda::addons::ui::VorUI>&)>;
    Ref<voruda::addons::ui::VorUI> createUI(
        const typename Base::Element& data,
        const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
        const Ref<voruda::addons::ui::VorUI>& superIndex,
        const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
        const std::string& liveFilePath) override {
        // The members are added before the layout is handed back, so they are already in it when
        // the screen later collects widgets for its cursor.
        auto ui = Base::createUI(data, owner, superIndex, tongue, liveFilePath);
        if (fill) fill(ui);
        return ui;
    }
    Ref<VorUICursor> createCursor() override {
        // The screen's own cursor is made only to obtain its callback, which must be passed on
        // before that cursor is destroyed. With it the probe reports to the screen just as the
        // plain cursor would.
        auto plain = Base::createCursor();
        auto probe = make<StateCursorProbe>(plain->callback);
        plain->destroy();
        return probe;
    }
    void onCursorEvent(const std::string& code,
                       const Ref<voruda::addons::ui::interfaces::IVorUIWidget>& widget) override {
        // Keeps code and widget and does not call the base, so the recorded list is the whole
        // effect of an event.
        cursorEvents.emplace_back(code, widget);
    }

    Fill fill;
    std::vector<std::pair<std::string, Ref<voruda::addons::ui::interfaces::IVorUIWidget>>>
        cursorEvents;
};

template <class Base>
runtime::ClassInfo& StateCursorScreen<Base>::staticClassInfo() {
    // Each instantiation has its own static info, so the name is picked by the base to keep screen
    // and pop-up apart.
    static runtime::ClassInfo info(std::is_same_v<Base, testsupport::RecordingUIScreen>
                                       ? "tests.StateCursorScreen"
                                       : "tests.StateCursorPopup",
                                   &Base::staticClassInfo());
    return info;
}

using CursorScreen = StateCursorScreen<testsupport::RecordingUIScreen>;
using CursorPopup = StateCursorScreen<testsupport::RecordingUIPopup>;

struct VorUIStateCursorTest : testsupport::UIStateFixture {
    // Members of a layout: a hidden widget at the top, two in a row below, a plain sprite and a
    // group holding a button.
    struct Members {
        // Filled in by fillLayout, so these are null until a layout has been built. A second
        // layout built with fillLayout replaces them.
        Ref<CursorTestWidget> hidden, left, right;
        Ref<voruda::VorSprite> plain;
        Ref<voruda::addons::ui::VorUIButton> grouped;
    };
    Members members;
    void fillLayout(const Ref<voruda::addons::ui::VorUI>& ui) {
        // Lies above the other widgets on purpose: if visibility were ignored, this one would be
        // first in the order and would get the cursor.
        members.hidden = CursorTestWidget::at(100, 20);
        members.hidden->set_visible(false);
        members.left = CursorTestWidget::at(20, 80);
        members.right = CursorTestWidget::at(200, 80);
        members.plain = make<voruda::VorSprite>(300, 80);
        members.grouped = make<voruda::addons::ui::VorUIButton>(20, 150);
        auto group = make<voruda::addons::ui::VorUIGroup>();
        // The button is added to the group and not to the layout, so the cursor finds it only by
        // looking inside the group.
        group->add(members.grouped);
        for (const Ref<voruda::VorSprite>& m : std::vector<Ref<voruda::VorSprite>>{
                 members.hidden, members.left, members.right, members.plain, group})
            ui->add(m);
    }
    void tapTab() {
        // One frame sees the key down and another sees it up, so one tap counts as one press and
        // the next tap is a new one.
        headless->keyDown(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
        headless->keyUp(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
    }
};

}  // namespace

TEST_F(VorUIStateCursorTest, AScreenMakesItsCursorAfterTheLayoutOnTheFirstVisibleWidget) {
    auto screen = make<CursorScreen>();
    screen->_makeCursor = true;
    screen->fill = [this](const Ref<voruda::addons::ui::VorUI>& ui) { fillLayout(ui); };
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(std::dynamic_pointer_cast<StateCursorProbe>(cursor));
    // A larger index than the layout's means the cursor was added later and is drawn over the
    // widgets.
    EXPECT_GT(screen->indexOf(cursor), screen->indexOf(screen->_ui));
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(screen), "cursor").asObject(), cursor);

    // The cursor-pointable members and the group's button, sorted; the plain sprite is left out.
    ASSERT_EQ(cursor->_lists.size(), 1u);
    // The row at y = 80 comes first, by x: left at 20, then right at 200. The grouped button at y
    // = 150 follows, and the hidden widget goes last although its y of 20 is the smallest.
    const std::vector<VorUICursor::WidgetRef> expected{members.left, members.right, members.grouped,
                                                       members.hidden};
    EXPECT_EQ(*cursor->widgets(), expected);
    EXPECT_EQ(cursor->getCurrentWidget(), members.left);
    EXPECT_TRUE(cursor->visible);

    // Its reports reach the screen's onCursorEvent.
    tapTab();
    // One tap gives one event, moving from left to the next widget in the order, right.
    ASSERT_EQ(screen->cursorEvents.size(), 1u);
    EXPECT_EQ(screen->cursorEvents[0].first, "cursor_jump");
    EXPECT_EQ(screen->cursorEvents[0].second, members.right);

    // Without _makeCursor there is none.
    auto bare = show(make<testsupport::RecordingUIScreen>());
    // Showing this screen replaces the first one, and its flag was left unset, so the field and
    // the property both have to be null.
    EXPECT_EQ(bare->cursor, nullptr);
    EXPECT_TRUE(runtime::Reflect::getProperty(runtime::Value(bare), "cursor").isNull());
}

TEST_F(VorUIStateCursorTest, TheLayoutsCursorListsComeFirst) {
    auto screen = make<CursorScreen>();
    screen->_makeCursor = true;
    Ref<CursorTestWidget> a, b, c;
    screen->fill = [&](const Ref<voruda::addons::ui::VorUI>& ui) {
        fillLayout(ui);
        a = CursorTestWidget::at(10, 200);
        b = CursorTestWidget::at(40, 200);
        c = CursorTestWidget::at(10, 10);
        // The lists are given in reverse of their place on screen: a and b lie at y = 200, c at y
        // = 10.
        ui->cursorLists = std::vector<std::vector<VorUICursor::WidgetRef>>{{a, b}, {c}};
    };
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    // Two lists and no third: the widgets that fillLayout added form no list of their own when the
    // layout brings its lists.
    ASSERT_EQ(cursor->_lists.size(), 2u);
    EXPECT_EQ(cursor->_lists[0]->widgets,
              std::vector<VorUICursor::WidgetRef>{c});  // sorted by their boxes
    EXPECT_EQ(cursor->listIndex, 0);
    EXPECT_EQ(cursor->getCurrentWidget(), c);
    // The first list holds only c, so Tab runs off its end and enters the second list at its first
    // widget, a.
    tapTab();
    EXPECT_EQ(cursor->listIndex, 1);
    EXPECT_EQ(cursor->getCurrentWidget(), a);
}

TEST_F(VorUIStateCursorTest, HideCursorOnSubstateHidesItWhileASubStateOrATransitionIsOpen) {
    // The entry transition is a sub-state: the cursor stays hidden until it has played.
    auto screen = make<CursorScreen>(make<voruda::addons::transition::TransitionData>(
        "fade", voruda::util::VorColor(0xFF000000u), 0.1));
    screen->_makeCursor = true;
    screen->hideCursorOnSubstate = true;
    screen->fill = [this](const Ref<voruda::addons::ui::VorUI>& ui) { fillLayout(ui); };
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(screen->subState);
    EXPECT_FALSE(cursor->visible);
    EXPECT_TRUE(screen->_cursorHidden);
    // Bounded at 30 frames so that a transition that never ends fails the following assertion and
    // does not hang the test.
    for (int i = 0; i < 30 && screen->subState; ++i) step();
    ASSERT_FALSE(screen->subState);
    EXPECT_TRUE(cursor->visible);
    EXPECT_FALSE(screen->_cursorHidden);

    // Hiding happens in the call itself, before the sub-state is in place. The step is what makes
    // it the screen's subState.
    screen->openSubState(make<voruda::VorSubState>());
    EXPECT_FALSE(cursor->visible);
    step();
    ASSERT_TRUE(screen->subState);
    // The cursor comes back during this call too, one step before the sub-state is gone.
    screen->closeSubState();
    EXPECT_TRUE(cursor->visible);
    step();
    ASSERT_FALSE(screen->subState);

    // A closing without a hiding opening leaves the cursor as it is.
    cursor->set_visible(false);
    screen->closeSubState();
    EXPECT_FALSE(cursor->visible);
    // A hidden cursor is not hidden by the opening, so the closing does not show it.
    screen->openSubState(make<voruda::VorSubState>());
    screen->closeSubState();
    EXPECT_FALSE(cursor->visible);
    // Without the flag nothing changes.
    cursor->set_visible(true);
    // The flag is read at the time of opening, so switching it off on a live screen takes effect
    // at once.
    screen->hideCursorOnSubstate = false;
    screen->openSubState(make<voruda::VorSubState>());
    EXPECT_TRUE(cursor->visible);
    screen->closeSubState();
}

TEST_F(VorUIStateCursorTest, APopupMakesItsCursorBeforeTheMouseIsShown) {
    auto state = show(make<testsupport::RecordingUIScreen>());
    // The toolkit's mouse already there, hidden: the pop-up's cursor keeps it.
    VorG::set_mouse(make<voruda::addons::ui::VorUIMouse>(game->_inputContainer));
    VorG::mouse->set_visible(false);
    auto popup = make<CursorPopup>();
    popup->_makeCursor = true;
    popup->fill = [this](const Ref<voruda::addons::ui::VorUI>& ui) { fillLayout(ui); };
    // Drops the entries from the setup, so the first match found below belongs to the pop-up's
    // cursor.
    log.clear();
    state->openSubState(popup);
    step();
    auto cursor = popup->cursor;
    ASSERT_TRUE(cursor);
    EXPECT_GT(popup->indexOf(cursor), popup->indexOf(popup->_ui));
    EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(popup), "cursor").asObject(), cursor);
    EXPECT_EQ(cursor->getCurrentWidget(), members.left);
    // Only the first showing matters: once the pop-up has shown the mouse, a later entry could say
    // something else. The rfind with position 0 tests for a prefix.
    auto shown = std::find_if(log.begin(), log.end(),
                              [](const std::string& e) { return e.rfind("cursor shown", 0) == 0; });
    ASSERT_NE(shown, log.end());
    EXPECT_EQ(*shown, "cursor shown, mouse hidden");
    // Together with the entry above this fixes the order: the cursor is shown while the mouse is
    // still hidden, and the mouse is shown afterwards.
    EXPECT_TRUE(VorG::mouse->visible);
    tapTab();
    ASSERT_EQ(popup->cursorEvents.size(), 1u);
    EXPECT_EQ(popup->cursorEvents[0].second, members.right);
}
