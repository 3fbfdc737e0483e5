#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/PixelAssert.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorCamera;
using voruda::VorG;
using voruda::VorSprite;
using voruda::graphics::frames::VorFrameType;
using voruda::graphics::tile::VorDrawTilesItem;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

// A sprite that is never on screen, and counts the times it was asked.
class SpriteDrawNeverOnScreen : public VorSprite {
    RUNTIME_CLASS(SpriteDrawNeverOnScreen)
public:
    bool isOnScreen(const Ref<VorCamera>&) override { return ++asked, false; }
    int asked = 0;
};

runtime::ClassInfo& SpriteDrawNeverOnScreen::staticClassInfo() {
    static runtime::ClassInfo info("tests.SpriteDrawNeverOnScreen", &VorSprite::staticClassInfo());
    return info;
}

// A subclass that overrides only update, as most game sprites do: it keeps VorSprite's culling.
class SpriteDrawUpdatesOnly : public VorSprite {
public:
    void update(double elapsed) override { VorSprite::update(elapsed); }
};

// A subclass with an on-screen answer of its own (the default's, or no), counting the calls.
class SpriteDrawAsksOnScreen : public VorSprite {
public:
    bool isOnScreen(const Ref<VorCamera>& camera) override {
        return ++asked, answer && VorSprite::isOnScreen(camera);
    }
    int asked = 0;
    bool answer = true;
};

// Below that subclass, overriding nothing: its parent's answer is still the one asked.
class SpriteDrawBelowAsker : public SpriteDrawAsksOnScreen {};

// A subclass that extends draw, counting the calls.
class SpriteDrawExtendsDraw : public VorSprite {
public:
    void draw() override {
        ++calls;
        VorSprite::draw();
    }
    int calls = 0;
};

// A subclass with a frame step of its own, counting the calls.
class SpriteDrawOwnCalcFrame : public VorSprite {
public:
    void calcFrame(bool runOnCpp) override {
        ++calls;
        VorSprite::calcFrame(runOnCpp);
    }
    int calls = 0;
};

// A subclass whose on-screen answer changes the cameras while the sprite draws: it adds a
// camera to the engine's list (whose storage then moves) or gives the sprite a list of its own.
class SpriteDrawChangesCameras : public VorSprite {
public:
    bool isOnScreen(const Ref<VorCamera>& camera) override {
        ++asked;
        if (addsCamera) VorG::cameras->add(make<VorCamera>(0, 0, 40, 30, 1));
        addsCamera = false;
        if (replacesList)
            set_cameras(std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera}));
        return VorSprite::isOnScreen(camera);
    }
    int asked = 0;
    bool addsCamera = false;
    bool replacesList = false;
};

// One 480 × 270 camera at zoom 1; sprites draw into its draw stack.
class VorSpriteDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        VorG::cameras->reset();
        camera = VorG::camera;
    }
    void TearDown() override {
        // Two batches link each other (next one way, nextTyped the other): they go back to the
        // free lists before the camera is dropped.
        if (camera) camera->clearDrawStack();
        camera = nullptr;
        testsupport::endCameraGame();
    }

    static Ref<BitmapData> bitmap(int w, int h, uint32_t argb = 0xFFFFFFFFu) {
        return make<BitmapData>(w, h, true, argb);
    }
    // A 10 × 10 sprite at (100, 50) over its own opaque white graphic.
    static Ref<VorSprite> square() {
        auto s = make<VorSprite>(100, 50);
        s->loadGraphic(Value(bitmap(10, 10)));
        return s;
    }
    std::vector<Ref<VorDrawTilesItem>> batches() const {
        std::vector<Ref<VorDrawTilesItem>> out;
        for (auto item = camera->get__headOfDrawStack(); item; item = item->next)
            if (auto tiles = std::dynamic_pointer_cast<VorDrawTilesItem>(item)) out.push_back(tiles);
        return out;
    }
    // The one batch drawn since the stack was last cleared, with exactly one record.
    Ref<VorDrawTilesItem> onlyBatch() const {
        auto all = batches();
        EXPECT_EQ(all.size(), 1u);
        if (all.size() != 1) return nullptr;
        EXPECT_EQ(all[0]->get_numTiles(), 1);
        return all[0];
    }
    void drawAfresh(VorSprite& s) {
        camera->clearDrawStack();
        s.draw();
    }
    // The sprite's record drawn afresh; general: through a point of another class, which keeps
    // the draw on its general path.
    std::vector<double> recordOf(VorSprite& s, bool general) {
        if (general) s._point = make<voruda::math::VorCallbackPoint>([](VorPoint&) {});
        drawAfresh(s);
        auto batch = onlyBatch();
        if (!batch) return {};
        return std::vector<double>(batch->drawData.begin(), batch->drawData.begin() + batch->position);
    }
    // What a camera's quad batches hold, in the stack's order.
    struct DrawnBatch {
        const void* graphic;
        bool colored, offsets;
        int32_t blending;
        std::vector<double> records;
    };
    static std::vector<DrawnBatch> drawnBatches(const Ref<VorCamera>& cam) {
        std::vector<DrawnBatch> out;
        for (auto item = cam->get__headOfDrawStack(); item; item = item->next)
            if (auto tiles = std::dynamic_pointer_cast<VorDrawTilesItem>(item))
                out.push_back({tiles->graphics.get(), tiles->colored, tiles->hasColorOffsets, tiles->blending,
                               {tiles->drawData.begin(), tiles->drawData.begin() + tiles->position}});
        return out;
    }
    // The sprites drawn afresh into the cameras, once into plain points (the untransformed path
    // where it applies) or, general, into points with setters of their own (the general path).
    static std::vector<std::vector<DrawnBatch>> drawnThrough(const std::vector<Ref<VorSprite>>& sprites, bool general,
                                                             const std::vector<Ref<VorCamera>>& cameras) {
        for (const auto& cam : cameras) cam->clearDrawStack();
        for (const auto& s : sprites) {
            Ref<VorPoint> own = s->_point;
            if (general) s->_point = make<voruda::math::VorCallbackPoint>([](VorPoint&) {});
            s->draw();
            s->_point = own;
        }
        std::vector<std::vector<DrawnBatch>> out;
        for (const auto& cam : cameras) out.push_back(drawnBatches(cam));
        return out;
    }
    // Each camera's batches of one draw and of its twin: the same graphics, colour flags, blend
    // and records, bit for bit.
    static void expectSameBatches(const std::vector<std::vector<DrawnBatch>>& lean,
                                  const std::vector<std::vector<DrawnBatch>>& general) {
        ASSERT_EQ(lean.size(), general.size());
        for (std::size_t k = 0; k < lean.size(); ++k) {
            SCOPED_TRACE("camera " + std::to_string(k));
            ASSERT_EQ(lean[k].size(), general[k].size());
            for (std::size_t b = 0; b < lean[k].size(); ++b) {
                SCOPED_TRACE("batch " + std::to_string(b));
                const DrawnBatch& x = lean[k][b];
                const DrawnBatch& y = general[k][b];
                EXPECT_EQ(x.graphic, y.graphic);
                EXPECT_EQ(x.colored, y.colored);
                EXPECT_EQ(x.offsets, y.offsets);
                EXPECT_EQ(x.blending, y.blending);
                ASSERT_EQ(x.records.size(), y.records.size());
                if (x.records.empty()) continue;
                EXPECT_EQ(std::memcmp(x.records.data(), y.records.data(), x.records.size() * sizeof(double)), 0)
                    << "first values " << x.records[0] << ", " << x.records[1] << " against " << y.records[0]
                    << ", " << y.records[1];
            }
        }
    }
    // One of the three graphics of the sweeps, chosen at random: the third as a sheet of four
    // frames with an animation that plays mirrored or not (the flips it carries decide the
    // matrix).
    static void loadOneOf(VorSprite& s, const std::vector<Ref<BitmapData>>& graphics,
                          const std::function<int(int)>& below) {
        const int g = below(3);
        if (g == 2) {
            s.loadGraphic(Value(graphics[2]), true, 10, 10);
            s.animation->add("walk", std::vector<int32_t>{0, 1, 2, 3}, 10, true, below(2) == 0, below(3) == 0);
            s.animation->play(std::string("walk"));
        } else {
            s.loadGraphic(Value(graphics[std::size_t(g)]));
        }
    }
    static void expectSameBits(const std::vector<double>& a, const std::vector<double>& b) {
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0)
            << a[0] << "," << a[1] << " against " << b[0] << "," << b[1];
    }

    Ref<VorCamera> camera;
};

