#include "voruda/VorSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "tests/support/CameraFixture.h"
#include "voruda/IVorSprite.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::graphics::VorGraphic;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

// A sprite that records what set_frames has settled when its hook runs.
class HookedSprite : public VorSprite {
    RUNTIME_CLASS(HookedSprite)
public:
    void graphicLoaded() override {
        ++loads;
        framesAtLoad = numFrames;
        frameIndexAtLoad = animation ? animation->frameIndex : -2;
    }
    int loads = 0;
    int32_t framesAtLoad = -1;
    int32_t frameIndexAtLoad = -1;
};

runtime::ClassInfo& HookedSprite::staticClassInfo() {
    static runtime::ClassInfo info("tests.HookedSprite", &VorSprite::staticClassInfo());
    return info;
}

// A sprite class answering to the sprite interface, as the toolkit's widgets do.
class InterfacedSprite : public voruda::VorSpriteForwarder<VorSprite, voruda::IVorSprite> {
    RUNTIME_CLASS(InterfacedSprite)
};

runtime::ClassInfo& InterfacedSprite::staticClassInfo() {
    static runtime::ClassInfo info("tests.InterfacedSprite", &VorSprite::staticClassInfo());
    return info;
}

class VorSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
    }
    void TearDown() override { testsupport::endCameraGame(); }

    static Ref<BitmapData> bitmap(int w, int h, uint32_t argb = 0xFFFF0000u) {
        return make<BitmapData>(w, h, true, argb);
    }
    // A 10 × 10 white sprite at (x, y).
    static Ref<VorSprite> square(double x = 0, double y = 0) {
        auto s = make<VorSprite>(x, y);
        s->makeGraphic(10, 10);
        return s;
    }
};

TEST_F(VorSpriteTest, ConstructionDefaults) {
    auto s = make<VorSprite>(3, 4);
    EXPECT_EQ(s->x, 3);
    EXPECT_EQ(s->y, 4);
    EXPECT_FALSE(s->useFramePixels);
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(s->facing, VorObject::RIGHT);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_EQ(s->color.value, 0xFFFFFF);
    EXPECT_FALSE(s->useColorTransform);
    ASSERT_TRUE(s->animation);
    EXPECT_EQ(s->animation->_sprite.lock(), s);
    EXPECT_EQ(s->animation->frameIndex, -1);
    ASSERT_TRUE(s->colorTransform);
    EXPECT_TRUE(s->colorTransform->isIdentity());
    EXPECT_EQ(s->scale->x, 1);
    EXPECT_EQ(s->origin->x, 0);
    EXPECT_FALSE(s->frame);
    EXPECT_FALSE(s->_frame);

    auto withGraphic = make<VorSprite>(0, 0, Value(bitmap(8, 6)));
    EXPECT_EQ(withGraphic->frameWidth, 8);
    EXPECT_EQ(withGraphic->get_height(), 6);
}

TEST_F(VorSpriteTest, LoadGraphicCutsFramesAndDerivesSizes) {
    struct Case {
        int w, h;
        bool animated;
        int32_t frameWidth, frameHeight;
        int32_t wantWidth, wantHeight, wantFrames;
    };
    const std::vector<Case> cases = {
        {96, 32, true, 0, 0, 32, 32, 3},
        {96, 32, true, 0, 16, 32, 16, 6},
        {96, 32, false, 20, 20, 96, 32, 1},
        // A derived width (the height, 40) is capped at the image's width.
        {20, 40, true, 0, 0, 20, 20, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.frameWidth) + "," +
                     std::to_string(c.frameHeight));
        auto s = make<VorSprite>();
        s->loadGraphic(Value(bitmap(c.w, c.h)), c.animated, c.frameWidth, c.frameHeight);
        EXPECT_EQ(s->frameWidth, c.wantWidth);
        EXPECT_EQ(s->frameHeight, c.wantHeight);
        EXPECT_EQ(s->numFrames, c.wantFrames);
        EXPECT_EQ(s->get_width(), c.wantWidth);
        EXPECT_EQ(s->get_height(), c.wantHeight);
        EXPECT_EQ(s->origin->x, c.wantWidth * 0.5);
        EXPECT_EQ(s->origin->y, c.wantHeight * 0.5);
        ASSERT_TRUE(s->frames);
        EXPECT_EQ(s->frame, s->frames->frames.front());
        EXPECT_EQ(s->animation->frameIndex, 0);
    }
}

