/*
 * Checks how InputFrontEnd gathers input managers and passes its lifecycle calls on to them. The
 * fake managers append each call they get to one string owned by the fixture, so comparing that
 * string shows both which managers were reached and in what order. The fakes differ in how they
 * are named: some carry a runtime class name, others only a C++ type, and the duplicate rule of
 * add is tried against both. The last test uses a manager that drops itself from the list in the
 * middle of a call, to show that the walk keeps it alive until the call returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::input::IVorInputManager;
using voruda::system::frontEnds::InputFrontEnd;

namespace {

// Logs every call it gets as "<tag>.<call> ".
struct Recording : IVorInputManager {
    void reset() override { note("reset"); }
    void update() override { note("update"); }
    void onFocus() override { note("onFocus"); }
    void onFocusLost() override { note("onFocusLost"); }
    void destroy() override { note("destroy"); }
    // Dereferences log without a check, so log must be set before any call arrives. The trailing
    // space lets the expected strings of several calls be joined as they are.
    void note(const char* call) { *log += tag + "." + call + " "; }
    // Not owned: it points at the fixture's string, which all managers of a test share.
    std::string* log = nullptr;
    std::string tag;
};

// Object and Recording are separate bases, so a Keys pointer has to be cast to Object before it
// can go into a runtime Value.
struct Keys : runtime::Object, Recording {
    RUNTIME_CLASS(Keys)
};
runtime::ClassInfo& Keys::staticClassInfo() {
    // The part after the last dot, here "Keys", is what add compares. The C++ type name plays no
    // part for runtime objects.
    static runtime::ClassInfo info("test.input.Keys", &runtime::Object::staticClassInfo());
    return info;
}

// Another package, the same simple name: counts as the same kind of manager.
struct OtherKeys : runtime::Object, Recording {
    RUNTIME_CLASS(OtherKeys)
};
runtime::ClassInfo& OtherKeys::staticClassInfo() {
    static runtime::ClassInfo info("test.other.Keys", &runtime::Object::staticClassInfo());
    return info;
}

struct InputFrontEndMouse : runtime::Object, Recording {
    RUNTIME_CLASS(InputFrontEndMouse)
};
runtime::ClassInfo& InputFrontEndMouse::staticClassInfo() {
    // The registered simple name is "Mouse", though the C++ type is called otherwise. It differs
    // from "Keys", so one of each fits in the list.
    static runtime::ClassInfo info("test.input.Mouse", &runtime::Object::staticClassInfo());
    return info;
}

// Not an object of the runtime's model: told apart by its C++ type.
struct PlainPad : Recording {};

class InputFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override { inputs = make<InputFrontEnd>(); }
    // Builds a manager wired to the shared log. T only needs the log and tag fields, so types
    // outside the runtime's object model work as well.
    template <class T>
    Ref<T> manager(const std::string& tag) {
        auto m = std::make_shared<T>();
        m->log = &log;
        m->tag = tag;
        return m;
    }
    Ref<InputFrontEnd> inputs;
    std::string log;
};

}  // namespace

TEST_F(InputFrontEndTest, AddKeepsTheFirstManagerOfEachSimpleClassName) {
    auto keys = manager<Keys>("keys");
    auto second = manager<Keys>("second");
    auto sameName = manager<OtherKeys>("sameName");
    auto mouse = manager<InputFrontEndMouse>("mouse");
    auto pad = manager<PlainPad>("pad");
    auto pad2 = manager<PlainPad>("pad2");
    EXPECT_EQ(inputs->add(keys), keys);
    // add hands back its argument even when it does not list it, so the result can't tell a kept
    // manager from a dropped duplicate. Only null gives null.
    EXPECT_EQ(inputs->add(second), second);
    EXPECT_EQ(inputs->add(sameName), sameName);
    EXPECT_EQ(inputs->add(mouse), mouse);
    EXPECT_EQ(inputs->add(pad), pad);
    EXPECT_EQ(inputs->add(pad2), pad2);
    EXPECT_EQ(inputs->add(Ref<Keys>()), nullptr);
    // Six managers were offered and three stay: "second" and "sameName" lose to keys, pad2 loses
    // to pad.
    EXPECT_EQ(inputs->list, (std::vector<InputFrontEnd::Manager>{keys, mouse, pad}));
    inputs->update();
    EXPECT_EQ(log, "keys.update mouse.update pad.update ");
    // With no runtime class to ask, the name comes from the C++ type, without the enclosing
    // unnamed namespace.
    EXPECT_EQ(InputFrontEnd::simpleClassName(pad), "PlainPad");
}

TEST_F(InputFrontEndTest, CallsReachEveryManagerInListOrder) {
    inputs->add(manager<Keys>("keys"));
    inputs->add(manager<InputFrontEndMouse>("mouse"));
    // Member pointers and the lambda both fit one function type. onStateSwitch is expected to log
    // resets, because resetOnStateSwitch starts out true; the last case goes through the runtime's
    // call by name.
    const std::pair<std::function<void(InputFrontEnd&)>, const char*> cases[] = {
        {&InputFrontEnd::reset, "keys.reset mouse.reset "},
        {&InputFrontEnd::update, "keys.update mouse.update "},
        {&InputFrontEnd::onFocus, "keys.onFocus mouse.onFocus "},
        {&InputFrontEnd::onFocusLost, "keys.onFocusLost mouse.onFocusLost "},
        {&InputFrontEnd::onStateSwitch, "keys.reset mouse.reset "},
        {[](InputFrontEnd& i) { i.callMethod("onFocusLost"); }, "keys.onFocusLost mouse.onFocusLost "},
    };
    for (const auto& [call, expected] : cases) {
        // The managers live through the whole loop and keep appending, so each case needs an empty
        // log.
        log.clear();
        call(*inputs);
        EXPECT_EQ(log, expected);
    }
    // With the flag off, a state switch reaches no manager at all.
    inputs->resetOnStateSwitch = false;
    log.clear();
    inputs->onStateSwitch();
    EXPECT_EQ(log, "");
}

TEST_F(InputFrontEndTest, ReplaceSwapsInPlaceOrAnswersNull) {
    auto keys = manager<Keys>("keys");
    auto mouse = manager<InputFrontEndMouse>("mouse");
    auto newMouse = manager<InputFrontEndMouse>("newMouse");
    inputs->add(keys);
    inputs->add(mouse);
    // The stranger has the same class as mouse but is not in the list: the old manager is looked
    // up by identity, not by class name.
    EXPECT_EQ(inputs->replace(manager<InputFrontEndMouse>("stranger"), newMouse), nullptr);
    EXPECT_EQ(inputs->list, (std::vector<InputFrontEnd::Manager>{keys, mouse}));
    // The new manager's class is not checked against the others.
    EXPECT_EQ(inputs->replace(mouse, newMouse), newMouse);
    EXPECT_EQ(inputs->list, (std::vector<InputFrontEnd::Manager>{keys, newMouse}));
    // Swapping calls nothing on either manager; in particular the one taken out is not destroyed.
    EXPECT_EQ(log, "");
    auto pad = manager<PlainPad>("pad");
    // The slot is kept: pad takes index 0 from keys and newMouse stays at index 1.
    EXPECT_EQ(inputs->replace(keys, pad), pad);
    EXPECT_EQ(inputs->list, (std::vector<InputFrontEnd::Manager>{pad, newMouse}));
    // Null is refused as add refuses it, so the walks that follow still reach every manager.
    EXPECT_EQ(inputs->replace(pad, nullptr), nullptr);
    // A typed null reference must be refused just like a bare nullptr.
    EXPECT_EQ(inputs->replace(pad, Ref<Keys>()), nullptr);
    EXPECT_EQ(inputs->list, (std::vector<InputFrontEnd::Manager>{pad, newMouse}));
    inputs->update();
    EXPECT_EQ(log, "pad.update newMouse.update ");
}

TEST_F(InputFrontEndTest, DestroyDestroysEveryManagerAndKeepsThemListed) {
    inputs->add(manager<Keys>("keys"));
    // Pushed straight into the list, since add refuses null. destroy has to step over it and still
    // reach the mouse behind it.
    inputs->list.push_back(nullptr);
    inputs->list.push_back(manager<InputFrontEndMouse>("mouse"));
    inputs->destroy();
    EXPECT_EQ(log, "keys.destroy mouse.destroy ");
    // All three entries remain, the null one included: destroy does not empty the list.
    EXPECT_EQ(inputs->list.size(), 3u);
}

TEST_F(InputFrontEndTest, ReachableByName) {
    auto keys = manager<Keys>("keys");
    Value given(std::static_pointer_cast<runtime::Object>(keys));
    EXPECT_EQ(inputs->callMethod("add", {given}), given);
    auto list = inputs->getProperty("list").asArray();
    // Stops the test here if the property is no array, because the next lines dereference it.
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0], given);
    auto mouse = manager<InputFrontEndMouse>("mouse");
    Value replacement(std::static_pointer_cast<runtime::Object>(mouse));
    EXPECT_EQ(inputs->callMethod("replace", {given, replacement}), replacement);
    // The first replace already took keys out, so the same call now finds nothing to replace and
    // answers null.
    EXPECT_TRUE(inputs->callMethod("replace", {given, replacement}).isNull());
    inputs->setField("resetOnStateSwitch", Value(false));
    EXPECT_FALSE(inputs->resetOnStateSwitch);
}

namespace {

// A manager that, in any call, replaces itself in the list with a fresh one (the list's hold on
// it is then its last), and goes on using its own fields.
struct SelfReplacing : Recording {
    // A plain pointer, because the front end's list owns this manager; an owning reference back
    // would form a cycle.
    InputFrontEnd* inputs = nullptr;
    // Longer than the inline buffer of common string implementations, so the text sits on the
    // heap, where a read after the object's death is more likely to show.
    std::string words = std::string(48, 'm');
    // Takes itself out of the list first and only then reads tag, log and words. That works only
    // if the caller still holds a reference to this object.
    void swap(const char* call) {
        auto fresh = std::make_shared<PlainPad>();
        fresh->log = log;
        fresh->tag = "fresh";
        // Uses front(), so this manager must be the first in the list.
        inputs->replace(inputs->list.front(), Ref<IVorInputManager>(fresh));
        note(call);
        *log += words.substr(0, 1) + " ";
    }
    void reset() override { swap("reset"); }
    void update() override { swap("update"); }
    void onFocus() override { swap("onFocus"); }
    void onFocusLost() override { swap("onFocusLost"); }
};

}  // namespace

// Each manager is held for its call: one that replaces itself in the list finishes its call.
TEST_F(InputFrontEndTest, AManagerThatReplacesItselfFinishesItsCall) {
    const std::vector<std::pair<const char*, void (InputFrontEnd::*)()>> calls = {
        {"reset", &InputFrontEnd::reset},
        {"update", &InputFrontEnd::update},
        {"onFocus", &InputFrontEnd::onFocus},
        {"onFocusLost", &InputFrontEnd::onFocusLost},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // The previous round left the "fresh" pad in the list, and swap would replace that one if
        // the front end were reused.
        inputs = make<InputFrontEnd>();
        log.clear();
        auto replacing = manager<SelfReplacing>("old");
        replacing->inputs = inputs.get();
        std::weak_ptr<SelfReplacing> weak = replacing;
        inputs->add(Ref<IVorInputManager>(replacing));
        // Drops the test's own reference. From here the list holds the only one, which is what the
        // test depends on.
        replacing = nullptr;
        ((*inputs).*call)();
        EXPECT_EQ(log, std::string("old.") + name + " m ");
        // The hold taken for the call must end with the walk, or replaced managers would pile up.
        EXPECT_TRUE(weak.expired());
        ((*inputs).*call)();
        // The log was not cleared, so the second call adds to it: for reset it reads "old.reset m
        // fresh.reset ".
        EXPECT_EQ(log, std::string("old.") + name + " m fresh." + name + " ");
    }
}
