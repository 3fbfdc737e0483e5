/*
 * Checks rectangles stored as position and size but edited and compared by their edges. Emptiness,
 * a width or height of zero or less, runs through containment, intersection and union alike.
 */
#include <gtest/gtest.h>

#include "platform/geom/Rectangle.h"

using platform::geom::Point;
using platform::geom::Rectangle;

TEST(GeomRectangle, EdgesMoveIndependently) {
    Rectangle r(10, 20, 30, 40);
    EXPECT_EQ(r.get_right(), 40);
    EXPECT_EQ(r.get_bottom(), 60);
    EXPECT_EQ(r.get_bottomRight(), Point(40, 60));
    r.set_left(15);
    // Moving the left edge keeps the right one at 40, so the width shrinks to 25.
    EXPECT_EQ(r, Rectangle(15, 20, 25, 40));
    r.set_bottom(50);
    EXPECT_EQ(r, Rectangle(15, 20, 25, 30));
    r.set_topLeft({0, 0});
    // Both far edges stay at 40 and 50, so the size grows; set_size below keeps the corner
    // instead.
    EXPECT_EQ(r, Rectangle(0, 0, 40, 50));
    r.set_size({2, 3});
    EXPECT_EQ(r, Rectangle(0, 0, 2, 3));
}

TEST(GeomRectangle, ContainmentIsHalfOpen) {
    Rectangle r(0, 0, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{0, 0, true}, {9.99, 9.99, true}, {10, 5, false}, {5, 10, false},
                 {-0.01, 5, false}};
    for (auto c : cases) EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(r.containsRect({0, 0, 10, 10}));
    // Its right edge is 1 + 10 = 11, past 10. An equal rectangle is contained, but an empty one is
    // not, even when its position lies inside.
    EXPECT_FALSE(r.containsRect({1, 1, 10, 1}));
    EXPECT_FALSE(r.containsRect({1, 1, 0, 0}));
    EXPECT_FALSE(Rectangle(0, 0, 0, 5).contains(0, 0));
}

TEST(GeomRectangle, IntersectionAndUnion) {
    struct Case {
        Rectangle a, b, inter, uni;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, {0, 0, 15, 15}},
        // Touching edges share no area.
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}, {0, 0, 15, 10}},
        {{0, 0, 10, 10}, {2, 2, 2, 2}, {2, 2, 2, 2}, {0, 0, 10, 10}},
        // An empty operand takes no part in a union.
        {{0, 0, 10, 10}, {50, 50, 0, 0}, {0, 0, 0, 0}, {0, 0, 10, 10}},
        {{50, 50, -1, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.inter) << c.a.toString() << c.b.toString();
        EXPECT_EQ(c.b.intersection(c.a), c.inter);
        // Ties the two methods together: intersects must be true exactly when the intersection has
        // area. Rectangles without a common area must yield all zeros, not merely some empty
        // rectangle.
        EXPECT_EQ(c.a.intersects(c.b), !c.inter.isEmpty());
        EXPECT_EQ(c.a.unionWith(c.b), c.uni) << c.a.toString() << c.b.toString();
    }
}

TEST(GeomRectangle, InflateOffsetEmpty) {
    Rectangle r(10, 10, 4, 4);
    r.inflate(1, 2);
    // Inflating moves every edge outwards, so the size grows by twice the amount: 4 + 2 × 1 = 6
    // and 4 + 2 × 2 = 8.
    EXPECT_EQ(r, Rectangle(9, 8, 6, 8));
    r.offsetPoint({1, 1});
    EXPECT_EQ(r, Rectangle(10, 9, 6, 8));
    EXPECT_FALSE(r.isEmpty());
    r.setEmpty();
    EXPECT_TRUE(r.isEmpty());
    // Emptying clears the position as well as the size.
    EXPECT_EQ(r, Rectangle());
}
