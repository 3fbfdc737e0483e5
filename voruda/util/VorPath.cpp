/*
 * Steers an object along a node list. `start` stores the list and settings, and `restart` picks
 * the first index and direction; `update` then measures the distance to the current node, lets
 * `advancePath` snap the object and choose the next node, and has `calculateVelocity` aim at it.
 * Endings run through `onEnd`, which gives back the object's saved immovable setting. All paths
 * share `_point`, so its value holds only until other path code runs. A callback can detach or
 * restart a path in mid-step, hence the local strong references and the repeated checks of
 * `object`.
 */
#include "voruda/util/VorPath.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "voruda/VorObject.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::util {

using math::VorPoint;
using runtime::Ref;

VorPath::PointRef VorPath::_point;

void VorPath::initStatics() { _point = VorPoint::get(); }

void VorPath::construct(const NodeList& nodes) {
    if (nodes) _nodes = std::make_shared<Nodes>(*nodes);
}

VorPath* VorPath::reset() {
    autoCenter = true;
    return this;
}

VorPath* VorPath::setProperties(double speed_, int32_t mode, bool autoRotate) {
    speed = std::fabs(speed_);
    _mode = mode;
    _autoRotate = autoRotate;
    return this;
}

// The old list's made points are forgotten along with it: `destroy` then puts none of them back,
// as others who share that list may still be using them.
void VorPath::replaceList(NodeList nodes) {
    _nodes = std::move(nodes);
    _madeNodes.clear();
}

VorPath* VorPath::start(const NodeList& nodes, double speed_, int32_t mode, bool autoRotate,
                        bool nodesAsReference) {
    if (nodes && nodes != _nodes) replaceList(nodesAsReference ? nodes : std::make_shared<Nodes>(*nodes));
    setProperties(speed_, mode, autoRotate);
    if (!_nodes->empty()) restart();
    return this;
}

VorPath* VorPath::restart() {
    finished = false;
    _firstUpdate = true;
    active = !_nodes->empty();
    if (!active) return this;
    // Only these two modes begin at the far end: with four nodes they start at index 3 and step by
    // -1, whereas YOYO starts at 0 and turns round later.
    if ((_mode & BACKWARD) || (_mode & LOOP_BACKWARD)) {
        nodeIndex = static_cast<int32_t>(_nodes->size()) - 1;
        _inc = -1;
    } else {
        nodeIndex = 0;
        _inc = 1;
    }
    return this;
}

VorPath* VorPath::setNode(int32_t index) {
    int32_t lastIndex = static_cast<int32_t>(_nodes->size()) - 1;
    if (index > lastIndex) index = lastIndex;
    // The lower bound is applied last, so an empty list, whose lastIndex is -1, gives index 0
    // rather than -1.
    if (index < 0) index = 0;
    nodeIndex = index;
    // With four nodes in FORWARD mode, setNode(1) puts the object on node 1 and leaves nodeIndex
    // at 2; setNode(3) ends the path and runs onComplete.
    advancePath(true);
    return this;
}

VorPath::PointRef VorPath::nodeAt(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _nodes->size()) return nullptr;
    return (*_nodes)[static_cast<std::size_t>(index)];
}

// With autoCenter the position is the middle of the object: x 10 and width 8 give 14.
// `advancePath` subtracts the same half sizes, so a snapped object measures as lying on its node.
void VorPath::takeReferencePosition(const VorObject& o) {
    if (!_point) _point = VorPoint::get();
    double cx = autoCenter ? o.get_width() * 0.5 : 0;
    double cy = autoCenter ? o.get_height() * 0.5 : 0;
    _point->set(o.x + cx, o.y + cy);
}

