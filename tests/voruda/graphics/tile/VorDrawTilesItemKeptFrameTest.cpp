#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Tilesheet.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/render/Renderer.h"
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

// The plain comparison the kept frame stands for: one frame's renderer calls with every value
// they read copied, the tile records by value and each bitmap by its pixels, with no count of
// changes. Two frames are the same when their bytes are.
class PlainFrame final : public platform::render::Renderer {
public:
    std::string bytes;

    void begin(std::optional<uint32_t> background, const platform::geom::Rectangle* clip) override {
        put('B'), put(background.has_value()), put(background.value_or(0)), put(clip != nullptr);
        if (clip) put(*clip);
    }
    void end() override { put('E'); }
    void pushClip(const platform::geom::Rectangle& rect, const platform::geom::Matrix& matrix) override {
        put('C'), put(rect), put(matrix);
    }
    void popClip() override { put('P'); }
    void drawBitmap(const BitmapData& bitmap, const platform::geom::Rectangle& sourceRect,
                    const platform::geom::Matrix& matrix, const platform::geom::ColorTransform& color,
                    platform::display::BlendMode blend, bool smooth) override {
        put('M'), put(sourceRect), call(matrix, color, blend), put(smooth), pixels(&bitmap);
    }
    void drawTileSegment(const platform::display::GraphicsSegment& segment, const platform::geom::Matrix& matrix,
                         const platform::geom::ColorTransform& color, platform::display::BlendMode blend) override {
        put('T'), call(matrix, color, blend), put(segment.tileFlags), put(segment.smooth);
        put(segment.tileData.size());
        for (double v : segment.tileData) put(v);
        const auto& sheet = *segment.sheet;
        put(sheet.get_tileCount());
        for (int32_t i = 0; i < sheet.get_tileCount(); ++i) put(sheet.getTileRect(i));
        pixels(sheet.get_bitmap().get());
    }
    void drawTriangles(const platform::display::GraphicsSegment& segment, const platform::geom::Matrix& matrix,
                       const platform::geom::ColorTransform& color, platform::display::BlendMode blend) override {
        put('R'), call(matrix, color, blend), put(segment.smooth);
        for (double v : segment.vertices) put(v);
        for (int32_t i : segment.indices) put(i);
        for (double v : segment.uvs) put(v);
        for (uint32_t c : segment.colors) put(c);
        fill(segment.triangleFill);
    }
    void drawVector(const platform::display::Graphics& graphics, std::size_t segmentIndex,
                    const platform::geom::Matrix& matrix, const platform::geom::ColorTransform& color,
                    platform::display::BlendMode blend) override {
        const platform::display::GraphicsSegment& segment = graphics.segments()[segmentIndex];
        put('V'), call(matrix, color, blend);
        for (const auto& command : segment.commands) put(int(command.op)), put(command.v), put(command.style);
        for (const auto& f : segment.fills) fill(f);
        for (const auto& stroke : segment.strokes)
            put(stroke.thickness), put(stroke.color), put(stroke.alpha), put(int(stroke.caps)), put(int(stroke.joints));
    }

private:
    template <class T>
    void put(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(const platform::geom::Rectangle& r) { put(r.x), put(r.y), put(r.width), put(r.height); }
    void put(const platform::geom::Matrix& m) { put(m.a), put(m.b), put(m.c), put(m.d), put(m.tx), put(m.ty); }
    void call(const platform::geom::Matrix& matrix, const platform::geom::ColorTransform& c,
              platform::display::BlendMode blend) {
        put(matrix), put(int(blend));
        for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
                         c.greenOffset, c.blueOffset, c.alphaOffset})
            put(v);
    }
    void fill(const platform::display::GraphicsFill& f) {
        put(int(f.kind)), put(f.color), put(f.alpha), put(f.repeat), put(f.smooth), put(f.matrix);
        pixels(f.bitmap.get());
    }
    void pixels(const BitmapData* bitmap) {
        put(bitmap != nullptr);
        if (!bitmap) return;
        put(bitmap->get_width()), put(bitmap->get_height());
        bytes.append(reinterpret_cast<const char*>(bitmap->pixelData()),
                     std::size_t(bitmap->get_width() * bitmap->get_height()) * 4);
    }
};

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

