/*
 * Checks how single-frame collections are made from a graphic and found again. A request first
 * looks for a collection registered on the graphic with the same region and border and builds one
 * on a miss, so comparing object identity between results is the main evidence here. The variants
 * with borders differ in what they touch: insetting keeps the graphic and shrinks the frame, while
 * padding draws a larger graphic and caches it under a key derived from the first.
 */
#include <gtest/gtest.h>

#include "tests/support/FramesFixture.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using testsupport::Values;
using voruda::VorG;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorAtlasFrames;
using voruda::graphics::frames::VorFrameCollectionType;
using voruda::graphics::frames::VorFrameType;
using voruda::graphics::frames::VorImageFrame;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

class VorImageFrameTest : public testsupport::FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        g = graphic(64, 48, "image");
    }
    Ref<VorGraphic> g;
};

TEST_F(VorImageFrameTest, WholeImageIsBuiltOnce) {
    auto a = VorImageFrame::fromGraphic(g);
    ASSERT_TRUE(a);
    EXPECT_EQ(VorImageFrame::fromGraphic(g), a);
    EXPECT_EQ(VorImageFrame::fromImage(runtime::Value(g)), a);
    EXPECT_EQ(VorImageFrame::fromRectangle(runtime::Value("image"), nullptr), a);  // by cache key
    EXPECT_EQ(values(a->get_frame()->frame), (Values{0, 0, 64, 48}));
    EXPECT_EQ(a->type, VorFrameCollectionType::IMAGE());
    EXPECT_EQ(VorImageFrame::fromGraphic(nullptr), nullptr);
    EXPECT_EQ(make<VorImageFrame>(g)->get_frame(), nullptr);
}

TEST_F(VorImageFrameTest, ZeroSizesAreCompletedAfterTheLookUp) {
    auto r = VorRect::get(10, 20, 0, 0);
    auto first = VorImageFrame::fromGraphic(g, r);
    // A zero size means up to the far edge: 64 - 10 = 54 wide and 48 - 20 = 28 high. The result is
    // written into the caller's own rectangle.
    EXPECT_EQ(values(r), (Values{10, 20, 54, 28}));
    EXPECT_EQ(values(first->get_frame()->frame), (Values{10, 20, 54, 28}));

    // The search runs with the sizes still zero, and 0 × 0 does not match the stored 54 × 28, so a
    // second collection is built. The completed region below finds the earlier one.
    auto again = VorImageFrame::fromGraphic(g, VorRect::get(10, 20, 0, 0));
    EXPECT_NE(again, first);
    EXPECT_EQ(VorImageFrame::fromGraphic(g, VorRect::get(10, 20, 54, 28)), first);

    // The frame holds its own rectangle: the caller's may go back to the pool and be reused.
    r->put();
    VorRect::get(1, 2, 3, 4);
    EXPECT_EQ(values(first->get_frame()->frame), (Values{10, 20, 54, 28}));
}

TEST_F(VorImageFrameTest, RegionsMatchWithinOneTenMillionth) {
    auto base = VorImageFrame::fromGraphic(g, VorRect::get(1, 2, 3, 4));
    struct Case {
        Values region;
        bool same;
    };
    // The first two regions are 0.00000005 off, half the tolerance, and match. The other two are
    // 0.001 off and do not.
    for (const Case& k : {Case{{1.00000005, 2, 3, 4}, true}, Case{{1, 2, 3, 3.99999995}, true},
                          Case{{1.001, 2, 3, 4}, false}, Case{{1, 2, 3.001, 4}, false}}) {
        auto r = VorRect::get(k.region[0], k.region[1], k.region[2], k.region[3]);
        EXPECT_EQ(VorImageFrame::findFrame(g, r) == base, k.same) << k.region[0] << " " << k.region[3];
    }
    EXPECT_EQ(VorImageFrame::findFrame(g, VorRect::get(1, 2, 3, 4), VorPoint::get(1, 0)), nullptr);
    EXPECT_EQ(VorImageFrame::findFrame(g, nullptr), nullptr);
}