TEST_F(VorSpriteTest, AnExplicitFrameWidthIsNotCapped) {
    auto s = make<VorSprite>();
    s->loadGraphic(Value(bitmap(96, 32)), true, 200);
    auto tiles = std::dynamic_pointer_cast<voruda::graphics::frames::VorTileFrames>(s->frames);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->tileSize->x, 200);
    // No whole frame fits: nothing is drawn from it until something else is loaded.
    EXPECT_EQ(s->numFrames, 0);
    EXPECT_FALSE(s->frame);
    EXPECT_FALSE(s->_frame);
}

TEST_F(VorSpriteTest, AnUnresolvableSourceChangesNothing) {
    auto s = square();
    auto before = s->graphic;
    s->loadGraphic(Value(std::string("no/such/asset.png")));
    s->loadRotatedGraphic(Value(std::string("no/such/asset.png")));
    EXPECT_EQ(s->graphic, before);
    EXPECT_EQ(s->frameWidth, 10);
}

TEST_F(VorSpriteTest, CachedAndUniqueGraphicsAndUseCounts) {
    auto a = square();
    auto b = square();
    ASSERT_TRUE(a->graphic);
    EXPECT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(a->graphic->get_useCount(), 2);

    auto c = make<VorSprite>();
    c->makeGraphic(10, 10, voruda::util::VorColor(0xFFFFFFFFu), true);
    EXPECT_NE(c->graphic, a->graphic);

    auto bmp = bitmap(4, 4);
    auto d = make<VorSprite>(0, 0, Value(bmp));
    auto e = make<VorSprite>();
    e->loadGraphic(Value(bmp), false, 0, 0, true);
    EXPECT_NE(d->graphic, e->graphic);
    EXPECT_NE(e->graphic->bitmap, bmp);

    // The same graphic again counts nothing; a new one counts in before the old counts out.
    auto shared = a->graphic;
    a->set_graphic(shared);
    EXPECT_EQ(shared->get_useCount(), 2);
    b->destroy();
    EXPECT_EQ(shared->get_useCount(), 1);
    b->destroy();
    EXPECT_EQ(shared->get_useCount(), 1);
}

TEST_F(VorSpriteTest, SetFramesRunsInOrderAndResets) {
    auto s = make<HookedSprite>();
    s->bakedRotationAngle = 5;
    auto clip = VorRect::get(0, 0, 2, 2);
    s->loadGraphic(Value(bitmap(30, 10)), true);
    s->set_clipRect(clip);
    s->set_frames(s->frames);
    EXPECT_EQ(s->loads, 2);
    EXPECT_EQ(s->framesAtLoad, 3);
    EXPECT_EQ(s->frameIndexAtLoad, 0);
    EXPECT_EQ(s->bakedRotationAngle, 0);
    EXPECT_FALSE(s->clipRect);

    s->set_frames(nullptr);
    EXPECT_FALSE(s->frames);
    EXPECT_FALSE(s->frame);
    EXPECT_FALSE(s->graphic);
    EXPECT_FALSE(s->_frame);
}

TEST_F(VorSpriteTest, TheDrawnFrameIsTheSpritesOwnCopy) {
    auto s = make<VorSprite>();
    s->loadGraphic(Value(bitmap(30, 10)), true);
    auto copy = s->_frame;
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, s->frame);
    auto region = copy->frame;
    int changes = 0;
    s->animation->callback = [&](const std::optional<std::string>&, int32_t, int32_t index) {
        ++changes;
        EXPECT_EQ(s->_frame->frame->x, 10.0 * index);
    };
    s->animation->set_frameIndex(2);
    EXPECT_EQ(s->frame, s->frames->frames[2]);
    // Refilled where it stands: the same copy and region rectangle, the new frame's values.
    EXPECT_EQ(s->_frame, copy);
    EXPECT_EQ(s->_frame->frame, region);
    EXPECT_EQ(s->_frame->frame->x, 20);
    EXPECT_EQ(s->_frame->tileMatrix, s->frame->tileMatrix);
    EXPECT_EQ(changes, 1);
    s->animation->callback = nullptr;

    // Without a usable collection a null frame changes nothing.
    auto bare = make<VorSprite>();
    EXPECT_FALSE(bare->set_frame(nullptr));
    // With one, null selects the first frame without recomputing the size.
    s->frameWidth = 99;
    EXPECT_EQ(s->set_frame(nullptr), s->frames->frames[0]);
    EXPECT_EQ(s->frameWidth, 99);
}

