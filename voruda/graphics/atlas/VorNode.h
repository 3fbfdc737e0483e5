#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics::frames {
class VorFrame;
class VorImageFrame;
class VorTileFrames;
}  // namespace voruda::graphics::frames

namespace voruda::graphics::atlas {

class VorAtlas;

// One region of an atlas's packing tree: free space, one stored image (filled, under its key),
// or divided into two children. The atlas owns its nodes; `atlas` is a back reference.
class VorNode : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorNode)

public:
    // A null key is the empty string.
    void construct(runtime::Ref<math::VorRect> rect, const runtime::Ref<VorAtlas>& atlas, bool filled = false,
                   std::optional<std::string> key = std::nullopt, bool rotated = false);

    // Inclusive: a cell of exactly the node's size fits.
    bool canPlace(int32_t width, int32_t height) const;
    // Tiles cut from the stored image; null unless the node holds an image.
    runtime::Ref<frames::VorTileFrames> getTileFrames(const runtime::Ref<math::VorPoint>& tileSize,
                                                      const runtime::Ref<math::VorPoint>& tileSpacing = nullptr,
                                                      const runtime::Ref<math::VorPoint>& border = nullptr);
    // The stored image as a one-frame collection; null unless the node holds an image.
    runtime::Ref<frames::VorImageFrame> getImageFrame();
    // Drops key, children, rectangle and atlas; the children are the atlas's to destroy.
    void destroy() override;

    int32_t get_x() const;
    int32_t get_y() const;
    int32_t get_width() const;
    int32_t set_width(int32_t value);
    int32_t get_height() const;
    int32_t set_height(int32_t value);
    bool get_isEmpty() const { return !filled && !left && !right; }
    runtime::Ref<VorAtlas> get_atlas() const { return atlas.lock(); }

    runtime::Ref<VorNode> left;
    runtime::Ref<VorNode> right;
    runtime::Ref<math::VorRect> rect;
    std::string key;
    bool filled = false;
    runtime::WeakRef<VorAtlas> atlas;
    // The image lies turned a quarter counter-clockwise: source pixel (px, py) of a w × h image
    // is at (x + py, y + w - 1 - px). Its frame carries the angle 90.
    bool rotated = false;

private:
    // The atlas's frame for this node's image, or null.
    runtime::Ref<frames::VorFrame> storedFrame() const;
};

}  // namespace voruda::graphics::atlas
