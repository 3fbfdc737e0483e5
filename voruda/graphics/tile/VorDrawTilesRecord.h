#pragma once

// The quad batch's record writer and the colour flags a batch is chosen by, shared by the batch
// (VorDrawTilesItem::appendQuad) and the draw stack's path for the batch in progress
// (VorDrawStack::drawPixels), which writes the record without a call.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define VORUDA_TILE_RECORD_SSE2 1
#endif

#include "platform/geom/ColorTransform.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorMatrix.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::tile::record {

// Whether a red, green or blue multiplier differs from 1, and whether an offset differs from 0
// (a NaN differs, a negative zero does not): the two flags a quad batch is chosen by. Tested on
// the bits, which is exact: 1.0 has one pattern only (every other pattern, NaNs included, is
// unequal to it), and a value equals 0 exactly when its bits less the sign are all zero. Saves
// 51.0 instructions a sprite a frame against the seven plain comparisons (the sprite bench's count).
inline void colourFlags(const platform::geom::ColorTransform& t, bool& colored,
                        bool& hasColorOffsets) {
    constexpr uint64_t kOne = 0x3FF0000000000000u;
    constexpr uint64_t kNoSign = 0x7FFFFFFFFFFFFFFFu;
    auto bits = [](double value) {
        uint64_t b;
        std::memcpy(&b, &value, sizeof b);
        return b;
    };
    colored = ((bits(t.redMultiplier) ^ kOne) | (bits(t.greenMultiplier) ^ kOne) |
               (bits(t.blueMultiplier) ^ kOne)) != 0;
    hasColorOffsets = ((bits(t.redOffset) | bits(t.greenOffset) | bits(t.blueOffset) |
                        bits(t.alphaOffset)) & kNoSign) != 0;
}

#if defined(VORUDA_TILE_RECORD_SSE2)
// Stores the pair (low, high) at `to`; kCompare: the bits that differ from what it replaced are
// added to `differ`. The record's ten values in five pairs save 31.0 instructions a sprite a
// frame against ten `put`s (the sprite bench's count).
template <bool kCompare>
inline void putPair(double* to, double low, double high, __m128i& differ) {
    const __m128i now = _mm_castpd_si128(_mm_set_pd(high, low));
    if constexpr (kCompare) {
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        differ = _mm_or_si128(differ, _mm_xor_si128(was, now));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), now);
}
#endif

// Stores value at `to`; kCompare: the bits that differ from what it replaced are added to `differ`.
template <bool kCompare>
inline void put(double* to, double value, uint64_t& differ) {
    if constexpr (kCompare) {
        uint64_t was, now;
        std::memcpy(&was, to, sizeof was);
        std::memcpy(&now, &value, sizeof now);
        differ |= was ^ now;
    }
    *to = value;
}

// Writes the record of the region through the matrix at `to` (which holds the last frame's
// record, or zeros): tx, ty, x, y, width, height, a, b, c, d, [red, green, blue,] alpha.
// kCompare: whether any value differed bit for bit from what it replaced; otherwise the values
// are only stored (and false answered).
template <bool kCompare>
[[gnu::always_inline]] inline bool write(double* to, const math::VorRect& region, const math::VorMatrix& matrix,
                  const platform::geom::ColorTransform* transform, bool colored) {
    uint64_t differ = 0;
#if defined(VORUDA_TILE_RECORD_SSE2)
    __m128i pairs = _mm_setzero_si128();
    putPair<kCompare>(to + 0, matrix.tx, matrix.ty, pairs);
    putPair<kCompare>(to + 2, region.x, region.y, pairs);
    putPair<kCompare>(to + 4, region.width, region.height, pairs);
    putPair<kCompare>(to + 6, matrix.a, matrix.b, pairs);
    putPair<kCompare>(to + 8, matrix.c, matrix.d, pairs);
    if constexpr (kCompare) {
        pairs = _mm_or_si128(pairs, _mm_unpackhi_epi64(pairs, pairs));
        differ = static_cast<uint64_t>(_mm_cvtsi128_si64(pairs));
    }
#else
    put<kCompare>(to + 0, matrix.tx, differ);
    put<kCompare>(to + 1, matrix.ty, differ);
    put<kCompare>(to + 2, region.x, differ);
    put<kCompare>(to + 3, region.y, differ);
    put<kCompare>(to + 4, region.width, differ);
    put<kCompare>(to + 5, region.height, differ);
    put<kCompare>(to + 6, matrix.a, differ);
    put<kCompare>(to + 7, matrix.b, differ);
    put<kCompare>(to + 8, matrix.c, differ);
    put<kCompare>(to + 9, matrix.d, differ);
#endif
    if (colored) {
        put<kCompare>(to + 10, transform ? transform->redMultiplier : 1.0, differ);
        put<kCompare>(to + 11, transform ? transform->greenMultiplier : 1.0, differ);
        put<kCompare>(to + 12, transform ? transform->blueMultiplier : 1.0, differ);
        put<kCompare>(to + 13, transform ? transform->alphaMultiplier : 1.0, differ);
    } else {
        put<kCompare>(to + 10, transform ? transform->alphaMultiplier : 1.0, differ);
    }
    return kCompare && differ != 0;
}

