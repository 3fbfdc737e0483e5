/*
 * Exercises VorUI from two sides: the static calls that route events, requests, focus and the
 * tongue to the deepest open state, and VorUI objects used as layouts that load, delay input,
 * clean up, look up definitions and pass events on. RecordingUIState plays both the receiving
 * screen and the owner of a layout, so a test acts on VorUI and then reads what the recorder kept.
 * The static calls work on the global game, so tests that expect delivery first install a state
 * with current(). Tests that look into a layout's asset or definition maps load null first,
 * because those maps hold no value before a load.
 */
#include "voruda/addons/ui/VorUI.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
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

// Echoes its input, so it needs no language data. The tests mostly compare it by identity, and one
// passes it as an object that is not a widget.
class TestTongue : public runtime::Object, public IFireTongue {
    RUNTIME_CLASS(TestTongue)

public:
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    std::string getFont(const std::string& font) override { return font; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
    std::string get_locale() const override { return "en-US"; }
};

// The function-local static is built on the first call, which also fetches the parent's info, so
// the order of static initialisation across source files does not matter.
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
    // Names accumulate, while sender, data and parameters hold only the latest call. A test that
    // needs an earlier sender has to check it before the next event.
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        events.push_back(name);
        lastSender = sender;
        lastData = data;
        lastParams = params;
    }
    // The reply contains the request's name, so a test can tell a real answer from the null that
    // comes back when nobody is asked.
    Value getRequest(const std::string& name, const Value&, const Value&, const Ref<runtime::Array>&) override {
        return Value("answer to " + name);
    }
    // Stores null widgets too, so a later call with null wipes the earlier widget while focusCalls
    // still shows both calls.
    void forceFocus(bool on, const Ref<IVorUIWidget>& widget) override {
        focusCalls.push_back(on);
        focused = widget;
    }
    // Tooltips and cursor are stubs: the getters give null and the setters return their argument
    // without keeping it.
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
    // Exists in both variants of the template and the getter works in both; only the registration
    // in staticClassInfo decides whether it can be found by name.
    Ref<IFireTongue> _tongue;
};