TEST_F(VorSpriteDrawTest, TheMatrixHandedToTheCamera) {
    struct Case {
        const char* name;
        std::function<void(VorSprite&)> setup;
        double a, b, c, d, tx, ty;
    };
    const std::vector<Case> cases = {
        {"scaled about the centre", [](VorSprite&) {}, 2, 0, 0, 2, 95, 45},
        {"a quarter turn", [](VorSprite& s) { s.set_angle(90); }, 0, 2, -2, 0, 115, 45},
        {"offset", [](VorSprite& s) { s.offset->set(3, 4); }, 2, 0, 0, 2, 92, 41},
        {"pixel perfect", [](VorSprite& s) { s.set_x(100.6), s.set_pixelPerfectRender(true); }, 2, 0, 0, 2, 95,
         45},
        {"no scroll factor",
         [this](VorSprite& s) {
             s.scrollFactor->set(0, 0);
             camera->scroll->set(50, 50);
         },
         2, 0, 0, 2, 95, 45},
        {"flipped", [](VorSprite& s) { s.set_flipX(true); }, -2, 0, 0, 2, 115, 45},
        {"baked rotation ignores the angle",
         [](VorSprite& s) {
             s.bakedRotationAngle = 22.5;
             s.set_angle(90);
         },
         2, 0, 0, 2, 95, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->scroll->set(0, 0);
        auto s = square();
        s->scale->set(2, 2);
        c.setup(*s);
        drawAfresh(*s);
        auto batch = onlyBatch();
        ASSERT_TRUE(batch);
        const auto& r = batch->drawData;
        EXPECT_NEAR(r[0], c.tx, 1e-9);
        EXPECT_NEAR(r[1], c.ty, 1e-9);
        EXPECT_EQ(r[4], 10);
        EXPECT_EQ(r[5], 10);
        EXPECT_NEAR(r[6], c.a, 1e-12);
        EXPECT_NEAR(r[7], c.b, 1e-12);
        EXPECT_NEAR(r[8], c.c, 1e-12);
        EXPECT_NEAR(r[9], c.d, 1e-12);
    }
}

// An unscaled, unturned sprite drawn into a plain point writes its record without the general
// path; a point with setters of its own takes the general path. Both give the same bits.
TEST_F(VorSpriteDrawTest, AnUntransformedRecordIsTheGeneralPathsBitForBit) {
    struct Case {
        const char* name;
        std::function<void(VorSprite&)> setup;
    };
    const std::vector<Case> cases = {
        {"plain", [](VorSprite&) {}},
        {"offset and origin", [](VorSprite& s) { s.offset->set(3.25, -4.5), s.origin->set(0.1, 7.3); }},
        {"fractional, pixel perfect", [](VorSprite& s) { s.set_x(100.6), s.set_pixelPerfectRender(true); }},
        {"fractional, not pixel perfect", [](VorSprite& s) { s.set_x(100.6), s.set_y(3.3), s.pixelPerfectPosition = false; }},
        {"camera pixel perfect", [this](VorSprite& s) { s.set_y(50.7), camera->pixelPerfectRender = true; }},
        {"scrolled, half scroll factor",
         [this](VorSprite& s) {
             s.scrollFactor->set(0.5, 0.3);
             camera->scroll->set(12.1, 7.7);
         }},
        {"flipped", [](VorSprite& s) { s.set_flipX(true), s.set_flipY(true); }},
        {"baked rotation ignores the angle", [](VorSprite& s) { s.bakedRotationAngle = 22.5, s.set_angle(90); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> records[2];
        for (int general = 0; general < 2; ++general) {
            camera->scroll->set(0, 0);
            camera->pixelPerfectRender = false;
            auto s = square();
            c.setup(*s);
            records[general] = recordOf(*s, general);
        }
        expectSameBits(records[0], records[1]);
    }
}

// The untransformed path uses the frame's stored matrix when the flips asked of prepareMatrix
// (the sprite's, the animation's and the frame's own taken together) equal the frame's own, and
// prepareMatrix otherwise: every combination of the three gives the general path's record.
TEST_F(VorSpriteDrawTest, EveryFlipCombinationGivesTheGeneralPathsRecord) {
    for (int bits = 0; bits < 64; ++bits) {
        const bool sprite[2] = {(bits & 1) != 0, (bits & 2) != 0};
        const bool played[2] = {(bits & 4) != 0, (bits & 8) != 0};
        const bool own[2] = {(bits & 16) != 0, (bits & 32) != 0};
        SCOPED_TRACE("sprite " + std::to_string(sprite[0]) + std::to_string(sprite[1]) + ", animation " +
                     std::to_string(played[0]) + std::to_string(played[1]) + ", frame " +
                     std::to_string(own[0]) + std::to_string(own[1]));
        std::vector<double> records[2];
        for (int general = 0; general < 2; ++general) {
            auto s = make<VorSprite>(100, 50);
            s->loadGraphic(Value(bitmap(20, 10)), true, 10, 10);
            s->animation->add("run", {1, 0}, 30, true, played[0], played[1]);
            s->animation->play("run");
            s->set_flipX(sprite[0]);
            s->set_flipY(sprite[1]);
            ASSERT_TRUE(s->_frame);
            s->_frame->flipX = own[0];
            s->_frame->flipY = own[1];
            records[general] = recordOf(*s, general);
        }
        expectSameBits(records[0], records[1]);
    }
}

// A subclass may answer the on-screen question itself: its answer is asked and kept.
TEST_F(VorSpriteDrawTest, ASubclassesOnScreenAnswerIsAsked) {
    auto s = make<SpriteDrawNeverOnScreen>(100, 50);
    s->loadGraphic(Value(bitmap(10, 10)));
    drawAfresh(*s);
    EXPECT_EQ(s->asked, 1);
    EXPECT_TRUE(batches().empty());
}

// Scenes of sprites drawn through two cameras into plain points (the untransformed path and the
// culling without the virtual call) and again into points with setters of their own (the
// general path): every camera's batches hold the same records bit for bit, with the same
// colour flags, graphics and record counts, and a subclass's own isOnScreen is asked on both.
TEST_F(VorSpriteDrawTest, LeanRecordsAreTheGeneralPathsBitForBitAcrossCameras) {
    using voruda::math::VorCallbackPoint;
    auto other = make<VorCamera>(0, 0, 200, 150, 1);
    const voruda::VorCameraList both =
        std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera, other});
    const auto graphicA = bitmap(10, 10);
    const auto graphicB = bitmap(12, 6, 0xFF00FF00u);
    auto settable = [](double x, double y) {
        auto p = make<VorCallbackPoint>([](VorPoint&) {});
        p->x = x, p->y = y;
        return p;
    };
    struct Case {
        const char* name;
        // The scene's sprites, each set up; the fixture gives them both cameras.
        std::function<std::vector<Ref<VorSprite>>()> scene;
        int asked;  // isOnScreen calls a scene's askers see in one draw
    };
    auto one = [&](std::function<Ref<VorSprite>()> make1) {
        return [make1] { return std::vector<Ref<VorSprite>>{make1()}; };
    };
    auto at = [&](Ref<VorSprite> s, double x, double y) {
        s->loadGraphic(Value(graphicA));
        s->set_x(x), s->set_y(y);
        return s;
    };
    const std::vector<Case> cases = {
        {"plain", one([&] { return at(make<VorSprite>(), 100, 50); }), 0},
        {"subclass keeping the culling",
         one([&] { return at(make<SpriteDrawUpdatesOnly>(), 100, 50); }), 0},
        {"subclass keeping the culling, off both cameras",
         one([&] { return at(make<SpriteDrawUpdatesOnly>(), -40, 50); }), 0},
        {"subclass keeping the culling, on the first camera only",
         one([&] { return at(make<SpriteDrawUpdatesOnly>(), 400.5, 200.25); }), 0},
        {"own isOnScreen, yes", one([&] { return at(make<SpriteDrawAsksOnScreen>(), 100, 50); }),
         2},
        {"own isOnScreen, no", one([&] {
             auto s = make<SpriteDrawAsksOnScreen>();
             s->answer = false;
             return at(s, 100, 50);
         }),
         2},
        {"below an own isOnScreen, no", one([&] {
             auto s = make<SpriteDrawBelowAsker>();
             s->answer = false;
             return at(s, 100, 50);
         }),
         2},
        {"points with setters, scroll factor", one([&] {
             auto s = at(make<SpriteDrawUpdatesOnly>(), 100.3, 40.6);
             s->offset = settable(2.5, -1.25);
             s->origin = settable(3.75, 0.5);
             s->scale = settable(1, 1);
             s->scrollFactor = settable(0.5, 0.25);
             return s;
         }),
         0},
        {"flips and facing", one([&] {
             auto s = at(make<SpriteDrawUpdatesOnly>(), 100, 50);
             s->setFacingFlip(VorSprite::LEFT, true, false);
             s->set_facing(VorSprite::LEFT);
             s->set_flipY(true);
             return s;
         }),
         0},
        {"not pixel perfect", one([&] {
             auto s = at(make<VorSprite>(), 100.6, 50.3);
             s->pixelPerfectPosition = false;
             return s;
         }),
         0},
        {"pixel perfect render", one([&] {
             auto s = at(make<SpriteDrawUpdatesOnly>(), 100.6, 50.3);
             s->pixelPerfectPosition = false;
             s->set_pixelPerfectRender(true);
             return s;
         }),
         0},
        {"colour transform and alpha", one([&] {
             auto s = at(make<SpriteDrawUpdatesOnly>(), 100, 50);
             s->setColorTransform(0.5, 0.75, 1, 0.25, 10, 0, 0, 0);
             return s;
         }),
         0},
        {"alpha only", one([&] {
             auto s = at(make<VorSprite>(), 100, 50);
             s->set_alpha(0.375);
             return s;
         }),
         0},
        {"scaled subclass (the general path on both sides)", one([&] {
             auto s = at(make<SpriteDrawUpdatesOnly>(), 100, 50);
             s->scale->set(2, 1.5);
             return s;
         }),
         0},
        {"batches broken by another graphic",
         [&] {
             auto a = at(make<VorSprite>(), 10, 10);
             auto b = at(make<SpriteDrawUpdatesOnly>(), 20, 20);
             b->loadGraphic(Value(graphicB));
             auto c = at(make<SpriteDrawAsksOnScreen>(), 30.5, 30);
             auto d = at(make<SpriteDrawUpdatesOnly>(), 40, 40);
             d->set_color(0xFF8000);
             return std::vector<Ref<VorSprite>>{a, b, c, d};
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<DrawnBatch>> drawn[2];
        for (int general = 0; general < 2; ++general) {
            camera->scroll->set(3.5, 0);
            other->scroll->set(120.25, 90.5);
            other->pixelPerfectRender = true;
            auto sprites = c.scene();
            camera->clearDrawStack();
            other->clearDrawStack();
            int asked = 0;
            for (auto& s : sprites) {
                s->set_cameras(both);
                if (general) s->_point = make<VorCallbackPoint>([](VorPoint&) {});
                s->draw();
                if (auto asker = std::dynamic_pointer_cast<SpriteDrawAsksOnScreen>(s))
                    asked += asker->asked;
            }
            EXPECT_EQ(asked, c.asked);
            for (const auto& cam : {camera, other}) drawn[general].push_back(drawnBatches(cam));
        }
        expectSameBatches(drawn[0], drawn[1]);
    }
    other->clearDrawStack();
}

// The untransformed draw (the frame's own matrix moved, written by the sprite into the batch in
// progress, record::appendToCurrent) held to the general draw over seeded random scenes: the
// same sprites are drawn step after step, each step after a random change, once into plain
// points (the fast path where it applies, writing over the last step's records) and once into
// points with setters of their own (the general path, computed afresh), through two cameras;
// every camera's batches must hold the same records bit for bit, with the same graphics, colour
// flags and blend.
TEST_F(VorSpriteDrawTest, TheUntransformedDrawIsTheGeneralOneOverRandomScenes) {
    using voruda::math::VorCallbackPoint;
    auto other = make<VorCamera>(0, 0, 200, 150, 1);
    const voruda::VorCameraList both =
        std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera, other});
    const std::vector<Ref<BitmapData>> graphics = {bitmap(10, 10), bitmap(12, 6, 0xFF00FF00u), bitmap(40, 10)};
    auto drawAll = [&](std::vector<Ref<VorSprite>>& sprites, bool general) {
        return drawnThrough(sprites, general, {camera, other});
    };
    int64_t records = 0, steps = 0;
    for (uint64_t seed : {1u, 69u, 20261217u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        auto part = [&] { return std::vector<double>{0, 0.25, 0.5, 0.75, 0.3, 0.6}[std::size_t(below(6))]; };
        std::vector<Ref<VorSprite>> sprites;
        auto makeSprite = [&] {
            Ref<VorSprite> s;
            switch (below(3)) {
                case 0: s = make<VorSprite>(); break;
                case 1: s = make<SpriteDrawUpdatesOnly>(); break;
                default: s = make<SpriteDrawAsksOnScreen>(); break;
            }
            loadOneOf(*s, graphics, below);
            s->set_x(below(480) + part()), s->set_y(below(270) + part());
            s->set_cameras(both);
            return s;
        };
        // One random change to the sprite: each of what the record is made of, in turn, through
        // its setter or written directly where the field is open to callers.
        auto change = [&](VorSprite& s) {
            switch (below(24)) {
                case 0: s.set_x(below(500) - 10 + part()); break;
                case 1: s.set_y(below(290) - 10 + part()); break;
                case 2: s.offset->set(below(5) - 2 + part(), below(5) - 2 + part()); break;
                case 3: s.origin->set(below(10) + part(), below(10) + part()); break;
                case 4: s.set_flipX(!s.flipX); break;
                case 5: s.set_flipY(!s.flipY); break;
                case 6: s.pixelPerfectPosition = !s.pixelPerfectPosition; break;
                case 7: s.set_pixelPerfectRender(below(2) == 0); break;
                case 8: s.scrollFactor->set(below(3) * 0.5, below(3) * 0.5); break;
                case 9: s.scale->set(below(4) == 0 ? 2 : 1, below(4) == 0 ? 0.5 : 1); break;
                case 10: s.set_angle(below(4) == 0 ? 30 : 0); break;
                case 11: s.set_alpha(std::vector<double>{1, 0.5, 0.25, 0}[std::size_t(below(4))]); break;
                case 12:
                    if (below(2)) s.setColorTransform(0.5 * below(3), 1, 0.75, 1, below(2) * 10.0, 0, 0, 0);
                    else s.set_color(below(2) ? 0xFFFFFF : 0x8040FF);
                    break;
                case 13:
                    s.set_blend(below(3) == 0 ? std::optional(platform::display::BlendMode::ADD) : std::nullopt);
                    break;
                case 14:
                    if (s.animation && s.numFrames > 1) s.animation->set_frameIndex(below(4));
                    else s.set_antialiasing(!s.antialiasing);
                    break;
                case 15:
                    if (below(2)) {
                        s.setFacingFlip(VorSprite::LEFT, true, false);
                        s.set_facing(below(2) ? VorSprite::LEFT : VorSprite::RIGHT);
                    } else {
                        s.bakedRotationAngle = below(2) ? 22.5 : 0;
                    }
                    break;
                case 16: s.angle = below(4) == 0 ? 30 : 0; break;
                case 17: s.alpha = below(3) == 0 ? 0 : 1; break;
                case 18:
                    if (below(2)) s.flipX = !s.flipX;
                    else s.flipY = !s.flipY;
                    break;
                case 19:
                    if (below(2)) s.scale->x = below(3) == 0 ? 2 : 1;
                    else s.offset->y = below(5) - 2 + part();
                    break;
                case 20:
                    if (s.colorTransform) s.colorTransform->redMultiplier = below(2) ? 1 : 0.5;
                    break;
                case 21:
                    if (below(2)) s._angleChanged = true;
                    else s.set_useFramePixels(!s.useFramePixels);
                    break;
                case 22:
                    if (s.animation && s.animation->_curAnim) {
                        if (below(2)) s.animation->_curAnim->flipX = !s.animation->_curAnim->flipX;
                        else s.animation->_curAnim->flipY = !s.animation->_curAnim->flipY;
                    } else {
                        s.origin->x = below(10) + part();
                    }
                    break;
                case 23:
                    if (below(3) == 0) s._cameras = nullptr;
                    else s.set_cameras(both);
                    break;
            }
        };
        for (int i = 0; i < 6; ++i) sprites.push_back(makeSprite());
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int what = below(10);
            if (what == 0 && sprites.size() < 14) sprites.push_back(makeSprite());
            else if (what == 1 && sprites.size() > 1) sprites.erase(sprites.begin() + below(int(sprites.size())));
            else if (what == 2) camera->scroll->set(below(20) + part(), below(10) + part());
            else if (what == 3) other->scroll->set(100 + below(40) + part(), 80 + below(20));
            else if (what == 4) camera->pixelPerfectRender = !camera->pixelPerfectRender;
            else change(*sprites[std::size_t(below(int(sprites.size())))]);
            const auto lean = drawAll(sprites, false);
            const auto general = drawAll(sprites, true);
            ++steps;
            for (const auto& batches : lean)
                for (const DrawnBatch& b : batches) records += int64_t(b.records.size());
            expectSameBatches(lean, general);
        }
        for (auto& s : sprites) s->destroy();
    }
    EXPECT_EQ(steps, 240);
    EXPECT_GT(records, 10000);
    other->clearDrawStack();
}

// The first draw reads the class facts and then draws: a class that extends draw is still
// drawn once that frame, by each kind of the sprite's first frame.
TEST_F(VorSpriteDrawTest, AClassExtendingDrawIsDrawnOnceOnItsFirstFrame) {
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain" : "scaled");
        auto s = make<SpriteDrawExtendsDraw>(100, 50);
        s->loadGraphic(Value(bitmap(10, 10)));
        if (!plain) s->scale->set(2, 1);
        camera->clearDrawStack();
        voruda::VorBasic& basic = *s;
        basic.draw();
        EXPECT_EQ(s->calls, 1);
        EXPECT_TRUE(onlyBatch());
        s->destroy();
    }
}

