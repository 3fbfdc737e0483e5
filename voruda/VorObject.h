#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/VorBasic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/VorAxes.h"
#include "voruda/util/VorPartBlock.h"

namespace voruda {

class VorCamera;
class IVorGeometryWatcher;
namespace util {
class VorPath;
}

// A VorBasic with a world rectangle, simple per-axis physics, collision settings and the
// geometric questions asked of such objects. Position and size are written through the virtual
// setters everywhere (construction included), so subclasses keep dependent state in step.
//
// The object owns its pooled points and rectangle and returns them in destroy(); a destroyed
// object stays callable: motion, separation and the questions then do nothing or answer false.
// Null arguments where an object, group or point is expected give false (or 0), never a crash.
//
// Camera parameters default to VorG::camera.
class VorObject : public VorBasic {
    RUNTIME_CLASS(VorObject)

public:
    static constexpr int32_t LEFT = 0x0001;
    static constexpr int32_t RIGHT = 0x0010;
    static constexpr int32_t UP = 0x0100;
    static constexpr int32_t DOWN = 0x1000;
    static constexpr int32_t NONE = 0;
    static constexpr int32_t CEILING = UP;
    static constexpr int32_t FLOOR = DOWN;
    static constexpr int32_t WALL = LEFT | RIGHT;
    static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

    static bool defaultPixelPerfectPosition;
    static double SEPARATE_BIAS;
    // Swept rectangles of the last overlap computation; they carry nothing between calls.
    static runtime::Ref<math::VorRect> _firstSeparateVorRect;
    static runtime::Ref<math::VorRect> _secondSeparateVorRect;
    // The statics back to their start-up values, with fresh scratch rectangles.
    static void initStatics();

    void construct(double x = 0, double y = 0, double width = 0, double height = 0);
    // Takes this object's entry out of the table of watchers and lets go of its own storage.
    ~VorObject() override;

    virtual void initVars();
    void initMotionVars();

    // A new point (rectangle) of this object's own, laid out in the storage made with the
    // object while it has room, else from the pool. It is an object of its own all the same:
    // callers may hold it, replace it by assignment and put it; its storage goes with the object
    // once nobody holds it, never into the pool.
    runtime::Ref<math::VorPoint> ownPoint(double x = 0, double y = 0);
    runtime::Ref<math::VorRect> ownRect();
    // The bytes of own storage made with the object in construct: room for the points and the
    // rectangle the class makes for itself. A subclass that makes more adds its own.
    virtual std::size_t ownStorageBytes() const;
    // Whether the point is exactly a VorPoint, told without reading it where it is one of this
    // object's own (only VorPoints are made there).
    bool isPlainPoint(const math::VorPoint& point) const { return isOwnPart(&point) || math::VorPoint::isPlain(point); }
    // Whether the part lies within this object's own storage (false for null).
    bool isOwnPart(const void* part) const {
        return reinterpret_cast<std::uintptr_t>(part) - reinterpret_cast<std::uintptr_t>(_ownStorage) <
               _ownStorageExtent;
    }

    void update(double elapsed) override;
    void updateMotion(double elapsed);
    void draw() override;
    void destroy() override;
    virtual void reset(double x, double y);
    void hurt(double damage);

    virtual void setPosition(double x = 0, double y = 0);
    virtual void setSize(double width, double height);
    double get_x() const { return x; }
    double get_y() const { return y; }
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double get_width() const;
    virtual double get_height() const;
    virtual double set_width(double value);
    virtual double set_height(double value);

    // Tells the watcher, when there is one, that x, y or what get_width and get_height answer
    // may have changed. The setters of x, y, width and height call it; so must whatever else
    // changes the size a subclass answers.
    void geometryChanged() {
        if (_geometryWatched) tellGeometryWatcher();
    }
    // Whether every change of what get_width and get_height answer is told through
    // geometryChanged: true for a size kept in width and height.
    virtual bool reportsGeometry() const { return true; }
    // Tells the watcher that from now on this object's size is not told in full.
    void geometryUnreported();
    // Makes the watcher this object's one watcher, finding it under the slot; a different
    // watcher that held it is told it no longer hears of it. Null stops the watching.
    void watchGeometry(const std::shared_ptr<IVorGeometryWatcher>& watcher, int32_t slot);
    // Stops the watching when that watcher holds it.
    void unwatchGeometry(const IVorGeometryWatcher* watcher);
    bool isGeometryWatchedBy(const IVorGeometryWatcher* watcher) const;
    // Objects the table of watchers holds an entry for, for tests and measurements.
    static std::size_t watchedObjectCount();

