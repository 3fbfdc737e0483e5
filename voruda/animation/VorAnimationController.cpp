/*
 * Keeps a sprite's frame animations by name and turns playback into the sprite's visible frame.
 * The adding methods collect positions in the sprite's frame collection and hand them to one
 * storing step, which registers an animation under its name. Playing makes a stored animation
 * current, updates drive it, and frame selection passes through set_frameIndex, which sets the
 * sprite's frame, records the index and then runs the frame callback. The sprite is held weakly,
 * so methods that change state first check whether it has gone and, if so, put the controller into
 * its destroyed state, where the map is null and no animation is current. Callbacks can run
 * arbitrary code in the middle of a call, which is why locals here hold references and shared
 * state is read again afterwards.
 */
#include "voruda/animation/VorAnimationController.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorPrerotatedAnimation.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/math/VorRandom.h"
#include "voruda/util/VorVirtualReach.h"

namespace voruda::animation {

using graphics::frames::VorFrame;
using graphics::frames::VorFramesCollection;
using runtime::Num;
using runtime::Ref;
using runtime::Str;

// The sprite's side, in one place. Each call holds the sprite for its own length, so a frame
// callback that drops the last other holder cannot free it under the call.
namespace {

using SpriteRef = Ref<VorSprite>;

// The raw pointer is borrowed from the sprite, so a caller that goes on using it must keep its own
// locked reference in a local for as long as it does.
VorFramesCollection* spriteFrames(const SpriteRef& sprite) {
    return sprite ? sprite->frames.get() : nullptr;
}
int32_t spriteNumFrames(const SpriteRef& sprite) {
    return sprite ? sprite->numFrames : 0;
}
VorAnimationController::FrameRef spriteFrame(const SpriteRef& sprite) {
    return sprite ? sprite->frame : nullptr;
}
// Accepts null because play locks the sprite again after running the animation, whose callbacks
// may have dropped it by then.
void markDirty(const SpriteRef& sprite) {
    if (sprite) sprite->dirty = true;
}
double spriteAngle(const SpriteRef& sprite) {
    return sprite ? sprite->angle : 0;
}
double spriteBakedAngle(const SpriteRef& sprite) {
    return sprite ? sprite->bakedRotationAngle : 0;
}

// The sprite's own set_frame, which set_frameIndex may hand a collection entry without a copy.
VORUDA_IMPLEMENTATION(kOwnSetFrame, &VorSprite::set_frame)
// The animation's own update, whose steps updateRest runs without the call through the table.
VORUDA_IMPLEMENTATION(kOwnAnimationUpdate, &VorAnimation::update)

}  // namespace

// The index starts at -1, meaning that no frame has been selected through this controller yet.
// _hasSprite records whether a sprite was given at all, which the weak reference cannot tell once
// it has expired.
void VorAnimationController::construct(const Ref<VorSprite>& sprite) {
    _sprite = sprite;
    _hasSprite = sprite != nullptr;
    _animations = std::make_shared<AnimationMap>();
    frameIndex = -1;
}

void VorAnimationController::updateRest(double elapsed) {
    // lostSprite's test, written out: it runs for every sprite every frame.
    if (_hasSprite && _sprite.expired()) destroy();
    // After the destroy above, both _curAnim and _prerotated are null, so a controller that has
    // just lost its sprite falls through both branches and does nothing more.
    if (VorAnimation* anim = _curAnim.get()) {
        // An animation that keeps VorAnimation's update is stepped here, without the call
        // through the table (stepPastDelay is that update whole; its quick step, the inline
        // update's, has been tried); any other class gets its own update.
        if (!util::reaches<VorAnimation>(*anim, &VorAnimation::update, kOwnAnimationUpdate))
            anim->update(elapsed);
        else
            anim->stepPastDelay(elapsed);
    } else if (auto sprite = _sprite.lock(); _prerotated && sprite)
        _prerotated->set_angle(spriteAngle(sprite));
}

Ref<VorAnimationController> VorAnimationController::copyFrom(
    const Ref<VorAnimationController>& controller) {
    // Held for the call: the frame set at its end fires this controller's callback, which may
    // destroy the sprite (the controller's owner).
    const Ref<VorAnimationController> held = self();
    // If the sprite has gone, this also drops the map, and the add and play calls below then find
    // nothing to work on.
    lostSprite();
    clearAnimations();
    clearPrerotated();
    if (!controller) return held;
    // A destroyed animation has null frames and is skipped. The rest pass through add, which
    // filters against this controller's sprite and not the source's: copying {0, 3, 6} to a sprite
    // with 5 frames stores {0, 3} in a new list, while {0, 3} would be shared as it is.
    if (controller->_animations)
        for (auto& [name, anim] : *controller->_animations)
            if (anim && anim->frames) add(name, anim->frames, anim->frameRate, anim->looped);
    if (controller->_prerotated) createPrerotated();
    if (controller->_curAnim && controller->_curAnim->name) play(controller->_curAnim->name);
    // Comes after play so that the source's index wins over the start frame play may have shown.
    // The index is still reduced by this sprite's own frame count.
    set_frameIndex(controller->frameIndex);
    return held;
}

// Clears the named animations and any earlier pre-rotation before it checks anything else, so they
// are gone even when no rotation is installed afterwards. The baked angle is read from the given
// controller's sprite, while the current angle comes from this controller's own sprite; with no
// argument both are the same sprite.
void VorAnimationController::createPrerotated(Ref<VorAnimationController> controller) {
    lostSprite();
    destroyAnimations();
    if (!controller) controller = self();
    auto sprite = _sprite.lock();
    auto source = controller->_sprite.lock();
    if (!sprite || !source) return;
    // Written as a negated range test so that NaN is refused too: every comparison with NaN is
    // false. 360 and 720 pass, 0 and 721 do not.
    double baked = spriteBakedAngle(source);
    // Any other baked angle leaves no rotation to choose.
    if (!(baked > 0 && baked <= 720)) return;
    _prerotated = runtime::make<VorPrerotatedAnimation>(controller, baked);
    // Applies the present angle at once, since updateRest would otherwise pass it on only at the
    // next update without a current animation.
    _prerotated->set_angle(spriteAngle(sprite));
}

void VorAnimationController::destroyAnimations() {
    clearAnimations();
    clearPrerotated();
}

// Can be called again without harm: the clearing steps accept a null map and a null pre-rotation.
// Resetting _hasSprite stops lostSprite from running this a second time, and the null map turns
// later lookups and stores into no-ops. frameIndex keeps its last value.
void VorAnimationController::destroy() {
    destroyAnimations();
    _animations = nullptr;
    callback = nullptr;
    _sprite.reset();
    _hasSprite = false;
}

// Destroys before letting go, because another holder may keep the object alive after this
// reference is dropped.
void VorAnimationController::clearPrerotated() {
    if (_prerotated) _prerotated->destroy();
    _prerotated = nullptr;
}

void VorAnimationController::clearAnimations() {
    if (_animations) {
        // Other holders may outlive the map entry, so the animations are destroyed explicitly;
        // dropping the references alone would leave those copies playable.
        for (auto& entry : *_animations)
            if (entry.second) entry.second->destroy();
        _animations->clear();
    }
    // The current animation may no longer be in the map, if its name was stored again. Such an
    // animation is released here without being destroyed.
    _curAnim = nullptr;
}

// Copies the list only at the first index that must go. With 4 frames, {0, 5, 2, 9} is copied when
// 9 is found, then loses 9 and 5 and is stored as {0, 2}. If nothing is left, store ignores the
// list and an animation already under the name stays.
void VorAnimationController::add(const std::string& name, const FrameList& frames,
                                 int32_t frameRate, bool looped, bool flipX, bool flipY) {
    if (!frames) return;
    // Zero without a sprite, in which case all non-negative indices are dropped below.
    int32_t count = get_frames();
    FrameList kept = frames;
    // Runs from the end so that an erase shifts only entries already tested. The counter is signed
    // because it has to reach -1, which is also where it starts for an empty list.
    for (auto i = static_cast<std::ptrdiff_t>(frames->size()) - 1; i >= 0; --i) {
        if ((*kept)[static_cast<std::size_t>(i)] < count) continue;
        // Compares the pointers and not the contents, so the copy is made once and the caller's
        // list is left untouched by the erases.
        if (kept == frames) kept = std::make_shared<std::vector<int32_t>>(*frames);
        kept->erase(kept->begin() + i);
    }
    store(name, kept, frameRate, looped, flipX, flipY);
}

// The copy separates the animation from the caller's vector: later changes to that vector do not
// reach the animation, unlike with the shared list form.
void VorAnimationController::add(const std::string& name, const std::vector<int32_t>& frames,
                                 int32_t frameRate, bool looped, bool flipX, bool flipY) {
    add(name, std::make_shared<std::vector<int32_t>>(frames), frameRate, looped, flipX, flipY);
}

void VorAnimationController::add(const std::string& name, std::initializer_list<int32_t> frames,
                                 int32_t frameRate, bool looped, bool flipX, bool flipY) {
    // Naming the vector type selects the vector form; passing the initializer list on would call
    // this same overload again.
    add(name, std::vector<int32_t>(frames), frameRate, looped, flipX, flipY);
}

// The local reference keeps the animation alive between its removal from the map and its destroy.
// The current animation is compared by identity, so an older one of the same name, replaced in the
// map earlier, stays current.
void VorAnimationController::remove(const std::string& name) {
    auto anim = getByName(name);
    if (!anim) return;
    _animations->remove(name);
    if (anim == _curAnim) _curAnim = nullptr;
    anim->destroy();
}

// Writes into the shared list itself, so clones, controllers that copied this animation and a
// caller who handed over the list all see the new entries. Indices at or above the frame count are
// left out, as in add, and negative ones are kept.
void VorAnimationController::append(const std::string& name, const std::vector<int32_t>& frames) {
    auto anim = getByName(name);
    if (!anim || !anim->frames) return;
    int32_t count = get_frames();
    for (int32_t index : frames)
        if (index < count) anim->frames->push_back(index);
}

// Names that the collection does not know are skipped. If none is known, the collected list is
// empty and store leaves the map as it was.
void VorAnimationController::addByNames(const std::string& name,
                                        const std::vector<std::string>& frameNames,
                                        int32_t frameRate, bool looped, bool flipX, bool flipY) {
    if (!hasFrameCollection()) return;
    auto collected = std::make_shared<std::vector<int32_t>>();
    byNamesHelper(*collected, frameNames);
    store(name, collected, frameRate, looped, flipX, flipY);
}

// Extends the animation's shared list in place, with the same effect on its other holders as
// append.
void VorAnimationController::appendByNames(const std::string& name,
                                           const std::vector<std::string>& frameNames) {
    auto anim = getByName(name);
    if (anim && anim->frames && hasFrameCollection()) byNamesHelper(*anim->frames, frameNames);
}

// Joins the three parts into an exact frame name, so "7" and "07" ask for different frames.
// addByIndices compares numbers instead and takes either spelling.
void VorAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                const std::vector<std::string>& indices,
                                                const std::string& postfix, int32_t frameRate,
                                                bool looped, bool flipX, bool flipY) {
    if (!hasFrameCollection()) return;
    auto collected = std::make_shared<std::vector<int32_t>>();
    byStringIndicesHelper(*collected, prefix, indices, postfix);
    store(name, collected, frameRate, looped, flipX, flipY);
}

