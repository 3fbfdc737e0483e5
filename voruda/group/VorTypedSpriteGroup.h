#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/group/VorTypedGroupIterator.h"

namespace voruda::group {

// A sprite that stands for a group of sprites. It draws nothing of its own: its position,
// angle, alpha and other settings are passed on to every member through the members' own
// setters, so a member that is itself a sprite group passes them on further. Members keep
// absolute world coordinates; the group shifts them whenever it moves, and shifts a sprite
// into its frame when the sprite is added.
//
// Changes pass on only while the group exists and only when the value changes (alive, exists
// and cameras pass on regardless of existence). Offset, origin, scale and scroll factor are
// callback points copying themselves into every member's point of the same name.
//
// The group skips the sprite's initVars: it has no animation controller, no frame, no graphic
// and no `last` point. After destroy the members are destroyed and every pass does nothing.
class VorTypedSpriteGroup : public VorSprite {
    RUNTIME_CLASS(VorTypedSpriteGroup)

public:
    using Sprite = runtime::Ref<VorSprite>;
    using Members = VorTypedGroup::Members;
    template <class T>
    using Transform = std::function<void(const Sprite&, T)>;

    void construct(double x = 0, double y = 0, int32_t maxSize = 0);
    void initVars() override;
    // A new group at this group's position and maximum size holding clones of the members,
    // each brought into the new group's frame by add.
    Sprite clone() override;

    // ---- Members ----
    // Shifts the sprite by the group's position, multiplies its alpha by the group's and gives
    // it the group's scroll factor and own cameras. A sprite the group already holds or has no
    // room for is returned untouched; null gives null.
    virtual Sprite add(const Sprite& sprite);
    // Shifts a member back and returns it to the default cameras; alpha and scroll factor stay.
    // A sprite that is not a member (or null) is left untouched and gives null.
    virtual Sprite remove(const Sprite& sprite, bool splice = false);

    // Plain forwards to the inner group: nothing they take or return is shifted.
    Sprite recycle(const runtime::ClassInfo* objectClass = nullptr, const VorTypedGroup::Factory& factory = {},
                   bool force = false);
    Sprite replace(const Sprite& oldObject, const Sprite& newObject);
    Sprite getFirstAvailable(const runtime::ClassInfo* objectClass = nullptr, bool force = false);
    int32_t getFirstNull();
    Sprite getFirstExisting();
    Sprite getFirstAlive();
    Sprite getFirstDead();
    int32_t countLiving();
    int32_t countDead();
    Sprite getRandom(int32_t startIndex = 0, int32_t length = 0);
    runtime::Ref<VorTypedGroupIterator> iterator(const VorTypedGroup::Filter& filter = {});
    void forEach(const VorTypedGroup::Callback& function, bool recurse = false);
    void forEachAlive(const VorTypedGroup::Callback& function, bool recurse = false);
    void forEachDead(const VorTypedGroup::Callback& function, bool recurse = false);
    void forEachExists(const VorTypedGroup::Callback& function, bool recurse = false);
    void forEachOfType(const runtime::ClassInfo* objectClass, const VorTypedGroup::Callback& function,
                       bool recurse = false);
    void clear();
    // Stable; the comparator receives the order as its first argument.
    void sort(const VorTypedGroup::Comparator& function, int32_t order = -1);

    // The inner group's list itself (an empty one once destroyed).
    std::shared_ptr<Members> get_members() const;
    int32_t get_length() const;
    int32_t get_maxSize() const;
    int32_t set_maxSize(int32_t value);

    // ---- Life cycle ----
    // The members first, then the group's own motion (which moves the members).
    void update(double elapsed) override;
    void draw() override;
    void kill() override;
    void revive() override;
    void destroy() override;
    // Every member ends at (x, y) itself, not at its offset from the group.
    void reset(double x, double y) override;

    // ---- Position and settings ----
    // Moves only the existing members, each once with both coordinates.
    void setPosition(double x = 0, double y = 0) override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_angle(double value) override;
    // Limited to 0..1; members scale by new/old, and take the new value when the old was 0.
    double set_alpha(double value) override;
    int32_t set_facing(int32_t direction) override;
    bool set_flipX(bool value) override;
    bool set_flipY(bool value) override;
    bool set_moves(bool value) override;
    bool set_immovable(bool value) override;
    bool set_solid(bool value) override;
    bool set_pixelPerfectRender(bool value) override;
    util::VorColor set_color(util::VorColor value) override;
    Blend set_blend(Blend value) override;
    bool set_visible(bool value) override;
    bool set_active(bool value) override;
    bool set_alive(bool value) override;
    bool set_exists(bool value) override;
    VorCameraList set_cameras(const VorCameraList& value) override;

    // The members' extent: 0 without any non-null member. Writes store nothing. The extent
    // follows the members, which tell this group nothing.
    bool reportsGeometry() const override { return false; }
    double get_width() const override;
    double get_height() const override;
    double set_width(double value) override;
    double set_height(double value) override;