void VorPath::update(double elapsed) {
    // A completion callback may drop the last reference to this path: it stays alive for the step.
    Ref<VorPath> self = selfAs<VorPath>();
    Ref<VorObject> o = object.lock();
    if (!o) return;
    if (_firstUpdate) {
        _wasObjectImmovable = o->immovable;
        o->set_immovable(true);
        _firstUpdate = false;
    }
    PointRef node = nodeAt(nodeIndex);
    if (!node) {
        // The list lost the node this path was heading for.
        cancel();
        return;
    }
    takeReferencePosition(*o);
    double dx = node->x - _point->x;
    double dy = node->y - _point->y;
    double step = speed * elapsed;
    bool horizontalOnly = (_mode & HORIZONTAL_ONLY) != 0;
    bool verticalOnly = (_mode & VERTICAL_ONLY) != 0;
    bool arrived;
    // Arrival means less than one step away: at speed 100 and elapsed 0.02 the step is 2, so a
    // distance of 1.5 arrives and 2 does not. A single-axis mode measures that axis alone, since
    // the other coordinate may never match.
    if (horizontalOnly) arrived = std::fabs(dx) < step;
    else if (verticalOnly) arrived = std::fabs(dy) < step;
    else arrived = std::sqrt(dx * dx + dy * dy) < step;
    if (arrived) {
        node = advancePath(true);
        // A callback that detached this path, or gave its object another one, ends its step.
        if (object.lock() != o) return;
    }

    if (speed == 0) return;
    // Measured again because `advancePath` may have moved the object, and a callback may have
    // overwritten the shared point.
    takeReferencePosition(*o);
    if (node) {
        // The object already lies on the node, as after snapping in a one-node loop, so there is
        // no direction to aim in and it stands still.
        if (std::fabs(_point->x - node->x) < 1e-7 && std::fabs(_point->y - node->y) < 1e-7) {
            if (o->velocity) o->velocity->set(0, 0);
        } else {
            calculateVelocity(node, horizontalOnly, verticalOnly);
        }
    }
    if (_autoRotate) {
        o->angularVelocity = 0;
        o->angularAcceleration = 0;
        o->set_angle(angle);
    }
    // A restart from onComplete has cleared `finished` by now, so that path is not cancelled;
    // otherwise `cancel` stops the object.
    if (finished) cancel();
}

// Relies on the reference position `update` has just taken. Angle 0 goes with negative y velocity,
// 90 with positive x, 180 with positive y and -90 with negative x. Straight moves set one axis
// directly; a slanted one turns the angle-0 vector, which keeps its length.
void VorPath::calculateVelocity(const PointRef& node, bool horizontalOnly, bool verticalOnly) {
    Ref<VorObject> o = object.lock();
    if (!o || !o->velocity) return;
    VorPoint& v = *o->velocity;
    if (horizontalOnly || _point->y == node->y) {
        v.set_x(_point->x < node->x ? speed : -speed);
        angle = v.x < 0 ? -90 : 90;
        // Under HORIZONTAL_ONLY the y velocity is left as it was, for other code to drive.
        if (!horizontalOnly) v.set_y(0);
    } else if (verticalOnly || _point->x == node->x) {
        v.set_y(_point->y < node->y ? speed : -speed);
        angle = v.y < 0 ? 0 : 180;
        if (!verticalOnly) v.set_x(0);
    } else {
        angle = _point->angleBetween(node);
        v.set(0, -speed);
        v.rotate(VorPoint::weak(0, 0), angle);
    }
}

