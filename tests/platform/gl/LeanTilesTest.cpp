#include "platform/gl/LeanTiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace geom = platform::geom;
using platform::gl::LeanTiles;
using Way = LeanTiles::Way;

namespace {

constexpr int32_t kSheetWidth = 16;
constexpr int32_t kSheetHeight = 12;

struct Outcome {
    Way way = Way::None;
    LeanTiles::Corner corners[4];
    bool plain = true;
};

// One record through the packed way (put) or the one-value-at-a-time way (putPortable), into
// corners filled with a pattern first, so a way that writes nothing shows it.
template <bool Alpha>
Outcome put(const std::vector<double>& record, bool packed) {
    const LeanTiles::Sheet sheet(kSheetWidth, kSheetHeight);
    Outcome o;
    std::memset(o.corners, 0xA5, sizeof o.corners);
    o.way = packed ? LeanTiles::put<Alpha>(record.data(), sheet, o.corners, o.plain)
                   : LeanTiles::putPortable<Alpha>(record.data(), sheet, o.corners, o.plain);
    return o;
}

const char* name(Way way) {
    switch (way) {
        case Way::None: return "none";
        case Way::Lean: return "lean";
        case Way::General: return "general";
    }
    return "?";
}

std::string describe(const std::vector<double>& record) {
    std::string s;
    for (double v : record) s += std::to_string(v) + " ";
    return s;
}

// The same way and the same bytes of every corner (the signs of zeros and NaNs included).
::testing::AssertionResult sameBits(const Outcome& packed, const Outcome& portable) {
    if (packed.way != portable.way)
        return ::testing::AssertionFailure() << "way " << name(packed.way) << " against " << name(portable.way);
    if (packed.plain != portable.plain) return ::testing::AssertionFailure() << "plain differs";
    for (int i = 0; i < 4; ++i)
        if (std::memcmp(&packed.corners[i], &portable.corners[i], sizeof(LeanTiles::Corner)) != 0) {
            const LeanTiles::Corner& a = packed.corners[i];
            const LeanTiles::Corner& b = portable.corners[i];
            return ::testing::AssertionFailure()
                   << "corner " << i << ": " << a.x << " " << a.y << " " << a.u << " " << a.v << " "
                   << int(a.mul[0]) << " against " << b.x << " " << b.y << " " << b.u << " " << b.v << " "
                   << int(b.mul[0]);
        }
    return ::testing::AssertionSuccess();
}

// The corners the general way gives the record (GlRenderer::record: the region cut by
// Rectangle::intersection, the corners through Matrix::transformPoint, the multiplier rounded
// from the alpha), equal to the lean way's as numbers (a zero's sign aside).
void expectGeneralCorners(const std::vector<double>& f, bool alpha, const Outcome& lean) {
    const geom::Rectangle src =
        geom::Rectangle(f[2], f[3], f[4], f[5]).intersection({0, 0, double(kSheetWidth), double(kSheetHeight)});
    ASSERT_TRUE(src.width > 0 && src.height > 0);
    const geom::Matrix m(f[6], f[7], f[8], f[9], f[0], f[1]);
    const double lx[4] = {0, src.width, src.width, 0};
    const double ly[4] = {0, 0, src.height, src.height};
    const uint8_t mul = alpha ? LeanTiles::unitByte(f[10]) : 255;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("corner " + std::to_string(i));
        const geom::Point p = m.transformPoint({lx[i], ly[i]});
        const LeanTiles::Corner& c = lean.corners[i];
        EXPECT_EQ(c.x, float(p.x));
        EXPECT_EQ(c.y, float(p.y));
        EXPECT_EQ(c.u, float((src.x + lx[i]) / kSheetWidth));
        EXPECT_EQ(c.v, float((src.y + ly[i]) / kSheetHeight));
        for (uint8_t b : c.mul) EXPECT_EQ(b, mul);
    }
    EXPECT_EQ(lean.plain, mul == 255);
}

}  // namespace

