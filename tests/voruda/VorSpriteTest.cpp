#include "voruda/VorSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorPartBlock.h"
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

// A sprite let go without destroy is no longer a user of its graphic: the picture stays in the
// cache for the next sprite that asks for it, and the cache's next clear takes it out once no
// one uses it (before, it kept it for good).
TEST_F(VorSpriteTest, ASpriteLetGoWithoutDestroyLeavesItsGraphicToTheCache) {
    auto a = square();
    auto b = square();
    const auto key = a->graphic->key;
    ASSERT_TRUE(key);
    const std::weak_ptr<voruda::graphics::VorGraphic> graphic = a->graphic;
    a.reset();
    ASSERT_FALSE(graphic.expired());
    EXPECT_EQ(graphic.lock()->get_useCount(), 1);
    VorG::bitmap->clearCache();
    EXPECT_TRUE(VorG::bitmap->get(key)) << "still used by the other sprite";
    b.reset();
    EXPECT_TRUE(VorG::bitmap->get(key)) << "nothing is taken out at the moment a sprite is let go";
    EXPECT_EQ(graphic.lock()->get_useCount(), 0);
    auto c = square();
    EXPECT_EQ(c->graphic, graphic.lock()) << "the next sprite finds it";
    c->destroy();
    c.reset();
    VorG::bitmap->clearCache();
    EXPECT_FALSE(VorG::bitmap->get(key));
    // Destroyed first, then let go: counted out once only.
    auto d = square();
    auto e = square();
    auto shared = d->graphic;
    d->destroy();
    d.reset();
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
        // The sprite (with its own storage's pointer and extent), and that storage: the
        // object's seven points and rectangle and its own four points.
        EXPECT_LE(sizeof(VorSprite), 776u);
        EXPECT_LE(s->ownStorageBytes(), 11 * 80u + 96u);
    }
}

// ---- The sprite's own storage ----

// The same sprite with every point from the pool: the plain way the own storage stands in for.
class PooledPointsSprite : public VorSprite {
    RUNTIME_CLASS(PooledPointsSprite)
public:
    std::size_t ownStorageBytes() const override { return 0; }
};

runtime::ClassInfo& PooledPointsSprite::staticClassInfo() {
    static runtime::ClassInfo info("tests.PooledPointsSprite", &VorSprite::staticClassInfo());
    return info;
}

// The points a sprite makes for itself, as the fields hold them.
std::vector<Ref<VorPoint>> ownPoints(const VorSprite& s) {
    return {s._point,       s.last,   s.scrollFactor, s.velocity, s.acceleration, s.drag,
            s.maxVelocity, s.offset, s.origin,       s.scale,    s._halfSize};
}

TEST_F(VorSpriteTest, HeldOwnPointsOutliveTheSpriteAndItsStorageGoesWithTheLast) {
    const std::size_t live = voruda::util::VorPartBlock::liveCount();
    auto s = square(3, 4);
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live + 1);
    std::vector<Ref<VorPoint>> points = ownPoints(*s);
    for (const auto& p : points) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->_partOfObject);
        EXPECT_EQ(typeid(*p), typeid(VorPoint));
    }
    // Distinct objects, each its own.
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) EXPECT_NE(points[i], points[j]);
    EXPECT_EQ(s->last->x, 3);
    EXPECT_EQ(s->maxVelocity->y, 10000);
    EXPECT_EQ(s->scale->x, 1);
    Ref<VorPoint> held = s->velocity;
    Ref<VorRect> heldRect = s->_rect;
    points.clear();
    s->destroy();
    EXPECT_FALSE(s->velocity || s->scale || s->_rect);
    // Marked put, as before, yet not in the pools (the frame copy's own points and rectangles
    // still go back there).
    EXPECT_TRUE(held->_inPool && heldRect->_inPool);
    for (int32_t i = 0; i < VorPoint::_pool().length(); ++i) EXPECT_NE(VorPoint::_pool()._pool[i], held);
    for (int32_t i = 0; i < VorRect::_pool().length(); ++i) EXPECT_NE(VorRect::_pool()._pool[i], heldRect);
    s.reset();
    // The held ones keep the storage and stay usable (AddressSanitizer watches the reads).
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live + 1);
    held->set(7, 8);
    heldRect->set(1, 2, 3, 4);
    EXPECT_EQ(held->x + held->y, 15);
    EXPECT_EQ(heldRect->get_right(), 4);
    held.reset();
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live + 1);
    heldRect.reset();
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live);
    // Storage nobody holds goes at destroy, while the sprite itself is still referenced.
    auto t = square();
    t->destroy();
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live);
}

TEST_F(VorSpriteTest, AnOwnPointReplacedByAssignmentIsUsedFromThenOn) {
    auto s = square(0, 0);
    Ref<VorPoint> old = s->velocity;
    s->velocity = VorPoint::get(20, -10);
    old->set(1000, 1000);
    s->update(0.5);
    EXPECT_EQ(s->x, 10);
    EXPECT_EQ(s->y, -5);
    EXPECT_EQ(old->x, 1000);
    // A replacing point of another class keeps its setters in the step.
    int calls = 0;
    s->last = make<voruda::math::VorCallbackPoint>([&](VorPoint&) { ++calls; });
    s->update(0.5);
    EXPECT_EQ(calls, 3);  // x, y and the set
    EXPECT_EQ(s->last->x, 10);
    // Given back, the own point is the sprite's again, and still its own.
    s->velocity = old;
    s->update(0.001);
    EXPECT_EQ(s->x, 21);
    EXPECT_TRUE(old->_partOfObject);
}

