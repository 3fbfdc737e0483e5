#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/GraphicsCommand.h"
#include "platform/display/GraphicsFill.h"
#include "platform/display/GraphicsStroke.h"
#include "platform/display/TileRecords.h"
#include "runtime/Ref.h"

namespace platform::display {

class Tilesheet;

// A run of a Graphics command list that one renderer call draws: vector commands, one
// drawTiles call or one drawTriangles call, in drawing order.
struct GraphicsSegment {
    enum class Kind { Vector, Tiles, Triangles };
    Kind kind = Kind::Vector;

    // Vector. A segment that follows another kind starts with the fill and line style that
    // were current, so each vector segment can be drawn on its own.
    std::vector<GraphicsCommand> commands;
    std::vector<GraphicsFill> fills;
    std::vector<GraphicsStroke> strokes;

    // Tiles: the records (only the Floats in use: a copy, or read in place), flags and
    // smoothing of the call.
    runtime::Ref<Tilesheet> sheet;
    TileRecords tileData;
    int32_t tileFlags = 0;
    bool smooth = false;

    // Triangles: the fill in effect (solid, or a bitmap sampled at u, v fractions of its size,
    // repeating when the fill repeats; smoothing from the fill). Every index is valid for
    // `vertices` (x, y pairs) and there are three per triangle; `uvs` holds a u, v pair per
    // vertex (empty for a solid fill); `colors` an ARGB multiplier per vertex, or is empty.
    GraphicsFill triangleFill;
    std::vector<double> vertices;
    std::vector<int32_t> indices;
    std::vector<double> uvs;
    std::vector<uint32_t> colors;
    BlendMode blend = BlendMode::NORMAL;
};

}  // namespace platform::display
