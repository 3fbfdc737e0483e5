/*
 * Follows pixels from source images into the atlas bitmap and from there to the screen. The first
 * test compares stored cells with their sources after each added image, through growth and
 * rotation. The second draws sprites from atlas frames through a camera and compares the picture
 * with the source. Both use the same packing, in which the 95 × 10 image is stored turned, so
 * upright and turned storage are both covered.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/graphics/atlas/AtlasFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::graphics::atlas::VorAtlas;
using voruda::graphics::atlas::VorNode;

namespace {

class VorAtlasPixelTest : public atlastest::AtlasFixture {
protected:
    // The image's pixels where the atlas should hold them: upright, or turned a quarter
    // counter-clockwise (source (px, py) at (x + py, y + w - 1 - px)).
    static void expectStored(const BitmapData& atlas, const VorNode& node, int w, int h, int seed) {
        int wrong = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px) {
                // For the 95 × 10 image turned at (0, 32), source (0, 0) is at (0, 126) and source
                // (94, 0) at (0, 32): the source's x runs upwards in the atlas and its y runs to
                // the right.
                int ax = node.rotated ? node.get_x() + py : node.get_x() + px;
                int ay = node.rotated ? node.get_y() + w - 1 - px : node.get_y() + py;
                wrong += atlas.getPixel32(ax, ay) != sourcePixel(px, py, seed);
            }
        // Mismatches are counted and reported once, since an expectation per pixel would flood the
        // output when a whole cell is misplaced.
        EXPECT_EQ(wrong, 0) << node.key;
        // The border column and row of the cell stay transparent.
        for (int i = 0; i < node.get_height(); ++i)
            EXPECT_EQ(atlas.getPixel32(node.get_x() + node.get_width() - 1, node.get_y() + i), 0u) << node.key;
        for (int i = 0; i < node.get_width(); ++i)
            EXPECT_EQ(atlas.getPixel32(node.get_x() + i, node.get_y() + node.get_height() - 1), 0u) << node.key;
    }
};

TEST_F(VorAtlasPixelTest, ImagesLandAtTheirCellsAndStayThereAsTheAtlasGrows) {
    auto atlas = makeAtlas(false, 1, true);
    struct Image {
        const char* key;
        int w, h;
    };
    // "turned" lies turned in the strip below "left"; "grown" makes the atlas grow.
    const std::vector<Image> images = {{"top", 127, 10}, {"left", 10, 20}, {"turned", 95, 10}, {"grown", 120, 120}};
    // After each addition the earlier images are compared again, because growth moves them into a
    // larger bitmap. The seed is the index plus one, so pixels of one image cannot pass for those
    // of another.
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_TRUE(add(*atlas, images[i].w, images[i].h, images[i].key, int(i) + 1)) << images[i].key;
        for (std::size_t j = 0; j <= i; ++j)
            expectStored(*atlas->bitmapData, *atlas->getNode(images[j].key), images[j].w, images[j].h, int(j) + 1);
    }
    EXPECT_TRUE(atlas->getNode("turned")->rotated);
    // The start size is 128 × 128, so a larger area proves that "grown" did force growth and the
    // checks above covered it.
    EXPECT_GT(atlas->get_width() * atlas->get_height(), 128 * 128);

    auto png = atlas->bitmapData->encodePng();
    ASSERT_FALSE(png.empty());
    // The PNG is written only when the environment variable names a path, so that the packing can
    // be looked at; otherwise only the encoding is checked.
    if (const char* out = std::getenv("VORUDA_ATLAS_PNG")) {
        FILE* f = std::fopen(out, "wb");
        ASSERT_TRUE(f);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

// A sprite drawn from an atlas frame shows exactly the source image, upright.
TEST_F(VorAtlasPixelTest, SpritesFromAtlasFramesRenderTheSourceUpright) {
    testsupport::startCameraGame(1, 1, true);
    VorG::width = 160;
    VorG::height = 140;
    VorG::cameras->reset();
    // Fetched after the reset, so that the test draws to the camera the reset left in place.
    auto camera = VorG::camera;
    // A transparent background makes the pixels around the sprite compare as 0.
    camera->bgColor = 0;
    auto atlas = makeAtlas(false, 1, true);
    ASSERT_TRUE(add(*atlas, 127, 10, "top", 1));
    ASSERT_TRUE(add(*atlas, 10, 20, "left", 2));
    auto turned = add(*atlas, 95, 10, "turned", 3);
    ASSERT_TRUE(turned && turned->rotated);

    struct Case {
        const char* key;
        int w, h, seed;
    };
    // The second case also shows that the atlas pixels outlive the first sprite, which is
    // destroyed at the end of its round.
    for (const Case& c : std::vector<Case>{{"left", 10, 20, 2}, {"turned", 95, 10, 3}}) {
        auto sprite = make<voruda::VorSprite>(20, 30);
        auto frames = atlas->getAtlasFrames();
        sprite->set_frames(frames);
        sprite->set_frame(frames->getByName(c.key));
        // The frame size is that of the source: 95 × 10 for "turned", although its region in the
        // atlas is 10 × 95.
        ASSERT_EQ(sprite->frameWidth, c.w) << c.key;
        ASSERT_EQ(sprite->frameHeight, c.h) << c.key;
        camera->clearDrawStack();
        VorG::cameras->lock();
        sprite->draw();
        VorG::cameras->render();
        VorG::cameras->unlock();

        auto target = make<BitmapData>(160, 140, true, 0);
        // The matrix places the camera's sprite at its own x and y, so the sprite at (20, 30) is
        // found at the same position in target.
        target->draw(*camera->flashSprite, platform::geom::Matrix(1, 0, 0, 1, camera->flashSprite->get_x(),
                                                                   camera->flashSprite->get_y()));
        std::vector<uint32_t> shown, expected;
        for (int y = 0; y < c.h + 2; ++y)
            for (int x = 0; x < c.w + 2; ++x) {
                // Reads the image with a rim of one pixel around it, which catches a shift or
                // neighbouring atlas pixels leaking in. x = 1, y = 1 reads (20, 30) and expects
                // source pixel (0, 0); x = 0 reads column 19 and expects 0.
                shown.push_back(target->getPixel32(19 + x, 29 + y));
                bool inside = x >= 1 && y >= 1 && x <= c.w && y <= c.h;
                expected.push_back(inside ? sourcePixel(x - 1, y - 1, c.seed) : 0u);
            }
        EXPECT_TRUE(testsupport::pixelsNear(shown, expected, c.w + 2)) << c.key;
        // The last sprite letting go of the atlas graphic must not take the atlas's pixels.
        sprite->destroy();
    }
    camera->clearDrawStack();
    // The local reference is released before the game is torn down, so the test does not keep the
    // camera alive past it.
    camera = nullptr;
    atlas->destroy();
    testsupport::endCameraGame();
}

}  // namespace