// The plain draw's proof is made on the bits of the fields it reads: the sweep writes each of
// them directly at the values where those bits change (zeros of either sign, denormals, NaN, the
// neighbours of 1, a baked turn), lets go of the points or gives the sprite one of its own from
// elsewhere or an offset to put back, writes the flips of the sprite and of its animation, the
// class facts' classes (their own culling or frame step), and runs three cameras, one of which
// floors or is hidden at random, over three graphics and blends that break the batch between
// sprites. Every step draws the sprites the plain way and through the general path (a point of
// another class) and compares each camera's batches and every sprite's point and matrix after
// its draw, bit for bit.
TEST_F(VorSpriteDrawTest, ThePlainDrawsProofHoldsOnTheEdgesOfTheFieldsItReads) {
    using voruda::math::VorCallbackPoint;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::vector<double> nearOne = {1, 1, 1, -1, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), nan, 0, -0.0, tiny};
    const std::vector<double> nearZero = {0, 0, 0, -0.0, tiny, -tiny, nan, 30, -0.0};
    auto other = make<VorCamera>(0, 0, 200, 150, 1);
    auto third = make<VorCamera>(0, 0, 120, 90, 1);
    const voruda::VorCameraList all =
        std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera, other, third});
    const std::vector<Ref<VorCamera>> cameras = {camera, other, third};
    const std::vector<Ref<BitmapData>> graphics = {bitmap(10, 10), bitmap(12, 6, 0xFF00FF00u), bitmap(40, 10)};
    struct Drawn {
        std::vector<std::vector<DrawnBatch>> batches;
        std::vector<std::vector<uint64_t>> after;  // each sprite's point and matrix, as bits
    };
    std::vector<Ref<VorSprite>> sprites;
    std::vector<char> weakOffset;
    // The offsets drawn this step: a weak offset goes back to the pool at the draw, so each draw
    // is given a new one at the same place.
    std::vector<std::pair<double, double>> offsets;
    auto drawAll = [&](bool general) {
        for (const auto& cam : cameras) cam->clearDrawStack();
        Drawn out;
        for (std::size_t k = 0; k < sprites.size(); ++k) {
            VorSprite& s = *sprites[k];
            if (weakOffset[k] && s.offset) s.offset = VorPoint::weak(offsets[k].first, offsets[k].second);
            Ref<VorPoint> own = s._point;
            // A weak offset is put back by the draws into a plain point only (a point with
            // setters takes the offset through subtractPoint): its twin draws into a plain point
            // from elsewhere, which the full draw takes.
            if (general && own)
                s._point = weakOffset[k] ? make<VorPoint>() : Ref<VorPoint>(make<VorCallbackPoint>([](VorPoint&) {}));
            if (s._point) s._point->x = -777.25, s._point->y = 3e300;
            s._matrix.setTo(1.5, -2.5, 3.5, nan, 1e-300, -0.0);
            s.draw();
            auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
            const voruda::math::VorMatrix& m = s._matrix;
            std::vector<uint64_t> after{bits(m.a), bits(m.b), bits(m.c), bits(m.d), bits(m.tx), bits(m.ty)};
            if (s._point) after.push_back(bits(s._point->x)), after.push_back(bits(s._point->y));
            // A weak offset is put back at the first camera drawn through; the pool may hand it
            // out again, so the sprite is given a point of its own at the same place.
            if (s.offset) after.push_back(s.offset->_weak);
            if (weakOffset[k] && s.offset) s.offset = make<VorPoint>(offsets[k].first, offsets[k].second);
            out.after.push_back(after);
            s._point = own;
        }
        for (const auto& cam : cameras) out.batches.push_back(drawnBatches(cam));
        return out;
    };
    int64_t records = 0, steps = 0;
    for (uint64_t seed : {5u, 93u, 20261225u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        auto pick = [&](const std::vector<double>& values) { return values[std::size_t(below(int(values.size())))]; };
        auto makeSprite = [&] {
            Ref<VorSprite> s;
            switch (below(4)) {
                case 0: s = make<VorSprite>(); break;
                case 1: s = make<SpriteDrawOwnCalcFrame>(); break;
                case 2: s = make<SpriteDrawAsksOnScreen>(); break;
                default: s = make<SpriteDrawUpdatesOnly>(); break;
            }
            loadOneOf(*s, graphics, below);
            s->set_x(below(300) - 20 + 0.25 * below(4)), s->set_y(below(200) - 20 + 0.5 * below(2));
            if (below(4)) s->set_cameras(all);
            sprites.push_back(s);
            weakOffset.push_back(0);
        };
        auto change = [&](std::size_t k) {
            VorSprite& s = *sprites[k];
            switch (below(17)) {
                case 0: s.angle = pick(nearZero); break;
                case 1: s.bakedRotationAngle = pick(nearZero); break;
                case 2:
                    if (s.scale) (below(2) ? s.scale->x : s.scale->y) = pick(nearOne);
                    break;
                case 3: s.alpha = pick({1, 0.5, 0, -0.0, tiny, nan}); break;
                case 4: s._angleChanged = !s._angleChanged; break;
                case 5:
                    if (below(2)) s.flipX = !s.flipX;
                    else s.flipY = !s.flipY;
                    break;
                case 6:
                    if (s.animation && s.animation->_curAnim) {
                        bool& flip = below(2) ? s.animation->_curAnim->flipX : s.animation->_curAnim->flipY;
                        flip = !flip;
                    }
                    break;
                case 7: {
                    // One of the points let go of, given back, or replaced by one from elsewhere.
                    Ref<VorPoint>* points[] = {&s._point, &s.offset, &s.origin, &s.scale};
                    Ref<VorPoint>& which = *points[below(4)];
                    const int how = below(3);
                    if (how == 0) which = nullptr;
                    else if (how == 1 || !which) which = make<VorPoint>(below(3) == 0 ? 1.0 : 0.5 * below(3), 1.0);
                    else which = make<VorPoint>(which->x, which->y);
                    if (&which == &s.scale && which && below(2)) which->set(1, 1);
                    break;
                }
                case 8: weakOffset[k] = !weakOffset[k]; break;
                case 9: s.pixelPerfectPosition = !s.pixelPerfectPosition; break;
                case 10: s.pixelPerfectRender = below(3) == 0 ? std::optional<bool>() : std::optional(below(2) == 0); break;
                case 11:
                    s.set_blend(below(3) == 0 ? std::optional(platform::display::BlendMode::ADD) : std::nullopt);
                    break;
                case 12:
                    if (below(2)) s.setColorTransform(below(2) ? 1 : 0.5, 1, 1, pick({1, 0.5, 0}), pick({0, -0.0, tiny}), 0, 0, 0);
                    else s.colorTransform = std::nullopt;
                    break;
                case 13:
                    if (below(2)) s.set_x(below(300) - 20 + 0.25 * below(4));
                    else s.offset ? s.offset->set(below(3) - 1 + 0.5 * below(2), below(3) - 1) : nullptr;
                    break;
                case 14: s.scrollFactor = below(4) == 0 ? nullptr : make<VorPoint>(0.5 * below(3), 1); break;
                case 15:
                    if (below(3) == 0) s._cameras = nullptr;
                    else s.set_cameras(all);
                    break;
                case 16: {
                    // The on-screen test's inputs at the values its comparisons turn on.
                    const double edge = pick({nan, std::numeric_limits<double>::infinity(), -0.0, 1e308, -1e308});
                    if (below(2)) (below(2) ? s.x : s.y) = edge;
                    else if (s.offset) (below(2) ? s.offset->x : s.offset->y) = edge;
                    break;
                }
            }
        };
        for (int i = 0; i < 6; ++i) makeSprite();
        for (int step = 0; step < 160; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int what = below(12);
            if (what == 0 && sprites.size() < 12) makeSprite();
            else if (what == 1 && sprites.size() > 1) {
                const std::size_t k = std::size_t(below(int(sprites.size())));
                sprites[k]->destroy();
                sprites.erase(sprites.begin() + std::ptrdiff_t(k));
                weakOffset.erase(weakOffset.begin() + std::ptrdiff_t(k));
            } else if (what == 2) third->pixelPerfectRender = !third->pixelPerfectRender;
            else if (what == 3) third->visible = !third->visible;
            else if (what == 4) camera->scroll->set(below(20) + 0.5 * below(2), below(10));
            else change(std::size_t(below(int(sprites.size()))));
            offsets.clear();
            for (const auto& s : sprites)
                offsets.emplace_back(s->offset ? s->offset->x : 0, s->offset ? s->offset->y : 0);
            const Drawn lean = drawAll(false);
            const Drawn general = drawAll(true);
            ++steps;
            for (const auto& batches : lean.batches)
                for (const DrawnBatch& b : batches) records += int64_t(b.records.size());
            expectSameBatches(lean.batches, general.batches);
            for (std::size_t k = 0; k < sprites.size(); ++k) {
                SCOPED_TRACE("sprite " + std::to_string(k));
                EXPECT_EQ(lean.after[k], general.after[k]);
            }
        }
        for (auto& s : sprites) s->destroy();
        sprites.clear();
        weakOffset.clear();
    }
    EXPECT_EQ(steps, 480);
    EXPECT_GT(records, 5000);
    other->clearDrawStack();
    third->clearDrawStack();
}

