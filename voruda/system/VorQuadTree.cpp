/*
 * Finds overlapping pairs by sorting objects into a tree of quadrants and comparing only those
 * that share a node. A root is obtained from recycle, filled by load, walked by execute and handed
 * back by destroy; load sets the callbacks and list mode that execute reads. The object being
 * placed, the walk's position, the hulls and _min are statics shared by all trees, so work on two
 * trees must not be interleaved unless WalkState saves and restores them. A node's lists also hold
 * what its ancestors hold, which is why execute never compares across levels.
 */
#include "voruda/system/VorQuadTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Trace.h"
#include "voruda/VorObject.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/system/VorLinkedList.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::system {

using runtime::Ref;

int32_t VorQuadTree::divisions = 0;
double VorQuadTree::_min = 0;
Ref<VorObject> VorQuadTree::_object;
double VorQuadTree::_objectLeftEdge = 0;
double VorQuadTree::_objectTopEdge = 0;
double VorQuadTree::_objectRightEdge = 0;
double VorQuadTree::_objectBottomEdge = 0;
int32_t VorQuadTree::_list = A_LIST;
bool VorQuadTree::_useBothLists = false;
const VorQuadTree::ProcessSlot* VorQuadTree::_processingCallback = nullptr;
const VorQuadTree::NotifySlot* VorQuadTree::_notifyCallback = nullptr;
Ref<VorLinkedList> VorQuadTree::_iterator;
double VorQuadTree::_objectHullX = 0;
double VorQuadTree::_objectHullY = 0;
double VorQuadTree::_objectHullWidth = 0;
double VorQuadTree::_objectHullHeight = 0;
double VorQuadTree::_checkObjectHullX = 0;
double VorQuadTree::_checkObjectHullY = 0;
double VorQuadTree::_checkObjectHullWidth = 0;
double VorQuadTree::_checkObjectHullHeight = 0;
int32_t VorQuadTree::_NUM_CACHED_QUAD_TREES = 0;
Ref<VorQuadTree> VorQuadTree::_cachedTreesHead;

namespace {

// Appends to the list that ends at tail: the tail's free slot first, else a new node after it.
void append(Ref<VorLinkedList>& tail, const Ref<VorObject>& object) {
    // The tail is taken by reference and moves with the list: the first object fills the empty
    // node made by reset, the second gets a node of its own. The tail must stay the last node, or
    // its link would be overwritten and nodes lost.
    if (tail->object) {
        Ref<VorLinkedList> node = VorLinkedList::recycle();
        tail->next = node;
        tail = node;
    }
    tail->object = object;
}

// Whether NaN bounds were reported since the statics were last set.
bool quadTreeNaNBoundsReported = false;

// Every object a tree loads from an object or a group: existing members of groups and of their
// nested groups, objects that exist and collide.
template <class Visit>
void forEachLoadable(const Ref<VorBasic>& objectOrGroup, const Visit& visit) {
    if (!objectOrGroup) return;
    if (auto group = group::VorTypedGroup::resolveGroup(objectOrGroup)) {
        // Members are read at each index, so a list changed by a member is seen as it stands.
        for (int32_t i = 0; group->members && i < group->length; ++i) {
            if (static_cast<std::size_t>(i) >= group->members->size()) break;
            Ref<VorBasic> member = (*group->members)[static_cast<std::size_t>(i)];
            if (!member || !member->exists) continue;
            if (group::VorTypedGroup::resolveGroup(member)) forEachLoadable(member, visit);
            else if (auto object = runtime::cast<VorObject>(member)) visit(object);
        }
        return;
    }
    // Existence and collision flags are not tested here for a single object; both visitors, widen
    // and addSingle, test them themselves.
    if (auto object = runtime::cast<VorObject>(objectOrGroup)) visit(object);
}

// The far edge of a side that may be infinite: the whole line when it starts at minus infinity
// and has no end.
double quadTreeFarEdge(double start, double size) {
    // Plain addition would give NaN here, since minus infinity plus infinity has no value; any
    // other pair is summed, so 10 and 100 give 110.
    return start == -std::numeric_limits<double>::infinity() && size == std::numeric_limits<double>::infinity()
               ? size
               : start + size;
}

// The object's rectangle widened by its motion since the start of the step.
struct Hull {
    double x, y, width, height;
};
Hull sweptHull(const VorObject& o) {
    double lastX = o.last ? o.last->x : o.x;
    double lastY = o.last ? o.last->y : o.y;
    // An object that went from x 10 to x 4 with width 8 gets x 4 and width 8 + 6 = 14, covering
    // both positions. Without a last position the motion counts as zero.
    return {o.x < lastX ? o.x : lastX, o.y < lastY ? o.y : lastY, o.get_width() + std::fabs(o.x - lastX),
            o.get_height() + std::fabs(o.y - lastY)};
}

}  // namespace

