#pragma once

#include <cstdint>
#include <functional>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda {
class VorBasic;
class VorObject;
}  // namespace voruda

namespace voruda::system {

class VorLinkedList;

// The broad phase of the overlap and collision tests. A root over the world rectangle is taken
// from the free list, one or two groups are loaded into it (each object into every node its
// rectangle reaches, down to nodes no larger than `_min`), the tree is walked once to hand every
// pair of objects whose swept rectangles overlap to the callbacks, and the whole tree goes back
// to the free list.
//
// The walk keeps its state in statics, so the recursive steps take no arguments. A callback may
// start another test: `WalkState` saves that state before the nested test and puts it back after
// it (VorG::overlap does so), so the outer walk goes on where it was.
//
// A pair that shares several nodes is reported once in each of them: callbacks can run more
// than once for one pair in one test.
class VorQuadTree : public math::VorRect {
    RUNTIME_CLASS(VorQuadTree)

public:
    using NotifyCallback = std::function<void(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    using ProcessCallback = std::function<bool(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    using NotifySlot = util::VorCallbackSlot<void(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;
    using ProcessSlot = util::VorCallbackSlot<bool(const runtime::Ref<VorObject>&, const runtime::Ref<VorObject>&)>;

    static constexpr int32_t A_LIST = 0;
    static constexpr int32_t B_LIST = 1;

    // Divisor of the smallest splittable size; a value below 1 counts as 1.
    static int32_t divisions;
    // The smallest splittable size: a node splits while a side is larger, never below 1.
    static double _min;
    // No node lies deeper than this below its root.
    static constexpr int32_t kMaxDepth = 32;
    static runtime::Ref<VorObject> _object;
    static double _objectLeftEdge;
    static double _objectTopEdge;
    static double _objectRightEdge;
    static double _objectBottomEdge;
    static int32_t _list;
    static bool _useBothLists;
    // The callbacks of the walk in progress, held by its root (so a nested test never replaces
    // a callback that is running).
    static const ProcessSlot* _processingCallback;
    static const NotifySlot* _notifyCallback;
    static runtime::Ref<VorLinkedList> _iterator;
    static double _objectHullX;
    static double _objectHullY;
    static double _objectHullWidth;
    static double _objectHullHeight;
    static double _checkObjectHullX;
    static double _checkObjectHullY;
    static double _checkObjectHullWidth;
    static double _checkObjectHullHeight;
    static int32_t _NUM_CACHED_QUAD_TREES;
    static runtime::Ref<VorQuadTree> _cachedTreesHead;

    // The walk statics of one test, moved out and back in around a nested test.
    struct WalkState {
        double min = 0;
        runtime::Ref<VorObject> object;
        double objectLeftEdge = 0, objectTopEdge = 0, objectRightEdge = 0, objectBottomEdge = 0;
        int32_t list = A_LIST;
        bool useBothLists = false;
        const ProcessSlot* processingCallback = nullptr;
        const NotifySlot* notifyCallback = nullptr;
        runtime::Ref<VorLinkedList> iterator;
        double objectHull[4] = {0, 0, 0, 0};
        double checkObjectHull[4] = {0, 0, 0, 0};

        static WalkState save();
        void restore();
    };

    // A tree from the free list (last in, first out), else a new one; reset to the arguments.
    static runtime::Ref<VorQuadTree> recycle(double x, double y, double width, double height,
                                             const runtime::Ref<VorQuadTree>& parent = nullptr);
    // Unlinks every free tree.
    static void clearCache();
    // The statics back to their start-up values, with empty free lists of trees and list nodes.
    static void initStatics();

    void construct(double x, double y, double width, double height, const runtime::Ref<VorQuadTree>& parent = nullptr);
    // Frees the rest of a free list that only this tree holds with a loop.
    ~VorQuadTree() override;

    // A new quadrant starts with copies of its parent's lists; a root fixes `_min`.
    void reset(double x, double y, double width, double height, const runtime::Ref<VorQuadTree>& parent = nullptr);
    // First into list A and, when present, second into list B. A null argument adds nothing.
    // A root over infinite bounds first shrinks to the box around the objects given (nothing lies
    // outside such bounds); NaN bounds hold nothing, and say so once.
    void load(const runtime::Ref<VorBasic>& objectOrGroup1, const runtime::Ref<VorBasic>& objectOrGroup2 = nullptr,
              NotifyCallback notifyCallback = {}, ProcessCallback processCallback = {});
    // An object, or every existing member of a group and of its nested groups; members that are
    // neither groups nor objects are skipped.
    void add(const runtime::Ref<VorBasic>& objectOrGroup, int32_t list);
    void addObject();
    void addToList();
    // True when any pair got past the process callback.
    bool execute();
    bool overlapNode();
    // The lists, the quadrants and the tree itself back to their free lists; a second call does
    // nothing. The tree does not go into the rectangle pool.
    void destroy() override;

    bool exists = false;
    bool _canSubdivide = false;
    runtime::Ref<VorLinkedList> _headA;
    runtime::Ref<VorLinkedList> _tailA;
    runtime::Ref<VorLinkedList> _headB;
    runtime::Ref<VorLinkedList> _tailB;
    runtime::Ref<VorQuadTree> _northWestTree;
    runtime::Ref<VorQuadTree> _northEastTree;
    runtime::Ref<VorQuadTree> _southEastTree;
    runtime::Ref<VorQuadTree> _southWestTree;
    double _leftEdge = 0;
    double _rightEdge = 0;
    double _topEdge = 0;
    double _bottomEdge = 0;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _midpointX = 0;
    double _midpointY = 0;
    // Levels below the root.
    int32_t _depth = 0;
    runtime::Ref<VorQuadTree> next;

private:
    // The callbacks given to load, owned by the root they were loaded into.
    ProcessSlot _process;
    NotifySlot _notify;

    void addSingle(const runtime::Ref<VorObject>& object);
    // The rectangle, its edges and whether it splits.
    void place(double x, double y, double width, double height);
    // Fits a root over non-finite bounds to what it is given; false when it holds nothing.
    bool fitToContent(const runtime::Ref<VorBasic>& first, const runtime::Ref<VorBasic>& second);
    // The quadrant on that side of each midline, made from the free list when missing.
    VorQuadTree& quadrant(bool east, bool south);
};

}  // namespace voruda::system