TEST_F(VorSpriteTest, SetGraphicSizeAndUpdateHitbox) {
    struct Case {
        int32_t w, h;
        double sx, sy;
    };
    for (const Case& c : std::vector<Case>{{0, 20, 2, 2}, {40, 0, 4, 4}, {40, 20, 4, 2}, {0, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "," + std::to_string(c.h));
        auto s = square();
        s->setGraphicSize(c.w, c.h);
        EXPECT_EQ(s->scale->x, c.sx);
        EXPECT_EQ(s->scale->y, c.sy);
        EXPECT_EQ(s->get_width(), 10);
    }
    auto s = square();
    s->scale->set(4, 2);
    s->updateHitbox();
    EXPECT_EQ(s->get_width(), 40);
    EXPECT_EQ(s->get_height(), 20);
    EXPECT_EQ(s->offset->x, -15);
    EXPECT_EQ(s->offset->y, -5);
    EXPECT_EQ(s->origin->x, 5);
    EXPECT_EQ(s->origin->y, 5);

    s->scale->set(-2, 1);
    s->updateHitbox();
    EXPECT_EQ(s->get_width(), 20);

    // No frame: no infinite scale.
    auto empty = make<VorSprite>();
    empty->setGraphicSize(10, 10);
    EXPECT_EQ(empty->scale->x, 1);
    EXPECT_EQ(empty->scale->y, 1);
}

TEST_F(VorSpriteTest, CenterOffsetsOriginAndMidpoint) {
    auto s = square(20, 30);
    s->setSize(4, 6);
    s->centerOffsets();
    EXPECT_EQ(s->offset->x, 3);
    EXPECT_EQ(s->offset->y, 2);
    EXPECT_EQ(s->x, 20);
    s->centerOffsets(true);
    EXPECT_EQ(s->x, 23);
    EXPECT_EQ(s->y, 32);

    s->origin->set(0, 0);
    s->centerOrigin();
    EXPECT_EQ(s->origin->x, 5);

    s->scale->set(3, 3);
    auto mid = s->getGraphicMidpoint();
    EXPECT_EQ(mid->x, 28);
    EXPECT_EQ(mid->y, 37);
    mid->put();
}

TEST_F(VorSpriteTest, FacingAndFlips) {
    auto s = square();
    s->dirty = false;
    s->set_facing(VorObject::LEFT);
    EXPECT_EQ(s->facing, VorObject::LEFT);
    EXPECT_FALSE(s->flipX);
    s->set_flipX(false);
    EXPECT_FALSE(s->dirty);

    s->setFacingFlip(VorObject::LEFT, true, false);
    s->set_facing(VorObject::LEFT);
    EXPECT_TRUE(s->flipX);
    EXPECT_FALSE(s->flipY);
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(s->_facingHorizontalMult, -1);
    EXPECT_TRUE(s->checkFlipX());

    // An animation flipped the same way cancels the sprite's flip.
    s->animation->add("flipped", std::vector<int32_t>{0}, 30, true, true, false);
    s->animation->play(std::string("flipped"));
    EXPECT_FALSE(s->checkFlipX());
}

TEST_F(VorSpriteTest, AngleChangesRefreshTheTrigCacheOnlyWhenChanged) {
    auto s = square();
    s->set_angle(90);
    EXPECT_TRUE(s->_angleChanged);
    s->updateTrig();
    EXPECT_FALSE(s->_angleChanged);
    EXPECT_EQ(s->_sinAngle, 1);
    EXPECT_NEAR(s->_cosAngle, 0, 1e-15);
    s->set_angle(90);
    EXPECT_FALSE(s->_angleChanged);
    s->set_angle(std::nan(""));
    EXPECT_TRUE(s->_angleChanged);
}

TEST_F(VorSpriteTest, LoadRotatedGraphicSheetsAndKeys) {
    auto s = make<VorSprite>();
    s->loadRotatedGraphic(Value(bitmap(10, 20)), 16);
    EXPECT_EQ(s->frameWidth, 20);
    EXPECT_EQ(s->frameHeight, 20);
    EXPECT_EQ(s->bakedRotationAngle, 22.5);
    EXPECT_EQ(s->numFrames, 16);
    EXPECT_TRUE(s->animation->_prerotated);

    auto buffered = make<VorSprite>();
    buffered->loadRotatedGraphic(Value(bitmap(10, 20)), 16, -1, false, true);
    EXPECT_EQ(buffered->frameWidth, 30);
    EXPECT_EQ(buffered->get_width(), 10);
    EXPECT_EQ(buffered->get_height(), 20);
    EXPECT_EQ(buffered->offset->x, 10);
    EXPECT_EQ(buffered->offset->y, 5);

    // Frame 5 of a strip of three squares is frame 2, and the sheet is cached under it.
    auto strip = bitmap(30, 10);
    VorG::bitmap->add(Value(strip), false, std::string("strip"));
    auto cut = make<VorSprite>();
    cut->loadRotatedGraphic(Value(strip), 16, 5);
    EXPECT_TRUE(VorG::bitmap->get(std::string("strip:2:16:false")));
    EXPECT_EQ(cut->frameWidth, 10);

    // A strip narrower than it is tall holds no whole square: the whole bitmap is the frame.
    VorG::bitmap->add(Value(bitmap(10, 20)), false, std::string("tall"));
    auto tall = make<VorSprite>();
    tall->loadRotatedGraphic(Value(std::string("tall")), 4, 1);
    EXPECT_TRUE(VorG::bitmap->get(std::string("tall:0:4:false")));
    EXPECT_EQ(tall->frameWidth, 20);
    EXPECT_EQ(tall->bakedRotationAngle, 90);

    // Zero rotations count as one.
    auto one = make<VorSprite>();
    one->loadRotatedGraphic(Value(bitmap(4, 4)), 0);
    EXPECT_EQ(one->bakedRotationAngle, 360);
}

TEST_F(VorSpriteTest, LoadGraphicFromSpriteAndCloneShare) {
    auto a = make<VorSprite>();
    a->loadGraphic(Value(bitmap(30, 10)), true);
    a->animation->add("run", std::vector<int32_t>{0, 1, 2});
    auto clip = VorRect::get(0, 0, 5, 5);
    a->set_clipRect(clip);
    a->set_antialiasing(true);
    int32_t count = a->graphic->get_useCount();

    auto b = make<VorSprite>();
    b->loadGraphicFromSprite(a);
    EXPECT_EQ(a->graphic->get_useCount(), count + 1);
    EXPECT_EQ(b->clipRect, a->clipRect);
    EXPECT_TRUE(b->antialiasing);
    EXPECT_TRUE(b->animation->getByName("run"));

    a->set_x(50);
    auto c = a->clone();
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->frames, a->frames);
    EXPECT_EQ(c->get_width(), 10);
}

