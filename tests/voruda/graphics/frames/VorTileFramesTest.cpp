/*
 * Checks collections that cut a graphic into a grid of equal tiles. The grid factories floor the
 * tile size, region and spacing, derive the column and row counts, and add frames row by row, so a
 * tile's index is row × numCols + column. Before building, they look for a registered grid with
 * the same parameters. Other factories gather existing frames into one row or copy tiles onto a
 * new sheet. The tests compare object identity to prove reuse, and pixels where tiles are copied.
 */
#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "runtime/Reflect.h"
#include "tests/support/FramesFixture.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"

using runtime::make;
using runtime::Ref;
using testsupport::Values;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorAtlasFrames;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFrameType;
using voruda::graphics::frames::VorTileFrames;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

class VorTileFramesTest : public testsupport::FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        g = graphic(64, 32, "tiles");
    }
    // A w × h sheet whose four quadrants hold the colours 0xFF000001 … 0xFF000004.
    static Ref<VorGraphic> quadrants(int w, int h, const std::string& key) {
        auto gr = graphic(w, h, key);
        // The right half adds 1 and the lower half adds 2, so on a sheet cut into four tiles the
        // colour ends in the tile's index plus one. The combining tests read these colours to tell
        // where a tile came from.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                gr->bitmap->setPixel32(x, y, 0xFF000001u + uint32_t(x >= w / 2) + 2u * uint32_t(y >= h / 2));
        return gr;
    }
    Ref<VorGraphic> g;
};

TEST_F(VorTileFramesTest, GridArithmetic) {
    struct Case {
        Values tile, spacing;
        int cols, rows;
        Values lastRegion;
    };
    // A count is the whole part of (size + spacing) / (tile + spacing). Without spacing that is 64
    // / 16 = 4 and 32 / 16 = 2. With 2 it is 66 / 18, cut to 3, and 34 / 18, cut to 1, so the last
    // tile starts at 2 × 18 = 36. A zero tile size counts as one tile on that axis, and a spacing
    // of -16 makes the step zero, which gives no columns.
    for (const Case& k : {Case{{16, 16}, {}, 4, 2, {48, 16, 16, 16}},
                          Case{{16, 16}, {2, 2}, 3, 1, {36, 0, 16, 16}},
                          Case{{0, 16}, {}, 1, 2, {0, 16, 0, 16}},
                          Case{{16, 0}, {}, 4, 1, {48, 0, 16, 0}},
                          Case{{16, 16}, {-16, 0}, 0, 2, {}}}) {
        auto sp = k.spacing.empty() ? nullptr : VorPoint::get(k.spacing[0], k.spacing[1]);
        auto t = VorTileFrames::fromGraphic(graphic(64, 32, "grid"), VorPoint::get(k.tile[0], k.tile[1]), nullptr, sp);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->numCols, k.cols) << k.tile[0] << "x" << k.tile[1];
        EXPECT_EQ(t->numRows, k.rows) << k.tile[0] << "x" << k.tile[1];
        ASSERT_EQ(t->get_numFrames(), k.cols * k.rows);
        if (!k.lastRegion.empty()) {
            EXPECT_EQ(values(t->frames.back()->frame), k.lastRegion);
        }
        t->destroy();
    }
}

TEST_F(VorTileFramesTest, TilesByPositionRowByRow) {
    auto t = VorTileFrames::fromGraphic(g, VorPoint::get(16, 16));
    EXPECT_EQ(values(t->getByTilePosition(1, 1)->frame), (Values{16, 16, 16, 16}));
    // Row 1, column 1 in a grid four wide is 1 × 4 + 1 = 5. Positions outside the grid give null.
    EXPECT_EQ(t->getByTilePosition(1, 1), t->frames[5]);
    EXPECT_EQ(t->getByTilePosition(-1, 0), nullptr);
    EXPECT_EQ(t->getByTilePosition(0, 2), nullptr);
    EXPECT_EQ(t->frames[0]->name, std::nullopt);
}

TEST_F(VorTileFramesTest, CallersObjectsAreKeptAndFloored) {
    auto size = VorPoint::get(15.7, 16.2);
    auto region = VorRect::get(0.5, 0.5, 40.9, 30.2);
    auto spacing = VorPoint::get(1.9, 0.1);
    auto t = VorTileFrames::fromGraphic(g, size, region, spacing);
    // Flooring happens in place, and the collection then holds these same objects, so a caller who
    // changes them afterwards changes the collection too.
    EXPECT_EQ(values(size), (Values{15, 16}));
    EXPECT_EQ(values(region), (Values{0, 0, 40, 30}));
    EXPECT_EQ(values(spacing), (Values{1, 0}));
    EXPECT_EQ(t->tileSize, size);
    EXPECT_EQ(t->region, region);
    EXPECT_EQ(t->tileSpacing, spacing);
    EXPECT_EQ(t->numCols, 2);  // Int(41 / 16)
    EXPECT_EQ(t->numRows, 1);
}

