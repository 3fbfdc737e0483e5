#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "tests/support/GridTilemap.h"
#include "tests/support/TilemapFixture.h"
#include "voruda/math/VorPoint.h"

using runtime::make;
using runtime::Ref;
using testsupport::GridTilemap;
using voruda::math::VorPoint;

namespace {

class VorTilemapPathTest : public testsupport::TilemapFixture {};

using XY = std::pair<double, double>;

std::vector<XY> coordsOf(const GridTilemap::PointList& path) {
    std::vector<XY> out;
    if (path)
        for (const auto& p : *path) out.emplace_back(p->x, p->y);
    return out;
}

Ref<VorPoint> at(double x, double y) { return VorPoint::get(x, y); }

}  // namespace

TEST_F(VorTilemapPathTest, SameCellGivesTheEndPoint) {
    auto map = mapOf({"...", "...", "..."});
    EXPECT_EQ(coordsOf(map->findPath(at(12, 12), at(15, 17))), (std::vector<XY>{{15, 17}}));
}

TEST_F(VorTilemapPathTest, NoPathIsAbsent) {
    auto open = mapOf({"...", ".#.", "..."});
    auto enclosed = mapOf({".#...", "##...", "....."});
    const struct {
        const char* name;
        Ref<GridTilemap> map;
        XY start, end;
    } cases[] = {
        {"wall at the start", open, {15, 15}, {5, 5}},
        {"wall at the end", open, {5, 5}, {15, 15}},
        {"enclosed end", enclosed, {45, 25}, {5, 5}},
        {"start left of the map", open, {-5, 5}, {25, 25}},
        {"end below the map", open, {5, 5}, {25, 500}},
        {"start above the map", open, {5, -0.5}, {25, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.map->findPath(at(c.start.first, c.start.second), at(c.end.first, c.end.second)));
    }
}

TEST_F(VorTilemapPathTest, DiagonalRules) {
    // Two open cells that meet only at a corner, between two walls touching there.
    auto corner = mapOf({".#", "#."});
    EXPECT_EQ(coordsOf(corner->findPath(at(5, 5), at(15, 15), true, false, 1)),
              (std::vector<XY>{{5, 5}, {15, 15}}));
    EXPECT_FALSE(corner->findPath(at(5, 5), at(15, 15), true, false, 2));
    EXPECT_FALSE(corner->findPath(at(5, 5), at(15, 15), true, false, 0));

    // Rule 0 takes orthogonal steps only, rule 2 cuts across open corners.
    auto open = mapOf({"...", "...", "..."});
    auto orthogonal = coordsOf(open->findPath(at(5, 5), at(25, 25), false, false, 0));
    ASSERT_EQ(orthogonal.size(), 5u);
    for (std::size_t i = 1; i < orthogonal.size(); ++i)
        EXPECT_EQ(std::fabs(orthogonal[i].first - orthogonal[i - 1].first) +
                      std::fabs(orthogonal[i].second - orthogonal[i - 1].second),
                  10);
    EXPECT_EQ(coordsOf(open->findPath(at(5, 5), at(25, 25), false)),
              (std::vector<XY>{{5, 5}, {15, 15}, {25, 25}}));
}

TEST_F(VorTilemapPathTest, SimplifyKeepsCornersOnly) {
    auto straight = mapOf({"......"});
    EXPECT_EQ(coordsOf(straight->findPath(at(2, 5), at(57, 5))), (std::vector<XY>{{2, 5}, {57, 5}}));
    EXPECT_EQ(coordsOf(straight->findPath(at(2, 5), at(57, 5), false)).size(), 6u);

    auto bend = mapOf({"...", "##.", "##."});
    EXPECT_EQ(coordsOf(bend->findPath(at(5, 5), at(25, 25))), (std::vector<XY>{{5, 5}, {25, 5}, {25, 25}}));
    EXPECT_EQ(coordsOf(bend->findPath(at(1, 2), at(27, 28), false)),
              (std::vector<XY>{{1, 2}, {15, 5}, {25, 5}, {25, 15}, {27, 28}}));
}

namespace {

// The cells whose inside the segment from a to b passes through (a corner it only touches is
// none), on 10 × 10 tiles: the open stretches between its crossings of the grid lines.
bool crossesOnlyOpenCells(const std::vector<std::string>& rows, XY a, XY b) {
    std::vector<double> at{0, 1};
    for (int axis = 0; axis < 2; ++axis) {
        const double from = axis ? a.second : a.first, to = axis ? b.second : b.first;
        if (from == to) continue;
        for (double line = std::ceil(std::min(from, to) / 10) * 10; line <= std::max(from, to); line += 10)
            at.push_back((line - from) / (to - from));
    }
    std::sort(at.begin(), at.end());
    for (std::size_t i = 1; i < at.size(); ++i) {
        if (at[i] - at[i - 1] < 1e-9) continue;
        const double t = (at[i] + at[i - 1]) / 2;
        const auto column = static_cast<std::size_t>(std::floor((a.first + t * (b.first - a.first)) / 10));
        const auto row = static_cast<std::size_t>(std::floor((a.second + t * (b.second - a.second)) / 10));
        if (row >= rows.size() || column >= rows[row].size() || rows[row][column] != '.') return false;
    }
    return true;
}

}  // namespace

// A node is dropped only when it lies on the straight run from the last one kept to the next:
// round a wall the corner stays, whatever the shared x or y of its neighbours.
TEST_F(VorTilemapPathTest, SimplifyNeverCutsThroughAWall) {
    auto map = mapOf({".#.", "...", "..."});
    EXPECT_EQ(coordsOf(map->findPath(at(5, 5), at(25, 5), false, false, 1)),
              (std::vector<XY>{{5, 5}, {15, 15}, {25, 5}}));
    EXPECT_EQ(coordsOf(map->findPath(at(5, 5), at(25, 5), true, false, 1)),
              (std::vector<XY>{{5, 5}, {15, 15}, {25, 5}}));

    // Random maps, ends and diagonal rules: every segment of a simplified path crosses open
    // cells only, and its nodes are nodes of the path unsimplified, in their order.
    std::mt19937 random(8117);
    int paths = 0, shortened = 0;
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        const int w = std::uniform_int_distribution<int>(2, 9)(random);
        const int h = std::uniform_int_distribution<int>(2, 9)(random);
        const double walls = std::uniform_real_distribution<double>(0.1, 0.45)(random);
        std::vector<std::string> rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'));
        for (auto& row : rows)
            for (char& c : row) c = std::bernoulli_distribution(walls)(random) ? '#' : '.';
        auto cell = [&] {
            return XY(std::uniform_int_distribution<int>(0, w - 1)(random) * 10 + 5,
                      std::uniform_int_distribution<int>(0, h - 1)(random) * 10 + 5);
        };
        const XY start = cell(), end = cell();
        const int32_t diagonal = std::uniform_int_distribution<int32_t>(0, 2)(random);
        auto map = mapOf(rows);
        const auto whole = coordsOf(map->findPath(at(start.first, start.second), at(end.first, end.second), false,
                                                  false, diagonal));
        const auto simple = coordsOf(map->findPath(at(start.first, start.second), at(end.first, end.second), true,
                                                   false, diagonal));
        ASSERT_EQ(whole.empty(), simple.empty());
        if (whole.empty()) continue;
        ++paths;
        shortened += simple.size() < whole.size();
        EXPECT_EQ(simple.front(), whole.front());
        EXPECT_EQ(simple.back(), whole.back());
        std::size_t found = 0;
        for (const XY& node : simple) {
            while (found < whole.size() && whole[found] != node) ++found;
            EXPECT_LT(found, whole.size()) << "(" << node.first << ", " << node.second << ") is no node of the path";
        }
        for (std::size_t i = 1; i < simple.size(); ++i)
            EXPECT_TRUE(crossesOnlyOpenCells(rows, simple[i - 1], simple[i]))
                << "(" << simple[i - 1].first << ", " << simple[i - 1].second << ") to (" << simple[i].first << ", "
                << simple[i].second << "), diagonal rule " << diagonal;
    }
    EXPECT_GT(paths, 200);
    EXPECT_GT(shortened, 100);
}

