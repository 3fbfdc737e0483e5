/*
 * Draws on small sprites and reads single pixels back to check shapes, fills, masks and draw
 * styles, then checks placement helpers, access by name and alpha fades. Drawing tests start from
 * a transparent 40 x 30 canvas, so a 0 pixel means nothing was painted there. The dirty flag is
 * cleared by hand before a call whose effect on it matters. Style records are passed by reference
 * and may be filled in by the call, so tests make new ones where absent fields count.
 */
#include "voruda/util/VorSpriteUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/TweenFixture.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::pixelNear;
using voruda::VorG;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::math::VorPoint;
using voruda::util::DrawStyle;
using voruda::util::LineStyle;
using voruda::util::VorColor;
using voruda::util::VorSpriteUtil;

namespace {

constexpr uint32_t kUtilWhite = 0xFFFFFFFFu, kUtilRed = 0xFFFF0000u;

class VorSpriteUtilTest : public ::testing::Test {
protected:
    // The drawing helpers share static state such as flashGfx, and the cameras are global too, so
    // both are reset once the game is running and before each test body.
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
        VorSpriteUtil::reset();
    }
    void TearDown() override { testsupport::endCameraGame(); }

    // A transparent 40 x 30 sprite with a bitmap of its own.
    static Ref<VorSprite> canvas(double x = 0, double y = 0) {
        auto s = make<VorSprite>(x, y);
        s->makeGraphic(40, 30, VorColor::TRANSPARENT, true);
        return s;
    }
    // Passing nullopt leaves the colour field absent, which is different from passing 0. Tests use
    // it to see whether a call supplies a colour itself.
    static Ref<LineStyle> line(double thickness, std::optional<uint32_t> color = kUtilWhite) {
        auto style = make<LineStyle>();
        style->thickness = thickness;
        if (color) style->color = VorColor(*color);
        return style;
    }

    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // Every probe within a small tolerance (probes stay clear of anti-aliased edges).
    static void expectPixels(const Ref<VorSprite>& s, const std::vector<Probe>& probes, const std::string& name) {
        for (const Probe& p : probes)
            EXPECT_TRUE(pixelNear(s->get_pixels()->getPixel32(p.x, p.y), p.expected, 6))
                << name << " at " << p.x << "," << p.y;
    }
};

using Draw = std::function<void(const Ref<VorSprite>&)>;

