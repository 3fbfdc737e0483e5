#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/DeferredRelease.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace {

using runtime::DeferredRelease;
using runtime::Ref;
using runtime::Value;

std::vector<std::string>& refTestLog() {
    static std::vector<std::string> log;
    return log;
}

// A game's helper with no engine base: it derives from runtime::Object, as make requires.
struct RefTestHelper : runtime::Object {
    std::string name;
    void construct(std::string n) { name = std::move(n); }
    ~RefTestHelper() override { refTestLog().push_back(name); }
};

// Every object make gives waits for the safe point, whatever made it: a game's helper with no
// engine base, and the runtime's own values (an array, an anonymous object, a function value).
// Each is let go of in the middle of a call and then read through a plain pointer, as a member
// that lets go of its helper and reads it next does: it is gone for every reference, its
// destructor has not run and its memory is still there, until the call ends.
TEST(RefTest, EveryObjectMadeWaitsForTheSafePoint) {
    struct Made {
        runtime::WeakRef<const void> weak;
        std::function<std::string()> read;  // through a plain pointer
    };
    struct Case {
        const char* name;
        std::function<Made()> make;
    };
    const std::vector<Case> cases = {
        {"helper",
         [] {
             auto h = runtime::make<RefTestHelper>("helper");
             RefTestHelper* raw = h.get();
             return Made{h, [raw] { return raw->name; }};
         }},
        {"array",
         [] {
             auto a = runtime::Array::make({Value("array")});
             runtime::Array* raw = a.get();
             return Made{a, [raw] { return raw->items[0].asString(); }};
         }},
        {"anonymous object",
         [] {
             auto o = runtime::AnonObject::make();
             o->set("name", Value("anonymous object"));
             runtime::AnonObject* raw = o.get();
             return Made{o, [raw] { return raw->get("name").asString(); }};
         }},
        {"function value",
         [] {
             auto f = runtime::Function::make([](const runtime::Values&) { return Value("function value"); });
             runtime::Function* raw = f.get();
             return Made{f, [raw] { return raw->call({}).asString(); }};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refTestLog().clear();
        {
            const DeferredRelease::Call call;
            const Made made = c.make();
            EXPECT_TRUE(made.weak.expired());
            EXPECT_EQ(made.read(), c.name);
            EXPECT_TRUE(refTestLog().empty());
        }
        if (std::string(c.name) == "helper") {
            EXPECT_EQ(refTestLog(), (std::vector<std::string>{"helper"}));
        }
    }
}

}  // namespace