void VorAnimationController::appendByStringIndices(const std::string& name,
                                                   const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) {
    auto anim = getByName(name);
    if (anim && anim->frames && hasFrameCollection())
        byStringIndicesHelper(*anim->frames, prefix, indices, postfix);
}

// Resolves each index by searching the frames through findSpriteFrame, so the cost grows with the
// number of indices times the number of frames.
void VorAnimationController::addByIndices(const std::string& name, const std::string& prefix,
                                          const std::vector<int32_t>& indices,
                                          const std::string& postfix, int32_t frameRate,
                                          bool looped, bool flipX, bool flipY) {
    if (!hasFrameCollection()) return;
    auto collected = std::make_shared<std::vector<int32_t>>();
    byIndicesHelper(*collected, prefix, indices, postfix);
    store(name, collected, frameRate, looped, flipX, flipY);
}

void VorAnimationController::appendByIndices(const std::string& name, const std::string& prefix,
                                             const std::vector<int32_t>& indices,
                                             const std::string& postfix) {
    auto anim = getByName(name);
    if (anim && anim->frames && hasFrameCollection())
        byIndicesHelper(*anim->frames, prefix, indices, postfix);
}

int32_t VorAnimationController::findSpriteFrame(const std::string& prefix, int32_t index,
                                                const std::string& postfix) const {
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    if (!collection) return -1;
    // Takes the smaller of the sprite's frame count and the collection's real size, since the two
    // are separate values and the loop indexes the collection directly. The max keeps a negative
    // count from turning into a huge unsigned one.
    auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, get_frames())),
                                       collection->frames.size());
    for (std::size_t k = 0; k < count; ++k) {
        const auto& frame = collection->frames[k];
        if (!frame || !frame->name) continue;
        const std::string& name = *frame->name;
        if (!Str::startsWith(name, prefix) || !Str::endsWith(name, postfix)) continue;
        // Cuts out what lies between prefix and postfix: for "a07.png" with "a" and ".png" the
        // bounds are 1 and 7 - 4 = 3, which gives "07". A middle that does not parse as an integer
        // is passed over.
        std::string middle = Str::substring(name, static_cast<int32_t>(prefix.size()),
                                            static_cast<int32_t>(name.size() - postfix.size()));
        auto number = Num::parseInt(middle);
        if (number && *number == index) return static_cast<int32_t>(k);
    }
    return -1;
}