// Copies the walk statics, with the callback slots as plain pointers, so the tree that owns the
// slots must stay alive until restore. The divisions setting and the free lists are left out.
VorQuadTree::WalkState VorQuadTree::WalkState::save() {
    WalkState s;
    s.min = _min;
    s.object = _object;
    s.objectLeftEdge = _objectLeftEdge;
    s.objectTopEdge = _objectTopEdge;
    s.objectRightEdge = _objectRightEdge;
    s.objectBottomEdge = _objectBottomEdge;
    s.list = _list;
    s.useBothLists = _useBothLists;
    s.processingCallback = _processingCallback;
    s.notifyCallback = _notifyCallback;
    s.iterator = _iterator;
    s.objectHull[0] = _objectHullX;
    s.objectHull[1] = _objectHullY;
    s.objectHull[2] = _objectHullWidth;
    s.objectHull[3] = _objectHullHeight;
    s.checkObjectHull[0] = _checkObjectHullX;
    s.checkObjectHull[1] = _checkObjectHullY;
    s.checkObjectHull[2] = _checkObjectHullWidth;
    s.checkObjectHull[3] = _checkObjectHullHeight;
    return s;
}

void VorQuadTree::WalkState::restore() {
    _min = min;
    // The references are moved out, so a saved state can be restored only once.
    _object = std::move(object);
    _objectLeftEdge = objectLeftEdge;
    _objectTopEdge = objectTopEdge;
    _objectRightEdge = objectRightEdge;
    _objectBottomEdge = objectBottomEdge;
    _list = list;
    _useBothLists = useBothLists;
    _processingCallback = processingCallback;
    _notifyCallback = notifyCallback;
    _iterator = std::move(iterator);
    _objectHullX = objectHull[0];
    _objectHullY = objectHull[1];
    _objectHullWidth = objectHull[2];
    _objectHullHeight = objectHull[3];
    _checkObjectHullX = checkObjectHull[0];
    _checkObjectHullY = checkObjectHull[1];
    _checkObjectHullWidth = checkObjectHull[2];
    _checkObjectHullHeight = checkObjectHull[3];
}

Ref<VorQuadTree> VorQuadTree::recycle(double x_, double y_, double width_, double height_,
                                      const Ref<VorQuadTree>& parent) {
    if (!_cachedTreesHead) return runtime::make<VorQuadTree>(x_, y_, width_, height_, parent);
    Ref<VorQuadTree> tree = _cachedTreesHead;
    _cachedTreesHead = tree->next;
    tree->next = nullptr;
    --_NUM_CACHED_QUAD_TREES;
    tree->reset(x_, y_, width_, height_, parent);
    return tree;
}

VorQuadTree::~VorQuadTree() {
    Ref<VorQuadTree> tree = std::move(next);
    while (tree && tree.use_count() == 1) {
        Ref<VorQuadTree> following = std::move(tree->next);
        tree = std::move(following);
    }
}

void VorQuadTree::clearCache() {
    Ref<VorQuadTree> tree = std::move(_cachedTreesHead);
    _cachedTreesHead = nullptr;
    while (tree) {
        Ref<VorQuadTree> following = std::move(tree->next);
        tree->next = nullptr;
        tree = std::move(following);
    }
    _NUM_CACHED_QUAD_TREES = 0;
}

void VorQuadTree::initStatics() {
    clearCache();
    VorLinkedList::initStatics();
    // A default-made state supplies the start values of the walk statics; divisions and the
    // warning flag are not in it and follow separately.
    WalkState{}.restore();
    divisions = 0;
    quadTreeNaNBoundsReported = false;
}