TEST_F(VorTileFramesTest, ExistingGridsAreReused) {
    auto t = VorTileFrames::fromGraphic(g, VorPoint::get(16, 16));
    EXPECT_EQ(VorTileFrames::fromGraphic(g, VorPoint::get(16, 16)), t);
    EXPECT_EQ(VorTileFrames::fromRectangle(runtime::Value("tiles"), VorPoint::get(16, 16)), t);
    EXPECT_EQ(VorTileFrames::fromGraphic(g, VorPoint::get(16, 16), VorRect::get(0, 0, 64, 32),
                                         VorPoint::get(0, 0)),
              t);
    EXPECT_NE(VorTileFrames::fromGraphic(g, VorPoint::get(16, 17)), t);

    auto region = VorRect::get(8, 8, 0, 0);
    auto cut = VorTileFrames::fromGraphic(g, VorPoint::get(8, 8), region);
    EXPECT_EQ(values(region), (Values{8, 8, 56, 24}));
    // The look-up uses the region as given, before its zero sizes are completed, so this misses
    // and builds a second grid. With 56 × 24 written out, the earlier grid is found.
    EXPECT_NE(VorTileFrames::fromGraphic(g, VorPoint::get(8, 8), VorRect::get(8, 8, 0, 0)), cut);
    EXPECT_EQ(VorTileFrames::fromGraphic(g, VorPoint::get(8, 8), VorRect::get(8, 8, 56, 24)), cut);
    EXPECT_EQ(VorTileFrames::fromGraphic(nullptr, VorPoint::get(8, 8)), nullptr);
    EXPECT_EQ(VorTileFrames::fromGraphic(g, nullptr), nullptr);
}

TEST_F(VorTileFramesTest, GridOverATrimmedFrame) {
    auto atlas = make<VorAtlasFrames>(g);
    // Just the top left 16 × 16 of a 32 × 32 original is kept. The grid spans the original size,
    // so it has four tiles, and the three that fall on trimmed space become empty frames that hold
    // their places.
    auto trimmed = atlas->addAtlasFrame(VorRect::get(0, 0, 16, 16), VorPoint::get(32, 32), VorPoint::get(0, 0), "t");
    auto t = VorTileFrames::fromFrame(trimmed, VorPoint::get(16, 16));
    ASSERT_EQ(t->get_numFrames(), 4);
    EXPECT_EQ(t->frames[0]->type, VorFrameType::REGULAR);
    EXPECT_EQ(values(t->frames[0]->frame), (Values{0, 0, 16, 16}));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(t->frames[std::size_t(i)]->type, VorFrameType::EMPTY) << i;
    EXPECT_EQ(t->atlasFrame, trimmed);
    EXPECT_EQ(values(t->region), (Values{0, 0, 16, 16}));
    EXPECT_NE(t->region, trimmed->frame);
    EXPECT_EQ(VorTileFrames::fromFrame(trimmed, VorPoint::get(16, 16)), t);
    // The atlas frame is part of the match: a grid over the same 16 × 16 region without one is a
    // different collection.
    EXPECT_NE(VorTileFrames::fromGraphic(g, VorPoint::get(16, 16), VorRect::get(0, 0, 16, 16)), t);
}

TEST_F(VorTileFramesTest, RowsOfExistingFrames) {
    auto t = VorTileFrames::fromGraphic(g, VorPoint::get(16, 16));
    // The frames are shared, not copied, and keep their list order, so tile 3 of the sheet becomes
    // tile 1 of the row.
    auto row = VorTileFrames::fromFrames({t->frames[0], t->frames[3]});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frames[1], t->frames[3]);
    EXPECT_EQ(row->numCols, 2);
    EXPECT_EQ(row->numRows, 1);
    EXPECT_EQ(values(row->tileSize), (Values{16, 16}));
    EXPECT_FALSE(row->equals(VorPoint::get(16, 16)));  // neither region nor atlas frame
    EXPECT_NE(VorTileFrames::fromFrames({t->frames[0]}), row);

    auto other = VorTileFrames::fromGraphic(graphic(32, 32, "other"), VorPoint::get(16, 16));
    auto narrow = VorTileFrames::fromGraphic(g, VorPoint::get(16, 15));
    // Frames must share one graphic and one size. The second call fails on 16 × 16 against 16 ×
    // 15.
    EXPECT_EQ(VorTileFrames::fromFrames({t->frames[0], other->frames[0]}), nullptr);
    EXPECT_EQ(VorTileFrames::fromFrames({t->frames[0], narrow->frames[0]}), nullptr);
    EXPECT_EQ(VorTileFrames::fromFrames({}), nullptr);
    EXPECT_EQ(VorTileFrames::fromFrames({nullptr}), nullptr);
}

