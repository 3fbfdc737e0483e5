// The toolkit's screens, pop-ups and focus cursor as a player meets them: a layout built again
// from its own "finish_load", widgets destroyed, hidden or switched off under the cursor, typing
// with a pop-up open, tooltips of a screen built again under its pop-up, the cursor hidden while
// a pop-up is open, and a layout file that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/input/keyboard/VorKey.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIInputText;
using Key = voruda::input::keyboard::VorKey;

namespace {

using PlayWidget = VorUICursor::WidgetRef;

// A recording screen of either kind that keeps its cursor's reports and hands its events to a
// hook of the test's (held as a copy while it runs, as a stored callback is).
template <class Base>
class PlayScreen : public Base {
    RUNTIME_CLASS(PlayScreen)

public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        Base::getEvent(name, sender, data, params);
        if (auto hook = onEvent) hook(name);
    }
    void onCursorEvent(const std::string& code, const PlayWidget& widget) override {
        cursorEvents.emplace_back(code, widget);
    }
    std::function<void(const std::string&)> onEvent;
    std::vector<std::pair<std::string, PlayWidget>> cursorEvents;
};

template <class Base>
runtime::ClassInfo& PlayScreen<Base>::staticClassInfo() {
    static runtime::ClassInfo info(std::is_same_v<Base, testsupport::RecordingUIScreen> ? "tests.PlayScreen"
                                                                                      : "tests.PlayPopup",
                                   &Base::staticClassInfo());
    return info;
}

using PlayUIScreen = PlayScreen<testsupport::RecordingUIScreen>;
using PlayUIPopup = PlayScreen<testsupport::RecordingUIPopup>;

// Three buttons in a row and one below.
constexpr const char* kPlayButtons = R"(<data>
	<button id="a" label="A" x="20" y="20"/>
	<button id="b" label="B" x="120" y="20"/>
	<button id="c" label="C" x="220" y="20"/>
	<button id="d" label="D" x="20" y="80"/>
</data>)";

class VorUIScreenPlayTest : public testsupport::UIStateFixture {
protected:
    void SetUp() override {
        UIStateFixture::SetUp();
        layouts->layouts["assets/xml/buttons.xml"] = kPlayButtons;
    }
    void TearDown() override {
        runtime::Trace::reset();
        UIStateFixture::TearDown();
    }
    Ref<PlayUIScreen> buttonScreen(std::function<void(PlayUIScreen&)> before = nullptr) {
        auto screen = make<PlayUIScreen>();
        screen->_xml_id = "buttons";
        screen->_makeCursor = true;
        if (before) before(*screen);
        return show(screen);
    }
    void tap(int32_t key, int32_t charCode = 0) {
        headless->keyDown(key, charCode);
        step();
        headless->keyUp(key, charCode);
        step();
        step();
    }
    static std::string nameOf(const PlayWidget& w) { return w ? w->get_name() : std::string("(none)"); }
    // Every entry of every cursor list, and how many of them are distinct.
    static std::pair<size_t, size_t> entries(const VorUICursor& cursor) {
        size_t all = 0;
        std::unordered_set<const void*> distinct;
        for (const auto& list : cursor._lists)
            for (const auto& w : list->widgets) {
                ++all;
                distinct.insert(dynamic_cast<const void*>(w.get()));
            }
        return {all, distinct.size()};
    }
    // The Tab presses from the cursor's widget until it stands on `name` (at most `limit`).
    int32_t tabsTo(const VorUICursor& cursor, const std::string& name, int32_t limit = 40) {
        int32_t presses = 0;
        while (nameOf(cursor.getCurrentWidget()) != name && presses < limit) {
            tap(Key::TAB, '\t');
            ++presses;
        }
        return presses;
    }
};

}  // namespace

// A screen that answers "finish_load" by building its layout again, in its first build or in a
// build the game asked for, lists each widget once, and Tab goes from widget to widget.
TEST_F(VorUIScreenPlayTest, ALayoutBuiltAgainFromItsOwnLoadListsEachWidgetOnce) {
    for (const bool inFirstBuild : {true, false}) {
        SCOPED_TRACE(inFirstBuild ? "in the first build" : "in a build the game asked for");
        int32_t reloads = 0;
        runtime::WeakRef<PlayUIScreen> weak;
        auto reloadOnce = [&](const std::string& name) {
            if (name != "finish_load" || reloads > 0) return;
            ++reloads;
            if (auto screen = weak.lock()) screen->reloadUI();
        };
        auto screen = buttonScreen([&](PlayUIScreen& s) {
            weak = s.template selfAs<PlayUIScreen>();
            if (inFirstBuild) s.onEvent = reloadOnce;
        });
        if (!inFirstBuild) {
            screen->onEvent = reloadOnce;
            screen->reloadUI();
            step();
        }
        ASSERT_EQ(reloads, 1);
        auto cursor = screen->cursor;
        ASSERT_TRUE(cursor);
        EXPECT_EQ(entries(*cursor), std::make_pair(size_t(4), size_t(4)));
        ASSERT_EQ(nameOf(cursor->getCurrentWidget()), "a");
        EXPECT_EQ(tabsTo(*cursor, "b"), 1);
        EXPECT_EQ(tabsTo(*cursor, "a"), 3);
        // Registering the layout again by hand adds nothing either.
        cursor->addWidgetsFromUI(screen->_ui);
        cursor->addWidget(std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(
            screen->_ui->getAsset("c")));
        EXPECT_EQ(entries(*cursor), std::make_pair(size_t(4), size_t(4)));
    }
}

