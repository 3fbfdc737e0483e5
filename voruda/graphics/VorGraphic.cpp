/*
 * Turns an asset, a bitmap class, a bitmap, a frame or a plain colour into a graphic, normally
 * held in the shared bitmap cache. The factories that look in the cache work out a key, return the
 * graphic found there, and otherwise obtain a bitmap and pass it to createGraphic. The asset key
 * or class recorded afterwards is what lets dump drop the pixels and undump load them again.
 * Bitmap changes go through set_bitmap, which keeps size, cache index and tilesheet in step. Use
 * counts decide when a graphic asks the cache to remove it.
 */
#include "voruda/graphics/VorGraphic.h"

#include <algorithm>
#include <utility>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "voruda/VorG.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::graphics {

using platform::display::BitmapData;
using runtime::Ref;
using frames::VorFrame;
using frames::VorFrameType;

// Read once for each graphic, when it is constructed without a persist argument; a later change
// leaves existing graphics as they are.
bool VorGraphic::defaultPersist = false;

VorGraphic::VorGraphic() = default;
VorGraphic::~VorGraphic() = default;

void VorGraphic::construct(OptString keyValue, BitmapRef bitmapValue, std::optional<bool> persistValue) {
    _destroyOnNoUse = true;
    _useCount = 0;
    unique = false;
    isDumped = false;
    width = height = 0;
    key = std::move(keyValue);
    persist = persistValue.value_or(defaultPersist);
    frameCollections.clear();
    frameCollectionTypes.clear();
    // Comes after the resets because a null bitmap is ignored: the graphic then stays at 0 x 0
    // with no bitmap.
    set_bitmap(std::move(bitmapValue));
}

namespace {

// Dereferences VorG::bitmap, so the factories need the front end to exist; the setters below test
// it before they call this.
system::frontEnds::BitmapFrontEnd& cache() { return *VorG::bitmap; }

}  // namespace

VorGraphic::BitmapRef VorGraphic::newInstanceOf(const runtime::ClassInfo* bitmapClass) {
    if (!bitmapClass) return nullptr;
    return runtime::cast<BitmapData>(bitmapClass->create({runtime::Value(0), runtime::Value(0)}));
}

// A clone keeps later drawing on, or disposal of, one graphic's bitmap from reaching the other
// holders of the source. Without makeUnique the same bitmap is shared.
VorGraphic::BitmapRef VorGraphic::getBitmap(const BitmapRef& bmd, bool makeUnique) {
    if (makeUnique && bmd) return bmd->clone();
    return bmd;
}

Ref<VorGraphic> VorGraphic::createGraphic(BitmapRef bmd, const OptString& graphicKey, bool makeUnique,
                                          bool toCache) {
    bmd = getBitmap(bmd, makeUnique);
    if (toCache) {
        Ref<VorGraphic> graphic = runtime::make<VorGraphic>(graphicKey, bmd);
        // Remembered so that getBitmapFromSystem clones again when the bitmap is reloaded.
        graphic->unique = makeUnique;
        cache().addGraphic(graphic);
        return graphic;
    }
    // An uncached graphic carries no key, so the caller's graphicKey is dropped here.
    return runtime::make<VorGraphic>(std::nullopt, bmd);
}

namespace {

VorGraphic::BitmapRef loadAsset(const std::string& id) {
    if (!platform::assets::Assets::exists(id)) return nullptr;
    return platform::assets::Assets::getBitmapData(id, false);
}

}  // namespace

Ref<VorGraphic> VorGraphic::fromAssetKey(const std::string& source, bool makeUnique, OptString userKey,
                                         bool toCache) {
    if (!toCache) {
        BitmapRef bmd = loadAsset(source);
        return bmd ? createGraphic(bmd, userKey, makeUnique, false) : nullptr;
    }
    std::string k = cache().generateKey(source, userKey, makeUnique);
    // A hit returns before the asset is touched, so nothing is loaded twice for one key.
    if (Ref<VorGraphic> cached = cache().get(k)) return cached;
    BitmapRef bmd = loadAsset(source);
    if (!bmd) return nullptr;
    Ref<VorGraphic> graphic = createGraphic(bmd, k, makeUnique);
    // Makes the graphic dumpable, since get_canBeDumped asks for a recorded source. The uncached
    // path above records none, so its graphics keep their pixels.
    graphic->assetsKey = source;
    return graphic;
}

// A null class is not refused: newInstanceOf gives null for it, and the graphic is made without a
// bitmap at 0 x 0.
Ref<VorGraphic> VorGraphic::fromClass(const runtime::ClassInfo* source, bool makeUnique, OptString userKey,
                                      bool toCache) {
    if (!toCache) return createGraphic(newInstanceOf(source), userKey, makeUnique, false);
    OptString systemKey;
    if (source) systemKey = cache().getKeyForClass(source);
    std::string k = cache().generateKey(systemKey, userKey, makeUnique);
    if (Ref<VorGraphic> cached = cache().get(k)) return cached;
    Ref<VorGraphic> graphic = createGraphic(newInstanceOf(source), k, makeUnique);
    graphic->assetsClass = source;
    return graphic;
}