// Sprites at whole positions on the lattice around each view's edges (one pixel before, on and
// past each edge, for both cameras), with whole offsets and scrolls and scroll factors of a
// half: the untransformed draw culls exactly as the general one, edges included.
TEST_F(VorSpriteDrawTest, TheUntransformedDrawCullsAsTheGeneralOneOnTheViewEdges) {
    auto other = make<VorCamera>(0, 0, 200, 150, 1);
    const voruda::VorCameraList both =
        std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera, other});
    const std::vector<Ref<BitmapData>> graphics = {bitmap(10, 10), bitmap(12, 6, 0xFF00FF00u), bitmap(40, 10)};
    std::mt19937 random(1217);
    auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    int64_t drawn = 0, culled = 0;
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        camera->scroll->set(below(41) - 20, below(41) - 20);
        other->scroll->set(100 + below(40), 80 + below(20));
        auto s = make<VorSprite>();
        const int g = below(3);
        if (g == 2) s->loadGraphic(Value(graphics[2]), true, 10, 10);
        else s->loadGraphic(Value(graphics[std::size_t(g)]));
        s->set_cameras(both);
        s->offset->set(below(5) - 2, below(5) - 2);
        s->scrollFactor->set(below(3) * 0.5, below(3) * 0.5);
        const std::vector<Ref<VorSprite>> sprites{s};
        const VorCamera& view = below(2) ? *camera : *other;
        const double w = s->frameWidth, h = s->frameHeight;
        for (double ex : {-w, double(view.get_width())})
            for (double ey : {-h, double(view.get_height())})
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        SCOPED_TRACE("at " + std::to_string(ex + dx) + ", " + std::to_string(ey + dy));
                        s->set_x(ex + dx + s->offset->x + view.scroll->x * s->scrollFactor->x);
                        s->set_y(ey + dy + s->offset->y + view.scroll->y * s->scrollFactor->y);
                        const auto lean = drawnThrough(sprites, false, {camera, other});
                        expectSameBatches(lean, drawnThrough(sprites, true, {camera, other}));
                        const bool inView = std::any_of(lean.begin(), lean.end(), [](const auto& batches) {
                            return !batches.empty();
                        });
                        ++(inView ? drawn : culled);
                    }
        s->destroy();
    }
    EXPECT_GT(drawn, 300);
    EXPECT_GT(culled, 300);
    other->clearDrawStack();
}