// Under the cursor, a widget destroyed by its own destroy, hidden or switched off: Enter
// presses nothing (no press, no report, no click), and Tab never stops on it; the destroyed
// one leaves the cursor's lists.
TEST_F(VorUIScreenPlayTest, TheCursorNeitherPressesNorStopsOnAWidgetDestroyedHiddenOrSwitchedOff) {
    struct Deed {
        const char* what;
        std::function<void(voruda::addons::ui::VorUIButton&)> act;
        bool forgotten;
    };
    const std::vector<Deed> deeds = {
        {"destroyed by its own destroy", [](auto& b) { b.destroy(); }, true},
        {"made invisible", [](auto& b) { b.set_visible(false); }, false},
        {"made inactive", [](auto& b) { b.set_active(false); }, false},
    };
    for (const auto& deed : deeds) {
        SCOPED_TRACE(deed.what);
        auto screen = buttonScreen();
        auto cursor = screen->cursor;
        auto a = std::dynamic_pointer_cast<voruda::addons::ui::VorUIButton>(screen->_ui->getAsset("a"));
        ASSERT_TRUE(a);
        ASSERT_EQ(cursor->getCurrentWidget(), a);
        deed.act(*a);
        screen->events.clear();
        screen->cursorEvents.clear();
        tap(Key::ENTER, '\r');
        for (const auto& [code, widget] : screen->cursorEvents)
            EXPECT_NE(widget, a) << code << " on the widget";
        for (size_t k = 0; k < screen->events.size(); ++k)
            EXPECT_FALSE(screen->events[k] == "click_button" && screen->senders[k].asObject() == a);
        for (int32_t k = 0; k < 12; ++k) {
            tap(Key::TAB, '\t');
            EXPECT_NE(cursor->getCurrentWidget(), a) << "Tab " << k;
        }
        bool listed = false;
        for (const auto& list : cursor->_lists)
            listed = listed || std::count(list->widgets.begin(), list->widgets.end(), a) > 0;
        EXPECT_EQ(listed, !deed.forgotten);
    }
}

// Typing into a pop-up's field reaches neither the focused field of the screen behind it nor,
// through that field's events, the pop-up; the screen's field has the keys again once the
// pop-up has closed.
TEST_F(VorUIScreenPlayTest, KeysGoToTheTopScreenOnly) {
    layouts->layouts["assets/xml/form.xml"] = "<data><input_text id='f' x='30' y='30' width='100' text='abc'/></data>";
    layouts->layouts["assets/xml/ask.xml"] = "<data><input_text id='g' x='30' y='120' width='100' text=''/></data>";
    auto screen = make<PlayUIScreen>();
    screen->_xml_id = "form";
    show(screen);
    auto field = std::dynamic_pointer_cast<VorUIInputText>(screen->_ui->getAsset("f"));
    ASSERT_TRUE(field);
    field->set_hasFocus(true);

    auto popup = make<PlayUIPopup>();
    popup->_xml_id = "ask";
    screen->openSubState(popup);
    step();
    auto asked = std::dynamic_pointer_cast<VorUIInputText>(popup->_ui->getAsset("g"));
    ASSERT_TRUE(asked);
    asked->set_hasFocus(true);
    popup->events.clear();
    popup->senders.clear();
    headless->textInput("xy");
    step();
    tap(Key::BACKSPACE, 8);
    EXPECT_EQ(field->text, "abc");
    EXPECT_EQ(asked->text, "x");
    EXPECT_TRUE(field->hasFocus) << "the screen's field keeps its focus for later";
    const std::vector<std::string> heard{"input_input_text", "change_input_text", "delete_input_text",
                                         "change_input_text"};
    EXPECT_EQ(popup->events, heard);
    for (const auto& sender : popup->senders) EXPECT_EQ(sender.asObject(), asked);

    popup->close();
    step();
    step();
    ASSERT_FALSE(screen->subState);
    headless->textInput("d");
    step();
    EXPECT_EQ(field->text, "abcd");
}