// Probes come in two kinds: points well inside a shape and points just beyond its edge, so a shape
// that is too large fails as surely as one that is missing.
TEST_F(VorSpriteUtilTest, ShapesDrawInsideAndNotOutside) {
    struct Case {
        const char* name;
        Draw draw;
        std::vector<Probe> probes;
    };
    // Coordinates are chosen to land on whole pixels. A 1 pixel line at y 5.5 covers 5 to 6, so
    // row 5 is solid and rows 4 and 6 stay empty. The curve's middle lies at y 0.25 * 20 + 0.5 *
    // -10 + 0.25 * 20 = 5, far from its control point at -10. A circle radius of 0.5 counts as not
    // given and becomes 15, so with centre x 10 the circle ends at x 25: 23 is painted and 27 is
    // not.
    const std::vector<Case> cases = {
        {"line, 1 pixel white by default",
         [](auto s) { VorSpriteUtil::drawLine(s, 2, 5.5, 30, 5.5); },
         {{10, 5, kUtilWhite}, {29, 5, kUtilWhite}, {10, 4, 0}, {10, 6, 0}, {35, 5, 0}}},
        {"curve through its control point's pull",
         [](auto s) { VorSpriteUtil::drawCurve(s, 2, 20, 20, -10, 38, 20, VorColor::TRANSPARENT, line(3)); },
         {{20, 5, kUtilWhite}, {20, 12, 0}, {20, 20, 0}, {20, 1, 0}}},
        {"curve filled between the curve and its chord",
         [](auto s) { VorSpriteUtil::drawCurve(s, 2, 20, 20, -10, 38, 20, VorColor(kUtilRed)); },
         {{20, 12, kUtilRed}, {20, 24, 0}, {20, 2, 0}}},
        {"rectangle",
         [](auto s) { VorSpriteUtil::drawRect(s, 5, 5, 10, 8); },
         {{5, 5, kUtilWhite}, {14, 12, kUtilWhite}, {4, 9, 0}, {15, 9, 0}, {14, 13, 0}}},
        {"rounded rectangle",
         [](auto s) { VorSpriteUtil::drawRoundRect(s, 0, 0, 40, 30, 20, 20); },
         {{20, 15, kUtilWhite}, {12, 0, kUtilWhite}, {0, 15, kUtilWhite}, {0, 0, 0}, {39, 29, 0}, {1, 28, 0}}},
        {"circle with the frame's defaults: centre (20, 15), radius 15",
         [](auto s) { VorSpriteUtil::drawCircle(s); },
         {{20, 15, kUtilWhite}, {20, 1, kUtilWhite}, {20, 28, kUtilWhite}, {7, 15, kUtilWhite}, {32, 15, kUtilWhite},
          {2, 2, 0}, {37, 15, 0}, {3, 15, 0}, {36, 27, 0}}},
        {"circle with only y defaulted and a radius below 1",
         [](auto s) { VorSpriteUtil::drawCircle(s, 10, -1, 0.5); },
         {{10, 15, kUtilWhite}, {0, 15, kUtilWhite}, {23, 15, kUtilWhite}, {27, 15, 0}, {37, 15, 0}}},
        {"ellipse in its box",
         [](auto s) { VorSpriteUtil::drawEllipse(s, 0, 10, 40, 10); },
         {{20, 15, kUtilWhite}, {2, 15, kUtilWhite}, {37, 14, kUtilWhite}, {20, 8, 0}, {20, 21, 0}, {1, 11, 0}}},
        {"triangle, apex up",
         [](auto s) { VorSpriteUtil::drawTriangle(s, 10, 5, 20); },
         {{20, 7, kUtilWhite}, {20, 20, kUtilWhite}, {11, 24, kUtilWhite}, {28, 24, kUtilWhite},
          {12, 8, 0}, {27, 8, 0}, {20, 26, 0}, {20, 3, 0}}},
        {"polygon, its fill closing the area",
         [](auto s) {
             // The slanted side runs from (35, 25) back to (5, 5) and is at y 15 when x is 20. The
             // probe (20, 20) lies below it and stays empty, although no closing vertex was given.
             VorSpriteUtil::drawPolygon(s, {VorPoint::get(5, 5), VorPoint::get(35, 5), VorPoint::get(35, 25)});
         },
         {{30, 8, kUtilWhite}, {34, 20, kUtilWhite}, {8, 20, 0}, {20, 20, 0}}},
        {"polygon outline, not closed back to the first vertex",
         [](auto s) {
             // The point (20, 15) lies exactly on the missing closing side, so an empty pixel
             // there proves that the outline stops at the last vertex.
             VorSpriteUtil::drawPolygon(s, {VorPoint::get(5, 5), VorPoint::get(35, 5), VorPoint::get(35, 25)},
                                        VorColor::TRANSPARENT, line(3));
         },
         {{20, 5, kUtilWhite}, {35, 15, kUtilWhite}, {20, 15, 0}, {10, 8, 0}}},
    };
    for (const Case& c : cases) {
        auto s = canvas();
        // Building the canvas may itself touch the flag. Clearing it here means that a true value
        // afterwards comes from the draw.
        s->dirty = false;
        c.draw(s);
        EXPECT_TRUE(s->dirty) << c.name;
        expectPixels(s, c.probes, c.name);
    }
}

TEST_F(VorSpriteUtilTest, PolygonVerticesStayAsTheyWere) {
    auto s = canvas();
    VorSpriteUtil::Points vertices = {VorPoint::get(1, 1), VorPoint::get(9, 1), VorPoint::get(5, 9)};
    // The copy shares its point objects with the original list, so comparing the lists finds only
    // replaced or reordered entries. Coordinates changed in place would show only in the x and y
    // checks below.
    auto copy = vertices;
    VorSpriteUtil::drawPolygon(s, vertices);
    EXPECT_EQ(vertices, copy);
    EXPECT_EQ(vertices[0]->x, 1);
    EXPECT_EQ(vertices[2]->y, 9);

    // No vertices, or no bitmap: the sprite comes back unchanged.
    s->dirty = false;
    EXPECT_EQ(VorSpriteUtil::drawPolygon(s, {}), s);
    EXPECT_FALSE(s->dirty);
    auto bare = make<VorSprite>();
    // The style has no colour on purpose. drawLine has to return before it fills in defaults when
    // the sprite has no bitmap, and the colour still being absent afterwards shows that it did.
    auto style = line(2, std::nullopt);
    EXPECT_EQ(VorSpriteUtil::drawLine(bare, 0, 0, 5, 5, style), bare);
    EXPECT_EQ(VorSpriteUtil::fill(bare, VorColor(kUtilRed)), bare);
    EXPECT_FALSE(style->color);
    EXPECT_FALSE(VorSpriteUtil::drawCircle(nullptr));
}

