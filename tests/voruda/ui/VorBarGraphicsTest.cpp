/*
 * Checks how a bar builds its empty part and its fill, and which pixels of the fill are shown, in
 * both render modes. In tile batching the parts are two sets of frames, and the front frame is
 * clipped to the current value; in blitting both are painted into the sprite's own pixels. The
 * mode flags have to be set before a bar is made, and measured in the same mode. The tests read
 * the result at several levels: the clipped rectangle and frame, the keys of the cached images,
 * single pixels of the bitmaps, and at last the rendered screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/ui/VorBar.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::graphics::frames::VorFrameType;
using voruda::ui::VorBar;

namespace {

using VorBarGraphicsDir = voruda::ui::VorBarFillDirection;

// The colours a bar has when none are given; they appear again in the cache keys below.
constexpr uint32_t kVorBarEmpty = 0xFF005100u;
constexpr uint32_t kVorBarFilled = 0xFF00F400u;

// Names the cached image behind a set of frames. Missing frames, parent or key give "(none)", so a
// failed comparison prints a readable text instead of crashing on null.
std::string vorBarGraphicKey(const Ref<voruda::graphics::frames::VorFramesCollection>& frames) {
    auto parent = frames ? frames->get_parent() : nullptr;
    return parent && parent->key ? *parent->key : std::string("(none)");
}

// First and last filled pixel, both included. The default -1 to -1 stands for no fill, so a
// one-pixel fill at the edge, 0 to 0, stays distinct from it.
struct VorBarGraphicsSpan {
    int first = -1;
    int last = -1;
    bool operator==(const VorBarGraphicsSpan&) const = default;
};

// Lets a failed comparison print the span as "70-99".
std::ostream& operator<<(std::ostream& out, const VorBarGraphicsSpan& s) { return out << s.first << "-" << s.last; }

// The pixels of the fill colour along the middle line of the bar's axis, in the sprite's own
// pixels (blitting mode); nothing when there are none.
VorBarGraphicsSpan vorBarBlitSpan(const VorBar& bar, bool horizontal) {
    auto pixels = bar.get_pixels();
    VorBarGraphicsSpan span;
    const int n = horizontal ? bar.barWidth : bar.barHeight;
    for (int i = 0; i < n; ++i) {
        uint32_t p = horizontal ? pixels->getPixel32(i, bar.barHeight / 2) : pixels->getPixel32(bar.barWidth / 2, i);
        // An exact match is needed, so a border or blended pixel does not count as fill. `first`
        // is set at the first match and `last` moves on with each later one.
        if (p != kVorBarFilled) continue;
        if (span.first < 0) span.first = i;
        span.last = i;
    }
    return span;
}

// The fill in tile batching: the clipped rectangle and the clipped frame must agree.
VorBarGraphicsSpan vorBarGraphicsTileSpan(const VorBar& bar) {
    // These cases have to leave early: an empty rectangle at 0 would otherwise come out as 0 to
    // -1, which is not equal to the empty span. The negated comparison also catches a NaN
    // percentage.
    if (!(bar.get_percent() > 0) || !bar._frontFrame || bar._frontFrame->type == VorFrameType::EMPTY) return {};
    const auto& r = *bar._filledVorRect;
    const auto& f = *bar._frontFrame;
    // The frame's offset and size must repeat the rectangle's, since the offset is what puts a
    // clipped piece at its place in the bar. For a right-to-left fill at 30 both start at x = 70
    // and are 30 wide.
    EXPECT_EQ(f.offset->x, r.x);
    EXPECT_EQ(f.offset->y, r.y);
    EXPECT_EQ(f.frame->width, r.width);
    EXPECT_EQ(f.frame->height, r.height);
    // The rectangle's far edge lies one past its last pixel: 70 + 30 - 1 = 99.
    if (bar._fillHorizontal) return {int(r.x), int(r.x + r.width) - 1};
    return {int(r.y), int(r.y + r.height) - 1};
}

// Adds the switch between render modes to the button fixture, which supplies a started game, a
// stage and the library pictures such as "one.png" and "case.png".
class VorBarGraphicsTest : public testsupport::ButtonFixture {
protected:
    // Blitting for the bars made after this call; the fixture's TearDown restores the flags.
    void blitting(bool on) {
        VorG::renderBlit = on;
        VorG::renderTile = !on;
    }
    // Chooses the measurement by the present flag and not by the mode the bar was made in, so the
    // flag must not change between making a bar and measuring it.
    VorBarGraphicsSpan spanOf(const VorBar& bar) {
        return VorG::renderBlit ? vorBarBlitSpan(bar, bar._fillHorizontal) : vorBarGraphicsTileSpan(bar);
    }
};

// The default bar is 100 by 10 with values from 0 to 100, so a value of 30 fills 30 pixels across
// or 3 pixels down. Each case holds one expected span per mode, because the outside-in directions
// differ between them.
TEST_F(VorBarGraphicsTest, FillGeometryByDirectionValueAndMode) {
    struct Case {
        VorBarGraphicsDir direction;
        double value;
        VorBarGraphicsSpan tile;
        VorBarGraphicsSpan blit;
    };
    const VorBarGraphicsSpan none;
    // Centred fills start at half of the remaining length, rounded down: 30 of 100 starts at (100
    // - 30) / 2 = 35, and 3 of 10 at 3.5, so 3. Outside-in at 30 shows a band of 70, centred in
    // blitting at (100 - 70) / 2 = 15; the vertical band of 7 starts at 1.5, so 1.
    const std::vector<Case> cases = {
        {VorBarGraphicsDir::LEFT_TO_RIGHT, 0, none, none},          {VorBarGraphicsDir::LEFT_TO_RIGHT, 30, {0, 29}, {0, 29}},
        {VorBarGraphicsDir::LEFT_TO_RIGHT, 100, {0, 99}, {0, 99}},   {VorBarGraphicsDir::RIGHT_TO_LEFT, 0, none, none},
        {VorBarGraphicsDir::RIGHT_TO_LEFT, 30, {70, 99}, {70, 99}},  {VorBarGraphicsDir::RIGHT_TO_LEFT, 100, {0, 99}, {0, 99}},
        {VorBarGraphicsDir::TOP_TO_BOTTOM, 0, none, none},          {VorBarGraphicsDir::TOP_TO_BOTTOM, 30, {0, 2}, {0, 2}},
        {VorBarGraphicsDir::TOP_TO_BOTTOM, 100, {0, 9}, {0, 9}},     {VorBarGraphicsDir::BOTTOM_TO_TOP, 0, none, none},
        {VorBarGraphicsDir::BOTTOM_TO_TOP, 30, {7, 9}, {7, 9}},      {VorBarGraphicsDir::BOTTOM_TO_TOP, 100, {0, 9}, {0, 9}},
        {VorBarGraphicsDir::HORIZONTAL_INSIDE_OUT, 0, none, none},  {VorBarGraphicsDir::HORIZONTAL_INSIDE_OUT, 30, {35, 64}, {35, 64}},
        {VorBarGraphicsDir::HORIZONTAL_INSIDE_OUT, 100, {0, 99}, {0, 99}},
        // The outside-in forms show a band of the unfilled length: from the edge in tile
        // batching, centred in blitting; nothing when full.
        {VorBarGraphicsDir::HORIZONTAL_OUTSIDE_IN, 0, none, none},  {VorBarGraphicsDir::HORIZONTAL_OUTSIDE_IN, 30, {0, 69}, {15, 84}},
        {VorBarGraphicsDir::HORIZONTAL_OUTSIDE_IN, 100, none, none}, {VorBarGraphicsDir::VERTICAL_INSIDE_OUT, 0, none, none},
        {VorBarGraphicsDir::VERTICAL_INSIDE_OUT, 30, {3, 5}, {3, 5}}, {VorBarGraphicsDir::VERTICAL_INSIDE_OUT, 100, {0, 9}, {0, 9}},
        {VorBarGraphicsDir::VERTICAL_OUTSIDE_IN, 0, none, none},    {VorBarGraphicsDir::VERTICAL_OUTSIDE_IN, 30, {0, 6}, {1, 7}},
        {VorBarGraphicsDir::VERTICAL_OUTSIDE_IN, 100, none, none},
    };
    for (bool blit : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(blit ? "blit " : "tile ") + std::to_string(int(c.direction)) + " at " +
                         std::to_string(c.value));
            // Set before the bar is made, as the bar builds different parts in each mode.
            blitting(blit);
            auto bar = make<VorBar>(0, 0, c.direction);
            bar->set_value(c.value);
            EXPECT_EQ(spanOf(*bar), blit ? c.blit : c.tile);
            // Holds for the full and empty values too, where rounding or subtraction could push a
            // side below zero.
            EXPECT_GE(bar->_filledBarRect.width, 0);
            EXPECT_GE(bar->_filledBarRect.height, 0);
            bar->destroy();
        }
    }
}

// A right-to-left fill leaves its start at x = 70. If a repaint built on that start instead of
// beginning at 0, the left-to-right fill that follows would be shifted, so one bar is repainted in
// both directions.
TEST_F(VorBarGraphicsTest, EveryRepaintStartsTheFillFromTheBarsOwnEdge) {
    for (bool blit : {false, true}) {
        SCOPED_TRACE(blit ? "blit" : "tile");
        blitting(blit);
        auto bar = make<VorBar>(0, 0, VorBarGraphicsDir::RIGHT_TO_LEFT);
        bar->set_value(30);
        EXPECT_EQ(spanOf(*bar), (VorBarGraphicsSpan{70, 99}));
        bar->set_fillDirection(VorBarGraphicsDir::LEFT_TO_RIGHT);
        bar->set_value(30);
        EXPECT_EQ(spanOf(*bar), (VorBarGraphicsSpan{0, 29}));
        // The stored start is checked beside the visible span, in the rectangle and in the point,
        // since the next repaint would work from them.
        EXPECT_EQ(bar->_filledBarRect.x, 0);
        EXPECT_EQ(bar->_filledBarPoint.x, 0);
    }
}

// The key has to hold everything that shapes the picture: part, size, colour and border. Bars of
// one look then share an image, and a bar with any difference gets its own instead of a wrong
// cached one.
TEST_F(VorBarGraphicsTest, CacheKeysAndSharedImages) {
    auto bar = make<VorBar>();
    EXPECT_EQ(vorBarGraphicKey(bar->frames), "empty: 100x10:0xFF005100");
    EXPECT_EQ(vorBarGraphicKey(bar->frontFrames), "filled: 100x10:0xFF00F400");
    auto bordered = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(), "", 0, 100, true);
    // The border is added to the key only when there is one, so the plain key above stays short.
    EXPECT_EQ(vorBarGraphicKey(bordered->frames), "empty: 100x10:0xFF005100,border: 0xFFFFFFFF");
    EXPECT_EQ(vorBarGraphicKey(bordered->frontFrames), "filled: 100x10:0xFF00F400,border: 0xFFFFFFFF");

    // One look, one pair of images; another size, other keys.
    auto twin = make<VorBar>(20, 20);
    EXPECT_EQ(twin->frames->get_parent(), bar->frames->get_parent());
    EXPECT_EQ(twin->frontFrames->get_parent(), bar->frontFrames->get_parent());
    auto narrow = make<VorBar>(0, 0, std::nullopt, 50, 10);
    EXPECT_EQ(vorBarGraphicKey(narrow->frames), "empty: 50x10:0xFF005100");
    EXPECT_NE(narrow->frames->get_parent(), bar->frames->get_parent());

    // One gradient list for both parts: one bitmap.
    const VorBar::Colors colors = {voruda::util::VorColor(0xFF112233u), voruda::util::VorColor(0xFF445566u)};
    // A gradient's key does not say which part it is for, unlike "empty:" and "filled:", so equal
    // colours for both parts lead to the same cached image.
    bar->createGradientBar(colors, colors);
    EXPECT_EQ(vorBarGraphicKey(bar->frames),
              "Gradient:100x10,colors:[0xFF112233,0xFF445566,],chunkSize: 1,rotation: 180");
    EXPECT_EQ(bar->frames->get_parent(), bar->frontFrames->get_parent());
    // Chunk size, rotation and border colour change the pixels, so each of them shows in the key.
    bar->createGradientFilledBar(colors, 3, 90, true, voruda::util::VorColor(0xFF0000FFu));
    EXPECT_EQ(vorBarGraphicKey(bar->frontFrames),
              "Gradient:100x10,colors:[0xFF112233,0xFF445566,],chunkSize: 3,rotation: 90,border: 0xFF0000FF");

    // The shared gradient outlives a new empty part: the bar still shows it as its fill.
    auto shared = make<VorBar>();
    // Both parts use one image here, and the next call replaces just the empty one. Letting go of
    // the old empty part must not remove the image that the fill still shows.
    shared->createGradientBar(colors, colors);
    auto gradient = shared->frontFrames->get_parent();
    shared->createColoredEmptyBar(voruda::util::VorColor(0xFF333333u));
    // `gradient` keeps the graphic object alive in any case, so the cache entry and the bitmap are
    // what show whether it was thrown away.
    EXPECT_EQ(VorG::bitmap->get(gradient->key), gradient);
    EXPECT_TRUE(gradient->bitmap);
}

// The border is one pixel wide and lies inside the bar's size, which leaves 98 by 8 pixels for the
// colour of a 100 by 10 bar.
TEST_F(VorBarGraphicsTest, BordersAndGradientsInPixels) {
    auto bar = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(), "", 0, 100, true);
    auto empty = bar->frames->get_parent()->bitmap;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) {
            bool edge = x == 0 || y == 0 || x == 99 || y == 9;
            // Stops at the first wrong pixel, as a shifted border would otherwise report hundreds
            // of them.
            ASSERT_EQ(empty->getPixel32(x, y), edge ? 0xFFFFFFFFu : kVorBarEmpty) << x << "," << y;
        }

    // Two pixels high: no inner rectangle, only the border, for plain and gradient parts.
    auto thin = make<VorBar>(0, 0, std::nullopt, 100, 2, Value(), "", 0, 100, true);
    // The inner height is 2 - 2 = 0, so the gradient has no area to be drawn in and the border
    // rows must cover the bitmap.
    thin->createGradientFilledBar({voruda::util::VorColor(0xFFFF0000u), voruda::util::VorColor(0xFF0000FFu)}, 1, 180,
                                  true);
    // The conversion gives both entries one type, which the braced list needs. The first is the
    // plain empty part, the second the gradient fill.
    for (const auto& frames : {thin->frames, Ref<voruda::graphics::frames::VorFramesCollection>(thin->frontFrames)}) {
        auto bitmap = frames->get_parent()->bitmap;
        // Every seventh column is enough of a sample for rows that should be a single colour.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 100; x += 7) EXPECT_EQ(bitmap->getPixel32(x, y), 0xFFFFFFFFu) << x << "," << y;
    }

    // A bordered gradient: the border, and the gradient inside it from its first colour to its
    // last (rotation 180 runs right to left).
    auto gradient = make<VorBar>();
    gradient->createGradientFilledBar({voruda::util::VorColor(0xFFFF0000u), voruda::util::VorColor(0xFF0000FFu)}, 1,
                                      180, true, voruda::util::VorColor(0xFF00FF00u));
    auto g = gradient->frontFrames->get_parent()->bitmap;
    EXPECT_EQ(g->getPixel32(0, 5), 0xFF00FF00u);
    EXPECT_EQ(g->getPixel32(50, 0), 0xFF00FF00u);
    // The colours run over 98 inner pixels, so neighbours differ by about 255 / 98 = 2.6 in a
    // channel. The samples lie a pixel or so inside the ends and need the tolerance.
    EXPECT_TRUE(testsupport::pixelNear(g->getPixel32(97, 5), 0xFFFF0000u, 12));
    EXPECT_TRUE(testsupport::pixelNear(g->getPixel32(2, 5), 0xFF0000FFu, 12));
}

TEST_F(VorBarGraphicsTest, PictureParts) {
    // No pictures: a black empty part and a green fill, without border.
    auto bar = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(), "", 0, 100, true);
    // The bar was made with a border, but the picture parts do not take it over, so the keys carry
    // none.
    bar->createImageBar();
    EXPECT_EQ(vorBarGraphicKey(bar->frames), "empty: 100x10:0xFF000000");
    EXPECT_EQ(vorBarGraphicKey(bar->frontFrames), "filled: 100x10:0xFF00FF00");
    // The empty text and a picture that cannot be found: the background colour alone.
    bar->createImageBar(Value(""), Value("missing.png"), voruda::util::VorColor(0xFF111111u),
                        voruda::util::VorColor(0xFF222222u));
    EXPECT_EQ(vorBarGraphicKey(bar->frames), "empty: 100x10:0xFF111111");
    EXPECT_EQ(vorBarGraphicKey(bar->frontFrames), "filled: 100x10:0xFF222222");

    // A picture is cached as the cache keeps it and shown clipped.
    bar->set_value(50);
    // The picture is 120 by 40, larger than the bar. At value 50 the shown piece is 50 wide, half
    // of the bar and not of the picture, and 10 high, the bar's height.
    bar->createImageFilledBar(Value("case.png"));
    EXPECT_EQ(vorBarGraphicKey(bar->frontFrames), "case.png");
    EXPECT_EQ(bar->_frontFrame->frame->width, 50);  // clipped at once
    EXPECT_EQ(bar->_frontFrame->frame->height, 10);
    // In tile batching a picture 80 wide changes the sprite's frame but not barWidth, so the fill
    // keeps being measured against 100. Blitting, further down, behaves differently.
    bar->createImageEmptyBar(Value("one.png"));
    EXPECT_EQ(vorBarGraphicKey(bar->frames), "one.png");
    EXPECT_EQ(bar->frameWidth, 80);
    EXPECT_EQ(bar->barWidth, 100);

    // A new filled image shows only the current fill at once.
    bar->set_value(30);
    bar->createColoredFilledBar(voruda::util::VorColor(0xFFFF0000u));
    EXPECT_EQ(vorBarGraphicsTileSpan(*bar), (VorBarGraphicsSpan{0, 29}));
    // A list with a single colour is accepted as a gradient, too.
    bar->createGradientFilledBar({voruda::util::VorColor(0xFFFF0000u)});
    EXPECT_EQ(vorBarGraphicsTileSpan(*bar), (VorBarGraphicsSpan{0, 29}));

    // Blitting: an empty picture sets the bar's size, a filled one never does.
    blitting(true);
    auto blit = make<VorBar>();
    // In blitting the empty picture becomes the ground that the fill is painted on, so the bar
    // takes its size, 50 by 8.
    blit->createImageEmptyBar(Value(make<BitmapData>(50, 8, true, 0xFF123456u)));
    EXPECT_EQ(blit->barWidth, 50);
    EXPECT_EQ(blit->barHeight, 8);
    EXPECT_EQ(blit->get_pixels()->get_width(), 50);
    EXPECT_EQ(blit->get_pixels()->getPixel32(10, 4), 0xFF123456u);
    // The fill is narrower than the bar and must leave its size alone, otherwise the scale of 50 /
    // 100 = 0.5 pixels per percent would change with it.
    blit->createImageFilledBar(Value(make<BitmapData>(40, 8, true, kVorBarFilled)));
    EXPECT_EQ(blit->barWidth, 50);
    EXPECT_EQ(blit->barHeight, 8);
    EXPECT_EQ(blit->pxPerPercent, 0.5);
    // 50 percent at 0.5 pixels each is 25 pixels, 0 to 24. Pixel 30 lies beyond the fill and still
    // shows the empty picture.
    blit->set_value(50);
    EXPECT_EQ(vorBarBlitSpan(*blit, true), (VorBarGraphicsSpan{0, 24}));
    EXPECT_EQ(blit->get_pixels()->getPixel32(30, 4), 0xFF123456u);
}

// The setters hand back what they were given in both modes, but keep it differently: tile batching
// stores the frames themselves, while blitting takes their pixels.
TEST_F(VorBarGraphicsTest, FrontAndBackFramesInBothModes) {
    auto picture = voruda::graphics::frames::VorImageFrame::fromImage(Value("one.png"));
    auto bar = make<VorBar>();
    EXPECT_EQ(bar->get_backFrames(), bar->frames);
    EXPECT_EQ(bar->get_frontFrames(), bar->frontFrames);
    bar->set_value(40);
    EXPECT_EQ(bar->set_frontFrames(picture), picture);
    // Clipped when the frames are set, without waiting for another value: 40 percent of 100
    // pixels.
    EXPECT_EQ(bar->_frontFrame->frame->width, 40);
    EXPECT_EQ(bar->set_backFrames(picture), picture);
    EXPECT_EQ(bar->frames, picture);
    EXPECT_EQ(bar->frameWidth, 80);
    // set_pixels is ignored in tile batching.
    auto other = make<BitmapData>(4, 4, true, 0xFFFFFFFFu);
    // The bitmap is returned as an assignment would, yet the frames set before it must remain.
    EXPECT_EQ(bar->set_pixels(other), other);
    EXPECT_EQ(bar->frames, picture);

    blitting(true);
    auto blit = make<VorBar>();
    // With nothing kept as frames in blitting, both getters give null.
    EXPECT_FALSE(blit->get_frontFrames());
    EXPECT_FALSE(blit->get_backFrames());
    auto red = voruda::graphics::frames::VorImageFrame::fromImage(Value(make<BitmapData>(100, 10, true, 0xFFFF0000u)));
    auto blue = voruda::graphics::frames::VorImageFrame::fromImage(Value(make<BitmapData>(100, 10, true, 0xFF0000FFu)));
    blit->set_value(20);
    EXPECT_EQ(blit->set_frontFrames(red), red);
    EXPECT_EQ(blit->set_backFrames(blue), blue);
    blit->set_value(20);
    // At value 20 the fill covers x 0 to 19, so x = 10 shows the red front and x = 30 the blue
    // back.
    EXPECT_EQ(blit->get_pixels()->getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_EQ(blit->get_pixels()->getPixel32(30, 5), 0xFF0000FFu);
    // Setting front frames in blitting must not create a second set to draw, as the fill is
    // already part of the sprite's pixels.
    EXPECT_FALSE(blit->frontFrames);
}

// A side below zero counts as zero. Both gradient calls run on it because the border takes two
// more pixels off each side, which makes the inner size negative.
TEST_F(VorBarGraphicsTest, SidesOfZeroOrBelowGiveAnEmptyFill) {
    for (bool blit : {false, true}) {
        SCOPED_TRACE(blit ? "blit" : "tile");
        blitting(blit);
        auto bar = make<VorBar>(0, 0, std::nullopt, -20, 10, Value(), "", 0, 100, true);
        bar->createGradientBar({voruda::util::VorColor(0xFFFF0000u)}, {voruda::util::VorColor(0xFF0000FFu)});
        bar->createGradientBar({voruda::util::VorColor(0xFFFF0000u)}, {voruda::util::VorColor(0xFF0000FFu)}, 1, 180,
                               true);
        bar->set_value(50);
        EXPECT_EQ(bar->_filledBarRect.width, 0);
        EXPECT_EQ(spanOf(*bar), VorBarGraphicsSpan{});
        if (!blit) {
            // Tests that the key begins with this text, so the width went into the image as 0 and
            // not as -20. Blitting keeps no frames whose key could be read.
            EXPECT_EQ(vorBarGraphicKey(bar->frames).rfind("Gradient:0x10", 0), 0u);
        }
        // The same for the other axis: a full value of a height of 0 is still 0 pixels.
        auto flat = make<VorBar>(0, 0, VorBarGraphicsDir::TOP_TO_BOTTOM, 40, 0);
        flat->set_value(100);
        EXPECT_EQ(flat->_filledBarRect.height, 0);
        if (blit) continue;
        // Drawing applies to the tile bars alone, where empty frames reach the renderer.
        add(bar);
        add(flat);
        step();  // drawn without a fault
    }
}

// Drawn through the camera: the empty part, and the fill over it at the bar's place.
TEST_F(VorBarGraphicsTest, TheFillIsDrawnOverTheEmptyPart) {
    // Three bars of height 10, set 20 apart so that they do not overlap, show a partial, a full
    // and an empty fill in one picture.
    auto bar = add(make<VorBar>(20, 30));
    auto full = add(make<VorBar>(20, 50));
    auto none = add(make<VorBar>(20, 70));
    bar->set_value(30);
    full->set_value(100);
    step();
    auto frame = headless->render();
    // Turns a game pixel into a screen pixel. The game is drawn at scale 2, so game pixel x covers
    // screen pixels 2x and 2x + 1, and the second is read.
    auto shown = [&](int x, int y) { return frame->getPixel32(2 * x + 1, 2 * y + 1); };
    for (int x = 0; x < 100; ++x) {
        SCOPED_TRACE(x);
        // Row 35 runs through the middle of the first bar, which covers rows 30 to 39. The change
        // of colour must come exactly between x = 49 and x = 50 on the screen of the game.
        EXPECT_EQ(shown(20 + x, 35), x < 30 ? kVorBarFilled : kVorBarEmpty);
        EXPECT_EQ(shown(20 + x, 55), kVorBarFilled);
        EXPECT_EQ(shown(20 + x, 75), kVorBarEmpty);
    }
    // Nothing beyond the bar.
    EXPECT_NE(shown(120, 35), kVorBarEmpty);
    // Row 40 is the first one below the bar, as x = 120 is the first column to its right.
    EXPECT_NE(shown(20, 40), kVorBarEmpty);
}

}  // namespace