// Works in two steps: findByPrefix gathers the matching frames in collection order, then
// byPrefixHelper sorts them and turns them into positions.
void VorAnimationController::addByPrefix(const std::string& name, const std::string& prefix,
                                         int32_t frameRate, bool looped, bool flipX, bool flipY) {
    if (!hasFrameCollection()) return;
    std::vector<FrameRef> found;
    findByPrefix(found, prefix);
    if (found.empty()) return;
    auto collected = std::make_shared<std::vector<int32_t>>();
    byPrefixHelper(*collected, found, prefix);
    store(name, collected, frameRate, looped, flipX, flipY);
}

void VorAnimationController::appendByPrefix(const std::string& name, const std::string& prefix) {
    auto anim = getByName(name);
    if (!anim || !anim->frames || !hasFrameCollection()) return;
    std::vector<FrameRef> found;
    findByPrefix(found, prefix);
    if (!found.empty()) byPrefixHelper(*anim->frames, found, prefix);
}

// An unknown name returns before the current animation is touched, so a wrong name leaves playback
// running. A different current animation is stopped before the new one starts.
void VorAnimationController::play(const std::optional<std::string>& animName, bool force,
                                  bool reversed, int32_t frame) {
    lostSprite();
    if (!animName) {
        if (_curAnim) _curAnim->stop();
        _curAnim = nullptr;
        return;
    }
    auto anim = getByName(*animName);
    if (!anim) return;
    // The old flips are read only when switching from an animation with another name. Otherwise
    // they count as false, so replaying a horizontally flipped animation under its own name marks
    // the sprite dirty again.
    bool oldFlipX = false;
    bool oldFlipY = false;
    if (_curAnim && _curAnim->name != animName) {
        oldFlipX = _curAnim->flipX;
        oldFlipY = _curAnim->flipY;
        _curAnim->stop();
    }
    // Must come before the play call: an animation's frame reaches the sprite while that animation
    // is current, so in the other order the start frame would not be shown.
    _curAnim = anim;
    anim->play(force, reversed, frame);
    // Uses the local reference and a fresh lock because callbacks fired during play may have
    // changed the current animation or dropped the sprite.
    if (oldFlipX != anim->flipX || oldFlipY != anim->flipY) markDirty(_sprite.lock());
}