TEST(LeanTilesTest, EdgeRecordsTakeTheirWayWithTheGeneralWaysCornersToTheBit) {
    // Each record through the packed way and the one-value-at-a-time way: the same way, the
    // same corners to the bit (nothing written unless lean), and lean corners equal to the
    // general way's. Records with and without their alpha (without, it is one).
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Row {
        std::vector<double> record;  // tx, ty, x, y, width, height, a, b, c, d, alpha
        Way withAlpha, withoutAlpha;
        const char* what;
    };
    const std::vector<Row> rows = {
        {{4, 6, 0, 0, 8, 8, 2, 0, 0, 2, 1}, Way::Lean, Way::Lean, "opaque, scaled"},
        {{10.25, 8.5, 3, 2, 5, 7, 1.5, 0.6, -0.4, 1.2, 0.5}, Way::Lean, Way::Lean, "turned, half"},
        {{-7.3, 1e6 + 0.3, 1.5, 0.25, 2.5, 3.75, -1.7, 0, 0, 1.9, 0.45}, Way::Lean, Way::Lean, "flipped"},
        {{3, 3, 2, 1, 4, 4, 0, -1, 1, 0, 0}, Way::Lean, Way::Lean, "a quarter turn, alpha 0"},
        {{3, 3, 2, 1, 4, 4, 1, 0, 0, 1, 1.0 / 255}, Way::Lean, Way::Lean, "alpha of one step"},
        {{3, 3, 2, 1, 4, 4, 1, 0, 0, 1, 0.999}, Way::Lean, Way::Lean, "alpha just below one"},
        {{3, 3, 2, 1, 4, 4, 1, 0, 0, 1, 0.5 / 255}, Way::Lean, Way::Lean, "alpha at half a step"},
        {{70, 10, 12, 4, 8, 20, 2, 0, 0, 2, 0.8}, Way::Lean, Way::Lean, "past the right and bottom edges"},
        {{0, 0, 15.5, 11.5, 1e300, 1e300, 1, 0, 0, 1, 1}, Way::Lean, Way::Lean, "a huge region, cut"},
        {{-0.0, -0.0, 0, 0, 4, 4, -0.0, 0, 0, -1, 1}, Way::Lean, Way::Lean, "negative zeros"},
        {{1, 1, -0.0, 2, 4, 4, 1, 0, 0, 1, 1}, Way::Lean, Way::Lean, "x of -0"},
        {{1, 1, 2, -0.0, 4, 4, 1, 0, 0, 1, 0.3}, Way::Lean, Way::Lean, "y of -0"},
        {{1e308, 1e308, 2, 2, 4, 4, 1e308, 1e308, 1e308, 1e308, 1}, Way::Lean, Way::Lean, "sums that overflow"},
        {{2, 2, 2, 2, 4, 4, 1e-310, -1e-310, 4e-320, 0, 1}, Way::Lean, Way::Lean, "subnormal matrix"},
        {{2, 2, 1e-300, 2, 1e-300, 4, 1, 0, 0, 1, 1}, Way::Lean, Way::Lean, "a tiny region"},
        {{12, 10, 4, 2, 8, 8, 1, 0, 0, 1, 1.5}, Way::General, Way::Lean, "alpha above 1"},
        {{16, 14, 0, 0, 8, 8, 1, 0, 0, 1, -0.25}, Way::General, Way::Lean, "alpha below 0"},
        {{16, 14, 0, 0, 8, 8, 1, 0, 0, 1, nan}, Way::General, Way::Lean, "alpha NaN"},
        {{16, 14, 0, 0, 8, 8, 1, 0, 0, 1, inf}, Way::General, Way::Lean, "alpha infinite"},
        {{16, 14, 0, 0, 8, 8, 1, 0, 0, 1, -0.0}, Way::Lean, Way::Lean, "alpha -0"},
        {{60, 30, 12, -3, 8, 8, 2.5, 0, 0, 2.5, 1}, Way::General, Way::General, "above the sheet"},
        {{40, 50, -3, 2, 6, 4, -1.7, 0, 0, 1.9, 0.45}, Way::General, Way::General, "left of the sheet"},
        {{40, 50, -1e-310, 2, 6, 4, 1, 0, 0, 1, 1}, Way::General, Way::General, "a hair left of the sheet"},
        {{40, 50, -3, 2, 6, 4, 1, 0, 0, 1, 7}, Way::General, Way::General, "left, alpha above 1"},
        {{50, 60, 16, 0, 8, 8, 1, 0, 0, 1, 1}, Way::None, Way::None, "at the right edge"},
        {{50, 60, 0, 12, 8, 8, 1, 0, 0, 1, 1}, Way::None, Way::None, "at the bottom edge"},
        {{50, 60, 30, 40, 8, 8, 1, 0, 0, 1, 1.5}, Way::General, Way::None, "past the sheet, alpha above 1"},
        {{50, 60, 2, 2, 0, 8, 1, 0, 0, 1, 1}, Way::None, Way::None, "no width"},
        {{50, 60, 2, 2, 8, -0.0, 1, 0, 0, 1, 1}, Way::None, Way::None, "a height of -0"},
        {{50, 60, 2, 2, -3, 8, 1, 0, 0, 1, 1}, Way::None, Way::None, "negative width"},
        {{50, 60, 2, 2, 8, -1e-300, 1, 0, 0, 1, 0.5}, Way::None, Way::None, "negative height"},
        {{50, 60, 1e17, 2, 1, 8, 1, 0, 0, 1, 1}, Way::None, Way::None, "a width lost in the sum"},
        {{50, 60, 2, 2, 0, 8, 1, 0, 0, 1, -1}, Way::General, Way::None, "no width, alpha below 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + ": " + describe(row.record));
        for (bool alpha : {true, false}) {
            SCOPED_TRACE(alpha ? "with alpha" : "without alpha");
            const Outcome packed = alpha ? put<true>(row.record, true) : put<false>(row.record, true);
            const Outcome portable = alpha ? put<true>(row.record, false) : put<false>(row.record, false);
            EXPECT_TRUE(sameBits(packed, portable));
            EXPECT_STREQ(name(packed.way), name(alpha ? row.withAlpha : row.withoutAlpha));
            if (packed.way == Way::Lean) expectGeneralCorners(row.record, alpha, packed);
        }
    }
    // A value that is not finite in any of the first ten places: not drawn, whatever the rest.
    for (double odd : {nan, -nan, inf, -inf}) {
        for (std::size_t at = 0; at < 10; ++at) {
            for (double alpha : {1.0, 0.5, 3.0}) {
                std::vector<double> record = {4, 6, 1, 2, 8, 8, 2, 0.5, -0.5, 2, alpha};
                record[at] = odd;
                SCOPED_TRACE(describe(record));
                const Outcome packed = put<true>(record, true);
                EXPECT_TRUE(sameBits(packed, put<true>(record, false)));
                EXPECT_EQ(packed.way, Way::None);
                EXPECT_TRUE(sameBits(put<false>(record, true), put<false>(record, false)));
            }
        }
    }
}

TEST(LeanTilesTest, MixedRecordsGiveThePortableCornersToTheBit) {
    // Records drawn from ordinary values and every kind of edge value (zeros of both signs,
    // NaNs, infinities, subnormals, values that overflow, the sheet's edges, alphas at and
    // around 0 and 1): the packed way must agree with the portable way on each.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const std::vector<double> edges = {0.0, -0.0, nan, -nan, inf, -inf, 1e-310, -1e-310, 1e308, -1e308,
                                       16, 12, 15.999, 1e17, 0.5, 1, -1};
    const std::vector<double> alphas = {1, 0, -0.0, 0.5, 1.0 / 255, 0.999, 1.0000001, -1e-300, 2, nan, inf};
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> ordinary(-20, 30);
    std::uniform_int_distribution<std::size_t> pick(0, edges.size() - 1), pickAlpha(0, alphas.size() - 1);
    std::uniform_int_distribution<int> chance(0, 9);
    int lean = 0, general = 0, none = 0;
    for (int n = 0; n < 20000; ++n) {
        std::vector<double> record(11);
        for (std::size_t i = 0; i < 10; ++i) record[i] = chance(random) == 0 ? edges[pick(random)] : ordinary(random);
        // Mostly regions that start inside the sheet with a size, as the engine writes them.
        if (chance(random) < 7) {
            record[2] = std::abs(record[2]) * 0.5;
            record[3] = std::abs(record[3]) * 0.4;
            record[4] = std::abs(record[4]) + 0.5;
            record[5] = std::abs(record[5]) + 0.5;
        }
        record[10] = chance(random) < 5 ? 1 : alphas[pickAlpha(random)];
        SCOPED_TRACE(describe(record));
        const Outcome packed = put<true>(record, true);
        ASSERT_TRUE(sameBits(packed, put<true>(record, false)));
        ASSERT_TRUE(sameBits(put<false>(record, true), put<false>(record, false)));
        (packed.way == Way::Lean ? lean : packed.way == Way::General ? general : none) += 1;
    }
    // Every way was taken often.
    EXPECT_GT(lean, 5000);
    EXPECT_GT(general, 1000);
    EXPECT_GT(none, 1000);
}