TEST_F(VorSpriteTest, SetFramesKeepsAnimationsAndReplaysThem) {
    auto s = make<VorSprite>();
    s->loadGraphic(Value(bitmap(40, 10)), true);
    s->animation->add("walk", std::vector<int32_t>{0, 1, 2, 3}, 10);
    s->animation->play(std::string("walk"), false, false, 3);
    auto other = voruda::graphics::frames::VorTileFrames::fromGraphic(
        VorG::bitmap->add(Value(bitmap(40, 10, 0xFF00FF00u))), VorPoint::get(10, 10));

    s->setFrames(other);
    EXPECT_EQ(s->frames, other);
    ASSERT_TRUE(s->animation->_curAnim);
    EXPECT_EQ(s->animation->_curAnim->name, std::optional<std::string>("walk"));
    EXPECT_EQ(s->animation->_curAnim->curFrame, 3);

    s->setFrames(other, false);
    EXPECT_FALSE(s->animation->getByName("walk"));
}

TEST_F(VorSpriteTest, DestroyReleasesAndStaysCallable) {
    auto s = square();
    auto graphic = s->graphic;
    s->destroy();
    EXPECT_FALSE(s->animation);
    EXPECT_FALSE(s->origin);
    EXPECT_FALSE(s->graphic);
    EXPECT_FALSE(s->_frame);
    EXPECT_FALSE(s->colorTransform);
    s->destroy();
    s->update(1.0 / 60);
    s->set_angle(10);
    s->setGraphicSize(5, 5);
    EXPECT_FALSE(s->isOnScreen());
}

TEST_F(VorSpriteTest, TheSpriteInterfaceReachesTheSpritesOperations) {
    auto s = make<InterfacedSprite>();
    s->makeGraphic(4, 4);
    voruda::IVorSprite& i = *s;
    i.setPosition(3, 4);
    i.set_alpha(2);
    i.set_facing(VorObject::LEFT);
    EXPECT_EQ(i.get_x(), 3);
    EXPECT_EQ(s->y, 4);
    EXPECT_EQ(i.get_alpha(), 1);
    EXPECT_EQ(s->facing, VorObject::LEFT);
    s->velocity->set(5, 5);
    i.reset(1, 1);
    EXPECT_EQ(s->velocity->x, 0);
    // The basic protocol comes with it, and the object stays one destroyable thing.
    voruda::IVorBasic& b = i;
    b.set_visible(false);
    b.set_ID(7);
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(s->ID, 7);
    b.kill();
    EXPECT_FALSE(b.get_alive());
    EXPECT_FALSE(b.get_exists());
    runtime::Ref<runtime::Object> object = s;
    ASSERT_NE(dynamic_cast<voruda::util::IVorDestroyable*>(object.get()), nullptr);
    i.destroy();
    EXPECT_FALSE(s->graphic);
}