TEST_F(VorSpriteTest, PuttingAnOwnPointDoesNotPoolItNorKeepTheStorage) {
    const std::size_t live = voruda::util::VorPartBlock::liveCount();
    // Counted once the sprite is made: making it may take points a full pool holds.
    auto s = square();
    const int32_t pooled = VorPoint::_pool().length();
    s->scale->put();
    s->drag->put();
    VorPoint::_pool().put(s->offset);  // the pool's own put, past the point's
    EXPECT_EQ(VorPoint::_pool().length(), pooled);
    EXPECT_TRUE(s->scale->_inPool);
    // No get hands one of them out.
    std::vector<Ref<VorPoint>> taken;
    for (int i = 0; i < pooled + 3; ++i) taken.push_back(VorPoint::get());
    for (const auto& p : taken) EXPECT_FALSE(p == s->scale || p == s->drag || p == s->offset);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) (*it)->put();
    s.reset();
    EXPECT_EQ(voruda::util::VorPartBlock::liveCount(), live);
}

TEST_F(VorSpriteTest, ACallersOwnGetAndPutKeepThePoolsOrder) {
    // The pool's order as a caller sees it, with and without sprites made and destroyed between.
    auto order = [](bool sprites) {
        std::vector<Ref<VorPoint>> mine{VorPoint::get(), VorPoint::get(), VorPoint::get()};
        for (const auto& p : mine) p->put();
        if (sprites) {
            // Objects whose points and rectangle are all their own take nothing from the pool
            // and give nothing back.
            const int32_t length = VorPoint::_pool().length();
            auto a = make<VorObject>(0, 0, 4, 4);
            auto b = make<VorSprite>(1, 2);
            a->destroy();
            b->destroy();
            b.reset();
            EXPECT_EQ(VorPoint::_pool().length(), length);
        }
        std::vector<VorPoint*> got;
        for (int i = 0; i < 3; ++i) got.push_back(VorPoint::get().get());
        std::vector<VorPoint*> expected{mine[2].get(), mine[1].get(), mine[0].get()};
        for (auto it = mine.rbegin(); it != mine.rend(); ++it) (*it)->put();
        return got == expected;
    };
    EXPECT_TRUE(order(false));
    EXPECT_TRUE(order(true));
}

// A seeded sweep: a sprite with its own storage against one whose points all come from the
// pool, the same steps on both (values written straight into the points, points replaced by
// plain and by reporting ones, position and motion steps, screen positions), compared after
// every step.
TEST_F(VorSpriteTest, OwnStorageMovesAndPlacesAsPooledPointsDo) {
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
        auto value = [&] { return static_cast<double>(pick(401) - 200) / 4; };
        std::string ownLog, pooledLog;
        auto own = square(5, 6);
        auto pooled = make<PooledPointsSprite>(5, 6);
        pooled->makeGraphic(10, 10);
        for (const auto& p : ownPoints(*pooled)) ASSERT_FALSE(p->_partOfObject);
        for (int step = 0; step < 300; ++step) {
            const int which = pick(11);
            const int action = pick(10);
            const double vx = value(), vy = value();
            for (auto* s : {static_cast<VorSprite*>(own.get()), static_cast<VorSprite*>(pooled.get())}) {
                std::string& log = s == own.get() ? ownLog : pooledLog;
                Ref<VorPoint>* fields[] = {&s->_point, &s->last,   &s->scrollFactor, &s->velocity,
                                           &s->acceleration, &s->drag, &s->maxVelocity, &s->offset,
                                           &s->origin, &s->scale,   &s->_halfSize};
                Ref<VorPoint>& field = *fields[which];
                if (action == 0) {
                    field = VorPoint::get(vx, vy);
                } else if (action == 1) {
                    auto reporting = make<voruda::math::VorCallbackPoint>(
                        [&log, which](VorPoint&) { log += std::to_string(which) + "x"; },
                        [&log, which](VorPoint&) { log += std::to_string(which) + "y"; });
                    reporting->x = vx;
                    reporting->y = vy;
                    field = reporting;
                } else if (action < 5) {
                    field->x = vx;
                    field->y = vy;
                } else if (action == 5) {
                    s->draw();
                } else {
                    s->update(1.0 / 60);
                }
                if (which == 9 || which == 10) {
                    // Keep the draw's scale and half size sane.
                    s->scale->x = 1;
                    s->scale->y = 1;
                }
            }
            ASSERT_EQ(own->x, pooled->x) << seed << " step " << step;
            ASSERT_EQ(own->y, pooled->y) << seed << " step " << step;
            ASSERT_EQ(ownLog, pooledLog) << seed << " step " << step;
            auto a = ownPoints(*own);
            auto b = ownPoints(*pooled);
            for (std::size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i]->x, b[i]->x) << seed << " step " << step << " point " << i;
                ASSERT_EQ(a[i]->y, b[i]->y) << seed << " step " << step << " point " << i;
            }
            Ref<VorPoint> sa = own->getScreenPosition();
            Ref<VorPoint> sb = pooled->getScreenPosition();
            ASSERT_EQ(sa->x, sb->x) << seed << " step " << step;
            ASSERT_EQ(sa->y, sb->y) << seed << " step " << step;
            sa->put();
            sb->put();
        }
    }
}
