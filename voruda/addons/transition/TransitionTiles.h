#pragma once

#include <cstdint>

#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionEffect.h"

namespace voruda::addons::transition {

// Covers or uncovers the screen with a grid of animated tiles over the data's region, in tiles
// of the tile description's size (32 × 32 diamonds when the data has none; the data then holds
// that description). The grid has ceil(width / tile width) columns and ceil(height / tile
// height) rows, so it may reach past the region's far edges; a region of no size (data made
// before the game area existed) has no tiles, and the effect is done at once.
//
// The tiles start one after another along the direction, counted from the edge it leaves (the
// bottom row first for a negative y, the right column first for a negative x). With the step
// duration / (the larger of the column and row counts), the tile in row r and column c starts
// after r × |direction.y| × step + c × |direction.x| × step, so the farthest tile starts after
// (rows - 1) / max(columns, rows) of the duration along y (and the like along x), not after the
// whole duration; direction (0, 0) starts them all at once. Each tile then plays its animation
// at the description's frame rate. The transition sub-state updates its effect twice in each
// engine step, so in game time all of this takes half as long: a 480 × 270 game with the
// default tiles (15 columns, 9 rows) and direction (0, -1) starts its rows over about a quarter
// of the duration. Done when every tile has reached the end status.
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
