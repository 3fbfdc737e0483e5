#pragma once

#include <cstdint>
#include <optional>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/util/VorBitmapDataPoolNode.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::util {

// A small static cache of spare bitmaps, most recently returned first; the oldest is disposed
// when it overflows. A bitmap handed out by get belongs to the caller until it is put back.
class VorBitmapDataPool {
public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;

    static int32_t maxLength;
    static int32_t length;
    static runtime::Ref<VorBitmapDataPoolNode> _head;
    static VorBitmapDataPoolNode* _tail;
    static platform::geom::Rectangle _rect;

    // The newest kept bitmap of the same transparency that is at least w x h (exactly, when
    // exactSize), with (0, 0, w, h) refilled when a fill colour is given; otherwise a new w x h
    // bitmap filled with the colour, opaque white without one.
    static BitmapRef get(int32_t w, int32_t h, bool transparent = true, std::optional<uint32_t> fillColor = {},
                         bool exactSize = false);
    // Keeps the bitmap, evicting the oldest when full. A maximum of 0 or less keeps nothing and
    // disposes the bitmap at once; null and a bitmap already kept are ignored.
    static void put(const BitmapRef& bmd);
    // Disposes every kept bitmap.
    static void clear();
    static int32_t get_maxLength() { return maxLength; }
    static int32_t set_maxLength(int32_t value);

    // Empty, with the default maximum (test fixtures).
    static void reset();

    static runtime::ClassInfo& staticClassInfo();

private:
    static void removeTail();
};

}  // namespace voruda::util
