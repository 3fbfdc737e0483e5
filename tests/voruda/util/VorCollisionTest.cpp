#include "voruda/util/VorCollision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/tile/VorTileblock.h"
#include "voruda/util/VorBitmapDataPool.h"

using platform::display::BitmapData;
using platform::geom::Rectangle;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorCamera;
using voruda::VorG;
using voruda::VorSprite;
using voruda::util::VorBitmapDataPool;
using voruda::util::VorCollision;

namespace {

class VorCollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
        VorCollision::reset();
        VorBitmapDataPool::reset();
    }
    void TearDown() override {
        VorBitmapDataPool::reset();
        testsupport::endCameraGame();
    }

    // A sprite at (x, y) showing a w x h frame filled with color, with a transparent border of
    // `border` pixels.
    static Ref<VorSprite> sprite(double x, double y, int w = 10, int h = 10, uint32_t color = 0xFFFF0000u,
                                 int border = 0) {
        auto bmp = make<BitmapData>(w, h, true, 0);
        bmp->fillRect(Rectangle(border, border, w - 2 * border, h - 2 * border), color);
        auto s = make<VorSprite>(x, y);
        s->loadGraphic(Value(bmp), false, 0, 0, true);
        return s;
    }
};

TEST_F(VorCollisionTest, UnrotatedPairs) {
    struct Case {
        const char* name;
        double targetX, targetY;
        uint32_t targetColor;
        int32_t tolerance;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"apart", 20, 0, 0xFFFF0000u, 1, false},
        {"touching edges", 10, 0, 0xFFFF0000u, 1, false},
        {"overlapping by less than a pixel", 9.5, 0, 0xFFFF0000u, 1, false},
        {"overlapping by exactly one pixel", 9, 9, 0xFFFF0000u, 1, true},
        {"overlapping broadly", 3, 4, 0xFFFF0000u, 1, true},
        {"barely visible pixels at tolerance 1", 3, 4, 0x01FF0000u, 1, true},
        {"barely visible pixels at tolerance 255", 3, 4, 0x01FF0000u, 255, false},
        {"invisible pixels at tolerance 1", 3, 4, 0x00FF0000u, 1, false},
    };
    auto contact = sprite(0, 0);
    for (const Case& c : cases) {
        auto target = sprite(c.targetX, c.targetY, 10, 10, c.targetColor);
        EXPECT_EQ(VorCollision::pixelPerfectCheck(contact, target, c.tolerance), c.expected) << c.name;
        EXPECT_EQ(VorCollision::pixelPerfectCheck(target, contact, c.tolerance), c.expected) << c.name;
    }
    EXPECT_FALSE(VorCollision::pixelPerfectCheck(contact, nullptr));
    EXPECT_FALSE(VorCollision::pixelPerfectCheck(contact, make<VorSprite>(2, 2)));
    EXPECT_EQ(VorBitmapDataPool::length, 0);
}

TEST_F(VorCollisionTest, BothPassesReadTheAlphaOfAlternatePixels) {
    // The overlap is the contact's whole 4 x 2 frame; only pixel k of the target's frame is
    // visible, so pixel k decides alone, whichever pass reads it.
    auto contact = sprite(0, 0, 4, 2);
    for (int k = 0; k < 8; ++k) {
        auto bmp = make<BitmapData>(4, 2, true, 0);
        bmp->setPixel32(k % 4, k / 4, 0xFF00FF00u);
        auto target = make<VorSprite>(0, 0);
        target->loadGraphic(Value(bmp), false, 0, 0, true);
        EXPECT_TRUE(VorCollision::pixelPerfectCheck(contact, target)) << k;
        contact->get_pixels()->setPixel32(k % 4, k / 4, 0);
        contact->dirty = true;
        EXPECT_FALSE(VorCollision::pixelPerfectCheck(contact, target)) << k;
        contact->get_pixels()->setPixel32(k % 4, k / 4, 0xFFFF0000u);
    }
}

TEST_F(VorCollisionTest, ScrollFactorsAndTheCamera) {
    struct Case {
        double scrollX;
        double contactFactor, targetFactor;
        double targetX;
        bool expected;
    };
    const std::vector<Case> cases = {
        // Both move with the camera, so they stay apart.
        {100, 1, 1, 100, false},
        // The target moves by the scroll and lands on the contact, fixed on the screen.
        {100, 0, 1, 100, true},
        {100, 0, 0, 100, false},
        // Only the scroll's integer part counts: 100.9 moves the target by 100, to 9 (a pixel of
        // overlap) or 9.5 (half a pixel), not to 8.1 or 8.6.
        {100.9, 0, 1, 109, true},
        {100.9, 0, 1, 109.5, false},
    };
    for (const Case& c : cases) {
        auto camera = make<VorCamera>(0, 0, 100, 100);
        camera->scroll->set(c.scrollX, 0);
        auto contact = sprite(0, 0);
        auto target = sprite(c.targetX, 0);
        contact->scrollFactor->set(c.contactFactor, c.contactFactor);
        target->scrollFactor->set(c.targetFactor, c.targetFactor);
        EXPECT_EQ(VorCollision::pixelPerfectCheck(contact, target, 1, camera), c.expected)
            << c.scrollX << " " << c.contactFactor << " " << c.targetFactor << " " << c.targetX;
    }
    // Without a camera the default one is used, and without that the scroll is (0, 0).
    auto contact = sprite(0, 0), target = sprite(100, 0);
    contact->scrollFactor->set(0, 0);
    VorG::camera->scroll->set(100, 0);
    EXPECT_TRUE(VorCollision::pixelPerfectCheck(contact, target));
    VorG::camera = nullptr;
    EXPECT_FALSE(VorCollision::pixelPerfectCheck(contact, target));
    target->x = 5;
    EXPECT_TRUE(VorCollision::pixelPerfectCheck(contact, target));
}

