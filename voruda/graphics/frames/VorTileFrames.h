#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Value.h"
#include "voruda/graphics/frames/VorFramesCollection.h"

namespace voruda::graphics::frames {

class VorAtlasFrames;

// The TILES collection: a grid of equal tiles, numbered row by row from the top left, cut from
// a region of a graphic or from one frame. The factories return an existing collection of the
// same graphic and grid when there is one.
//
// The factories keep the region, tile size and spacing objects they are given and floor their
// values in place; the collection owns them (pooled) from then on. A graphic source is anything
// BitmapFrontEnd::add accepts. Numbers compare within 1e-7.
class VorTileFrames : public VorFramesCollection {
    RUNTIME_CLASS(VorTileFrames)

public:
    using PointRef = runtime::Ref<math::VorPoint>;
    using RectRef = runtime::Ref<math::VorRect>;

    void construct(const runtime::Ref<VorGraphic>& parent, PointRef border = nullptr);

    // Null without a graphic or tile size. A null region is the whole bitmap; a width or height
    // of exactly 0 is completed to the bitmap's edge after the look-up.
    static runtime::Ref<VorTileFrames> fromGraphic(const runtime::Ref<VorGraphic>& graphic, PointRef tileSize,
                                                   RectRef region = nullptr, PointRef tileSpacing = nullptr);
    static runtime::Ref<VorTileFrames> fromRectangle(const runtime::Value& source, PointRef tileSize,
                                                     RectRef region = nullptr, PointRef tileSpacing = nullptr);
    // The grid over the frame's whole source image; tiles over trimmed-away parts are EMPTY.
    static runtime::Ref<VorTileFrames> fromFrame(const runtime::Ref<VorFrame>& frame, PointRef tileSize,
                                                 PointRef tileSpacing = nullptr);
    // One row of these very frames (shared with their collection of origin); null when empty or
    // when they differ in graphic or source size. Always a new collection.
    static runtime::Ref<VorTileFrames> fromFrames(const std::vector<FrameRef>& frames);
    // The atlas's frames whose names start with prefix, in the order of the number in their
    // names; null when none.
    static runtime::Ref<VorTileFrames> fromAtlasByPrefix(const runtime::Ref<VorAtlasFrames>& atlas,
                                                         const std::string& prefix);
    static runtime::Ref<VorTileFrames> fromBitmapAddSpacesAndBorders(const runtime::Value& source, PointRef tileSize,
                                                                     PointRef tileSpacing = nullptr,
                                                                     PointRef tileBorder = nullptr,
                                                                     RectRef region = nullptr);
    static runtime::Ref<VorTileFrames> fromFrameAddSpacesAndBorders(const runtime::Ref<VorFrame>& frame,
                                                                    PointRef tileSize,
                                                                    PointRef tileSpacing = nullptr,
                                                                    PointRef tileBorder = nullptr);
    // Sources the cache cannot turn into a graphic are skipped.
    static runtime::Ref<VorTileFrames> combineTileSets(const std::vector<runtime::Value>& sources,
                                                       const PointRef& tileSize, const PointRef& spacing = nullptr,
                                                       const PointRef& border = nullptr);
    // All tiles of all sets painted into one new near-square sheet; at least one column. Null
    // when there is no set or the first set has no tile; null sets are skipped.
    static runtime::Ref<VorTileFrames> combineTileFrames(const std::vector<runtime::Ref<VorTileFrames>>& tileSets,
                                                         const PointRef& spacing = nullptr,
                                                         const PointRef& border = nullptr);

    static runtime::Ref<VorTileFrames> findFrame(const runtime::Ref<VorGraphic>& graphic, const PointRef& tileSize,
                                                 const RectRef& region = nullptr,
                                                 const FrameRef& atlasFrame = nullptr,
                                                 const PointRef& tileSpacing = nullptr,
                                                 const PointRef& border = nullptr);
    // A collection with neither region nor atlas frame never matches.
    bool equals(const PointRef& tileSize, RectRef region = nullptr, const FrameRef& atlasFrame = nullptr,
                const PointRef& tileSpacing = nullptr, const PointRef& border = nullptr) const;

    // Null outside the grid's frames.
    FrameRef getByTilePosition(int32_t column, int32_t row) const;
    runtime::Ref<VorFramesCollection> addBorder(const PointRef& border) override;
    void destroy() override;

    FrameRef atlasFrame;
    RectRef region;
    PointRef tileSize;
    PointRef tileSpacing;
    int32_t numRows = 0;
    int32_t numCols = 0;
};

}  // namespace voruda::graphics::frames