// The batch a sprite draws into from frame to frame counts a change in its revision exactly when
// one of its record's values changed: an unchanged frame keeps the revision, a moved, faded,
// flipped or re-framed one raises it. Each frame renders the batch, as the camera does.
TEST_F(VorSpriteDrawTest, TheRevisionMovesExactlyWhenARecordChanges) {
    auto s = make<SpriteDrawUpdatesOnly>();
    s->loadGraphic(Value(bitmap(40, 10)), true, 10, 10);
    s->set_x(100), s->set_y(50);
    s->pixelPerfectPosition = true;
    drawAfresh(*s);
    auto batch = onlyBatch();
    ASSERT_TRUE(batch);
    batch->render(*make<platform::display::Graphics>(), false);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool changed;
    };
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"nothing again", [] {}, false},
        {"moved a pixel", [&] { s->set_x(101); }, true},
        {"moved by less than a pixel (pixel perfect)", [&] { s->set_x(101.25); }, false},
        {"faded", [&] { s->set_alpha(0.5); }, true},
        {"flipped", [&] { s->set_flipX(true); }, true},
        {"another frame", [&] { s->animation->set_frameIndex(2); }, true},
        {"the camera scrolled", [&] { camera->scroll->set(1, 0); }, true},
        {"nothing at the end", [] {}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const uint64_t before = batch->drawData.revision();
        drawAfresh(*s);
        ASSERT_EQ(onlyBatch(), batch);
        batch->render(*make<platform::display::Graphics>(), false);
        EXPECT_EQ(batch->drawData.revision() != before, step.changed);
    }
}

