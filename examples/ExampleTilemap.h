#pragma once

#include <cstdint>

#include "examples/ExampleTile.h"
#include "runtime/Ref.h"
#include "voruda/tile/VorTypedTilemap.h"

namespace voruda::graphics {
class VorGraphic;
}
namespace voruda::graphics::frames {
class VorTileFrames;
}

namespace examples {

// A concrete tilemap, as short as the engine lets one be: cells of one tile size from the map's
// position, drawn with the sheet's frame of their value (from the draw index on) and colliding
// from the collide index on. Loading, cells and overlap questions are the engine's.
class ExampleTilemap : public voruda::tile::VorTypedTilemap<ExampleTile> {
public:
    void cacheGraphics(int32_t tileWidth, int32_t tileHeight,
                       const runtime::Value& tileGraphic) override;
    void initTileObjects() override;
    void computeDimensions() override;
    void updateMap() override {}
    void updateTile(int32_t) override {}
    void setDirty(bool) override {}
    // The colliding cells under the object's rectangle swept from its last position.
    bool overlapsWithCallback(
        const runtime::Ref<voruda::VorObject>& object, const OverlapCallback& callback = {},
        bool flip = false, const runtime::Ref<voruda::math::VorPoint>& position = nullptr) override;
    void draw() override;

    int32_t tileSize = 16;
    runtime::Ref<voruda::graphics::VorGraphic> graphic;
    runtime::Ref<voruda::graphics::frames::VorTileFrames> frames;
};

}  // namespace examples