// TRANSPARENT is the value 0 and means no fill at all. The shape calls then leave the pixels alone
// but still mark the sprite dirty, so the flag tells that a draw ran, not that a pixel changed.
TEST_F(VorSpriteUtilTest, AFillColourOfZeroLeavesTheBitmap) {
    const std::vector<Draw> draws = {
        [](auto s) { VorSpriteUtil::drawRect(s, 0, 0, 40, 30, VorColor::TRANSPARENT); },
        [](auto s) { VorSpriteUtil::drawRoundRect(s, 0, 0, 40, 30, 8, 8, VorColor::TRANSPARENT); },
        [](auto s) { VorSpriteUtil::drawCircle(s, -1, -1, -1, VorColor::TRANSPARENT); },
        [](auto s) { VorSpriteUtil::drawEllipse(s, 0, 0, 40, 30, VorColor::TRANSPARENT); },
        [](auto s) { VorSpriteUtil::drawTriangle(s, 0, 0, 30, VorColor::TRANSPARENT); },
        [](auto s) {
            VorSpriteUtil::drawPolygon(s, {VorPoint::get(0, 0), VorPoint::get(40, 0), VorPoint::get(0, 30)},
                                       VorColor::TRANSPARENT);
        },
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
        auto s = canvas();
        // A partly transparent colour makes both mistakes visible: erasing would lower the pixels
        // to 0, and blending anything over them would shift their channels.
        s->get_pixels()->fillRect(s->get_pixels()->get_rect(), 0x40102030u);
        auto before = testsupport::pixelsOf(*s->get_pixels());
        s->dirty = false;
        draws[i](s);
        EXPECT_EQ(testsupport::pixelsOf(*s->get_pixels()), before) << i;
        EXPECT_TRUE(s->dirty) << i;
    }
    // Alpha 0 with colour bits still fills: it replaces nothing visible but is a fill.
    auto s = canvas();
    s->get_pixels()->fillRect(s->get_pixels()->get_rect(), kUtilRed);
    VorSpriteUtil::drawRect(s, 0, 0, 40, 30, VorColor(0x0000FF00u));
    EXPECT_EQ(s->get_pixels()->getPixel32(20, 15), kUtilRed);
    // Pixels can't tell an invisible fill from no fill, so the shape is put into the shared
    // flashGfx and hit-tested. The point (2, 2) is inside the 4 x 4 square and counts as hit only
    // if a fill was begun.
    VorSpriteUtil::beginDraw(VorColor(0x0000FF00u));
    VorSpriteUtil::flashGfx->drawRect(0, 0, 4, 4);
    EXPECT_TRUE(VorSpriteUtil::flashGfx->hitTest(2, 2));
}

