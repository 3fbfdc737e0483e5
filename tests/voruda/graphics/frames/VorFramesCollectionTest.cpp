/*
 * Covers the collection that owns a graphic's frames, and the type value under which it is
 * registered there. The fixture makes one collection on a 64x32 graphic; constructing it already
 * registers it, and destroying it takes it off again. The tests then add frames in different ways
 * and look them up by name, index and identity. Names are unique within a collection, so adding a
 * taken name returns the frame already stored.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/ThrownValue.h"
#include "tests/support/FramesFixture.h"
#include "voruda/graphics/frames/VorFrame.h"

using runtime::make;
using runtime::Ref;
using testsupport::Values;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFrameCollectionType;
using voruda::graphics::frames::VorFramesCollection;
using voruda::graphics::frames::VorFrameType;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

// The collection c finds its way onto g through its constructor alone, so each test starts with
// one registered collection of type USER(mine) and no frames.
class VorFramesCollectionTest : public testsupport::FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        g = graphic(64, 32, "sheet");
        c = make<VorFramesCollection>(g, VorFrameCollectionType::USER("mine"));
    }
    Ref<voruda::graphics::VorGraphic> g;
    Ref<VorFramesCollection> c;
};

TEST(VorFrameCollectionTypeTest, ConstructorsNamesAndEquality) {
    using Kind = VorFrameCollectionType::Kind;
    struct Case {
        Ref<VorFrameCollectionType> type;
        int index;
        const char* text;
    };
    for (const Case& k : {Case{VorFrameCollectionType::IMAGE(), 0, "IMAGE"},
                          Case{VorFrameCollectionType::TILES(), 1, "TILES"},
                          Case{VorFrameCollectionType::ATLAS(), 2, "ATLAS"},
                          Case{VorFrameCollectionType::FONT(), 3, "FONT"},
                          Case{VorFrameCollectionType::USER("a"), 4, "USER(a)"},
                          Case{VorFrameCollectionType::FILTER(), 5, "FILTER"}}) {
        EXPECT_EQ(k.type->index(), k.index) << k.text;
        EXPECT_EQ(k.type->toString(), k.text);
        // The index doubles as the position in the list of constructors, so both have to keep the
        // same order.
        EXPECT_EQ(VorFrameCollectionType::enumInfo().constructors()[k.index].name, k.type->name());
    }
    // Types without a parameter are shared single objects, so comparing the pointers is enough.
    // USER values are compared by content, hence the dereferences below.
    EXPECT_EQ(VorFrameCollectionType::IMAGE(), VorFrameCollectionType::IMAGE());
    EXPECT_EQ(*VorFrameCollectionType::USER("a"), *VorFrameCollectionType::USER("a"));
    EXPECT_FALSE(*VorFrameCollectionType::USER("a") == *VorFrameCollectionType::USER("b"));
    EXPECT_FALSE(*VorFrameCollectionType::TILES() == *VorFrameCollectionType::IMAGE());
    EXPECT_EQ(VorFrameCollectionType::USER("a")->kind(), Kind::USER);
    EXPECT_EQ(VorFrameCollectionType::USER("a")->userValue(), "a");
    auto back = VorFrameCollectionType::fromEnumValue(VorFrameCollectionType::USER("z")->enumValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *VorFrameCollectionType::USER("z"));
    // Converting back from the enum value yields the shared ATLAS object itself, which keeps
    // pointer comparison valid.
    EXPECT_EQ(VorFrameCollectionType::fromEnumValue(VorFrameCollectionType::ATLAS()->enumValue()),
              VorFrameCollectionType::ATLAS());
}

TEST_F(VorFramesCollectionTest, RegistersByValueAndUnregistersOnDestroy) {
    EXPECT_EQ(values(c->border), (Values{0, 0}));
    ASSERT_EQ(registered(g, VorFrameCollectionType::USER("mine")), 1u);
    // The lookup uses a newly written USER value, so the collection is found by the content of its
    // type and not by the object it was made with.
    EXPECT_EQ(g->getFramesCollections(VorFrameCollectionType::USER("mine"))[0], c);
    EXPECT_EQ(registered(g, VorFrameCollectionType::USER("other")), 0u);

    auto frame = c->addSpriteSheetFrame(VorRect::get(0, 0, 8, 8));
    c->destroy();
    EXPECT_EQ(registered(g, VorFrameCollectionType::USER("mine")), 0u);
    // The collection owns its frames: destroying it destroys them, so a frame held elsewhere loses
    // its region.
    EXPECT_EQ(frame->frame, nullptr);
    EXPECT_EQ(c->get_numFrames(), 0);
    EXPECT_EQ(c->border, nullptr);
    c->destroy();  // a second destroy is harmless

    auto loose = make<VorFramesCollection>(nullptr, VorFrameCollectionType::IMAGE());
    EXPECT_EQ(loose->get_parent(), nullptr);
}

TEST_F(VorFramesCollectionTest, CheckFrameClampsEachEdgeIntoTheBitmap) {
    struct Case {
        Values in, out;
    };
    // Left, top, right and bottom are each clamped to the 64x32 bitmap, and the size is taken from
    // the results. In the first case, left -5 becomes 0 with right at 15, so the width is 15;
    // bottom 110 becomes 32, so the height is 22. Rectangles outside collapse to zero width or
    // height, and a NaN edge becomes 0.
    for (const Case& k : {Case{{-5, 10, 20, 100}, {0, 10, 15, 22}}, Case{{70, 0, 10, 10}, {64, 0, 0, 10}},
                          Case{{10, 5, 20, 5}, {10, 5, 20, 5}}, Case{{-20, -20, 10, 10}, {0, 0, 0, 0}},
                          Case{{NAN, 0, 10, 10}, {0, 0, 0, 10}}}) {
        auto r = VorRect::get(k.in[0], k.in[1], k.in[2], k.in[3]);
        // The rectangle is changed in place and the same object returned, so a caller's rectangle
        // does not keep its old values.
        EXPECT_EQ(c->checkFrame(r), r);
        EXPECT_EQ(values(r), k.out) << k.in[0] << "," << k.in[1];
    }
}

TEST_F(VorFramesCollectionTest, LooksUpByNameAndIndex) {
    auto a = c->addAtlasFrame(VorRect::get(0, 0, 8, 8), VorPoint::get(8, 8), VorPoint::get(), "a");
    auto plain1 = c->addSpriteSheetFrame(VorRect::get(8, 0, 8, 8));
    auto plain2 = c->addSpriteSheetFrame(VorRect::get(16, 0, 8, 8));
    // An empty frame keeps only the size, 16x12, as its source size; the position 3, 4 is lost.
    auto empty = c->addEmptyFrame(VorRect::get(3, 4, 16, 12));
    ASSERT_EQ(c->get_numFrames(), 4);

    EXPECT_EQ(c->getByName("a"), a);
    EXPECT_EQ(c->getByName("b"), nullptr);
    EXPECT_EQ(c->framesHash.size(), 1u);  // unnamed and empty frames stay out of the hash
    EXPECT_EQ(c->getIndexByName("a"), 0);
    EXPECT_EQ(c->getIndexByName("A"), -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c->getByIndex(i), c->frames[std::size_t(i)]);
    // An index out of range gives null at either end, with no exception.
    EXPECT_EQ(c->getByIndex(-1), nullptr);
    EXPECT_EQ(c->getByIndex(4), nullptr);
    EXPECT_EQ(c->getFrameIndex(plain2), 2);

    auto other = make<VorFramesCollection>(g, VorFrameCollectionType::USER("other"));
    auto foreign = other->addSpriteSheetFrame(VorRect::get(0, 0, 4, 4));
    // A frame of another collection has no index here, even though it belongs to the same graphic.
    EXPECT_EQ(c->getFrameIndex(foreign), -1);
    EXPECT_EQ(c->getFrameIndex(nullptr), -1);

    EXPECT_EQ(empty->type, VorFrameType::EMPTY);
    EXPECT_EQ(values(empty->frame), (Values{0, 0, 0, 0}));
    EXPECT_EQ(values(empty->sourceSize), (Values{16, 12}));

    EXPECT_EQ(values(plain1->sourceSize), (Values{8, 8}));
    EXPECT_EQ(plain1->tileMatrix, (VorFrame::Matrix6{1, 0, 0, 1, 0, 0}));
    // Edges as fractions of the 64x32 bitmap: 8 / 64, 0 / 32, 16 / 64 and 8 / 32.
    EXPECT_EQ(values(plain1->uv), (Values{0.125, 0, 0.25, 0.25}));
}

TEST_F(VorFramesCollectionTest, TakenNamesReturnTheStoredFrame) {
    auto first = c->addAtlasFrame(VorRect::get(0, 0, 8, 8), VorPoint::get(8, 8), VorPoint::get(1, 1), "a");
    auto region = VorRect::get(100, 100, 8, 8);
    auto size = VorPoint::get(30, 30);
    auto offset = VorPoint::get(2, 2);
    // The name is looked up before anything else is done. Had the region been clamped first, its x
    // of 100 would have come back as 64.
    EXPECT_EQ(c->addAtlasFrame(region, size, offset, "a"), first);
    EXPECT_EQ(values(region), (Values{100, 100, 8, 8}));  // not clamped: left alone
    EXPECT_EQ(values(size), (Values{30, 30}));
    EXPECT_EQ(values(offset), (Values{2, 2}));

    auto second = make<VorFrame>(g);
    second->name = "a";
    second->set_frame(VorRect::get(8, 8, 4, 4));
    // The caller has to use the returned frame, since the one passed in was not added and remains
    // the caller's to destroy.
    EXPECT_EQ(c->pushFrame(second), first);
    EXPECT_EQ(c->get_numFrames(), 1);
    EXPECT_TRUE(second->frame);  // neither added nor destroyed
    EXPECT_EQ(values(first->offset), (Values{1, 1}));
}

TEST_F(VorFramesCollectionTest, AddBorderIsForSubclasses) {
    try {
        c->addBorder(VorPoint::get(1, 1));
        FAIL() << "no error";
    } catch (const runtime::ThrownValue& e) {
        // The base class throws on any border request; the whole text is compared, so it has to
        // match letter by letter.
        EXPECT_EQ(e.text(), "To be overriden in subclasses");
    }
}

}  // namespace