// Each instantiation of the template has its own static info, so the state, the sub-state and the
// variant without a named tongue do not share a class entry.
template <class Base, bool TongueByName>
runtime::ClassInfo& RecordingUIState<Base, TongueByName>::staticClassInfo() {
    // The lambda runs once per instantiation and lets the field be registered before the info is
    // stored. For VorState with TongueByName false the name becomes
    // "tests.RecordingUIStateWithoutTongue".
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

// Adds a shortcut for installing a state, so that a test does not have to go through a state
// switch of the game.
class VorUITest : public testsupport::GameFixture {
protected:
    // The game's current state becomes the given one.
    void current(const Ref<VorState>& state) {
        // Starts a game only when there is none, so a test can call this repeatedly, as the one
        // for events does with two states.
        if (!game) start();
        // The old state is destroyed before its reference is overwritten. The field is then set
        // directly, so the new state counts as current at once, without waiting for a game step.
        if (game->_state) game->_state->destroy();
        game->_state = state;
    }
};

TEST_F(VorUITest, WithoutALeafUIStateNothingHappens) {
    // No game at all.
    ASSERT_FALSE(voruda::VorG::game);
    // With no game these calls must simply return; the request gives a null Value instead of
    // failing.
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
    // The widget is first turned into a reference to the base Object, the form in which a Value
    // carries it; asObject() below gives the same object back.
    VorUI::event("click_button", Value(Ref<runtime::Object>(widget)), Value("data"), params);
    ASSERT_EQ(state->events, std::vector<std::string>{"click_button"});
    EXPECT_EQ(state->lastSender.asObject(), widget);
    EXPECT_EQ(state->lastData.asString(), "data");
    EXPECT_EQ(state->lastParams, params);
    EXPECT_EQ(VorUI::request("ui_get:thing", Value(), Value()).asString(), "answer to ui_get:thing");

    VorUI::forceFocus(true, widget);
    VorUI::forceFocus(false, nullptr);
    EXPECT_EQ(state->focusCalls, (std::vector<bool>{true, false}));
    // The second call passed null, which replaced the widget of the first one.
    EXPECT_EQ(state->focused, nullptr);

    // The tongue is read by name.
    EXPECT_EQ(VorUI::__getTongue(), nullptr);
    auto tongue = make<TestTongue>();
    // Setting the member is enough: the lookup reads the registered field at the time of the call,
    // so nothing has to be told about the change.
    state->_tongue = tongue;
    EXPECT_EQ(std::dynamic_pointer_cast<TestTongue>(VorUI::__getTongue()), tongue);
    widget->destroy();

    // The tongue is found by name only: a class that does not make "_tongue" reachable has none.
    auto unnamed = make<UIStateWithoutTongueByName>();
    // The tongue is set here just as before, so the null result below can only come from the
    // missing registration.
    unnamed->_tongue = tongue;
    current(unnamed);
    EXPECT_EQ(VorUI::__getTongue(), nullptr);
}

TEST_F(VorUITest, TheDeepestOpenScreenDecides) {
    // A UI sub-state in front takes the events, not the state behind it.
    auto state = make<UIState>();
    auto sub = make<UISubState>();
    // Sub-states are linked by hand, front to back; the leaf is found by following subState from
    // the game's current state.
    state->subState = sub;
    current(state);
    VorUI::event("over_button", Value(), Value());
    EXPECT_TRUE(state->events.empty());
    EXPECT_EQ(sub->events, std::vector<std::string>{"over_button"});

    // A plain sub-state in front: no leaf, the event is dropped.
    auto plain = make<VorSubState>();
    // The chain is now state, sub, plain. The search does not fall back to sub, although sub is a
    // UI state: only the last link counts.
    sub->subState = plain;
    VorUI::event("out_button", Value(), Value());
    VorUI::forceFocus(true, nullptr);
    // The one event is still "over_button" from before, so "out_button" did not arrive.
    EXPECT_EQ(sub->events.size(), 1u);
    EXPECT_TRUE(sub->focusCalls.empty());
    EXPECT_EQ(VorUI::getLeafUIState(), nullptr);
    EXPECT_EQ(VorUI::__getTongue(), nullptr);

    // Behind a plain state, a UI sub-sub-state still counts.
    auto deep = make<UISubState>();
    // The chain is now state, sub, plain, deep. The plain link in the middle does not stop the
    // search, because the last one is a UI state again.
    plain->subState = deep;
    VorUI::event("down_button", Value(), Value());
    EXPECT_EQ(deep->events, std::vector<std::string>{"down_button"});
}

TEST_F(VorUITest, TheHookIsReachableByName) {
    auto state = make<UIState>();
    current(state);
    // A Value holding the class info stands for the class itself, so callMethod reaches static
    // methods without an instance.
    Value cls(&VorUI::staticClassInfo());
    runtime::Reflect::callMethod(cls, "event", {"click_check_box", Value(), 1});
    EXPECT_EQ(state->events, std::vector<std::string>{"click_check_box"});
    EXPECT_EQ(state->lastData.asInt(), 1);
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "getLeafUIState").asObject(), state);
    // Only the name is passed; the sender and data that the direct call takes may be left out when
    // calling by name.
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "request", {"ui_get_group:x"}).asString(), "answer to ui_get_group:x");
    auto widget = make<VorUIGroup>();
    runtime::Reflect::callMethod(cls, "forceFocus", {true, Value(Ref<runtime::Object>(widget))});
    EXPECT_EQ(std::dynamic_pointer_cast<VorUIGroup>(state->focused), widget);
    // Something that is no widget arrives as null.
    runtime::Reflect::callMethod(cls, "forceFocus", {true, Value(Ref<runtime::Object>(make<TestTongue>()))});
    EXPECT_EQ(state->focused, nullptr);
    widget->destroy();
}

// A member that counts its update steps.
class CountingSprite : public voruda::VorSprite {
    RUNTIME_CLASS(CountingSprite)

public:
    // Counts before running the base step, so the count shows whether the layout passed its update
    // on to its members.
    void update(double elapsed) override {
        ++updates;
        voruda::VorSprite::update(elapsed);
    }
    int updates = 0;
};

runtime::ClassInfo& CountingSprite::staticClassInfo() {
    static runtime::ClassInfo info("tests.CountingSprite", &voruda::VorSprite::staticClassInfo());
    return info;
}

