/*
 * Checks how key events become per-key states that game code can query. Tests send key code and
 * character pairs through the headless stage, the keyboard corrects each pair to a key, and a game
 * step then settles the states. A pressed key reads 2 in the step that first sees it and 1 while
 * held; a released one reads -1 for one step, then 0. The lists and queries read these same
 * states, so the number of steps between sending and checking matters. The name maps, recording,
 * playback and use after destroy() are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Reflect.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyList.h"
#include "voruda/input/keyboard/VorKeyboard.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/replay/CodeValuePair.h"

using runtime::Value;
using voruda::VorG;
using voruda::input::keyboard::VorKey;
using voruda::input::keyboard::VorKeyboard;
using voruda::system::replay::CodeValuePair;

namespace {

// The keyboard of a started game; keys go in through the stage as the window sends them, with
// the character each key types (0 for keys that type none).
struct VorKeyboardTest : testsupport::GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        start();
        keys = VorG::keys;
        ASSERT_NE(keys, nullptr);
    }
    void step() { frame(17); }
    void down(int32_t keyCode, int32_t charCode) { headless->keyDown(keyCode, charCode); }
    void up(int32_t keyCode, int32_t charCode) { headless->keyUp(keyCode, charCode); }
    // Dereferences the key unchecked, so the code must be one the keyboard holds, and destroy()
    // must not have run.
    int32_t state(int32_t code) { return keys->getKey(code)->current; }

    runtime::Ref<VorKeyboard> keys;
};

}  // namespace

// The counts fit together: 95 names less NONE leave 94 in each map, and the keyboard drops ANY as
// well, giving the 93 keys checked below.
TEST(VorKeyTest, NameMapsHoldEveryKeyAndAnyButNotNone) {
    EXPECT_EQ(VorKey::names().size(), 95u);
    EXPECT_EQ(VorKey::fromStringMap().size(), 94u);
    EXPECT_EQ(VorKey::toStringMap().size(), 94u);
    EXPECT_FALSE(VorKey::fromStringMap().contains("NONE"));
    EXPECT_FALSE(VorKey::toStringMap().contains(-1));
    for (const auto& [name, code] : VorKey::fromStringMap())
        EXPECT_EQ(*VorKey::toStringMap().find(code), name);

    // Lookup ignores case. Unknown and empty text give -1, the same as NONE, so a caller can't
    // tell a misspelt name from NONE.
    const struct {
        const char* text;
        int32_t code;
    } from[] = {{"space", 32}, {"Space", 32}, {"SPACE", 32},       {"any", -2},
                {"none", -1},  {"NONE", -1},  {"F13", -1},         {"", -1},
                {"f12", 123},  {"PLUS", 187}, {"numpadplus", 107}, {"printscreen", 301},
                {"z", 90},     {"zero", 48},  {"NUMPADNINE", 105}};
    for (const auto& c : from) EXPECT_EQ(VorKey::fromString(c.text), c.code) << c.text;
    const struct {
        int32_t code;
        const char* name;
    } to[] = {{32, "SPACE"}, {-2, "ANY"},           {-1, nullptr},
              {44, nullptr}, {110, "NUMPADPERIOD"}, {8, "BACKSPACE"}};
    for (const auto& c : to) {
        auto name = VorKey::toString(c.code);
        if (c.name) {
            EXPECT_EQ(name, std::string(c.name)) << c.code;
        } else {
            EXPECT_FALSE(name) << c.code;
        }
    }
    Value cls(&VorKey::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::field(cls, "ESCAPE"), Value(27));
    EXPECT_EQ(runtime::Reflect::callMethod(cls, "fromString", {Value("tab")}), Value(9));
    EXPECT_TRUE(runtime::Reflect::callMethod(cls, "toString", {Value(-1)}).isNull());
}

TEST_F(VorKeyboardTest, HoldsOneKeyPerNameInTheMapsOrderAndIsTheFirstInput) {
    ASSERT_EQ(keys->_keyListArray.size(), 93u);
    EXPECT_EQ(keys->_keyListArray.front()->ID, VorKey::A);
    EXPECT_EQ(keys->_keyListArray.back()->ID, VorKey::NUMPADMULTIPLY);
    EXPECT_EQ(keys->_keyListMap.size(), 93u);
    EXPECT_EQ(keys->_nativeCorrection.size(), 45u);
    ASSERT_FALSE(VorG::inputs->list.empty());
    EXPECT_EQ(VorG::inputs->list.front(), voruda::system::frontEnds::InputFrontEnd::Manager(keys));
    EXPECT_EQ(VorG::staticClassInfo().findStatic("keys")->get(), Value(keys));
}

TEST_F(VorKeyboardTest, EventPairsAreCorrectedOnTheWayInAndOut) {
    // The lookup uses both numbers: character 97 with key code 65 has no entry and stays A, while
    // character 0 with the same key code becomes END. An expected -1 means that no key may react.
    const struct {
        int32_t charCode, keyCode, pressed;
    } cases[] = {
        {50, 233, VorKey::TWO},        // remapped
        {48, 64, VorKey::NUMPADZERO},  // remapped onto another key
        {97, 65, VorKey::A},           // no entry: the key code stands
        {0, 65, VorKey::END},          // the table's letter rows, as they stand
        {47, 79, VorKey::SLASH},
        {0, 69, -1},   // corrected to no key: ignored
        {0, 300, -1},  // not a named key
    };
    for (const auto& c : cases) {
        down(c.keyCode, c.charCode);
        step();
        EXPECT_EQ(keys->firstPressed(), c.pressed) << c.charCode << "_" << c.keyCode;
        if (c.pressed >= 0) {
            EXPECT_EQ(state(c.pressed), 2);
        }
        // The release must carry the same pair as the press: releasing 65 with character 0 would
        // address END and leave A held.
        up(c.keyCode, c.charCode);
        step();
        EXPECT_EQ(keys->firstJustReleased(), c.pressed) << c.charCode << "_" << c.keyCode;
        step();
        EXPECT_EQ(keys->firstPressed(), -1);
    }
}

// A goes down before the keyboard is disabled, B after. Steps still move A on from 2 to 1, but its
// release is ignored, so it goes on reading as pressed.
TEST_F(VorKeyboardTest, DisabledKeysIgnoreEventsButStillSettle) {
    down(VorKey::A, 'a');
    keys->enabled = false;
    down(VorKey::B, 'b');
    step();
    EXPECT_EQ(state(VorKey::A), 2);
    EXPECT_EQ(state(VorKey::B), 0);
    up(VorKey::A, 'a');
    step();
    EXPECT_EQ(state(VorKey::A), 1);
    EXPECT_TRUE(keys->pressed->get_A());
}

TEST_F(VorKeyboardTest, QueriesOverSeveralKeys) {
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_TRUE(keys->getIsDown().empty());
    EXPECT_FALSE(keys->pressed->get_ANY());
    down(VorKey::SPACE, ' ');
    down(VorKey::C, 'c');
    step();
    // The keyboard's order, not the order of the events.
    EXPECT_EQ(keys->firstJustPressed(), VorKey::C);
    ASSERT_EQ(keys->getIsDown().size(), 2u);
    EXPECT_EQ(keys->getIsDown()[1]->ID, VorKey::SPACE);
    EXPECT_TRUE(keys->justPressed->get_ANY());
    EXPECT_TRUE(keys->pressed->get_ANY());
    EXPECT_TRUE(keys->justPressed->get_SPACE());
    EXPECT_FALSE(keys->justReleased->get_ANY());
    EXPECT_EQ(runtime::Reflect::getProperty(Value(keys->justPressed), "SPACE"), Value(true));
    EXPECT_EQ(runtime::Reflect::getProperty(Value(keys->pressed), "ESCAPE"), Value(false));
    // None of these codes has a key, so even status 0, released, is false for them. Q below is
    // known but untouched and does match 0.
    for (int32_t code : {300, -2, -1}) {
        EXPECT_FALSE(keys->pressed->check(code)) << code;
        for (int32_t status : {-1, 0, 1, 2}) EXPECT_FALSE(keys->checkStatus(code, status)) << code;
    }
    EXPECT_TRUE(keys->checkStatus(VorKey::Q, 0));
    step();
    EXPECT_FALSE(keys->justPressed->get_ANY());
    EXPECT_TRUE(keys->pressed->get_ANY());

    // ANY stands for every key only in inKeyArray.
    using Keys = std::vector<int32_t>;
    EXPECT_FALSE(keys->anyPressed(Keys{VorKey::ANY}));
    EXPECT_FALSE(keys->anyPressed(std::nullopt));
    // Codes without a key are passed over and the search goes on to C. C is now held, so it no
    // longer counts as just pressed.
    EXPECT_TRUE(keys->anyPressed(Keys{VorKey::NONE, 300, VorKey::C}));
    EXPECT_FALSE(keys->anyJustPressed(Keys{VorKey::C}));
    auto event =
        runtime::make<platform::events::KeyboardEvent>("keyDown", true, false, 'q', VorKey::Q);
    EXPECT_TRUE(keys->inKeyArray(Keys{VorKey::ANY}, *event));
    // inKeyArray judges the event it is given, not the key states: Q was never pressed in this
    // test.
    EXPECT_TRUE(keys->inKeyArray(Keys{VorKey::W, VorKey::Q}, *event));
    EXPECT_FALSE(keys->inKeyArray(Keys{VorKey::W}, *event));
    EXPECT_FALSE(keys->inKeyArray(std::nullopt, *event));
    // The correction applies here too: "0_73" is PAGEUP.
    event->charCode = 0;
    event->keyCode = VorKey::I;
    EXPECT_TRUE(keys->inKeyArray(Keys{VorKey::PAGEUP}, *event));

    up(VorKey::SPACE, ' ');
    step();
    EXPECT_TRUE(keys->anyJustReleased(Keys{VorKey::SPACE}));
    EXPECT_TRUE(keys->justReleased->get_ANY());
}

// No key-up is sent in either half. The state switch and the focus change each release the held
// key, so game code sees one just-released step and no key stays stuck down.
TEST_F(VorKeyboardTest, KeysHeldAcrossAStateSwitchOrFocusLossReadJustReleased) {
    down(VorKey::PLUS, '=');
    step();
    step();
    EXPECT_EQ(state(VorKey::PLUS), 1);
    VorG::switchState(runtime::make<testsupport::RecordingState>());
    step();
    EXPECT_TRUE(keys->justReleased->get_PLUS());
    EXPECT_TRUE(keys->justReleased->get_ANY());
    step();
    EXPECT_EQ(state(VorKey::PLUS), 0);

    down(VorKey::PLUS, '=');
    step();
    headless->focus(false);
    headless->focus(true);
    step();
    EXPECT_TRUE(keys->justReleased->get_PLUS());
    EXPECT_FALSE(keys->justReleased->get_NUMPADPLUS());
}

TEST_F(VorKeyboardTest, PreventedKeysStopTheEventEvenWhenDisabled) {
    int32_t seen = 0;
    // Counts the keyDown events that the keyboard lets through. The prevented SPACE is missing
    // from the count, which leaves A alone.
    headless->stage()->addEventListener("keyDown", [&](platform::events::Event&) { ++seen; });
    keys->preventDefaultKeys = std::vector<int32_t>{VorKey::SPACE};
    keys->enabled = false;
    down(VorKey::SPACE, ' ');
    down(VorKey::A, 'a');
    EXPECT_EQ(seen, 1);
    keys->preventDefaultKeys.reset();
    down(VorKey::SPACE, ' ');
    EXPECT_EQ(seen, 2);
}

// record() returns nothing while all keys are idle; otherwise it lists the keys that are not at 0.
// A has been down for three steps and reads 1, B for one and reads 2.
TEST_F(VorKeyboardTest, RecordAndPlayback) {
    EXPECT_FALSE(keys->record());
    down(VorKey::A, 'a');
    step();
    step();
    down(VorKey::B, 'b');
    step();
    auto record = keys->record();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->size(), 2u);
    EXPECT_EQ((*record)[0]->code, VorKey::A);
    EXPECT_EQ((*record)[0]->value, 1);
    EXPECT_EQ((*record)[1]->code, VorKey::B);
    EXPECT_EQ((*record)[1]->value, 2);

    keys->reset();
    // Two steps take the released keys through -1 to 0, so the states checked after playback come
    // from the played record alone.
    step();
    step();
    keys->playback({runtime::make<CodeValuePair>(VorKey::A, 2),
                    runtime::make<CodeValuePair>(300, 1), nullptr});
    EXPECT_EQ(state(VorKey::A), 2);
    // playback() writes current and leaves last at 0, so the next step treats A as newly pressed
    // and keeps it at 2 instead of moving it on to 1.
    EXPECT_EQ(keys->getKey(VorKey::A)->last, 0);
    EXPECT_EQ(state(VorKey::B), 0);
    step();
    EXPECT_TRUE(keys->justPressed->get_A());
}

TEST_F(VorKeyboardTest, AfterDestroyEventsAndQueriesDoNothing) {
    auto list = keys->pressed;
    keys->destroy();
    down(VorKey::A, 'a');
    step();
    EXPECT_FALSE(keys->getKey(VorKey::A));
    EXPECT_FALSE(list->get_ANY());
    EXPECT_FALSE(list->get_A());
    EXPECT_EQ(keys->firstPressed(), -1);
    EXPECT_FALSE(keys->record());
    // These three calls have no expectations of their own; they pass by returning without a crash.
    keys->updateKeyStates(VorKey::A, true);
    keys->playback({runtime::make<CodeValuePair>(VorKey::A, 2)});
    keys->reset();
    EXPECT_TRUE(keys->getIsDown().empty());
}

// Sets keys by code, without a stage event; 300 has no key and is ignored. The change shows as
// just pressed or just released in the next step.
TEST_F(VorKeyboardTest, UpdateKeyStatesPressesAndReleasesByCode) {
    keys->updateKeyStates(VorKey::ENTER, true);
    keys->updateKeyStates(300, true);
    step();
    EXPECT_TRUE(keys->justPressed->get_ENTER());
    keys->updateKeyStates(VorKey::ENTER, false);
    step();
    EXPECT_TRUE(keys->justReleased->get_ENTER());
}