VorPath::PointRef VorPath::advancePath(bool snap) {
    // onComplete may drop the last reference to this path, and members are still read after the
    // call.
    Ref<VorPath> self = selfAs<VorPath>();
    if (snap) {
        PointRef oldNode = nodeAt(nodeIndex);
        Ref<VorObject> o = object.lock();
        if (oldNode && o) {
            if (!(_mode & VERTICAL_ONLY))
                o->set_x(oldNode->x - (autoCenter ? o->get_width() * 0.5 : 0));
            if (!(_mode & HORIZONTAL_ONLY))
                o->set_y(oldNode->y - (autoCenter ? o->get_height() * 0.5 : 0));
        }
    }
    nodeIndex += _inc;
    int32_t length = static_cast<int32_t>(_nodes->size());
    bool completed = false;
    // The bits are tested in this order, so the first match wins when several are set; FORWARD is
    // 0 and falls to the last branch.
    if (_mode & BACKWARD) {
        if (nodeIndex < 0) {
            nodeIndex = 0;
            // `onEnd` comes before onComplete, so a restart made by the callback is not undone.
            onEnd();
            completed = true;
        }
    } else if (_mode & LOOP_FORWARD) {
        if (nodeIndex >= length) {
            nodeIndex = 0;
            completed = true;
        }
    } else if (_mode & LOOP_BACKWARD) {
        if (nodeIndex < 0) {
            nodeIndex = length > 0 ? length - 1 : 0;
            completed = true;
        }
    } else if (_mode & YOYO) {
        if (_inc > 0 && nodeIndex >= length) {
            // The end node was just reached, so the way back starts one before it: with three
            // nodes index 3 becomes 1. A one-node list gives -1, raised to 0.
            nodeIndex = length - 2;
            if (nodeIndex < 0) nodeIndex = 0;
            _inc = -_inc;
            completed = true;
        } else if (_inc <= 0 && nodeIndex < 0) {
            nodeIndex = 1;
            if (nodeIndex > length - 1) nodeIndex = length - 1;
            if (nodeIndex < 0) nodeIndex = 0;
            _inc = -_inc;
            completed = true;
        }
    } else if (nodeIndex >= length) {
        nodeIndex = length - 1;
        onEnd();
        completed = true;
    }
    // Loops report every lap and YOYO every turn, not just an ending.
    if (completed && onComplete) {
        const Ref<VorObject> objectBefore = object.lock();
        onComplete.call(self);
        // Detached or destroyed by the callback: nothing is left to head for.
        if (object.lock() != objectBefore) return nullptr;
    }
    return nodeAt(nodeIndex);
}

void VorPath::onEnd() {
    finished = true;
    active = false;
    if (_wasObjectImmovable) {
        if (Ref<VorObject> o = object.lock()) o->set_immovable(*_wasObjectImmovable);
    }
    // `cancel` after a finish calls `onEnd` again; with the value gone, the second call leaves the
    // object's setting alone.
    _wasObjectImmovable.reset();
}

VorPath* VorPath::cancel() {
    onEnd();
    if (Ref<VorObject> o = object.lock())
        if (o->velocity) o->velocity->set(0, 0);
    return this;
}

void VorPath::destroy() {
    for (const PointRef& node : *_nodes)
        if (node && _madeNodes.count(node.get())) node->put();
    // The list may be one the caller handed over by reference, in which case it is emptied for the
    // caller too. The fresh list then ends the sharing.
    _nodes->clear();
    _madeNodes.clear();
    _nodes = std::make_shared<Nodes>();
    object.reset();
    onComplete = nullptr;
}

VorPath::PointRef VorPath::made(const PointRef& point) {
    _madeNodes.insert(point.get());
    return point;
}

VorPath* VorPath::add(double x, double y) {
    _nodes->push_back(made(VorPoint::get(x, y)));
    return this;
}

VorPath* VorPath::addAt(double x, double y, int32_t index) {
    if (index < 0) return this;
    PointRef node = made(VorPoint::get(x, y));
    if (static_cast<std::size_t>(index) > _nodes->size()) _nodes->push_back(node);
    else _nodes->insert(_nodes->begin() + index, node);
    return this;
}

VorPath* VorPath::addPoint(const PointRef& node, bool asReference) {
    if (!node) return this;
    _nodes->push_back(asReference ? node : made(VorPoint::get(node->x, node->y)));
    return this;
}

VorPath* VorPath::addPointAt(const PointRef& node, int32_t index, bool asReference) {
    if (!node || index < 0) return this;
    PointRef entry = asReference ? node : made(VorPoint::get(node->x, node->y));
    if (static_cast<std::size_t>(index) > _nodes->size()) _nodes->push_back(entry);
    else _nodes->insert(_nodes->begin() + index, entry);
    return this;
}