    // A group holds no graphic of its own: these do nothing.
    VorSprite* loadGraphicFromSprite(const Sprite& sprite) override;
    VorSprite* loadGraphic(const runtime::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                           int32_t frameHeight = 0, bool unique = false, OptString key = std::nullopt) override;
    VorSprite* loadRotatedGraphic(const runtime::Value& graphic, int32_t rotations = 16, int32_t frame = -1,
                                  bool antiAliasing = false, bool autoBuffer = false,
                                  OptString key = std::nullopt) override;
    VorSprite* makeGraphic(int32_t width, int32_t height, util::VorColor color = util::VorColor(0xFFFFFFFFu),
                           bool unique = false, OptString key = std::nullopt) override;
    void resetHelpers() override;
    void stamp(const Sprite& brush, int32_t x = 0, int32_t y = 0) override;
    void updateColorTransform() override;
    void calcFrame(bool runOnCpp = false) override;
    BitmapRef get_pixels() const override;
    BitmapRef set_pixels(const BitmapRef& pixels) override;
    FrameRef set_frame(const FrameRef& value) override;
    FramesRef set_frames(const FramesRef& value) override;

    // ---- Questions over the existing, visible members ----
    bool isOnScreen(const runtime::Ref<VorCamera>& camera = nullptr) override;
    // Stops at the first member that answers true; a weak point is put back once, at the end.
    bool overlapsPoint(const runtime::Ref<math::VorPoint>& point, bool inScreenSpace = false,
                       const runtime::Ref<VorCamera>& camera = nullptr) override;
    bool pixelsOverlapPoint(const runtime::Ref<math::VorPoint>& point, int32_t mask = 0xFF,
                            const runtime::Ref<VorCamera>& camera = nullptr) override;
    // Over every non-null member; with positions fetched, the members' lists joined in order.
    std::optional<PointList> replaceColor(util::VorColor color, util::VorColor newColor,
                                          bool fetchPositions = false) override;

    // ---- Member passes ----
    // Function(member, value) for every non-null member, existing or not.
    void transformChildren_platform_display_BlendMode(const Transform<Blend>& function, Blend value);
    void transformChildren_Int(const Transform<int32_t>& function, int32_t value);
    void transformChildren_Float(const Transform<double>& function, double value);
    void transformChildren_Bool(const Transform<bool>& function, bool value);
    void transformChildren_Array_voruda_VorCamera(const Transform<VorCameraList>& function, VorCameraList value);
    void transformChildren_voruda_math_VorPoint(const Transform<runtime::Ref<math::VorPoint>>& function,
                                                runtime::Ref<math::VorPoint> value);
    // Function i with value i for every existing member; nothing when values are too few.
    void multiTransformChildren_Float(const std::vector<Transform<double>>& functions,
                                      const std::vector<double>& values);

    void xTransform(const Sprite& sprite, double dx);
    void yTransform(const Sprite& sprite, double dy);
    void angleTransform(const Sprite& sprite, double dAngle);
    void alphaTransform(const Sprite& sprite, double factor);
    void facingTransform(const Sprite& sprite, int32_t facing);
    void flipXTransform(const Sprite& sprite, bool flipX);
    void flipYTransform(const Sprite& sprite, bool flipY);
    void movesTransform(const Sprite& sprite, bool moves);
    void pixelPerfectTransform(const Sprite& sprite, bool pixelPerfect);
    void gColorTransform(const Sprite& sprite, int32_t color);
    void blendTransform(const Sprite& sprite, Blend blend);
    void immovableTransform(const Sprite& sprite, bool immovable);
    void visibleTransform(const Sprite& sprite, bool visible);
    void activeTransform(const Sprite& sprite, bool active);
    void solidTransform(const Sprite& sprite, bool solid);
    void aliveTransform(const Sprite& sprite, bool alive);
    void existsTransform(const Sprite& sprite, bool exists);
    void camerasTransform(const Sprite& sprite, VorCameraList cameras);
    void offsetTransform(const Sprite& sprite, runtime::Ref<math::VorPoint> offset);
    void originTransform(const Sprite& sprite, runtime::Ref<math::VorPoint> origin);
    void scaleTransform(const Sprite& sprite, runtime::Ref<math::VorPoint> scale);
    void scrollFactorTransform(const Sprite& sprite, runtime::Ref<math::VorPoint> scrollFactor);

    void offsetCallback(math::VorPoint& offset);
    void originCallback(math::VorPoint& origin);
    void scaleCallback(math::VorPoint& scale);
    void scrollFactorCallback(math::VorPoint& scrollFactor);

    runtime::Ref<VorTypedGroup> group;
    bool _skipTransformChildren = false;
    // The inner group's member list itself, never a copy.
    std::shared_ptr<Members> _sprites;

private:
    template <class T>
    using Pass = void (VorTypedSpriteGroup::*)(const Sprite&, T);

    bool holds(const Sprite& sprite) const;
    // Calls function(member) for every non-null member, re-reading the list at each index.
    template <class F>
    void eachMember(F&& function) const;
    // The change passed on with one of the transform functions.
    template <class T>
    void pass(Pass<T> function, const T& value);
    template <class T>
    void transformEach(const Transform<T>& function, const T& value);
    // The largest far edge minus the smallest near edge over the non-null members.
    double extent(double VorObject::*position, double (VorObject::*size)() const) const;
    // The fault-free alpha pass: members take the value itself when the old alpha was 0.
    void alphaSetTransform(const Sprite& sprite, double value);
    void pointCallback(math::VorPoint& point, Pass<runtime::Ref<math::VorPoint>> function);
};

}  // namespace voruda::group