// Parses the text and wraps its root element, skipping the document node around it. Each call
// makes a new object, so two elements with equal text still differ when references are compared.
VorUI::Element element(const std::string& text) {
    return make<runtime::XmlAccess>(runtime::Xml::parse(text).firstElement());
}

// Converts to the interface reference before make() forwards its arguments. The layout does not
// keep the owner alive, so the caller has to hold the state itself.
Ref<IEventGetter> ownerOf(const Ref<UIState>& state) { return state; }

TEST_F(VorUITest, LoadingNothingGivesTheEmptyLayout) {
    auto owner = make<UIState>();
    VorUI::Variables vars;
    vars.set("v", "1");
    // The variables are handed over at construction and can be read before a load, unlike the
    // asset map, which has no value yet.
    auto ui = make<VorUI>(nullptr, ownerOf(owner), nullptr, nullptr, "", &vars);
    EXPECT_TRUE(owner->events.empty()) << "no data, no load";
    EXPECT_FALSE(ui->_asset_index);
    ASSERT_TRUE(ui->_variable_index);
    EXPECT_EQ(*ui->_variable_index->find("v"), "1");

    // Loading null still counts as a full load: it creates the maps and ends with one
    // "finish_load" that has the layout as sender, null data and no parameters.
    ui->load(nullptr);
    ASSERT_EQ(owner->events, std::vector<std::string>{"finish_load"});
    EXPECT_EQ(owner->lastSender.asObject(), ui);
    EXPECT_TRUE(owner->lastData.isNull());
    EXPECT_EQ(owner->lastParams, nullptr);
    for (bool made : {ui->_group_index.has_value(), ui->_asset_index.has_value(), ui->_tag_index.has_value(),
                      ui->_definition_index.has_value(), ui->_mode_index.has_value()})
        EXPECT_TRUE(made);
    EXPECT_EQ(*ui->_variable_index->find("v"), "1") << "variables survive a load";
    EXPECT_EQ(ui->_pointX, 1.0);
    EXPECT_EQ(ui->_data, nullptr);
    ui->destroy();
}

// A new layout holds back its members' updates until enough engine time has passed. The argument
// of update() plays no part in that, which the cases show by pairing small steps with a large
// argument and the reverse.
TEST_F(VorUITest, TheSafeInputDelayCountsTheEngineStepAndEndsAtTheFirstStep) {
    struct Case {
        double engineStep;
        double argument;
        // Number of updates that did not reach the member before the first one that did.
        int heldSteps;
    };
    // Steps of 0.004 add up to 0.004 and 0.008, which are held, and 0.012, which gets through: two
    // held. With 0.01 the first is held and 0.02 gets through: one held. A single step of 1/60,
    // about 0.0167, is already enough, even with an argument of 0.
    for (const Case& c : {Case{1.0 / 60, 1.0 / 60, 0}, Case{1.0 / 60, 0.0, 0}, Case{0.004, 1.0, 2},
                          Case{0.01, 1.0, 1}}) {
        SCOPED_TRACE(c.engineStep);
        auto ui = make<VorUI>();
        auto member = make<CountingSprite>();
        ui->add(member);
        voruda::VorG::elapsed = c.engineStep;
        int held = 0;
        // The limit of 10 makes a delay that does not end fail the comparison below instead of
        // looping forever.
        while (member->updates == 0 && held < 10) {
            ui->update(c.argument);
            if (member->updates == 0) ++held;
        }
        EXPECT_EQ(held, c.heldSteps);
        EXPECT_FALSE(ui->do_safe_input_delay);
        // The step that ended the delay already updated the member once, so one more update makes
        // two.
        ui->update(c.argument);
        EXPECT_EQ(member->updates, 2);
        ui->destroy();
    }
}