// Line and draw styles belong to the caller, yet the helpers write missing fields into them. A
// record reused for a second call therefore carries the defaults of the first.
TEST_F(VorSpriteUtilTest, DefaultsWrittenIntoTheCallersRecords) {
    struct Case {
        const char* name;
        std::function<void(const Ref<LineStyle>&)> use;
        std::optional<double> thickness;
        std::optional<int32_t> color;
        std::optional<bool> pixelHinting;
        std::optional<double> miterLimit;
    };
    // Two sets of defaults are at work. getDefaultLineStyle supplies thickness 1 and white, while
    // setLineStyle supplies thickness 1, no pixel hinting and miter limit 3 but never a colour.
    // drawLine and drawCurve go through both, so all four fields are filled; drawRect and
    // beginDraw get only the second set and leave the colour absent.
    const std::vector<Case> cases = {
        {"getDefaultLineStyle", [](auto st) { VorSpriteUtil::getDefaultLineStyle(st); }, 1, int32_t(kUtilWhite), {}, {}},
        {"setLineStyle", [](auto st) { VorSpriteUtil::setLineStyle(st); }, 1, {}, false, 3},
        {"beginDraw", [](auto st) { VorSpriteUtil::beginDraw(VorColor::WHITE, st); }, 1, {}, false, 3},
        {"drawRect", [](auto st) { VorSpriteUtil::drawRect(canvas(), 0, 0, 4, 4, VorColor::WHITE, st); }, 1, {},
         false, 3},
        {"drawLine", [](auto st) { VorSpriteUtil::drawLine(canvas(), 0, 0, 4, 4, st); }, 1, int32_t(kUtilWhite), false, 3},
        {"drawCurve", [](auto st) { VorSpriteUtil::drawCurve(canvas(), 0, 0, 2, 0, 4, 4, 0, st); }, 1, int32_t(kUtilWhite),
         false, 3},
    };
    for (const Case& c : cases) {
        auto style = make<LineStyle>();
        c.use(style);
        EXPECT_EQ(style->thickness, c.thickness) << c.name;
        // Colours are compared as signed 32-bit values because that is how VorColor stores them:
        // opaque white 0xFFFFFFFF reads back as -1.
        EXPECT_EQ(style->color ? std::optional<int32_t>(style->color->value) : std::nullopt, c.color) << c.name;
        EXPECT_EQ(style->pixelHinting, c.pixelHinting) << c.name;
        EXPECT_EQ(style->miterLimit, c.miterLimit) << c.name;
        EXPECT_FALSE(style->capsStyle) << c.name;
    }
    // Present values are kept, and a new record comes with the two defaults only.
    auto thick = line(4, 0xFF00FF00u);
    VorSpriteUtil::drawLine(canvas(), 0, 0, 4, 4, thick);
    EXPECT_EQ(thick->thickness, 4);
    EXPECT_EQ(thick->color->value, int32_t(0xFF00FF00u));
    auto fresh = VorSpriteUtil::getDefaultLineStyle();
    EXPECT_EQ(fresh->thickness, 1);
    EXPECT_FALSE(fresh->miterLimit);

    auto draw = make<DrawStyle>();
    // An absent smoothing field becomes false in the caller's record. Once it is true, the later
    // drawRect has to leave it so.
    VorSpriteUtil::updateSpriteGraphic(canvas(), draw);
    EXPECT_EQ(draw->smoothing, false);
    draw->smoothing = true;
    VorSpriteUtil::drawRect(canvas(), 0, 0, 4, 4, VorColor::WHITE, nullptr, draw);
    EXPECT_EQ(draw->smoothing, true);

    // By name the fields are absent (null) or present.
    auto byName = make<LineStyle>();
    runtime::Reflect::setField(Value(byName), "color", Value(int32_t(kUtilRed)));
    EXPECT_EQ(byName->color->value, int32_t(kUtilRed));
    EXPECT_TRUE(runtime::Reflect::field(Value(byName), "thickness").isNull());
}

TEST_F(VorSpriteUtilTest, ADrawStyleTransformsTintsAndClips) {
    // The rectangle (0, 0, 10, 10), moved by (20, 5) through a matrix set by name.
    auto moved = canvas();
    auto style = make<DrawStyle>();
    // Only tx and ty are set on the anonymous object. Assigning it by name has to turn it into a
    // real matrix, which the assertion below checks before the style is used. The square 0 to 9
    // then lands on x 20 to 29 and y 5 to 14 at its original size.
    auto m = runtime::AnonObject::make();
    m->set("tx", Value(20));
    m->set("ty", Value(5));
    runtime::Reflect::setField(Value(style), "matrix", Value(m));
    ASSERT_TRUE(style->matrix);
    VorSpriteUtil::drawRect(moved, 0, 0, 10, 10, VorColor::WHITE, nullptr, style);
    expectPixels(moved, {{20, 5, kUtilWhite}, {29, 14, kUtilWhite}, {5, 5, 0}, {30, 10, 0}}, "matrix");
    EXPECT_EQ(runtime::Reflect::field(Value(style), "matrix").asAnonObject()->get("tx").asFloat(), 20);

    auto tinted = canvas();
    style = make<DrawStyle>();
    // The four arguments multiply red, green, blue and alpha. White loses its red and half its
    // alpha, 255 * 0.5 = 127.5, which is 0x80 within the probe tolerance.
    style->colorTransform = platform::geom::ColorTransform(0, 1, 1, 0.5);
    VorSpriteUtil::drawRect(tinted, 0, 0, 40, 30, VorColor::WHITE, nullptr, style);
    expectPixels(tinted, {{20, 15, 0x8000FFFFu}}, "colour transform");

    auto clipped = canvas();
    style = make<DrawStyle>();
    style->clipRect = platform::geom::Rectangle(10, 10, 5, 5);
    VorSpriteUtil::drawRect(clipped, 0, 0, 40, 30, VorColor::WHITE, nullptr, style);
    expectPixels(clipped, {{10, 10, kUtilWhite}, {14, 14, kUtilWhite}, {9, 12, 0}, {15, 12, 0}, {12, 15, 0}}, "clip");
    // Counting all painted pixels catches leaks that the five probes would miss: a 5 x 5 clip
    // leaves exactly 25 of the 1200 pixels set.
    int drawn = 0;
    for (uint32_t p : testsupport::pixelsOf(*clipped->get_pixels())) drawn += p != 0;
    EXPECT_EQ(drawn, 25);

    // Without a colour the outline is black.
    auto outlined = canvas();
    // The 3 pixel outline centred on 5.5 spans 4 to 7, so column 5 and row 5 are fully covered and
    // free of edge blending. The fill is TRANSPARENT, which keeps the middle at 0.
    VorSpriteUtil::drawRect(outlined, 5.5, 5.5, 20, 15, VorColor::TRANSPARENT, line(3, std::nullopt));
    expectPixels(outlined, {{5, 12, 0xFF000000u}, {15, 5, 0xFF000000u}, {15, 12, 0}}, "black outline");
}

