/*
 * Builds small display trees, renders them on the CPU into a bitmap and checks the pixels that
 * come out. Stage tests go through renderStage, which draws the tree into a fresh frame; countOf
 * and block then read the frame back as a colour total or a run of pixels. Expected totals follow
 * from the geometry, so a wrong transform, clip or alpha shifts a count or a probed edge pixel.
 * One test draws a sprite straight into a bitmap instead, and another watches the rasteriser's
 * shared counter to see when a vector image is reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/render/CpuRenderer.h"
#include "platform/render/VectorRasteriser.h"

using namespace platform;
using namespace platform::display;
using runtime::make;
using runtime::Ref;

namespace {

// Colours are 0xAARRGGBB. A stage given 0x000000 without alpha is expected to read back as this
// opaque value.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// The frame starts in a colour that the tests never draw, so a pixel the stage colour fails to
// cover cannot pass for black. The renderer works on the frame by reference, and the returned Ref
// keeps the pixels alive for the checks.
Ref<BitmapData> renderStage(Stage& stage) {
    auto frame = make<BitmapData>(stage.get_stageWidth(), stage.get_stageHeight(), false, 0xFF123456u);
    render::CpuRenderer renderer(*frame);
    stage.renderTo(renderer);
    return frame;
}

// Counts the pixels of one colour.
int countOf(const BitmapData& b, uint32_t argb) {
    int n = 0;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) n += b.getPixel32(x, y) == argb;
    return n;
}

Ref<Bitmap> solidBitmap(int w, int h, uint32_t argb) { return make<Bitmap>(make<BitmapData>(w, h, true, argb)); }

// The bitmap's 3 columns become x = 0 × 2 + 4 = 4 up to 3 × 2 + 4 = 10, and its 2 rows stay at 5
// and 6. Column 9 is therefore the last red one and column 10 the first black one.
TEST(CpuRenderer, StageColourThenTreeWithConcatenatedTransforms) {
    auto stage = make<Stage>(20, 20, 0x000000);
    auto group = make<Sprite>();
    group->set_x(4);
    group->set_scaleX(2);
    auto bmp = solidBitmap(3, 2, kRed);
    bmp->set_y(5);
    group->addChild(bmp);
    stage->addChild(group);
    auto frame = renderStage(*stage);
    EXPECT_EQ(frame->getPixel32(0, 0), kBlack);
    EXPECT_EQ(countOf(*frame, kRed), 12);  // 6 × 2 pixels
    EXPECT_EQ(frame->getPixel32(4, 5), kRed);
    EXPECT_EQ(frame->getPixel32(9, 6), kRed);
    EXPECT_EQ(frame->getPixel32(10, 6), kBlack);
}

// Three halves are set, yet red is expected near 64 (255 × 0.25) and not near 32: the group's
// alpha and its colour transform's alpha multiplier count as one factor, and the bitmap's 0.5 is
// the other.
TEST(CpuRenderer, AlphaAndColourTransformsMultiplyDownTheTree) {
    auto stage = make<Stage>(4, 4, 0x000000);
    auto group = make<Sprite>();
    group->set_alpha(0.5);
    group->get_transform().set_colorTransform(geom::ColorTransform(1, 1, 1, 0.5, 0, 0, 255, 0));
    auto bmp = solidBitmap(4, 4, 0xFFFF0000u);
    bmp->set_alpha(0.5);
    group->addChild(bmp);
    stage->addChild(group);
    uint32_t px = renderStage(*stage)->getPixel32(1, 1);
    // Red with the group's blue offset, at alpha 0.25, over black.
    EXPECT_NEAR((px >> 16) & 0xFF, 64, 1);
    EXPECT_NEAR(px & 0xFF, 64, 1);
    EXPECT_EQ((px >> 8) & 0xFF, 0u);
}

// Both bitmaps cover the whole 4 × 4 stage, so drawing either one would bring the black count
// below 16.
TEST(CpuRenderer, HiddenAndTransparentObjectsDrawNothing) {
    auto stage = make<Stage>(4, 4, 0x000000);
    auto hidden = solidBitmap(4, 4, kRed);
    hidden->set_visible(false);
    auto clear = solidBitmap(4, 4, kRed);
    clear->set_alpha(0);
    stage->addChild(hidden);
    stage->addChild(clear);
    EXPECT_EQ(countOf(*renderStage(*stage), kBlack), 16);
}

// Covers a NaN position on a bitmap and an infinite scale on a clipped parent. The scroll
// rectangle sends a clip, and not only the content, through the non-finite matrix.
TEST(CpuRenderer, NonFiniteTransformsDrawNothing) {
    auto stage = make<Stage>(4, 4, 0x000000);
    auto lost = solidBitmap(4, 4, kRed);
    lost->set_x(std::nan(""));
    auto clipped = make<Sprite>();
    clipped->set_scaleX(std::numeric_limits<double>::infinity());
    clipped->set_rotation(30);
    clipped->set_scrollRect(geom::Rectangle(0, 0, 2, 2));
    clipped->addChild(solidBitmap(4, 4, kRed));
    stage->addChild(lost);
    stage->addChild(clipped);
    EXPECT_EQ(countOf(*renderStage(*stage), kBlack), 16);
    // Hit testing has to cope with the same matrices: neither object may claim the point, which
    // leaves the stage itself.
    EXPECT_EQ(stage->objectUnderPoint(1, 1), stage);
}

// The rectangle's corner (2, 0) lands on the sprite's position (5, 5), so source column 2 shows at
// x = 5. The 4 × 3 window covers columns 5 to 8 and rows 5 to 7, which makes the 12 pixels that
// are not black.
TEST(CpuRenderer, ScrollRectClipsAndScrolls) {
    auto stage = make<Stage>(20, 20, 0x000000);
    auto view = make<Sprite>();
    view->set_x(5);
    view->set_y(5);
    view->set_scrollRect(geom::Rectangle(2, 0, 4, 3));
    auto wide = make<BitmapData>(10, 10, true, kRed);
    wide->fillRect(geom::Rectangle(0, 0, 3, 10), 0xFF00FF00u);  // green columns 0..2
    view->addChild(make<Bitmap>(wide));
    stage->addChild(view);
    auto frame = renderStage(*stage);
    EXPECT_EQ(countOf(*frame, kBlack), 400 - 12);
    EXPECT_EQ(frame->getPixel32(5, 5), 0xFF00FF00u);  // source column 2
    EXPECT_EQ(frame->getPixel32(6, 5), kRed);
    EXPECT_EQ(frame->getPixel32(8, 7), kRed);
    EXPECT_EQ(frame->getPixel32(9, 7), kBlack);
    EXPECT_EQ(frame->getPixel32(8, 8), kBlack);
    view->set_scrollRect(geom::Rectangle(0, 0, 0, 0));  // an empty clip shows nothing
    EXPECT_EQ(countOf(*renderStage(*stage), kBlack), 400);
}

TEST(CpuRenderer, ClipTurnsWithItsParent) {
    // A 10 × 4 clip on a sprite turned a quarter (exact, a plain clip) and by 45 degrees
    // (through a layer); the content fills far more than the clip.
    for (double degrees : {90.0, 45.0}) {
        auto stage = make<Stage>(40, 40, 0x000000);
        auto turn = make<Sprite>();
        turn->set_x(20);
        turn->set_y(20);
        turn->set_rotation(degrees);
        auto clip = make<Sprite>();
        clip->set_scrollRect(geom::Rectangle(0, 0, 10, 4));
        clip->addChild(solidBitmap(30, 30, kRed));
        turn->addChild(clip);
        stage->addChild(turn);
        auto frame = renderStage(*stage);
        // At 45 degrees the edge pixels are only partly covered, so a pixel counts once it is more
        // than half red. The total should stay close to the clip's area, 10 × 4 = 40, with 6
        // pixels of slack.
        int red = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) red += (frame->getPixel32(x, y) >> 16 & 0xFF) > 128;
        EXPECT_NEAR(red, 40, 6) << degrees;
        if (degrees == 90) {
            // The quarter turn sends (x, y) to (20 - y, 20 + x), so the clip fills columns 16 to
            // 19 and rows 20 to 29 without partial pixels, and the count can be exact.
            EXPECT_EQ(countOf(*frame, kRed), 40);
            EXPECT_EQ(frame->getPixel32(17, 21), kRed);   // turned: 4 wide, 10 down
            EXPECT_EQ(frame->getPixel32(17, 29), kRed);
            EXPECT_EQ(frame->getPixel32(21, 21), kBlack);
        } else {
            // Along the turned clip's long axis, off it across.
            EXPECT_EQ(frame->getPixel32(23, 24), kRed);
            // Measured from pixel centres, (26, 22) lies 6.4 along the clip but 2.8 outside its
            // long edge, while (28, 28) lies 12 along, beyond the length of 10.
            EXPECT_EQ(frame->getPixel32(26, 22), kBlack);
            EXPECT_EQ(frame->getPixel32(28, 28), kBlack);
        }
    }
}

// One Graphics holds three kinds of drawing in separate corners of the stage, so a count or probe
// for one colour is not disturbed by the others.
TEST(CpuRenderer, VectorShapesTilesAndTriangles) {
    auto stage = make<Stage>(30, 30, 0x000000);
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0x0000FF);
    shape->get_graphics()->drawRect(0, 0, 5, 5);
    shape->get_graphics()->endFill();
    auto sheetBitmap = make<BitmapData>(4, 4, true, kRed);
    auto sheet = make<Tilesheet>(sheetBitmap);
    sheet->addTileRect(geom::Rectangle(0, 0, 2, 2), geom::Point(0, 0));
    // Triples of x, y and tile index: tile 0 at (10, 0) and at (20, 0). The tile is 2 × 2 although
    // the sheet is 4 × 4, hence 8 red pixels and black from column 12.
    std::vector<double> tiles = {10, 0, 0, 20, 0, 0};
    shape->get_graphics()->drawTiles(sheet, tiles);
    shape->get_graphics()->beginFill(0x00FF00);
    // Pairs of x and y for a right-angled triangle whose slanted side runs along x + (y - 20) = 8.
    // The centre of pixel (1, 21) gives 3 and is inside; that of (7, 27) gives 15 and is outside.
    std::vector<double> vertices = {0, 20, 8, 20, 0, 28};
    shape->get_graphics()->drawTriangles(vertices);
    stage->addChild(shape);
    auto frame = renderStage(*stage);
    EXPECT_EQ(countOf(*frame, 0xFF0000FFu), 25);
    EXPECT_EQ(countOf(*frame, kRed), 8);
    EXPECT_EQ(frame->getPixel32(11, 1), kRed);
    EXPECT_EQ(frame->getPixel32(12, 1), kBlack);
    EXPECT_EQ(frame->getPixel32(1, 21), 0xFF00FF00u);
    EXPECT_EQ(frame->getPixel32(7, 27), kBlack);
}

// The matrix puts the 2 × 2 bitmap on columns 3 and 4, and the clip ends before column 4, so only
// column 3 in rows 1 and 2 is painted. Had the sprite's x of 100 counted, nothing would land on
// the 6-pixel-wide target.
TEST(CpuRenderer, BitmapDataDrawsADisplayObjectThroughItsMatrix) {
    auto sprite = make<Sprite>();
    sprite->set_x(100);  // the object's own transform is replaced by draw's matrix
    sprite->addChild(solidBitmap(2, 2, kRed));
    auto target = make<BitmapData>(6, 6, true, 0);
    geom::Matrix m;
    m.translate(3, 1);
    geom::Rectangle clip(0, 0, 4, 6);
    target->draw(*sprite, m, nullptr, BlendMode::NORMAL, &clip);
    EXPECT_EQ(countOf(*target, kRed), 2);
    EXPECT_EQ(target->getPixel32(3, 1), kRed);
    EXPECT_EQ(target->getPixel32(4, 1), 0u);
}

}  // namespace

namespace {

// The frame's pixels from (x, y) on, w × h.
std::vector<uint32_t> block(const BitmapData& b, int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) out.push_back(b.getPixel32(i, j));
    return out;
}

}  // namespace

TEST(CpuRenderer, AVectorShapeIsRasterisedOnceWhileOnlyItsWholePixelPlaceChanges) {
    auto stage = make<Stage>(60, 40, 0x000000);
    auto shape = make<Shape>();
    shape->get_graphics()->beginFill(0x30C0F0, 0.7);
    shape->get_graphics()->drawCircle(10, 10, 7.5);
    shape->get_graphics()->endFill();
    shape->set_x(2.25);
    stage->addChild(shape);
    // The counter is static and shared with other tests, so it has to be cleared before the first
    // render for the totals below to hold.
    render::VectorRasteriser::reset();
    auto first = renderStage(*stage);
    renderStage(*stage);
    // From 2.25 to 22.25 the fraction stays 0.25, and y moves by a whole 13, so the kept image can
    // be reused. The block read at (20, 13) must then equal the earlier one at (0, 0) exactly.
    shape->set_x(22.25);
    shape->set_y(13);
    auto moved = renderStage(*stage);
    EXPECT_EQ(render::VectorRasteriser::rasterisations(), 1);
    EXPECT_EQ(block(*moved, 20, 13, 24, 24), block(*first, 0, 0, 24, 24));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up on the same shape, so the order matters: the turn, for example, acts on a
    // shape that is already scaled.
    const Change changes[] = {
        {"a move below a pixel", [&] { shape->set_x(22.5); }},
        {"a scale", [&] { shape->set_scaleY(1.5); }},
        {"a turn", [&] { shape->set_rotation(10); }},
        {"a new command", [&] { shape->get_graphics()->drawRect(0, 0, 2, 2); }},
    };
    int64_t expected = 1;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        renderStage(*stage);
        renderStage(*stage);
        // Of the two renders after a change, the first has to rasterise and the second has to
        // reuse the result, so the total grows by exactly one.
        EXPECT_EQ(render::VectorRasteriser::rasterisations(), ++expected);
    }
    // What the kept image gives is what a fresh one gives.
    auto kept = renderStage(*stage);
    auto fresh = make<Shape>();
    fresh->get_graphics()->beginFill(0x30C0F0, 0.7);
    fresh->get_graphics()->drawCircle(10, 10, 7.5);
    fresh->get_graphics()->endFill();
    // Repeats the command added by the last change, so both shapes hold the same list and, with
    // the matrix copied below, should give identical pixels.
    fresh->get_graphics()->drawRect(0, 0, 2, 2);
    fresh->get_transform().set_matrix(shape->get_transform().get_matrix());
    stage->removeChild(shape);
    stage->addChild(fresh);
    EXPECT_EQ(block(*renderStage(*stage), 0, 0, 60, 40), block(*kept, 0, 0, 60, 40));
}

TEST(CpuRenderer, ABitmapFillFollowsItsBitmap) {
    auto stage = make<Stage>(10, 10, 0x000000);
    auto fill = make<BitmapData>(4, 4, false, kRed);
    auto shape = make<Shape>();
    shape->get_graphics()->beginBitmapFill(fill);
    shape->get_graphics()->drawRect(0, 0, 8, 8);
    shape->get_graphics()->endFill();
    stage->addChild(shape);
    EXPECT_EQ(renderStage(*stage)->getPixel32(3, 3), kRed);
    // Only the bitmap's pixels change here, not the shape, its commands or its matrix. An image
    // kept for the shape must still not be reused, or the old red would remain.
    fill->fillRect(fill->get_rect(), 0xFF00FF00u);
    EXPECT_EQ(renderStage(*stage)->getPixel32(3, 3), 0xFF00FF00u);
}