// The kept frame against the plain comparison (this frame's calls and values copied, set against
// those of the frame drawn last), over seeded scenes of sprites that move together for a while,
// stop, move again, or change one at a time: their number, graphic, tint, alpha, animation
// frame, and the camera's scroll. A frame is drawn exactly when its plain comparison differs,
// and every picture shown is the stage drawn afresh.
TEST_F(KeptFrameTest, AFrameIsDrawnExactlyWhenThePlainComparisonDiffers) {
    auto strip = make<BitmapData>(32, 8, true, 0);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 32; ++x) strip->setPixel32(x, y, 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 30));
    const auto animated = voruda::graphics::VorGraphic::fromBitmapData(strip);
    const Ref<voruda::graphics::VorGraphic> squares[] = {solid(6, 6, 0xFFFF8000u), solid(5, 7, 0x8000C0FFu)};
    int64_t drawn = 0, kept = 0, stillKept = 0, movingDrawn = 0;
    for (uint64_t seed : {3u, 1225u, 20261225u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        std::vector<Ref<VorSprite>> sprites;
        auto addSprite = [&] {
            auto s = make<VorSprite>();
            if (below(3) == 0) s->loadGraphic(Value(animated), true, 8, 8);
            else s->loadGraphic(Value(squares[below(2)]));
            s->set_x(below(kGameW)), s->set_y(below(kGameH));
            game->_state->add(s);
            sprites.push_back(s);
        };
        for (int i = 0, n = 6 + below(10); i < n; ++i) addSprite();
        VorG::camera->scroll->set(0, 0);
        auto plain = [&] {
            PlainFrame p;
            headless->stage()->renderTo(p);
            return p.bytes;
        };
        frame();
        std::string lastDrawn = plain(), previous = lastDrawn;
        int mode = 0, left = 0;
        for (int f = 0; f < 150; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f) + ", mode " + std::to_string(mode));
            const bool first = left == 0;
            if (first) mode = below(8), left = 1 + below(14);
            --left;
            if (sprites.empty()) addSprite();
            const Ref<VorSprite> some = sprites[std::size_t(below(int(sprites.size())))];
            switch (mode) {
                case 0: break;  // still
                case 1:
                    for (const auto& s : sprites) s->set_x(s->x + 1), s->set_y(s->y + (below(2) ? 0.5 : -0.5));
                    break;
                case 2: some->set_x(some->x - 1); break;
                case 3:
                    if (first) some->set_color(below(2) ? 0x80FF40 : 0xFFFFFF);
                    break;
                case 4:
                    if (first) some->loadGraphic(Value(squares[below(2)]));
                    break;
                case 5:
                    if (first && sprites.size() < 18 && below(2)) addSprite();
                    else if (first) game->_state->remove(some, true), std::erase(sprites, some);
                    break;
                case 6: VorG::camera->scroll->set(VorG::camera->scroll->x + 1, below(2) * 0.5); break;
                case 7:
                    if (first && some->animation) some->animation->set_frameIndex(below(4));
                    else if (first) some->set_alpha(below(2) ? 0.5 : 1);
                    break;
            }
            const bool drew = frame();
            const std::string now = plain();
            if (now != lastDrawn) {
                EXPECT_TRUE(drew) << "the plain comparison differs and the frame was kept";
            }
            if (now == previous) {
                ++stillKept;
                EXPECT_FALSE(drew) << "the frame before's calls and values drawn again";
            }
            if (drew) lastDrawn = now;
            previous = now;
            drawn += drew;
            kept += !drew;
            movingDrawn += drew && mode == 1;
        }
        for (auto& s : sprites) game->_state->remove(s, true);
    }
    EXPECT_GT(drawn, 200);
    EXPECT_GT(kept, 100);
    EXPECT_GT(stillKept, 80);
    EXPECT_GT(movingDrawn, 40);
}

}  // namespace