void VorQuadTree::construct(double x_, double y_, double width_, double height_, const Ref<VorQuadTree>& parent) {
    VorRect::construct(x_, y_, width_, height_);
    reset(x_, y_, width_, height_, parent);
}

void VorQuadTree::reset(double x_, double y_, double width_, double height_, const Ref<VorQuadTree>& parent) {
    exists = true;
    // Head and tail start as the same empty node, so the lists of a tree in use are not null.
    _headA = _tailA = VorLinkedList::recycle();
    _headB = _tailB = VorLinkedList::recycle();
    // A quadrant made late copies the parent's objects, because addToList could push them only
    // into quadrants that existed at the time. An empty head is skipped, as its single node holds
    // null.
    if (parent) {
        if (parent->_headA && parent->_headA->object)
            for (Ref<VorLinkedList> node = parent->_headA; node; node = node->next) append(_tailA, node->object);
        if (parent->_headB && parent->_headB->object)
            for (Ref<VorLinkedList> node = parent->_headB; node; node = node->next) append(_tailB, node->object);
    }
    _depth = parent ? parent->_depth + 1 : 0;
    // Only a root sets the size below which nodes stop splitting: 640 × 480 with 6 divisions gives
    // floor(1120 / 12) = 93. Divisions below 1 count as 1, which avoids dividing by zero, and the
    // result is at least 1. The depth and this value must be set before place, which reads both.
    if (!parent) _min = std::max(1.0, std::floor((width_ + height_) / (2.0 * std::max(1, divisions))));
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    place(x_, y_, width_, height_);
}