TEST_F(VorUITest, CleanupDropsTheListedKeysOnce) {
    auto& cache = *voruda::VorG::bitmap;
    // Both keys go into the shared bitmap cache, but only the first is listed for cleanup, so the
    // second shows that cleanup leaves other entries alone.
    cache.create(4, 4, 0xFFFFFFFFu, false, "made for the layout");
    cache.create(4, 4, 0xFFFFFFFFu, false, "kept");
    auto ui = make<VorUI>();
    ui->addToCleanup("made for the layout");
    ui->addToCleanup("made for the layout");
    ui->addToScaledAssets("scaled");
    ui->addToScaledAssets("scaled");
    EXPECT_EQ(*ui->_assetsToCleanUp, std::vector<std::string>{"made for the layout"});
    EXPECT_EQ(*ui->_scaledAssets, std::vector<std::string>{"scaled"});

    // Removes the listed keys from the cache and then drops both lists altogether, rather than
    // leaving them empty. That is why keys added afterwards have nowhere to go.
    ui->cleanup();
    EXPECT_FALSE(cache.checkCache("made for the layout"));
    EXPECT_TRUE(cache.checkCache("kept"));
    EXPECT_FALSE(ui->_assetsToCleanUp);
    EXPECT_FALSE(ui->_scaledAssets);

    // Later keys are ignored, and a second cleanup removes nothing.
    ui->addToCleanup("kept");
    ui->addToScaledAssets("kept");
    ui->cleanup();
    EXPECT_TRUE(cache.checkCache("kept"));
    EXPECT_FALSE(ui->_assetsToCleanUp);
    ui->destroy();
}

