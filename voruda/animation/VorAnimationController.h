#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ref.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorSprite;
}

namespace voruda::graphics::frames {
class VorFrame;
}

namespace voruda::animation {

class VorPrerotatedAnimation;

// A sprite's registry of named frame animations and their player. It owns the sprite's frame
// index: every change of frameIndex selects the sprite's frame and fires `callback`.
//
// Ownership: the sprite owns its controller, but the controller is a public field that anything
// may hold, so `_sprite` is a weak back reference, empty after destroy. A controller whose sprite
// went away without destroying it acts as a destroyed one (it runs its own destroy at the next
// call that would change something). The controller owns the animations in `_animations` and
// `_prerotated`.
class VorAnimationController : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorAnimationController)

public:
    using FrameList = VorAnimation::FrameList;
    using FrameRef = runtime::Ref<graphics::frames::VorFrame>;
    // Iterated in the order of first registration.
    using AnimationMap = runtime::OrderedMap<std::string, runtime::Ref<VorAnimation>>;
    // (animation name or null, frame number, frame index)
    using FrameCallback = std::function<void(const std::optional<std::string>&, int32_t, int32_t)>;
    using FinishCallback = std::function<void(const std::optional<std::string>&)>;

    void construct(const runtime::Ref<VorSprite>& sprite);

    // The current animation's update; without one, a pre-rotated animation follows the
    // sprite's angle. The sprite's test reads the reference first: it is alive in nearly every
    // call, and _hasSprite is needed only when it is not. Where the sprite is there, the animation's
    // own update is all updateRest would do.
    void update(double elapsed) {
        VorAnimation* anim = _curAnim.get();
        if (anim && (!_sprite.expired() || !_hasSprite)) {
            anim->update(elapsed);
            return;
        }
        updateRest(elapsed);
    }
    // Takes the other's animations (lists shared where nothing is filtered), pre-rotation,
    // current animation and frame index. Flips, callbacks and playback state are not copied.
    runtime::Ref<VorAnimationController> copyFrom(
        const runtime::Ref<VorAnimationController>& controller);
    // With no controller, this one. Nothing is installed while the sprite's
    // bakedRotationAngle leaves no rotation (not in (0, 720]).
    void createPrerotated(runtime::Ref<VorAnimationController> controller = nullptr);
    void destroyAnimations();
    // finishCallback keeps its value.
    void destroy() override;
    void clearPrerotated();
    // Accepts an absent map (the sprite takes it out while its frames change).
    void clearAnimations();

    // Indices at or above the sprite's frame count are dropped from a copy; the caller's list
    // is kept as the animation's own when nothing had to be dropped. Negative indices stay.
    // A name already taken replaces the map entry; the animation stored before is not destroyed
    // and, when current, stays current until the next play.
    void add(const std::string& name, const FrameList& frames, int32_t frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    void add(const std::string& name, const std::vector<int32_t>& frames, int32_t frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // For braced lists, which would otherwise fit both forms above.
    void add(const std::string& name, std::initializer_list<int32_t> frames, int32_t frameRate = 30,
             bool looped = true, bool flipX = false, bool flipY = false);
    // Destroys the animation; when it is current, no animation is current afterwards.
    void remove(const std::string& name);
    void append(const std::string& name, const std::vector<int32_t>& frames);
    void addByNames(const std::string& name, const std::vector<std::string>& frameNames,
                    int32_t frameRate = 30, bool looped = true, bool flipX = false,
                    bool flipY = false);
    void appendByNames(const std::string& name, const std::vector<std::string>& frameNames);
    void addByStringIndices(const std::string& name, const std::string& prefix,
                            const std::vector<std::string>& indices, const std::string& postfix,
                            int32_t frameRate = 30, bool looped = true, bool flipX = false,
                            bool flipY = false);
    void appendByStringIndices(const std::string& name, const std::string& prefix,
                               const std::vector<std::string>& indices, const std::string& postfix);
    void addByIndices(const std::string& name, const std::string& prefix,
                      const std::vector<int32_t>& indices, const std::string& postfix,
                      int32_t frameRate = 30, bool looped = true, bool flipX = false,
                      bool flipY = false);
    void appendByIndices(const std::string& name, const std::string& prefix,
                         const std::vector<int32_t>& indices, const std::string& postfix);
    // The position of the first frame named prefix + a number equal to index + postfix, or -1.
    // The middle is read as an integer, so "a07.png" matches 7.
    int32_t findSpriteFrame(const std::string& prefix, int32_t index,
                            const std::string& postfix) const;
    // Frames starting with the prefix, ordered by the number between prefix and postfix.
    void addByPrefix(const std::string& name, const std::string& prefix, int32_t frameRate = 30,
                     bool looped = true, bool flipX = false, bool flipY = false);
    void appendByPrefix(const std::string& name, const std::string& prefix);

    // A null name stops and clears the current animation; an unknown name does nothing. The
    // current animation is not restarted here when it has the same name (its own play decides).
    void play(const std::optional<std::string>& animName, bool force = false, bool reversed = false,
              int32_t frame = 0);
    void reset();
    void finish();
    void stop();
    void pause();
    void resume();
    void reverse();
    runtime::Ref<VorAnimation> getByName(const std::string& name) const;
    // Stops and clears the current animation, then shows a random frame (VorG.random).
    void randomFrame();
    void fireCallback();
    void fireFinishCallback(const std::optional<std::string>& name = std::nullopt);

    // The helpers append to addTo and expect the sprite to have a frame collection.
    void byNamesHelper(std::vector<int32_t>& addTo,
                       const std::vector<std::string>& frameNames) const;
    void byStringIndicesHelper(std::vector<int32_t>& addTo, const std::string& prefix,
                               const std::vector<std::string>& indices,
                               const std::string& postfix) const;
    void byIndicesHelper(std::vector<int32_t>& addTo, const std::string& prefix,
                         const std::vector<int32_t>& indices, const std::string& postfix) const;
    // animFrames (not empty) is sorted in place.
    void byPrefixHelper(std::vector<int32_t>& addTo, std::vector<FrameRef>& animFrames,
                        const std::string& prefix) const;
    void findByPrefix(std::vector<FrameRef>& animFrames, const std::string& prefix) const;

    // A truncating remainder by the sprite's frame count (7 of 5 gives 2, -1 stays -1 and
    // selects no frame). Without a frame collection nothing changes; a collection without
    // frames gives -1 and no frame.
    int32_t set_frameIndex(int32_t frame);
    // Null while the sprite has no current frame.
    std::optional<std::string> get_frameName() const;
    std::optional<std::string> set_frameName(const std::optional<std::string>& value);
    std::optional<std::string> get_name() const;
    std::optional<std::string> set_name(const std::optional<std::string>& value);
    runtime::Ref<VorAnimation> get_curAnim() const { return _curAnim; }
    // Plays the animation before it becomes current, so its first frame does not reach the
    // sprite; the sprite follows at the animation's next step.
    runtime::Ref<VorAnimation> set_curAnim(const runtime::Ref<VorAnimation>& anim);
    bool get_paused() const;
    bool set_paused(bool value);
    // True without a current animation.
    bool get_finished() const;
    bool set_finished(bool value);
    // The sprite's frame count.
    int32_t get_frames() const;
    // -1 when the frame is not in the sprite's collection.
    int32_t getFrameIndex(const FrameRef& frame) const;

    int32_t get_frameIndex() const { return frameIndex; }

    int32_t frameIndex = -1;

private:
    // Set while `_sprite` refers to a sprite, so an expired reference can be told from none.
    // Beside frameIndex, in the four bytes that would otherwise be padding.
    bool _hasSprite = false;

public:
    // Empty in most controllers: each is a pointer until a callable is assigned.
    util::VorCallbackSlot<void(const std::optional<std::string>&, int32_t, int32_t)> callback;
    util::VorCallbackSlot<void(const std::optional<std::string>&)> finishCallback;
    runtime::WeakRef<VorSprite> _sprite;
    runtime::Ref<VorAnimation> _curAnim;
    std::shared_ptr<AnimationMap> _animations;
    runtime::Ref<VorPrerotatedAnimation> _prerotated;

private:
    // update's work past its inline step.
    void updateRest(double elapsed);
    // Stores a collected list under the name when it has at least one entry.
    void store(const std::string& name, const FrameList& frames, int32_t frameRate, bool looped,
               bool flipX, bool flipY);
    bool hasFrameCollection() const;
    // True (after destroying this controller) when the sprite it was made for has gone.
    bool lostSprite();
    runtime::Ref<VorAnimationController> self();
};

}  // namespace voruda::animation
