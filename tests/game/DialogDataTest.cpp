/*
 * Checks the dialog node class from both sides: built and read directly in C++, and created, read
 * and written by name through the class registry and reflection. The by-name tests hold one object
 * through two handles, a dynamic value and a typed pointer, so a write through one has to show in
 * the other. Label lists cross that border as runtime arrays and arrive as the typed list. The
 * registry is shared by the whole program, so it is cleared and filled again around each test.
 */
#include "game/DialogData.h"

#include <gtest/gtest.h>

#include "game/GameClasses.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"

namespace {

using game::DialogData;

// Builds the dynamic form of a label list that by-name creation and setField take. Each item is
// wrapped as a std::string, so that it is stored as text and not as a bare pointer.
runtime::Value labels(std::initializer_list<const char*> items) {
    auto a = runtime::Array::make();
    for (const char* s : items) a->items.push_back(runtime::Value(std::string(s)));
    return runtime::Value(a);
}

class DialogDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from an empty registry keeps the result independent of what ran before; the
        // game classes have to be registered before any lookup by name.
        runtime::ClassRegistry::reset();
        game::registerGameClasses();
        game::registerGameClasses();  // a second call changes nothing
    }
    void TearDown() override { runtime::ClassRegistry::reset(); }
};

TEST_F(DialogDataTest, TheConstructorTakesIdTypeTextNextChoiceInThatOrder) {
    auto choice =
        runtime::make<DialogData>("Intro 7", DialogData::CHOICE, "", DialogData::Labels{"A", "B"},
                                  DialogData::Labels{"soft", "smash"});
    EXPECT_EQ(choice->id, "Intro 7");
    EXPECT_EQ(choice->type, 1);
    EXPECT_EQ(choice->text, "");
    EXPECT_EQ(choice->next, (DialogData::Labels{"A", "B"}));
    // The choice labels are optional, so their presence is asserted before the dereference. The
    // second node below leaves the argument out and must hold no value, which is not the same as
    // an empty list.
    ASSERT_TRUE(choice->choice.has_value());
    EXPECT_EQ(*choice->choice, (DialogData::Labels{"soft", "smash"}));

    auto talk = runtime::make<DialogData>("Intro 1", DialogData::TALK_PLAYER, "Hello.",
                                          DialogData::Labels{"Intro 2"});
    EXPECT_FALSE(talk->choice.has_value());
    EXPECT_EQ(talk->text, "Hello.");
    // The constants are pinned to their numbers, since nodes also pass the type around as a plain
    // integer.
    EXPECT_EQ((std::vector<int32_t>{DialogData::CHOICE, DialogData::TALK_PLAYER,
                                    DialogData::TALK_ENEMY, DialogData::PUNCH, DialogData::SMASH}),
              (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(DialogDataTest, IsCreatedByNameAndItsFieldsAreReadAndWrittenByName) {
    const auto& info = runtime::ClassRegistry::require("game.DialogData");
    runtime::Value node(info.create(
        {"JB 4", DialogData::TALK_ENEMY, "Line one.\nLine two.", labels({"Intro 17"})}));
    ASSERT_TRUE(node.asObject());
    // This is the same object as the one in node, not a copy. The checks after the setField calls
    // rely on it: they write through node and read through this pointer.
    auto typed = node.as<DialogData>();
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->id, "JB 4");
    EXPECT_EQ(typed->next, (DialogData::Labels{"Intro 17"}));

    using runtime::Reflect;
    EXPECT_EQ(Reflect::field(node, "id").asString(), "JB 4");
    EXPECT_EQ(Reflect::field(node, "type").asInt(), 3);
    EXPECT_EQ(Reflect::field(node, "text").asString(), "Line one.\nLine two.");
    EXPECT_EQ(Reflect::field(node, "next").asArray()->length(), 1);
    EXPECT_TRUE(Reflect::field(node, "choice").isNull());  // not a choice: no labels

    Reflect::setField(node, "text", runtime::Value(std::string("Changed.")));
    Reflect::setField(node, "type", runtime::Value(DialogData::CHOICE));
    Reflect::setField(node, "next", labels({"a", "b", "c"}));
    Reflect::setField(node, "choice", labels({"x", "y", "z"}));
    Reflect::setField(node, "id", runtime::Value(std::string("Other")));
    EXPECT_EQ(typed->text, "Changed.");
    EXPECT_EQ(typed->type, DialogData::CHOICE);
    EXPECT_EQ(typed->next, (DialogData::Labels{"a", "b", "c"}));
    ASSERT_TRUE(typed->choice.has_value());
    EXPECT_EQ(*typed->choice, (DialogData::Labels{"x", "y", "z"}));
    EXPECT_EQ(typed->id, "Other");
    // Writing null takes the labels away again, the counterpart of the null read above for a node
    // without them.
    Reflect::setField(node, "choice", runtime::Value());
    EXPECT_FALSE(typed->choice.has_value());

    // The fields in their declaration order, and the type constants as statics.
    auto names = Reflect::fields(node);
    // The reflected order differs from the constructor's, where id comes first and text third.
    // Code that pairs field names with constructor arguments by position would mix them up.
    EXPECT_EQ(names, (std::vector<std::string>{"text", "type", "next", "choice", "id"}));
    // A value that holds the class itself, not an instance, is what gives access to the statics by
    // name.
    runtime::Value cls(&info);
    EXPECT_EQ(Reflect::field(cls, "TALK_ENEMY").asInt(), 3);
    EXPECT_EQ(Reflect::field(cls, "SMASH").asInt(), 5);
}

TEST_F(DialogDataTest, ByNameCreationWithFiveArgumentsKeepsTheLabels) {
    const auto& info = runtime::ClassRegistry::require("game.DialogData");
    auto node =
        info.create({"Intro 20", DialogData::CHOICE, "", labels({"Smooth 6", "Smash 6", "Punch 5"}),
                     labels({"No one report us about it?", "10 PEOPLE ?", "*PUNCH*"})});
    // By-name creation hands back a general object pointer, so the cast also checks that the
    // registry built the right class.
    auto typed = std::dynamic_pointer_cast<DialogData>(node);
    ASSERT_TRUE(typed);
    ASSERT_TRUE(typed->choice.has_value());
    EXPECT_EQ(typed->choice->at(1), "10 PEOPLE ?");
    EXPECT_EQ(typed->next.at(2), "Punch 5");
}

}  // namespace