TEST_F(VorSpriteUtilTest, FillMarksDirtyUnlessTheBitmapIsTheFrameCopy) {
    auto s = canvas();
    s->dirty = false;
    EXPECT_EQ(VorSpriteUtil::fill(s, VorColor(0x80FF0000u)), s);
    EXPECT_EQ(s->get_pixels()->getPixel32(0, 0), 0x80FF0000u);
    EXPECT_EQ(s->get_pixels()->getPixel32(39, 29), 0x80FF0000u);
    EXPECT_TRUE(s->dirty);

    // Both fields now hold the same bitmap, so the fill has already reached the frame's pixels and
    // the flag stays false. With separate bitmaps, as above, it has to be set.
    s->framePixels = s->get_pixels();
    s->dirty = false;
    VorSpriteUtil::fill(s, VorColor(kUtilRed));
    EXPECT_EQ(s->get_pixels()->getPixel32(5, 5), kUtilRed);
    EXPECT_FALSE(s->dirty);
}

// The mask contributes only its alpha and the source only its colour, so a black mask pixel at
// alpha 0xFF keeps red fully opaque. Where the mask alpha is 0 the red bits survive as 0x00FF0000
// instead of collapsing to 0.
TEST_F(VorSpriteUtilTest, AlphaMasks) {
    auto source = make<BitmapData>(4, 2, true, kUtilRed);
    auto mask = testsupport::bitmapOf(4, 2, {0xFF000000u, 0x80FFFFFFu, 0, 0x01000000u, 0, 0, 0, 0xFF000000u});
    auto output = make<VorSprite>();
    EXPECT_EQ(VorSpriteUtil::alphaMask(output, Value(source), Value(mask)), output);
    auto masked = output->get_pixels();
    ASSERT_TRUE(masked);
    // The result has to be a separate bitmap, since the source may be in use elsewhere. It is also
    // registered in the bitmap cache, where its key can be found.
    EXPECT_NE(masked, source);
    EXPECT_EQ(testsupport::pixelsOf(*masked),
              (std::vector<uint32_t>{kUtilRed, 0x80FF0000u, 0x00FF0000u, 0x01FF0000u, 0x00FF0000u, 0x00FF0000u,
                                     0x00FF0000u, kUtilRed}));
    EXPECT_EQ(source->getPixel32(2, 0), kUtilRed);
    EXPECT_TRUE(VorG::bitmap->findKeyForBitmap(masked));
    // A mask that can't be loaded gives a null result, and the output sprite keeps the bitmap of
    // the previous successful call.
    EXPECT_FALSE(VorSpriteUtil::alphaMask(output, Value(source), Value(std::string("no/such/mask.png"))));
    EXPECT_EQ(output->get_pixels(), masked);

    // The sprite form masks over the sprite's hitbox.
    auto sprite = make<VorSprite>();
    sprite->makeGraphic(4, 2, VorColor(0xFF00FF00u), true);
    auto maskSprite = make<VorSprite>();
    maskSprite->set_pixels(mask);
    auto out = make<VorSprite>();
    // The hitbox is shrunk after the graphic is made, so the bitmap stays 4 x 2 while masking
    // covers only the first two columns. Those take the mask's alphas 0xFF and 0x80 in the top row
    // and 0 and 0 below; columns 2 and 3 stay opaque green.
    sprite->setSize(2, 2);
    EXPECT_EQ(VorSpriteUtil::alphaMaskVorSprite(sprite, maskSprite, out), out);
    EXPECT_EQ(testsupport::pixelsOf(*out->get_pixels()),
              (std::vector<uint32_t>{0xFF00FF00u, 0x8000FF00u, 0xFF00FF00u, 0xFF00FF00u, 0x0000FF00u, 0x0000FF00u,
                                     0xFF00FF00u, 0xFF00FF00u}));
    EXPECT_EQ(sprite->get_pixels()->getPixel32(1, 0), 0xFF00FF00u);
}

