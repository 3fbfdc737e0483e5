/*
 * Pins down the life of a UI state and a UI sub-state side by side: what create builds and in
 * which order, how a resize leads to a rebuild, where texts and variables come from, how layout
 * ids become files, and what destroy takes down. Recording screens and layouts write into the
 * fixture's shared log, and the tests clear it and then compare filtered entries, so the order of
 * events is checked and not just the final state. Many tests call create and update directly;
 * those that need the running game use show, openSubState and step. Where the two classes differ,
 * the difference is asserted explicitly.
 */
#include "voruda/addons/ui/VorUIState.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::GameLog;
using testsupport::MarkingTongue;
using testsupport::RecordingMember;
using testsupport::RecordingUIPopup;
using testsupport::RecordingUIScreen;
using voruda::VorG;
using voruda::addons::transition::Transition;
using voruda::addons::transition::TransitionData;
using voruda::addons::ui::U;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIState;
using voruda::addons::ui::VorUISubState;

namespace {

// Records every time the game area is measured.
class MeasuringScaleMode : public voruda::system::scaleModes::RatioScaleMode {
    RUNTIME_CLASS(MeasuringScaleMode)

public:
    void updateGameSize(int32_t width, int32_t height) override {
        // The entry is written before the base does its work, so its place in the log shows when
        // measuring began relative to other calls.
        testsupport::record("measure " + std::to_string(width) + "x" + std::to_string(height));
        RatioScaleMode::updateGameSize(width, height);
    }
};

runtime::ClassInfo& MeasuringScaleMode::staticClassInfo() {
    static runtime::ClassInfo info("tests.MeasuringScaleMode",
                                   &voruda::system::scaleModes::RatioScaleMode::staticClassInfo());
    return info;
}

class VorUIStateTest : public testsupport::UIStateFixture {
protected:
    Ref<TransitionData> fade() { return make<TransitionData>("fade"); }
    // The log from the first entry on that starts with one of the prefixes.
    GameLog entries(std::initializer_list<std::string> prefixes) const {
        GameLog out;
        // Filters the whole log and keeps its order. An entry that starts with two of the prefixes
        // is listed twice, so the prefixes passed should not overlap.
        for (const auto& e : log)
            for (const auto& p : prefixes)
                if (e.rfind(p, 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(VorUIStateTest, CreateBuildsTheManagerTheLayoutTheEntryAndCleansUpLast) {
    // Placed in the cache before create, so that its absence afterwards shows that the cleanup
    // ran.
    VorG::bitmap->create(2, 2, 0xFFFFFFFFu, false, RecordingUIScreen::kOpeningKey);
    auto tongue = make<MarkingTongue>();
    // Has to be set before create, because that is when the screen without a tongue of its own
    // picks up the static one.
    VorUIState::static_tongue = tongue;
    auto screen = make<RecordingUIScreen>(fade(), nullptr);
    screen->getTextFallback = [](const std::string& flag, const std::string&, bool) { return flag + "!"; };
    // Leaves only what create itself writes, so the comparison below can be exact.
    log.clear();
    screen->create();

    // The tooltip manager must already exist when finish_load arrives, since a handler may want to
    // add tooltips. The entry transition is requested after the layout is complete.
    EXPECT_EQ(entries({"createUI", "event", "openSubState"}),
              (GameLog{"createUI", "event finish_load (manager made)", "openSubState"}));
    EXPECT_EQ(screen->events, std::vector<std::string>{"finish_load"});
    ASSERT_TRUE(screen->_ui);
    // The sender of finish_load is the layout, not the screen.
    EXPECT_EQ(screen->senders[0].asObject(), screen->_ui);
    EXPECT_GE(screen->indexOf(screen->_ui), 0);
    // The layout sends its events to its owner, so the screen has to be that owner. A null
    // superIndex makes it the root layout.
    EXPECT_EQ(screen->_ui->owner(), std::static_pointer_cast<voruda::addons::ui::interfaces::IEventGetter>(screen));
    EXPECT_EQ(screen->_ui->superIndex(), nullptr);
    EXPECT_TRUE(screen->tooltips);
    // No frame has run since create, so the transition is still only requested and not yet the
    // current subState.
    EXPECT_TRUE(std::dynamic_pointer_cast<Transition>(screen->_requestedSubState)) << "the entry transition";
    // The key listed while the entry opened was dropped: the cleanup came last.
    EXPECT_FALSE(VorG::bitmap->checkCache(RecordingUIScreen::kOpeningKey));
    EXPECT_FALSE(screen->_ui->_assetsToCleanUp);
    // The static tongue and the fallback reach the layout.
    EXPECT_EQ(screen->_tongue, tongue);
    EXPECT_EQ(screen->_ui->get_tongue(), tongue);
    ASSERT_TRUE(screen->_ui->getTextFallback);
    EXPECT_EQ(screen->_ui->getTextFallback.call("a", "ui", true), "a!");
    // No layout file asked for.
    EXPECT_TRUE(layouts->lookups.empty());
    screen->destroy();
}

TEST_F(VorUIStateTest, TheFieldsTheLayoutEngineReadsAreReachableByName) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    for (const char* name : {"voruda.addons.ui.VorUIState", "voruda.addons.ui.VorUISubState"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    runtime::ClassRegistry::reset();
    // Shown in the running game and not just created, because __getTongue starts from the game's
    // current state.
    auto screen = show(make<VorUIState>());
    auto tongue = make<MarkingTongue>();
    Value self{Ref<runtime::Object>(screen)};
    // Written through a property by name and read back both from the C++ field and through the
    // lookup the layout uses.
    runtime::Reflect::setProperty(self, "_tongue", Value(Ref<runtime::Object>(tongue)));
    EXPECT_EQ(screen->_tongue, tongue);
    EXPECT_EQ(std::dynamic_pointer_cast<MarkingTongue>(VorUI::__getTongue()), tongue) << "the leaf's tongue, by name";
    EXPECT_EQ(runtime::Reflect::field(self, "tooltips").asObject(), screen->tooltips);
    EXPECT_TRUE(screen->_ui->get_isRoot());
    // The static member is addressed through the class info and not through an instance.
    runtime::Reflect::setField(Value(&VorUIState::staticClassInfo()), "static_tongue",
                               Value(Ref<runtime::Object>(tongue)));
    EXPECT_EQ(VorUIState::static_tongue, tongue);
}

TEST_F(VorUIStateTest, UpdateRunsTheMembersThenTheManagerThenTheRebuild) {
    auto screen = make<RecordingUIScreen>();
    screen->create();
    auto member = make<RecordingMember>();
    member->makeGraphic(20, 10);
    // The member moves by this much in its own update, so its x tells how many updates have run:
    // 10 after one, 20 after two.
    member->stride = 10;
    screen->add(member);
    auto record = runtime::AnonObject::make();
    record->set("title", Value("Hint"));
    screen->tooltips->add(member, record);
    ASSERT_EQ(screen->tooltips->list.size(), 1u);
    // The manager follows each member with an invisible button. Its position shows whether the
    // manager ran before or after the member moved.
    auto* proxy = dynamic_cast<voruda::VorObject*>(screen->tooltips->list[0]->get_btn().get());
    ASSERT_TRUE(proxy);
    screen->reload_ui_on_resize = true;
    // Only marks the layout for rebuilding; the work is left to the next update.
    screen->onResize(800, 600);
    // Holding a reference keeps the old layout comparable after the screen has replaced it.
    auto before = screen->_ui;
    log.clear();
    screen->update(1.0 / 60);
    // Members update first and the rebuild comes last. Rebuilding earlier would swap the layout
    // while the frame's members are still being updated.
    EXPECT_EQ(entries({"member", "createUI"}), (GameLog{"member update", "createUI"}));
    // The manager kept its proxy on the member where the member's own update had moved it.
    EXPECT_EQ(member->x, 10);
    EXPECT_EQ(proxy->x, 10);
    // The old layout has left the screen's members and the new one has joined, so there is no
    // leftover layout that would be drawn twice.
    EXPECT_NE(screen->_ui, before);
    EXPECT_LT(screen->indexOf(before), 0);
    EXPECT_GE(screen->indexOf(screen->_ui), 0);
    EXPECT_FALSE(screen->_reload);
    // The rebuild looks for no file with an empty id, so the new layout is not even loaded.
    EXPECT_EQ(screen->events.size(), 1u);
    log.clear();
    // The rebuild happens once per resize: the second update creates no layout, and the proxy
    // still follows the member to 20.
    screen->update(1.0 / 60);
    EXPECT_EQ(entries({"member", "createUI"}), GameLog{"member update"});
    EXPECT_EQ(proxy->x, 20);

    // Showing a tooltip calls the owner's hook, for a sub-state as for a state.
    screen->tooltips->showTooltipFor(member);
    // One call, and it receives the manager's own tooltip object.
    EXPECT_EQ(screen->shownTooltips.size(), 1u);
    EXPECT_EQ(screen->shownTooltips[0], screen->tooltips->tooltip);
    auto popup = make<RecordingUIPopup>();
    popup->create();
    auto thing = make<voruda::VorSprite>();
    thing->makeGraphic(4, 4);
    popup->add(thing);
    popup->tooltips->add(thing, record);
    popup->tooltips->showTooltipFor(thing);
    EXPECT_EQ(popup->shownTooltips.size(), 1u);
    popup->destroy();
    screen->destroy();
}

TEST_F(VorUIStateTest, AResizeRebuildsAtTheFirstStepForAStateAndTheFifthForASubState) {
    // Set before the screens are made, so that each onResize that measures the game leaves an
    // entry in the log.
    VorG::set_scaleMode(make<MeasuringScaleMode>());
    struct Case {
        bool subState;
        bool reload;
        int secondResizeAfter;  // steps, or -1
        int rebuiltAtStep;      // -1 for never
    };
    // A state rebuilds in the first update after the resize, a sub-state in the fifth. A second
    // resize restarts the wait: after step 3 the count runs over steps 4 to 8, so the rebuild
    // comes at step 8. Without the flag neither rebuilds.
    for (const Case& c : {Case{false, true, -1, 1}, Case{true, true, -1, 5}, Case{true, true, 3, 8},
                          Case{false, false, -1, -1}, Case{true, false, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.subState) + " " + std::to_string(c.reload) + " " +
                     std::to_string(c.secondResizeAfter));
        Ref<voruda::VorState> screen;
        if (c.subState) {
            auto popup = make<RecordingUIPopup>();
            popup->create();
            popup->reload_ui_on_resize = c.reload;
            screen = popup;
        } else {
            auto state = make<RecordingUIScreen>();
            state->create();
            state->reload_ui_on_resize = c.reload;
            screen = state;
        }
        log.clear();
        screen->onResize(800, 600);
        // Measuring belongs to onResize itself and happens once, well before the delayed rebuild.
        // Without the flag it is skipped too.
        EXPECT_EQ(count("measure 800x600"), c.reload ? 1 : 0);
        int rebuiltAt = -1;
        // Ten steps reach past the latest expected rebuild at 8, so a result of -1 really means
        // never. The loop ends at the first rebuild.
        for (int step = 1; step <= 10 && rebuiltAt < 0; ++step) {
            screen->update(1.0 / 60);
            if (count("createUI")) rebuiltAt = step;
            // Sent after the update of that step, so the step itself does not count towards the
            // new wait.
            if (step == c.secondResizeAfter) screen->onResize(800, 600);
        }
        EXPECT_EQ(rebuiltAt, c.rebuiltAtStep);
        screen->destroy();
    }
}

TEST_F(VorUIStateTest, AStateDestroysItsLayoutBeforeItsManagerAndASubStateAfter) {
    for (bool subState : {false, true}) {
        SCOPED_TRACE(subState);
        log.clear();
        if (subState) {
            auto popup = make<RecordingUIPopup>();
            // Must be on before create, which is where the layout that writes the entry is made.
            popup->recordingLayouts = true;
            popup->create();
            // The extra reference keeps the layout alive, so its index can still be asked for
            // after the screen has dropped it.
            auto ui = popup->_ui;
            popup->destroy();
            EXPECT_TRUE(popup->destroyed);
            EXPECT_FALSE(popup->_ui);
            EXPECT_FALSE(popup->tooltips);
            EXPECT_LT(popup->indexOf(ui), 0);
        } else {
            auto state = make<RecordingUIScreen>();
            state->recordingLayouts = true;
            state->create();
            auto ui = state->_ui;
            state->destroy();
            EXPECT_TRUE(state->destroyed);
            EXPECT_FALSE(state->_ui);
            EXPECT_FALSE(state->tooltips);
            EXPECT_LT(state->indexOf(ui), 0);
            // Destroying a state a second time must do nothing, with its layout and manager
            // already null.
            state->destroy();
        }
        // The layout notes during its own destruction whether the manager still exists, which
        // reveals the order. One entry also means that it was destroyed once, even though the
        // state's destroy ran twice.
        EXPECT_EQ(entries({"layout"}), GameLog{subState ? "layout destroyed, manager gone"
                                                        : "layout destroyed, manager still there"});
    }
}

TEST_F(VorUIStateTest, TextsComeFromTheTongueElseTheFallbackElseTheFlag) {
    auto state = make<VorUIState>();
    auto popup = make<VorUISubState>();
    // Spells out its arguments, so the result shows the context and safe flag that reached it. The
    // short getText form fills in ui and safe.
    auto fallback = [](const std::string& flag, const std::string& context, bool safe) {
        return "fallback " + flag + " " + context + (safe ? " safe" : "");
    };
    // With neither tongue nor fallback the flag comes back unchanged, so there is always something
    // to display.
    EXPECT_EQ(state->getText("$POPUP_OK"), "$POPUP_OK");
    EXPECT_EQ(popup->getText("$POPUP_OK", "data", false), "$POPUP_OK");
    state->getTextFallback = fallback;
    popup->getTextFallback = fallback;
    EXPECT_EQ(state->getText("$A"), "fallback $A ui safe");
    EXPECT_EQ(popup->getText("$A", "data", false), "fallback $A data");
    // The fallback stays set on purpose: the tongue has to win over it, not merely replace a
    // missing one.
    state->_tongue = make<MarkingTongue>();
    popup->_tongue = state->_tongue;
    EXPECT_EQ(state->getText("$A"), "<$A|ui|safe>");
    EXPECT_EQ(popup->getText("$A", "btn", false), "<$A|btn|unsafe>");
}

// A layout built again, the screen's or the pop-up's, takes the screen's text fallback as the
// first one did.
TEST_F(VorUIStateTest, ALayoutBuiltAgainTakesTheFallback) {
    // The label is a text flag, and no tongue is set, so the words shown can only come from the
    // fallback.
    layouts->layouts["assets/xml/fallback.xml"] = "<data><button id='b' label='$HI'/></data>";
    auto fallback = [](const std::string& flag, const std::string&, bool) { return flag + " there"; };
    // Each missing link, layout, button or label, yields the words no button, so a failed load
    // shows up as a readable mismatch and not as a null access.
    auto label = [](const Ref<VorUI>& ui) {
        auto button = ui ? std::dynamic_pointer_cast<VorUIButton>(ui->getAsset("b")) : nullptr;
        return button && button->label ? button->label->get_text() : std::string("no button");
    };
    auto state = make<VorUIState>();
    state->_xml_id = "fallback";
    state->getTextFallback = fallback;
    show(state);
    EXPECT_EQ(label(state->_ui), "$HI there");
    // The rebuilt layout is a new object that knows nothing of the old one's settings, so the
    // fallback must be handed over again.
    state->reloadUI();
    EXPECT_EQ(label(state->_ui), "$HI there");
    auto popup = make<VorUISubState>();
    popup->_xml_id = "fallback";
    popup->getTextFallback = fallback;
    // The pop-up gets its layout when it is opened over the running state and a frame has passed,
    // not by a direct create.
    state->openSubState(popup);
    step();
    EXPECT_EQ(label(popup->_ui), "$HI there");
    popup->reloadUI();
    EXPECT_EQ(label(popup->_ui), "$HI there");
}

TEST_F(VorUIStateTest, VariablesSetBeforeCreateReachTheLayout) {
    auto state = make<VorUIState>();
    state->setUIVariable("lives", "3");
    state->setUIVariable("name", "Ada");
    // A repeated name overwrites the value and keeps its first place, so the layout receives lives
    // = 2 and then name.
    state->setUIVariable("lives", "2");
    ASSERT_TRUE(state->_ui_vars);
    state->create();
    // The waiting pairs are handed to the layout and then dropped. From here on a variable goes to
    // the layout itself and no new waiting map is started.
    EXPECT_FALSE(state->_ui_vars);
    ASSERT_TRUE(state->_ui->_variable_index);
    EXPECT_EQ(state->_ui->_variable_index->keys(), (std::vector<std::string>{"lives", "name"}));
    EXPECT_EQ(*state->_ui->_variable_index->find("lives"), "2");
    // Afterwards straight into the layout.
    state->setUIVariable("score", "10");
    EXPECT_FALSE(state->_ui_vars);
    EXPECT_EQ(*state->_ui->_variable_index->find("score"), "10");
    // Focus before and after the layout exists.
    auto fresh = make<VorUIState>();
    // With no layout to hold a focus and a null widget, the call has to return quietly.
    fresh->forceFocus(true, nullptr);
    auto widget = make<voruda::addons::ui::VorUIGroup>();
    state->forceFocus(true, widget);
    EXPECT_EQ(state->_ui->focus, widget);
    // The same widget with false gives the focus up again.
    state->forceFocus(false, widget);
    EXPECT_EQ(state->_ui->focus, nullptr);
    // The widget was never added to anything that would destroy it, so the test does so itself.
    widget->destroy();
    state->destroy();
}

TEST_F(VorUIStateTest, VariablesSetAfterCreateGoThroughTheLayoutsSetVariable) {
    auto state = make<RecordingUIScreen>();
    state->recordingLayouts = true;
    state->setUIVariable("before", "1");
    state->create();
    // The value is present although setVariable was not called for it, as the empty list below
    // shows.
    EXPECT_EQ(state->_ui->getVariable("before"), "1");
    EXPECT_EQ(entries({"layout setVariable"}), GameLog{}) << "the pairs before create come with the layout";
    // Once the layout exists, the pair goes through its virtual setVariable, so a subclass that
    // overrides it sees each later change.
    state->setUIVariable("after", "2");
    EXPECT_EQ(entries({"layout setVariable"}), GameLog{"layout setVariable after=2"});
    EXPECT_EQ(state->_ui->getVariable("after"), "2");
    EXPECT_FALSE(state->_ui_vars);
    state->destroy();
}

// What create and the rebuild make of a layout id, for both classes.
TEST_F(VorUIStateTest, LayoutIdsAndTheirLookups) {
    // An id is looked up as assets/xml/ plus id plus .xml. Each entry here or in unreadable stands
    // for a file at exactly that path, and the lookups are recorded in order.
    layouts->layouts["assets/xml/menu.xml"] = "<data><probe id='p' w='30' h='10'/></data>";
    layouts->layouts["outside.xml"] = "<data><probe id='q'/></data>";
    layouts->unreadable["assets/xml/broken.xml"] = Value("unreadable layout");
    // A failure value that is not text must still be turned into words for the warning.
    layouts->unreadable["assets/xml/odd.xml"] = Value(7);
    // Read through the real parser: not well-formed.
    layouts->layouts["assets/xml/malformed.xml"] = "<data><probe></data>";
    layouts->layouts["assets/xml/injecting.xml"] = "<data><probe id='p'/><inject name='malformed'/></data>";
    std::vector<std::string> warnings;
    // The handler writes into a local vector, so it has to be taken off again before this test
    // ends.
    runtime::Trace::setHandler([&warnings](const Value& v, const runtime::PosInfos&) { warnings.push_back(v.toString()); });
    // A file missing or not read never ends the game: the screen goes on with an empty layout
    // (NOTHING_LOADED, EMPTY_LOAD), or a rebuild with the one it had (KEPT).
    enum Outcome { EMPTY_LOAD, NOTHING_LOADED, LOADED, KEPT };
    struct Case {
        const char* id;
        bool subState;
        bool rebuild;
        std::vector<std::string> lookups;
        Outcome outcome;
        const char* widget = "";  // LOADED: the widget the layout holds
        const char* says = "";    // what the one warning carries beside the file's path
    };
    // create tries the assets folder and then the bare file name, while a rebuild tries the folder
    // alone. That is why outside loads on create but not on rebuild, where the state reports
    // nothing and the sub-state still sends finish_load. A file that fails to be read leaves an
    // empty layout on create and the existing one on a rebuild. A file that is found but injects a
    // broken one gives an empty layout in both.
    const std::vector<Case> cases = {
        {"", false, false, {}, EMPTY_LOAD},
        {"missing", false, false, {"assets/xml/missing.xml", "missing.xml"}, NOTHING_LOADED},
        {"missing", true, false, {"assets/xml/missing.xml", "missing.xml"}, NOTHING_LOADED},
        {"menu", false, false, {"assets/xml/menu.xml"}, LOADED, "p"},
        {"menu", true, false, {"assets/xml/menu.xml"}, LOADED, "p"},
        {"menu", false, true, {"assets/xml/menu.xml"}, LOADED, "p"},
        {"menu", true, true, {"assets/xml/menu.xml"}, LOADED, "p"},
        {"outside", false, false, {"assets/xml/outside.xml", "outside.xml"}, LOADED, "q"},
        {"outside", true, false, {"assets/xml/outside.xml", "outside.xml"}, LOADED, "q"},
        {"outside", false, true, {"assets/xml/outside.xml"}, NOTHING_LOADED},
        {"outside", true, true, {"assets/xml/outside.xml"}, EMPTY_LOAD},
        {"broken", false, false, {"assets/xml/broken.xml", "broken.xml"}, NOTHING_LOADED, "", "unreadable layout"},
        {"broken", true, false, {"assets/xml/broken.xml", "broken.xml"}, NOTHING_LOADED, "", "unreadable layout"},
        {"broken", false, true, {"assets/xml/broken.xml"}, KEPT, "", "unreadable layout"},
        {"broken", true, true, {"assets/xml/broken.xml"}, KEPT, "", "unreadable layout"},
        {"odd", false, false, {"assets/xml/odd.xml", "odd.xml"}, NOTHING_LOADED, "", "7"},
        {"malformed", false, false, {"assets/xml/malformed.xml", "malformed.xml"}, NOTHING_LOADED, "", "assets/xml/malformed.xml: "},
        {"malformed", true, false, {"assets/xml/malformed.xml", "malformed.xml"}, NOTHING_LOADED, "", "assets/xml/malformed.xml: "},
        {"malformed", false, true, {"assets/xml/malformed.xml"}, KEPT, "", "assets/xml/malformed.xml: "},
        {"malformed", true, true, {"assets/xml/malformed.xml"}, KEPT, "", "assets/xml/malformed.xml: "},
        // A file not well-formed that the found layout's load injects: an empty layout.
        {"injecting", false, false, {"assets/xml/injecting.xml", "assets/xml/malformed.xml"}, NOTHING_LOADED, "", "assets/xml/malformed.xml: "},
        {"injecting", true, true, {"assets/xml/injecting.xml", "assets/xml/malformed.xml"}, NOTHING_LOADED, "", "assets/xml/malformed.xml: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.subState ? " sub-state" : " state") + (c.rebuild ? " rebuild" : ""));
        Ref<voruda::VorState> screen;
        // Points into the screen object, which the screen reference keeps alive for the whole
        // pass. The two functions hide which of the classes is being driven.
        std::vector<std::string>* events = nullptr;
        std::function<void()> run;
        std::function<Ref<VorUI>()> layout;
        if (c.subState) {
            auto popup = make<RecordingUIPopup>();
            screen = popup;
            events = &popup->events;
            // The first create runs with an empty id, so a rebuild starts from an existing layout
            // without looking up a file. Setting the id afterwards makes the later lookup belong
            // to the rebuild alone.
            if (c.rebuild) popup->create();
            popup->_xml_id = c.id;
            run = [popup, &c] { c.rebuild ? popup->reloadUI() : popup->create(); };
            layout = [popup] { return popup->_ui; };
        } else {
            auto state = make<RecordingUIScreen>();
            screen = state;
            events = &state->events;
            if (c.rebuild) state->create();
            state->_xml_id = c.id;
            run = [state, &c] { c.rebuild ? state->reloadUI() : state->create(); };
            layout = [state] { return state->_ui; };
        }
        // Null when the case is a create, and the layout to be replaced or kept when it is a
        // rebuild.
        const Ref<VorUI> before = layout();
        // Removes the finish_load and any warnings left by the preparing create, so that the
        // checks see only the run itself.
        events->clear();
        layouts->lookups.clear();
        warnings.clear();
        EXPECT_NO_THROW(run());
        EXPECT_EQ(layouts->lookups, c.lookups);
        auto ui = layout();
        ASSERT_TRUE(ui);
        // finish_load is demanded only where a load was carried through. For NOTHING_LOADED this
        // table makes no claim about events.
        if (c.outcome == EMPTY_LOAD || c.outcome == LOADED) {
            EXPECT_EQ(*events, std::vector<std::string>{"finish_load"});
        }
        if (c.outcome == LOADED) {
            EXPECT_TRUE(ui->getAsset(c.widget));
        }
        if (c.outcome == NOTHING_LOADED) {
            EXPECT_NE(ui, before);
            EXPECT_FALSE(ui->_asset_index) << "the empty layout";
            EXPECT_FALSE(ui->getAsset("p"));
        }
        if (c.outcome == KEPT) {
            // The very same object has to remain, and no event may suggest that something was
            // loaded.
            EXPECT_EQ(ui, before);
            EXPECT_TRUE(events->empty());
        }
        // Each problem is one warning line naming the file; a layout found says nothing.
        const std::string id = c.id;
        // An empty id is not a problem to report, so it stays silent like a successful load.
        if (c.outcome == LOADED || id.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else if (c.outcome == NOTHING_LOADED || c.outcome == EMPTY_LOAD || c.outcome == KEPT) {
            // One line even where two paths were tried, so that a single bad file does not fill
            // the log.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].rfind("Warning: ", 0), 0u) << warnings[0];
            EXPECT_NE(warnings[0].find("\"" + id + "\""), std::string::npos) << warnings[0];
            // The injected file is the one named there.
            if (id != "injecting") {
                EXPECT_NE(warnings[0].find("assets/xml/" + id + ".xml"), std::string::npos) << warnings[0];
            }
            EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        }
        screen->destroy();
    }

    // A file beyond a bound: its reader's one warning names it and the bound.
    layouts->layouts["assets/xml/long.xml"] = "<data><probe id='p'/><!--" + std::string(U::kMaxDocumentBytes, '-') + "--></data>";
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuild" : "create");
        auto popup = make<RecordingUIPopup>();
        if (rebuild) popup->create();
        const Ref<VorUI> before = popup->_ui;
        popup->_xml_id = "long";
        warnings.clear();
        EXPECT_NO_THROW(rebuild ? popup->reloadUI() : popup->create());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("assets/xml/long.xml is refused"), std::string::npos) << warnings[0];
        ASSERT_TRUE(popup->_ui);
        EXPECT_FALSE(popup->_ui->getAsset("p"));
        // A rebuild keeps the layout it had, while a create, which had none, ends with a new empty
        // one.
        EXPECT_EQ(popup->_ui == before, rebuild);
        popup->destroy();
    }

    // With a well-formed one in the working directory, the state's create loads that one, and
    // names the one it could not read.
    warnings.clear();
    layouts->layouts["malformed.xml"] = "<data><probe id='here'/></data>";
    auto state = make<RecordingUIScreen>();
    state->_xml_id = "malformed";
    state->create();
    EXPECT_TRUE(state->_ui->getAsset("here"));
    // The second path succeeded, so the one warning is about the first.
    EXPECT_EQ(warnings.size(), 1u);
    state->destroy();
    // Takes the handler off before the warnings vector it refers to goes out of scope.
    runtime::Trace::reset();
}

TEST_F(VorUIStateTest, TheStatesLoadTheDataTheyAreGivenWithTheVariablesSetBefore) {
    // Two branches on the same variable: exactly one probe should appear, and which one tells the
    // value known during the load.
    layouts->layouts["assets/xml/vars.xml"] =
        "<data><load_if variable='lives==2'><probe id='two'/></load_if><load_if variable='lives==3'>"
        "<probe id='three'/></load_if></data>";
    auto state = make<RecordingUIScreen>();
    state->_xml_id = "vars";
    // Set before create, because load_if is decided while the layout loads. A value that arrived
    // later would come too late for it.
    state->setUIVariable("lives", "2");
    state->create();
    EXPECT_TRUE(state->_ui->getAsset("two"));
    EXPECT_FALSE(state->_ui->getAsset("three"));

    state->events.clear();
    // The variable element in the given data overrides the earlier 2, and finish_load is sent
    // again for this load.
    state->loadUIFromData(testsupport::layoutElement("<data><variable id='lives' value='3'/><probe id='given'/></data>"));
    EXPECT_TRUE(state->_ui->getAsset("given"));
    EXPECT_EQ(*state->_ui->getVariable("lives"), "3");
    EXPECT_EQ(state->events, std::vector<std::string>{"finish_load"});
    state->destroy();
}

TEST_F(VorUIStateTest, ASubStateShowsTheMouseAndTakesTheRebuildFlagFromAUIStateParent) {
    auto state = show(make<RecordingUIScreen>());
    state->reload_ui_on_resize = true;
    // Hidden first, so that a visible mouse below can only be the pop-up's doing.
    VorG::mouse->set_visible(false);
    auto popup = make<RecordingUIPopup>();
    state->openSubState(popup);
    // The opening takes effect within a frame, so the pop-up's create has run only after this
    // step.
    step();
    ASSERT_EQ(state->subState, popup);
    EXPECT_TRUE(VorG::mouse->visible);
    EXPECT_TRUE(popup->reload_ui_on_resize);
    EXPECT_EQ(popup->events, std::vector<std::string>{"finish_load"});

    // Over a plain state the flag stays as it was.
    auto plain = make<voruda::VorSubState>();
    auto inner = make<RecordingUIPopup>();
    popup->openSubState(plain);
    step();
    // The chain is state, pop-up, plain sub-state, inner pop-up. The pop-up has its flag set, but
    // the inner one sits on the plain state and does not look further up, so its flag stays false.
    plain->openSubState(inner);
    step();
    ASSERT_EQ(plain->subState, inner);
    EXPECT_FALSE(inner->reload_ui_on_resize);

    // The scroll factor reaches the layout's members and the layout.
    auto member = make<voruda::VorSprite>();
    inner->_ui->add(member);
    // The factor has to reach members already in the layout, since a member keeps a scroll factor
    // of its own.
    inner->forceScrollFactor(0, 0.5);
    EXPECT_EQ(member->scrollFactor->y, 0.5);
    EXPECT_EQ(inner->_ui->scrollFactor->x, 0);
    // Before create there is no layout to pass the factor to, and the call must cope with that.
    make<VorUISubState>()->forceScrollFactor(1, 1);
}

// A transition is a sub-state like any: the screen under it, updated or not, takes no click.
TEST_F(VorUIStateTest, AClickedButtonReachesItsScreenButNothingUnderATransition) {
    int clicks = 0;
    auto onClick = runtime::Function::make([&](const runtime::Values&) {
        ++clicks;
        return Value();
    });
    for (bool transition : {false, true}) {
        SCOPED_TRACE(transition);
        // Ten seconds is far longer than the handful of frames below, so the transition is still
        // open when the button is released.
        auto screen = make<RecordingUIScreen>(transition ? make<TransitionData>("fade", voruda::util::VorColor(0xFF000000u), 10.0) : nullptr);
        // Keeps the screen updating under the sub-state. Without it the button would ignore the
        // click merely because it is not updated, and the test would prove little.
        screen->persistentUpdate = true;
        show(screen);
        EXPECT_EQ(static_cast<bool>(screen->subState), transition);
        auto button = make<VorUIButton>(100, 50, std::string("Go"), onClick);
        screen->add(button);
        screen->events.clear();
        // The counter and the callback are shared by both passes, so it starts again at 0 here.
        clicks = 0;
        // Moving, pressing and releasing each get a frame of their own, so the button passes
        // through every stage of a click.
        pointer(110, 55);
        step();
        press(110, 55);
        step();
        release(110, 55);
        step();
        EXPECT_EQ(clicks, transition ? 0 : 1);
        // After the release the pointer still rests on the button, hence highlighted. Under the
        // transition it never reacted and stays normal.
        EXPECT_EQ(button->status, transition ? VorUIButton::NORMAL : VorUIButton::HIGHLIGHT);
        if (transition) {
            EXPECT_TRUE(screen->events.empty());
        } else {
            ASSERT_GE(screen->events.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(screen->events.begin(), screen->events.begin() + 3),
                      (std::vector<std::string>{"over_button", "down_button", "click_button"}));
            EXPECT_EQ(screen->senders[2].asObject(), button);
        }
        // Leaves the button, so the next pass starts with the pointer outside and gets a proper
        // entry event.
        pointer(300, 200);
        step();
    }
}

// A screen or pop-up whose layouts come with a text fallback of their own.
template <class Base>
class PresetFallbackScreen : public Base {
    RUNTIME_CLASS(PresetFallbackScreen)

public:
    Ref<VorUI> createUI(const VorUI::Element& data, const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
                        const Ref<VorUI>& superIndex, const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
                        const std::string& liveFilePath) override {
        // The preset is put on the finished layout before the screen receives it, so whatever the
        // screen does with its own fallback comes afterwards and can overwrite it.
        auto ui = Base::createUI(data, owner, superIndex, tongue, liveFilePath);
        ui->getTextFallback = [](const std::string& flag, const std::string&, bool) { return flag + " preset"; };
        return ui;
    }
};

template <class Base>
runtime::ClassInfo& PresetFallbackScreen<Base>::staticClassInfo() {
    static runtime::ClassInfo info(std::is_same_v<Base, VorUIState> ? "tests.PresetFallbackScreen"
                                                                    : "tests.PresetFallbackPopup",
                                   &Base::staticClassInfo());
    return info;
}

// What both kinds answer for by name.
const std::vector<std::string> kSharedNames = {
    "destroyed", "_makeCursor", "cursor", "tooltips", "_xml_id", "_ui", "_tongue", "reload_ui_on_resize", "_reload",
    "_reload_countdown", "onShowTooltip", "cleanup", "reloadUI", "getEvent", "getRequest", "forceFocus",
    "createCursor"};

// The shared names and the kind's own are there, the other kind's are not; by-name writes and
// calls reach this object's members and overrides.
template <class S>
void expectReachedByName(const Ref<S>& screen, const std::vector<std::string>& own,
                         const std::vector<std::string>& othersOwn) {
    // A name missing here would go unnoticed by the C++ compiler, since code that looks members up
    // by name fails only when it runs.
    for (const auto& name : kSharedNames) EXPECT_TRUE(screen->hasMember(name)) << name;
    for (const auto& name : own) EXPECT_TRUE(screen->hasMember(name)) << name;
    for (const auto& name : othersOwn) EXPECT_FALSE(screen->hasMember(name)) << name;
    Value self{Ref<runtime::Object>(screen)};
    // Written by name, then compared through the C++ field and read back by name, so both ways
    // have to lead to the same storage.
    runtime::Reflect::setField(self, "_reload_countdown", Value(3));
    runtime::Reflect::setField(self, "_xml_id", Value("menu"));
    runtime::Reflect::setField(self, "reload_ui_on_resize", Value(true));
    EXPECT_EQ(screen->_reload_countdown, 3);
    EXPECT_EQ(screen->_xml_id, "menu");
    EXPECT_TRUE(screen->reload_ui_on_resize);
    EXPECT_EQ(runtime::Reflect::field(self, "_reload_countdown").asInt(), 3);
    runtime::Reflect::callMethod(self, "getEvent", {Value("poke"), Value(), Value(), Value()});
    // The list holds nothing but poke because this screen was never created; otherwise finish_load
    // would stand before it. That the entry appears shows that the override was reached.
    EXPECT_EQ(screen->events, std::vector<std::string>{"poke"});
    auto cursor = runtime::cast<voruda::addons::ui::VorUICursor>(
        runtime::Reflect::callMethod(self, "createCursor").asObject());
    ASSERT_TRUE(cursor);
    // The cursor was returned to the caller and not added to the screen, so the test destroys it.
    cursor->destroy();
}

TEST_F(VorUIStateTest, EachKindIsReachedByNameWithItsOwnMembers) {
    // The lists of the two kinds are mirrored, so a member registered on the wrong class fails one
    // of these calls.
    expectReachedByName(make<RecordingUIScreen>(), {"hideCursorOnSubstate", "setUIVariable"}, {"forceScrollFactor"});
    expectReachedByName(make<RecordingUIPopup>(), {"forceScrollFactor"}, {"hideCursorOnSubstate", "setUIVariable"});
    EXPECT_TRUE(VorUIState::staticClassInfo().findStatic("static_tongue"));
    EXPECT_FALSE(VorUISubState::staticClassInfo().findStatic("static_tongue"));

    // Made by name, each passes its arguments to its own base.
    auto entry = make<TransitionData>("fade");
    // The same single argument position means different things: a state takes it as its entry
    // transition, a sub-state as its background colour.
    auto state = runtime::cast<VorUIState>(VorUIState::staticClassInfo().create({Value(Ref<runtime::Object>(entry))}));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->transIn, entry);
    auto popup = runtime::cast<VorUISubState>(VorUISubState::staticClassInfo().create({Value(0x40102030)}));
    ASSERT_TRUE(popup);
    EXPECT_EQ(static_cast<int32_t>(popup->get_bgColor()), 0x40102030);
}

// A screen owns its tooltip manager as a state and leaves its layout's own text fallback when it
// has none; a pop-up owns its manager as a sub-state and always hands its fallback over, an
// empty one too. Both in create and in the rebuild.
TEST_F(VorUIStateTest, AScreenAndAPopupOwnTheirManagerAndPassTheirFallbackEachItsWay) {
    auto screen = make<PresetFallbackScreen<VorUIState>>();
    auto popup = make<PresetFallbackScreen<VorUISubState>>();
    screen->create();
    popup->create();
    // The manager knows its owner in one of two slots, and exactly one of them is filled for each
    // kind.
    EXPECT_EQ(screen->tooltips->get_state(), screen);
    EXPECT_FALSE(screen->tooltips->get_subState());
    EXPECT_FALSE(popup->tooltips->get_state());
    EXPECT_EQ(popup->tooltips->get_subState(), popup);
    // The first pass looks at the layouts made by create, the second at those made by the rebuild,
    // with the same expectations.
    for (bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt);
        if (rebuilt) {
            screen->reloadUI();
            popup->reloadUI();
        }
        ASSERT_TRUE(screen->_ui->getTextFallback);
        // The screen has no fallback of its own, so it leaves the layout's preset in place and the
        // preset answers. The pop-up copies its empty one over the preset, which leaves the layout
        // with none.
        EXPECT_EQ(screen->_ui->getTextFallback.call("$A", "ui", true), "$A preset");
        EXPECT_FALSE(popup->_ui->getTextFallback);
    }
    screen->destroy();
    popup->destroy();
}

}  // namespace