Ref<VorGraphic> VorGraphic::fromBitmapData(const BitmapRef& source, bool makeUnique, OptString userKey,
                                           bool toCache) {
    if (!toCache) return createGraphic(source, userKey, makeUnique, false);
    // The bitmap may already be cached under some key. That key then serves as the base of the new
    // one, and its holder tells where the bitmap came from.
    OptString found = cache().findKeyForBitmap(source);
    OptString foundAssetsKey;
    const runtime::ClassInfo* foundAssetsClass = nullptr;
    if (found) {
        if (Ref<VorGraphic> holder = cache().get(found)) {
            foundAssetsKey = holder->assetsKey;
            foundAssetsClass = holder->assetsClass;
        }
    }
    std::string k = cache().generateKey(found, userKey, makeUnique);
    if (Ref<VorGraphic> cached = cache().get(k)) return cached;
    Ref<VorGraphic> graphic = createGraphic(source, k, makeUnique);
    // The copied origin lets this graphic be dumped and reloaded like the one that already held
    // the bitmap. For a bitmap not found in the cache both stay unset, and it cannot be dumped.
    graphic->assetsKey = foundAssetsKey;
    graphic->assetsClass = foundAssetsClass;
    return graphic;
}

// Without makeUnique the source itself comes back and userKey is ignored.
Ref<VorGraphic> VorGraphic::fromGraphic(const Ref<VorGraphic>& source, bool makeUnique, OptString userKey) {
    if (!makeUnique || !source) return source;
    std::string k = cache().generateKey(source->key, userKey, true);
    Ref<VorGraphic> graphic = createGraphic(source->bitmap, k, true);
    graphic->unique = true;
    // The copy reloads from the same origin as its source; because unique is set,
    // getBitmapFromSystem gives it a clone of its own again.
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    cache().addGraphic(graphic);
    return graphic;
}

Ref<VorGraphic> VorGraphic::fromRectangle(int32_t w, int32_t h, uint32_t color, bool makeUnique,
                                          OptString userKey) {
    // Size and colour identify the picture, so equal requests can share one graphic. For 10 by 20
    // in 0xFFFF0000 the text is "10x20:-65536", the colour being read as signed.
    std::string systemKey =
        std::to_string(w) + "x" + std::to_string(h) + ":" + std::to_string(static_cast<int32_t>(color));
    std::string k = cache().generateKey(systemKey, userKey, makeUnique);
    if (Ref<VorGraphic> cached = cache().get(k)) return cached;
    // The bitmap was made just now and has no other holder, so no clone is asked for even with
    // makeUnique. No origin is recorded, so this graphic cannot be dumped.
    return createGraphic(runtime::make<BitmapData>(w, h, true, color), k);
}

VorGraphic::BitmapRef VorGraphic::getBitmapFromSystem() {
    BitmapRef bmd;
    // A recorded class wins over an asset key. With neither, or with an asset that no longer
    // exists, the result is null and undump keeps the present bitmap.
    if (assetsClass) bmd = newInstanceOf(assetsClass);
    else if (assetsKey && platform::assets::Assets::exists(*assetsKey))
        bmd = platform::assets::Assets::getBitmapData(*assetsKey, false);
    else
        return nullptr;
    return getBitmap(bmd, unique);
}

VorGraphic::BitmapRef VorGraphic::set_bitmap(BitmapRef value) {
    if (!value) return value;
    // The old bitmap is held until the function returns, which the index update below depends on.
    const BitmapRef was = std::exchange(bitmap, value);
    width = bitmap->get_width();
    height = bitmap->get_height();
    // Each key it is cached under moves in its cache's index while the old bitmap is still held,
    // so no freed bitmap's address is left in an index.
    if (was != bitmap)
        for (const CachedAt& at : std::vector<CachedAt>(_cachedIn)) at.cache->bitmapChanged(at.key, *this);
    // A tilesheet is tied to the bitmap it was made from, so an existing one is replaced. If there
    // is none yet, get_tilesheet makes it on first request.
    if (VorG::renderTile && _tilesheet) _tilesheet = runtime::make<platform::display::Tilesheet>(bitmap);
    return value;
}

Ref<platform::display::Tilesheet> VorGraphic::get_tilesheet() {
    if (!_tilesheet) {
        // The tilesheet has to be made from a bitmap that has its pixels, so a dumped graphic is
        // loaded for the moment and dumped again. The flag is saved first because undump clears
        // it.
        bool dumped = isDumped;
        if (dumped) undump();
        _tilesheet = runtime::make<platform::display::Tilesheet>(bitmap);
        if (dumped) dump();
    }
    return _tilesheet;
}

