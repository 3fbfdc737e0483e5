/*
 * Checks how a Tilesheet turns a flat list of doubles into TileQuads. The flags fix how many
 * values make up a record and what each one means; a record names a tile added earlier or gives
 * its own source rectangle, and yields a matrix, colour factors and a blend mode. The tests work
 * through a fixture holding a sheet with two tiles, and cover record length, decoding, limits on
 * the count and the skipping of unusable records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassInfo.h"

using namespace platform;
using display::BlendMode;
using display::Tilesheet;
using render::TileQuad;

namespace {

class TilesheetTest : public ::testing::Test {
protected:
    // The order of these adds matters, because the tests refer to the tiles by number.
    void SetUp() override {
        sheet = runtime::make<Tilesheet>(runtime::make<display::BitmapData>(64, 64));
        // Tile 0 centred by default; tile 1 with its own centre.
        sheet->addTileRect({0, 0, 10, 20});
        sheet->addTileRect({10, 0, 8, 8}, geom::Point(0, 0));
    }

    // The output vector is new on every call, so its size counts the quads of that call alone. A
    // count of -1, the default, takes the whole list.
    std::vector<TileQuad> decode(const std::vector<double>& data, int32_t flags,
                                 int32_t count = -1) {
        std::vector<TileQuad> out;
        sheet->decode(data, flags, count, out);
        return out;
    }

    runtime::Ref<Tilesheet> sheet;
};

// Compares within 1e-12 because the cosine of a quarter turn computed in doubles is a tiny number,
// not exactly zero.
void expectMatrix(const geom::Matrix& m, double a, double b, double c, double d, double tx,
                  double ty) {
    EXPECT_NEAR(m.a, a, 1e-12);
    EXPECT_NEAR(m.b, b, 1e-12);
    EXPECT_NEAR(m.c, c, 1e-12);
    EXPECT_NEAR(m.d, d, 1e-12);
    EXPECT_NEAR(m.tx, tx, 1e-12);
    EXPECT_NEAR(m.ty, ty, 1e-12);
}

TEST_F(TilesheetTest, AddTileRectNumbersTilesInOrder) {
    EXPECT_EQ(sheet->get_tileCount(), 2);
    // Numbers start at 0 and the fixture has added two tiles, so the next one is 2.
    EXPECT_EQ(sheet->addTileRect({0, 0, 1, 1}), 2);
    // With no centre given, it is half the tile's size: 10 by 20 gives 5,10.
    EXPECT_EQ(sheet->getTileCenter(0), geom::Point(5, 10));
    EXPECT_EQ(sheet->getTileRect(1), geom::Rectangle(10, 0, 8, 8));
    // A tile number that was not added gives an empty rectangle instead of an error.
    EXPECT_EQ(sheet->getTileRect(7), geom::Rectangle());
}

TEST_F(TilesheetTest, RecordLengthFollowsTheFlags) {
    struct Case {
        int32_t flags;
        int32_t length;
    };
    // A plain record is x, y and tile number, 3 values. Scale, rotation and alpha add 1 each, RGB
    // adds 3 and the 2x2 matrix adds 4. A rectangle puts 4 values in place of the tile number, and
    // an origin adds 2 more: 2 + 4 + 2 = 8. Blend flags add nothing.
    const Case cases[] = {
        {0, 3},
        {Tilesheet::TILE_SCALE, 4},
        {Tilesheet::TILE_ROTATION, 4},
        {Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION, 5},
        {Tilesheet::TILE_RGB, 6},
        {Tilesheet::TILE_ALPHA, 4},
        {Tilesheet::TILE_TRANS_2x2, 7},
        // The 2×2 matrix replaces scale and rotation.
        {Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION, 7},
        {Tilesheet::TILE_RECT, 6},
        {Tilesheet::TILE_RECT | Tilesheet::TILE_ORIGIN, 8},
        {Tilesheet::TILE_ORIGIN, 3},  // an origin needs TILE_RECT
        {0x38, 11},
        {0x3C, 14},
        {0x3C | Tilesheet::TILE_BLEND_ADD, 14},
    };
    for (const Case& c : cases) EXPECT_EQ(Tilesheet::recordLength(c.flags), c.length) << c.flags;
}

TEST_F(TilesheetTest, DecodesEachFlagCombination) {
    // A quarter turn swaps the axes, which makes a mix-up of matrix terms or signs show clearly.
    const double quarter = std::numbers::pi / 2;
    struct Case {
        const char* name;
        int32_t flags;
        std::vector<double> record;
        geom::Rectangle source;
        geom::Matrix matrix;
        // Colour factors are expected just as given in the record, even above 1: the "rgb" case
        // passes a green of 2.
        double red, green, blue, alpha;
    };
    // The translation puts the transformed centre at x, y: tx = x - (a * cx + c * cy) and ty = y -
    // (b * cx + d * cy). For "scale" that is 100 - 2 * 5 = 90 and 50 - 2 * 10 = 30; for
    // "rotation", 100 + 10 = 110 and 50 - 5 = 45. A rectangle's origin takes the place of the
    // centre, and without one the translation is x, y. An empty matrix is the identity.
    const Case cases[] = {
        // Tile 0 is 10 × 20 with its centre (5, 10) placed at x, y.
        {"plain", 0, {100, 50, 0}, {0, 0, 10, 20}, {1, 0, 0, 1, 95, 40}, 1, 1, 1, 1},
        {"own centre", 0, {100, 50, 1}, {10, 0, 8, 8}, {1, 0, 0, 1, 100, 50}, 1, 1, 1, 1},
        {"scale",
         Tilesheet::TILE_SCALE,
         {100, 50, 0, 2},
         {0, 0, 10, 20},
         {2, 0, 0, 2, 90, 30},
         1,
         1,
         1,
         1},
        {"rotation",
         Tilesheet::TILE_ROTATION,
         {100, 50, 0, quarter},
         {0, 0, 10, 20},
         {std::cos(quarter), 1, -1, std::cos(quarter), 110, 45},
         1,
         1,
         1,
         1},
        {"scale and rotation",
         Tilesheet::TILE_SCALE | Tilesheet::TILE_ROTATION,
         {0, 0, 1, 3, quarter},
         {10, 0, 8, 8},
         {3 * std::cos(quarter), 3, -3, 3 * std::cos(quarter), 0, 0},
         1,
         1,
         1,
         1},
        {"rgb", Tilesheet::TILE_RGB, {0, 0, 1, 0.5, 2, 0}, {10, 0, 8, 8}, {}, 0.5, 2, 0, 1},
        {"alpha", Tilesheet::TILE_ALPHA, {0, 0, 1, 0.25}, {10, 0, 8, 8}, {}, 1, 1, 1, 0.25},
        {"rgb and alpha",
         Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA,
         {0, 0, 1, 0.1, 0.2, 0.3, 0.4},
         {10, 0, 8, 8},
         {},
         0.1,
         0.2,
         0.3,
         0.4},
        {"2x2 about the centre",
         Tilesheet::TILE_TRANS_2x2,
         {100, 50, 0, 0, 1, -1, 0},
         {0, 0, 10, 20},
         {0, 1, -1, 0, 110, 45},
         1,
         1,
         1,
         1},
        {"rect",
         Tilesheet::TILE_RECT,
         {7, 8, 1, 2, 3, 4},
         {1, 2, 3, 4},
         {1, 0, 0, 1, 7, 8},
         1,
         1,
         1,
         1},
        {"rect and origin",
         Tilesheet::TILE_RECT | Tilesheet::TILE_ORIGIN,
         {7, 8, 1, 2, 3, 4, 1, 2},
         {1, 2, 3, 4},
         {1, 0, 0, 1, 6, 6},
         1,
         1,
         1,
         1},
        {"rect, origin and scale",
         Tilesheet::TILE_RECT | Tilesheet::TILE_ORIGIN | Tilesheet::TILE_SCALE,
         {7, 8, 1, 2, 3, 4, 1, 2, 2},
         {1, 2, 3, 4},
         {2, 0, 0, 2, 5, 4},
         1,
         1,
         1,
         1},
        // The engine's uncoloured batch record: x, y, rect, a, b, c, d, alpha.
        {"batch",
         0x38,
         {5, 6, 16, 32, 8, 4, 2, 0, 0, 3, 0.5},
         {16, 32, 8, 4},
         {2, 0, 0, 3, 5, 6},
         1,
         1,
         1,
         0.5},
        // The coloured one: ... red, green, blue, alpha.
        {"coloured batch",
         0x3C,
         {5, 6, 16, 32, 8, 4, 1, 0.5, -0.5, 1, 0.9, 0.8, 0.7, 0.6},
         {16, 32, 8, 4},
         {1, 0.5, -0.5, 1, 5, 6},
         0.9,
         0.8,
         0.7,
         0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto quads = decode(c.record, c.flags);
        // An assertion rather than an expectation, because the next line reads the first element
        // and must not run on an empty vector.
        ASSERT_EQ(quads.size(), 1u);
        const TileQuad& q = quads[0];
        EXPECT_EQ(q.sourceRect, c.source);
        expectMatrix(q.matrix, c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.tx,
                     c.matrix.ty);
        // Colours are copied and not calculated, so they are held to a tighter comparison than the
        // matrix.
        EXPECT_DOUBLE_EQ(q.red, c.red);
        EXPECT_DOUBLE_EQ(q.green, c.green);
        EXPECT_DOUBLE_EQ(q.blue, c.blue);
        EXPECT_DOUBLE_EQ(q.alpha, c.alpha);
        EXPECT_EQ(q.blend, BlendMode::NORMAL);
    }
}

TEST_F(TilesheetTest, BlendFlagsChooseTheBlendMode) {
    struct Case {
        int32_t flag;
        BlendMode mode;
    };
    const Case cases[] = {{Tilesheet::TILE_BLEND_NORMAL, BlendMode::NORMAL},
                          {Tilesheet::TILE_BLEND_ADD, BlendMode::ADD},
                          {Tilesheet::TILE_BLEND_MULTIPLY, BlendMode::MULTIPLY},
                          {Tilesheet::TILE_BLEND_SCREEN, BlendMode::SCREEN},
                          {Tilesheet::TILE_BLEND_SUBTRACT, BlendMode::SUBTRACT}};
    for (const Case& c : cases) {
        // Three values still make a full record with a blend flag set, since the mode lives in the
        // flags alone.
        auto quads = decode({0, 0, 0}, c.flag);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].blend, c.mode) << c.flag;
    }
}

TEST_F(TilesheetTest, CountLimitsTheRecordsAndPartialRecordsAreIgnored) {
    const std::vector<double> data = {1, 1, 0, 2, 2, 0, 3, 3, 0, 4};
    EXPECT_EQ(decode(data, 0).size(), 3u);     // the trailing single Float is ignored
    // The count is in values, not records: 6 values are two records of three.
    EXPECT_EQ(decode(data, 0, 6).size(), 2u);  // stale records past the count are not drawn
    // The second record would need a sixth value, so it is dropped whole.
    EXPECT_EQ(decode(data, 0, 5).size(), 1u);
    EXPECT_EQ(decode(data, 0, 1000).size(), 3u);  // never past the end
    // Zero means draw nothing, unlike the default of -1.
    EXPECT_EQ(decode(data, 0, 0).size(), 0u);
}

TEST_F(TilesheetTest, RecordsNamingMissingTilesOrNotFiniteAreSkipped) {
    const double nan = std::nan("");
    // Six records of x, y and tile. The tile numbers 2, -1, NaN and 1e300 name no tile, the last
    // being far outside what an integer can hold; the fifth record is good and the sixth has a NaN
    // position.
    auto quads = decode({0, 0, 2, 0, 0, -1, 0, 0, nan, 0, 0, 1e300, 9, 9, 1.0, nan, 0, 1}, 0);
    ASSERT_EQ(quads.size(), 1u);
    // Tile 1 coming out right after four bad records shows that a skip moves on by one whole
    // record.
    EXPECT_EQ(quads[0].sourceRect, geom::Rectangle(10, 0, 8, 8));
}

TEST_F(TilesheetTest, NotFiniteValuesSkipTheirTile) {
    const double inf = INFINITY;
    // The infinite value is the rectangle's width, so the check reaches beyond the position.
    EXPECT_TRUE(decode({0, 0, 0, 0, inf, 4}, Tilesheet::TILE_RECT).empty());
    EXPECT_TRUE(decode({0, 0, 0, NAN}, Tilesheet::TILE_SCALE).empty());
    // The same position and tile with a finite extra value is kept, so the two results above come
    // from the values that are not finite.
    EXPECT_EQ(decode({0, 0, 0, 0.5}, Tilesheet::TILE_ALPHA).size(), 1u);
}

TEST_F(TilesheetTest, ConstantsAreReachableByName) {
    const auto* rect = Tilesheet::staticClassInfo().findStatic("TILE_RECT");
    // The test has to stop here on null, because the next line reads through the pointer.
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->get().asInt(), 32);
    EXPECT_EQ(Tilesheet::staticClassInfo().findStatic("TILE_BLEND_SUBTRACT")->get().asInt(),
              0x80000);
}

}  // namespace
