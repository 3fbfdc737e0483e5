/*
 * Checks the first scenario's dialogue graph, a flat array of nodes linked by string ids, against
 * a table of expected rows and by walking its links. One test compares node by node; the others
 * count types, resolve each target through getIndex, follow the first button from start to end,
 * and follow chosen buttons back to the main line. Each test gets its own scenario from the
 * fixture, and only the last one touches the global class registry. Numbers such as 38, 40 and 43
 * are array positions, so a node inserted earlier shifts them.
 */
#include "game/Scenario1En.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/GameClasses.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"

namespace {

using game::DialogData;
using game::Scenario1En;

constexpr int32_t CHOICE = DialogData::CHOICE;
constexpr int32_t TALK_PLAYER = DialogData::TALK_PLAYER;
constexpr int32_t TALK_ENEMY = DialogData::TALK_ENEMY;
constexpr int32_t PUNCH = DialogData::PUNCH;
constexpr int32_t SMASH = DialogData::SMASH;

// Expected state of one node. Spoken text is represented by its length alone, while button labels
// are kept in full and compared word for word.
struct Row {
    const char* id;
    int32_t type;
    int32_t length;  // in characters (code points)
    // Ids this node leads to. On a choice, next[n] belongs to labels[n]: at "Intro 7" button 0
    // leads to "Smooth 1" and button 1 to "Smash 1".
    std::vector<std::string> next;
    std::vector<std::string> labels;  // empty: the node has no choice list
};

// The case's script, node by node in array order.
const std::vector<Row>& script() {
    // Built on the first call and kept for the rest of the run, so references to its rows stay
    // valid. Row order matters, because row i is compared with array[i].
    static const std::vector<Row> rows = {
        {"Intro 1", TALK_PLAYER, 74, {"Intro 2"}, {}},
        {"Intro 2", TALK_ENEMY, 57, {"Intro 3"}, {}},
        {"Intro 3", TALK_PLAYER, 47, {"Intro 4"}, {}},
        {"Intro 4", TALK_ENEMY, 98, {"Intro 5"}, {}},
        {"Intro 5", TALK_PLAYER, 66, {"Intro 6"}, {}},
        {"Intro 6", TALK_ENEMY, 42, {"Intro 7"}, {}},
        {"Intro 7",
         CHOICE,
         0,
         {"Smooth 1", "Smash 1"},
         {"Please elaborate more.", "STOP LYING!!!"}},
        {"Smooth 1", TALK_PLAYER, 56, {"JH 1"}, {}},
        {"Smash 1", TALK_PLAYER, 13, {"S1"}, {}},
        {"S1", SMASH, 0, {"JB 1"}, {}},
        {"JB 1", TALK_ENEMY, 90, {"Intro 8"}, {}},
        {"JH 1", TALK_ENEMY, 77, {"Intro 8"}, {}},
        {"Intro 8",
         CHOICE,
         0,
         {"Smooth 2", "Smash 2", "Punch 1"},
         {"Whip them?", "YOU'RE A MAD OLD MAN!", "DAMN YOU OLD MAN!"}},
        {"Smooth 2", TALK_PLAYER, 10, {"JH 2"}, {}},
        {"Smash 2", TALK_PLAYER, 21, {"S2"}, {}},
        {"S2", SMASH, 0, {"JB 2"}, {}},
        {"Punch 1", TALK_PLAYER, 17, {"P1"}, {}},
        {"P1", PUNCH, 0, {"JK 1"}, {}},
        {"JK 1", TALK_ENEMY, 72, {"Intro 9"}, {}},
        {"JB 2", TALK_ENEMY, 75, {"Intro 9"}, {}},
        {"JH 2", TALK_ENEMY, 64, {"Intro 9"}, {}},
        {"Intro 9", TALK_PLAYER, 13, {"Intro 10"}, {}},
        {"Intro 10", TALK_ENEMY, 76, {"Intro 11"}, {}},
        {"Intro 11", TALK_PLAYER, 50, {"Intro 12"}, {}},
        {"Intro 12", TALK_ENEMY, 45, {"Intro 13"}, {}},
        {"Intro 13",
         CHOICE,
         0,
         {"Smooth 3", "Smash 3", "Punch 2"},
         {"Are you have no remorse?", "How could you kill someone so easily?",
          "DAMN YOUR ANCESTOR !"}},
        {"Smooth 3", TALK_PLAYER, 24, {"JH 3"}, {}},
        {"Smash 3", TALK_PLAYER, 37, {"S3"}, {}},
        {"S3", SMASH, 0, {"JB 3"}, {}},
        {"Punch 2", TALK_PLAYER, 20, {"P2"}, {}},
        {"P2", PUNCH, 0, {"JK 2"}, {}},
        {"JH 3", TALK_ENEMY, 85, {"Intro 14"}, {}},
        {"JB 3", TALK_ENEMY, 73, {"Intro 14"}, {}},
        {"JK 2", TALK_ENEMY, 93, {"Intro 14"}, {}},
        {"Intro 14", TALK_PLAYER, 40, {"Intro 15"}, {}},
        {"Intro 15", TALK_ENEMY, 40, {"Intro 16"}, {}},
        {"Intro 16", CHOICE, 0, {"Smooth 4", "S4", "P3"}, {"....", "*Smash Tables*", "*Punch*"}},
        {"Smooth 4", TALK_PLAYER, 7, {"JH 4"}, {}},
        {"Smash 4", TALK_PLAYER, 0, {"S4"}, {}},
        {"S4", SMASH, 0, {"JB 4"}, {}},
        {"Punch 3", TALK_PLAYER, 0, {"P3"}, {}},
        {"P3", PUNCH, 0, {"JK 3"}, {}},
        {"JK 3", TALK_ENEMY, 76, {"Intro 17"}, {}},
        {"JB 4", TALK_ENEMY, 103, {"Intro 17"}, {}},
        {"JH 4", TALK_ENEMY, 68, {"Intro 17"}, {}},
        {"Intro 17", TALK_PLAYER, 65, {"Intro 18"}, {}},
        {"Intro 18", TALK_ENEMY, 4, {"Choice 19"}, {}},
        {"Choice 19",
         CHOICE,
         0,
         {"Smooth 5", "Smash 5", "Punch 4"},
         {"Just cooperate", "ANSWER ME,  OLDMAN!!!", "ADMIT IT, GODDAMN OLDMAN!!!"}},
        {"Punch 4", TALK_PLAYER, 27, {"P4"}, {}},
        {"P4", PUNCH, 0, {"JK 4"}, {}},
        {"Smash 5", TALK_PLAYER, 20, {"S5"}, {}},
        {"S5", SMASH, 0, {"JB 5"}, {}},
        {"Smooth 5", TALK_PLAYER, 40, {"JH 5"}, {}},
        {"JH 5", TALK_ENEMY, 56, {"Intro 20"}, {}},
        {"JB 5", TALK_ENEMY, 102, {"Intro 20"}, {}},
        {"JK 4", TALK_ENEMY, 99, {"Intro 20"}, {}},
        {"Intro 20",
         CHOICE,
         0,
         {"Smooth 6", "Smash 6", "Punch 5"},
         {"No one report us about it?", "10 PEOPLE ?", "*PUNCH*"}},
        {"Smooth 6", TALK_PLAYER, 35, {"JH 6"}, {}},
        {"Smash 6", TALK_PLAYER, 11, {"S6"}, {}},
        {"S6", SMASH, 0, {"CB"}, {}},
        {"Punch 5", TALK_PLAYER, 20, {"P5"}, {}},
        {"P5", PUNCH, 0, {"CK"}, {}},
        {"JH 6", TALK_ENEMY, 57, {"Intro 21a"}, {}},
        {"Intro 21a", TALK_ENEMY, 29, {"Intro 22"}, {}},
        {"Intro 22", TALK_PLAYER, 61, {"Intro 23"}, {}},
        {"Intro 23", TALK_ENEMY, 28, {"Intro 24"}, {}},
        {"Intro 24", TALK_ENEMY, 50, {"ENDING7"}, {}},
    };
    return rows;
}

// GoogleTest builds a new fixture object for each test, so a change made to the scenario in one
// test cannot reach another.
class Scenario1EnTest : public ::testing::Test {
protected:
    runtime::Ref<Scenario1En> scenario = runtime::make<Scenario1En>();
};

TEST_F(Scenario1EnTest, EveryNodeMatchesTheScriptTable) {
    EXPECT_EQ(scenario->level, 1);
    // Fatal on purpose: the loop indexes both sequences with the same i, so unequal sizes would
    // read past the end of the shorter array.
    ASSERT_EQ(scenario->array.size(), script().size());
    for (std::size_t i = 0; i < script().size(); ++i) {
        const Row& row = script()[i];
        const auto& node = scenario->array[i];
        // A null node has to stop the test here, before the lines below dereference it.
        ASSERT_TRUE(node) << i;
        SCOPED_TRACE(std::to_string(i) + " " + row.id);
        EXPECT_EQ(node->id, row.id);
        EXPECT_EQ(node->type, row.type);
        EXPECT_EQ(node->next, row.next);
        // Length counts code points, not bytes, so a character stored as several UTF-8 bytes adds
        // one to the expected number.
        EXPECT_EQ(runtime::Str::length(node->text), row.length) << node->text;
        // Only the lines at 0 and 43 break, once each.
        int32_t breaks =
            static_cast<int32_t>(std::count(node->text.begin(), node->text.end(), '\n'));
        EXPECT_EQ(breaks, (i == 0 || i == 43) ? 1 : 0);
        if (row.type == CHOICE) {
            ASSERT_TRUE(node->choice.has_value());
            EXPECT_EQ(*node->choice, row.labels);
            // Labels and targets are paired by position, so a choice with three buttons needs
            // exactly three targets.
            EXPECT_EQ(node->choice->size(), node->next.size());
        } else {
            // A node without buttons holds no list at all, which differs from holding an empty
            // one, and it has a single way on.
            EXPECT_FALSE(node->choice.has_value());
            EXPECT_EQ(node->next.size(), 1u);
        }
        if (row.type == CHOICE || row.type == PUNCH || row.type == SMASH) {
            EXPECT_EQ(node->text, "");
        }
        if (row.type == TALK_PLAYER || row.type == TALK_ENEMY) {
            // Spoken lines hold no blank at either end and no other control character.
            EXPECT_EQ(runtime::Str::trim(node->text), node->text);
            // The cast is needed where char is signed: bytes of a multi-byte character are 128 or
            // more and would otherwise compare as negative numbers below 32.
            for (char c : node->text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32);
        }
    }
}

TEST_F(Scenario1EnTest, CountsPerTypeAndTheTwoEmptyOrphans) {
    std::map<int32_t, int> counts;
    for (const auto& node : scenario->array) ++counts[node->type];
    // Comparing whole maps also catches a type outside these five, which would add a key. The
    // counts add up to 6 + 25 + 25 + 5 + 6 = 67, the size of the array.
    EXPECT_EQ(counts,
              (std::map<int32_t, int>{
                  {CHOICE, 6}, {TALK_PLAYER, 25}, {TALK_ENEMY, 25}, {PUNCH, 5}, {SMASH, 6}}));

    // Gathers the ids that some node leads to. "Intro 16" goes straight to "S4" and "P3", so
    // "Smash 4" and "Punch 3" are in the array but no link reaches them.
    std::set<std::string> targets;
    for (const auto& node : scenario->array)
        for (const auto& id : node->next) targets.insert(id);
    EXPECT_FALSE(targets.count("Smash 4"));
    EXPECT_FALSE(targets.count("Punch 3"));
    EXPECT_EQ(scenario->getIndex("Smash 4"), 38);
    EXPECT_EQ(scenario->getIndex("Punch 3"), 40);
    EXPECT_EQ(scenario->array[38]->text, "");
    EXPECT_EQ(scenario->array[40]->text, "");
}

TEST_F(Scenario1EnTest, EveryTargetResolvesExceptTheTwoDanglingIdsAndTheSoftEnding) {
    std::set<std::string> unresolved;
    for (const auto& node : scenario->array) {
        for (const auto& id : node->next) {
            try {
                // For an unknown id getIndex throws before the array is indexed, and the exception
                // leaves the macro for the handler below. The walk then goes on with the next
                // target.
                EXPECT_EQ(scenario->array[scenario->getIndex(id)]->id, id);
            } catch (const runtime::ThrownValue& e) {
                EXPECT_EQ(e.text(), "no id:" + id);
                unresolved.insert(id);
            }
        }
    }
    // A set keeps one entry per id, so this pins which names fail to resolve, not how often.
    // "ENDING7" is the target of "Intro 24", the last node; the other two follow "S6" and "P5", as
    // checked next.
    EXPECT_EQ(unresolved, (std::set<std::string>{"CB", "CK", "ENDING7"}));
    EXPECT_EQ(scenario->array[scenario->getIndex("S6")]->next, (std::vector<std::string>{"CB"}));
    EXPECT_EQ(scenario->array[scenario->getIndex("P5")]->next, (std::vector<std::string>{"CK"}));
    // Ids are unique, so getIndex reaches every node.
    for (std::size_t i = 0; i < scenario->array.size(); ++i)
        EXPECT_EQ(scenario->getIndex(scenario->array[i]->id), static_cast<int32_t>(i));
}

// Follows target 0 from "Intro 1" until the id "ENDING7", which has no node and so must end the
// loop before it is looked up. Of the 30 lines, 12 come from the six choices, one from the player
// and one in answer each, and 18 from the main line.
TEST_F(Scenario1EnTest, TheSoftPathReadsThirtyLinesAndEndsAtTheSeventhReport) {
    std::vector<std::string> lines;
    std::string id = "Intro 1";
    int choices = 0;
    while (id != "ENDING7") {
        // Bounds the walk: a link leading back to an earlier spoken line would otherwise repeat
        // forever.
        ASSERT_LT(lines.size(), 100u) << "the walk does not end";
        const auto& node = scenario->array[scenario->getIndex(id)];
        if (node->type == CHOICE) ++choices;
        if (node->type == TALK_PLAYER || node->type == TALK_ENEMY) lines.push_back(node->id);
        // Target 0 of a choice must never lead to an action node. The fatal form ends the walk at
        // the first one met.
        ASSERT_NE(node->type, PUNCH);
        ASSERT_NE(node->type, SMASH);
        id = node->next.at(0);  // button 1 is the soft option
    }
    EXPECT_EQ(choices, 6);
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.front(), "Intro 1");
    EXPECT_EQ(lines.back(), "Intro 24");
}