void VorGraphic::dump() {
    // The pixels are dropped only under tile rendering and when a recorded source can bring them
    // back.
    if (VorG::renderTile && get_canBeDumped() && bitmap) {
        bitmap->dumpBits();
        isDumped = true;
    }
}

// Loads a new bitmap object rather than refilling the old one, and does so even when the graphic
// is not dumped. onAssetsReload relies on that to pick up changed assets.
void VorGraphic::undump() {
    BitmapRef bmd = getBitmapFromSystem();
    if (bmd) set_bitmap(bmd);
    isDumped = false;
}

void VorGraphic::onContext() {
    // A dumped graphic has no pixels left to upload to a new context, so it is loaded afresh and
    // then dumped, ending in the state it began in.
    if (isDumped) {
        undump();
        dump();
    }
}

void VorGraphic::onAssetsReload() {
    if (!get_canBeDumped()) return;
    // Saved before undump resets it, so that a graphic that was dumped ends up dumped again.
    bool dumped = isDumped;
    undump();
    if (dumped) dump();
}

int32_t VorGraphic::set_useCount(int32_t value) {
    // Removal destroys and releases the cache's reference; stay alive until the write below.
    Ref<Object> self = shared_from_this();
    // The test uses the new value, while _useCount still holds the old one during the removal.
    // Going from 1 to 0 removes the graphic unless it persists or destroyOnNoUse is off; then only
    // the count changes.
    if (value <= 0 && _destroyOnNoUse && !persist && VorG::bitmap) cache().remove(this);
    _useCount = value;
    return value;
}

bool VorGraphic::set_destroyOnNoUse(bool value) {
    // Keeps the graphic alive for the write below, as in set_useCount, since the cache may hold
    // the last reference.
    Ref<Object> self = shared_from_this();
    // A graphic that is already unused goes at once when the flag is turned on. One without a key
    // is left alone, and turning the flag off removes nothing.
    if (value && _useCount <= 0 && key && !persist && VorG::bitmap) cache().remove(this);
    _destroyOnNoUse = value;
    return value;
}

Ref<VorFrame> VorGraphic::getEmptyFrame(const Ref<math::VorPoint>& size) {
    // shared_from_this gives a reference to the base Object, hence the cast. The graphic must
    // already be owned by a Ref when this is called.
    Ref<VorFrame> frame =
        runtime::make<VorFrame>(std::static_pointer_cast<VorGraphic>(shared_from_this()));
    frame->type = VorFrameType::EMPTY;
    frame->set_frame(math::VorRect::get(0, 0, 0, 0));
    if (size) {
        frame->sourceSize->set(size->x, size->y);
        // Comes after x and y are read, because a point returned to its pool can be handed out and
        // overwritten.
        size->putWeak();
    }
    return frame;
}

std::string VorGraphic::toString() const {
    return util::VorStringUtil::getDebugString(
        {util::LabelValuePair::weak("key", key ? runtime::Value(*key) : runtime::Value()),
         util::LabelValuePair::weak("useCount", _useCount)});
}

runtime::ClassInfo& VorGraphic::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.VorGraphic", &runtime::Object::staticClassInfo());
        // Bitmap, use count and destroyOnNoUse are registered with their setters, so a write by
        // name updates the cache just as one from C++ does. Width, height and isDumped are
        // read-only because set_bitmap, dump and undump maintain them.
        runtime::ClassBuilder<VorGraphic>(i)
            .field("key", &VorGraphic::key)
            .property("bitmap", &VorGraphic::get_bitmap, &VorGraphic::set_bitmap)
            .readOnlyField("width", &VorGraphic::width)
            .readOnlyField("height", &VorGraphic::height)
            .field("assetsKey", &VorGraphic::assetsKey)
            .field("persist", &VorGraphic::persist)
            .readOnlyField("isDumped", &VorGraphic::isDumped)
            .field("unique", &VorGraphic::unique)
            .property("useCount", &VorGraphic::get_useCount, &VorGraphic::set_useCount)
            .property("destroyOnNoUse", &VorGraphic::get_destroyOnNoUse, &VorGraphic::set_destroyOnNoUse)
            .property("canBeDumped", &VorGraphic::get_canBeDumped)
            .property("tilesheet", &VorGraphic::get_tilesheet)
            .property("imageFrame", &VorGraphic::get_imageFrame)
            .property("atlasFrames", &VorGraphic::get_atlasFrames)
            .method("destroy", &VorGraphic::destroy)
            .method("dump", &VorGraphic::dump)
            .method("undump", &VorGraphic::undump)
            .method("onContext", &VorGraphic::onContext)
            .method("onAssetsReload", &VorGraphic::onAssetsReload)
            .method("toString", &VorGraphic::toString)
            .staticField("defaultPersist", &VorGraphic::defaultPersist);
        return i;
    }();
    return info;
}

