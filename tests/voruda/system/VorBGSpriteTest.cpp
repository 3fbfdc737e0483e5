/*
 * Checks a background sprite that paints a single pixel over the whole of each camera it is drawn
 * to. Most cases draw the sprite and then read back the quads queued on the cameras, through
 * `quadsOf`, and compare them with `cover`, the one quad that fills a camera. The last case goes
 * further and renders, so that the pixel's colour is seen in the finished view. The cameras are
 * global state, so the fixture starts a game before each test and ends it afterwards.
 */
#include "voruda/system/VorBGSprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using runtime::make;
using runtime::Ref;
using voruda::VorCamera;
using voruda::VorG;
using voruda::graphics::tile::VorDrawTilesItem;
using voruda::system::VorBGSprite;

namespace {

class VorBGSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        // Starts each test with the default camera alone, ready for the cameras the test adds.
        VorG::cameras->reset();
    }
    void TearDown() override { testsupport::endCameraGame(); }

    static Ref<VorCamera> addCamera(int32_t x, int32_t y, int32_t w, int32_t h) {
        return VorG::cameras->add(make<VorCamera>(x, y, w, h, 1));
    }
    // The quad records the camera received: x, y of the matrix, the region, a, b, c, d, then
    // the colour multipliers.
    static std::vector<std::vector<double>> quadsOf(const Ref<VorCamera>& camera) {
        std::vector<std::vector<double>> quads;
        for (auto item = camera->get__headOfDrawStack(); item; item = item->next) {
            auto tiles = std::dynamic_pointer_cast<VorDrawTilesItem>(item);
            // Items of other kinds can be on the draw stack and hold no quad records.
            if (!tiles) continue;
            // A record takes 14 values when the item is coloured and 11 when it is not. The first
            // ten are kept, so the quads compare equal whichever layout was used.
            std::size_t stride = tiles->colored ? 14 : 11;
            // `position` tells how much of the buffer is filled, which need not be its whole
            // length. With coloured records and a position of 28, quads start at 0 and 14.
            for (std::size_t at = 0; at + stride <= std::size_t(tiles->position); at += stride)
                quads.emplace_back(tiles->drawData.begin() + std::ptrdiff_t(at),
                                   tiles->drawData.begin() + std::ptrdiff_t(at + 10));
        }
        return quads;
    }
    static std::vector<double> cover(const Ref<VorCamera>& camera) {
        // No offset, the 1 by 1 region at the origin, and the camera's size as the scale: a 100 by
        // 50 camera gives 100 for a and 50 for d, with no rotation.
        return {0, 0, 0, 0, 1, 1, double(camera->width), 0, 0, double(camera->height)};
    }
};

