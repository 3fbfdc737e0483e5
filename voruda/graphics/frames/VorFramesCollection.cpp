/*
 * Keeps the frames cut from one graphic as an ordered list beside a map from name to frame, and
 * serves as the base of the image and tile collections. The methods that cut a region build a
 * VorFrame, clamp its rectangle with checkFrame() and finish in pushFrame(), which keeps list and
 * map in step. addEmptyFrame() and appendShared() write to the list themselves. The graphic is
 * held weakly and locked at each use, so it can be gone while the collection still exists. After
 * destroy() the collection is empty and unregistered.
 */
#include "voruda/graphics/frames/VorFramesCollection.h"

#include <algorithm>
#include <cmath>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::graphics::frames {

using math::VorPoint;
using math::VorRect;
using runtime::Ref;
using util::VorDestroyUtil;

void VorFramesCollection::construct(const Ref<VorGraphic>& parent, Ref<VorFrameCollectionType> type,
                                    Ref<VorPoint> border) {
    this->parent = parent;
    this->type = std::move(type);
    this->border = border ? std::move(border) : VorPoint::get(0, 0);
    // Registration comes last, so the graphic receives a collection whose parent, type and border
    // are already set.
    if (parent) parent->addFrameCollection(selfAs<VorFramesCollection>());
}

// Reads only the map, whose keys are copies of the names at the time of adding. A name changed on
// a frame later is seen by getIndexByName(), which walks the list, but not here.
VorFramesCollection::FrameRef VorFramesCollection::getByName(const std::string& name) const {
    auto it = framesHash.find(name);
    return it == framesHash.end() ? nullptr : it->second;
}

VorFramesCollection::FrameRef VorFramesCollection::getByIndex(int32_t index) const {
    if (index < 0 || index >= get_numFrames()) return nullptr;
    return frames[static_cast<std::size_t>(index)];
}

int32_t VorFramesCollection::getIndexByName(const std::string& name) const {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i] && frames[i]->name == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t VorFramesCollection::getFrameIndex(const FrameRef& frame) const {
    auto it = std::find(frames.begin(), frames.end(), frame);
    // The test for null matters because appendShared() can store null entries: without it, asking
    // for null could give the position of such an entry.
    return it == frames.end() || !frame ? -1 : static_cast<int32_t>(it - frames.begin());
}

void VorFramesCollection::destroy() {
    if (destroyed_) return;
    // Set before the work starts, so a call that comes back here during the teardown returns at
    // once.
    destroyed_ = true;
    // Out of the registry first, so that nothing the frames' destruction triggers finds this
    // collection again.
    if (auto graphic = parent.lock()) graphic->removeFrameCollection(this);
    VorDestroyUtil::destroyArray(&frames);
    border = VorDestroyUtil::put(border);
    framesHash.clear();
    parent.reset();
    type = nullptr;
}

// Bypasses pushFrame(), so no matrices are cached. The rectangle is 0 by 0 rather than null, and
// the EMPTY type is what tells the frame from one cut with a zero region. A null size leaves the
// source size as the new frame has it.
VorFramesCollection::FrameRef VorFramesCollection::addEmptyFrame(const Ref<VorRect>& size) {
    auto frame = runtime::make<VorFrame>(parent.lock());
    frame->type = VorFrameType::EMPTY;
    frame->set_frame(VorRect::get(0, 0, 0, 0));
    if (size) frame->sourceSize->set(size->width, size->height);
    frames.push_back(frame);
    return frame;
}