TEST_F(VorTileFramesTest, AtlasFramesByPrefixInNumberOrder) {
    auto atlas = make<VorAtlasFrames>(g);
    // The names go in out of order. Sorting them as text would give 1, 10, 2, so the expected 1,
    // 2, 10 needs the part after the prefix to be compared as a number.
    for (const char* name : {"walk_10.png", "walk_2.png", "run_1.png", "walk_1.png"})
        atlas->addAtlasFrame(VorRect::get(0, 0, 16, 16), VorPoint::get(16, 16), VorPoint::get(0, 0), name);
    auto t = VorTileFrames::fromAtlasByPrefix(atlas, "walk_");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->get_numFrames(), 3);
    EXPECT_EQ(t->frames[0]->name, "walk_1.png");
    EXPECT_EQ(t->frames[1]->name, "walk_2.png");
    EXPECT_EQ(t->frames[2]->name, "walk_10.png");
    EXPECT_EQ(t->getByName("walk_2.png"), t->frames[1]);
    EXPECT_EQ(t->numCols, 3);
    EXPECT_EQ(t->numRows, 1);
    EXPECT_EQ(VorTileFrames::fromAtlasByPrefix(atlas, "jump"), nullptr);
}

TEST_F(VorTileFramesTest, AddBorderInsetsEveryTileAndIsFoundAgain) {
    auto sheet = graphic(32, 32, "square");
    auto t = VorTileFrames::fromGraphic(sheet, VorPoint::get(16, 16));
    auto inset = runtime::cast<VorTileFrames>(t->addBorder(VorPoint::get(1, 1)));
    ASSERT_TRUE(inset);
    EXPECT_EQ(values(inset->frames[0]->frame), (Values{1, 1, 14, 14}));
    // Tile 3 starts at 16, 16, so its inset corner is 17, 17 and each side shrinks to 16 - 2 = 14.
    // The column and row counts stay those of the first grid.
    EXPECT_EQ(values(inset->frames[3]->frame), (Values{17, 17, 14, 14}));
    EXPECT_EQ(values(inset->tileSize), (Values{14, 14}));
    EXPECT_EQ(values(inset->border), (Values{1, 1}));
    EXPECT_EQ(inset->numCols, 2);
    EXPECT_EQ(inset->numRows, 2);
    EXPECT_EQ(t->addBorder(VorPoint::get(1, 1)), inset);
    EXPECT_EQ(values(t->tileSize), (Values{16, 16}));
}

TEST_F(VorTileFramesTest, PaddedSheetsAreCutIntoBorderedCells) {
    auto sheet = graphic(32, 16, "strip");
    auto t = VorTileFrames::fromBitmapAddSpacesAndBorders(runtime::Value(sheet), VorPoint::get(16, 16), nullptr,
                                                          VorPoint::get(1, 1));
    ASSERT_TRUE(t);
    // Each tile takes 1 + 16 + 1 = 18 pixels, hence 2 × 18 = 36 wide and 18 high. The second
    // tile's own pixels begin at 18 + 1 = 19.
    EXPECT_EQ(t->get_parent()->width, 36);
    EXPECT_EQ(t->get_parent()->height, 18);
    ASSERT_EQ(t->get_numFrames(), 2);
    EXPECT_EQ(values(t->frames[1]->frame), (Values{19, 1, 16, 16}));
    EXPECT_EQ(VorTileFrames::fromBitmapAddSpacesAndBorders(runtime::Value(sheet), VorPoint::get(16, 16), nullptr,
                                                           VorPoint::get(1, 1)),
              t);
}