TEST_F(Scenario1EnTest, EachOptionLeadsThroughItsActionToTheNextMainLineNode) {
    // At a choice, smash and punch reach their action node (directly at "Intro 16") and the
    // suspect's answer, which rejoins the main line.
    struct Case {
        const char* choice;
        // Zero-based position in the choice's target list, so 1 is smash and 2 is punch. "Intro 7"
        // has two buttons and offers no punch.
        std::size_t button;
        std::vector<std::string> path;
    };
    const Case cases[] = {
        {"Intro 7", 1, {"Smash 1", "S1", "JB 1", "Intro 8"}},
        {"Intro 8", 2, {"Punch 1", "P1", "JK 1", "Intro 9"}},
        {"Intro 16", 1, {"S4", "JB 4", "Intro 17"}},
        {"Intro 16", 2, {"P3", "JK 3", "Intro 17"}},
        {"Choice 19", 1, {"Smash 5", "S5", "JB 5", "Intro 20"}},
        {"Intro 20", 2, {"Punch 5", "P5", "CK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        std::vector<std::string> path;
        // The button picks the first step only; from there each node on the path has a single
        // target. With at(), a button the choice lacks throws instead of reading out of range.
        std::string id = scenario->array[scenario->getIndex(c.choice)]->next.at(c.button);
        path.push_back(id);
        // Stops at the expected length, so the last id is recorded but not looked up. That lets
        // the "Intro 20" case end at "CK", which has no node: "Punch 5", "P5", "CK" fills the
        // three places.
        while (path.size() < c.path.size()) {
            id = scenario->array[scenario->getIndex(id)]->next.at(0);
            path.push_back(id);
        }
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(Scenario1EnTest, IsCreatedByName) {
    // The registry is shared by the whole process, so the test starts from an empty one and
    // registers the game's classes before asking for one by name.
    runtime::ClassRegistry::reset();
    game::registerGameClasses();
    // The cast gives null if the name is bound to another class, which the fatal check below
    // catches before made is used.
    auto made = std::dynamic_pointer_cast<Scenario1En>(
        runtime::ClassRegistry::require("game.Scenario1En").create({}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->array.size(), 67u);
    EXPECT_EQ(made->level, 1);
    runtime::ClassRegistry::reset();
}

}  // namespace
