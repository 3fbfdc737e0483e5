/*
 * Tests a single frame: its cached matrices, its texture coordinates, painting it, cutting it,
 * copying it and sorting frames by name. The matrix tests compare six numbers with formulas
 * written out per angle. The painting tests instead compute where each stored pixel should land
 * and compare whole images, so the two kinds of test check the rotation and offset rules
 * independently. A frame has to have its region, offset and source size set before its matrices
 * are cached, and the fixture's frameOf keeps that order.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/BitmapData.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFrameType;
using voruda::math::VorMatrix;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

using M6 = std::array<double, 6>;

// The order is a, b, c, d, tx, ty, where a point goes to x' = a*x + c*y + tx and y' = b*x + d*y +
// ty. The expected tables below rely on it.
M6 six(const platform::geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
// A null rectangle becomes an empty list, so comparing it with four numbers fails instead of
// crashing. pointValues has no such guard and needs a real point.
std::vector<double> rectValues(const Ref<VorRect>& r) {
    return r ? std::vector<double>{r->x, r->y, r->width, r->height} : std::vector<double>{};
}
std::vector<double> pointValues(const Ref<VorPoint>& p) { return {p->x, p->y}; }

// Every pixel different and not symmetric: opaque, red = x, green = y.
uint32_t sourcePixel(int x, int y) { return 0xFF000000u | uint32_t(x * 16 + 1) << 16 | uint32_t(y * 16 + 1) << 8; }

// Works on one 8x8 graphic in which every pixel differs, so a pixel that is shifted, turned or
// mirrored wrongly shows up in a comparison.
class VorFrameTest : public testing::Test {
protected:
    void SetUp() override {
        // The statics are set up anew before each test and again after it, so that graphics made
        // here do not carry over to other tests.
        VorG::initStatics();
        std::vector<uint32_t> pixels;
        // Rows are the outer loop, which lays the pixels out row by row, the same layout
        // expectedImage uses with Y * sw + X.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pixels.push_back(sourcePixel(x, y));
        graphic = VorGraphic::createGraphic(testsupport::bitmapOf(8, 8, pixels), std::string("src"));
    }
    void TearDown() override { VorG::initStatics(); }

    Ref<VorFrame> frameOf(int angle, std::vector<double> region, std::vector<double> offset,
                          std::vector<double> source, bool flipX = false, bool flipY = false) {
        auto f = make<VorFrame>(graphic, angle, flipX, flipY);
        f->set_frame(VorRect::get(region[0], region[1], region[2], region[3]));
        f->offset->set(offset[0], offset[1]);
        f->sourceSize->set(source[0], source[1]);
        // Caching comes last because the matrices are worked out from the region, angle and
        // offset; a later change to these would leave them stale.
        f->cacheFrameMatrix();
        return f;
    }

    // The image that a frame stands for, built pixel by pixel from where its stored pixels go.
    std::vector<uint32_t> expectedImage(int angle, int fx, int fy, int w, int h, int ox, int oy, int sw, int sh,
                                        const std::function<void(int&, int&)>& turn = nullptr) {
        // Pixels that no stored pixel reaches stay 0, fully transparent, which is what the trimmed
        // margin of a frame must look like.
        std::vector<uint32_t> out(size_t(sw * sh), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int X = x, Y = y;
                // For a stored region of 3x5 at angle 90, the pixel (0, 0) goes to X = 5 - 1 - 0 =
                // 4, Y = 0, the top right corner of the upright 5x3 image.
                if (angle == 90) X = h - 1 - y, Y = x;
                if (angle == -90) X = y, Y = w - 1 - x;
                X += ox, Y += oy;
                // The extra turn works on image coordinates, so it runs after the offset is added;
                // the bounds check then applies to the turned position.
                if (turn) turn(X, Y);
                if (X >= 0 && Y >= 0 && X < sw && Y < sh) out[size_t(Y * sw + X)] = sourcePixel(fx + x, fy + y);
            }
        }
        return out;
    }

    Ref<VorGraphic> graphic;
};

TEST_F(VorFrameTest, CachedMatricesFollowTheStoredAngle) {
    const double fx = 2, fy = 1, w = 3, h = 5, ox = 1, oy = 2;
    struct Case {
        int angle;
        M6 tile;
        M6 blit;
    };
    // The tile matrix starts from the region's own corner, the blit matrix from the bitmap's
    // corner, so the latter also takes the region's position away. At angle 0 this gives 1 - 2 =
    // -1 and 2 - 1 = 1. At angle 90 the bitmap point (2, 1) goes to x = -1 + 1 + 5 + 1 = 6, which
    // is h + ox, and to y = 2 + 2 - 2 = 2, which is oy.
    const Case cases[] = {
        {0, {1, 0, 0, 1, ox, oy}, {1, 0, 0, 1, ox - fx, oy - fy}},
        {90, {0, 1, -1, 0, h + ox, oy}, {0, 1, -1, 0, fy + h + ox, oy - fx}},
        {-90, {0, -1, 1, 0, ox, w + oy}, {0, -1, 1, 0, ox - fy, fx + w + oy}},
    };
    for (const Case& c : cases) {
        auto f = frameOf(c.angle, {fx, fy, w, h}, {ox, oy}, {8, 8});
        EXPECT_EQ(f->tileMatrix, c.tile) << c.angle;
        EXPECT_EQ(f->blitMatrix, c.blit) << c.angle;
        VorMatrix m;
        // With no rotation or mirror asked for, and none stored, the prepared matrix is just the
        // tile matrix.
        EXPECT_EQ(six(f->prepareMatrix(m)), c.tile) << c.angle;
    }
}

TEST_F(VorFrameTest, PrepareMatrixMirrorsAboutTheTruncatedSourceSize) {
    const double w = 3, h = 5, ox = 1, oy = 2, sw = 10, sh = 8;
    struct Case {
        int angle;
        bool doX, doY;
        M6 expected;
    };
    // Mirroring in x replaces x' by sw - x'. At angle 90, x' = -y + h + ox, so the mirrored form
    // is y + sw - h - ox, with 10 - 5 - 1 = 4 as its shift. Mirroring in y does the same with sh.
    const Case cases[] = {
        {0, true, false, {-1, 0, 0, 1, sw - ox, oy}},
        {0, false, true, {1, 0, 0, -1, ox, sh - oy}},
        {0, true, true, {-1, 0, 0, -1, sw - ox, sh - oy}},
        {90, true, false, {0, 1, 1, 0, sw - h - ox, oy}},
        {90, false, true, {0, -1, -1, 0, h + ox, sh - oy}},
        {90, true, true, {0, -1, 1, 0, sw - h - ox, sh - oy}},
        {-90, true, false, {0, -1, -1, 0, sw - ox, w + oy}},
        {-90, false, true, {0, 1, 1, 0, ox, sh - w - oy}},
        {-90, true, true, {0, 1, -1, 0, sw - ox, sh - w - oy}},
    };
    for (const Case& c : cases) {
        // The source size 10.7 by 8.2 is cut to 10 by 8 for the mirror axis, which is why the
        // table uses sw = 10 and sh = 8.
        auto f = frameOf(c.angle, {0, 0, w, h}, {ox, oy}, {10.7, 8.2});
        VorMatrix m;
        EXPECT_EQ(six(f->prepareMatrix(m, 0, c.doX, c.doY)), c.expected) << c.angle << c.doX << c.doY;
        // A frame stored mirrored is shown mirrored only when no mirror is asked for.
        auto stored = frameOf(c.angle, {0, 0, w, h}, {ox, oy}, {10.7, 8.2}, c.doX, c.doY);
        EXPECT_EQ(six(stored->prepareMatrix(m)), c.expected);
        // A stored mirror and a requested one on the same axis cancel out, leaving the plain
        // matrix.
        EXPECT_EQ(six(stored->prepareMatrix(m, 0, c.doX, c.doY)), six(f->prepareMatrix(m)));
    }
}

TEST_F(VorFrameTest, RotationRequestUsesTheExactSourceSize) {
    auto f = frameOf(0, {0, 0, 4, 2}, {0, 0}, {4.5, 2.5});
    VorMatrix m;
    // The turn keeps the fraction: the shift is the full height 2.5 for 90 and the full width 4.5
    // for -90.
    EXPECT_EQ(six(f->prepareMatrix(m, 90)), (M6{0, 1, -1, 0, 2.5, 0}));
    EXPECT_EQ(six(f->prepareMatrix(m, -90)), (M6{0, -1, 1, 0, 0, 4.5}));
    // Rotation comes first and the mirror second, with the mirror about the truncated turned width
    // 2. So x' = -y + 2.5 becomes 2 - x' = y + 2 - 2.5, a shift of -0.5.
    EXPECT_EQ(six(f->prepareMatrix(m, 90, true)), (M6{0, 1, 1, 0, 2 - 2.5, 0}));
}

TEST_F(VorFrameTest, UvHoldsEdgesAsFractions) {
    auto wide = VorGraphic::createGraphic(make<BitmapData>(64, 32, true, 0), std::string("wide"));
    auto f = make<VorFrame>(wide);
    f->set_frame(VorRect::get(16, 0, 16, 16));
    // The rectangle holds left, top, right and bottom, not a size: 16 / 64 = 0.25, 0, 32 / 64 =
    // 0.5 and 16 / 32 = 0.5.
    EXPECT_EQ(rectValues(f->uv), (std::vector<double>{0.25, 0, 0.5, 0.5}));
    auto uv = f->uv;
    // Clearing the region leaves the last texture coordinates in place, in the same object.
    f->set_frame(nullptr);
    EXPECT_EQ(f->uv, uv);
}

TEST_F(VorFrameTest, PaintGivesTheUprightImagePixelExact) {
    struct Case {
        int angle;
        int fx, fy, w, h, ox, oy;
        double sw, sh;
    };
    const Case cases[] = {
        {0, 1, 2, 3, 4, 1, 0, 5, 4.9},
        {90, 2, 1, 3, 5, 0, 1, 5, 4},
        {-90, 0, 3, 4, 2, 1, 1, 3.5, 6},
    };
    for (const Case& c : cases) {
        auto f = frameOf(c.angle, {double(c.fx), double(c.fy), double(c.w), double(c.h)},
                         {double(c.ox), double(c.oy)}, {c.sw, c.sh});
        auto out = f->paint();
        // A fractional source size is truncated for the bitmap: 4.9 gives 4 rows and 3.5 gives 3
        // columns.
        int sw = int(c.sw), sh = int(c.sh);
        ASSERT_EQ(out->get_width(), sw);
        ASSERT_EQ(out->get_height(), sh);
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*out),
                                            expectedImage(c.angle, c.fx, c.fy, c.w, c.h, c.ox, c.oy, sw, sh), sw))
            << "angle " << c.angle;
    }
}

TEST_F(VorFrameTest, PaintRotatedAndFlippedTurnsTheUprightImage) {
    const int fx = 1, fy = 2, w = 3, h = 2;
    struct Case {
        int storedAngle;
        int rotation;
        bool flipX, flipY;
    };
    const Case cases[] = {{0, 0, true, false}, {0, 0, false, true}, {0, 90, false, false},
                          {0, -90, false, false}, {90, 90, true, false}, {-90, 0, false, true}};
    for (const Case& c : cases) {
        // The upright size swaps width and height when the region is stored turned: 3x2 becomes
        // 2x3. A requested rotation swaps them once more below, so the case 90 and 90 ends at 3x2
        // again.
        int uw = c.storedAngle == 0 ? w : h, uh = c.storedAngle == 0 ? h : w;
        auto f = frameOf(c.storedAngle, {fx, fy, w, h}, {0, 0}, {double(uw), double(uh)});
        auto out = f->paintRotatedAndFlipped(nullptr, nullptr, c.rotation, c.flipX, c.flipY);
        int ow = c.rotation == 0 ? uw : uh, oh = c.rotation == 0 ? uh : uw;
        ASSERT_EQ(out->get_width(), ow);
        ASSERT_EQ(out->get_height(), oh);
        // Repeats the requested change on upright coordinates: first the rotation, then the
        // mirrors, which therefore use the size of the turned image, ow by oh.
        auto turn = [&](int& X, int& Y) {
            // The pair copies both old coordinates before either is overwritten; with two plain
            // assignments, Y would receive the new X.
            if (c.rotation == 90) std::tie(X, Y) = std::pair(uh - 1 - Y, X);
            if (c.rotation == -90) std::tie(X, Y) = std::pair(Y, uw - 1 - X);
            if (c.flipX) X = ow - 1 - X;
            if (c.flipY) Y = oh - 1 - Y;
        };
        EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*out),
                                            expectedImage(c.storedAngle, fx, fy, w, h, 0, 0, ow, oh, turn), ow))
            << c.storedAngle << " " << c.rotation << c.flipX << c.flipY;
    }
}

TEST_F(VorFrameTest, PaintIntoATargetClearsExactlyTheSourceAreaUnlessMerging) {
    const uint32_t blue = 0xFF0000FF;
    auto f = frameOf(0, {0, 0, 2, 2}, {1, 1}, {3, 3});
    for (bool merge : {false, true}) {
        auto target = make<BitmapData>(10, 10, true, blue);
        platform::geom::Point at(5, 5);
        EXPECT_EQ(f->paint(target, &at, merge), target);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // The source area is 3x3 from (5, 5), and the 2x2 region sits inside it at (6, 6)
                // because of the offset. Four pixels are copied and the other five are cleared, or
                // keep their blue when merging.
                bool inArea = x >= 5 && x < 8 && y >= 5 && y < 8;
                bool copied = x >= 6 && x < 8 && y >= 6 && y < 8;
                uint32_t expected = copied ? sourcePixel(x - 6, y - 6) : (inArea && !merge ? 0u : blue);
                ASSERT_EQ(target->getPixel32(x, y), expected) << x << "," << y << " merge " << merge;
            }
        }
    }
    auto wrong = make<BitmapData>(2, 2, true, blue);
    // With the last argument true, a target whose size does not fit is disposed of and a new
    // bitmap comes back, so the caller must go on with the returned one.
    auto replaced = f->paint(wrong, nullptr, false, true);
    EXPECT_NE(replaced, wrong);
    EXPECT_EQ(replaced->get_width(), 3);
    EXPECT_TRUE(wrong->disposed());
}

TEST_F(VorFrameTest, EmptyFramesPaintABlankBitmap) {
    auto f = graphic->getEmptyFrame(VorPoint::get(4.8, 3));
    for (int rotation : {0, 90}) {
        auto out = f->paintRotatedAndFlipped(nullptr, nullptr, rotation);
        EXPECT_EQ(out->get_width(), rotation ? 3 : 4);
        // The size 4.8 by 3 is cut to 4x3 and turned to 3x4, so both rounds expect 12 transparent
        // pixels.
        EXPECT_EQ(testsupport::pixelsOf(*out), std::vector<uint32_t>(12, 0));
    }
}

TEST_F(VorFrameTest, SubFramesClipsAndBordersOfTrimmedAndPlainFrames) {
    // The stored 8x8 pixels cover 4 to 12 of the 16x16 image, so a cut from 0 to 8 meets only
    // their first 4x4. That part begins at 4, 4 of the cut, which is its offset.
    auto trimmed = frameOf(0, {0, 0, 8, 8}, {4, 4}, {16, 16});
    trimmed->name = "t";
    auto r = VorRect::get(0, 0, 8, 8);
    auto sub = trimmed->subFrameTo(r);
    EXPECT_EQ(rectValues(sub->frame), (std::vector<double>{0, 0, 4, 4}));
    EXPECT_EQ(pointValues(sub->offset), (std::vector<double>{4, 4}));
    // This is where the two kinds of cut differ: a sub-frame becomes as large as the cut, 8x8,
    // while a clip keeps the full 16x16 image and only hides what lies outside.
    EXPECT_EQ(pointValues(sub->sourceSize), (std::vector<double>{8, 8}));
    auto clip = trimmed->clipTo(r);
    EXPECT_EQ(rectValues(clip->frame), (std::vector<double>{0, 0, 4, 4}));
    EXPECT_EQ(pointValues(clip->offset), (std::vector<double>{4, 4}));
    EXPECT_EQ(pointValues(clip->sourceSize), (std::vector<double>{16, 16}));
    EXPECT_EQ(clip->name, "t");
    // The rectangle passed in belongs to the caller and must come back unchanged from both calls.
    EXPECT_EQ(rectValues(r), (std::vector<double>{0, 0, 8, 8}));

    auto sheet = VorGraphic::createGraphic(make<BitmapData>(64, 16, true, 0), std::string("sheet"));
    auto plain = make<VorFrame>(sheet);
    plain->set_frame(VorRect::get(32, 0, 16, 16));
    plain->sourceSize->set(16, 16);
    plain->name = "p";
    plain->cacheFrameMatrix();
    auto bordered = plain->setBorderTo(VorPoint::get(1, 1));
    // The border moves the corner to 32 + 1 and 0 + 1 and shrinks the region by 2. The source size
    // shrinks along with it, so the offset stays 0.
    EXPECT_EQ(rectValues(bordered->frame), (std::vector<double>{33, 1, 14, 14}));
    EXPECT_EQ(pointValues(bordered->offset), (std::vector<double>{0, 0}));
    EXPECT_EQ(pointValues(bordered->sourceSize), (std::vector<double>{14, 14}));
    EXPECT_EQ(bordered->name, "p");

    // The cut lies wholly outside the 16x16 frame, so the result is an empty frame that still has
    // the requested size of 5x6.
    auto outside = plain->subFrameTo(VorRect::get(40, 40, 5, 6));
    EXPECT_EQ(outside->type, VorFrameType::EMPTY);
    EXPECT_EQ(rectValues(outside->frame), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(pointValues(outside->offset), (std::vector<double>{0, 0}));
    EXPECT_EQ(pointValues(outside->sourceSize), (std::vector<double>{5, 6}));
}

TEST_F(VorFrameTest, SubFrameOfARotatedFramePaintsThatPartOfTheImage) {
    auto f = frameOf(90, {1, 1, 3, 5}, {0, 0}, {5, 3});
    // The cut is given in coordinates of the upright 5x3 image, not of the 3x5 stored region, so
    // the sub-frame's pixel (0, 0) has to equal pixel (1, 1) of the whole.
    auto sub = f->subFrameTo(VorRect::get(1, 1, 3, 2));
    auto whole = f->paint();
    auto part = sub->paint();
    ASSERT_EQ(part->get_width(), 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(part->getPixel32(x, y), whole->getPixel32(x + 1, y + 1)) << x << y;
}

TEST_F(VorFrameTest, CopiesAreIndependentAndEmptyFramesWithoutRegionCopy) {
    auto f = frameOf(-90, {1, 2, 3, 4}, {1, 0}, {5, 4}, true);
    f->name = "n";
    auto copy = f->copyTo();
    // A copy has its own rectangle, so changing the region of one frame does not move the other.
    EXPECT_NE(copy->frame, f->frame);
    EXPECT_EQ(rectValues(copy->frame), rectValues(f->frame));
    EXPECT_EQ(copy->tileMatrix, f->tileMatrix);
    EXPECT_EQ(copy->angle, -90);
    EXPECT_TRUE(copy->flipX);
    EXPECT_EQ(copy->name, "n");
    auto target = frameOf(0, {0, 0, 1, 1}, {0, 0}, {1, 1});
    EXPECT_EQ(f->copyTo(target), target);
    EXPECT_EQ(rectValues(target->frame), (std::vector<double>{1, 2, 3, 4}));

    auto empty = graphic->getEmptyFrame(VorPoint::get(3, 3));
    // Cutting an empty frame leaves it without any region. Copying must cope with that null, and
    // the copy gets a zero rectangle in its place.
    auto noRegion = empty->subFrameTo(VorRect::get(0, 0, 2, 2));
    ASSERT_EQ(noRegion->frame, nullptr);
    auto copied = noRegion->copyTo();
    EXPECT_EQ(rectValues(copied->frame), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(copied->type, VorFrameType::EMPTY);
    VorMatrix m;
    EXPECT_EQ(noRegion->getDrawFrameRect(m).width, 0);
}

TEST_F(VorFrameTest, CopiesIntoAFrameRefillItWhereItStands) {
    auto source = frameOf(90, {1, 2, 3, 4}, {1, 2}, {6, 5}, false, true);
    source->name = "walk";
    // What a copy into a fresh frame gives: the reference for the refilled one.
    auto fresh = source->copyTo();
    auto target = frameOf(0, {0, 0, 1, 1}, {0, 0}, {1, 1});
    // These references are kept to check identity afterwards: a refill must write into the
    // rectangles the target already has, so holders of them see the new values.
    const Ref<VorRect> region = target->frame;
    const Ref<VorRect> uv = target->uv;
    // Counted only after the fresh copy and the target exist, since building them can take
    // rectangles from the pool and change its length.
    const int32_t rectsInPool = VorRect::_pool().length();
    source->copyInto(*target);
    EXPECT_EQ(target->frame, region);
    EXPECT_EQ(target->uv, uv);
    EXPECT_FALSE(region->_inPool);
    EXPECT_EQ(VorRect::_pool().length(), rectsInPool);
    EXPECT_EQ(rectValues(target->frame), rectValues(fresh->frame));
    EXPECT_EQ(rectValues(target->uv), rectValues(fresh->uv));
    EXPECT_EQ(pointValues(target->offset), pointValues(fresh->offset));
    EXPECT_EQ(pointValues(target->sourceSize), pointValues(fresh->sourceSize));
    EXPECT_EQ(target->tileMatrix, fresh->tileMatrix);
    EXPECT_EQ(target->blitMatrix, fresh->blitMatrix);
    EXPECT_EQ(six(target->matrix), six(fresh->matrix));
    EXPECT_EQ(target->angle, 90);
    EXPECT_TRUE(target->flipY);
    EXPECT_EQ(target->name, "walk");

    // A region already handed back to the pool is not put again: the pool's last one is taken,
    // here that very rectangle, out of the pool again.
    region->put();
    source->copyInto(*target);
    EXPECT_EQ(target->frame, region);
    EXPECT_FALSE(region->_inPool);
    // put added one rectangle to the pool and the refill took it back, so the length is the same
    // as before.
    EXPECT_EQ(VorRect::_pool().length(), rectsInPool);
    EXPECT_EQ(rectValues(target->frame), rectValues(fresh->frame));

    // A source whose region changed after its matrices were cached gives matrices made afresh.
    source->set_frame(VorRect::get(2, 1, 3, 2));
    source->copyInto(*target);
    auto recomputed = frameOf(90, {2, 1, 3, 2}, {1, 2}, {6, 5}, false, true);
    EXPECT_EQ(target->tileMatrix, recomputed->tileMatrix);
    EXPECT_EQ(target->blitMatrix, recomputed->blitMatrix);
}

TEST_F(VorFrameTest, SortByNumberInTheNameIsStable) {
    struct Case {
        std::vector<std::string> names;
        int prefix, postfix;
        std::vector<std::string> sorted;
    };
    // The number is what remains of the name after cutting prefix and postfix characters:
    // run10.png with 3 and 4 leaves 10. A rest that is no number counts as 0, so runA, runB and
    // run0 tie and keep their input order, behind -1. Hexadecimal counts too: 0x10 is 16 and sorts
    // after 9.
    const Case cases[] = {
        {{"run10.png", "run2.png", "run1.png"}, 3, 4, {"run1.png", "run2.png", "run10.png"}},
        {{"runA.png", "run3.png", "runB.png", "run-1.png", "run0.png"},
         3, 4, {"run-1.png", "runA.png", "runB.png", "run0.png", "run3.png"}},
        {{"a0x10", "a9", "a 3"}, 1, 0, {"a 3", "a9", "a0x10"}},
        {{"x2", "x1"}, 5, 7, {"x2", "x1"}},  // both ends clamped: no number
    };
    for (const Case& c : cases) {
        std::vector<Ref<VorFrame>> frames;
        for (const auto& n : c.names) {
            frames.push_back(make<VorFrame>(graphic));
            frames.back()->name = n;
        }
        frames.push_back(make<VorFrame>(graphic));  // no name: number 0, after the others of 0
        VorFrame::sort(frames, c.prefix, c.postfix);
        std::vector<std::string> got;
        for (const auto& f : frames)
            if (f->name) got.push_back(*f->name);
        EXPECT_EQ(got, c.sorted);
    }
}

TEST_F(VorFrameTest, DestroyReleasesAndCanRunTwice) {
    auto f = frameOf(0, {0, 0, 2, 2}, {0, 0}, {2, 2});
    f->name = "x";
    auto region = f->frame;
    f->destroy();
    f->destroy();
    EXPECT_EQ(f->frame, nullptr);
    EXPECT_EQ(f->sourceSize, nullptr);
    EXPECT_EQ(f->get_parent(), nullptr);
    // After destroy the frame still answers calls: its name prints as null, and painting it gives
    // a bitmap of width 0.
    EXPECT_EQ(f->toString(), "(name: null)");
    auto out = f->paint();
    EXPECT_EQ(out->get_width(), 0);
}

}  // namespace