TEST_F(VorTilemapPathTest, RaySimplifyDropsWhatAClearLineSkips) {
    auto open = mapOf({".....", ".....", "....."});
    EXPECT_EQ(coordsOf(open->findPath(at(5, 5), at(45, 25), true, true)), (std::vector<XY>{{5, 5}, {45, 25}}));
    // Round a wall, rays cast from the end back: the line from the end to (15, 5) only grazes the
    // wall's corner and skips (25, 5); the corner (5, 5) that no line cuts stays.
    auto wall = mapOf({"...", ".#.", "..."});
    auto path = coordsOf(wall->findPath(at(5, 15), at(25, 15), false, true, 0));
    EXPECT_EQ(path, (std::vector<XY>{{5, 15}, {5, 5}, {15, 5}, {25, 15}}));
}

TEST_F(VorTilemapPathTest, FloodStopsInTheMiddleOfTheLayerThatHoldsTheEnd) {
    auto open = mapOf({".....", ".....", ".....", ".....", "....."});
    // From the centre, the first layer holds up (7), right (13), … in that order.
    auto field = open->computePathDistance(12, 13, 2, true);
    ASSERT_TRUE(field);
    EXPECT_EQ((*field)[7], 1);
    EXPECT_EQ((*field)[2], 2);    // expanded from 7, before the end was met
    EXPECT_EQ((*field)[14], -1);  // 13 itself is not expanded
    auto whole = open->computePathDistance(12, 13, 2, false);
    EXPECT_EQ((*whole)[14], 2);
    EXPECT_EQ((*whole)[0], 2);
    // Walls and an unreached end.
    auto walled = mapOf({"#.#"});
    EXPECT_FALSE(walled->computePathDistance(1, 0, 2, true));
    auto reach = walled->computePathDistance(1, 1, 2, false);
    EXPECT_EQ(*reach, (std::vector<int32_t>{-2, 0, -2}));
    EXPECT_FALSE(walled->computePathDistance(-1, 1));
}

TEST_F(VorTilemapPathTest, LongSerpentineInALargeMaze) {
    // 200 × 200: every other row is a wall with one gap, alternating ends.
    constexpr int32_t n = 200;
    std::vector<int32_t> cells(n * n, 0);
    for (int32_t r = 1; r < n; r += 2)
        for (int32_t c = 0; c < n; ++c) cells[r * n + c] = (c == ((r / 2) % 2 ? 0 : n - 1)) ? 0 : 1;
    auto map = make<GridTilemap>();
    map->loadMapFromArray(cells, n, n, {}, 1, 1);
    auto path = map->findPath(at(0.5, 0.5), at(0.5, n - 0.5), false);
    ASSERT_TRUE(path);
    EXPECT_GT(path->size(), std::size_t(n * n / 4));
    EXPECT_EQ(path->front()->x, 0.5);
    EXPECT_EQ(path->back()->y, n - 0.5);
    auto simplified = map->findPath(at(0.5, 0.5), at(0.5, n - 0.5));
    ASSERT_TRUE(simplified);
    EXPECT_LT(simplified->size(), std::size_t(3 * n));
}