TEST_F(VorImageFrameTest, EmptyFramesAreFoundOnlyAsEmpty) {
    auto a = VorImageFrame::fromEmptyFrame(g, VorRect::get(0, 0, 16, 16));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_frame()->type, VorFrameType::EMPTY);
    // An empty collection is matched by size alone: 5, 5 finds the one made at 0, 0, while a
    // height of 17 instead of 16 makes another.
    EXPECT_EQ(VorImageFrame::fromEmptyFrame(g, VorRect::get(5, 5, 16, 16)), a);
    EXPECT_NE(VorImageFrame::fromEmptyFrame(g, VorRect::get(0, 0, 16, 17)), a);
    EXPECT_EQ(VorImageFrame::findFrame(g, VorRect::get(0, 0, 0, 0)), nullptr);
    EXPECT_EQ(VorImageFrame::findEmptyFrame(g, VorRect::get(0, 0, 64, 48)), nullptr);
    // Registering the whole image adds a real 64 × 48 frame. The empty look-up must still miss, so
    // the frame type counts as well as the size.
    VorImageFrame::fromGraphic(g);
    EXPECT_EQ(VorImageFrame::findEmptyFrame(g, VorRect::get(0, 0, 64, 48)), nullptr);
    EXPECT_EQ(VorImageFrame::fromEmptyFrame(nullptr, VorRect::get(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(VorImageFrame::fromEmptyFrame(g, nullptr), nullptr);
}

TEST_F(VorImageFrameTest, FromFrameGivesAnUprightUntrimmedFrame) {
    auto atlas = make<VorAtlasFrames>(g);
    // The source carries an untrimmed size of 24 × 12, an offset, a rotation and a flip. The new
    // collection takes over its 20 × 10 region and resets those four properties.
    auto source = atlas->addAtlasFrame(VorRect::get(2, 4, 20, 10), VorPoint::get(24, 12), VorPoint::get(1, 2),
                                       "a", -90, true);
    auto image = VorImageFrame::fromFrame(source);
    auto f = image->get_frame();
    EXPECT_EQ(values(f->frame), (Values{2, 4, 20, 10}));
    EXPECT_EQ(values(f->sourceSize), (Values{20, 10}));
    EXPECT_EQ(values(f->offset), (Values{0, 0}));
    EXPECT_EQ(f->angle, 0);
    EXPECT_FALSE(f->flipX);
    EXPECT_EQ(VorImageFrame::fromFrame(source), image);
}

TEST_F(VorImageFrameTest, AddBorderRecordsTheTotalAndFindsEarlierResults) {
    auto c = VorImageFrame::fromGraphic(g, VorRect::get(32, 0, 16, 16));
    auto once = runtime::cast<VorImageFrame>(c->addBorder(VorPoint::get(1, 1)));
    ASSERT_TRUE(once);
    EXPECT_EQ(values(once->border), (Values{1, 1}));
    // A border eats into both sides: 32 + 1 = 33 for x and 16 - 2 × 1 = 14 for the width. The
    // second call adds to the recorded border, giving 2 in total, hence 34 and 12.
    EXPECT_EQ(values(once->get_frame()->frame), (Values{33, 1, 14, 14}));
    auto twice = runtime::cast<VorImageFrame>(once->addBorder(VorPoint::get(1, 1)));
    EXPECT_EQ(values(twice->border), (Values{2, 2}));
    EXPECT_EQ(values(twice->get_frame()->frame), (Values{34, 2, 12, 12}));
    EXPECT_EQ(values(c->border), (Values{0, 0}));
    EXPECT_EQ(values(c->get_frame()->frame), (Values{32, 0, 16, 16}));

    EXPECT_EQ(c->addBorder(VorPoint::get(1, 1)), once);
    EXPECT_EQ(registered(g, VorFrameCollectionType::IMAGE()), 3u);
}

TEST_F(VorImageFrameTest, PaddedCopiesAreCachedUnderTheDerivedKey) {
    auto small = graphic(16, 16, "small");
    auto padded = VorImageFrame::fromBitmapAddSpacesAndBorders(runtime::Value(small), VorPoint::get(2, 2));
    ASSERT_TRUE(padded);
    auto paddedGraphic = padded->get_parent();
    EXPECT_EQ(paddedGraphic->width, 20);
    EXPECT_EQ(paddedGraphic->height, 20);
    EXPECT_EQ(values(padded->get_frame()->frame), (Values{2, 2, 16, 16}));
    EXPECT_EQ(values(padded->border), (Values{2, 2}));
    EXPECT_EQ(VorG::bitmap->get(VorG::bitmap->getKeyWithSpacesAndBorders("small", nullptr, nullptr,
                                                                         VorPoint::get(2, 2))),
              paddedGraphic);

    auto bitmap = paddedGraphic->bitmap;
    auto again = VorImageFrame::fromBitmapAddSpacesAndBorders(runtime::Value(small), VorPoint::get(2, 2));
    EXPECT_EQ(again, padded);
    // The same bitmap object shows that the cached padded graphic was used and not drawn again.
    EXPECT_EQ(again->get_parent()->bitmap, bitmap);
    EXPECT_EQ(VorImageFrame::fromBitmapAddSpacesAndBorders(runtime::Value(), VorPoint::get(2, 2)), nullptr);

    // This pixel is the region's top left corner. In the 10 × 6 padded copy it lands at 1, 1, and
    // the border repeats it at 0, 0.
    g->bitmap->setPixel32(40, 20, 0xFF112233u);
    auto part = VorImageFrame::fromGraphic(g, VorRect::get(40, 20, 8, 4));
    auto fromFrame = VorImageFrame::fromFrameAddSpacesAndBorders(part->get_frame(), VorPoint::get(1, 1));
    ASSERT_TRUE(fromFrame);
    EXPECT_EQ(fromFrame->get_parent()->width, 10);
    EXPECT_EQ(fromFrame->get_parent()->height, 6);
    EXPECT_EQ(values(fromFrame->get_frame()->frame), (Values{1, 1, 8, 4}));
    EXPECT_EQ(fromFrame->get_parent()->bitmap->getPixel32(0, 0), 0xFF112233u);  // copied outward
    EXPECT_EQ(VorImageFrame::fromFrameAddSpacesAndBorders(nullptr, VorPoint::get(1, 1)), nullptr);
}

TEST_F(VorImageFrameTest, DestroyedCollectionsAreNotReturned) {
    auto a = VorImageFrame::fromGraphic(g);
    a->destroy();
    EXPECT_EQ(a->get_frame(), nullptr);
    auto b = VorImageFrame::fromGraphic(g);
    EXPECT_NE(b, a);
    // A count of one shows that destroy also took the collection off the graphic's register;
    // otherwise both would be listed.
    EXPECT_EQ(registered(g, VorFrameCollectionType::IMAGE()), 1u);
}

}  // namespace
