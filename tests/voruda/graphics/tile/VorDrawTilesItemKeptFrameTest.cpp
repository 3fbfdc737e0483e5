#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorCamera;
using voruda::VorG;
using voruda::VorSprite;

namespace {

constexpr int32_t kGameW = 160;
constexpr int32_t kGameH = 120;

// A sprite that draws its own quad as a custom renderer may: it takes its camera's quad batch
// and writes one record through the batch's fields by name (the list read as an array, the
// record put at `position`, the array written back, by property or by field, and `position`
// moved on), for the whole graphic at the sprite's place less the camera's scroll.
class KeptFrameByNameQuad : public VorSprite {
public:
    void draw() override {
        if (!graphic || !exists || !visible) return;
        const double w = graphic->get_bitmap()->get_width(), h = graphic->get_bitmap()->get_height();
        for (const Ref<VorCamera>& camera : *VorCamera::defaultCameras) {
            auto batch = camera->startQuadBatch(graphic, false);
            const Value b(std::static_pointer_cast<runtime::Object>(batch));
            auto data = runtime::Reflect::getProperty(b, "drawData").asArray();
            const int32_t at = runtime::Reflect::field(b, "position").asInt();
            const double record[11] = {x - camera->scroll->x, y - camera->scroll->y, 0, 0, w, h, 1, 0, 0, 1, 1};
            if (data->length() < at + 11) data->items.resize(std::size_t(at + 11));
            for (int32_t i = 0; i < 11; ++i) data->items[std::size_t(at + i)] = Value(record[i]);
            if (byField)
                runtime::Reflect::setField(b, "drawData", Value(data));
            else
                runtime::Reflect::setProperty(b, "drawData", Value(data));
            runtime::Reflect::setField(b, "position", Value(at + 11));
        }
    }
    bool byField = false;
};

bool samePicture(const BitmapData& a, const BitmapData& b) {
    return a.get_width() == b.get_width() && a.get_height() == b.get_height() &&
           std::memcmp(a.pixelData(), b.pixelData(), std::size_t(a.get_width() * a.get_height()) * 4) == 0;
}

// A small game (160 × 120 in a stage of that size) whose frames go through the headless stage's
// loop, which keeps the last picture when a frame would draw it again.
class KeptFrameTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        platform::Lib::reset();
        headless.reset();
        headless = std::make_unique<platform::headless::HeadlessStage>(kGameW, kGameH, 0x000000);
        platform::Lib::attach(headless->stage());
        start(60, 60, kGameW, kGameH);
        game->getTimer = [this] { return int32_t(headless->time()); };
        headless->runFrames(2);
    }
    // One frame of the loop; whether it drew a picture; the picture kept or drawn must be the
    // stage drawn afresh.
    bool frame() {
        const int64_t before = headless->renderedFrames();
        headless->runFrames(1);
        EXPECT_TRUE(headless->lastFrame() && samePicture(*headless->lastFrame(), *headless->render()))
            << "the picture shown is not the stage drawn afresh";
        return headless->renderedFrames() != before;
    }
    static Ref<voruda::graphics::VorGraphic> solid(int32_t w, int32_t h, uint32_t argb) {
        return voruda::graphics::VorGraphic::fromBitmapData(make<BitmapData>(w, h, true, argb));
    }
};

// Records written through a batch's fields by name count as changes: the frame after a quad
// written that way moved is drawn, whether the list is written as a property or as a field.
TEST_F(KeptFrameTest, RecordsWrittenByNameAreShown) {
    for (bool byField : {false, true}) {
        SCOPED_TRACE(byField ? "by field" : "by property");
        auto quad = make<KeptFrameByNameQuad>();
        quad->loadGraphic(Value(solid(10, 10, 0xFFFF0000u)));
        quad->byField = byField;
        quad->set_x(20), quad->set_y(20);
        game->_state->add(quad);
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame());
        EXPECT_EQ(headless->lastFrame()->getPixel32(25, 25), 0xFFFF0000u);
        quad->set_x(60);
        EXPECT_TRUE(frame());
        EXPECT_EQ(headless->lastFrame()->getPixel32(65, 25), 0xFFFF0000u);
        EXPECT_NE(headless->lastFrame()->getPixel32(25, 25), 0xFFFF0000u);
        EXPECT_FALSE(frame());
        game->_state->remove(quad, true);
        EXPECT_TRUE(frame());
    }
}