TEST_F(VorTileFramesTest, CombinedSetsFormANearSquareSheet) {
    auto a = VorTileFrames::fromGraphic(quadrants(32, 32, "a"), VorPoint::get(16, 16));
    auto b = VorTileFrames::fromGraphic(quadrants(32, 32, "b"), VorPoint::get(16, 16));
    auto t = VorTileFrames::combineTileFrames({a, b});
    ASSERT_TRUE(t);
    // Eight tiles of 256 pixels cover 2048, whose square root is about 45. That fits two columns
    // of 16, so four rows follow and the sheet is 32 × 64.
    EXPECT_EQ(t->get_parent()->width, 32);
    EXPECT_EQ(t->get_parent()->height, 64);
    EXPECT_EQ(t->get_numFrames(), 8);
    EXPECT_EQ(t->numCols, 2);
    EXPECT_EQ(t->numRows, 4);
    EXPECT_EQ(values(t->tileSize), (Values{16, 16}));
    EXPECT_EQ(values(t->frames[6]->frame), (Values{0, 48, 16, 16}));
    // Pixel 20, 40 lies in column 1 of row 2, which is tile 5: index 1 of the second set, after
    // the four tiles of the first.
    EXPECT_EQ(t->get_parent()->bitmap->getPixel32(20, 40), 0xFF000002u);  // second set's second tile

    auto small = VorTileFrames::fromGraphic(quadrants(16, 16, "c"), VorPoint::get(8, 8));
    auto padded = VorTileFrames::combineTileFrames({small}, VorPoint::get(2, 2), VorPoint::get(1, 1));
    ASSERT_TRUE(padded);
    auto bmp = padded->get_parent()->bitmap;
    // A cell is 1 + 8 + 1 = 10 wide, and two cells with a gap of 2 make 22. The second tile
    // therefore starts at 10 + 2 + 1 = 13.
    EXPECT_EQ(bmp->get_width(), 22);
    EXPECT_EQ(bmp->get_height(), 22);
    EXPECT_EQ(values(padded->frames[0]->frame), (Values{1, 1, 8, 8}));
    EXPECT_EQ(values(padded->frames[1]->frame), (Values{13, 1, 8, 8}));
    EXPECT_EQ(values(padded->frames[2]->frame), (Values{1, 13, 8, 8}));
    EXPECT_EQ(bmp->getPixel32(1, 13), 0xFF000003u);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF000001u);  // border copied from the tile's edge
}

TEST_F(VorTileFramesTest, CombiningGuardsEmptyInputAndThinTiles) {
    EXPECT_EQ(VorTileFrames::combineTileFrames({}), nullptr);
    EXPECT_EQ(VorTileFrames::combineTileFrames({nullptr}), nullptr);
    EXPECT_EQ(VorTileFrames::combineTileFrames({make<VorTileFrames>(g)}), nullptr);
    // One 16 × 2 tile: the square root of the area is below a cell's width.
    auto thin = VorTileFrames::fromGraphic(graphic(16, 2, "thin"), VorPoint::get(16, 2));
    // The area is 32 and its root about 5.7, which fits no column of 16. The count has to be
    // raised to one, or there would be no rows to work out.
    auto t = VorTileFrames::combineTileFrames({thin});
    ASSERT_TRUE(t);
    EXPECT_EQ(t->numCols, 1);
    EXPECT_EQ(t->numRows, 1);
    EXPECT_EQ(t->get_parent()->width, 16);
    EXPECT_EQ(t->get_parent()->height, 2);
    auto sets = VorTileFrames::combineTileSets({runtime::Value("thin"), runtime::Value()}, VorPoint::get(16, 2));
    ASSERT_TRUE(sets);
    EXPECT_EQ(sets->get_numFrames(), 1);
}

TEST_F(VorTileFramesTest, ReachedByName) {
    auto t = VorTileFrames::fromGraphic(g, VorPoint::get(16, 16));
    runtime::Value v(t);
    // numFrames is answered by the getter get_numFrames and is read with getProperty; numCols is a
    // plain member that field can read.
    EXPECT_EQ(runtime::Reflect::getProperty(v, "numFrames"), runtime::Value(8));
    EXPECT_EQ(runtime::Reflect::field(v, "numCols"), runtime::Value(4));
    EXPECT_EQ(runtime::Reflect::callMethod(v, "getByTilePosition", {runtime::Value(1), runtime::Value(1)}),
              runtime::Value(t->frames[5]));
    EXPECT_EQ(runtime::Reflect::getProperty(v, "type").toString(), "TILES");
    auto classValue = runtime::Value(&VorTileFrames::staticClassInfo());
    EXPECT_EQ(runtime::Reflect::callMethod(classValue, "findFrame", {runtime::Value(g), runtime::Value(VorPoint::get(16, 16))}),
              runtime::Value(t));
    auto image = runtime::Value(&voruda::graphics::frames::VorImageFrame::staticClassInfo());
    auto atlas = runtime::Value(&VorAtlasFrames::staticClassInfo());
    EXPECT_TRUE(runtime::Reflect::callMethod(image, "fromGraphic", {runtime::Value(g)}).isObject());
    EXPECT_TRUE(runtime::Reflect::callMethod(atlas, "findFrame", {runtime::Value(g)}).isNull());
}

}  // namespace