// Like the playback controls that follow, passes the call on to the current animation. Checking
// for a lost sprite first clears _curAnim, so an animation is not driven for a sprite that no
// longer exists.
void VorAnimationController::reset() {
    lostSprite();
    if (_curAnim) _curAnim->reset();
}

void VorAnimationController::finish() {
    lostSprite();
    if (_curAnim) _curAnim->finish();
}

void VorAnimationController::stop() {
    lostSprite();
    if (_curAnim) _curAnim->stop();
}

void VorAnimationController::pause() {
    lostSprite();
    if (_curAnim) _curAnim->pause();
}

void VorAnimationController::resume() {
    lostSprite();
    if (_curAnim) _curAnim->resume();
}

void VorAnimationController::reverse() {
    lostSprite();
    if (_curAnim) _curAnim->reverse();
}

// Hands out its own reference, so the animation outlives removal from the map for as long as the
// caller keeps it.
Ref<VorAnimation> VorAnimationController::getByName(const std::string& name) const {
    if (!_animations) return nullptr;
    const Ref<VorAnimation>* found = _animations->find(name);
    return found ? *found : nullptr;
}

void VorAnimationController::randomFrame() {
    lostSprite();
    if (_curAnim) _curAnim->stop();
    // Cleared before the frame is set, so the callback reports a null name and the current
    // animation cannot step over the chosen frame at the next update.
    _curAnim = nullptr;
    set_frameIndex(VorG::random ? VorG::random->int_(0, get_frames() - 1) : 0);
}