Ref<VorGraphic> VorGraphic::fromFrame(const Ref<VorFrame>& source, bool makeUnique, OptString userKey,
                                      bool toCache) {
    if (!source) return nullptr;
    Ref<VorGraphic> sourceParent = source->get_parent();
    // An unnamed frame is told apart by its region. Under a parent with key "hero", a frame named
    // "run1" gives "hero:run1", and one with neither name nor region gives "hero:null".
    std::string namePart = source->name ? *source->name : (source->frame ? source->frame->toString() : "null");
    std::string systemKey = (sourceParent && sourceParent->key ? *sourceParent->key : "null") + ":" + namePart;
    std::string k = cache().generateKey(systemKey, userKey, makeUnique);
    // The cache is asked even when toCache is false, so a graphic stored earlier can come back.
    if (Ref<VorGraphic> cached = cache().get(k)) return cached;
    Ref<VorGraphic> graphic = createGraphic(source->paint(), k, makeUnique, toCache);
    Ref<frames::VorImageFrame> image = frames::VorImageFrame::fromGraphic(graphic);
    if (image && image->get_frame()) image->get_frame()->name = source->name;
    return graphic;
}

Ref<VorGraphic> VorGraphic::fromFrames(const Ref<frames::VorFramesCollection>& source, bool makeUnique,
                                       OptString userKey) {
    if (!source) return nullptr;
    // Works on the whole parent picture, not on the separate frames; without makeUnique the result
    // is the parent itself.
    return fromGraphic(source->get_parent(), makeUnique, std::move(userKey));
}

void VorGraphic::addFrameCollection(const Ref<frames::VorFramesCollection>& collection) {
    // There is no check for duplicates: a collection added twice is listed twice, and
    // removeFrameCollection then takes out both entries.
    if (collection && collection->type) getFramesCollections(collection->type).push_back(collection);
}

void VorGraphic::removeFrameCollection(const frames::VorFramesCollection* collection) {
    // Searches every list, so the collection's type is not needed. A list that becomes empty keeps
    // its place, because its index must go on matching frameCollectionTypes.
    for (CollectionList& list : frameCollections)
        std::erase_if(list, [collection](const auto& c) { return c.get() == collection; });
}

VorGraphic::CollectionList& VorGraphic::getFramesCollections(const Ref<frames::VorFrameCollectionType>& type) {
    for (size_t i = 0; i < frameCollectionTypes.size(); ++i)
        if (frames::sameType(frameCollectionTypes[i], type)) return frameCollections[i];
    // Both vectors grow together to keep their indexes paired. Growth can move the lists, so a
    // reference returned earlier must not be used after another type is recorded.
    frameCollectionTypes.push_back(type);
    frameCollections.emplace_back();
    return frameCollections.back();
}

// Built once, from the size at the first request, and then kept until destroy; set_bitmap does not
// rebuild it.
Ref<frames::VorImageFrame> VorGraphic::get_imageFrame() {
    if (!_imageFrame) {
        // The collection keeps its own copy of the region.
        Ref<math::VorRect> whole = math::VorRect::get(0, 0, width, height);
        _imageFrame =
            frames::VorImageFrame::fromRectangle(std::static_pointer_cast<VorGraphic>(shared_from_this()), whole);
        whole->put();
    }
    return _imageFrame;
}

Ref<frames::VorAtlasFrames> VorGraphic::get_atlasFrames() {
    // Nothing is stored in the graphic; each call looks the atlas up again.
    return frames::VorAtlasFrames::findFrame(std::static_pointer_cast<VorGraphic>(shared_from_this()));
}

void VorGraphic::destroy() {
    // The disposed bitmap stays in place and reads as 0 x 0, so late readers never see null.
    util::VorDestroyUtil::dispose(bitmap);
    if (VorG::renderTile) _tilesheet = nullptr;
    // With key and origin gone, a late onAssetsReload does nothing and set_destroyOnNoUse asks for
    // no second removal.
    key.reset();
    assetsKey.reset();
    assetsClass = nullptr;
    _imageFrame = nullptr;
    // A collection takes itself out of the registry as it is destroyed, so walk copies; and
    // the registry is taken first so those removals find nothing left to change.
    std::vector<CollectionList> lists = std::move(frameCollections);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared explicitly,
    // and the types with it to keep the two paired.
    frameCollections.clear();
    frameCollectionTypes.clear();
    for (CollectionList& list : lists) util::VorDestroyUtil::destroyArray(&list);
}

}  // namespace voruda::graphics