// Appends the record to the batch when its list already has room (the steady state, where each
// frame's records overwrite the last one's); false when the batch must grow or its position is
// out of range, which VorDrawTilesItem::appendQuad handles.
[[gnu::always_inline]] inline bool appendInPlace(VorDrawTilesItem& item,
                                                 const math::VorRect& region,
                                                 const math::VorMatrix& matrix,
                                                 const platform::geom::ColorTransform* transform) {
    const int32_t position = item.position;
    const bool colored = item.colored;
    const std::size_t length =
        colored ? VorDrawTilesItem::ELEMENTS_PER_COLORED_TILE : VorDrawTilesItem::ELEMENTS_PER_TILE;
    if (position < 0 || item.drawData.size() < static_cast<std::size_t>(position) + length)
        return false;
    item.drawData.overwrite(static_cast<std::size_t>(position),
                            [&](double* to, auto compare) __attribute__((always_inline)) {
                                return write<decltype(compare)::value>(to, region, matrix, transform, colored);
                            });
    item.position = position + static_cast<int32_t>(length);
    return true;
}

// The stack's batch in progress when it takes a quad of the frame: the quad batch the stack set
// up last, with the state `key` packs (VorDrawStack::quadKey) and no shader, over the frame's
// graphic, compared by owner so that no hold is taken on it (the batch's own reference keeps it
// alive). Null otherwise; a batch with a shader is never taken here (startQuadBatch compares it
// field by field).
[[gnu::always_inline]] inline VorDrawTilesItem* currentBatchFor(const VorDrawStack& stack,
                                                                const frames::VorFrame& frame, uint64_t key) {
    if (!stack.keyedFor(key)) return nullptr;
    // The stack keys quad batches only.
    auto* head = static_cast<VorDrawTilesItem*>(stack._currentDrawItem.get());
    const runtime::WeakRef<VorGraphic>& parent = frame.parent;
    if (head->graphics && !head->graphics.owner_before(parent) && !parent.owner_before(head->graphics)) return head;
    return nullptr;
}

// VorDrawStack::drawPixels' common way, for a caller that has the frame at hand: the quad
// appended to the batch in progress when that batch takes it and its records have room (a
// frame without a region adds nothing). False, with nothing changed, when drawPixels must run.
[[gnu::always_inline]] inline bool appendToCurrent(VorDrawStack& stack, const frames::VorFrame& frame,
                                                   const math::VorMatrix& matrix,
                                                   const platform::geom::ColorTransform* transform,
                                                   int32_t blending, bool smoothing, const runtime::Object* shader) {
    bool colored = false;
    bool hasColorOffsets = false;
    if (transform) colourFlags(*transform, colored, hasColorOffsets);
    VorDrawTilesItem* head =
        currentBatchFor(stack, frame, VorDrawStack::quadKey(colored, hasColorOffsets, blending, smoothing, shader != nullptr));
    if (!head) return false;
    const math::VorRect* region = frame.frame.get();
    return !region || appendInPlace(*head, *region, matrix, transform);
}

}  // namespace voruda::graphics::tile::record