// The plain reference: each frame turned about its origin at its place on a screen bitmap
// (through a matrix of its own, as the sprite draws it), then every screen pixel compared.
// Offsetting the target by (dx, dy) pixels shows how robust the answer is.
bool referenceOverlap(const Ref<VorSprite>& a, const Ref<VorSprite>& b, int dx, int dy) {
    auto place = [](const Ref<VorSprite>& s, int ox, int oy) {
        auto screen = make<BitmapData>(160, 160, true, 0);
        voruda::math::VorMatrix m;
        m.translate(-s->origin->x, -s->origin->y);
        m.rotate(s->angle * std::numbers::pi / 180);
        m.translate(40 + s->x + s->origin->x + ox, 40 + s->y + s->origin->y + oy);
        s->drawFrame(true);
        screen->draw(*s->framePixels, m);
        return screen;
    };
    auto sa = place(a, 0, 0), sb = place(b, dx, dy);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            if ((sa->getPixel32(x, y) >> 24) >= 1 && (sb->getPixel32(x, y) >> 24) >= 1) return true;
    return false;
}

TEST_F(VorCollisionTest, RotatedSpritesAgreeWithAPlainReference) {
    struct Origin {
        const char* name;
        double x, y;
    };
    const std::vector<Origin> origins = {{"centre", 12, 8}, {"top-left", 0, 0}, {"off-centre", 20, 3}};
    const std::vector<double> angles = {0, 30, 45, 90, 135, 200};
    int checked = 0, hits = 0, topLeftHits = 0;
    for (const Origin& o : origins) {
        for (double angle : angles) {
            for (double distance = 0; distance <= 40; distance += 5) {
                // 24 x 16 frames with a 3-pixel transparent border.
                auto contact = sprite(0, 0, 24, 16, 0xFFFF0000u, 3);
                auto target = sprite(distance, distance * 0.5, 24, 16, 0xFF0000FFu, 3);
                contact->origin->set(o.x, o.y);
                target->origin->set(12, 8);
                contact->set_angle(angle);
                target->set_angle(angle == 0 ? 10 : -angle);
                bool expected = referenceOverlap(contact, target, 0, 0);
                bool robust = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) robust = robust && referenceOverlap(contact, target, dx, dy) == expected;
                if (!robust) continue;
                ++checked;
                hits += expected;
                if (expected && o.x == 0) ++topLeftHits;
                EXPECT_EQ(VorCollision::pixelPerfectCheck(contact, target), expected)
                    << o.name << " origin, angle " << angle << ", distance " << distance;
            }
        }
    }
    EXPECT_GT(checked, 80);
    EXPECT_GT(hits, 20);
    EXPECT_GT(checked - hits, 20);
    EXPECT_GT(topLeftHits, 3);
    // The rotation bitmaps went back to the pool and are reused.
    EXPECT_GT(VorBitmapDataPool::length, 0);
    EXPECT_LE(VorBitmapDataPool::length, 8);
}

TEST_F(VorCollisionTest, ScaleIsNotConsideredAndFlipsAreInTheFrame) {
    auto contact = sprite(0, 0);
    auto target = sprite(15, 0);
    contact->scale->set(3, 3);
    EXPECT_FALSE(VorCollision::pixelPerfectCheck(contact, target));

    // Only the left half of this frame is visible; flipped, only the right half.
    auto half = make<BitmapData>(10, 10, true, 0);
    half->fillRect(Rectangle(0, 0, 5, 10), 0xFF00FF00u);
    auto flipped = make<VorSprite>(0, 0);
    flipped->loadGraphic(Value(half), false, 0, 0, true);
    auto right = sprite(7, 0);
    EXPECT_FALSE(VorCollision::pixelPerfectCheck(flipped, right));
    flipped->set_flipX(true);
    EXPECT_TRUE(VorCollision::pixelPerfectCheck(flipped, right));
}