TEST_F(VorSpriteUtilTest, ScreenWrapBoundAndSpace) {
    // The 40 x 30 frame on the 480 x 270 game.
    struct Wrap {
        double x, y;
        bool left, right;
        double wantX, wantY;
    };
    // The sides are not symmetric. Leaving on the left or top needs half the frame to be out, so x
    // -20 jumps to 480 but -19 stays, and y -15 jumps to 270 but -14 stays. Leaving on the right
    // or bottom needs x 480 or y 270, and the sprite returns at 0. A flag that is off disables its
    // side alone.
    const std::vector<Wrap> wraps = {
        {480, 10, true, true, 0, 10},    {-20, 10, true, true, 480, 10}, {-19, 10, true, true, -19, 10},
        {479, 10, true, true, 479, 10},  {-20, 10, false, true, -20, 10}, {480, 10, true, false, 480, 10},
        {10, 270, true, true, 10, 0},    {10, -15, true, true, 10, 270},  {10, -14, true, true, 10, -14},
    };
    for (const Wrap& w : wraps) {
        auto s = canvas(w.x, w.y);
        VorSpriteUtil::screenWrap(s, w.left, w.right);
        EXPECT_EQ(s->x, w.wantX) << w.x << "," << w.y;
        EXPECT_EQ(s->y, w.wantY) << w.x << "," << w.y;
    }
    // A game narrower than a half frame: the left test wins and the right one is not applied.
    VorG::width = 10;
    auto narrow = canvas(-25, 0);
    VorSpriteUtil::screenWrap(narrow);
    EXPECT_EQ(narrow->x, 10);
    VorG::width = 480;

    struct Bound {
        double x, y, minX, maxX, minY, maxY;
        double wantX, wantY;
    };
    // A maximum of 0 stands for the game size, and the sprite's own size is taken off it: 480 - 40
    // = 440 and 270 - 30 = 240. With explicit limits 200 and 100 the furthest position is 160, 70.
    // When the minimum 300 exceeds the maximum 200, the maximum wins and x ends at 160.
    const std::vector<Bound> bounds = {
        {-5, -5, 0, 0, 0, 0, 0, 0},          {470, 260, 0, 0, 0, 0, 440, 240},
        {100, 100, 0, 0, 0, 0, 100, 100},    {0, 0, 50, 200, 20, 100, 50, 20},
        {300, 300, 50, 200, 20, 100, 160, 70}, {0, 0, 300, 200, 0, 0, 160, 0},
    };
    for (const Bound& b : bounds) {
        auto s = canvas(b.x, b.y);
        VorSpriteUtil::bound(s, b.minX, b.maxX, b.minY, b.maxY);
        EXPECT_EQ(s->x, b.wantX) << b.x << "," << b.y << " in " << b.minX << ".." << b.maxX;
        EXPECT_EQ(s->y, b.wantY) << b.x << "," << b.y << " in " << b.minY << ".." << b.maxY;
    }

    struct Space {
        std::optional<int32_t> dx, dy;
        std::vector<std::pair<double, double>> want;
    };
    // An absent step counts as 0, so all objects then share the starting point. Otherwise object i
    // sits i steps from it: with -4 and 7 the third is at 10 - 8 = 2 and 20 + 14 = 34.
    const std::vector<Space> spaces = {
        {5, 0, {{10, 20}, {15, 20}, {20, 20}}},
        {std::nullopt, std::nullopt, {{10, 20}, {10, 20}, {10, 20}}},
        {-4, 7, {{10, 20}, {6, 27}, {2, 34}}},
    };
    for (const Space& sp : spaces) {
        std::vector<Ref<VorObject>> objects = {make<VorObject>(), make<VorObject>(), make<VorObject>()};
        VorSpriteUtil::space(objects, 10, 20, sp.dx, sp.dy);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i]->x, sp.want[i].first) << i;
            EXPECT_EQ(objects[i]->y, sp.want[i].second) << i;
        }
    }
    // Null is tolerated both as a list entry and as the sprite itself; the sprite calls hand the
    // null back.
    VorSpriteUtil::space({nullptr}, 1, 1);
    EXPECT_FALSE(VorSpriteUtil::screenWrap(nullptr));
    EXPECT_FALSE(VorSpriteUtil::bound(nullptr));
}