// The draw holds the camera list and each camera while it asks a subclass whether it is on
// screen: the answer may add a camera (the list's storage moves) or give the sprite another
// list. On both paths (untransformed and scaled) the camera asked is the one drawn into, and
// the sanitizer finds no read of the list's old storage.
TEST_F(VorSpriteDrawTest, CamerasChangedWhileTheSpriteAsksAreHeldForTheDraw) {
    struct Case {
        const char* name;
        bool scaled, adds, replaces, ownList;
    };
    const Case cases[] = {
        {"a camera added, untransformed", false, true, false, false},
        {"a camera added, scaled", true, true, false, false},
        {"another list, untransformed", false, false, true, true},
        {"another list, scaled", true, false, true, true},
        {"both", true, true, true, true},
    };
    auto onlyTheFixturesCamera = [] {
        while (VorG::cameras->list->size() > 1) VorG::cameras->remove(VorG::cameras->list->back(), true);
        // Full: the next camera added moves the list.
        VorG::cameras->list->shrink_to_fit();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onlyTheFixturesCamera();
        ASSERT_EQ(VorG::cameras->list->capacity(), 1u);
        auto s = make<SpriteDrawChangesCameras>();
        s->loadGraphic(Value(bitmap(10, 10)));
        s->set_x(100), s->set_y(50);
        if (c.scaled) s->scale->set(2, 2);
        s->addsCamera = c.adds;
        s->replacesList = c.replaces;
        if (c.ownList)
            s->set_cameras(std::make_shared<std::vector<Ref<VorCamera>>>(std::vector<Ref<VorCamera>>{camera}));
        drawAfresh(*s);
        // A camera added to the list drawn through is asked about too (the sprite is not on it).
        EXPECT_EQ(s->asked, c.adds && !c.ownList ? 2 : 1);
        auto batch = onlyBatch();
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->drawData[0], c.scaled ? 95 : 100);
        s->destroy();
    }
    onlyTheFixturesCamera();
}

TEST_F(VorSpriteDrawTest, IsOnScreenIsInclusiveAndUsesACircleWhenTurned) {
    const double radius = 5 * 1.41421356237;
    struct Case {
        double x;
        double angle;
        bool onScreen;
    };
    const std::vector<Case> cases = {
        {-10, 0, true},  {-10.5, 0, false}, {480, 0, true}, {480.5, 0, false},
        // Turned: a circle of radius 5√2 around the centre (x + 5).
        {-5 - radius, 45, true}, {-5 - radius - 0.01, 45, false}, {480 + radius - 5, 45, true},
        {480 + radius - 4.99, 45, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.angle));
        auto s = square();
        s->set_x(c.x);
        s->set_angle(c.angle);
        EXPECT_EQ(s->isOnScreen(camera), c.onScreen);
        EXPECT_EQ(s->isOnScreen(), c.onScreen);
    }
    auto s = square();
    s->set_x(-30);
    drawAfresh(*s);
    EXPECT_TRUE(batches().empty());
}

TEST_F(VorSpriteDrawTest, ColourAndAlphaReachTheBatch) {
    struct Case {
        const char* name;
        std::function<void(VorSprite&)> setup;
        bool useColorTransform, colored, offsets;
        std::vector<double> multipliers;  // red, green, blue, alpha as the transform holds them
    };
    const std::vector<Case> cases = {
        {"white", [](VorSprite&) {}, false, false, false, {1, 1, 1, 1}},
        {"red", [](VorSprite& s) { s.set_color(0xFF0000); }, true, true, false, {1, 0, 0, 1}},
        {"half alpha", [](VorSprite& s) { s.set_alpha(0.5); }, true, false, false, {1, 1, 1, 0.5}},
        {"alpha above 1", [](VorSprite& s) { s.set_alpha(0.5), s.set_alpha(1.5); }, false, false, false,
         {1, 1, 1, 1}},
        {"white with an alpha byte", [](VorSprite& s) { s.set_color(voruda::util::VorColor(0xFFFFFFFFu)); }, true,
         false, false, {1, 1, 1, 1}},
        {"red offset", [](VorSprite& s) { s.setColorTransform(0.5, 1, 1, 1, 10, 0, 0, 0); }, true, true, true,
         {0.5, 1, 1, 1}},
        {"alpha offset only", [](VorSprite& s) { s.setColorTransform(1, 1, 1, 1, 0, 0, 0, 50); }, false, false,
         true, {1, 1, 1, 1}},
        {"white again keeps the offset",
         [](VorSprite& s) {
             s.setColorTransform(0.5, 1, 1, 1, 10, 0, 0, 0);
             s.set_color(0xFFFFFF);
         },
         false, false, true, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = square();
        c.setup(*s);
        EXPECT_EQ(s->useColorTransform, c.useColorTransform);
        const auto& t = *s->colorTransform;
        EXPECT_EQ((std::vector<double>{t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier}),
                  c.multipliers);
        drawAfresh(*s);
        auto batch = onlyBatch();
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->colored, c.colored);
        EXPECT_EQ(batch->hasColorOffsets, c.offsets);
        const auto& r = batch->drawData;
        if (c.colored) {
            EXPECT_EQ(r[10], c.multipliers[0]);
            EXPECT_EQ(r[11], c.multipliers[1]);
            EXPECT_EQ(r[12], c.multipliers[2]);
            EXPECT_EQ(r[13], c.multipliers[3]);
        } else {
            EXPECT_EQ(r[10], c.multipliers[3]);
        }
    }

    auto s = square();
    s->setColorTransform(0.5, 1.2, -1, 1);
    EXPECT_EQ(s->color.value, 0x80FF00);
    EXPECT_EQ(s->colorTransform->greenMultiplier, 1.2);
    EXPECT_EQ(s->colorTransform->blueMultiplier, -1);
    s->set_alpha(-1);
    EXPECT_EQ(s->alpha, 0);
}

