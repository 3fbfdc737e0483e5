/*
 * Draws small bitmaps through the software rasteriser and compares the resulting pixels. The first
 * tests state their expected colours and positions outright, worked out by hand from the matrix,
 * tint, blend mode and clip. Later ones compare two routes to the same picture: triangles with a
 * quad, the integer blend with its formula, stepped sampling with the calculation in doubles. The
 * scene tests hash many draws into recorded numbers, so their order of draws and their test images
 * are part of the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/render/CpuRasteriser.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"

using platform::display::BitmapData;
using platform::display::BlendMode;
using platform::geom::ColorTransform;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using platform::render::CpuRasteriser;
using platform::render::RasterState;
using platform::render::RasterVertex;
using runtime::make;
using runtime::Ref;
using testsupport::pixelNear;
using testsupport::bitmapOf;
using testsupport::pixelsNear;
using testsupport::pixelsOf;

namespace {

constexpr double kPi = std::numbers::pi;



// Draws the whole source, so the matrix maps the bitmap's own pixel coordinates to the target.
void drawAll(BitmapData& target, const BitmapData& source, const Matrix& m,
             const RasterState& state = {}) {
    CpuRasteriser::drawQuad(target, source, source.get_rect(), m, state);
}

// Six distinct opaque pixels, 3 wide and 2 high.
Ref<BitmapData> sixPixels() {
    // No two values are equal, so a pixel that lands in the wrong place cannot pass for the right
    // one. All are opaque, so blending leaves them as they are.
    return bitmapOf(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
}

}  // namespace

// A pixel belongs to the source texel under its centre. For +90, source pixel (0, 1) has its
// centre at (0.5, 1.5); the matrix gives x = 4 − 1.5 = 2.5 and y = 0.5 + 1 = 1.5, so it lands in
// pixel (2, 1), which is what the two functions return.
TEST(CpuRasteriser, QuarterTurnsAndMirrorsArePixelExact) {
    // Each case: the matrix, and where the source pixel (i, j) of the 3 × 2 image must land.
    struct Case {
        const char* name;
        Matrix m;
        // Plain function pointers suffice, because the lambdas in the table capture nothing.
        int (*x)(int i, int j);
        int (*y)(int i, int j);
    } cases[] = {
        {"identity", Matrix(1, 0, 0, 1, 2, 1), [](int i, int) { return i + 2; },
         [](int, int j) { return j + 1; }},
        {"+90", Matrix(0, 1, -1, 0, 4, 1), [](int, int j) { return 3 - j; },
         [](int i, int) { return i + 1; }},
        {"180", Matrix(-1, 0, 0, -1, 5, 4), [](int i, int) { return 4 - i; },
         [](int, int j) { return 3 - j; }},
        {"-90", Matrix(0, -1, 1, 0, 1, 5), [](int, int j) { return j + 1; },
         [](int i, int) { return 4 - i; }},
        {"mirror x", Matrix(-1, 0, 0, 1, 3, 0), [](int i, int) { return 2 - i; },
         [](int, int j) { return j; }},
        {"mirror y", Matrix(1, 0, 0, -1, 0, 2), [](int i, int) { return i; },
         [](int, int j) { return 1 - j; }},
        {"transpose", Matrix(0, 1, 1, 0, 0, 0), [](int, int j) { return j; },
         [](int i, int) { return i; }},
    };
    auto source = sixPixels();
    for (const auto& c : cases) {
        // Under these matrices pixel centres fall exactly on texel centres, so bilinear sampling
        // has nothing to mix and must give the same pixels as nearest sampling.
        for (bool smooth : {false, true}) {
            auto target = make<BitmapData>(6, 6, true, 0u);
            RasterState state;
            state.smooth = smooth;
            drawAll(*target, *source, c.m, state);
            // Starts as 36 clear pixels, so the comparison also catches anything drawn outside the
            // image. A pixel's index is y × 6 + x.
            std::vector<uint32_t> want(36, 0);
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i)
                    want[std::size_t(c.y(i, j) * 6 + c.x(i, j))] = source->getPixel32(i, j);
            EXPECT_TRUE(pixelsNear(pixelsOf(*target), want, 6)) << c.name << " smooth " << smooth;
        }
    }
}

TEST(CpuRasteriser, RotationsBuiltFromRadiansAreExactToo) {
    auto source = sixPixels();
    for (int quarter = 1; quarter < 4; ++quarter) {
        Matrix m;
        // In doubles the cosine of a quarter turn comes out near 6e-17 and not 0, so this matrix
        // is very slightly off. The drawing must not let that move an edge or change a texel.
        m.rotate(quarter * kPi / 2);
        m.translate(3, 3);
        Matrix exact(1, 0, 0, 1, 0, 0);
        // Built from whole numbers, so no rounding enters: two steps give exactly −1 on the
        // diagonal.
        for (int k = 0; k < quarter; ++k) exact.concat(Matrix(0, 1, -1, 0, 0, 0));
        // The turn is about the origin and the image reaches at most 3 pixels from it, so moving
        // by (3, 3) keeps every quarter inside the 6 × 6 target.
        exact.translate(3, 3);
        auto viaRadians = make<BitmapData>(6, 6, true, 0u);
        auto viaExact = make<BitmapData>(6, 6, true, 0u);
        drawAll(*viaRadians, *source, m);
        drawAll(*viaExact, *source, exact);
        EXPECT_TRUE(pixelsNear(pixelsOf(*viaRadians), pixelsOf(*viaExact), 6)) << quarter;
    }
}

TEST(CpuRasteriser, TintedRotatedScaledHalfTransparentQuad) {
    // A 4 × 4 opaque source, scaled ×5, turned by 30 degrees about the target's centre.
    auto source = make<BitmapData>(4, 4, true, 0xFF80C040u);
    Matrix m;
    // The order matters: the source's centre goes to the origin first, so that scaling and turning
    // leave it there, and the last step puts it at (20, 20). The result is a square with sides of
    // 20.
    m.translate(-2, -2);
    m.scale(5, 5);
    m.rotate(kPi / 6);
    m.translate(20, 20);
    RasterState state;
    state.color = ColorTransform(0.5, 1, 1, 0.5);
    // The source 0xFF80C040 after the tint: red 0x80 halves to 0x40, alpha 255 halves to 127.5 and
    // rounds to 0x80, green and blue stay.
    const uint32_t tinted = 0x8040C040;

    // Over opaque blue about half of each colour counts: red 0x40 gives 0x20, green 0xC0 gives
    // 0x60, and blue is (64 + 255) / 2, about 160 or 0xA0.
    struct Case {
        uint32_t background, inside;
    } cases[] = {
        {0x00000000, tinted},      // onto transparent: the colour itself, no darkening
        {0xFF0000FF, 0xFF2060A0},  // half over opaque blue
    };
    for (const auto& c : cases) {
        auto target = make<BitmapData>(40, 40, true, c.background);
        CpuRasteriser::drawQuad(*target, *source, source->get_rect(), m, state);
        EXPECT_TRUE(pixelNear(target->getPixel32(20, 20), c.inside, 1));
        // The pixel's centre is about 7.5 from the middle of the square. Half a side is 10, so the
        // point is inside at any angle.
        EXPECT_TRUE(pixelNear(target->getPixel32(20, 12), c.inside, 1));  // inside, nearer the top
        // Both corner pixels lie about 24.7 from the middle, beyond the half diagonal of 14.1, so
        // they stay untouched at any angle too.
        EXPECT_EQ(target->getPixel32(2, 2), c.background);              // outside the square
        EXPECT_EQ(target->getPixel32(37, 37), c.background);
        // Covered area ≈ 400 pixels.
        int covered = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) covered += target->getPixel32(x, y) != c.background;
        // The square covers 20 × 20 = 400. The allowance of 24 is for the slanted edges, where
        // pixel centres fall in or out and the count need not equal the area.
        EXPECT_NEAR(covered, 400, 24);
    }
}

// Averaging the channels without regard to alpha would pull in the black of the clear texels:
// halfway between the two, the right result is 0x80FF0000, while a plain average gives the darker
// 0x80800000.
TEST(CpuRasteriser, SmoothEdgesOverTransparentKeepTheirColour) {
    // Opaque red with a transparent black border, enlarged with bilinear sampling: the edges
    // fade in alpha only.
    auto source = make<BitmapData>(4, 4, true, 0u);
    // Fills the middle 2 × 2 texels and leaves a clear border one texel wide on all sides.
    source->fillRect({1, 1, 2, 2}, 0xFFFF0000);
    Matrix m;
    m.scale(4.3, 4.3);
    m.rotate(0.3);
    m.translate(6, 2);
    RasterState state;
    state.smooth = true;
    auto target = make<BitmapData>(24, 24, true, 0u);
    CpuRasteriser::drawQuad(*target, *source, source->get_rect(), m, state);
    int partial = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            uint32_t p = target->getPixel32(x, y);
            // A clear pixel has no colour worth comparing, so it is passed over before alpha is
            // forced to opaque for the colour check.
            if ((p >> 24) == 0) continue;
            partial += (p >> 24) < 255;
            EXPECT_TRUE(pixelNear(p | 0xFF000000, 0xFFFF0000, 1)) << x << "," << y;
        }
    // Without a fair number of partly transparent pixels the loop above would pass while testing
    // no fading at all.
    EXPECT_GT(partial, 10);
}

TEST(CpuRasteriser, BlendModes) {
    // Colours are written as alpha, red, green, blue and are not premultiplied. For NORMAL with
    // 0x80 over 0x80 the alpha is 128 + 128 × 127 / 255, about 192 or 0xC0; the source supplies
    // two thirds of that, so red is 170 (0xAA) and blue 85 (0x55).
    struct Case {
        BlendMode mode;
        // A partly transparent source mixes the blended colour with the target. MULTIPLY of grey
        // 0x80 on white gives 0x80, and at alpha 0x80 the result lies halfway between that and
        // white: 0xBF. On a clear target MULTIPLY leaves the source colour, while SUBTRACT leaves
        // nothing.
        uint32_t src, dst, want;
    } cases[] = {
        {BlendMode::NORMAL, 0x80FF0000, 0xFF0000FF, 0xFF80007F},
        {BlendMode::NORMAL, 0x80FF0000, 0x00000000, 0x80FF0000},
        {BlendMode::NORMAL, 0x80FF0000, 0x800000FF, 0xC0AA0055},
        {BlendMode::ADD, 0xFF404040, 0xFF302010, 0xFF706050},
        {BlendMode::ADD, 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},
        {BlendMode::ADD, 0x80FF0000, 0xFF000080, 0xFF800080},
        {BlendMode::ADD, 0x80FF0000, 0x00000000, 0x80FF0000},
        {BlendMode::SUBTRACT, 0xFF404040, 0xFF806050, 0xFF402010},
        {BlendMode::SUBTRACT, 0xFF808080, 0xFF404040, 0xFF000000},
        {BlendMode::SUBTRACT, 0xFF808080, 0x00000000, 0x00000000},
        {BlendMode::MULTIPLY, 0xFF808080, 0xFFFF4000, 0xFF802000},
        {BlendMode::MULTIPLY, 0x80808080, 0xFFFFFFFF, 0xFFBFBFBF},
        {BlendMode::MULTIPLY, 0xFF808080, 0x00000000, 0xFF808080},
        {BlendMode::SCREEN, 0xFF808080, 0xFF00FF40, 0xFF80FFA0},
        {BlendMode::SCREEN, 0x80FFFFFF, 0xFF000000, 0xFF808080},
        // Modes the renderers do not do draw as NORMAL.
        {BlendMode::LAYER, 0xFF123456, 0xFF654321, 0xFF123456},
        {BlendMode::DIFFERENCE, 0x80FF0000, 0xFF0000FF, 0xFF80007F},
    };
    for (const auto& c : cases) {
        auto source = bitmapOf(1, 1, {c.src});
        auto target = bitmapOf(1, 1, {c.dst});
        RasterState state;
        state.blend = c.mode;
        drawAll(*target, *source, Matrix(), state);
        EXPECT_TRUE(pixelNear(target->getPixel32(0, 0), c.want, 1))
            << runtime::enumValue(c.mode)->name() << " " << testsupport::hexColor(c.src)
            << " on " << testsupport::hexColor(c.dst);
        // The integer and the float paths agree: the same draw with an identity-equivalent
        // transform goes through the float path.
        auto viaFloat = bitmapOf(1, 1, {c.dst});
        // The alpha offset of 1e-9 is far too small to change a pixel, but it keeps the transform
        // from being the identity. The blend mode set earlier stays in the state, so just the path
        // differs.
        state.color = ColorTransform(1, 1, 1, 1, 0, 0, 0, 1e-9);
        drawAll(*viaFloat, *source, Matrix(), state);
        EXPECT_TRUE(pixelNear(viaFloat->getPixel32(0, 0), c.want, 1));
    }
}

TEST(CpuRasteriser, BlendModeNamesFollowTheEnumeration) {
    const auto& info = enumInfoOf(BlendMode::NORMAL);
    EXPECT_EQ(info.name(), "platform.display.BlendMode");
    // Each name is turned into its index, cast to an enumerator and named again, so an index in
    // the name list has to be usable as the value of the enumeration.
    for (const char* name : {"NORMAL", "ADD", "MULTIPLY", "SCREEN", "SUBTRACT", "LAYER", "SHADER"})
        EXPECT_EQ(runtime::enumValue(static_cast<BlendMode>(info.indexOf(name)))->name(), name);
    // OVERLAY falls back to NORMAL, whereas a supported mode such as SCREEN comes back unchanged.
    EXPECT_EQ(platform::display::effectiveBlendMode(BlendMode::OVERLAY), BlendMode::NORMAL);
    EXPECT_EQ(platform::display::effectiveBlendMode(BlendMode::SCREEN), BlendMode::SCREEN);
}

TEST(CpuRasteriser, OpaqueTargetKeepsAlpha) {
    auto source = bitmapOf(1, 1, {0x80FF0000});
    for (BlendMode mode : {BlendMode::NORMAL, BlendMode::SUBTRACT, BlendMode::MULTIPLY}) {
        // The third argument makes a bitmap without transparency. Its alpha has to stay 0xFF even
        // when the source is half transparent, whichever of these modes is used.
        auto target = make<BitmapData>(1, 1, false, 0xFF0000FFu);
        RasterState state;
        state.blend = mode;
        drawAll(*target, *source, Matrix(), state);
        EXPECT_EQ(target->getPixel32(0, 0) >> 24, 0xFFu);
    }
}

TEST(CpuRasteriser, MultipliersAboveOneAndOffsets) {
    // Each channel is multiplied, then offset, then limited to 0 to 255. In the first case red is
    // 64 × 2 + 10 = 138 (0x8A) and blue is 64 × 5 − 20 = 300, limited to 255. Limiting before the
    // offset would give 235 instead, so the order can be seen in the result.
    struct Case {
        ColorTransform t;
        uint32_t src, want;
    } cases[] = {
        {ColorTransform(2, 3, 5, 1, 10, 0, -20, 0), 0xFF404040, 0xFF8AC0FF},
        {ColorTransform(1, 1, 1, 2, 0, 0, 0, 10), 0x40FFFFFF, 0x8AFFFFFF},
        {ColorTransform(0, 0, 0, 1, 255, 128, 0, 0), 0xFF123456, 0xFFFF8000},
        {ColorTransform(1, 1, 1, 0, 0, 0, 0, 0), 0xFF123456, 0x00000000},  // invisible
        {ColorTransform(1, 1, 1, 0, 0, 0, 0, 64), 0xFF123456, 0x40123456},  // alpha from offset
    };
    for (const auto& c : cases) {
        auto source = bitmapOf(1, 1, {c.src});
        // Clear, so the tinted source arrives unmixed and can be compared directly.
        auto target = make<BitmapData>(1, 1, true, 0u);
        RasterState state;
        state.color = c.t;
        drawAll(*target, *source, Matrix(), state);
        EXPECT_TRUE(pixelNear(target->getPixel32(0, 0), c.want, 1)) << c.t.toString();
    }
}

TEST(CpuRasteriser, ClipRectangleUsesPixelCentres) {
    // A clip given as x, y, width and height keeps the pixels whose centres lie inside. From 0.6
    // to 1.6 that leaves out the centre at 0.5 and takes 1.5, hence pixel 1 alone. A clip wider
    // than the source ends at the source's 4 columns, and one of zero width draws nothing.
    struct Case {
        Rectangle clip;
        int x0, y0, x1, y1;  // drawn pixels, half-open
    } cases[] = {
        {{1, 1, 2, 2}, 1, 1, 3, 3},
        {{0.6, 0.6, 1, 1}, 1, 1, 2, 2},  // only the centre (1.5, 1.5) is inside
        {{-10, 0, 100, 2}, 0, 0, 4, 2},
        {{2, 2, 0, 5}, 0, 0, 0, 0},
    };
    auto source = make<BitmapData>(4, 4, true, 0xFFFFFFFFu);
    for (const auto& c : cases) {
        auto target = make<BitmapData>(6, 6, true, 0u);
        RasterState state;
        // The clip rectangle counts only with this flag, so an empty rectangle can mean that
        // nothing is drawn rather than that there is no clip.
        state.hasClip = true;
        state.clip = c.clip;
        drawAll(*target, *source, Matrix(), state);
        std::vector<uint32_t> want(36, 0);
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) want[std::size_t(y * 6 + x)] = 0xFFFFFFFF;
        EXPECT_TRUE(pixelsNear(pixelsOf(*target), want, 6)) << c.clip.toString();
    }
}

// Each tile is drawn with its own matrix, so the shared edge of two neighbours is computed twice.
// Both draws have to settle alike which side a pixel centre is on. Drawn twice, a pixel would go
// from alpha 0x80 to 0xC0.
TEST(CpuRasteriser, NeighbouringQuadsNeitherOverlapNorLeaveGaps) {
    // Half-transparent tiles at fractional positions and under a rotation: any pixel drawn
    // twice would show a higher alpha, any gap alpha 0.
    auto tile = make<BitmapData>(5, 5, true, 0x80FFFFFFu);
    auto target = make<BitmapData>(40, 40, true, 0u);
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx) {
            // Tiles stand 5 apart, exactly their own size, so neighbours touch. The fractions 0.3
            // and 0.7 keep their edges off the pixel grid even before the turn.
            Matrix m(1, 0, 0, 1, tx * 5 + 0.3, ty * 5 + 0.7);
            m.rotate(0.2);
            m.translate(12, 3);
            drawAll(*target, *tile, m);
        }
    int inside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint32_t a = target->getPixel32(x, y) >> 24;
            EXPECT_TRUE(a == 0 || a == 0x80) << x << "," << y << " alpha " << a;
            inside += a != 0;
        }
    // 16 tiles of 25 pixels each; the allowance is for the slanted outline.
    EXPECT_NEAR(inside, 400, 20);
    // The inner area is solid.
    for (int y = 10; y < 14; ++y)
        for (int x = 20; x < 24; ++x) EXPECT_EQ(target->getPixel32(x, y) >> 24, 0x80u);
}

TEST(CpuRasteriser, SourceRectangleAndSelfDraw) {
    auto source = sixPixels();
    auto target = make<BitmapData>(4, 4, true, 0u);
    // sourceRect-local coordinates start at the rectangle's corner; the part outside the
    // source draws nothing.
    CpuRasteriser::drawQuad(*target, *source, {1, 1, 5, 5}, Matrix(1, 0, 0, 1, 1, 0), {});
    EXPECT_TRUE(pixelsNear(pixelsOf(*target),
                           {0, 0xFF000005, 0xFF000006, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 4));

    auto strip = bitmapOf(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    // Source and target share their pixels. Copying in place from the left would read the red just
    // written and spread it along the strip; the expected green in the last place shows that the
    // old pixels were read.
    strip->draw(*strip, Matrix(1, 0, 0, 1, 1, 0));
    EXPECT_TRUE(pixelsNear(pixelsOf(*strip), {0xFFFF0000, 0xFFFF0000, 0xFF00FF00}, 3));
}

TEST(CpuRasteriser, TrianglesMatchTheQuadAndShareEdgesOnce) {
    // Half-transparent texels reveal a pixel drawn twice, and the colours rise with x and y, so a
    // different texel shows up as a different value.
    auto source = make<BitmapData>(8, 8, true, 0u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) source->setPixel32(x, y, 0x80000000u | (x * 30 << 16) | (y * 30));
    Matrix m;
    m.scale(1.5, 1.5);
    m.rotate(0.4);
    m.translate(8, 1);
    // Pairs the transformed position with the untransformed source point, so that the triangles
    // describe the same mapping as the matrix given to the quad.
    auto corner = [&](double u, double v) {
        auto p = m.transformPoint({u, v});
        return RasterVertex{p.x, p.y, u, v};
    };
    // Both triangles contain the diagonal from (0, 0) to (8, 8). Pixel centres on or near it have
    // to go to exactly one of them.
    const RasterVertex tris[] = {corner(0, 0), corner(8, 0), corner(8, 8),
                                 corner(0, 0), corner(8, 8), corner(0, 8)};
    auto viaTriangles = make<BitmapData>(24, 24, true, 0u);
    auto viaQuad = make<BitmapData>(24, 24, true, 0u);
    CpuRasteriser::drawTriangles(*viaTriangles, *source, tris, {});
    drawAll(*viaQuad, *source, m);
    // Interior pixels agree exactly; at most a few edge pixels differ by the edge rule.
    int differing = 0;
    for (int i = 0; i < 24 * 24; ++i) {
        uint32_t a = viaTriangles->pixelData()[i];
        uint32_t b = viaQuad->pixelData()[i];
        EXPECT_TRUE((a >> 24) == 0 || (a >> 24) == 0x80) << i;  // the diagonal is drawn once
        differing += a != b;
    }
    EXPECT_LE(differing, 6);
}

TEST(CpuRasteriser, FillTrianglesAndRepeat) {
    auto target = make<BitmapData>(4, 4, true, 0u);
    // Two triangles that together cover the 4 × 4 target. The source coordinates are all 0, as a
    // solid fill has no texture to look up.
    const RasterVertex square[] = {{0, 0, 0, 0}, {4, 0, 0, 0}, {4, 4, 0, 0},
                                   {4, 4, 0, 0}, {0, 4, 0, 0}, {0, 0, 0, 0}};
    CpuRasteriser::fillTriangles(*target, 0x80FF0000, square, {});
    // Alpha 0x80 everywhere means that each pixel was filled once: a gap would leave 0, an overlap
    // along the diagonal 0xC0.
    EXPECT_TRUE(pixelsNear(pixelsOf(*target), std::vector<uint32_t>(16, 0x80FF0000), 4));

    auto source = bitmapOf(2, 1, {0xFFFF0000, 0xFF0000FF});
    auto wrapped = make<BitmapData>(4, 1, true, 0u);
    // The source coordinate runs from 0 to 4 across a source just 2 texels wide, so the pixel
    // centres read 0.5, 1.5, 2.5 and 3.5. Repeating takes texels 0, 1, 0, 1; without it the last
    // texel is held, giving 0, 1, 1, 1.
    const RasterVertex strip[] = {{0, 0, 0, 0}, {4, 0, 4, 0}, {4, 1, 4, 1},
                                  {0, 0, 0, 0}, {4, 1, 4, 1}, {0, 1, 0, 1}};
    RasterState state;
    state.repeat = true;
    CpuRasteriser::drawTriangles(*wrapped, *source, strip, state);
    EXPECT_TRUE(pixelsNear(pixelsOf(*wrapped), {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF}, 4));
    auto clamped = make<BitmapData>(4, 1, true, 0u);
    CpuRasteriser::drawTriangles(*clamped, *source, strip, {});
    EXPECT_TRUE(pixelsNear(pixelsOf(*clamped), {0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}, 4));
}

TEST(CpuRasteriser, DegenerateInputDrawsNothing) {
    auto source = make<BitmapData>(2, 2, true, 0xFFFFFFFFu);
    auto target = make<BitmapData>(4, 4, true, 0u);
    const double nan = std::nan("");
    // In turn: a matrix that flattens everything to a point, one with a NaN, a shift far beyond
    // any integer coordinate, and a scale whose determinant, 1e-600, underflows to 0 in a double.
    // None may draw, and none may upset the division or the conversion to pixel positions.
    const Matrix bad[] = {Matrix(0, 0, 0, 0, 1, 1), Matrix(nan, 0, 0, 1, 0, 0),
                          Matrix(1, 0, 0, 1, 1e300, -1e300), Matrix(1e-300, 0, 0, 1e-300, 0, 0)};
    for (const auto& m : bad) drawAll(*target, *source, m);
    // The first triangle has its three corners on one line and so has no area; the second has a
    // NaN in a corner.
    const RasterVertex flat[] = {{0, 0, 0, 0}, {2, 2, 1, 1}, {4, 4, 2, 2},
                                 {nan, 0, 0, 0}, {1, 1, 0, 0}, {0, 3, 0, 0}};
    CpuRasteriser::drawTriangles(*target, *source, flat, {});
    // Passes two vertices, too few for one triangle, so nothing may be drawn and the missing third
    // must not be read.
    CpuRasteriser::fillTriangles(*target, 0xFFFFFFFF, std::span(flat, 2), {});
    EXPECT_TRUE(pixelsNear(pixelsOf(*target), std::vector<uint32_t>(16, 0), 4));
}

// The integer source-over against its plain formula (one division per channel by the summed
// weights) at every pair of alphas and a spread of colours: the opaque-destination shortcut
// gives the very same pixels.
TEST(CpuRasteriser, SourceOverIsTheFormulaAtEveryPairOfAlphas) {
    // The weights are scaled by 255 to stay whole: with both alphas 128, ws = 32640, wd = 16256
    // and the total is 48896, so alpha is (48896 + 127) / 255 = 192. A source channel of 255 over
    // 0 gives 170. Returning early on a clear source also keeps the total from being 0 in the
    // division.
    auto reference = [](uint32_t dst, uint32_t src) {
        const uint32_t sa = src >> 24, da = dst >> 24;
        if (sa == 255) return src;
        if (sa == 0) return dst;
        if (da == 0) return src;
        const uint32_t ws = sa * 255, wd = da * (255 - sa), total = ws + wd;
        uint32_t out = ((total + 127) / 255) << 24;
        for (int shift : {16, 8, 0})
            out |= ((((src >> shift) & 0xFF) * ws + ((dst >> shift) & 0xFF) * wd + total / 2) / total) << shift;
        return out;
    };
    // The target's colour comes first, the source's second. The pairs cover the extremes, mixed
    // values and neighbours such as 0x7F and 0x80, where a rounding difference would show.
    const uint32_t colours[][2] = {{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}, {0x123456, 0xFEDCBA},
                                   {0x7F807F, 0x80817E}, {0x01FF02, 0xFE00FD}};
    // All 65,536 pairs of alphas with five colour pairs each. ASSERT stops at the first
    // difference, so a broken formula does not print hundreds of thousands of messages.
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t da = 0; da < 256; ++da)
            for (const auto& pair : colours) {
                const uint32_t dst = da << 24 | pair[0], src = sa << 24 | pair[1];
                ASSERT_EQ(CpuRasteriser::sourceOver(dst, src), reference(dst, src)) << sa << " over " << da;
            }
}

namespace {

// The value a new hash starts from; a scene starts here and then feeds each result into the next
// call.
constexpr uint64_t kSceneHashBasis = 14695981039346656037ull;

// FNV-1a over a bitmap's pixels, going on from h.
uint64_t pixelHash(const BitmapData& bmp, uint64_t h = kSceneHashBasis) {
    // Bytes are taken from each pixel by shifting, lowest first, so the hash does not depend on
    // the machine's byte order. Since h is carried on, the same bitmaps hashed in another order
    // give another number.
    const uint32_t* p = bmp.pixelData();
    for (int i = 0; i < bmp.get_width() * bmp.get_height(); ++i)
        for (int shift : {0, 8, 16, 24}) h = (h ^ ((p[i] >> shift) & 0xFF)) * 1099511628211ull;
    return h;
}

// A 9 × 7 source with every kind of alpha: opaque, clear and half-transparent pixels.
Ref<BitmapData> mixedSource() {
    auto source = make<BitmapData>(9, 7, true, 0u);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) {
            // The pattern moves by two places a row, so clear, translucent and opaque texels meet
            // both sideways and up and down: (0, 0) is opaque, (0, 1) has 0x80.
            const uint32_t alpha[] = {0xFF, 0x00, 0x80, 0xFF, 0x33, 0xFF, 0xE0};
            // The factors keep each channel within a byte: x × 29 reaches 232, y × 37 reaches 222,
            // and the blue falls no lower than 255 − 240 = 15. The recorded hashes depend on these
            // pixels.
            source->setPixel32(x, y, alpha[(x + 2 * y) % 7] << 24 | uint32_t(x * 29 << 16) |
                                         uint32_t(y * 37 << 8) | uint32_t(255 - x * y * 5));
        }
    return source;
}

// The targets a draw lands on: translucent, opaque-valued and without transparency.
std::vector<Ref<BitmapData>> sceneTargets() {
    std::vector<Ref<BitmapData>> targets = {make<BitmapData>(48, 40, true, 0u),
                                            make<BitmapData>(48, 40, true, 0u),
                                            make<BitmapData>(48, 40, false, 0u)};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            // x and y stay below 48 and 40, so the channels peak at 235, 234 and 252 and none
            // spills into its neighbour.
            const uint32_t rgb = uint32_t(x * 5 << 16) | uint32_t(y * 6 << 8) | uint32_t((x ^ y) * 4);
            // Runs through the alphas from clear to opaque across the picture, so the blending
            // meets many different target weights.
            targets[0]->setPixel32(x, y, uint32_t((x * 7 + y * 3) % 256) << 24 | rgb);
            targets[1]->setPixel32(x, y, 0xFF000000u | rgb);
            targets[2]->setPixel32(x, y, 0xFF000000u | (rgb ^ 0x404040));
        }
    return targets;
}

Matrix placed(double sx, double sy, double angle, double tx, double ty) {
    Matrix m;
    // Moves the middle of the 9 × 7 source to the origin, so that tx and ty say where its centre
    // ends up, whatever the scale and angle.
    m.translate(-4.5, -3.5);
    m.scale(sx, sy);
    m.rotate(angle);
    m.translate(tx, ty);
    return m;
}

}  // namespace

// Every kind of draw, each over every kind of target and in every sampling, tint and blend,
// against the pixels the rasteriser has always drawn (recorded once): the fast paths must
// choose the very same texels and blend to the very same bytes.
TEST(CpuRasteriser, ScenesKeepTheirRecordedPixels) {
    // One placement of the source. The names tell which situation each is for: edges on pixel
    // centres, turns, mirrors, or draws reaching past a side of the 48 × 40 target.
    struct Case {
        const char* name;
        Matrix m;
        Rectangle sourceRect;
        // The hash over all draws of this case in loop order: 2 samplings × 7 tint and blend pairs
        // × 2 clip settings × 3 targets, 84 in all. Changing the loops, the tints, the clip or the
        // test images changes it even when the rasteriser stays the same.
        uint64_t want;
    } cases[] = {
        {"integer offset", Matrix(1, 0, 0, 1, 20, 17), {0, 0, 9, 7}, 3447334341786736285ull},
        {"sub-pixel offset", Matrix(1, 0, 0, 1, 20.37, 17.81), {0, 0, 9, 7}, 4332122004819299401ull},
        {"half-pixel offset", Matrix(1, 0, 0, 1, 20.5, 16.5), {0, 0, 9, 7}, 15058305539918306385ull},
        {"enlarged", placed(2.5, 2.5, 0, 24, 20), {0, 0, 9, 7}, 8170714355642118177ull},
        {"enlarged unevenly", placed(3.3, 1.7, 0, 23.2, 19.6), {0, 0, 9, 7}, 17516493619347992297ull},
        {"reduced", placed(0.6, 0.45, 0, 24.1, 20.3), {0, 0, 9, 7}, 6849924788620930393ull},
        {"flipped x", placed(-2, 2, 0, 24, 20), {0, 0, 9, 7}, 13238776716796683525ull},
        {"flipped y", placed(1.5, -2.25, 0, 24.3, 20.6), {0, 0, 9, 7}, 4896591482358503753ull},
        {"rotated", placed(3, 3, 0.3, 24, 20), {0, 0, 9, 7}, 17465295155669460621ull},
        {"rotated steeply", placed(2.2, 3.1, 1.1, 23.7, 20.2), {0, 0, 9, 7}, 5178194485466701533ull},
        {"quarter turn", placed(2, 2, kPi / 2, 24, 20), {0, 0, 9, 7}, 3910222516535748769ull},
        {"sheared", Matrix(2, 0.7, -1.3, 2.4, 20.2, 5.9), {0, 0, 9, 7}, 17135938959787170849ull},
        {"past the left", placed(4, 4, 0.2, 3, 20), {0, 0, 9, 7}, 5277602538526338770ull},
        {"past the right", placed(4, 4, -0.2, 45, 20), {0, 0, 9, 7}, 7309502508267075670ull},
        {"past the top", placed(4, 4, 0.7, 24, 2), {0, 0, 9, 7}, 10088774289951808229ull},
        {"past the bottom", placed(4, 4, -0.9, 24, 38), {0, 0, 9, 7}, 91664517657665220ull},
        {"covering the target", placed(9, 9, 0.1, 24, 20), {0, 0, 9, 7}, 7411688564891723063ull},
        {"thirds on texel edges", Matrix(3, 0, 0, 3, 20.5, 14.5), {0, 0, 9, 7}, 1467716044368929621ull},
        {"reduced to thirds", Matrix(1 / 3.0, 0, 0, 1 / 3.0, 21, 18), {0, 0, 9, 7}, 11956057274837565333ull},
        {"fractional source part", placed(3, 3, 0.4, 24, 20), {1.3, 0.6, 6.2, 5.1}, 12732125843534343453ull},
    };
    auto source = mixedSource();
    // No tint, a tint that only reduces, and one with a factor above one and offsets of both
    // signs, which needs limiting at both ends.
    const ColorTransform tints[] = {ColorTransform(), ColorTransform(1, 0.6, 0.3, 0.75),
                                    ColorTransform(1.5, 1, 0.5, 1, -20, 30, 0, -40)};
    const BlendMode modes[] = {BlendMode::NORMAL, BlendMode::ADD, BlendMode::SUBTRACT,
                               BlendMode::MULTIPLY, BlendMode::SCREEN};
    for (const auto& c : cases) {
        uint64_t hash = kSceneHashBasis;
        for (bool smooth : {false, true})
            for (const auto& tint : tints)
                for (BlendMode mode : modes) {
                    // Blend modes other than NORMAL once each, untinted.
                    if (mode != BlendMode::NORMAL && !tint.isIdentity()) continue;
                    for (bool clipped : {false, true})
                        for (auto& target : sceneTargets()) {
                            // The targets are made anew for each state, so a draw never lands on
                            // the result of another and the hash alone links them.
                            RasterState state;
                            state.smooth = smooth;
                            state.color = tint;
                            state.blend = mode;
                            state.hasClip = clipped;
                            // Set for both settings but used just when hasClip is true. It ends at
                            // fractions, 5.5 to 41.6 across and 3.2 to 33.6 down, so the rule for
                            // pixel centres at the clip's edge is part of the recorded pixels.
                            state.clip = {5.5, 3.2, 36.1, 30.4};
                            CpuRasteriser::drawQuad(*target, *source, c.sourceRect, c.m, state);
                            hash = pixelHash(*target, hash);
                        }
                }
        EXPECT_EQ(hash, c.want) << c.name;
    }
}

// The same for triangles: textured with clamped and wrapped source coordinates, and solid.
TEST(CpuRasteriser, TriangleScenesKeepTheirRecordedPixels) {
    auto source = mixedSource();
    // Position first, then source point. The first two triangles share the edge from (3.2, 2.7) to
    // (40.3, 37.4). Their source points run from −4.5 to 14 across and −2 to 11 down, outside the
    // 9 × 7 source, so holding and repeating give different pixels.
    const RasterVertex fan[] = {{3.2, 2.7, -3, -2},  {44.6, 6.1, 14, -1}, {40.3, 37.4, 12.5, 11},
                                {3.2, 2.7, -3, -2},  {40.3, 37.4, 12.5, 11}, {1.5, 30.8, -4.5, 9.3},
                                {20.5, 0.5, 4.5, 0}, {47.9, 20, 9, 3.5}, {24, 39.5, 4.5, 7}};
    uint64_t hash = kSceneHashBasis;
    for (bool smooth : {false, true})
        for (bool repeat : {false, true})
            for (const auto& tint : {ColorTransform(), ColorTransform(1, 0.6, 0.3, 0.75)})
                for (auto& target : sceneTargets()) {
                    RasterState state;
                    state.smooth = smooth;
                    state.repeat = repeat;
                    state.color = tint;
                    CpuRasteriser::drawTriangles(*target, *source, fan, state);
                    // The solid fill uses neither sampling flag, so it runs once for each tint and
                    // target, over the last triangle alone and on top of the textured draw.
                    if (!smooth && !repeat)
                        CpuRasteriser::fillTriangles(*target, 0x90C04020, std::span(fan + 6, 3), state);
                    hash = pixelHash(*target, hash);
                }
    EXPECT_EQ(hash, 8966390977444740773ull);
}

namespace {

// A source 1,024 texels wide and 2 high whose every texel holds its own index, opaque.
Ref<BitmapData> indexedTexels() {
    // The index reaches at most 2047 and fits in the colour bits. Opaque alpha carries it
    // unchanged through the blend and makes texel 0 differ from a pixel that was never drawn.
    auto b = make<BitmapData>(1024, 2, true, 0);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 1024; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x + 1024 * y));
    return b;
}

// The texel index each pixel of a 160 × 2 target took, drawn with the fixed-point stepping or
// with the formula in doubles at every pixel; -1 where nothing was drawn.
std::vector<int32_t> texelsTaken(const BitmapData& source, const Matrix& m, bool stepped) {
    auto target = make<BitmapData>(160, 2, true, 0);
    RasterState state;
    // The one setting that differs between the two ways of sampling; smooth stays off, so each
    // pixel shows a single texel and not a mixture.
    state.steppedSampling = stepped;
    CpuRasteriser::drawQuad(*target, source, source.get_rect(), m, state);
    std::vector<int32_t> out;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            const uint32_t p = target->getPixel32(x, y);
            // A drawn pixel is opaque and therefore not 0, so texel 0 gives 0 and an empty pixel
            // gives −1.
            out.push_back(p ? int32_t(p & 0xFFFFFF) : -1);
        }
    return out;
}

}  // namespace

// A translation by 20.5 and a little: pixel x takes texel floor(x + 0.5 − tx), the base's
// smallest part included, whether the stepping or the formula reads it.
TEST(CpuRasteriser, SteppedNearestSamplingTakesTheFormulasTexelNearAnEdge) {
    auto source = indexedTexels();
    // With no shift, each pixel centre falls exactly on a texel edge: pixel 21 reads 21.5 − 20.5 =
    // 1, texel 1. Adding 2^-40 to the translation brings that just below 1 and so to texel 0. That
    // is less than one fixed-point unit of 2^-32, so rounding the base to whole units would lose
    // it.
    for (double by : {0.0, 0x1p-40, -0x1p-40, 0x1p-34, -0x1p-34, 0x1p-30}) {
        SCOPED_TRACE(by);
        const double tx = 20.5 + by;
        const auto taken = texelsTaken(*source, Matrix(1, 0, 0, 1, tx, 0), true);
        // Starts at 21 because pixel 20 has its centre right at the source's left edge, where the
        // sign of the shift decides whether there is a texel at all. The comparison below still
        // includes it.
        for (int32_t x = 21; x < 160; ++x) EXPECT_EQ(taken[std::size_t(x)], int32_t(std::floor(x + 0.5 - tx))) << x;
        EXPECT_EQ(taken, texelsTaken(*source, Matrix(1, 0, 0, 1, tx, 0), false));
    }
}

// Seeded transforms that put one pixel centre of a run a few fixed-point units from a texel
// edge (or less than one): scales that are multiples of 2^-31 (the exact runs) and scales whose
// fixed-point step rounds by up to half a unit, which adds up along the run. The stepping must
// take the texel of the formula in doubles at every pixel.
TEST(CpuRasteriser, SteppedNearestSamplingIsTheFormulaNearTexelEdges) {
    auto source = indexedTexels();
    // The fixed seed repeats the same trials on each run with the same standard library, so a
    // trial number in a failure message can be found again.
    std::mt19937_64 random(7902);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int drawn = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        // k source texels a pixel.
        const double k = below(3) == 0 ? double(1 + below(64)) / 16
                                       : std::ldexp(std::floor(uniform(0.2, 3) * 0x1p32) + uniform(0, 1), -32);
        // Pixel p's centre lands `units` fixed-point units (2^-32) from the left edge of texel m.
        const int32_t p = below(160);
        // One time in four a distance below one unit, 0 included; otherwise a whole number from
        // −80 to 80, so the centre comes close to the edge from either side.
        const double units = below(4) == 0 ? std::vector<double>{0, 0x1p-8, -0x1p-8, 0.5}[std::size_t(below(4))]
                                           : double(below(161) - 80);
        // Starting above the texel under k × (p + 0.5) keeps the base from falling noticeably
        // below 0, and the upper bound keeps the end of the run, base + 160 × k, near 1000 and
        // inside the 1024 texels. So the whole width has texels to read.
        const double m = std::floor(k * (p + 0.5)) + 1 + below(int32_t(1000 - 160 * k));
        // Solves for the source position at the target's left edge. With k = 2, p = 10 and m = 22
        // the base is 22 − 21 = 1 plus the small shift, and pixel 10 then reads 1 + 2 × 10.5 = 22,
        // right at the edge of texel 22.
        const double base = m + units * 0x1p-32 - k * (p + 0.5);
        // The quad maps source x to target (x − base) / k; rows one to one, shifted at times.
        const double ty = below(2) ? 0 : 0x1p-36;
        const Matrix matrix(1 / k, 0, 0, 1, -base / k, ty);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": k " + std::to_string(k) + ", pixel " +
                     std::to_string(p) + ", " + std::to_string(units) + " units from texel " + std::to_string(m));
        const auto stepped = texelsTaken(*source, matrix, true);
        const auto plain = texelsTaken(*source, matrix, false);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Stops at the first difference, and the trace above it gives the scale, pixel and
            // distance needed to repeat the case.
            ASSERT_EQ(stepped[i], plain[i]) << "pixel " << i % 160 << ", row " << i / 160;
            drawn += plain[i] >= 0;
        }
    }
    // Each trial has 320 pixels in two rows, so this asks for more than half of them to be drawn.
    // Two empty pictures would agree as well, and then the comparison would prove nothing.
    EXPECT_GT(drawn, 1500 * 160);
}
