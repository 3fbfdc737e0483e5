/*
 * Covers the ways of filling an atlas other than one image at a time, and its text export. Queued
 * images are sorted and packed together, tile sheets are rebuilt with spaces and borders before
 * they are stored as one node, and the export is parsed again to show that it describes the same
 * frames. Refused input is tested along with accepted input: the atlas must then keep its nodes,
 * pixels and queue as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Error.h"
#include "tests/voruda/graphics/atlas/AtlasFixture.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/AtlasQueueEntry.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"

using atlastest::Rect;
using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::graphics::VorGraphic;
using voruda::graphics::atlas::AtlasQueueEntry;
using voruda::graphics::atlas::VorAtlas;
using voruda::graphics::frames::VorAtlasFrames;
using voruda::math::VorPoint;

namespace {

class VorAtlasQueueTest : public atlastest::AtlasFixture {
protected:
    static std::vector<std::string> keysOf(const std::vector<Ref<AtlasQueueEntry>>& entries) {
        std::vector<std::string> keys;
        for (const auto& e : entries) keys.push_back(e->keyStr);
        return keys;
    }
    // The key spells the size, so the expected order after sorting can be read directly: 30 by 20
    // becomes "30x20".
    static std::vector<Ref<AtlasQueueEntry>> entries(const std::vector<std::pair<int, int>>& sizes) {
        std::vector<Ref<AtlasQueueEntry>> out;
        for (auto [w, h] : sizes) out.push_back(make<AtlasQueueEntry>(std::to_string(w) + "x" + std::to_string(h), image(w, h)));
        return out;
    }
    static const std::string header;
};

// What getLibGdxData writes before the nodes, and everything it writes for an atlas without any.
// The second line is the atlas's name, as given by makeAtlas.
const std::string VorAtlasQueueTest::header = "\natlas\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";

TEST_F(VorAtlasQueueTest, QueueSortsLargestFirstAndStoresEveryImage) {
    struct Case {
        bool rotate;
        std::vector<std::string> order;
    };
    // 10x30 and 30x10 both cover 300 pixels, so the rotation flag shows in their order: with
    // rotation 10x30, queued first, stays ahead; without it the wider 30x10 goes first.
    for (const Case& c : std::vector<Case>{{false, {"30x20", "30x10", "10x30"}}, {true, {"30x20", "10x30", "30x10"}}}) {
        auto atlas = makeAtlas(false, 1, c.rotate);
        auto queued = entries({{10, 30}, {30, 10}, {30, 20}});
        // An entry without pixels is put between valid ones and must be left out without stopping
        // the rest.
        queued.insert(queued.begin() + 1, make<AtlasQueueEntry>("no pixels", nullptr));
        atlas->addFromAtlasObjects(queued);
        // The call works on the caller's own vector: it comes back sorted and without the empty
        // entry.
        EXPECT_EQ(keysOf(queued), c.order) << c.rotate;
        EXPECT_EQ(atlas->nodes.size(), 3u) << c.rotate;
        // The temporary queue is gone once its entries are packed.
        EXPECT_FALSE(atlas->_tempStorage);
    }
}

TEST_F(VorAtlasQueueTest, QueueOperations) {
    auto atlas = makeAtlas();
    auto same = image(8, 8);
    atlas->createQueue()->addToQueue(same, "a")->addToQueue(image(4, 4), "a")->addToQueue(image(6, 6), "b");
    EXPECT_TRUE(atlas->nodes.empty());  // nothing packed yet
    EXPECT_EQ(atlas->generateFromQueue(), atlas);
    ASSERT_EQ(atlas->nodes.size(), 2u);
    EXPECT_EQ(atlas->getNode("a")->get_width(), 9);  // the first "a" queued wins
    EXPECT_FALSE(atlas->_tempStorage);

    // Lists of different lengths change nothing, queue included.
    atlas->addToQueue(image(5, 5), "waiting");
    // Two images but one key: the call answers null before it touches the queue, so "waiting" is
    // still there.
    EXPECT_FALSE(atlas->addNodes({image(2, 2), image(3, 3)}, {"x"}));
    ASSERT_TRUE(atlas->_tempStorage);
    EXPECT_EQ(atlas->_tempStorage->size(), 1u);
    EXPECT_EQ(atlas->nodes.size(), 2u);

    // With equal lengths the call builds a new queue and packs it at once, so what was waiting in
    // the old one is never stored.
    EXPECT_EQ(atlas->addNodes({image(2, 2), image(3, 3)}, {"x", "y"}), atlas);
    EXPECT_TRUE(atlas->hasNodeWithName("x") && atlas->hasNodeWithName("y"));
    EXPECT_FALSE(atlas->hasNodeWithName("waiting"));  // dropped with the old queue
}

TEST_F(VorAtlasQueueTest, TileSheetsAreCutTheSameWayEveryTime) {
    auto atlas = makeAtlas();
    auto sheet = image(32, 16);
    // The same point objects serve both calls, so the atlas must not change them; the checks after
    // the second call confirm it for the tile size.
    auto tileSize = VorPoint::get(16, 16);
    auto border = VorPoint::get(1, 1);
    auto first = atlas->addNodeWithSpacesAndBorders(Value(sheet), std::string("sheet"), tileSize, nullptr, border);
    auto second = atlas->addNodeWithSpacesAndBorders(Value(sheet), std::string("sheet"), tileSize, nullptr, border);
    EXPECT_EQ(tileSize->x, 16);
    EXPECT_EQ(tileSize->y, 16);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->get_numFrames(), 2);
    ASSERT_EQ(second->get_numFrames(), 2);
    // The second call finds the prepared sheet already stored and cuts it again instead of adding
    // another node.
    EXPECT_EQ(atlas->nodes.size(), 1u);
    // Taken from the map by position, so the test does not depend on the key the prepared sheet is
    // stored under.
    auto node = atlas->nodes.begin()->second;
    EXPECT_EQ(rectOf(node), Rect({0, 0, 37, 19}));  // two 18 × 18 tiles and the cell border
    for (int i = 0; i < 2; ++i) {
        // Frames leave out the border around a tile: tile 0 starts at x = 1, tile 1 at 1 + 18 =
        // 19.
        EXPECT_EQ(rectOf(first->getByIndex(i)->frame), Rect({1 + 18 * i, 1, 16, 16})) << i;
        EXPECT_EQ(rectOf(second->getByIndex(i)->frame), rectOf(first->getByIndex(i)->frame)) << i;
    }
    // The trimmed tile holds the sheet's pixels.
    EXPECT_EQ(atlas->bitmapData->getPixel32(19 + 3, 1 + 2), sourcePixel(16 + 3, 2, 1));

    // A tile width of 0 cannot divide the sheet, so the answer is null.
    EXPECT_FALSE(atlas->addNodeWithSpacesAndBorders(Value(sheet), std::string("flat"), VorPoint::get(0, 16)));
    EXPECT_FALSE(atlas->addNodeWithSpacesAndBorders(Value(sheet), std::nullopt, tileSize));  // no key
    EXPECT_EQ(atlas->nodes.size(), 1u);
}

// A prepared sheet larger than the atlas may grow is refused with null before it is made, and
// the atlas stays as it was. The sheet: two 16 x 16 tiles; the atlas: at most 1024 x 1024 with a
// border of 1, so the prepared sheet may be 1023 pixels on a side.
TEST_F(VorAtlasQueueTest, OversizedTileSheetsAnswerNull) {
    // The prepared width is 32 + 4 × borderX + spaceX and the height 16 + 2 × borderY. A borderX
    // of 247 gives 1020 and passes, 248 gives 1024 and does not; a spaceX of 991 gives exactly
    // 1023. A borderX of 1073741824 adds 2^32, which would wrap to 0 in 32 bits and look like a
    // small sheet. A spaceX of -40 gives a width of -8.
    const struct {
        double spaceX, spaceY, borderX, borderY;
        bool stored;
    } cases[] = {
        {0, 0, 247, 0, true},      {0, 0, 248, 0, false},   {991, 0, 0, 0, true},   {992, 0, 0, 0, false},
        {0, 0, 0, 503, true},      {0, 0, 0, 504, false},   {0, 0, 5000, 5000, false},
        {0, 0, 1073741824, 0, false}, {0, 0, 1e12, 0, false}, {-40, 0, 0, 0, false}, {0, 0, -5000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.spaceX) + " " + std::to_string(c.spaceY) + " " + std::to_string(c.borderX) +
                     " " + std::to_string(c.borderY));
        auto atlas = makeAtlas();
        ASSERT_TRUE(add(*atlas, 10, 10, "before"));
        // Taken before the call, so that a refusal can be shown to leave the pixels alone as well
        // as the nodes.
        const auto pixels = atlas->bitmapData->getPixelBytes(atlas->bitmapData->get_rect());
        Ref<voruda::graphics::frames::VorTileFrames> tiles;
        // Refusal must come as null: an exception from making a huge bitmap would fail the test.
        EXPECT_NO_THROW(tiles = atlas->addNodeWithSpacesAndBorders(Value(image(32, 16)), std::string("sheet"),
                                                                    VorPoint::get(16, 16),
                                                                    VorPoint::get(c.spaceX, c.spaceY),
                                                                    VorPoint::get(c.borderX, c.borderY)));
        EXPECT_EQ(tiles != nullptr, c.stored);
        if (!c.stored) {
            EXPECT_EQ(atlas->nodes.size(), 1u);
            EXPECT_EQ(atlas->bitmapData->getPixelBytes(atlas->bitmapData->get_rect()), pixels);
        }
    }
}

TEST_F(VorAtlasQueueTest, ExportText) {
    auto atlas = makeAtlas();
    EXPECT_EQ(atlas->getLibGdxData(), header);
    ASSERT_TRUE(add(*atlas, 10, 10, "a"));
    // The sizes are those of the image, 10 × 10, not of the 11 × 11 cell.
    EXPECT_EQ(atlas->getLibGdxData(), header +
                                          "a\n  rotate: false\n  xy: 0, 0\nsize: 10, 10\norig: 10, 10\n"
                                          "  offset: 0, 0\n  index: -1\n");

    // The format is read line by line, so a key with a line break cannot be written; the export
    // throws and names the key.
    ASSERT_TRUE(add(*atlas, 4, 4, "two\nlines"));
    try {
        atlas->getLibGdxData();
        ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_NE(e.text().find("two\nlines"), std::string::npos) << e.text();
    }
    atlas->destroy();
    // A destroyed atlas still knows its name and exports like an empty one.
    EXPECT_EQ(atlas->getLibGdxData(), header);
}

TEST_F(VorAtlasQueueTest, ExportReadsBackAsTheAtlasOwnFrames) {
    // With rotation "turned" lies turned; the other atlas has a wider border.
    for (auto [border, rotate] : std::vector<std::pair<int, bool>>{{1, true}, {3, false}}) {
        auto atlas = makeAtlas(false, border, rotate);
        ASSERT_TRUE(add(*atlas, 127, 10, "top"));
        ASSERT_TRUE(add(*atlas, 10, 20, "left"));
        ASSERT_TRUE(add(*atlas, 95, 10, "turned"));
        ASSERT_TRUE(add(*atlas, 120, 120, "grown"));
        ASSERT_EQ(atlas->getNode("turned")->rotated, rotate) << border;
        auto own = atlas->getAtlasFrames();
        ASSERT_EQ(own->get_numFrames(), 4);

        // A clone under its own key gives the parsed frames a graphic apart from the atlas's, so
        // the two collections cannot share anything. The border in the key keeps the two rounds
        // apart.
        auto copy = VorGraphic::fromBitmapData(atlas->bitmapData->clone(), false, "copy" + std::to_string(border));
        auto read = VorAtlasFrames::fromLibGdx(Value(copy), atlas->getLibGdxData());
        ASSERT_TRUE(read);
        ASSERT_EQ(read->get_numFrames(), 4) << border;
        // Compared by name, so the order in which the nodes are exported does not matter.
        for (const auto& frame : own->frames) {
            auto back = read->getByName(*frame->name);
            ASSERT_TRUE(back) << *frame->name;
            EXPECT_EQ(rectOf(back->frame), rectOf(frame->frame)) << *frame->name;
            EXPECT_EQ(back->sourceSize->x, frame->sourceSize->x) << *frame->name;
            EXPECT_EQ(back->sourceSize->y, frame->sourceSize->y) << *frame->name;
            EXPECT_EQ(back->offset->x, 0) << *frame->name;
            EXPECT_EQ(back->offset->y, 0) << *frame->name;
            // The angle shows that the rotate flag survived the text: without it the turned region
            // would be read as an upright image.
            EXPECT_EQ(back->angle, frame->angle) << *frame->name;
        }
    }
}

}  // namespace
