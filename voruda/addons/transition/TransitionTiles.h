#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionEffect.h"

namespace voruda::addons::transition {

// Covers or uncovers the screen with a grid of animated tiles over the data's region, in tiles
// of the tile description's size (32 × 32 diamonds when the data has none; the data then holds
// that description). The tiles start one after another along the direction: the farthest tile
// starts after the whole duration, and direction (0, 0) starts them all at once. The grid may
// reach past the region's far edges. Done when every tile has reached the end status.
class TransitionTiles : public TransitionEffect {
    RUNTIME_CLASS(TransitionTiles)

public:
    void construct(const runtime::Ref<TransitionData>& data);

    void destroy() override;
    void update(double elapsed) override;
    void start(int32_t status) override;
    void setStatus(int32_t status) override;

    runtime::Ref<group::VorTypedSpriteGroup> _grpSprites;
    bool _isCenter = false;
};

}  // namespace voruda::addons::transition
