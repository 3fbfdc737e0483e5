/*
 * Lays a grid of sprites over the region and waits until they have finished. construct works out
 * the grid and gives each tile its delay; start passes the status on to the tiles, which animate
 * themselves. update then watches their statuses and, once none is still on its way, hands over to
 * the base's delayThenFinish. The methods that visit the tiles share one helper, which does
 * nothing once destroy has dropped the group.
 */
#include "voruda/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/VorTransitionSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::addons::transition {

using runtime::Num;
using runtime::Ref;
using runtime::Value;

namespace {

// Calls fn on every tile of the group.
template <class F>
void forEachTransitionTile(const Ref<group::VorTypedSpriteGroup>& tiles, F fn) {
    if (!tiles) return;
    auto members = tiles->get_members();
    // A null slot or a member of another class fails the cast and is skipped.
    for (const auto& member : *members)
        if (auto tile = std::dynamic_pointer_cast<VorTransitionSprite>(member)) fn(*tile);
}

// Tiles of `side` pixels needed to cover `length`; none for a side that is not positive.
int32_t transitionTileCount(double length, int32_t side) {
    if (side <= 0) return 0;
    // Rounding up covers the remainder: 270 / 32 = 8.44 gives 9 rows. A negative length gives 0.
    return std::max(0, Num::toInt(std::ceil(length / side)));
}

}  // namespace

void TransitionTiles::construct(const Ref<TransitionData>& data) {
    _isCenter = false;
    TransitionEffect::construct(data);
    _grpSprites = runtime::make<group::VorTypedSpriteGroup>(0, 0, 0);
    if (!data) {
        // With no data the group stays empty, so the first update after start finds the effect
        // done.
        add(_grpSprites);
        return;
    }
    if (!data->tileData) data->tileData = TransitionData::tileDescription(Value(), 32, 32);
    const auto& description = data->tileData;
    const int32_t w = runtime::fromValue<int32_t>(description->get("width"));
    const int32_t h = runtime::fromValue<int32_t>(description->get("height"));
    const int32_t frameRate = description->has("frameRate") ? runtime::fromValue<int32_t>(description->get("frameRate"))
                                                            : VorTransitionSprite::DEFAULT_FRAME_RATE;
    const Value asset = description->get("asset");
    const double directionX = data->direction ? data->direction->x : 0;
    const double directionY = data->direction ? data->direction->y : 0;
    const double regionX = data->region ? data->region->x : 0;
    const double regionY = data->region ? data->region->y : 0;
    const double regionWidth = data->region ? data->region->width : 0;
    const double regionHeight = data->region ? data->region->height : 0;

    const int32_t columns = transitionTileCount(regionWidth, w);
    const int32_t rows = transitionTileCount(regionHeight, h);
    // With no tiles the delays are never used (a step count of 0 gives no finite delay).
    const int32_t steps = std::max(columns, rows);
    // For a 480 × 270 region with 32-pixel tiles and a duration of 1, steps is max(15, 9) = 15 and
    // tileDelay about 0.067 seconds.
    const double tileDelay = data->duration / steps;
    const double columnDelay = std::abs(directionX) * tileDelay;
    const double rowDelay = std::abs(directionY) * tileDelay;

    int32_t x0 = Num::toInt(regionX);
    int32_t y0 = Num::toInt(regionY);
    int32_t stepX = w;
    int32_t stepY = h;
    // The first tile sits flush with the far edge and the grid grows backwards: in that region x
    // runs 480 - 32 = 448, 416, down to 0, while y runs 238, 206 and so on to -18, past the near
    // edge.
    if (directionX < 0) {
        stepX = -w;
        x0 = Num::add(x0, Num::toInt(regionWidth - w));
    }
    if (directionY < 0) {
        stepY = -h;
        y0 = Num::add(y0, Num::toInt(regionHeight - h));
    }

    double delay = 0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            auto tile = runtime::make<VorTransitionSprite>(double(x0) + double(c) * stepX,
                                                           double(y0) + double(r) * stepY, delay, asset, w, h,
                                                           frameRate);
            tile->set_color(data->color);
            tile->scrollFactor->set(0, 0);
            _grpSprites->add(tile);
            delay += columnDelay;
        }
        // Restarts from the next row's own delay, dropping what the columns added: after row 0 the
        // delay is 1 × rowDelay.
        delay = (r + 1) * rowDelay;
    }
    add(_grpSprites);
    _isCenter = directionX == 0 && directionY == 0;
}

void TransitionTiles::destroy() {
    TransitionEffect::destroy();
    _grpSprites = nullptr;
}

void TransitionTiles::update(double elapsed) {
    VorTypedSpriteGroup::update(elapsed);
    if (!_started) return;
    bool done = true;
    forEachTransitionTile(_grpSprites, [&](VorTransitionSprite& tile) {
        // Tiles with status NONE do not hold up the finish, and with no tiles done stays true.
        if (tile.status != TransitionStatus::NONE && tile.status != _endStatus) done = false;
    });
    if (!done) return;
    // Cleared first; otherwise each further update would call delayThenFinish again and restart
    // its timer.
    _started = false;
    delayThenFinish();
}

void TransitionTiles::start(int32_t status) {
    TransitionEffect::start(status);
    forEachTransitionTile(_grpSprites, [&](VorTransitionSprite& tile) { tile.start(status); });
}

// Leaves _started alone, so setting a status does not by itself lead to the finish callback.
void TransitionTiles::setStatus(int32_t status) {
    TransitionEffect::setStatus(status);
    forEachTransitionTile(_grpSprites, [&](VorTransitionSprite& tile) { tile.setStatus(status); });
}

runtime::ClassInfo& TransitionTiles::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.TransitionTiles", &TransitionEffect::staticClassInfo());
        runtime::ClassBuilder<TransitionTiles>(i)
            .field("_grpSprites", &TransitionTiles::_grpSprites)
            .field("_isCenter", &TransitionTiles::_isCenter)
            .constructor<Ref<TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
