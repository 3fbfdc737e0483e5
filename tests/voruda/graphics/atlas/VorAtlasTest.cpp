/*
 * Pins down how the atlas places images, grows, limits its size and shares its pixels. An atlas is
 * a tree of rectangles: an image takes a cell of its size plus the border, the smallest free leaf
 * that holds it is divided, and when none does the root grows within the limits. The tests compare
 * exact rectangles, so a change in the choice of leaf, cut or growth direction shows at once.
 * Later tests cover the frames and graphic made from the tree, and what clear and destroy leave
 * behind.
 */
#include "voruda/graphics/atlas/VorAtlas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "tests/voruda/graphics/atlas/AtlasFixture.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using atlastest::Rect;
using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::graphics::VorGraphic;
using voruda::graphics::atlas::VorAtlas;
using voruda::graphics::atlas::VorNode;
using voruda::math::VorPoint;

namespace {

class VorAtlasTest : public atlastest::AtlasFixture {};

TEST_F(VorAtlasTest, FirstImagesDivideTheRootAndTakeTheSmallestFreeLeaf) {
    auto atlas = makeAtlas();
    EXPECT_EQ(sizeOf(*atlas), Rect({128, 128}));
    // The bitmap is made only with the first stored image.
    EXPECT_FALSE(atlas->bitmapData);

    auto first = add(*atlas, 10, 10, "a");
    ASSERT_TRUE(first);
    // The cell is the image plus a border of 1 on the right and at the bottom: 10 + 1 = 11.
    EXPECT_EQ(rectOf(first), Rect({0, 0, 11, 11}));
    EXPECT_TRUE(first->filled);
    EXPECT_EQ(first->key, "a");
    // Both leftovers are 117: divided downwards.
    EXPECT_EQ(rectOf(atlas->root->left), Rect({0, 0, 128, 11}));
    EXPECT_EQ(rectOf(atlas->root->right), Rect({0, 11, 128, 117}));
    // Placing takes two cuts, first into rows and then across the upper row, so the image sits two
    // levels below the root.
    EXPECT_EQ(atlas->root->left->left, first);
    EXPECT_EQ(rectOf(atlas->root->left->right), Rect({11, 0, 117, 11}));
    ASSERT_TRUE(atlas->bitmapData);
    EXPECT_EQ(atlas->bitmapData->get_width(), 128);

    // 21 × 6 fits the 117 × 11 strip (area 1287) before the 128 × 117 block.
    auto second = add(*atlas, 20, 5, "b");
    // The strip leaves 117 - 21 = 96 in width but only 11 - 6 = 5 in height, so this time the
    // first cut is sideways and the second downwards.
    EXPECT_EQ(rectOf(second), Rect({11, 0, 21, 6}));
    auto strip = atlas->root->left->right;
    EXPECT_EQ(rectOf(strip->left), Rect({11, 0, 21, 11}));   // divided sideways
    EXPECT_EQ(rectOf(strip->right), Rect({32, 0, 96, 11}));
    EXPECT_EQ(rectOf(strip->left->right), Rect({11, 6, 21, 5}));

    // The same key again: the same node, nothing copied.
    auto version = atlas->bitmapData->version();
    // The key alone decides: a 30 × 30 image under "a" gets the existing 11 × 11 cell back.
    EXPECT_EQ(add(*atlas, 30, 30, "a"), first);
    EXPECT_EQ(atlas->bitmapData->version(), version);
    EXPECT_TRUE(atlas->hasNodeWithName("b"));
    EXPECT_EQ(atlas->getNode("b"), second);
    EXPECT_FALSE(atlas->getNode("c"));
}

TEST_F(VorAtlasTest, GrowthPicksTheSmallerAtlasAndGoesRightOnEqualAreas) {
    struct Case {
        const char* name;
        bool powerOfTwo;
        int secondW, secondH;
        Rect size;
        Rect placed;
    };
    // After the 128 × 128 cell, an 11 × 11 one makes 139 × 128 to the right or 128 × 139 below,
    // the same area, so right wins. A 101 × 11 cell would make 229 × 128 = 29312 to the right but
    // 128 × 139 = 17792 below. With powers of two 139 is raised to 256.
    const std::vector<Case> cases = {
        {"equal areas", false, 10, 10, {139, 128}, {128, 0, 11, 11}},
        {"power of two", true, 10, 10, {256, 128}, {128, 0, 11, 11}},
        {"a wide image goes below", false, 100, 10, {128, 139}, {0, 128, 101, 11}},
    };
    for (const auto& c : cases) {
        auto atlas = makeAtlas(c.powerOfTwo);
        ASSERT_TRUE(add(*atlas, 127, 127, "big")) << c.name;
        // A cell that fits its region exactly causes no cut, so the root has no second child.
        EXPECT_FALSE(atlas->root->right) << c.name;
        auto node = add(*atlas, c.secondW, c.secondH, "next");
        EXPECT_EQ(sizeOf(*atlas), c.size) << c.name;
        EXPECT_EQ(rectOf(node), c.placed) << c.name;
        // Raised to a power of two after the image was drawn: the bitmap waits for the next one.
        EXPECT_EQ(atlas->bitmapData->get_width(), c.powerOfTwo ? 139 : c.size[0]) << c.name;
        EXPECT_EQ(atlas->bitmapData->get_height(), c.size[1]) << c.name;
        // Growth adds space to the right or below, so a stored image keeps its position.
        EXPECT_EQ(rectOf(atlas->getNode("big")), Rect({0, 0, 128, 128})) << c.name;
    }
}

TEST_F(VorAtlasTest, RotationOnlyWhenStrictlySmaller) {
    struct Case {
        const char* name;
        bool rotate;
        int w, h;
        bool turned;
        Rect placed;
    };
    // Upright, the 96 × 11 cell fits only the 117 × 117 region of 13689 pixels; turned to 11 × 96
    // it fills the region of 1056 pixels exactly. The 11 × 11 cell finds the same region either
    // way, and a tie keeps it upright.
    const std::vector<Case> cases = {
        {"turned needs a smaller region", true, 95, 10, true, {0, 32, 11, 96}},
        {"rotation off", false, 95, 10, false, {11, 11, 96, 11}},
        {"equal regions keep it upright", true, 10, 10, false, {0, 32, 11, 11}},
    };
    for (const auto& c : cases) {
        auto atlas = makeAtlas(false, 1, c.rotate);
        ASSERT_TRUE(add(*atlas, 127, 10, "top"));
        // The rest below "top" is 128 × 117. The 11 × 21 cell leaves 117 in width and 96 in
        // height, so the first cut is sideways and makes a column 11 wide.
        ASSERT_TRUE(add(*atlas, 10, 20, "left"));
        // Free now: (11, 11, 117, 117) beside "left" and (0, 32, 11, 96) below it.
        auto node = add(*atlas, c.w, c.h, "x");
        ASSERT_TRUE(node) << c.name;
        EXPECT_EQ(node->rotated, c.turned) << c.name;
        EXPECT_EQ(rectOf(node), c.placed) << c.name;
    }

    // Growth turns an image when the turned atlas is strictly smaller: a 10 × 60 image below a
    // full 128 × 128 atlas at most 128 wide.
    auto narrow = makeAtlas(false, 1, true, nullptr, VorPoint::get(128, 1024));
    ASSERT_TRUE(add(*narrow, 127, 127, "full"));
    // The width limit rules out growth to the right. Below, the upright 11 × 61 cell would make
    // 128 × 189, the turned 61 × 11 one only 128 × 139.
    auto grown = add(*narrow, 10, 60, "grown");
    ASSERT_TRUE(grown);
    EXPECT_TRUE(grown->rotated);
    EXPECT_EQ(rectOf(grown), Rect({0, 128, 61, 11}));
    EXPECT_EQ(sizeOf(*narrow), Rect({128, 139}));
}

TEST_F(VorAtlasTest, RefusalsLeaveTheAtlasAsItWas) {
    auto atlas = makeAtlas();
    EXPECT_FALSE(atlas->addNode(Value(image(4, 4))));                       // a bitmap has no key
    EXPECT_FALSE(atlas->addNode(Value(std::string("no/such/asset.png"))));  // nothing to load
    EXPECT_FALSE(add(*atlas, 2000, 10, "wide"));                            // wider than 1024
    // A refused image must not leave the root divided either, or free space would be split for
    // nothing.
    EXPECT_FALSE(atlas->root->left);
    EXPECT_FALSE(atlas->bitmapData);
    EXPECT_TRUE(atlas->nodes.empty());

    // 600 × 600 fills most of the atlas; a second one cannot fit or grow, and the refusal must
    // not leave a wrapper root that hides the free space from the next image.
    ASSERT_TRUE(add(*atlas, 600, 600, "first"));
    // To the right the atlas would be 601 + 501 = 1102 wide, beyond 1024, so the strip goes below
    // and leaves 100 × 11 free beside it.
    ASSERT_TRUE(add(*atlas, 500, 10, "strip"));
    auto root = atlas->root;
    // A second 601 × 601 cell would need a width of 1202 or a height of 1213.
    EXPECT_FALSE(add(*atlas, 600, 600, "second"));
    EXPECT_EQ(atlas->root, root);
    EXPECT_EQ(sizeOf(*atlas), Rect({601, 612}));
    // Lands beside the strip at x = 501, without growth.
    EXPECT_EQ(rectOf(add(*atlas, 10, 10, "small")), Rect({501, 601, 11, 11}));
    EXPECT_EQ(sizeOf(*atlas), Rect({601, 612}));
    EXPECT_EQ(atlas->nodes.size(), 3u);
}

// A maximum of 0 means no limit, yet free leaves are still tried before the atlas grows. The last
// image is as wide as a bitmap can be, and its border pushes the cell one pixel past that.
TEST_F(VorAtlasTest, NoLimitReusesFreeSpaceAndStaysWithinBitmapLimits) {
    auto atlas = makeAtlas(false, 1, false, VorPoint::get(0, 0), VorPoint::get(0, 0));
    EXPECT_EQ(atlas->maxWidth, 0);
    EXPECT_EQ(sizeOf(*atlas), Rect({0, 0}));
    // With a minimum of 0 the root starts without area, so even the first image needs growth.
    ASSERT_TRUE(add(*atlas, 99, 99, "a"));
    EXPECT_EQ(sizeOf(*atlas), Rect({100, 100}));
    ASSERT_TRUE(add(*atlas, 99, 9, "b"));  // a full row below
    EXPECT_EQ(sizeOf(*atlas), Rect({100, 110}));
    // To the right the atlas would cover 110 × 110 = 12100 pixels, below 100 × 120 = 12000, so a
    // new row is opened for a cell only 10 wide.
    ASSERT_TRUE(add(*atlas, 9, 9, "c"));  // another row, 90 × 10 of it free
    Rect size = sizeOf(*atlas);
    EXPECT_EQ(size, Rect({100, 120}));
    auto reused = add(*atlas, 5, 5, "d");
    ASSERT_TRUE(reused);
    EXPECT_EQ(sizeOf(*atlas), size);

    // Growth a bitmap cannot hold is refused like growth beyond a maximum.
    EXPECT_FALSE(add(*atlas, BitmapData::kMaxSide, 1, "too wide"));
    EXPECT_EQ(sizeOf(*atlas), size);
    EXPECT_FALSE(atlas->hasNodeWithName("too wide"));
}

TEST_F(VorAtlasTest, ConstructorAndSizeSetters) {
    // The minimum is applied before the maximum, so 2048 is refused while the maximum is still
    // 1024, although 4096 follows.
    auto big = makeAtlas(false, 1, false, VorPoint::get(2048, 2048), VorPoint::get(4096, 4096));
    EXPECT_EQ(big->minWidth, 128);  // checked against the start maximum of 1024
    EXPECT_EQ(big->minHeight, 128);
    EXPECT_EQ(big->maxWidth, 4096);
    EXPECT_EQ(big->maxHeight, 4096);

    auto clamped = makeAtlas(false, 2, true, VorPoint::get(64, 200), VorPoint::get(64, 300));
    EXPECT_EQ(clamped->maxWidth, 64);  // not above the minimum: the minimum
    EXPECT_EQ(clamped->maxHeight, 300);
    EXPECT_EQ(clamped->border, 2);
    EXPECT_TRUE(clamped->allowRotation);
    EXPECT_EQ(sizeOf(*clamped), Rect({64, 200}));

    auto atlas = makeAtlas();
    // The limit setters return the value in force afterwards, so a refusal shows as the old value.
    EXPECT_EQ(atlas->set_minWidth(2000), 128);  // above the maximum
    EXPECT_EQ(atlas->set_minWidth(50), 50);
    // A lower minimum only relaxes the limit; the root keeps its size.
    EXPECT_EQ(atlas->get_width(), 128);
    EXPECT_EQ(atlas->set_maxWidth(100), 1024);  // the root is wider
    EXPECT_EQ(atlas->set_maxWidth(40), 1024);   // below the minimum
    EXPECT_EQ(atlas->set_minWidth(200), 200);
    // A minimum above the present width makes the atlas grow to it at once.
    EXPECT_EQ(atlas->get_width(), 200);
    EXPECT_EQ(atlas->set_height(2000), 2000);  // above the maximum: reported, not grown
    EXPECT_EQ(atlas->get_height(), 128);
    // A height below the present one is returned as given, and the atlas does not shrink.
    EXPECT_EQ(atlas->set_height(100), 100);
    EXPECT_EQ(atlas->get_height(), 128);
}

TEST_F(VorAtlasTest, PowerOfTwoSetterRefusesOrKeepsEveryNodeInPlace) {
    // The two images make the atlas 139 wide, and the next power of two is 256. A maximum of 200
    // has no room for that, so the setter refuses; 256 is just enough.
    for (int max : {200, 256}) {
        auto atlas = makeAtlas(false, 1, false, nullptr, VorPoint::get(max, 1024));
        ASSERT_TRUE(add(*atlas, 127, 127, "big"));
        ASSERT_TRUE(add(*atlas, 10, 10, "small"));
        ASSERT_EQ(sizeOf(*atlas), Rect({139, 128}));
        bool accepted = max >= 256;
        // The setter returns the flag in force, which is false after a refusal.
        EXPECT_EQ(atlas->set_powerOfTwo(true), accepted) << max;
        EXPECT_EQ(atlas->powerOfTwo, accepted) << max;
        EXPECT_EQ(sizeOf(*atlas), accepted ? Rect({256, 128}) : Rect({139, 128})) << max;
        EXPECT_EQ(rectOf(atlas->getNode("big")), Rect({0, 0, 128, 128})) << max;
        EXPECT_EQ(rectOf(atlas->getNode("small")), Rect({128, 0, 11, 11})) << max;
    }
}

TEST_F(VorAtlasTest, NextPowerOfTwo) {
    // Zero and negative input give 1, and fractions round up: 100.7 becomes 128. The power above
    // 1e10 is 2^34, too large for int32_t, so the result stops at the largest int32_t, which is
    // itself no power of two.
    const std::vector<std::pair<double, int32_t>> cases = {
        {0, 1}, {-5, 1}, {1, 1}, {3, 4}, {64, 64}, {100.7, 128}, {65, 128}, {1e10, 2147483647}};
    for (auto [in, out] : cases) EXPECT_EQ(VorAtlas::getNextPowerOfTwo(in), out) << in;
}

TEST_F(VorAtlasTest, FramesOnePerImageWithTheImagesOwnSize) {
    auto atlas = makeAtlas(false, 1, true);
    EXPECT_FALSE(atlas->get_graphic());  // nothing stored: nothing cached
    EXPECT_FALSE(atlas->getAtlasFrames());
    // Asking an empty atlas for its graphic or frames must not leave an entry in the cache.
    EXPECT_EQ(VorG::bitmap->size(), 0u);

    ASSERT_TRUE(add(*atlas, 127, 10, "top"));
    ASSERT_TRUE(add(*atlas, 10, 20, "left"));
    auto frames = atlas->getAtlasFrames();
    ASSERT_TRUE(frames);
    auto turned = add(*atlas, 95, 10, "turned");  // added to the collection at once
    ASSERT_TRUE(turned && turned->rotated);
    ASSERT_EQ(frames->get_numFrames(), 3);
    struct Expect {
        const char* key;
        Rect region;
        Rect source;
        int angle;
    };
    // Regions leave out the border. "turned" has a 10 × 95 region in an 11 × 96 cell, while its
    // source size stays 95 × 10 and the angle of 90 tells the drawing code to turn it back.
    for (const Expect& e : std::vector<Expect>{{"top", {0, 0, 127, 10}, {127, 10}, 0},
                                               {"left", {0, 11, 10, 20}, {10, 20}, 0},
                                               {"turned", {0, 32, 10, 95}, {95, 10}, 90}}) {
        auto frame = frames->getByName(e.key);
        ASSERT_TRUE(frame) << e.key;
        EXPECT_EQ(rectOf(frame->frame), e.region) << e.key;
        EXPECT_EQ(Rect({int32_t(frame->sourceSize->x), int32_t(frame->sourceSize->y)}), e.source) << e.key;
        EXPECT_EQ(frame->offset->x, 0);
        EXPECT_EQ(frame->offset->y, 0);
        EXPECT_EQ(frame->angle, e.angle) << e.key;
    }
    // With the name free in the cache, the graphic's key is simply the atlas's name.
    EXPECT_EQ(atlas->get_graphic()->key, std::optional<std::string>("atlas"));
    EXPECT_EQ(atlas->get_graphic()->bitmap, atlas->bitmapData);
}

TEST_F(VorAtlasTest, TheAtlasOwnsItsGraphicWhateverElseIsCachedUnderItsName) {
    // Occupies the name first, so the atlas has to find another key and must not take over this
    // graphic.
    auto other = VorG::bitmap->create(4, 4, 0xFF00FF00u, false, std::string("atlas"));
    auto atlas = makeAtlas();
    ASSERT_TRUE(add(*atlas, 10, 10, "a"));
    auto graphic = atlas->get_graphic();
    ASSERT_TRUE(graphic);
    EXPECT_NE(graphic, other);
    EXPECT_EQ(graphic->bitmap, atlas->bitmapData);
    ASSERT_TRUE(graphic->key);
    EXPECT_NE(*graphic->key, "atlas");
    EXPECT_EQ(VorG::bitmap->get(graphic->key), graphic);
    ASSERT_TRUE(atlas->getAtlasFrames());
    EXPECT_EQ(atlas->getAtlasFrames()->get_parent(), graphic);

    // A growing atlas hands its new bitmap to the same graphic.
    ASSERT_TRUE(add(*atlas, 127, 127, "grow"));
    EXPECT_EQ(atlas->get_graphic(), graphic);
    EXPECT_EQ(graphic->bitmap, atlas->bitmapData);
    EXPECT_EQ(graphic->width, atlas->get_width());

    // Copied before clear, to look up the entry that should be gone afterwards.
    auto key = graphic->key;
    atlas->clear();
    EXPECT_FALSE(VorG::bitmap->checkCache(key));
    // Removal goes by the atlas's own key, so the other graphic under the name stays cached.
    EXPECT_EQ(VorG::bitmap->get(std::string("atlas")), other);
    EXPECT_TRUE(atlas->nodes.empty());
    // clear brings the atlas back to its minimum size and leaves it ready for new images.
    EXPECT_EQ(sizeOf(*atlas), Rect({128, 128}));
    ASSERT_TRUE(add(*atlas, 10, 10, "again"));  // usable again
    auto second = atlas->get_graphic();
    ASSERT_TRUE(second);
    atlas->destroy();
    EXPECT_FALSE(VorG::bitmap->checkCache(second->key));
    EXPECT_EQ(VorG::bitmap->get(std::string("atlas")), other);
}

// A second destroy must do no harm, and calls made afterwards answer null instead of failing.
// Unlike a cleared atlas, a destroyed one has size 0 × 0 and takes no more images; only its name
// remains.
TEST_F(VorAtlasTest, ADestroyedAtlasAnswersLikeAnEmptyOne) {
    auto atlas = makeAtlas();
    ASSERT_TRUE(add(*atlas, 10, 10, "a"));
    atlas->destroy();
    atlas->destroy();
    EXPECT_FALSE(add(*atlas, 10, 10, "b"));
    EXPECT_FALSE(atlas->getAtlasFrames());
    EXPECT_FALSE(atlas->getNode("a"));
    EXPECT_EQ(sizeOf(*atlas), Rect({0, 0}));
    EXPECT_EQ(atlas->name, "atlas");
    EXPECT_EQ(VorG::bitmap->size(), 0u);
}

}  // namespace