// With a current animation, the second argument is the position within its list and the third the
// sprite's frame index: for the list {4, 5, 6} at position 1 the callback gets 1 and 5. Without
// one, both are the frame index. The local reference keeps the name valid if the callback clears
// the current animation.
void VorAnimationController::fireCallback() {
    if (!callback) return;
    // The slot holds the function for its call: the callback may replace itself.
    if (Ref<VorAnimation> current = _curAnim)
        callback.call(current->name, current->curFrame, frameIndex);
    else
        callback.call(std::nullopt, frameIndex, frameIndex);
}

void VorAnimationController::fireFinishCallback(const std::optional<std::string>& name) {
    if (!finishCallback) return;
    finishCallback.call(name);
}

void VorAnimationController::byNamesHelper(std::vector<int32_t>& addTo,
                                           const std::vector<std::string>& frameNames) const {
    // The locked sprite is kept for the whole loop because the collection pointer is borrowed from
    // it.
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    if (!collection) return;
    for (const auto& frameName : frameNames) {
        auto it = collection->framesHash.find(frameName);
        if (it != collection->framesHash.end()) addTo.push_back(getFrameIndex(it->second));
    }
}

void VorAnimationController::byStringIndicesHelper(std::vector<int32_t>& addTo,
                                                   const std::string& prefix,
                                                   const std::vector<std::string>& indices,
                                                   const std::string& postfix) const {
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    if (!collection) return;
    for (const auto& index : indices) {
        auto it = collection->framesHash.find(prefix + index + postfix);
        if (it != collection->framesHash.end()) addTo.push_back(getFrameIndex(it->second));
    }
}

// Keeps the requested order and repeats, so {3, 1, 3} appends three positions when both frames
// exist. Indices without a matching frame are skipped.
void VorAnimationController::byIndicesHelper(std::vector<int32_t>& addTo, const std::string& prefix,
                                             const std::vector<int32_t>& indices,
                                             const std::string& postfix) const {
    for (int32_t index : indices) {
        int32_t position = findSpriteFrame(prefix, index, postfix);
        if (position != -1) addTo.push_back(position);
    }
}

// Takes the postfix from the first frame alone and sorts all frames with its length, so names
// under one prefix are expected to end alike.
void VorAnimationController::byPrefixHelper(std::vector<int32_t>& addTo,
                                            std::vector<FrameRef>& animFrames,
                                            const std::string& prefix) const {
    if (animFrames.empty()) return;
    const auto& firstName = animFrames.front() ? animFrames.front()->name : std::nullopt;
    std::string postfix;
    if (firstName) {
        // The search starts behind the prefix so that a dot inside it is not taken for the
        // extension. For "v1.run10.png" with prefix "v1.run" it finds position 8 and the postfix
        // ".png"; a name without a later dot leaves the postfix empty.
        auto dot = firstName->find('.', prefix.size());
        if (dot != std::string::npos) postfix = firstName->substr(dot);
    }
    VorFrame::sort(animFrames, static_cast<int32_t>(prefix.size()),
                   static_cast<int32_t>(postfix.size()));
    for (const auto& frame : animFrames) addTo.push_back(getFrameIndex(frame));
}

void VorAnimationController::findByPrefix(std::vector<FrameRef>& animFrames,
                                          const std::string& prefix) const {
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    if (!collection) return;
    for (const auto& frame : collection->frames)
        if (frame && frame->name && Str::startsWith(*frame->name, prefix))
            animFrames.push_back(frame);
}

