/*
 * Checks the tree of display objects: child order, parent links, stage events and the geometry
 * that comes from combining each object's transform with those of its parents. The cases build
 * small trees and read the outcome back through getters. Several show that one state is reached by
 * different ways, such as plain setters, the transform object and access by name. Parents own
 * their children, while a child refers to its parent only weakly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"

using namespace platform;
using namespace platform::display;
using platform::events::Event;
using runtime::make;
using runtime::Ref;

namespace {

// Draws a filled rectangle with its corner at the local origin. Rotation turns about that origin,
// so a turned box also shifts its bounds.
Ref<Sprite> boxSprite(double w, double h) {
    auto s = make<Sprite>();
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, w, h);
    s->get_graphics()->endFill();
    return s;
}

TEST(DisplayList, ChildOrderAndIndexFaults) {
    auto root = make<Sprite>();
    auto a = make<Sprite>(), b = make<Sprite>(), c = make<Sprite>();
    root->addChild(a);
    root->addChild(b);
    // The order is now c, a, b. Moving c to index 2 gives a, b, c, the swap gives c, b, a, and
    // adding c again gives b, a, c with the count still 3.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->getChildAt(0), c);
    EXPECT_EQ(root->getChildIndex(b), 2);
    root->setChildIndex(c, 2);
    EXPECT_EQ(root->getChildAt(2), c);
    root->swapChildren(a, c);
    EXPECT_EQ(root->getChildAt(0), c);
    root->addChild(c);  // re-adding moves it to the top
    EXPECT_EQ(root->getChildAt(2), c);
    EXPECT_EQ(root->get_numChildren(), 3);
    EXPECT_THROW(root->getChildAt(3), runtime::Error);
    EXPECT_THROW(root->addChildAt(make<Sprite>(), 5), runtime::Error);
    // Removing an object that is not a child is an error, not something silently ignored.
    EXPECT_THROW(root->removeChild(make<Sprite>()), runtime::Error);
    EXPECT_THROW(a->addChild(root), runtime::Error);  // a cycle
    EXPECT_THROW(root->addChild(root), runtime::Error);
    EXPECT_TRUE(root->contains(a));
    // An object counts as containing itself.
    EXPECT_TRUE(root->contains(root));
    root->removeChildAt(2);
    EXPECT_FALSE(root->contains(c));
    EXPECT_EQ(c->get_parent(), nullptr);
}

TEST(DisplayList, ReparentingMovesTheChild) {
    auto one = make<Sprite>(), two = make<Sprite>();
    auto child = make<Shape>();
    one->addChild(child);
    // No removeChild is needed first: adding detaches the child from its old parent, so it never
    // sits in two lists.
    two->addChild(child);
    EXPECT_EQ(one->get_numChildren(), 0);
    EXPECT_EQ(child->get_parent(), two);
}

TEST(DisplayList, ChildHoldsParentWeakly) {
    auto child = make<Sprite>();
    {
        // The block's end drops the last strong reference to the parent. If the child held one as
        // well, the two would keep each other alive.
        auto parent = make<Sprite>();
        parent->addChild(child);
    }
    EXPECT_EQ(child->get_parent(), nullptr);
}

TEST(DisplayList, StageEventsReachTheWholeSubtree) {
    auto stage = make<Stage>(10, 10);
    auto branch = make<Sprite>(), leaf = make<Sprite>();
    // The leaf joins before any listener exists, so its own added event is not recorded, only the
    // stage events that follow.
    branch->addChild(leaf);
    std::vector<std::string> calls;
    for (auto [obj, name] : {std::pair{branch, "branch"}, std::pair{leaf, "leaf"}}) {
        std::string n = name;
        for (const char* type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            // A raw pointer is captured because the object keeps its listeners; a Ref in there
            // would hold the object alive through itself. The sign noted is whether the object had
            // a stage when the event came.
            obj->addEventListener(type, [&calls, n, type, obj = obj.get()](Event& e) {
                if (e.get_currentTarget() == obj) calls.push_back(n + ":" + type + (obj->get_stage() ? "+" : "-"));
            });
        }
    }
    stage->addChild(branch);
    EXPECT_EQ(calls, (std::vector<std::string>{"branch:added+", "branch:addedToStage+", "leaf:addedToStage+"}));
    calls.clear();
    stage->removeChild(branch);
    // The removal events come while the subtree is still on the stage.
    EXPECT_EQ(calls, (std::vector<std::string>{"branch:removed+", "branch:removedFromStage+", "leaf:removedFromStage+"}));
    EXPECT_EQ(leaf->get_stage(), nullptr);
}

TEST(DisplayList, TransformsAndBounds) {
    auto stage = make<Stage>(100, 100);
    auto outer = make<Sprite>();
    auto box = boxSprite(10, 20);
    outer->addChild(box);
    stage->addChild(outer);
    outer->set_x(50);
    outer->set_y(10);
    box->set_rotation(90);
    // A turn by 90 degrees sends (x, y) to (-y, x). The 10 x 20 box then spans x -20 to 0 and y 0
    // to 10, and the outer offset of (50, 10) puts it at (30, 10).
    EXPECT_EQ(box->getBounds(nullptr), geom::Rectangle(30, 10, 20, 10));
    EXPECT_EQ(box->localToGlobal({10, 0}).x, 50);
    EXPECT_EQ(box->localToGlobal({10, 0}).y, 20);
    EXPECT_EQ(box->globalToLocal({40, 15}).x, 5);
    EXPECT_EQ(box->get_width(), 20);
    box->set_rotation(0);
    // Setting a width changes the scale: 30 over the natural 10 gives 3.
    box->set_width(30);
    EXPECT_EQ(box->get_scaleX(), 3);
    EXPECT_EQ(outer->get_width(), 30);
    // Rotation is read back in a normalized form, so 270 comes out as -90.
    box->set_rotation(270);
    EXPECT_EQ(box->get_rotation(), -90);
    // The scroll rectangle's size replaces that of the content when the object is measured.
    outer->set_scrollRect(geom::Rectangle(5, 5, 8, 9));
    EXPECT_EQ(outer->get_width(), 8);
    EXPECT_EQ(outer->getBounds(nullptr), geom::Rectangle(50, 10, 8, 9));
    EXPECT_EQ(outer->localToGlobal({5, 5}).x, 50);  // the scroll rectangle's corner sits at the origin
}

TEST(DisplayList, MatrixAndColorTransformThroughTransform) {
    auto s = make<Sprite>();
    geom::Matrix m;
    m.scale(2, 3);
    // Translation comes after scaling and is not scaled itself, so x is 4 and not 8.
    m.translate(4, 5);
    s->get_transform().set_matrix(m);
    EXPECT_EQ(s->get_x(), 4);
    EXPECT_EQ(s->get_scaleX(), 2);
    EXPECT_EQ(s->get_scaleY(), 3);
    EXPECT_EQ(s->get_transform().get_matrix(), m);
    geom::ColorTransform ct(1, 0.5, 1, 0.25);
    s->get_transform().set_colorTransform(ct);
    EXPECT_EQ(s->get_alpha(), 0.25);
    // Alpha is the alpha multiplier of the colour transform, so setting it must leave the green
    // multiplier alone.
    s->set_alpha(0.5);
    EXPECT_EQ(s->get_transform().get_colorTransform().alphaMultiplier, 0.5);
    EXPECT_EQ(s->get_transform().get_colorTransform().greenMultiplier, 0.5);
}

TEST(DisplayList, PropertiesByName) {
    auto s = make<Sprite>();
    s->setProperty("x", 3.5);
    s->setProperty("alpha", 0.5);
    s->setProperty("visible", false);
    EXPECT_EQ(s->get_x(), 3.5);
    EXPECT_EQ(s->getProperty("alpha").asFloat(), 0.5);
    EXPECT_FALSE(s->get_visible());
}

TEST(DisplayList, HitTestPoint) {
    auto stage = make<Stage>(100, 100);
    auto box = boxSprite(10, 10);
    box->set_x(20);
    // The turned square has its corners at about (20, 0), (27, 7), (20, 14) and (13, 7). At y 1 it
    // reaches only 1 to each side of x 20, which leaves (26, 1) outside the shape but within its
    // bounds.
    box->set_rotation(45);
    stage->addChild(box);
    EXPECT_TRUE(box->hitTestPoint(20, 5, false));  // in the turned box's bounds
    EXPECT_TRUE(box->hitTestPoint(20, 5, true));   // and on the turned square itself
    EXPECT_FALSE(box->hitTestPoint(26, 1, true));  // in the bounds, off the square
    EXPECT_TRUE(box->hitTestPoint(26, 1, false));
}

TEST(DisplayList, BitmapSizeAndDisposal) {
    auto data = make<BitmapData>(8, 4);
    auto bmp = make<Bitmap>(data);
    EXPECT_EQ(bmp->get_width(), 8);
    bmp->set_height(8);
    EXPECT_EQ(bmp->get_scaleY(), 2);
    // The size is taken from the data when asked for, so disposing the data shows in a Bitmap that
    // already uses it.
    data->dispose();
    EXPECT_EQ(bmp->get_width(), 0);
}

}  // namespace