void VorQuadTree::place(double x_, double y_, double width_, double height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    // One side longer than _min is enough to split further, and the depth limit ends the splitting
    // however large the sides are.
    _canSubdivide = _depth < kMaxDepth && (width > _min || height > _min);
    _leftEdge = x;
    _rightEdge = x + width;
    _halfWidth = width * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y;
    _bottomEdge = y + height;
    _halfHeight = height * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

bool VorQuadTree::fitToContent(const Ref<VorBasic>& first, const Ref<VorBasic>& second) {
    if (std::isnan(x) || std::isnan(y) || std::isnan(width) || std::isnan(height)) {
        if (!quadTreeNaNBoundsReported)
            runtime::Trace::trace(runtime::Value("Warning: collision bounds of NaN hold no objects"),
                                  {"voruda/system/VorQuadTree.cpp", __LINE__, "VorQuadTree", "load", {}});
        quadTreeNaNBoundsReported = true;
        return false;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The inverted start values let the first object set all four edges; if no finite object is
    // found they stay inverted and the test further down returns false.
    double left = inf, top = inf, right = -inf, bottom = -inf;
    auto widen = [&](const Ref<VorObject>& o) {
        if (!o->exists || o->allowCollisions == VorObject::NONE) return;
        const double l = o->x, t = o->y, r = o->x + o->get_width(), b = o->y + o->get_height();
        if (!std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) || !std::isfinite(b)) return;
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    };
    forEachLoadable(first, widen);
    forEachLoadable(second, widen);
    // One pixel of margin, so that nothing lies on the new edges; never past the bounds.
    left = std::max(left - 1, x);
    top = std::max(top - 1, y);
    right = std::min(right + 1, quadTreeFarEdge(x, width));
    bottom = std::min(bottom + 1, quadTreeFarEdge(y, height));
    if (!(left < right && top < bottom)) return false;
    const int32_t divisor = std::max(1, divisions);
    // reset derived _min from the unfitted size, where an infinite side gives infinity and bars
    // any split, so it is worked out again before place. Content fitted to 202 × 102 with 6
    // divisions gives floor(304 / 12) = 25.
    _min = std::max(1.0, std::floor((right - left + bottom - top) / (2.0 * divisor)));
    place(left, top, right - left, bottom - top);
    return true;
}

void VorQuadTree::load(const Ref<VorBasic>& objectOrGroup1, const Ref<VorBasic>& objectOrGroup2,
                       NotifyCallback notifyCallback, ProcessCallback processCallback) {
    const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
    const bool holds = finite || fitToContent(objectOrGroup1, objectOrGroup2);
    if (holds) add(objectOrGroup1, A_LIST);
    if (objectOrGroup2) {
        if (holds) add(objectOrGroup2, B_LIST);
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    _notify = std::move(notifyCallback);
    _process = std::move(processCallback);
    // The statics point at this tree's own slots, so the tree must outlive the walk. A null
    // pointer tells overlapNode that there is nothing to call: with no process callback every
    // overlap counts.
    _notifyCallback = _notify ? &_notify : nullptr;
    _processingCallback = _process ? &_process : nullptr;
}

void VorQuadTree::add(const Ref<VorBasic>& objectOrGroup, int32_t list) {
    _list = list;
    forEachLoadable(objectOrGroup, [this](const Ref<VorObject>& object) { addSingle(object); });
}

void VorQuadTree::addSingle(const Ref<VorObject>& object) {
    if (!object->exists || object->allowCollisions == VorObject::NONE) return;
    _object = object;
    _objectLeftEdge = object->x;
    _objectTopEdge = object->y;
    _objectRightEdge = object->x + object->get_width();
    _objectBottomEdge = object->y + object->get_height();
    addObject();
}

VorQuadTree& VorQuadTree::quadrant(bool east, bool south) {
    Ref<VorQuadTree>& slot =
        east ? (south ? _southEastTree : _northEastTree) : (south ? _southWestTree : _northWestTree);
    // Quadrants are created on demand. In a node of 200 × 100 at the origin, the south-east one
    // starts at (100, 50) and measures 100 × 50; passing this node as parent lets it copy the
    // lists.
    if (!slot)
        slot = recycle(east ? _midpointX : _leftEdge, south ? _midpointY : _topEdge, _halfWidth, _halfHeight,
                       selfAs<VorQuadTree>());
    return *slot;
}

void VorQuadTree::addObject() {
    const double l = _objectLeftEdge, t = _objectTopEdge, r = _objectRightEdge, b = _objectBottomEdge;
    VorQuadTree* node = this;
    while (true) {
        VorQuadTree& n = *node;
        // An object covering the whole node would reach all four quadrants, so it is stored at
        // this level, as it is in a node that cannot split.
        if (!n._canSubdivide || (l <= n._leftEdge && r >= n._rightEdge && t <= n._topEdge && b >= n._bottomEdge)) {
            n.addToList();
            return;
        }
        // Strictly inside one half on each axis: down into that quadrant (west and north first).
        const bool west = l > n._leftEdge && r < n._midpointX, east = l > n._midpointX && r < n._rightEdge;
        // In a 100 × 100 node at the origin, x 10 to 20 and y 60 to 70 is west and south, so the
        // loop goes on in the south-west quadrant.
        const bool north = t > n._topEdge && b < n._midpointY, south = t > n._midpointY && b < n._bottomEdge;
        if ((west || east) && (north || south)) {
            node = &n.quadrant(!west, !north);
            continue;
        }
        // Straddling a midline or touching an edge: every quadrant the rectangle reaches, the
        // south-west one by this loop.
        const bool reachWest = r > n._leftEdge && l < n._midpointX, reachEast = r > n._midpointX && l < n._rightEdge;
        // With x 45 to 55 and y 10 to 20 in that node, both north quadrants get the object. One
        // that reaches no quadrant, being outside the root, is not stored.
        const bool reachNorth = b > n._topEdge && t < n._midpointY, reachSouth = b > n._midpointY && t < n._bottomEdge;
        if (reachWest && reachNorth) n.quadrant(false, false).addObject();
        if (reachEast && reachNorth) n.quadrant(true, false).addObject();
        if (reachEast && reachSouth) n.quadrant(true, true).addObject();
        if (!(reachWest && reachSouth)) return;
        node = &n.quadrant(false, true);
    }
}

void VorQuadTree::addToList() {
    // Adds here and in every quadrant that already exists, which keeps the lower lists complete;
    // quadrants made later copy in reset.
    append(_list == B_LIST ? _tailB : _tailA, _object);
    if (!_canSubdivide) return;
    for (VorQuadTree* q : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (q) q->addToList();
}

bool VorQuadTree::execute() {
    bool processed = false;
    if (_headA && _headA->object) {
        for (Ref<VorLinkedList> node = _headA; node; node = node->next) {
            _object = node->object;
            // With two lists each A object meets the whole B list. With one, it meets only the
            // nodes after it, so a, b, c give ab, ac, bc and no pair is tried twice within this
            // node.
            _iterator = _useBothLists ? _headB : node->next;
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator && _iterator->object &&
                overlapNode())
                processed = true;
        }
    }
    // Every quadrant is walked, whatever the answer so far.
    for (VorQuadTree* q : {_northWestTree.get(), _northEastTree.get(), _southEastTree.get(), _southWestTree.get()})
        if (q && q->execute()) processed = true;
    return processed;
}

bool VorQuadTree::overlapNode() {
    Hull own = sweptHull(*_object);
    _objectHullX = own.x;
    _objectHullY = own.y;
    _objectHullWidth = own.width;
    _objectHullHeight = own.height;
    bool overlapProcessed = false;
    while (_iterator) {
        Ref<VorObject> check = _iterator->object;
        // An object can be in both lists, hence the test against itself; existence and flags are
        // tested again because an earlier callback may have changed them.
        if (check && check != _object && check->exists && check->allowCollisions > 0) {
            Hull other = sweptHull(*check);
            _checkObjectHullX = other.x;
            _checkObjectHullY = other.y;
            _checkObjectHullWidth = other.width;
            _checkObjectHullHeight = other.height;
            // Strict comparisons on both axes: hulls that merely touch, such as 0 to 10 and 10 to
            // 20, do not overlap.
            if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
                _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
                _objectHullY + _objectHullHeight > _checkObjectHullY &&
                _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
                if (!_processingCallback || _processingCallback->call(_object, check)) {
                    overlapProcessed = true;
                    if (_notifyCallback) _notifyCallback->call(_object, check);
                }
            }
        }
        // A callback may have left this static null, in which case the walk ends.
        if (_iterator) _iterator = _iterator->next;
    }
    return overlapProcessed;
}

void VorQuadTree::destroy() {
    if (!exists) return;
    using util::VorDestroyUtil;
    _headA = VorDestroyUtil::destroy(_headA);
    _headB = VorDestroyUtil::destroy(_headB);
    // Destroying the head has already freed the tail, whose exists is then false, so its own
    // destroy returns at once.
    _tailA = VorDestroyUtil::destroy(_tailA);
    _tailB = VorDestroyUtil::destroy(_tailB);
    _northWestTree = VorDestroyUtil::destroy(_northWestTree);
    _northEastTree = VorDestroyUtil::destroy(_northEastTree);
    _southWestTree = VorDestroyUtil::destroy(_southWestTree);
    _southEastTree = VorDestroyUtil::destroy(_southEastTree);
    // The object reference goes so that the static does not keep it alive, and the callback
    // pointers go before the slots they refer to.
    _object = nullptr;
    _processingCallback = nullptr;
    _notifyCallback = nullptr;
    _process = nullptr;
    _notify = nullptr;
    exists = false;
    next = _cachedTreesHead;
    ++_NUM_CACHED_QUAD_TREES;
    _cachedTreesHead = selfAs<VorQuadTree>();
    VorRect::destroy();
}

runtime::ClassInfo& VorQuadTree::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorQuadTree", &math::VorRect::staticClassInfo());
        // The two list constants are exposed through getters alone, and no constructor is
        // registered.
        runtime::ClassBuilder<VorQuadTree>(i)
            .field("exists", &VorQuadTree::exists)
            .method("execute", &VorQuadTree::execute)
            .method("destroy", &VorQuadTree::destroy)
            .staticProperty("A_LIST", +[] { return A_LIST; })
            .staticProperty("B_LIST", +[] { return B_LIST; })
            .staticField("divisions", &VorQuadTree::divisions)
            .staticField("_min", &VorQuadTree::_min)
            .staticField("_NUM_CACHED_QUAD_TREES", &VorQuadTree::_NUM_CACHED_QUAD_TREES)
            .staticMethod("clearCache", &VorQuadTree::clearCache);
        return i;
    }();
    return info;
}

}  // namespace voruda::system