TEST_F(VorUITest, DefinitionsComeFromThisLayoutThenItsParentsThenIncludes) {
    auto root = make<VorUI>();
    auto nested = make<VorUI>(nullptr, nullptr, root);
    // Before any load there are no maps, and nothing is found.
    EXPECT_EQ(nested->getDefinition("a"), nullptr);
    // Both layouts need a load before their definition maps can be written through; nested was
    // made with root as its parent.
    root->load(nullptr);
    nested->load(nullptr);
    auto rootA = element("<definition name='a'/>");
    auto includedB = element("<definition name='b'/>");
    auto ownA = element("<definition name='a'/>");
    auto includedC = element("<definition name='c'/>");
    auto rootD = element("<definition name='d'/>");
    root->_definition_index->set("a", rootA);
    root->_definition_index->set("include:b", includedB);
    root->_definition_index->set("d", rootD);
    nested->_definition_index->set("a", ownA);
    nested->_definition_index->set("include:c", includedC);
    // Stored so that a wrong order shows: if nested's own includes were asked before the parent,
    // "d" would give this element instead of rootD.
    nested->_definition_index->set("include:d", ownA);

    struct Case {
        const char* key;
        bool recursive;
        VorUI::Element expected;
    };
    // The order is own plain key, then the parent with its own includes, then own includes. "a" is
    // found in nested at once, "b" comes from root's "include:b", and "c" is missing in root and
    // falls back to nested's "include:c". Without recursion the parent is left out, so "b" gives
    // null while "c" is still found.
    for (const Case& c : {Case{"a", true, ownA}, Case{"b", true, includedB}, Case{"c", true, includedC},
                          Case{"d", true, rootD}, Case{"include:b", true, includedB}, Case{"b", false, nullptr},
                          Case{"c", false, includedC}, Case{"default:tooltip", true, nullptr},
                          Case{"missing", true, nullptr}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(nested->getDefinition(c.key, c.recursive), c.expected);
    }
    nested->destroy();
    root->destroy();
}

TEST_F(VorUITest, ALayoutsEventsAndRequestsGoToItsOwner) {
    auto state = make<UIState>();
    current(state);
    auto ui = make<VorUI>(nullptr, ownerOf(state));
    auto params = runtime::Array::make();
    ui->getEvent("post_load", Value(1), Value("d"), params);
    ui->callEvent("finish_load", Value(2), Value());
    EXPECT_EQ(state->events, (std::vector<std::string>{"post_load", "finish_load"}));
    EXPECT_EQ(state->lastSender.asInt(), 2);
    EXPECT_EQ(ui->getRequest("ui_get:thing", Value(), Value()).asString(), "answer to ui_get:thing");
    // The last event was already "finish_load", so it is the sender that proves a new one was
    // sent: it changes from 2 to the layout.
    ui->_onFinishLoad();
    EXPECT_EQ(state->events.back(), "finish_load");
    EXPECT_EQ(state->lastSender.asObject(), ui);

    // The owner is the leaf: the layout is a root one, until a plain sub-state is in front.
    EXPECT_TRUE(ui->get_isRoot());
    EXPECT_TRUE(runtime::Reflect::field(Value(Ref<runtime::Object>(ui)), "isRoot").asBool());
    // With a plain sub-state in front there is no leaf UI state, so the owner no longer matches
    // it, although the owner itself has not changed.
    state->subState = make<VorSubState>();
    EXPECT_FALSE(ui->get_isRoot());
    state->subState->destroy();
    state->subState = nullptr;

    // A nested layout passes everything to its parent, and is no root layout.
    auto nested = make<VorUI>(nullptr, ui, ui);
    ui->add(nested);
    nested->getEvent("click_button", Value(), Value());
    EXPECT_EQ(state->events.back(), "click_button");
    EXPECT_EQ(nested->getRequest("ui_get_group:", Value(), Value()).asString(), "answer to ui_get_group:");
    EXPECT_FALSE(nested->get_isRoot());

    // "post_load" goes down to the nested layouts of the index, and reaches each once.
    auto recorder = make<UIState>();
    // Its owner is the recorder and not nested, so whatever arrives there must have come down
    // through the asset indexes.
    auto deeper = make<VorUI>(nullptr, ownerOf(recorder));
    ui->load(nullptr);
    nested->load(nullptr);
    ui->_asset_index->set("nested", nested);
    nested->_asset_index->set("deeper", deeper);
    // Both loads sent their own "finish_load" up to the state, which would spoil the exact
    // comparison below.
    state->events.clear();
    ui->getEvent("post_load", Value(), Value("data"), params);
    // A single entry means that nested did not send its copy back up through ui, although ui is
    // its owner.
    EXPECT_EQ(state->events, std::vector<std::string>{"post_load"});
    EXPECT_EQ(recorder->events, std::vector<std::string>{"post_load"});
    EXPECT_EQ(recorder->lastParams, nullptr) << "passed down without the parameters";
    EXPECT_EQ(recorder->lastData.asString(), "data");

    // Without an owner nothing happens; an owner that is gone counts as none.
    auto orphan = make<VorUI>();
    orphan->getEvent("post_load", Value(), Value());
    EXPECT_TRUE(orphan->getRequest("ui_get:x", Value(), Value()).isNull());
    EXPECT_FALSE(orphan->get_isRoot());
    {
        // The state dies at the end of this block, which leaves the layout with an owner that no
        // longer exists.
        auto gone = make<UIState>();
        orphan = make<VorUI>(nullptr, ownerOf(gone));
    }
    EXPECT_TRUE(orphan->getRequest("ui_get:x", Value(), Value()).isNull());
    orphan->_onFinishLoad();
    // It was only put into an index and not added as a member, so destroying ui is not relied on
    // to destroy it.
    deeper->destroy();
    ui->destroy();
}

TEST_F(VorUITest, TheTongueReachesNestedLayoutsInsideGroups) {
    auto root = make<VorUI>();
    auto nested = make<VorUI>(nullptr, root, root);
    auto group = make<VorUIGroup>();
    auto inner = make<VorUI>(nullptr, nested, nested);
    // Puts a group between two layouts, so the tongue has to pass through a container that is not
    // a layout itself.
    group->add(inner);
    nested->add(group);
    // A member that is neither a layout nor a group; handing the tongue down has to pass over it.
    nested->add(make<voruda::VorSprite>());
    root->add(nested);

    auto tongue = make<TestTongue>();
    EXPECT_EQ(root->set_tongue(tongue), tongue);
    for (const auto& layout : {root, nested, inner}) EXPECT_EQ(layout->get_tongue(), tongue);
    // By name, through the setter.
    runtime::Reflect::setProperty(Value(Ref<runtime::Object>(root)), "tongue", Value());
    EXPECT_EQ(inner->get_tongue(), nullptr);

    // Destroying drops the maps, the references and the members; twice is harmless.
    root->load(nullptr);
    root->destroy();
    root->destroy();
    EXPECT_FALSE(root->_asset_index);
    EXPECT_FALSE(root->_variable_index);
    EXPECT_EQ(root->owner(), nullptr);
    // Only root was destroyed, so the cleared reference shows that destruction went down through
    // nested and the group to the innermost layout.
    EXPECT_EQ(inner->superIndex(), nullptr);
}

}  // namespace