TEST_F(VorBGSpriteTest, EachSpriteOwnsAWhitePixelUnderABgGraphicKey) {
    auto first = make<VorBGSprite>();
    auto second = make<VorBGSprite>();
    ASSERT_TRUE(first->graphic && second->graphic);
    // The graphics must be separate although they look the same, since changing one sprite's pixel
    // would otherwise recolour the other.
    EXPECT_NE(first->graphic, second->graphic);
    for (const auto& sprite : {first, second}) {
        const auto& key = sprite->graphic->key;
        ASSERT_TRUE(key);
        // `rfind` with position 0 looks at the start alone, so this is a prefix test.
        EXPECT_EQ(key->rfind("bg_graphic_", 0), 0u) << *key;
        EXPECT_EQ(VorG::bitmap->get(key), sprite->graphic);
        ASSERT_EQ(sprite->get_pixels()->get_width(), 1);
        EXPECT_EQ(sprite->get_pixels()->get_height(), 1);
        EXPECT_EQ(sprite->get_pixels()->getPixel32(0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(sprite->scrollFactor->x, 0);
        EXPECT_EQ(sprite->scrollFactor->y, 0);
    }
    EXPECT_NE(first->graphic->key, second->graphic->key);

    // Destroying releases the graphic from the cache.
    auto key = first->graphic->key;
    first->destroy();
    // The key outlives the sprite, which makes it possible to ask the cache for the graphic after
    // `destroy`.
    EXPECT_FALSE(VorG::bitmap->get(key));
}

TEST_F(VorBGSpriteTest, CoversEveryVisibleExistingCameraWhateverItsOwnTransform) {
    Ref<VorCamera> main = VorG::camera;
    auto small = addCamera(10, 20, 100, 50);
    auto hidden = addCamera(0, 0, 64, 64);
    // Being invisible and not existing are separate reasons for a camera to be skipped, so there
    // is one camera for each.
    hidden->set_visible(false);
    auto gone = addCamera(0, 0, 32, 32);
    gone->exists = false;

    auto sprite = make<VorBGSprite>();
    // Position, scale, angle, offset and flip would each change an ordinary sprite's matrix; none
    // of them may show in the quads below.
    sprite->setPosition(30, 40);
    sprite->scale->set(3, 2);
    sprite->set_angle(45);
    sprite->offset->set(5, 5);
    sprite->set_flipX(true);
    // The flag does not stop a direct call to `draw`.
    sprite->visible = false;
    sprite->draw();

    EXPECT_EQ(quadsOf(main), std::vector<std::vector<double>>{cover(main)});
    EXPECT_EQ(quadsOf(small), std::vector<std::vector<double>>{cover(small)});
    EXPECT_TRUE(quadsOf(hidden).empty());
    EXPECT_TRUE(quadsOf(gone).empty());

    // Its own camera list, when it has one, replaces the default cameras.
    for (const auto& camera : {main, small}) camera->clearDrawStack();
    // The stacks were emptied first, so quads from the earlier draw cannot be mistaken for new
    // ones.
    sprite->set_cameras(std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{small}));
    sprite->draw();
    EXPECT_TRUE(quadsOf(main).empty());
    EXPECT_EQ(quadsOf(small).size(), 1u);
}

TEST_F(VorBGSpriteTest, ThePixelsColourFillsTheRenderedView) {
    // The size is set before the reset, so that the default camera read below is made for a 40 by
    // 20 view.
    VorG::width = 40;
    VorG::height = 20;
    VorG::cameras->reset();
    auto camera = VorG::camera;
    // Blue behind the sprite: it shows where the pixel is transparent and is hidden where the
    // pixel is opaque green.
    camera->bgColor = static_cast<int32_t>(0xFF0000FFu);
    auto sprite = make<VorBGSprite>();
    sprite->setPosition(15, 5);
    // A transparent pixel (a sub-state made without colour) leaves the view as it was.
    for (auto [pixel, shown] : std::vector<std::pair<uint32_t, uint32_t>>{{0xFF00FF00u, 0xFF00FF00u},
                                                                          {0x00000000u, 0xFF0000FFu}}) {
        sprite->get_pixels()->setPixel32(0, 0, pixel);
        // The draw has to fall between lock and render, since it only queues quads that render
        // then turns into pixels.
        VorG::cameras->lock();
        sprite->draw();
        VorG::cameras->render();
        VorG::cameras->unlock();

        auto target = make<platform::display::BitmapData>(40, 20, true, 0);
        // The matrix moves the drawing by the camera sprite's own x and y, so that the view is
        // placed in the target as it is on screen.
        target->draw(*camera->flashSprite, platform::geom::Matrix(1, 0, 0, 1, camera->flashSprite->get_x(),
                                                                   camera->flashSprite->get_y()));
        // The four corners and the middle: 39 and 19 are the last column and row, so a quad one
        // pixel short would be noticed.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {39, 0}, {0, 19}, {39, 19}, {20, 10}})
            EXPECT_EQ(target->getPixel32(x, y), shown) << std::hex << pixel << " at " << std::dec << x << "," << y;
    }
}

}  // namespace
