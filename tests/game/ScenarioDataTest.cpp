/*
 * Checks the scenario base class on small node lists: its initial state, the id lookup with its
 * error text, and access by name through reflection. Two helpers serve the direct lookup tests,
 * one building a scenario from ids and the other turning a failed lookup into its message. The
 * reflection test alone uses the global class registry.
 */
#include "game/ScenarioData.h"

#include <gtest/gtest.h>

#include "game/GameClasses.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"

namespace {

using game::DialogData;
using game::ScenarioData;

// Nodes are appended in the order given, so an id's position in the list is the index getIndex
// should return. Repeated ids are kept.
runtime::Ref<ScenarioData> scenarioOf(std::initializer_list<const char*> ids) {
    auto s = runtime::make<ScenarioData>();
    for (const char* id : ids)
        s->array.push_back(
            runtime::make<DialogData>(id, DialogData::TALK_PLAYER, "", DialogData::Labels{}));
    return s;
}

// Returns the thrown message so that callers can compare it in one line. A lookup that succeeds
// yields a text without the "no id:" prefix, so such a comparison fails.
std::string thrownText(const ScenarioData& s, const std::string& id) {
    try {
        s.getIndex(id);
    } catch (const runtime::ThrownValue& e) {
        EXPECT_TRUE(e.value().isString());
        return e.text();
    }
    return "(nothing thrown)";
}

TEST(ScenarioDataTest, TheConstructorSetsLevelOneAndNoNodes) {
    auto s = runtime::make<ScenarioData>();
    EXPECT_EQ(s->level, 1);
    EXPECT_TRUE(s->array.empty());
    EXPECT_EQ(thrownText(*s, "Intro 1"), "no id:Intro 1");
}

TEST(ScenarioDataTest, GetIndexFindsTheFirstExactMatch) {
    auto s = scenarioOf({"Intro 1", "JB 1", "S1", "JB 1", "Intro 21a"});
    EXPECT_EQ(s->getIndex("Intro 1"), 0);
    EXPECT_EQ(s->getIndex("JB 1"), 1);  // shared by 1 and 3: the lower index
    EXPECT_EQ(s->getIndex("S1"), 2);
    EXPECT_EQ(s->getIndex("Intro 21a"), 4);
}

// The lookup neither trims nor folds case, and the message repeats the id unchanged: " Intro 1"
// gives "no id: Intro 1" and an empty id gives just "no id:".
TEST(ScenarioDataTest, IdsDifferingInCaseOrSpacingAreNotFound) {
    auto s = scenarioOf({"Intro 1", "JB 1", "S1"});
    for (const char* id : {"intro 1", "INTRO 1", "Intro1", "Intro  1", " Intro 1", "Intro 1 ",
                           "JB1", "S 1", "s1", ""})
        EXPECT_EQ(thrownText(*s, id), std::string("no id:") + id) << '"' << id << '"';
}

TEST(ScenarioDataTest, FieldsAndGetIndexAreReachableByName) {
    runtime::ClassRegistry::reset();
    game::registerGameClasses();
    runtime::Value scenario(runtime::ClassRegistry::require("game.ScenarioData").create({}));
    using runtime::Reflect;
    EXPECT_EQ(Reflect::field(scenario, "level").asInt(), 1);
    Reflect::setField(scenario, "level", runtime::Value(3));
    EXPECT_EQ(scenario.as<ScenarioData>()->level, 3);

    // The nodes go in as a dynamic array of values, and the typed field must afterwards hold both
    // of them.
    auto nodes = runtime::Array::make();
    for (const char* id : {"A", "B"})
        nodes->items.push_back(runtime::Value(
            runtime::make<DialogData>(id, DialogData::SMASH, "", DialogData::Labels{"B"})));
    Reflect::setField(scenario, "array", runtime::Value(nodes));
    EXPECT_EQ(scenario.as<ScenarioData>()->array.size(), 2u);
    auto read = Reflect::field(scenario, "array").asArray();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->length(), 2);
    EXPECT_EQ(Reflect::field(read->items[1], "id").asString(), "B");

    // Result and argument are boxed as values. "B" is the second node, hence index 1.
    EXPECT_EQ(Reflect::callMethod(scenario, "getIndex", {runtime::Value(std::string("B"))}).asInt(),
              1);
    try {
        // Lower-case "b" matches neither node, so the error has to come through the reflective
        // call with its text intact.
        Reflect::callMethod(scenario, "getIndex", {runtime::Value(std::string("b"))});
        ADD_FAILURE() << "a missing id must throw";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), "no id:b");
    }
    // A failed fatal check above returns before this line, which is why the test also resets the
    // registry at its start.
    runtime::ClassRegistry::reset();
}

}  // namespace
