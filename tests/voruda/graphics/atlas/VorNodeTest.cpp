/*
 * Checks atlas nodes from two sides. One test builds a bare node by hand and follows its geometry,
 * its emptiness and its teardown. The other lets an atlas place images, asks the node of a placed
 * image for frames, then asks the root and its two children, which hold no image themselves and so
 * must give none.
 */
#include "voruda/graphics/atlas/VorNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/voruda/graphics/atlas/AtlasFixture.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using atlastest::Rect;
using runtime::make;
using runtime::Ref;
using voruda::graphics::atlas::VorAtlas;
using voruda::graphics::atlas::VorNode;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

class VorNodeTest : public atlastest::AtlasFixture {};

TEST_F(VorNodeTest, GeometryAndDefaults) {
    auto atlas = makeAtlas();
    // The fraction is dropped, not rounded: 12.9 reads back as 12 and 3.2 as 3.
    auto node = make<VorNode>(VorRect::get(12.9, 3.2, 10, 5), atlas);
    EXPECT_EQ(node->key, "");
    EXPECT_FALSE(node->filled);
    EXPECT_FALSE(node->rotated);
    EXPECT_EQ(node->get_atlas(), atlas);
    EXPECT_EQ(node->get_x(), 12);
    EXPECT_EQ(node->get_y(), 3);
    EXPECT_TRUE(node->canPlace(10, 5));
    EXPECT_FALSE(node->canPlace(11, 5));
    EXPECT_FALSE(node->canPlace(10, 6));
    EXPECT_EQ(node->set_width(20), 20);
    EXPECT_EQ(node->rect->width, 20);

    EXPECT_TRUE(node->get_isEmpty());
    EXPECT_FALSE(make<VorNode>(VorRect::get(0, 0, 1, 1), atlas, true, std::string("k"))->get_isEmpty());
    node->left = make<VorNode>(VorRect::get(0, 0, 1, 1), atlas);
    EXPECT_FALSE(node->get_isEmpty());  // divided, though its child is free
    node->destroy();
    EXPECT_FALSE(node->rect);
    EXPECT_FALSE(node->left);
    EXPECT_FALSE(node->get_atlas());
}

TEST_F(VorNodeTest, OnlyAFilledNodeHandsOutFrames) {
    auto atlas = makeAtlas();
    auto sheet = add(*atlas, 32, 16, "sheet");
    // A node starts with the empty key too, so a lookup by key alone could hand this image's
    // frames to the unfilled nodes below.
    ASSERT_TRUE(add(*atlas, 4, 4, ""));  // an image under the empty key

    auto image = sheet->getImageFrame();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->get_numFrames(), 1);
    EXPECT_EQ(rectOf(image->getByIndex(0)->frame), Rect({0, 0, 32, 16}));

    auto tiles = sheet->getTileFrames(VorPoint::get(16, 16));
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->get_numFrames(), 2);
    // A 32x16 image holds two 16x16 tiles, and the second starts at x = 16.
    EXPECT_EQ(rectOf(tiles->getByIndex(1)->frame), Rect({16, 0, 16, 16}));
    auto trimmed = sheet->getTileFrames(VorPoint::get(16, 16), nullptr, VorPoint::get(1, 1));
    ASSERT_TRUE(trimmed);
    ASSERT_EQ(trimmed->get_numFrames(), 2);
    // The border is taken off every side of a tile: 16 + 1 = 17, 0 + 1 = 1 and 16 - 2 = 14.
    EXPECT_EQ(rectOf(trimmed->getByIndex(1)->frame), Rect({17, 1, 14, 14}));

    std::vector<Ref<VorNode>> others = {atlas->root, atlas->root->left, atlas->root->right};
    for (const auto& node : others) {
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->filled);
        EXPECT_FALSE(node->getImageFrame());
        EXPECT_FALSE(node->getTileFrames(VorPoint::get(2, 2)));
    }
}

}  // namespace
