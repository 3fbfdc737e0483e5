/*
 * Keeps one rectangle of an atlas's packing tree and turns the image stored in it into frames on
 * request. The node itself holds neither pixels nor a frame: each request looks its key up in the
 * atlas's frame collection through the weak back reference, so a node whose atlas is gone answers
 * null. Without a rectangle, as after destroy, position and size read as 0.
 */
#include "voruda/graphics/atlas/VorNode.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::atlas {

using math::VorPoint;
using math::VorRect;
using runtime::Num;
using runtime::Ref;

void VorNode::construct(Ref<VorRect> nodeRect, const Ref<VorAtlas>& owner, bool isFilled,
                        std::optional<std::string> nodeKey, bool isRotated) {
    rect = std::move(nodeRect);
    atlas = owner;
    filled = isFilled;
    key = nodeKey.value_or("");
    rotated = isRotated;
}

// A node without a rectangle refuses everything. A 64 × 64 node takes a 64 × 32 cell but refuses
// 65 × 32, however much height is left. Whether the node is already filled or divided is not
// tested here, so the caller has to check that.
bool VorNode::canPlace(int32_t width, int32_t height) const {
    return rect && rect->width >= width && rect->height >= height;
}

Ref<frames::VorFrame> VorNode::storedFrame() const {
    // Only a node holding an image has a frame: the root, a divided node or a free leaf must
    // never answer with the frame of an image stored under the empty key.
    if (!filled) return nullptr;
    // The atlas owns its nodes, so a strong reference back would form a cycle. The lock also keeps
    // the atlas alive until the lookup is done.
    auto owner = atlas.lock();
    if (!owner) return nullptr;
    auto frames = owner->getAtlasFrames();
    if (!frames) return nullptr;
    auto found = frames->framesHash.find(key);
    return found == frames->framesHash.end() ? nullptr : found->second;
}

Ref<frames::VorTileFrames> VorNode::getTileFrames(const Ref<VorPoint>& tileSize, const Ref<VorPoint>& tileSpacing,
                                                  const Ref<VorPoint>& border) {
    auto frame = storedFrame();
    if (!frame) return nullptr;
    auto tiles = frames::VorTileFrames::fromFrame(frame, tileSize, tileSpacing);
    if (tiles && border) tiles = runtime::cast<frames::VorTileFrames>(tiles->addBorder(border));
    return tiles;
}

Ref<frames::VorImageFrame> VorNode::getImageFrame() {
    auto frame = storedFrame();
    return frame ? frames::VorImageFrame::fromFrame(frame) : nullptr;
}

void VorNode::destroy() {
    // filled is left as it was: on a destroyed node storedFrame ends at the missing atlas instead.
    key.clear();
    left = nullptr;
    right = nullptr;
    rect = nullptr;
    atlas.reset();
}

int32_t VorNode::get_x() const { return rect ? Num::toInt(rect->x) : 0; }
int32_t VorNode::get_y() const { return rect ? Num::toInt(rect->y) : 0; }
int32_t VorNode::get_width() const { return rect ? Num::toInt(rect->width) : 0; }
int32_t VorNode::get_height() const { return rect ? Num::toInt(rect->height) : 0; }

// The value comes back even when there is no rectangle to take it, so the result does not show
// that the size changed.
int32_t VorNode::set_width(int32_t value) {
    if (rect) rect->width = value;
    return value;
}

int32_t VorNode::set_height(int32_t value) {
    if (rect) rect->height = value;
    return value;
}

runtime::ClassInfo& VorNode::staticClassInfo() {
    // Built once, at first use. atlas, x, y and isEmpty are registered without a setter, so access
    // by name can only read them.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.graphics.atlas.VorNode", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorNode>(i)
            .field("left", &VorNode::left)
            .field("right", &VorNode::right)
            .field("rect", &VorNode::rect)
            .field("key", &VorNode::key)
            .field("filled", &VorNode::filled)
            .property("atlas", &VorNode::get_atlas)
            .field("rotated", &VorNode::rotated)
            .property("x", &VorNode::get_x)
            .property("y", &VorNode::get_y)
            .property("width", &VorNode::get_width, &VorNode::set_width)
            .property("height", &VorNode::get_height, &VorNode::set_height)
            .property("isEmpty", &VorNode::get_isEmpty)
            .method("canPlace", &VorNode::canPlace)
            .method("getTileFrames", &VorNode::getTileFrames)
            .method("getImageFrame", &VorNode::getImageFrame)
            .method("destroy", &VorNode::destroy)
            .constructor<Ref<VorRect>, Ref<VorAtlas>, bool, std::optional<std::string>, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::atlas