// The engine's skip of an unchanged frame against the stage drawn afresh, over random changes
// to a scene of sprites: moves by whole and part pixels, alpha, tints, frames, flips, scale and
// turns, visibility, blend, sprites added and removed, the camera's scroll and background, a
// graphic's pixels, and quads written by name. After every step the picture shown (kept or
// drawn) must be the stage drawn afresh; a step that changes nothing draws nothing.
TEST_F(KeptFrameTest, KeptFramesAreTheStageDrawnAfreshAfterRandomChanges) {
    auto strip = make<BitmapData>(32, 8, true, 0);
    for (int32_t f = 0; f < 4; ++f)
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                strip->setPixel32(8 * f + x, y, 0xFF000000u | uint32_t(0x40 * (f + 1)) << 16 | uint32_t(x * 30) << 8 |
                                                    uint32_t(y * 30));
    const auto animated = voruda::graphics::VorGraphic::fromBitmapData(strip);
    const auto square = solid(6, 6, 0xC000FF80u);
    int64_t drawn = 0, kept = 0, idle = 0;
    for (uint64_t seed : {69u, 20261217u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        auto coordinate = [&](int range) { return below(range) + (below(3) == 0 ? below(4) * 0.25 : 0.0); };
        std::vector<Ref<VorSprite>> sprites;
        auto addSprite = [&] {
            Ref<VorSprite> s;
            const int kind = below(4);
            if (kind == 0) {
                auto byName = make<KeptFrameByNameQuad>();
                byName->loadGraphic(Value(square));
                byName->byField = below(2) == 0;
                s = byName;
            } else {
                s = make<VorSprite>();
                if (kind == 1) s->loadGraphic(Value(square));
                else s->loadGraphic(Value(animated), true, 8, 8);
            }
            s->set_x(coordinate(kGameW)), s->set_y(coordinate(kGameH));
            game->_state->add(s);
            sprites.push_back(s);
        };
        for (int i = 0; i < 8; ++i) addSprite();
        VorG::camera->scroll->set(0, 0);
        frame();
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int changes = below(5) == 0 ? 0 : 1 + below(3);
            std::string made;
            for (int c = 0; c < changes; ++c) {
                if (sprites.empty()) addSprite();
                Ref<VorSprite> s = sprites[std::size_t(below(int(sprites.size())))];
                switch (below(15)) {
                    case 0: s->set_x(coordinate(kGameW)), made += " move x"; break;
                    case 1: s->set_y(s->y + (below(2) ? 1 : -0.5)), made += " move y"; break;
                    case 2: s->set_alpha(std::vector<double>{0, 0.25, 0.5, 1}[std::size_t(below(4))]), made += " alpha"; break;
                    case 3: s->set_color(below(2) ? 0xFF8040 : 0xFFFFFF), made += " colour"; break;
                    case 4:
                        if (s->animation) s->animation->set_frameIndex(below(4));
                        made += " frame";
                        break;
                    case 5: s->set_flipX(!s->flipX), made += " flip"; break;
                    case 6: s->set_visible(!s->visible), made += " visible"; break;
                    case 7: s->scale->set(below(2) + 1, 1), made += " scale"; break;
                    case 8: s->set_angle(below(2) * 30.0), made += " angle"; break;
                    case 9: s->set_blend(below(2) ? std::optional(platform::display::BlendMode::ADD) : std::nullopt), made += " blend"; break;
                    case 10:
                        if (sprites.size() < 14) addSprite();
                        made += " add";
                        break;
                    case 11:
                        game->_state->remove(s, true);
                        std::erase(sprites, s);
                        made += " remove";
                        break;
                    case 12: VorG::camera->scroll->set(below(3) * 2.0, below(2) * 0.5), made += " scroll"; break;
                    case 13: VorG::camera->bgColor = below(2) ? 0x203040 : 0x000000, made += " background"; break;
                    case 14:
                        animated->get_bitmap()->setPixel32(below(32), below(8),
                                                           0xFF000000u | uint32_t(below(0x1000000)));
                        made += " pixels";
                        break;
                }
            }
            SCOPED_TRACE("changes:" + made);
            const bool drew = frame();
            drawn += drew;
            kept += !drew;
            if (changes == 0) {
                ++idle;
                EXPECT_FALSE(drew) << "an unchanged frame was drawn again";
            }
        }
        for (auto& s : sprites) game->_state->remove(s, true);
    }
    // The sweep took both ways many times.
    EXPECT_GT(drawn, 100);
    EXPECT_GT(kept, 30);
    EXPECT_GT(idle, 20);
}

}  // namespace
