/*
 * Checks how a tracker profile prints and holds its lists, and that Watch and Tracker end in the
 * same state as a plain Window after the same gestures. The second test plays one script for the
 * three kinds in turn, records eight numbers for each run and compares them with those of the
 * plain window. Window statics and the stored window settings are cleared before a run, so that
 * one kind's result doesn't shape the next.
 */
#include "voruda/system/debug/watch/TrackerProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/util/VorSave.h"
#include "voruda/system/debug/watch/Tracker.h"
#include "voruda/system/debug/watch/Watch.h"

using platform::geom::Rectangle;
using runtime::Array;
using runtime::Ref;
using runtime::Value;
using voruda::system::debug::watch::TrackerProfile;

namespace {

using TrackerProfileTest = testsupport::DebuggerFixture;

TEST_F(TrackerProfileTest, ToStringPrintsTheTwoListsAndNotTheClass) {
    auto names = Array::make({Value("x"), Value("y"), Value("velocity")});
    auto classes = Array::make({Value(&voruda::VorSprite::staticClassInfo())});
    struct Case {
        Ref<Array> variables, extensions;
        std::string text;
    };
    const std::vector<Case> cases = {
        {names, Array::make(), "(variables: [x,y,velocity] | extensions: [])"},
        {names, classes, "(variables: [x,y,velocity] | extensions: [" + Value(classes->get(0)).toString() + "])"},
        {nullptr, nullptr, "(variables: null | extensions: null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto profile = runtime::make<TrackerProfile>(&voruda::VorSprite::staticClassInfo(), c.variables, c.extensions);
        EXPECT_EQ(profile->toString(), c.text);
        EXPECT_EQ(profile->variables, c.variables);  // kept, not copied
    }
    // By name: the same fields, null allowed.
    auto byName = runtime::cast<TrackerProfile>(
        runtime::ClassRegistry::require("voruda.system.debug.watch.TrackerProfile").create({Value(), Value(names)}));
    EXPECT_EQ(byName->objectClass, nullptr);
    EXPECT_EQ(byName->variables, names);
    // The extensions argument was left out of the call by name, and it prints as null, not as the
    // [] of an empty list.
    EXPECT_EQ(byName->toString(), "(variables: [x,y,velocity] | extensions: null)");
}

TEST_F(TrackerProfileTest, WatchAndTrackerBehaveAsTheWindowTheyAre) {
    using voruda::system::debug::Window;
    const Rectangle bounds(0, 0, 400, 300);
    using voruda::system::debug::watch::Tracker;
    using voruda::system::debug::watch::Watch;
    // The three constructors get identical arguments, so a difference in the recorded numbers
    // comes from the class.
    auto make = [&](int kind) -> Ref<Window> {
        switch (kind) {
            case 0: return runtime::make<Window>("W", nullptr, -250, 120, true, bounds, false);
            case 1: return runtime::make<Watch>("W", nullptr, -250, 120, true, bounds, false);
            default: return runtime::make<Tracker>("W", nullptr, -250, 120, true, bounds, false);
        }
    };
    std::vector<std::vector<double>> seen;
    for (int kind = 0; kind < 3; ++kind) {
        // Each as on a first run.
        Window::reset();
        voruda::VorG::save->data->remove("windowSettings");
        auto w = make(kind);
        stage()->addChild(w);
        frame(16);
        // The request is held inside the 400 by 300 bounds: 400 - 250 = 150 and 300 - 120 = 180.
        // The bottom right corner is then at (400, 300), which puts (395, 295) on the handle.
        w->reposition(390, 290);
        headless->mouseMove(395, 295);  // over the handle of the window now at (150, 180)
        headless->mouseDown(395, 295);
        // The drag ends left of and above the window's origin at (150, 180), so a resize from the
        // corner would ask for a negative width and height.
        headless->mouseMove(10, 10);
        headless->mouseUp(10, 10);
        w->setVisible(false);
        seen.push_back({double(w->_width), double(w->_height), w->get_x(), w->get_y(), double(w->_id),
                        double(w->get_visible()), double(w->get_numChildren()), double(w->_overHandle)});
        w->destroy();
        stage()->removeChild(w);
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    // Kind 2 is a Tracker, so this cast shows that Tracker derives from Watch.
    EXPECT_NE(dynamic_cast<Watch*>(make(2).get()), nullptr);
}

}  // namespace
