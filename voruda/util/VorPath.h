#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda {
class VorObject;
namespace math {
class VorPoint;
}
}  // namespace voruda

namespace voruda::util {

// Moves one object along a list of points by steering its velocity. Each step it checks whether
// the object has reached the node it heads for (before moving), snaps it there and picks the next
// node of the mode, then points the velocity at that node at the path's speed. The object drives
// the path: assigning the path to `VorObject::path` makes it the path's object, and the object's
// update calls `update` while the path is active.
//
// The path refers to its object weakly; the object holds its path.
//
// Node points: the path puts back into the point pool only the points it made itself (add,
// addAt, and the copies of addPoint and addPointAt); points the caller handed over, by reference
// or in an array, stay the caller's.
class VorPath : public runtime::Object, public IVorDestroyable {
    RUNTIME_CLASS(VorPath)

public:
    using PointRef = runtime::Ref<math::VorPoint>;
    using Nodes = std::vector<PointRef>;
    // Shared, so a list given by reference is the caller's list itself.
    using NodeList = std::shared_ptr<Nodes>;
    using Callback = std::function<void(const runtime::Ref<VorPath>&)>;

    static constexpr int32_t FORWARD = 0x000000;
    static constexpr int32_t BACKWARD = 0x000001;
    static constexpr int32_t LOOP_FORWARD = 0x000010;
    static constexpr int32_t LOOP_BACKWARD = 0x000100;
    static constexpr int32_t YOYO = 0x001000;
    static constexpr int32_t HORIZONTAL_ONLY = 0x010000;
    static constexpr int32_t VERTICAL_ONLY = 0x100000;

    // The object's reference position during an update, shared by all paths.
    static PointRef _point;
    static void initStatics();

    // A copy of the given list (the same point objects), or an empty list.
    void construct(const NodeList& nodes = nullptr);

    VorPath* reset();
    // The speed is stored as its absolute value.
    VorPath* setProperties(double speed = 100, int32_t mode = FORWARD, bool autoRotate = false);
    // Given nodes replace the list: the caller's list itself as reference, else a copy of it.
    VorPath* start(const NodeList& nodes = nullptr, double speed = 100, int32_t mode = FORWARD,
                   bool autoRotate = false, bool nodesAsReference = false);
    VorPath* restart();
    // Clamped into the list; snaps the object onto that node and moves on from it.
    VorPath* setNode(int32_t nodeIndex);
    // An active path whose list holds no node at nodeIndex is cancelled.
    void update(double elapsed);
    // Without an object nothing is snapped; the index moves on all the same.
    PointRef advancePath(bool snap = true);
    VorPath* cancel();
    void destroy() override;

    VorPath* add(double x, double y);
    // A negative index adds nothing; an index past the end appends.
    VorPath* addAt(double x, double y, int32_t index);
    VorPath* addPoint(const PointRef& node, bool asReference = false);
    VorPath* addPointAt(const PointRef& node, int32_t index, bool asReference = false);
    // The very point removed, or null when the list does not hold it.
    PointRef remove(const PointRef& node);
    // Past the end removes the last node; a negative index counts from the end.
    PointRef removeAt(int32_t index);
    PointRef head() const;
    PointRef tail() const;

    const NodeList& get_nodes() const { return _nodes; }
    // Null is ignored; a list becomes the node list itself.
    const NodeList& set_nodes(const NodeList& nodes);

    NodeList _nodes = std::make_shared<Nodes>();
    double speed = 0;
    double angle = 0;
    bool autoCenter = true;
    bool active = false;
    VorCallbackSlot<void(const runtime::Ref<VorPath>&)> onComplete;
    int32_t nodeIndex = 0;
    bool finished = false;
    int32_t _mode = FORWARD;
    int32_t _inc = 1;
    bool _autoRotate = false;
    std::optional<bool> _wasObjectImmovable;
    bool _firstUpdate = false;
    runtime::WeakRef<VorObject> object;

private:
    void calculateVelocity(const PointRef& node, bool horizontalOnly, bool verticalOnly);
    void onEnd();
    void takeReferencePosition(const VorObject& o);
    PointRef nodeAt(int32_t index) const;
    PointRef made(const PointRef& point);
    void replaceList(NodeList nodes);

    // The points this path made, which destroy puts back.
    std::unordered_set<const math::VorPoint*> _madeNodes;
};

}  // namespace voruda::util