    double get_angle() const { return angle; }
    virtual double set_angle(double value);
    bool get_moves() const { return moves; }
    virtual bool set_moves(bool value);
    bool get_immovable() const { return immovable; }
    virtual bool set_immovable(bool value);
    std::optional<bool> get_pixelPerfectRender() const { return pixelPerfectRender; }
    virtual bool set_pixelPerfectRender(bool value);
    bool get_solid() const;
    // true gives ANY, false NONE: a partial set of sides is lost either way.
    virtual bool set_solid(bool value);
    int32_t get_allowCollisions() const { return allowCollisions; }
    int32_t set_allowCollisions(int32_t value);
    runtime::Ref<util::VorPath> get_path() const { return path; }
    // Detaches the old path and makes this object the new path's object.
    runtime::Ref<util::VorPath> set_path(const runtime::Ref<util::VorPath>& value);

    // Uses the integer game size, so an odd size leaves the object on a half pixel.
    VorObject* screenCenter(util::VorAxes axes = util::VorAxes::XY);
    // Into the given target, else into a new pooled value that the caller owns.
    runtime::Ref<math::VorPoint> getPosition(runtime::Ref<math::VorPoint> point = nullptr);
    runtime::Ref<math::VorPoint> getMidpoint(runtime::Ref<math::VorPoint> point = nullptr);
    runtime::Ref<math::VorRect> getHitbox(runtime::Ref<math::VorRect> rect = nullptr);
    // Floors before the scroll is taken off, so a fractional scroll gives a fractional result.
    runtime::Ref<math::VorPoint> getScreenPosition(runtime::Ref<math::VorPoint> point = nullptr,
                                                   const runtime::Ref<VorCamera>& camera = nullptr);
    // As getScreenPosition, into a point the caller holds, with no reference counted on the way
    // (the per-frame drawing path).
    void screenPositionInto(math::VorPoint& point, const runtime::Ref<VorCamera>& camera) const;
    // The object's own scratch rectangle, overwritten by the next call.
    runtime::Ref<math::VorRect> getBoundingBox(const runtime::Ref<VorCamera>& camera = nullptr);
    bool isPixelPerfectRender(const runtime::Ref<VorCamera>& camera = nullptr);
    // Strict on all four sides against VorG::worldBounds.
    bool inWorldBounds() const;

    // Strict on all four sides of the camera's view.
    virtual bool isOnScreen(const runtime::Ref<VorCamera>& camera = nullptr);

    // target: an object or a group (searched member by member). Strict: a shared edge is no
    // overlap.
    virtual bool overlaps(const runtime::Ref<VorBasic>& target, bool inScreenSpace = false,
                          const runtime::Ref<VorCamera>& camera = nullptr);
    // As overlaps with this object standing at (x, y); in screen space x and y play no part.
    virtual bool overlapsAt(double x, double y, const runtime::Ref<VorBasic>& target, bool inScreenSpace = false,
                            const runtime::Ref<VorCamera>& camera = nullptr);
    // Left and top edges inside, right and bottom outside. Consumes a weak point.
    virtual bool overlapsPoint(const runtime::Ref<math::VorPoint>& point, bool inScreenSpace = false,
                               const runtime::Ref<VorCamera>& camera = nullptr);
    // The per-member tests handed to group searches.
    bool overlapsCallback(const runtime::Ref<VorBasic>& target, double x, double y, bool inScreenSpace,
                          const runtime::Ref<VorCamera>& camera);
    bool overlapsAtCallback(const runtime::Ref<VorBasic>& target, double x, double y, bool inScreenSpace,
                            const runtime::Ref<VorCamera>& camera);

    // `touching` holds the sides that separate (VorG::collide) and updateTouchingFlags found
    // touching since the object's last update; each update ends by moving it to `wasTouching`
    // and clearing it. Read after the update and VorG::collide of a step, it is that step's;
    // read before the object's update (at the top of a state's update), the previous step's.
    bool isTouching(int32_t direction) const;
    // Touching in this step and not in the previous one.
    bool justTouched(int32_t direction) const;

    std::string toString() const override;

    // Swept, per-axis collision response, horizontal first; see VorObjectSeparation.cpp for the
    // rules. Each returns whether the pair was separated (or, for the flag-only forms, touched).
    static bool separate(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);
    static bool separateX(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);
    static bool separateY(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);
    // Signed: subtracting it from object1's position and adding it to object2's pulls them
    // apart. Every overlap that is not discarded, 0 included (edges ending flush), adds the
    // touching bits of both objects.
    static double computeOverlapX(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2,
                                  bool checkMaxOverlap = true);
    static double computeOverlapY(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2,
                                  bool checkMaxOverlap = true);
    // Records touching sides only: no immovability test, no overlap limit, nothing moves.
    static bool updateTouchingFlags(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);
    static bool updateTouchingFlagsX(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);
    static bool updateTouchingFlagsY(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2);

