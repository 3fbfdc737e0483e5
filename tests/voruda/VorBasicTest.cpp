/*
 * Checks how a fresh VorBasic starts out and how kill, revive, destroy and access by name change
 * its flags. A subclass logs each call of the two virtual setters as a letter, upper case for
 * true, so the tests can read the order of the writes from one string.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Value.h"
#include "voruda/VorBasic.h"

using runtime::Value;
using voruda::VorBasic;

namespace {

// Records every flag write that reaches the virtual setters.
struct Watched : VorBasic {
    // Logged before the base call, so a write that changes nothing still leaves its mark.
    bool set_exists(bool value) override {
        log += value ? "E" : "e";
        return VorBasic::set_exists(value);
    }
    bool set_alive(bool value) override {
        log += value ? "A" : "a";
        return VorBasic::set_alive(value);
    }
    std::string log;
};

}  // namespace

TEST(VorBasicTest, FreshObject) {
    auto b = runtime::make<VorBasic>();
    EXPECT_EQ(b->ID, -1);
    EXPECT_TRUE(b->active && b->visible && b->alive && b->exists);
    EXPECT_EQ(b->vorudaType, 0);
}

TEST(VorBasicTest, KillReviveAndDestroyTouchOnlyTheirFlags) {
    auto b = runtime::make<Watched>();
    b->ID = 7;
    b->active = false;
    b->kill();
    EXPECT_EQ(b->log, "ae");
    EXPECT_FALSE(b->alive || b->exists);
    b->revive();
    EXPECT_EQ(b->log, "aeAE");
    EXPECT_TRUE(b->alive && b->exists);
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(b->ID, 7);
    b->destroy();
    b->destroy();  // safe twice
    // Each destroy writes exists through its setter, so two calls add "ee"; alive is not written
    // and keeps the true that revive gave it.
    EXPECT_EQ(b->log, "aeAEee");
    EXPECT_TRUE(b->alive);
    EXPECT_TRUE(b->visible);
    EXPECT_FALSE(b->exists);
    b->update(0.016);  // still callable
    b->draw();
}

TEST(VorBasicTest, FlagsByNameFieldWritesBypassSetters) {
    auto b = runtime::make<Watched>();
    b->setProperty("exists", Value(false));
    EXPECT_EQ(b->log, "e");
    b->setField("exists", Value(true));
    // The log has not grown though exists is true again: setField reaches the member without its
    // setter.
    EXPECT_EQ(b->log, "e");
    EXPECT_TRUE(b->exists);
    b->setProperty("alive", Value(false));
    EXPECT_EQ(b->log, "ea");
    EXPECT_EQ(b->getField("alive"), Value(false));
    b->setField("ID", Value(3));
    EXPECT_EQ(b->ID, 3);
    b->callMethod("kill");
    // Called by name, kill still runs through the overrides, alive before exists.
    EXPECT_EQ(b->log, "eaae");
}

TEST(VorBasicTest, TextFormListsTheFourFlags) {
    auto b = runtime::make<VorBasic>();
    b->visible = false;
    std::string text = b->toString();
    for (const char* part : {"active", "visible", "alive", "exists", "false", "true"})
        EXPECT_NE(text.find(part), std::string::npos) << text;
    EXPECT_LT(text.find("active"), text.find("visible"));
    EXPECT_LT(text.find("alive"), text.find("exists"));
}