TEST_F(VorSpriteDrawTest, NothingReachesTheCameraWhenInvisibleOrClippedAway) {
    auto s = square();
    s->set_alpha(0);
    drawAfresh(*s);
    EXPECT_TRUE(batches().empty());

    auto clipped = square();
    clipped->set_clipRect(VorRect::get(20, 20, 5, 5));
    EXPECT_EQ(clipped->_frame->type, VorFrameType::EMPTY);
    drawAfresh(*clipped);
    EXPECT_TRUE(batches().empty());

    // A camera that is hidden or gone is skipped.
    auto shown = square();
    camera->set_visible(false);
    drawAfresh(*shown);
    EXPECT_TRUE(batches().empty());
}

TEST_F(VorSpriteDrawTest, ClipRectIsRoundedInPlaceAndTakesEffectAtTheFrameChange) {
    auto s = square();
    auto clip = VorRect::get(2.4, 2.6, 5.5, 3.49);
    EXPECT_EQ(s->set_clipRect(clip), clip);
    EXPECT_EQ(s->clipRect, clip);
    EXPECT_EQ(clip->x, 2);
    EXPECT_EQ(clip->y, 3);
    EXPECT_EQ(clip->width, 6);
    EXPECT_EQ(clip->height, 3);
    EXPECT_EQ(s->_frame->frame->width, 6);
    EXPECT_EQ(s->_frame->frame->height, 3);

    clip->width = 4;
    EXPECT_EQ(s->_frame->frame->width, 6);
    s->resetFrame();
    EXPECT_EQ(s->_frame->frame->width, 4);

    s->set_clipRect(nullptr);
    EXPECT_EQ(s->_frame->frame->width, 10);
}

TEST_F(VorSpriteDrawTest, StampCopiesTheBrushIntoTheSharedGraphic) {
    for (bool blit : {true, false}) {
        SCOPED_TRACE(blit ? "blit" : "draw");
        auto target = make<VorSprite>();
        target->makeGraphic(4, 4, voruda::util::VorColor(0xFF0000FFu), true);
        if (blit) target->set_pixelPerfectRender(true);
        EXPECT_EQ(target->isSimpleRenderBlit(), blit);
        auto brush = make<VorSprite>();
        brush->makeGraphic(2, 2, voruda::util::VorColor(0xFFFF0000u), true);
        target->stamp(brush, 1, 1);
        auto pixels = target->get_pixels();
        EXPECT_EQ(pixels->getPixel32(0, 0), 0xFF0000FFu);
        EXPECT_EQ(pixels->getPixel32(1, 1), 0xFFFF0000u);
        EXPECT_EQ(pixels->getPixel32(2, 2), 0xFFFF0000u);
        EXPECT_EQ(pixels->getPixel32(3, 3), 0xFF0000FFu);
    }

    auto target = square();
    auto bare = make<VorSprite>();
    for (auto [to, from] : {std::pair{target, bare}, std::pair{bare, target}}) {
        try {
            to->stamp(from);
            ADD_FAILURE() << "no exception";
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.text(), "Cannot stamp to or from a VorSprite with no graphics.");
        }
    }
}

TEST_F(VorSpriteDrawTest, PixelsOverlapPointCountsTheFarEdgesAndAlpha) {
    auto bmp = bitmap(10, 10);
    bmp->setPixel32(5, 5, 0x00FFFFFFu);
    struct Case {
        double x, y;
        int32_t mask;
        double alpha;
        bool hit;
    };
    const std::vector<Case> cases = {
        {100, 50, 0xFF, 1, true},
        {99.9, 50, 0, 1, false},
        // The far edge is inside the frame, but the pixel read there lies outside the bitmap.
        {110, 50, 0xFF, 1, false},
        {110, 60, 0, 1, true},
        {110.5, 50, 0, 1, false},
        {105, 55, 1, 1, false},
        // The copy read here has the alpha baked in as well: 255 becomes about 128, then × 0.5.
        {103, 53, 65, 0.5, false},
        {103, 53, 63, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " mask " + std::to_string(c.mask));
        auto s = make<VorSprite>(100, 50);
        s->loadGraphic(Value(bmp));
        s->set_alpha(c.alpha);
        EXPECT_EQ(s->pixelsOverlapPoint(VorPoint::get(c.x, c.y), c.mask, camera), c.hit);
    }
    auto none = make<VorSprite>();
    EXPECT_FALSE(none->pixelsOverlapPoint(VorPoint::get(0, 0)));
}

TEST_F(VorSpriteDrawTest, TheBakedCopyCarriesTintAndFlipsOnce) {
    auto two = testsupport::bitmapOf(2, 1, {0xFFFFFFFFu, 0xFF000000u});
    auto s = make<VorSprite>(100, 50);
    s->loadGraphic(Value(two));
    s->set_color(0x808080);
    s->set_flipX(true);
    s->set_useFramePixels(true);
    ASSERT_TRUE(s->framePixels);
    // Mirrored and tinted in the copy.
    EXPECT_EQ(s->framePixels->getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(s->framePixels->getPixel32(1, 0), 0xFF808080u);
    ASSERT_TRUE(s->_frameGraphic);

    drawAfresh(*s);
    auto batch = onlyBatch();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->graphics, s->_frameGraphic);
    EXPECT_FALSE(batch->colored);
    EXPECT_EQ(batch->drawData[6], 1);
    EXPECT_EQ(batch->drawData[0], 100);
    EXPECT_EQ(batch->drawData[10], 1);

    // Off again: the shared graphic is drawn with the camera's tint and flip.
    s->set_useFramePixels(false);
    EXPECT_FALSE(s->_frameGraphic);
    drawAfresh(*s);
    batch = onlyBatch();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->graphics, s->graphic);
    EXPECT_TRUE(batch->colored);
    EXPECT_EQ(batch->drawData[6], -1);
}

// A destroyed sprite that is still drawn (or asked for its copy) must not take the default logo
// again: nothing would ever give the logo's use back.
TEST_F(VorSpriteDrawTest, ADestroyedSpriteDrawsNothingAndLoadsNothing) {
    auto logo = VorG::bitmap->add(Value(bitmap(16, 16, 0xFF00FF00u)), false, std::string(VorSprite::DEFAULT_LOGO));
    ASSERT_TRUE(logo);
    auto s = square();
    s->destroy();
    drawAfresh(*s);
    s->drawFrame();
    s->calcFrame(true);
    EXPECT_TRUE(batches().empty());
    EXPECT_FALSE(s->_frame);
    EXPECT_FALSE(s->graphic);
    EXPECT_EQ(logo->get_useCount(), 0);
    s = nullptr;
    EXPECT_EQ(logo->get_useCount(), 0);
}

TEST_F(VorSpriteDrawTest, WithoutAGraphicTheDefaultLogoIsShownWhenThereIsOne) {
    auto s = make<VorSprite>(10, 10);
    drawAfresh(*s);
    EXPECT_FALSE(s->_frame);
    EXPECT_TRUE(batches().empty());

    VorG::bitmap->add(Value(bitmap(16, 16, 0xFF00FF00u)), false, std::string(VorSprite::DEFAULT_LOGO));
    drawAfresh(*s);
    ASSERT_TRUE(s->_frame);
    EXPECT_EQ(s->frameWidth, 16);
    EXPECT_EQ(batches().size(), 1u);

    auto calc = make<VorSprite>();
    calc->calcFrame();
    EXPECT_EQ(calc->frameWidth, 16);
}

