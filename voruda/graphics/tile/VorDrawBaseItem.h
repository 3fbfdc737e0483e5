#pragma once

#include <cstdint>
#include <optional>

#include "platform/display/BlendMode.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/graphics/tile/VorDrawItemType.h"
#include "voruda/math/VorMatrix.h"

namespace platform::display {
class Graphics;
}

namespace voruda::graphics {
class VorGraphic;
namespace frames {
class VorFrame;
}
}  // namespace voruda::graphics

namespace voruda::graphics::tile {

// A camera's draw batch: the geometry of consecutive drawing requests that share one texture
// and one set of render states, drawn with one platform call. Batches are never freed; they
// move between the cameras' draw stacks and the shared free lists (VorDrawStack).
//
// A stack links its batches in drawing order through `next` and the batches of one kind
// newest first through `nextTyped`; the two chains together form cycles, which the stack
// breaks when it is cleared or dropped.
class VorDrawBaseItem : public runtime::Object {
    RUNTIME_CLASS(VorDrawBaseItem)
public:
    void construct() {}

    // The tile blend flag of a blend mode; modes the tile renderer has no flag for, and no
    // mode at all, give 0 (normal blending).
    // Inline: every quad a camera draws is matched against its batch by this flag.
    static int32_t blendToInt(std::optional<platform::display::BlendMode> blend) {
        using platform::display::BlendMode;
        using platform::display::Tilesheet;
        if (!blend) return Tilesheet::TILE_BLEND_NORMAL;
        switch (*blend) {
            case BlendMode::ADD: return Tilesheet::TILE_BLEND_ADD;
            case BlendMode::MULTIPLY: return Tilesheet::TILE_BLEND_MULTIPLY;
            case BlendMode::SCREEN: return Tilesheet::TILE_BLEND_SCREEN;
            case BlendMode::SUBTRACT: return Tilesheet::TILE_BLEND_SUBTRACT;
            default: return Tilesheet::TILE_BLEND_NORMAL;
        }
    }

    // Clears the texture, smoothing and links; the colour flags, blend flag and kind stay.
    virtual void reset();
    // Drops every reference; the batch is not used afterwards.
    virtual void dispose();
    // Draws the batch into the camera's canvas with one call; smoothing is on when the camera
    // or the batch asks for it.
    virtual void render(platform::display::Graphics& canvas, bool cameraAntialiasing);
    // Appends the frame's region through the matrix. transform may be null.
    virtual void addQuad(const runtime::Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                         const platform::geom::ColorTransform* transform);
    virtual int32_t get_numVertices() const;
    virtual int32_t get_numTriangles() const;

    // A batch of the same kind as this one.
    runtime::Ref<VorDrawBaseItem> nextTyped;
    runtime::Ref<VorDrawBaseItem> next;
    runtime::Ref<VorGraphic> graphics;
    bool antialiasing = false;
    bool colored = false;
    // Only tells batches apart; offsets are never drawn.
    bool hasColorOffsets = false;
    int32_t blending = 0;
    std::optional<VorDrawItemType> type;
};

}  // namespace voruda::graphics::tile