    // Declared so that no padding is left between them: the slot fills the four bytes after
    // VorBasic's fields, the eight-byte values follow, the small ones close the object.
    // Watched by nobody: -1.
    int32_t _geometrySlot = -1;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double angle = 0;
    // The storage made with the object for its own points and rectangle; null after destroy
    // (see ownPoint).
    util::VorPartBlock* _ownStorage = nullptr;
    runtime::Ref<math::VorPoint> scrollFactor;
    runtime::Ref<math::VorPoint> velocity;
    runtime::Ref<math::VorPoint> acceleration;
    // Applies on an axis only while that axis's acceleration is 0.
    runtime::Ref<math::VorPoint> drag;
    // 0 on an axis: no limit.
    runtime::Ref<math::VorPoint> maxVelocity;
    // Where the current update step started; separation measures the step's motion from it.
    runtime::Ref<math::VorPoint> last;
    double mass = 1;
    double elasticity = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    double health = 1;
    runtime::Ref<math::VorPoint> _point;
    runtime::Ref<math::VorRect> _rect;
    // Steered by update while active; the path refers back to this object weakly.
    runtime::Ref<util::VorPath> path;
    int32_t touching = NONE;
    int32_t wasTouching = NONE;
    int32_t allowCollisions = ANY;
    // The bytes of the own storage its parts lie within (util::VorPartBlock::extent, at most
    // VorPartBlock::kMaxBytes), kept here so that telling an own point needs nothing but the
    // object; 0 without own storage.
    uint16_t _ownStorageExtent = 0;
    // Absent: the camera decides.
    std::optional<bool> pixelPerfectRender;
    // initVars replaces this with defaultPixelPerfectPosition; subclasses that skip it keep true.
    bool pixelPerfectPosition = true;
    bool moves = true;
    bool immovable = false;
    bool collisonXDrag = true;

protected:
    // What the object's class keeps of the members the hot paths do inline (util::reaches), read
    // from its virtual table once, at the first step that asks: a class is fixed when its object
    // is made, so the answer never changes. Each class adds its own bits (VorSprite's below its
    // own name); kClassFactsKnown marks the object's own as read.
    static constexpr uint8_t kClassFactsKnown = 1u << 0;
    static constexpr uint8_t kKeepsSetX = 1u << 1;
    static constexpr uint8_t kKeepsSetY = 1u << 2;
    // set_angle with the angle the object holds changes nothing (the object's or the sprite's own).
    static constexpr uint8_t kSameAngleChangesNothing = 1u << 3;
    // The facts, with the bits `known` marks read by `read` first when they are not yet.
    template <class Read>
    uint8_t classFacts(uint8_t known, Read&& read) {
        if (!(_classFacts & known)) read();
        return _classFacts;
    }
    uint8_t objectClassFacts() {
        return classFacts(kClassFactsKnown, [this] { readObjectClassFacts(); });
    }
    uint8_t _classFacts = 0;

    // The update in two parts, so that a subclass's update may do the plain way inline
    // (VorObjectMotion.h): the plain way tells where it stopped, and updateFrom, out of line,
    // does the rest of the update from there. updatePlainly and then, unless it is done,
    // updateFrom is the object's update.
    enum class UpdateStage : uint8_t { kFromStart, kFromPath, kFromMotion, kDone };
    UpdateStage updatePlainly(double elapsed);
    void updateFrom(UpdateStage stage, double elapsed);

private:
    void readObjectClassFacts();
    static double computeOverlap(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2,
                                 bool checkMaxOverlap, bool horizontal);
    static bool separateAxis(const runtime::Ref<VorObject>& object1, const runtime::Ref<VorObject>& object2,
                             bool horizontal);
    static bool updateTouchingFlagsAxis(const runtime::Ref<VorObject>& object1,
                                        const runtime::Ref<VorObject>& object2, bool horizontal);
    bool overlapsInScreenSpace(VorObject& other, const runtime::Ref<VorCamera>& camera);
    void tellGeometryWatcher();
    // updateMotion's short way for an object moved by its velocity alone, and its full step.
    template <bool anyPlainPoint>
    bool movedByVelocityAlone(double elapsed);
    void updateMotionInFull(double elapsed);
    // Lets go of the object's own storage (its parts still held keep it).
    void releaseOwnStorage();

    // Whether the table of watchers (VorObjectGeometryWatchers.cpp) holds an entry for this
    // object. Few objects are watched (a toolkit group's members), so the watcher's weak
    // reference lives in that table, not in every object; the destructor takes the entry out.
    bool _geometryWatched = false;
};

}  // namespace voruda
