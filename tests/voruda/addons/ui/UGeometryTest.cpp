/*
 * Checks U's geometry helpers: centring, resizing to a ratio, clamping to bounds, directions,
 * overlap tests, cell lists and the shared matrix. The inputs are bare objects and points with
 * sizes chosen so that the expected numbers can be worked out by hand. The fixture starts a game
 * before each test and ends it afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/U.h"
#include "voruda/math/VorPoint.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorObject;
using voruda::addons::ui::U;
using voruda::math::VorPoint;

namespace {

class UGeometryTest : public ::testing::Test {
protected:
    // U is reset once the game has started and again before it ends, so TearDown undoes the steps
    // in reverse order.
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        U::reset();
    }
    void TearDown() override {
        U::reset();
        testsupport::endCameraGame();
    }
    static Ref<VorObject> box(double x, double y, double w, double h) { return make<VorObject>(x, y, w, h); }
    // Turns a point into plain numbers, so that one comparison covers both coordinates and doesn't
    // compare references.
    static std::vector<double> xy(const Ref<VorPoint>& p) { return {p->x, p->y}; }
};

TEST_F(UGeometryTest, CentreResizeAndBounds) {
    auto reference = box(0, 0, 100, 50);
    auto moved = box(3, 3, 20, 10);
    // The spare space is halved on each axis: (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20. The last
    // two arguments choose the axes to move.
    U::center(reference, moved);
    EXPECT_EQ(moved->x, 40);
    EXPECT_EQ(moved->y, 20);
    auto onlyX = box(3, 3, 20, 10);
    U::center(reference, onlyX, true, false);
    EXPECT_EQ(onlyX->x, 40);
    EXPECT_EQ(onlyX->y, 3);

    struct Resize {
        double ratio;
        int32_t axis;
        double w, h, rw, rh;
    };
    // Axis 1 keeps the width and axis 0 the height; the other side becomes the kept one divided by
    // the ratio, 100 / 2 = 50. A ratio of 0 leaves the shape alone. A height of 50.002 is close
    // enough to 50 to stay, and sides below 1 are raised to 1.
    const Resize resizes[] = {
        {2, 1, 100, 100, 100, 50}, {2, 0, 100, 100, 50, 100},    {0, 1, 100, 100, 100, 100},
        {2, 1, 100, 50.002, 100, 50.002}, {0, 1, 0.4, 0.4, 1, 1}, {0, 1, 1.5, 2.5, 1.5, 2.5},
    };
    for (const auto& r : resizes) {
        auto p = U::applyResize(r.ratio, r.axis, r.w, r.h);
        EXPECT_EQ(xy(p), (std::vector<double>{r.rw, r.rh})) << r.ratio << " " << r.w << "x" << r.h;
    }
    auto into = make<VorPoint>();
    EXPECT_EQ(U::applyResize(0, 1, 5, 6, into), into);

    auto bounds = runtime::AnonObject::make();
    bounds->set("min_width", Value(20));
    bounds->set("min_height", Value(5));
    bounds->set("max_width", Value(100));
    bounds->set("max_height", Value(100));
    auto clamped = U::conformToBounds(platform::geom::Point(10, 10), Value(bounds));
    EXPECT_EQ(clamped.x, 20);
    EXPECT_EQ(clamped.y, 10);
    // The minimum now exceeds the maximum. The size is raised to 50 and then cut to 30, so the
    // maximum wins.
    bounds->set("min_width", Value(50));
    bounds->set("max_width", Value(30));
    EXPECT_EQ(U::conformToBounds(platform::geom::Point(10, 10), Value(bounds)).x, 30);
    EXPECT_EQ(U::conformToBounds(platform::geom::Point(10, 10), Value()).x, 10);
    // A bounds object without the fields reads 0 for each: the maxima pull the size to 0.
    EXPECT_EQ(U::conformToBounds(platform::geom::Point(10, 10), Value(runtime::AnonObject::make())).x, 0);
}

TEST_F(UGeometryTest, DirectionsOverlapsAndCells) {
    // Gives the signs of first minus second: 10 - 5 gives 1 and 0 - 3 gives -1.
    EXPECT_EQ(xy(U::obj_direction(box(10, 0, 1, 1), box(5, 3, 1, 1))), (std::vector<double>{1, -1}));
    EXPECT_EQ(xy(U::obj_direction(box(5, 0, 1, 1), box(5, 3, 1, 1))), (std::vector<double>{0, -1}));
    EXPECT_EQ(xy(U::obj_direction(box(5, 3, 1, 1), box(5, 3, 1, 1))), (std::vector<double>{0, 0}));

    // Boxes that only touch count as overlapping; a gap of 0.5 does not.
    EXPECT_TRUE(U::aabb_test(box(0, 0, 10, 10), box(10, 0, 10, 10)));
    EXPECT_FALSE(U::aabb_test(box(0, 0, 10, 10), box(10.5, 0, 10, 10)));
    EXPECT_FALSE(U::aabb_test(box(0, 0, 10, 10), box(0, 10.5, 10, 10)));
    // The multipliers scale the sizes before the test: doubled boxes bridge the 0.5 gap, and
    // halved ones no longer touch.
    EXPECT_TRUE(U::aabb_test_mult(box(0, 0, 10, 10), box(10.5, 0, 10, 10), 2, 2));
    EXPECT_FALSE(U::aabb_test_mult(box(0, 0, 10, 10), box(10, 0, 10, 10), 0.5, 0.5));
    EXPECT_FALSE(U::aabb_test(nullptr, box(0, 0, 1, 1)));

    struct Circle {
        double a, b, c, d, e, f;
        bool meet;
    };
    // Circles meet when the sum of the radii reaches the distance of the centres.
    const Circle circles[] = {{0, 0, 3, 5, 0, 3, true}, {0, 0, 2, 5, 0, 3, true}, {0, 0, 1, 5, 0, 3, false},
                              {0, 0, 0, 0, 0, 0, true}};
    // With centres 5 apart, radii 2 + 3 just touch and 1 + 3 fall short.
    for (const auto& c : circles) EXPECT_EQ(U::circle_test(c.a, c.b, c.c, c.d, c.e, c.f), c.meet) << c.c;
    // The distance is exactly 5, as in a 3-4-5 triangle, so a point on the rim counts as inside.
    EXPECT_TRUE(U::point_circle_test(3, 4, 0, 0, 5));
    EXPECT_FALSE(U::point_circle_test(3, 4.1, 0, 0, 5));

    // Both corners are included and the cells come row by row, x changing fastest. A start beyond
    // the end gives an empty list.
    auto cells = U::getLocList(0, 0, 1, 1);
    std::vector<std::vector<double>> got;
    for (auto& p : cells) got.push_back(xy(p));
    EXPECT_EQ(got, (std::vector<std::vector<double>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_TRUE(U::getLocList(2, 0, 1, 1).empty());

    auto& m = U::getMatrix();
    // The addresses are equal, so callers share one matrix and a change made by one is seen by the
    // others.
    EXPECT_EQ(&m, &U::getMatrix());
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.tx, 0);
}

}  // namespace
