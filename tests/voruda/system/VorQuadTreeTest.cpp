/*
 * Checks the quad tree behind `VorG::overlap` and `VorG::collide`: how nodes split, where objects
 * are stored, which are left out, and how trees and list nodes return to their free lists. Larger
 * cases compare the reported pairs with a brute-force search over the same objects, so they need
 * no fixed list of answers. Trees and lists share static state such as the divisions, the smallest
 * size and the free lists. A test that builds a tree by hand must therefore set the divisions
 * first and destroy the root at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Ref.h"
#include "tests/support/GridTilemap.h"
#include "tests/support/TilemapFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorLinkedList.h"
#include "voruda/system/VorQuadTree.h"

using runtime::make;
using runtime::Ref;
using testsupport::GridTilemap;
using voruda::VorBasic;
using voruda::VorG;
using voruda::VorObject;
using voruda::group::VorTypedGroup;
using voruda::system::VorLinkedList;
using voruda::system::VorQuadTree;

namespace {

class VorQuadTreeTest : public testsupport::TilemapFixture {
protected:
    void SetUp() override {
        TilemapFixture::SetUp();
        VorG::worldBounds->set(0, 0, 400, 300);
    }
};

// The objects of a node's list A, in order.
std::vector<Ref<VorObject>> listA(const VorQuadTree& node) {
    std::vector<Ref<VorObject>> out;
    // A list can end in a node that has no object, so the walk stops there as well as at null, and
    // an empty list gives an empty result.
    for (Ref<VorLinkedList> n = node._headA; n && n->object; n = n->next) out.push_back(n->object);
    return out;
}

Ref<VorQuadTree> rootWith(double w, double h, int32_t divisions, const Ref<VorBasic>& content) {
    // Must come before `recycle`, which works out the smallest splittable size from it. The caller
    // has to destroy the root that is returned.
    VorQuadTree::divisions = divisions;
    auto root = VorQuadTree::recycle(0, 0, w, h);
    root->load(content);
    return root;
}

using Pair = std::pair<const VorObject*, const VorObject*>;
// Ordered by address, so the pair is the same whichever object a callback receives first.
Pair pairOf(const VorObject* a, const VorObject* b) { return a < b ? Pair{a, b} : Pair{b, a}; }

bool strictlyOverlap(const VorObject& a, const VorObject& b) {
    // Strict comparisons: 0 to 10 and 10 to 20 share an edge but no area and do not overlap.
    return a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y && a.y < b.y + b.height;
}
bool inWorld(const VorObject& o) {
    const auto& w = *VorG::worldBounds;
    // The same strict test against the world, so an object lying along the outside of its edge is
    // not in it.
    return o.x + o.width > w.x && o.x < w.x + w.width && o.y + o.height > w.y && o.y < w.y + w.height;
}

// Objects at rest, some reaching past the world's edges, from a seeded generator.
std::vector<Ref<VorObject>> scatter(std::mt19937& random, int count) {
    // The range is wider than the 400 by 300 world, so some objects straddle an edge and others
    // miss the world: at x = -30 with a width of 20, the right edge is at -10.
    std::uniform_real_distribution<double> x(-30, 410), y(-30, 310), size(4, 45);
    std::vector<Ref<VorObject>> out;
    // The compiler may evaluate the four draws in a different order, so the same seed can give
    // other rectangles elsewhere. Expected pairs are computed from the objects themselves, so the
    // tests do not depend on it.
    for (int i = 0; i < count; ++i) out.push_back(make<VorObject>(x(random), y(random), size(random), size(random)));
    return out;
}

std::set<Pair> bruteForce(const std::vector<Ref<VorObject>>& a, const std::vector<Ref<VorObject>>& b, bool one) {
    std::set<Pair> pairs;
    // With `one` set, both lists must be the same one, and starting at i + 1 leaves out self-pairs
    // and mirrored pairs: three objects give 3 combinations instead of 9.
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = one ? i + 1 : 0; j < b.size(); ++j)
            if (inWorld(*a[i]) && inWorld(*b[j]) && strictlyOverlap(*a[i], *b[j])) pairs.insert(pairOf(a[i].get(), b[j].get()));
    return pairs;
}

// The pairs only one of the two sets holds, as rectangles, for a readable failure.
std::string differences(const std::set<Pair>& found, const std::set<Pair>& expected) {
    auto describe = [](const VorObject* o) {
        return "(" + std::to_string(o->x) + "," + std::to_string(o->y) + " " + std::to_string(o->width) + "x" +
               std::to_string(o->height) + ")";
    };
    std::string out;
    // The two directions are listed apart: an extra pair points to a test that is too generous, a
    // missing one to an object stored in the wrong nodes.
    for (const Pair& p : found)
        if (!expected.count(p)) out += "extra " + describe(p.first) + describe(p.second) + "\n";
    for (const Pair& p : expected)
        if (!found.count(p)) out += "missing " + describe(p.first) + describe(p.second) + "\n";
    return out;
}

Ref<VorTypedGroup> groupOf(const std::vector<Ref<VorObject>>& objects, std::size_t from, std::size_t to) {
    auto g = make<VorTypedGroup>();
    // Takes the half-open range from `from` up to but not including `to`, so two calls sharing a
    // bound split the list without a gap or a repeat.
    for (std::size_t i = from; i < to; ++i) g->add(objects[i]);
    return g;
}

// What VorG::overlap is given (one group, or two) and the pairs it must report.
struct OverlapCase {
    const char* name;
    // A null `second` asks for the first group to be tested against itself.
    Ref<VorBasic> first, second;
    std::set<Pair> expected;
};

// Each case's pairs found, against those expected; never an object with itself.
void expectPairs(const std::vector<OverlapCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<Pair> found;
        const bool result = VorG::overlap(c.first, c.second, [&](const Ref<VorObject>& x, const Ref<VorObject>& y) {
            EXPECT_NE(x, y);
            // A set merges repeated reports, so a pair notified twice goes unseen here;
            // ProcessDecidesAndNotifyFollows counts the calls instead.
            found.insert(pairOf(x.get(), y.get()));
        });
        EXPECT_EQ(differences(found, c.expected), "");
        // The return value has to agree with the callbacks: true exactly when there is a pair to
        // report.
        EXPECT_EQ(result, !c.expected.empty());
    }
}

}  // namespace

TEST_F(VorQuadTreeTest, SmallestSplittableSizeAndWhichNodesSplit) {
    auto corner = make<VorObject>(1, 1, 1, 1);
    auto root = rootWith(500, 290, 6, corner);
    // This agrees with (500 + 290) / (2 × 6) = 65.8 rounded down. With a single division, as at
    // the end of the test, it is 790 / 2 = 395.
    EXPECT_EQ(VorQuadTree::_min, 65);
    std::vector<std::pair<double, bool>> chain;  // width and whether the node splits
    // The object near the origin falls into the north-west quadrant at each level, so following
    // that child visits the whole chain. The width halves from 500 to 62.5, which is below 65, as
    // is the height of 36.25 there, and the splitting stops.
    for (VorQuadTree* n = root.get(); n; n = n->_northWestTree.get()) chain.emplace_back(n->width, n->_canSubdivide);
    EXPECT_EQ(chain, (std::vector<std::pair<double, bool>>{{500, true}, {250, true}, {125, true}, {62.5, false}}));
    EXPECT_EQ(listA(*root->_northWestTree->_northWestTree->_northWestTree), std::vector<Ref<VorObject>>{corner});
    EXPECT_TRUE(listA(*root).empty());
    root->destroy();

    // Divisions below 1 count as 1.
    rootWith(500, 290, 0, nullptr)->destroy();
    EXPECT_EQ(VorQuadTree::_min, 395);
}

TEST_F(VorQuadTreeTest, InsertionByTheEdges) {
    auto onMidline = make<VorObject>(10, 10, 40, 10);  // right edge on the vertical midline
    auto root = rootWith(100, 100, 4, onMidline);     // splits down to 25 × 25
    // The object ends exactly at x = 50, where the eastern half begins, so it does not enter it.
    // Inside the north-west quadrant it spans 10 to 50 across the midline at 25, and is therefore
    // listed in both northern leaves.
    EXPECT_FALSE(root->_northEastTree);
    ASSERT_TRUE(root->_northWestTree);
    EXPECT_EQ(listA(*root->_northWestTree->_northWestTree), std::vector<Ref<VorObject>>{onMidline});
    EXPECT_EQ(listA(*root->_northWestTree->_northEastTree), std::vector<Ref<VorObject>>{onMidline});
    EXPECT_FALSE(root->_northWestTree->_southWestTree);
    root->destroy();

    auto quadrant = make<VorObject>(50, 0, 50, 50);
    root = rootWith(100, 100, 4, quadrant);
    ASSERT_TRUE(root->_northEastTree);
    // The object fills this quadrant completely, so it is kept at the quadrant's own node instead
    // of being passed down to four children.
    EXPECT_EQ(listA(*root->_northEastTree), std::vector<Ref<VorObject>>{quadrant});
    EXPECT_FALSE(root->_northEastTree->_northWestTree);
    EXPECT_FALSE(root->_northWestTree);
    EXPECT_FALSE(root->_southEastTree);
    root->destroy();

    // Covering the root: in its list, and copied into every quadrant made after it.
    auto group = make<VorTypedGroup>();
    auto cover = make<VorObject>(-5, -5, 200, 200);
    auto small = make<VorObject>(60, 60, 5, 5);
    // The covering object has to go in first: a quadrant receives the copy when it is made, and
    // `small` is what causes the quadrants to be made. That also explains why `cover` comes first
    // in the leaf's list.
    group->add(cover);
    group->add(small);
    root = rootWith(100, 100, 4, group);
    EXPECT_EQ(listA(*root), std::vector<Ref<VorObject>>{cover});
    EXPECT_EQ(listA(*root->_southEastTree->_northWestTree), (std::vector<Ref<VorObject>>{cover, small}));
    root->destroy();
}

TEST_F(VorQuadTreeTest, ObjectsLeftOut) {
    auto outside = make<VorObject>(150, 150, 10, 10);
    auto touching = make<VorObject>(100, 10, 10, 10);  // only shares the root's right edge
    auto gone = make<VorObject>(10, 10, 10, 10);
    gone->set_exists(false);
    auto solidless = make<VorObject>(10, 10, 10, 10);
    solidless->set_allowCollisions(VorObject::NONE);
    auto hiddenGroup = make<VorTypedGroup>();
    // The member itself exists and is solid; it is left out because the group around it does not
    // exist.
    hiddenGroup->add(make<VorObject>(10, 10, 10, 10));
    hiddenGroup->set_exists(false);
    auto group = make<VorTypedGroup>();
    for (Ref<VorBasic> m : std::vector<Ref<VorBasic>>{outside, touching, gone, solidless, hiddenGroup})
        group->add(m);
    // A plain basic object has no rectangle to place in the tree.
    group->add(make<VorBasic>());
    auto root = rootWith(100, 100, 4, group);
    EXPECT_TRUE(listA(*root).empty());
    // An object that is left out must not create quadrants on its way either.
    EXPECT_FALSE(root->_northWestTree || root->_northEastTree || root->_southEastTree || root->_southWestTree);
    root->destroy();

    // The loaded group itself is walked even when it does not exist.
    auto top = make<VorTypedGroup>();
    top->add(make<VorObject>(10, 10, 5, 5));
    top->add(make<VorObject>(12, 12, 5, 5));
    top->set_exists(false);
    EXPECT_TRUE(VorG::overlap(top));
}

TEST_F(VorQuadTreeTest, PoolsRiseAndFall) {
    auto group = make<VorTypedGroup>();
    // The objects run along a diagonal from (1, 1) to (281, 211), so they fall into different
    // quadrants and force the tree to grow.
    for (int i = 0; i < 8; ++i) group->add(make<VorObject>(i * 40.0 + 1, i * 30.0 + 1, 20, 20));
    EXPECT_EQ(VorQuadTree::_NUM_CACHED_QUAD_TREES, 0);
    // The tree is built, used and given back within this call, so afterwards the free lists hold
    // all it needed.
    VorG::overlap(group);
    const int32_t trees = VorQuadTree::_NUM_CACHED_QUAD_TREES;
    const int32_t nodes = VorLinkedList::_NUM_CACHED_VOR_LIST;
    EXPECT_GT(trees, 1);
    EXPECT_GT(nodes, 2);
    // A second test takes everything from the free lists and gives it all back.
    VorQuadTree::divisions = VorG::worldDivisions;
    // Uses the same bounds and divisions as the overlap above, so that the tree has the same shape
    // and the counts can be compared.
    auto root = VorQuadTree::recycle(0, 0, 400, 300);
    EXPECT_EQ(VorQuadTree::_NUM_CACHED_QUAD_TREES, trees - 1);
    // A new tree node takes two list nodes along with itself, one for each of its two lists.
    EXPECT_EQ(VorLinkedList::_NUM_CACHED_VOR_LIST, nodes - 2);
    root->load(group);
    // Loading reuses what the free lists hold; a count below zero would mean that more was taken
    // than was there.
    EXPECT_GE(VorQuadTree::_NUM_CACHED_QUAD_TREES, 0);
    EXPECT_GE(VorLinkedList::_NUM_CACHED_VOR_LIST, 0);
    root->execute();
    root->destroy();
    root->destroy();  // harmless
    // Equal counts after the second `destroy` show that nothing was lost and that nothing was
    // returned twice.
    EXPECT_EQ(VorQuadTree::_NUM_CACHED_QUAD_TREES, trees);
    EXPECT_EQ(VorLinkedList::_NUM_CACHED_VOR_LIST, nodes);
    VorQuadTree::clearCache();
    VorLinkedList::clearCache();
    EXPECT_EQ(VorQuadTree::_NUM_CACHED_QUAD_TREES, 0);
    EXPECT_EQ(VorLinkedList::_NUM_CACHED_VOR_LIST, 0);
}

TEST_F(VorQuadTreeTest, LongListGoesBackWithoutRecursion) {
    auto head = VorLinkedList::recycle();
    auto tail = head;
    // Long enough that one nested call for each node would be likely to exhaust the stack.
    for (int i = 0; i < 200000; ++i) {
        tail->next = VorLinkedList::recycle();
        tail = tail->next;
    }
    head->destroy();
    // The 200000 nodes added in the loop, plus the head.
    EXPECT_EQ(VorLinkedList::_NUM_CACHED_VOR_LIST, 200001);
    EXPECT_EQ(VorLinkedList::_cachedListsHead, head);
    // The whole chain was released, down to its far end, and not just the node `destroy` was
    // called on.
    EXPECT_FALSE(tail->exists);
    // The head is already on the free list, so another `destroy` must change neither the list nor
    // the count.
    head->destroy();
    EXPECT_EQ(VorLinkedList::_NUM_CACHED_VOR_LIST, 200001);
}

TEST_F(VorQuadTreeTest, ProcessDecidesAndNotifyFollows) {
    auto a = make<VorObject>(10, 10, 10, 10);
    auto b = make<VorObject>(15, 15, 10, 10);
    auto group = make<VorTypedGroup>();
    group->add(a);
    group->add(b);
    int notified = 0;
    auto notify = [&](const Ref<VorObject>&, const Ref<VorObject>&) { ++notified; };
    // The process callback has the last word: when it refuses the pair, notify is not called and
    // the result is false, although the rectangles overlap.
    EXPECT_FALSE(VorG::overlap(group, nullptr, notify, [](const Ref<VorObject>&, const Ref<VorObject>&) {
        return false;
    }));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(VorG::overlap(group, group, notify));
    EXPECT_EQ(notified, 1);  // the same group twice is one list: the pair once
    EXPECT_TRUE(VorG::overlap(group));
    b->set_x(40);
    // The last position has to move too. The test covers the path from the last position to the
    // present one, and from x = 15 to 40 that path would still touch `a`, which spans 10 to 20.
    b->last->set(40, 15);
    EXPECT_FALSE(VorG::overlap(group));
    // Swept: b passed through a during this step.
    b->last->set(0, 15);
    // With the last x at 0, the path of `b` runs from 0 to 50 and crosses `a`, although the two
    // rectangles no longer overlap.
    EXPECT_TRUE(VorG::overlap(group));
}

TEST_F(VorQuadTreeTest, FindsTheSamePairsAsBruteForce) {
    std::mt19937 random(7);
    auto objects = scatter(random, 90);
    auto map = mapOf({"....", ".#.."});
    map->setPosition(180, 120);
    map->last->set(180, 120);  // at rest there
    // The map takes part as one rectangle: the brute-force search looks at its position and size
    // and not at which tiles are solid.
    objects.push_back(map);
    const std::size_t half = objects.size() / 2;
    std::vector<Ref<VorObject>> a(objects.begin(), objects.begin() + half), b(objects.begin() + half, objects.end());

    // The first 30 objects sit in a plain subgroup and the rest, with the map, in a sprite group.
    // Together they are the same objects as in the flat group, so the same pairs are expected.
    auto nested = make<VorTypedGroup>();
    nested->add(groupOf(objects, 0, 30));
    auto inner = groupOf(objects, 30, objects.size());
    auto sprites = make<voruda::group::VorTypedSpriteGroup>();
    sprites->group = inner;
    nested->add(sprites);

    auto whole = groupOf(objects, 0, objects.size());
    const std::vector<OverlapCase> cases = {
        {"one group", groupOf(objects, 0, objects.size()), nullptr, bruteForce(objects, objects, true)},
        {"two groups", groupOf(objects, 0, half), groupOf(objects, half, objects.size()), bruteForce(a, b, false)},
        {"nested groups and a sprite group", nested, nullptr, bruteForce(objects, objects, true)},
        {"the same group twice", whole, whole, bruteForce(objects, objects, true)},
    };
    expectPairs(cases);
    // Guards against a layout with hardly any overlaps, in which the comparison would pass without
    // proving much.
    for (const auto& c : cases) EXPECT_GT(c.expected.size(), 10u) << c.name;
}

TEST_F(VorQuadTreeTest, CallbacksMayRunTheirOwnTests) {
    std::mt19937 random(11);
    auto objects = scatter(random, 60);
    auto all = groupOf(objects, 0, objects.size());
    // These two span 5 to 15 and 8 to 18 and overlap, while `apart` is far away, so the results
    // inside the callback are known beforehand.
    auto pairA = groupOf({make<VorObject>(5, 5, 10, 10)}, 0, 1);
    auto pairB = groupOf({make<VorObject>(8, 8, 10, 10)}, 0, 1);
    auto apart = groupOf({make<VorObject>(300, 200, 5, 5)}, 0, 1);
    std::set<Pair> found;
    int inner = 0;
    VorG::overlap(all, nullptr, [&](const Ref<VorObject>& x, const Ref<VorObject>& y) {
        found.insert(pairOf(x.get(), y.get()));
        // The inner tests build and release their own trees while the outer one is still being
        // walked. They use the same free lists and static settings, so a node released too early
        // or a setting not put back would show as missing or extra pairs below.
        EXPECT_TRUE(VorG::overlap(pairA, pairB));
        EXPECT_FALSE(VorG::collide(pairA, apart));
        ++inner;
    });
    EXPECT_GT(inner, 0);
    EXPECT_EQ(differences(found, bruteForce(objects, objects, true)), "");
}

TEST_F(VorQuadTreeTest, ReachedByName) {
    const runtime::Value facade(&VorG::staticClassInfo());
    auto a = make<VorObject>(10, 10, 10, 10);
    auto b = make<VorObject>(15, 15, 10, 10);
    // Single objects are accepted in place of groups, and the callbacks can be left out in a call
    // by name.
    EXPECT_TRUE(runtime::Reflect::callMethod(facade, "overlap", {runtime::Value(a), runtime::Value(b)}).asBool());
    b->set_x(30);
    // Without this, the path from 15 to 30 would still meet `a` and the call would not return
    // false.
    b->last->set(30, 15);
    EXPECT_FALSE(runtime::Reflect::callMethod(facade, "collide", {runtime::Value(a), runtime::Value(b)}).asBool());
}

// Worlds whose smallest splittable size comes out as 0, negative or meaningless: the tree stays
// small and finds what a brute-force check finds.
TEST_F(VorQuadTreeTest, DegenerateWorldsStayBounded) {
    // By the sum of the sides over twice the divisions, 790 / 800 and 10 / 12 both round down to
    // 0, infinite sides give infinity, and 2e12 / 12 is far beyond a 32-bit integer.
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double x, y, w, h;
        int32_t divisions;
        double spread, lo, hi;  // objects lie in [-spread, spread] with sides in [lo, hi]
    } cases[] = {
        {"500 x 290 with 400 divisions", 0, 0, 500, 290, 400, 260, 4, 45},
        {"5 x 5 with 6 divisions", 0, 0, 5, 5, 6, 4, 0.3, 2},
        {"infinite bounds", -inf, -inf, inf, inf, 6, 300, 4, 45},
        {"a world of 1e12", 0, 0, 1e12, 1e12, 6, 300, 4, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VorQuadTree::initStatics();
        VorG::worldBounds->set(c.x, c.y, c.w, c.h);
        // The divisions go through `VorG` here, because `VorG::overlap` takes them from there when
        // it sets up its own tree.
        VorG::worldDivisions = c.divisions;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> at(-c.spread, c.spread), side(c.lo, c.hi);
        std::vector<Ref<VorObject>> objects;
        for (int i = 0; i < 40; ++i)
            objects.push_back(make<VorObject>(at(random), at(random), side(random), side(random)));
        std::set<Pair> expected;
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                const VorObject &a = *objects[i], &b = *objects[j];
                // In the infinite world x + width is -inf + inf, which is NaN, and comparisons
                // with NaN are false. `inWorld` would reject all objects there, so the case is
                // answered directly: everything is inside.
                auto inside = [&](const VorObject& o) { return c.x == -inf || inWorld(o); };
                if (inside(a) && inside(b) && strictlyOverlap(a, b)) expected.insert(pairOf(&a, &b));
            }
        std::set<Pair> found;
        bool result = VorG::overlap(groupOf(objects, 0, objects.size()), nullptr,
                                    [&](const Ref<VorObject>& a, const Ref<VorObject>& b) {
                                        found.insert(pairOf(a.get(), b.get()));
                                    });
        // The tree's nodes are its work: bounded, whatever the world's size and divisions.
        EXPECT_LT(VorQuadTree::_NUM_CACHED_QUAD_TREES, 300000);
        EXPECT_EQ(differences(found, expected), "");
        EXPECT_EQ(result, !expected.empty());
        // An empty expectation would let a tree that finds nothing pass.
        EXPECT_FALSE(expected.empty());
    }
    // The smallest splittable size of a small world with many divisions is 1.
    VorQuadTree::divisions = 6;
    // A root works out the smallest size when it is taken, even if nothing is loaded. Here 10 / 12
    // would round down to 0, and a limit of 0 would let nodes split far too often.
    VorQuadTree::recycle(0, 0, 5, 5)->destroy();
    EXPECT_EQ(VorQuadTree::_min, 1);
    // NaN bounds hold nothing.
    VorG::worldBounds->set(0, 0, std::numeric_limits<double>::quiet_NaN(), 100);
    auto a = make<VorObject>(10, 10, 10, 10);
    auto b = make<VorObject>(15, 15, 10, 10);
    // The two objects do overlap each other, so the false result comes from the bounds alone.
    EXPECT_FALSE(VorG::overlap(a, b));
}

// The free lists of a large test go back at exit without deep recursion.
TEST_F(VorQuadTreeTest, LargeStepThenCleanExit) {
    // With the 400 by 300 world this gives 700 / 200, so nodes stop splitting at about 3 pixels.
    VorG::worldDivisions = 100;  // leaves of a few pixels: few pairs to compare
    auto group = make<VorTypedGroup>();
    // 400 columns spaced 1 apart and 250 rows spaced 1.2 apart. At a size of 0.5 no two objects
    // meet, and the last row, at 298.8, is still inside the world.
    for (int i = 0; i < 100000; ++i) group->add(make<VorObject>((i % 400) * 1.0, (i / 400) * 1.2, 0.5, 0.5));
    // The block runs in a child process, and `std::exit` destroys the static free lists there. A
    // stack overflow during that would end the child by a signal and not with code 0, while code 2
    // tells that the lists were too short for the check to mean anything.
    EXPECT_EXIT(
        {
            VorG::overlap(group);
            group = nullptr;
            std::exit(VorLinkedList::_NUM_CACHED_VOR_LIST > 100000 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
    // The child's work left nothing behind in this process, so the test is repeated here to fill
    // the free lists for the fixture's own teardown.
    VorG::overlap(group);
    EXPECT_GT(VorLinkedList::_NUM_CACHED_VOR_LIST, 100000);
}

// ---- Separation against a tilemap ---------------------------------------------------------------

namespace {

// Counts how often a map is asked to compare itself with an object, and otherwise behaves like its
// base, so that a test can tell whether the tiles were consulted at all.
struct CountingMap : GridTilemap {
    bool overlapsWithCallback(const Ref<VorObject>& object, const OverlapCallback& callback = {}, bool flip = false,
                              const Ref<voruda::math::VorPoint>& position = nullptr) override {
        ++calls;
        return GridTilemap::overlapsWithCallback(object, callback, flip, position);
    }
    int calls = 0;
};

Ref<CountingMap> countingMapOf(const std::vector<std::vector<int32_t>>& cells) {
    auto map = make<CountingMap>();
    map->loadMapFrom2DArray(cells, {}, 10, 10);
    return map;
}

}  // namespace

TEST_F(VorQuadTreeTest, ObjectsCollideWithTilemaps) {
    const struct {
        const char* name;
        bool mapFirst;
        double x, y, vx, vy;
        std::vector<std::vector<int32_t>> cells;
        double endX, endY;
        int32_t touching;
    } cases[] = {
        {"falling onto the floor", false, 11, 0, 0, 100, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, 11, 12, VorObject::DOWN},
        {"floor as the first argument", true, 11, 0, 0, 100, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, 11, 12,
         VorObject::DOWN},
        {"running into a wall", false, 1, 1, 100, 0, {{0, 0, 1}, {0, 0, 1}}, 12, 1, VorObject::RIGHT},
        {"wall as the first argument", true, 1, 1, 100, 0, {{0, 0, 1}, {0, 0, 1}}, 12, 1, VorObject::RIGHT},
    };
    // The object moves 100 × 0.05 = 5 pixels a step. Tiles are 10 pixels wide, so the floor in row
    // 2 starts at y = 20 and an 8 pixel object comes to rest at 12; the wall in column 2 stops it
    // at x = 12 in the same way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = countingMapOf(c.cells);
        auto o = make<VorObject>(c.x, c.y, 8, 8);
        o->velocity->set(c.vx, c.vy);
        int32_t touching = 0;
        for (int step = 0; step < 10; ++step) {
            o->update(0.05);
            // The order of the arguments must make no difference: the object is the one that is
            // moved, and the map stays where it is.
            if (c.mapFirst) VorG::collide(map, o);
            else VorG::collide(o, map);
            // Flags are gathered over all steps, so contact in one of them is enough, and a side
            // touched by mistake in any step is caught as well.
            touching |= o->touching;
        }
        EXPECT_DOUBLE_EQ(o->x, c.endX);
        EXPECT_DOUBLE_EQ(o->y, c.endY);
        EXPECT_EQ(touching, c.touching);
        EXPECT_GT(map->calls, 0);
    }

    // Two immovable objects are never handed to the tilemap.
    auto map = countingMapOf({{1, 1}});
    auto still = make<VorObject>(5, 0, 8, 8);
    still->set_immovable(true);
    // Coming from y = -5, the object has moved into the tiles, so there would be a collision to
    // resolve if one of the two could move.
    still->last->set(5, -5);
    EXPECT_FALSE(VorObject::separate(map, still));
    EXPECT_FALSE(VorObject::separate(still, map));
    EXPECT_EQ(map->calls, 0);
    // The touching flags alone are handed over, whatever the immovability.
    EXPECT_TRUE(VorObject::updateTouchingFlags(still, map));
    EXPECT_EQ(map->calls, 2);
}

// Objects on a whole-number lattice meet edge to edge, corner to corner and along part of an
// edge: only those that overlap with some area form a pair, in one group and in two groups of
// either order.
TEST_F(VorQuadTreeTest, ObjectsThatOnlyTouchAreNoPair) {
    std::mt19937 random(4242);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int touching = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<Ref<VorObject>> objects;
        // Positions are multiples of 8 and sizes multiples of 4, so edges often coincide, and
        // whole numbers this small are exact in a double: touching is true equality and not a near
        // miss.
        for (int i = 0; i < 48; ++i)
            objects.push_back(make<VorObject>(below(12) * 8, below(9) * 8, 8 * (1 + below(2)), 4 * (1 + below(4))));
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                const VorObject &a = *objects[i], &b = *objects[j];
                // The same test as `strictlyOverlap` but with the edges included, so pairs that
                // pass this one and fail the other are those that merely touch.
                const bool meets = a.x + a.width >= b.x && a.x <= b.x + b.width && a.y + a.height >= b.y &&
                                   a.y <= b.y + b.height;
                touching += meets && !strictlyOverlap(a, b);
            }
        const std::size_t half = objects.size() / 2;
        const std::vector<Ref<VorObject>> first(objects.begin(), objects.begin() + std::ptrdiff_t(half)),
            second(objects.begin() + std::ptrdiff_t(half), objects.end());
        // `pairOf` ignores order, so swapping the groups must give the same set, and both cases
        // share one expectation.
        expectPairs({
            {"one group", groupOf(objects, 0, objects.size()), nullptr, bruteForce(objects, objects, true)},
            {"first, second", groupOf(objects, 0, half), groupOf(objects, half, objects.size()),
             bruteForce(first, second, false)},
            {"second, first", groupOf(objects, half, objects.size()), groupOf(objects, 0, half),
             bruteForce(first, second, false)},
        });
    }
    // Shows that the rounds really produced touching pairs; with 48 objects there are 1128
    // combinations in each of the twelve rounds.
    EXPECT_GT(touching, 500);
}