// The draw of a dirty sprite does the sprite's own calcFrame without the call: the frame's pixels
// are brought up to date where they are in use, left as they are where not (the sprite stays
// dirty, drawing the same record); a class that extends calcFrame is called for every dirty draw.
TEST_F(VorSpriteDrawTest, ADirtySpriteUpdatesItsFramePixelsInTheDrawOnlyWhereTheyAreUsed) {
    struct Counting : VorSprite {
        void calcFrame(bool runOnCpp) override {
            ++calls;
            lastRunOnCpp = runOnCpp;
            VorSprite::calcFrame(runOnCpp);
        }
        int calls = 0;
        bool lastRunOnCpp = false;
    };
    for (bool used : {false, true}) {
        SCOPED_TRACE(used);
        auto plain = square();
        auto counting = make<Counting>(100, 50);
        counting->loadGraphic(Value(bitmap(10, 10)));
        std::vector<std::vector<double>> records;
        for (VorSprite* s : {plain.get(), static_cast<VorSprite*>(counting.get())}) {
            s->useFramePixels = used;
            s->dirty = true;
            records.push_back(recordOf(*s, false));
            EXPECT_EQ(s->dirty, !used);
            EXPECT_EQ(static_cast<bool>(s->framePixels), used);
        }
        EXPECT_EQ(records[0], records[1]);
        EXPECT_EQ(counting->calls, 1);
        EXPECT_EQ(counting->lastRunOnCpp, used);
        drawAfresh(*counting);
        EXPECT_EQ(counting->calls, used ? 1 : 2);
        plain->destroy();
        counting->destroy();
    }
}

TEST_F(VorSpriteDrawTest, ReplaceColorMarksTheSpriteDirty) {
    auto s = square();
    s->updateFramePixels();
    EXPECT_FALSE(s->dirty);
    EXPECT_FALSE(s->replaceColor(0xFF123456u, 0xFF000000u));
    EXPECT_FALSE(s->dirty);
    auto changed = s->replaceColor(voruda::util::VorColor(0xFFFFFFFFu), voruda::util::VorColor(0xFF000000u), true);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 100u);
    EXPECT_TRUE(s->dirty);
    for (auto& p : *changed) p->put();
    EXPECT_EQ(s->get_pixels()->getPixel32(3, 3), 0xFF000000u);
}

TEST_F(VorSpriteDrawTest, SetPixelsSwitchesToTheGraphicHoldingTheBitmap) {
    auto bmp = bitmap(6, 3);
    auto s = make<VorSprite>();
    s->set_pixels(bmp);
    ASSERT_TRUE(s->graphic);
    EXPECT_EQ(s->get_pixels(), bmp);
    EXPECT_EQ(s->frameWidth, 6);
    EXPECT_EQ(s->graphic->key.value_or("").rfind("pixels", 0), 0u);
    auto t = make<VorSprite>();
    t->set_pixels(bmp);
    EXPECT_EQ(t->graphic, s->graphic);
    EXPECT_EQ(s->graphic->get_useCount(), 2);
}

// Sprites rendered through the camera's display objects into a bitmap, on a 40 × 20 game with a
// black background.
class VorSpriteRenderTest : public VorSpriteDrawTest {
protected:
    void SetUp() override {
        VorSpriteDrawTest::SetUp();
        VorG::width = 40;
        VorG::height = 20;
        VorG::cameras->reset();
        camera = VorG::camera;
        camera->bgColor = static_cast<int32_t>(0xFF000000u);
    }
    void drawFrame(const std::vector<Ref<VorSprite>>& sprites) {
        VorG::cameras->lock();
        for (const auto& s : sprites) s->draw();
        VorG::cameras->render();
        VorG::cameras->unlock();
    }
    Ref<BitmapData> screen() const {
        auto target = make<BitmapData>(40, 20, true, 0);
        target->draw(*camera->flashSprite, platform::geom::Matrix(1, 0, 0, 1, camera->flashSprite->get_x(),
                                                                  camera->flashSprite->get_y()));
        return target;
    }
};

TEST_F(VorSpriteRenderTest, RendersThroughTheCamera) {

    auto red = make<VorSprite>(4, 2);
    red->makeGraphic(4, 4, voruda::util::VorColor(0xFFFF0000u));
    auto tinted = make<VorSprite>(20, 10);
    tinted->makeGraphic(2, 2);
    tinted->set_color(0x00FF00);
    tinted->scale->set(2, 2);
    tinted->origin->set(0, 0);

    drawFrame({red, tinted});

    auto target = screen();
    EXPECT_EQ(target->getPixel32(3, 1), 0xFF000000u);
    EXPECT_EQ(target->getPixel32(4, 2), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(7, 5), 0xFFFF0000u);
    EXPECT_EQ(target->getPixel32(8, 6), 0xFF000000u);
    EXPECT_EQ(target->getPixel32(20, 10), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(23, 13), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(24, 14), 0xFF000000u);
}

// At 10 frames a second and 60 steps a second, a step comes when more than a tenth of a second
// has gathered: after the 7th update, then every 6th.
TEST_F(VorSpriteRenderTest, AnAnimatedSpriteShowsItsFramesOverTheSteps) {
    auto strip = testsupport::bitmapOf(3, 1, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
    auto s = make<VorSprite>(10, 5);
    s->loadGraphic(Value(strip), true, 1, 1);
    s->scale->set(4, 4);
    s->origin->set(0, 0);
    s->animation->add("cycle", std::vector<int32_t>{0, 1, 2}, 10);
    s->animation->play(std::string("cycle"));

    struct Shown {
        int updates;
        uint32_t colour;
    };
    int done = 0;
    for (const Shown& want : std::vector<Shown>{{0, 0xFFFF0000u},
                                                {6, 0xFFFF0000u},
                                                {7, 0xFF00FF00u},
                                                {13, 0xFF0000FFu},
                                                {19, 0xFFFF0000u}}) {
        SCOPED_TRACE(want.updates);
        for (; done < want.updates; ++done) s->update(1.0 / 60);
        drawFrame({s});
        auto target = screen();
        EXPECT_EQ(target->getPixel32(10, 5), want.colour);
        EXPECT_EQ(target->getPixel32(13, 8), want.colour);
        EXPECT_EQ(target->getPixel32(14, 9), 0xFF000000u);
    }
}

// With the copy baked, a later change of its look shows at the next draw: the copy is painted
// again, and the camera still gets no flips and no tint of its own for it.
TEST_F(VorSpriteRenderTest, ALookChangeRepaintsTheBakedCopy) {
    // White, black over red, blue; drawn 4 times as large at (10, 5).
    auto four = testsupport::bitmapOf(2, 2, {0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u, 0xFF0000FFu});
    struct Case {
        const char* name;
        std::function<void(VorSprite&)> change;
        uint32_t topLeft;
        uint32_t bottomRight;
    };
    const std::vector<Case> cases = {
        {"nothing", [](VorSprite&) {}, 0xFFFFFFFFu, 0xFF0000FFu},
        {"flipX", [](VorSprite& s) { s.set_flipX(true); }, 0xFF000000u, 0xFFFF0000u},
        {"flipY", [](VorSprite& s) { s.set_flipY(true); }, 0xFFFF0000u, 0xFF000000u},
        {"color", [](VorSprite& s) { s.set_color(0x808080); }, 0xFF808080u, 0xFF000080u},
        {"alpha", [](VorSprite& s) { s.set_alpha(0.5); }, 0xFF808080u, 0xFF000080u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = make<VorSprite>(10, 5);
        s->loadGraphic(Value(four));
        s->scale->set(4, 4);
        s->origin->set(0, 0);
        s->set_useFramePixels(true);
        drawFrame({s});
        ASSERT_TRUE(s->_frameGraphic);
        c.change(*s);
        drawFrame({s});
        EXPECT_TRUE(s->_frameGraphic);
        EXPECT_FALSE(s->dirty);
        auto target = screen();
        EXPECT_TRUE(testsupport::pixelNear(target->getPixel32(10, 5), c.topLeft, 1));
        EXPECT_TRUE(testsupport::pixelNear(target->getPixel32(17, 12), c.bottomRight, 1));
        EXPECT_EQ(target->getPixel32(18, 13), 0xFF000000u);
    }
}

}  // namespace