int32_t VorAnimationController::set_frameIndex(int32_t frame) {
    // lostSprite's test, written out, on the one lock: every frame change of every sprite runs
    // it. (A reference that cannot be locked has expired or was never set.)
    auto sprite = _sprite.lock();
    // A controller made without a sprite returns its index unchanged, while one whose sprite has
    // gone is destroyed first. Neither runs the callback.
    if (!sprite) {
        if (_hasSprite) destroy();
        return frameIndex;
    }
    VorFramesCollection* collection = sprite->frames.get();
    if (!collection) return frameIndex;
    int32_t count = sprite->numFrames;
    // A collection without frames has no frame to select. Num::mod's remainder: a positive
    // count is neither of its special divisors.
    frame = count > 0 ? frame % count : -1;
    // The remainder keeps the sign of the index: with 5 frames, -7 becomes -2, which selects no
    // frame and is stored as -2. With a single frame all indices become 0, -1 included. The size
    // test is needed as well because numFrames is separate from the collection's length.
    bool inside = frame >= 0 && static_cast<std::size_t>(frame) < collection->frames.size();
    if (!inside)
        sprite->set_frame(nullptr);
    else if (util::reaches<VorSprite>(*sprite, &VorSprite::set_frame, kOwnSetFrame))
        // The sprite's own set_frame changes no collection: the entry is handed over in place,
        // to its work without the returned reference, which is not used here.
        sprite->showFrame(collection->frames[static_cast<std::size_t>(frame)]);
    else
        // An extended one may change the collection while it runs: it gets its own reference.
        sprite->set_frame(FrameRef(collection->frames[static_cast<std::size_t>(frame)]));
    // Recorded after the sprite has its frame and before the callback, so the callback sees both
    // already changed.
    frameIndex = frame;
    if (!callback) return frameIndex;
    fireCallback();
    // Reads the member again: a callback that selects another frame changes what is returned here.
    return frameIndex;
}

std::optional<std::string> VorAnimationController::get_frameName() const {
    auto frame = spriteFrame(_sprite.lock());
    return frame ? frame->name : std::nullopt;
}

// Returns the argument whether or not a frame was found, so the result does not show success. A
// known name stops and clears the current animation first; otherwise its next step would replace
// the chosen frame.
std::optional<std::string> VorAnimationController::set_frameName(
    const std::optional<std::string>& value) {
    lostSprite();
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    if (!value || !collection) return value;
    auto it = collection->framesHash.find(*value);
    if (it == collection->framesHash.end()) return value;
    if (_curAnim) _curAnim->stop();
    _curAnim = nullptr;
    set_frameIndex(getFrameIndex(it->second));
    return value;
}

std::optional<std::string> VorAnimationController::get_name() const {
    return _curAnim ? _curAnim->name : std::nullopt;
}

// Returns the requested name even when play did not know it, in which case get_name still gives
// the earlier animation's name.
std::optional<std::string> VorAnimationController::set_name(
    const std::optional<std::string>& value) {
    play(value);
    return value;
}

// Assigning the animation that is already current neither stops nor restarts it. Null stops the
// current one and leaves none.
Ref<VorAnimation> VorAnimationController::set_curAnim(const Ref<VorAnimation>& given) {
    lostSprite();
    // The animation's first frame may destroy the sprite, the controller's owner, and with it
    // the map entry the argument may be.
    const Ref<VorAnimation> anim = given;
    if (anim != _curAnim) {
        if (_curAnim) _curAnim->stop();
        if (anim) anim->play();
    }
    _curAnim = anim;
    return anim;
}

bool VorAnimationController::get_paused() const {
    return _curAnim ? _curAnim->paused : false;
}

// The state lives in the animation, so without a current one the value is returned but not
// remembered.
bool VorAnimationController::set_paused(bool value) {
    lostSprite();
    if (_curAnim) {
        if (value)
            _curAnim->pause();
        else
            _curAnim->resume();
    }
    return value;
}

bool VorAnimationController::get_finished() const {
    return _curAnim ? _curAnim->finished : true;
}

// Only true has an effect; false does not start a finished animation again.
bool VorAnimationController::set_finished(bool value) {
    lostSprite();
    if (value && _curAnim) _curAnim->finish();
    return value;
}

int32_t VorAnimationController::get_frames() const {
    return spriteNumFrames(_sprite.lock());
}