TEST_F(VorCollisionTest, PointCheckAtTheFramesEdges) {
    struct Case {
        int32_t x, y;
        int32_t tolerance;
        bool expected;
    };
    // A 10 x 10 opaque frame at (5, 5).
    const std::vector<Case> cases = {
        {5, 5, 1, true},    {14, 14, 1, true},  {4, 5, 1, false},  {5, 4, 1, false},
        // The right and bottom edges pass the bounds test and read as transparent.
        {15, 10, 1, false}, {10, 15, 1, false}, {15, 15, 0, true}, {16, 10, 0, false},
    };
    auto target = sprite(5, 5);
    for (const Case& c : cases)
        EXPECT_EQ(VorCollision::pixelPerfectPointCheck(c.x, c.y, target, c.tolerance), c.expected)
            << c.x << "," << c.y << " at " << c.tolerance;

    // Half its alpha over an opaque pixel reads as 127.
    target->set_alpha(0.5);
    EXPECT_TRUE(VorCollision::pixelPerfectPointCheck(8, 8, target, 127));
    EXPECT_FALSE(VorCollision::pixelPerfectPointCheck(8, 8, target, 128));

    EXPECT_FALSE(VorCollision::pixelPerfectPointCheck(1, 1, make<VorSprite>(0, 0)));
    EXPECT_FALSE(VorCollision::pixelPerfectPointCheck(1, 1, nullptr));
}

TEST_F(VorCollisionTest, TheFacadeCountsOnlyOpaquePixelsByDefault) {
    auto contact = sprite(0, 0);
    auto target = sprite(5, 5, 10, 10, 0xFEFF0000u);
    EXPECT_TRUE(VorCollision::pixelPerfectCheck(contact, target));
    EXPECT_FALSE(VorG::pixelPerfectOverlap(contact, target));
    EXPECT_TRUE(VorG::pixelPerfectOverlap(contact, target, 254));
    auto facade = Value(&VorG::staticClassInfo());
    EXPECT_FALSE(runtime::Reflect::callMethod(facade, "pixelPerfectOverlap", {Value(contact), Value(target)}).asBool());
    EXPECT_TRUE(
        runtime::Reflect::callMethod(facade, "pixelPerfectOverlap", {Value(contact), Value(target), Value(1)}).asBool());
}

TEST_F(VorCollisionTest, CameraWalls) {
    struct Wall {
        int x, y, width, height;
    };
    struct Case {
        bool outside;
        std::vector<Wall> walls;  // left, right, top, bottom
        std::vector<double> worldBounds;
    };
    const std::vector<Case> cases = {
        {true,
         {{-10, 10, 10, 250}, {480, 10, 10, 250}, {-10, -10, 500, 10}, {-10, 270, 500, 10}},
         {-10, -10, 500, 290}},
        {false, {{0, 10, 10, 250}, {470, 10, 10, 250}, {0, 0, 480, 10}, {0, 260, 480, 10}}, {0, 0, 480, 270}},
    };
    auto camera = make<VorCamera>(0, 0, 480, 270);
    for (const Case& c : cases) {
        VorG::worldBounds->set(1, 2, 3, 4);
        auto group = VorCollision::createCameraWall(camera, c.outside, 10, true);
        ASSERT_TRUE(group);
        ASSERT_EQ(group->length, 4);
        for (std::size_t i = 0; i < 4; ++i) {
            auto wall = runtime::cast<voruda::tile::VorTileblock>((*group->members)[i]);
            ASSERT_TRUE(wall);
            EXPECT_EQ((std::vector<double>{wall->x, wall->y, wall->get_width(), wall->get_height()}),
                      (std::vector<double>{double(c.walls[i].x), double(c.walls[i].y), double(c.walls[i].width),
                                           double(c.walls[i].height)}))
                << c.outside << " wall " << i;
            EXPECT_TRUE(wall->immovable);
        }
        const auto& wb = *VorG::worldBounds;
        EXPECT_EQ((std::vector<double>{wb.x, wb.y, wb.width, wb.height}), c.worldBounds) << c.outside;
    }
    // Without the adjustment the world bounds stay; a fractional camera position is floored.
    VorG::worldBounds->set(1, 2, 3, 4);
    camera->setPosition(0.5, -0.5);
    auto group = VorCollision::createCameraWall(camera, true, 10);
    auto left = runtime::cast<voruda::tile::VorTileblock>((*group->members)[0]);
    EXPECT_EQ(left->x, -10);
    EXPECT_EQ(left->y, 9);
    EXPECT_EQ(VorG::worldBounds->x, 1);

    // Walls thicker than half the camera get side walls of no height; below 1 is refused.
    group = VorCollision::createCameraWall(camera, false, 200);
    EXPECT_EQ(runtime::cast<voruda::tile::VorTileblock>((*group->members)[0])->get_height(), 0);
    EXPECT_THROW(VorCollision::createCameraWall(camera, true, 0), runtime::Error);
    EXPECT_FALSE(VorCollision::createCameraWall(nullptr, true, 10));
}

}  // namespace