VorFramesCollection::FrameRef VorFramesCollection::addSpriteSheetFrame(Ref<VorRect> region) {
    auto frame = runtime::make<VorFrame>(parent.lock());
    if (!region) region = VorRect::get(0, 0, 0, 0);
    frame->set_frame(checkFrame(region));
    // Read after checkFrame() has clamped the region, so the source size is what really lies on
    // the bitmap. On a graphic 100 wide, a region at x 90 with width 32 becomes 10 wide, and the
    // source size is 10 too.
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

VorFramesCollection::FrameRef VorFramesCollection::addAtlasFrame(Ref<VorRect> region, Ref<VorPoint> sourceSize,
                                                                 Ref<VorPoint> offset,
                                                                 std::optional<std::string> name, int32_t angle,
                                                                 bool flipX, bool flipY) {
    // The name is looked up before anything is built or counted, so a repeated name still gets its
    // stored frame when the atlas is full.
    if (name) {
        if (auto found = getByName(*name)) return found;
    }
    // An atlas's frames come from its description, outside data: bounded like its other numbers.
    if (type == VorFrameCollectionType::ATLAS() && frames.size() >= kMaxAtlasFrames)
        throw runtime::ThrownValue(runtime::Value("The atlas description holds more than the bound of " +
                                                  std::to_string(kMaxAtlasFrames) + " frames"));
    auto frame = runtime::make<VorFrame>(parent.lock(), angle, flipX, flipY);
    frame->name = std::move(name);
    // Size and offset are copied number by number into the frame's own points, which is why the
    // arguments can go back to the pool below. They are not clamped; only the region is.
    if (sourceSize) frame->sourceSize->set(sourceSize->x, sourceSize->y);
    if (offset) frame->offset->set(offset->x, offset->y);
    if (!region) region = VorRect::get(0, 0, 0, 0);
    frame->set_frame(checkFrame(region));
    VorDestroyUtil::put(sourceSize);
    VorDestroyUtil::put(offset);
    return pushFrame(frame);
}

// Clamps the two edges of each axis and derives the size from them, so cutting off the left side
// also shortens the width. On a 100 by 50 graphic, (-10, 40, 30, 20) has its edges at 0, 40, 20
// and 50 and becomes (0, 40, 20, 10). Once the graphic is gone, both limits are 0 and the
// rectangle collapses to zeros.
const Ref<VorRect>& VorFramesCollection::checkFrame(const Ref<VorRect>& frame, const std::optional<std::string>&) {
    if (!frame) return frame;
    auto graphic = parent.lock();
    double w = graphic ? graphic->width : 0;
    double h = graphic ? graphic->height : 0;
    // NaN, which a float parse of an unreadable number gives, counts as 0.
    auto bound = [](double v, double max) { return !(v > 0) ? 0.0 : (v > max ? max : v); };
    double left = bound(frame->x, w);
    double top = bound(frame->y, h);
    double right = bound(frame->x + frame->width, w);
    double bottom = bound(frame->y + frame->height, h);
    frame->set(left, top, right - left, bottom - top);
    return frame;
}

// Callers must go on with the returned frame, since for a taken name it is not the one they
// passed. Unnamed frames are appended without a look-up.
VorFramesCollection::FrameRef VorFramesCollection::pushFrame(const FrameRef& frame) {
    if (!frame) return nullptr;
    if (frame->name) {
        if (auto found = getByName(*frame->name)) return found;
    }
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesHash.emplace(*frame->name, frame);
    return frame;
}

// Appends even a null or a frame with a taken name, so positions match the order given. For two
// frames of one name the list holds both, while emplace keeps the first in the map, the same one
// getIndexByName() finds.
void VorFramesCollection::appendShared(const FrameRef& frame) {
    frames.push_back(frame);
    if (frame && frame->name) framesHash.emplace(*frame->name, frame);
}

bool VorFramesCollection::nearlyEqual(const VorRect& a, const VorRect& b) {
    return std::abs(a.x - b.x) <= kEpsilon && std::abs(a.y - b.y) <= kEpsilon &&
           std::abs(a.width - b.width) <= kEpsilon && std::abs(a.height - b.height) <= kEpsilon;
}

bool VorFramesCollection::nearlyEqual(const VorPoint* a, const VorPoint* b) {
    double ax = a ? a->x : 0, ay = a ? a->y : 0, bx = b ? b->x : 0, by = b ? b->y : 0;
    return std::abs(ax - bx) <= kEpsilon && std::abs(ay - by) <= kEpsilon;
}

// A null source, or a call while no bitmap front end is set, gives null; the factories of the
// subclasses then return null, or in combineTileSets() skip that source.
Ref<VorGraphic> VorFramesCollection::cachedGraphic(const runtime::Value& source) {
    if (source.isNull() || !VorG::bitmap) return nullptr;
    return VorG::bitmap->add(source, false);
}

// Sums into a fresh point, leaving both inputs unchanged: (1, 1) and (2, 0) give (3, 1). The
// caller must hand the result to a collection or put it back.
Ref<VorPoint> VorFramesCollection::totalBorder(const VorPoint* border, const VorPoint* added) {
    auto total = VorPoint::get(0, 0);
    if (border) total->add(border->x, border->y);
    if (added) total->add(added->x, added->y);
    return total;
}

Ref<VorFramesCollection> VorFramesCollection::addBorder(const Ref<VorPoint>&) {
    throw runtime::ThrownValue(runtime::Value("To be overriden in subclasses"));
}

std::string VorFramesCollection::toString() const {
    using util::LabelValuePair;
    auto list = runtime::Array::make();
    for (auto& f : frames) list->push(runtime::Value(f));
    runtime::Value typeValue = type ? runtime::Value(type->enumValue()) : runtime::Value();
    return util::VorStringUtil::getDebugString(
        {LabelValuePair::weak("frames", runtime::Value(list)), LabelValuePair::weak("type", typeValue)});
}

runtime::ClassInfo& VorFramesCollection::staticClassInfo() {
    // Built once, on the first call; asking for the base class's info in the constructor makes
    // sure that one exists first.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.frames.VorFramesCollection", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorFramesCollection>(i)
            .field("frames", &VorFramesCollection::frames)
            .field("border", &VorFramesCollection::border)
            .property("numFrames", &VorFramesCollection::get_numFrames)
            .property("parent", &VorFramesCollection::get_parent)
            .method("getByName", &VorFramesCollection::getByName)
            .method("getByIndex", &VorFramesCollection::getByIndex)
            .method("getIndexByName", &VorFramesCollection::getIndexByName)
            .method("getFrameIndex", &VorFramesCollection::getFrameIndex)
            .method("destroy", &VorFramesCollection::destroy)
            .method("addEmptyFrame", &VorFramesCollection::addEmptyFrame)
            .method("addSpriteSheetFrame", &VorFramesCollection::addSpriteSheetFrame)
            .method("addAtlasFrame", &VorFramesCollection::addAtlasFrame)
            .method("pushFrame", &VorFramesCollection::pushFrame)
            .method("addBorder", &VorFramesCollection::addBorder)
            .method("get_numFrames", &VorFramesCollection::get_numFrames)
            .method("toString", &VorFramesCollection::toString);
        // Registered by hand because readers get the enum value inside the type object, or null
        // without a type, instead of the object itself.
        i.addProperty("type", [](runtime::Object& o) {
            auto& c = static_cast<VorFramesCollection&>(o);
            return c.type ? runtime::Value(c.type->enumValue()) : runtime::Value();
        }, {});
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::frames