int32_t VorAnimationController::getFrameIndex(const FrameRef& frame) const {
    auto sprite = _sprite.lock();
    VorFramesCollection* collection = spriteFrames(sprite);
    return collection ? collection->getFrameIndex(frame) : -1;
}

// The common end of the adding methods. The sprite check comes first because it may null the map
// tested on the next line. An empty list is refused, so it cannot replace an animation already
// stored under the name.
void VorAnimationController::store(const std::string& name, const FrameList& frames,
                                   int32_t frameRate, bool looped, bool flipX, bool flipY) {
    lostSprite();
    if (!frames || frames->empty() || !_animations) return;
    // A taken name only changes the map entry: the animation stored before lives on with its
    // holders and, when current, plays on until the next play.
    _animations->set(name, runtime::make<VorAnimation>(self(), name, frames, frameRate, looped, flipX, flipY));
}

// Only tests the borrowed pointer for null, since the temporary sprite reference ends with the
// statement. The helpers lock the sprite again for their own work.
bool VorAnimationController::hasFrameCollection() const {
    return spriteFrames(_sprite.lock()) != nullptr;
}

// Destroys at most once per lost sprite, because destroy clears _hasSprite and later calls return
// at the first test.
bool VorAnimationController::lostSprite() {
    if (!_hasSprite || !_sprite.expired()) return false;
    destroy();
    return true;
}

// Needs a controller that is already owned by a shared reference; shared_from_this throws
// std::bad_weak_ref otherwise.
Ref<VorAnimationController> VorAnimationController::self() {
    return std::static_pointer_cast<VorAnimationController>(shared_from_this());
}

runtime::ClassInfo& VorAnimationController::staticClassInfo() {
    using C = VorAnimationController;
    // Built once, at the first call, by the initialisation of a function-local static, which C++
    // makes safe when threads race to it.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.animation.VorAnimationController",
                             &runtime::Object::staticClassInfo());
        // Members are registered under string names, so renaming one here changes what lookups by
        // name find. Since add is overloaded, a cast has to pick one form, and the vector one is
        // exposed.
        runtime::ClassBuilder<C>(i)
            .property("frameIndex", &C::get_frameIndex, &C::set_frameIndex, &C::frameIndex)
            .property("frames", &C::get_frames)
            .field("callback", &C::callback)
            .field("finishCallback", &C::finishCallback)
            .property("curAnim", &C::get_curAnim, &C::set_curAnim)
            .property("name", &C::get_name, &C::set_name)
            .property("paused", &C::get_paused, &C::set_paused)
            .property("finished", &C::get_finished, &C::set_finished)
            .property("frameName", &C::get_frameName, &C::set_frameName)
            .method("update", &C::update)
            .method("copyFrom", &C::copyFrom)
            .method("createPrerotated", &C::createPrerotated)
            .method("destroyAnimations", &C::destroyAnimations)
            .method("destroy", &C::destroy)
            .method("clearPrerotated", &C::clearPrerotated)
            .method("clearAnimations", &C::clearAnimations)
            .method("add", static_cast<void (C::*)(const std::string&, const std::vector<int32_t>&,
                                                   int32_t, bool, bool, bool)>(&C::add))
            .method("remove", &C::remove)
            .method("append", &C::append)
            .method("addByNames", &C::addByNames)
            .method("appendByNames", &C::appendByNames)
            .method("addByStringIndices", &C::addByStringIndices)
            .method("appendByStringIndices", &C::appendByStringIndices)
            .method("addByIndices", &C::addByIndices)
            .method("appendByIndices", &C::appendByIndices)
            .method("findSpriteFrame", &C::findSpriteFrame)
            .method("addByPrefix", &C::addByPrefix)
            .method("appendByPrefix", &C::appendByPrefix)
            .method("play", &C::play)
            .method("reset", &C::reset)
            .method("finish", &C::finish)
            .method("stop", &C::stop)
            .method("pause", &C::pause)
            .method("resume", &C::resume)
            .method("reverse", &C::reverse)
            .method("getByName", &C::getByName)
            .method("randomFrame", &C::randomFrame)
            .method("fireCallback", &C::fireCallback)
            .method("fireFinishCallback", &C::fireFinishCallback)
            .method("set_frameIndex", &C::set_frameIndex)
            .method("getFrameIndex", &C::getFrameIndex);
        return i;
    }();
    return info;
}

}  // namespace voruda::animation