VorPath::PointRef VorPath::remove(const PointRef& node) {
    for (auto it = _nodes->begin(); it != _nodes->end(); ++it) {
        if (*it == node) {
            // The copy is taken before erasing, since `node` may itself refer to the list's
            // element.
            PointRef removed = *it;
            _nodes->erase(it);
            // The caller takes the point over.
            _madeNodes.erase(removed.get());
            return removed;
        }
    }
    return nullptr;
}

VorPath::PointRef VorPath::removeAt(int32_t index) {
    if (_nodes->empty()) return nullptr;
    int32_t lastIndex = static_cast<int32_t>(_nodes->size()) - 1;
    // With four nodes, 9 becomes 3, -1 becomes 3, -4 becomes 0 and -6 stops at 0.
    if (index >= lastIndex) index = lastIndex;
    else if (index < 0) index = index + lastIndex + 1 < 0 ? 0 : index + lastIndex + 1;
    PointRef removed = (*_nodes)[static_cast<std::size_t>(index)];
    _nodes->erase(_nodes->begin() + index);
    if (removed) _madeNodes.erase(removed.get());
    return removed;
}

VorPath::PointRef VorPath::head() const { return _nodes->empty() ? nullptr : _nodes->front(); }

VorPath::PointRef VorPath::tail() const { return _nodes->empty() ? nullptr : _nodes->back(); }

const VorPath::NodeList& VorPath::set_nodes(const NodeList& nodes) {
    // Assigning the same list again keeps the record of made points, which `replaceList` would
    // clear.
    if (nodes && nodes != _nodes) replaceList(nodes);
    return _nodes;
}

runtime::ClassInfo& VorPath::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorPath", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorPath>(i)
            .field("speed", &VorPath::speed)
            .field("angle", &VorPath::angle)
            .field("autoCenter", &VorPath::autoCenter)
            .field("active", &VorPath::active)
            .field("nodeIndex", &VorPath::nodeIndex)
            .field("finished", &VorPath::finished)
            .method("reset", &VorPath::reset)
            .method("setProperties", &VorPath::setProperties)
            .method("restart", &VorPath::restart)
            .method("setNode", &VorPath::setNode)
            .method("update", &VorPath::update)
            .method("advancePath", &VorPath::advancePath)
            .method("cancel", &VorPath::cancel)
            .method("destroy", &VorPath::destroy)
            .method("add", &VorPath::add)
            .method("addAt", &VorPath::addAt)
            .method("addPoint", &VorPath::addPoint)
            .method("addPointAt", &VorPath::addPointAt)
            .method("remove", &VorPath::remove)
            .method("removeAt", &VorPath::removeAt)
            .method("head", &VorPath::head)
            .method("tail", &VorPath::tail)
            .staticProperty("FORWARD", +[] { return FORWARD; })
            .staticProperty("BACKWARD", +[] { return BACKWARD; })
            .staticProperty("LOOP_FORWARD", +[] { return LOOP_FORWARD; })
            .staticProperty("LOOP_BACKWARD", +[] { return LOOP_BACKWARD; })
            .staticProperty("YOYO", +[] { return YOYO; })
            .staticProperty("HORIZONTAL_ONLY", +[] { return HORIZONTAL_ONLY; })
            .staticProperty("VERTICAL_ONLY", +[] { return VERTICAL_ONLY; })
            .constructor<>();
        // By name the node list reads as an array copy; writing an array installs a new list of
        // those points, and null is ignored.
        i.addProperty(
            "nodes", [](runtime::Object& o) { return runtime::toValue(*static_cast<VorPath&>(o)._nodes); },
            [](runtime::Object& o, const runtime::Value& v) {
                if (v.isNull()) return;
                static_cast<VorPath&>(o).set_nodes(std::make_shared<Nodes>(runtime::fromValue<Nodes>(v)));
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
