/*
 * Paints small pictures into fresh bitmaps by stacking filled rectangles, with the frames of a
 * sheet side by side in one row, so that a frame's index times its width gives its left edge.
 * Later fills cover earlier ones, so the order within a picture matters: base first, details last.
 * Bitmaps start fully transparent, and what no rectangle reaches stays so. Nothing is cached: each
 * call makes a new bitmap.
 */
#include "examples/ExampleArt.h"

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace examples {

namespace {

void artRect(platform::display::BitmapData& bitmap, int x, int y, int w, int h, uint32_t argb) {
    bitmap.fillRect(platform::geom::Rectangle(x, y, w, h), argb);
}

}  // namespace

runtime::Ref<platform::display::BitmapData> ExampleArt::tileSheet() {
    const int s = TILE_SIZE;
    // Frame 0 is left clear, so the floor begins at x = 16 and the wall at x = 32, and the frame
    // index equals the cell value.
    auto sheet = runtime::make<platform::display::BitmapData>(3 * s, s, true, 0x00000000u);
    // Floor: a dark slab with a lighter seam on two sides.
    artRect(*sheet, s, 0, s, s, 0xFF3A4A3Fu);
    artRect(*sheet, s, 0, s, 1, 0xFF4C5E50u);
    artRect(*sheet, s, 0, 1, s, 0xFF4C5E50u);
    // Wall: two rows of bricks over mortar.
    artRect(*sheet, 2 * s, 0, s, s, 0xFF5B3A29u);
    artRect(*sheet, 2 * s + 1, 1, 6, 6, 0xFFB5653Au);
    // The upper bricks fill columns 1 to 6 and 8 to 14, the lower ones 1 to 10 and 12 to 14, so
    // the mortar joint shifts from column 7 to column 11.
    artRect(*sheet, 2 * s + 8, 1, 7, 6, 0xFFA85C34u);
    artRect(*sheet, 2 * s + 1, 9, 10, 6, 0xFFA85C34u);
    artRect(*sheet, 2 * s + 12, 9, 3, 6, 0xFFB5653Au);
    return sheet;
}

runtime::Ref<platform::display::BitmapData> ExampleArt::playerSheet() {
    const int s = PLAYER_SIZE;
    auto sheet = runtime::make<platform::display::BitmapData>(2 * s, s, true, 0x00000000u);
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * s;
        // White, so that the sprite's colour tints it.
        artRect(*sheet, x + 1, 0, s - 2, s, 0xFFFFFFFFu);
        // The two crossed rectangles leave out just the four corner pixels, which rounds the body.
        artRect(*sheet, x, 1, s, s - 2, 0xFFFFFFFFu);
        const int eyeHeight = frame == 0 ? 3 : 1;
        artRect(*sheet, x + 3, 4, 2, eyeHeight, 0xFF101010u);
        artRect(*sheet, x + 7, 4, 2, eyeHeight, 0xFF101010u);
    }
    return sheet;
}

runtime::Ref<platform::display::BitmapData> ExampleArt::gemSheet() {
    const int s = GEM_SIZE;
    auto sheet = runtime::make<platform::display::BitmapData>(2 * s, s, true, 0x00000000u);
    for (int frame = 0; frame < 2; ++frame) {
        const int x = frame * s;
        const uint32_t body = frame == 0 ? 0xFF2E9BD6u : 0xFF7FD4FFu;
        artRect(*sheet, x + 3, 0, 2, s, body);
        // Three bars of growing width (2, 6, 8) make a stepped diamond.
        artRect(*sheet, x + 1, 2, 6, 4, body);
        artRect(*sheet, x, 3, s, 2, body);
        artRect(*sheet, x + 3, 2, 1, 1, 0xFFFFFFFFu);
    }
    return sheet;
}

runtime::Ref<platform::display::BitmapData> ExampleArt::enemyPicture() {
    const int s = ENEMY_SIZE;
    auto picture = runtime::make<platform::display::BitmapData>(s, s, true, 0x00000000u);
    // A rounded body with two white eyes and a mouth.
    artRect(*picture, 2, 0, s - 4, s, 0xFFC0392Bu);
    // Insets of 2 leave a clear 2 × 2 block at each corner.
    artRect(*picture, 0, 2, s, s - 4, 0xFFC0392Bu);
    artRect(*picture, 3, 4, 3, 3, 0xFFFFFFFFu);
    artRect(*picture, 8, 4, 3, 3, 0xFFFFFFFFu);
    artRect(*picture, 4, 10, 6, 1, 0xFF401010u);
    return picture;
}

}  // namespace examples