TEST(VorSpriteUtilNamesTest, TheUtilitiesAndTheirRecordsAreReachableByName) {
    // The class registry is global. It is emptied first so that the names found come from
    // registerEngineClasses, and again at the end so that later tests don't inherit them.
    runtime::ClassRegistry::reset();
    voruda::registerEngineClasses();
    for (const char* name :
         {"voruda.util.VorSpriteUtil", "voruda.util.LineStyle", "voruda.util.DrawStyle", "voruda.util.VorGradient",
          "voruda.util.GradientMatrix", "voruda.effects.VorFlicker", "voruda.tile.VorTileblock",
          "voruda.util.VorCollision", "voruda.util.VorBitmapDataUtil", "voruda.util.VorBitmapDataPool"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    // A record made by name starts with every field absent.
    auto style = runtime::ClassRegistry::find("voruda.util.LineStyle")->create({});
    ASSERT_TRUE(style);
    for (const char* field : {"thickness", "color", "pixelHinting", "scaleMode", "capsStyle", "jointStyle", "miterLimit"})
        EXPECT_TRUE(runtime::Reflect::field(Value(style), field).isNull()) << field;
    // Unlike the style records, a new GradientMatrix already holds a value: its matrix has a scale
    // of 1 in field a.
    auto gradient = runtime::ClassRegistry::find("voruda.util.GradientMatrix")->create({});
    EXPECT_EQ(runtime::Reflect::field(Value(gradient), "matrix").asAnonObject()->get("a").asFloat(), 1);
    runtime::ClassRegistry::reset();
}

class VorSpriteUtilFadeTest : public testsupport::TweenFixture {};

TEST_F(VorSpriteUtilFadeTest, FadesTweenTheAlphaOverTheirDuration) {
    struct Case {
        const char* name;
        double startAlpha;
        std::function<void(const Ref<VorSprite>&, const Ref<runtime::Function>&)> fade;
        double half, end;
    };
    // An absent reset argument fades in from the current alpha, so 0.5 reaches 0.75 halfway, while
    // true starts from 0 and reaches 0.5. Fading out from 0 changes nothing visible but must still
    // take the full two seconds and call back once.
    const std::vector<Case> cases = {
        {"fade in from the current alpha", 0.5,
         [](auto s, auto done) { VorSpriteUtil::fadeIn(s, 2, std::nullopt, done); }, 0.75, 1},
        {"fade in from 0", 0.5, [](auto s, auto done) { VorSpriteUtil::fadeIn(s, 2, true, done); }, 0.5, 1},
        {"fade out", 0.8, [](auto s, auto done) { VorSpriteUtil::fadeOut(s, 2, done); }, 0.4, 0},
        {"fade out from 0 still runs its course", 0, [](auto s, auto done) { VorSpriteUtil::fadeOut(s, 2, done); },
         0, 0},
    };
    for (const Case& c : cases) {
        auto s = make<VorSprite>();
        s->set_alpha(c.startAlpha);
        int completions = 0;
        c.fade(s, testsupport::countingCallback(completions));
        // Four steps of 0.25 make 1 of 2 seconds, three more reach 1.75 with no callback yet, and
        // the last one completes the tween. Quarters are exact in binary, so the end falls on that
        // step without rounding drift.
        step(0.25, 4);
        EXPECT_NEAR(s->alpha, c.half, 1e-9) << c.name;
        step(0.25, 3);
        EXPECT_EQ(completions, 0) << c.name;
        step(0.25);
        EXPECT_EQ(s->alpha, c.end) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
    }
    auto s = make<VorSprite>();
    // An alpha of 3 is above the range and is held at 1.
    VorSpriteUtil::alphaTween(s, 3);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_FALSE(VorSpriteUtil::fadeIn(nullptr));
}

}  // namespace