// A settings pop-up that builds the screen again (a new language) leaves the screen's new
// buttons with their tooltips once it closes: they are the screen's manager's, not the
// pop-up's, a nested layout's too (its owner is the layout above it, whose screen's they are).
TEST_F(VorUIScreenPlayTest, AScreenBuiltAgainUnderItsPopupKeepsItsTooltips) {
    const std::string tipped = "<button id='t' label='T' x='20' y='20'><tooltip><title text='Tip'/></tooltip></button>";
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "top level");
        layouts->layouts["assets/xml/tipped.xml"] =
            nested ? "<data><layout name='inner'>" + tipped + "</layout></data>" : "<data>" + tipped + "</data>";
        auto screen = make<PlayUIScreen>();
        screen->_xml_id = "tipped";
        show(screen);
        auto popup = make<PlayUIPopup>();
        screen->openSubState(popup);
        step();
        screen->reloadUI();
        auto holder = screen->_ui;
        if (nested) holder = runtime::cast<voruda::addons::ui::VorUI>(holder->getAsset("inner"));
        ASSERT_TRUE(holder);
        auto button = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIButton>(holder->getAsset("t"));
        ASSERT_TRUE(button);
        EXPECT_EQ(popup->tooltips->findBtn(button), -1);
        popup->close();
        step();
        step();
        ASSERT_FALSE(screen->subState);
        ASSERT_TRUE(screen->tooltips);
        EXPECT_GE(screen->tooltips->findBtn(button), 0);
        EXPECT_EQ(screen->tooltips->list.size(), 1u) << "the first layout's tooltip went with it";
        screen->destroy();
    }
}

// With hideCursorOnSubstate the cursor shows exactly when no sub-state is open: a handler that
// opens a pop-up and then closes the sub-state (the pop-up stays), a layout built again under
// an open pop-up, and a pop-up opened by the layout's own "finish_load".
TEST_F(VorUIScreenPlayTest, TheCursorShowsExactlyWhenNoSubStateIsOpen) {
    struct Scene {
        const char* what;
        bool openOnLoad;
        std::function<void(PlayUIScreen&, const Ref<PlayUIPopup>&)> act;
    };
    const std::vector<Scene> scenes = {
        {"opened, then closeSubState in the same step", false,
         [](PlayUIScreen& s, const Ref<PlayUIPopup>& p) {
             s.openSubState(p);
             s.closeSubState();
         }},
        {"the layout built again under the pop-up", false,
         [this](PlayUIScreen& s, const Ref<PlayUIPopup>& p) {
             s.openSubState(p);
             step();
             s.reloadUI();
         }},
        {"opened by the layout's finish_load", true, nullptr},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        auto popup = make<PlayUIPopup>();
        bool opened = false;
        runtime::WeakRef<PlayUIScreen> weak;
        auto screen = buttonScreen([&](PlayUIScreen& s) {
            s.hideCursorOnSubstate = true;
            weak = s.template selfAs<PlayUIScreen>();
            if (scene.openOnLoad)
                s.onEvent = [&](const std::string& name) {
                    if (name != "finish_load" || opened) return;
                    opened = true;
                    if (auto at = weak.lock()) at->openSubState(popup);
                };
        });
        auto cursor = screen->cursor;
        ASSERT_TRUE(cursor);
        if (scene.act) scene.act(*screen, popup);
        EXPECT_FALSE(cursor->visible) << "as asked";
        for (int32_t k = 0; k < 3; ++k) {
            step();
            ASSERT_EQ(screen->subState, popup);
            EXPECT_FALSE(cursor->visible) << "step " << k;
        }
        popup->close();
        step();
        ASSERT_FALSE(screen->subState);
        EXPECT_TRUE(cursor->visible);
        EXPECT_EQ(nameOf(cursor->getCurrentWidget()), "a");
    }
}

// A layout file that is not there, or not well-formed, is named in one warning line; the
// screen stays empty, the program goes on.
TEST_F(VorUIScreenPlayTest, ALayoutThatCannotBeFoundOrReadIsNamedInOneWarning) {
    std::vector<std::string> lines;
    runtime::Trace::setHandler([&](const Value& v, const runtime::PosInfos&) { lines.push_back(v.toString()); });
    auto warnings = [&](const std::string& word) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("Warning: ", 0) == 0 && line.find(word) != std::string::npos;
        });
    };
    layouts->layouts["assets/xml/broken.xml"] = "<data><button id='x'";

    auto missing = make<PlayUIScreen>();
    missing->_xml_id = "nowhere";
    show(missing);
    EXPECT_EQ(warnings("nowhere"), 1);
    EXPECT_EQ(warnings("assets/xml/nowhere.xml"), 1);
    EXPECT_EQ(missing->_ui->get_members()->size(), 0u);
    missing->reloadUI();
    EXPECT_EQ(warnings("nowhere"), 2);

    auto popup = make<PlayUIPopup>();
    popup->_xml_id = "nowhere_popup";
    missing->openSubState(popup);
    step();
    EXPECT_EQ(warnings("nowhere_popup"), 1);
    popup->close();
    step();

    auto broken = make<PlayUIScreen>();
    broken->_xml_id = "broken";
    show(broken);
    EXPECT_EQ(warnings("broken"), 1);

    // A screen without a layout file says nothing.
    lines.clear();
    show(make<PlayUIScreen>());
    EXPECT_EQ(warnings("layout"), 0);
}