TEST_F(VorSpriteTest, PropertiesByNameGoThroughTheSetters) {
    auto s = square();
    s->setProperty("alpha", Value(0.5));
    EXPECT_EQ(s->alpha, 0.5);
    EXPECT_TRUE(s->useColorTransform);
    s->setProperty("color", Value(static_cast<int32_t>(0xFF0000)));
    EXPECT_EQ(s->colorTransform->greenMultiplier, 0);
    EXPECT_EQ(s->getProperty("color").asInt(), 0xFF0000);
    s->setProperty("flipX", Value(true));
    EXPECT_TRUE(s->flipX);
    s->setProperty("angle", Value(45.0));
    EXPECT_TRUE(s->_angleChanged);
    EXPECT_EQ(s->getProperty("frameWidth").asInt(), 10);

    auto made = VorSprite::staticClassInfo().create({Value(1.0), Value(2.0)});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getProperty("x").asFloat(), 1);
}

}  // namespace

// Facing flips live in a table beside the sprites: each sprite answers with its own, a
// registration replaces the one before for that direction, destroy keeps them (as before), and
// a sprite that goes away takes its entry with it.
TEST_F(VorSpriteTest, FacingFlipsAreEachSpritesOwnAndGoWithIt) {
    const std::size_t tableBefore = VorSprite::facingFlipSpriteCount();
    {
        auto a = square();
        auto b = square();
        EXPECT_EQ(a->facingFlips(), nullptr);
        a->setFacingFlip(VorObject::LEFT, true, false);
        a->setFacingFlip(VorObject::UP, false, true);
        a->setFacingFlip(VorObject::LEFT, true, true);
        b->setFacingFlip(VorObject::LEFT, false, true);
        EXPECT_EQ(VorSprite::facingFlipSpriteCount(), tableBefore + 2);
        ASSERT_NE(a->facingFlips(), nullptr);
        EXPECT_EQ(a->facingFlips()->size(), 2u);

        struct Case {
            VorSprite* sprite;
            int32_t direction;
            bool flipX, flipY;
        };
        // A direction without a registration leaves the flips as they are.
        const Case cases[] = {{a.get(), VorObject::LEFT, true, true}, {a.get(), VorObject::UP, false, true},
                              {a.get(), VorObject::DOWN, false, true}, {b.get(), VorObject::LEFT, false, true},
                              {b.get(), VorObject::RIGHT, false, true}};
        for (const Case& c : cases) {
            c.sprite->set_facing(c.direction);
            EXPECT_EQ(c.sprite->facing, c.direction);
            EXPECT_EQ(c.sprite->flipX, c.flipX);
            EXPECT_EQ(c.sprite->flipY, c.flipY);
        }

        a->destroy();
        a->set_flipX(false);
        a->set_facing(VorObject::LEFT);
        EXPECT_TRUE(a->flipX);
        EXPECT_EQ(VorSprite::facingFlipSpriteCount(), tableBefore + 2);
        b.reset();
        EXPECT_EQ(VorSprite::facingFlipSpriteCount(), tableBefore + 1);
    }
    EXPECT_EQ(VorSprite::facingFlipSpriteCount(), tableBefore);
}

// Reflected fields moved in the sprite's layout still read and write by name.
TEST_F(VorSpriteTest, ReorderedFieldsReadAndWriteByName) {
    auto s = square();
    s->setField("frameWidth", Value(12));
    EXPECT_EQ(s->frameWidth, 12);
    s->setField("dirty", Value(false));
    EXPECT_FALSE(s->dirty);
    s->setField("_facingVerticalMult", Value(-1));
    EXPECT_EQ(s->getField("_facingVerticalMult").asInt(), -1);
    s->setField("_cosAngle", Value(0.5));
    EXPECT_EQ(s->_cosAngle, 0.5);
    EXPECT_EQ(s->getField("_halfSize").asObject(), s->_halfSize);
    s->setField("ID", Value(77));
    EXPECT_EQ(s->ID, 77);
    s->setField("collisonXDrag", Value(false));
    EXPECT_FALSE(s->collisonXDrag);
    s->setProperty("alpha", Value(0.25));
    EXPECT_EQ(s->alpha, 0.25);
    if constexpr (sizeof(void*) == 8) {
        EXPECT_LE(sizeof(VorSprite), 760u);
    }
}
