#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "tests/support/DrawBatchFixture.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTilesRecord.h"

using namespace platform::display;
using namespace voruda::graphics::tile;
using platform::geom::ColorTransform;
using runtime::make;
using runtime::Ref;
using voruda::math::VorMatrix;

namespace {

class VorDrawTilesItemTest : public testsupport::DrawBatchFixture {
protected:
    Ref<VorDrawTilesItem> batchOf(bool colored) { return DrawBatchFixture::batchOf<VorDrawTilesItem>(graphic, colored); }

    Ref<voruda::graphics::VorGraphic> graphic = graphicOf(16, 16);
    Ref<voruda::graphics::frames::VorFrame> frame = frameOf(graphic, 2, 3, 4, 5);
    VorMatrix matrix{0.5, 0.25, -0.25, 2, 7, 9};
    Ref<Graphics> canvas = make<Graphics>();
};

TEST_F(VorDrawTilesItemTest, NewBatchIsEmptyTiles) {
    auto item = make<VorDrawTilesItem>();
    EXPECT_EQ(item->type, VorDrawItemType::TILES);
    EXPECT_EQ(item->position, 0);
    EXPECT_TRUE(item->drawData.empty());
    EXPECT_FALSE(item->antialiasing || item->colored || item->hasColorOffsets);
    EXPECT_EQ(item->blending, 0);
    EXPECT_EQ(item->get_numTiles(), 0);
}

TEST_F(VorDrawTilesItemTest, RecordLayouts) {
    const ColorTransform half(1, 1, 1, 0.5);
    const ColorTransform tint(0.25, 0.5, 0.75, 0.125, 10, 20, 30, 40);
    struct Case {
        const char* name;
        bool colored;
        const ColorTransform* transform;
        std::vector<double> tail;  // after tx, ty, x, y, w, h, a, b, c, d
    };
    const Case cases[] = {
        {"plain, no transform", false, nullptr, {1.0}},
        {"plain, alpha 0.5", false, &half, {0.5}},
        {"plain ignores colour", false, &tint, {0.125}},
        {"coloured", true, &tint, {0.25, 0.5, 0.75, 0.125}},
        // The record keeps its length; a missing transform would shift every later record.
        {"coloured, no transform", true, nullptr, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = batchOf(c.colored);
        item->addQuad(frame, matrix, c.transform);
        std::vector<double> expected{7, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(item->position, static_cast<int32_t>(expected.size()));
        EXPECT_EQ(std::vector<double>(item->drawData.begin(), item->drawData.begin() + item->position), expected);
        // A second record starts right after the first.
        item->addQuad(frame, VorMatrix(), c.transform);
        EXPECT_EQ(item->drawData[expected.size()], 0.0);  // tx of the identity
        EXPECT_EQ(item->drawData[expected.size() + 2], 2.0);
        EXPECT_EQ(item->get_numTiles(), 2);
    }
}

TEST_F(VorDrawTilesItemTest, FrameWithoutRegionAddsNothing) {
    auto item = batchOf(false);
    item->addQuad(make<voruda::graphics::frames::VorFrame>(graphic), matrix, nullptr);
    item->addQuad(nullptr, matrix, nullptr);
    EXPECT_EQ(item->position, 0);
}

TEST_F(VorDrawTilesItemTest, CountsFollowWholeRecords) {
    auto plain = batchOf(false);
    for (int i = 0; i < 3; ++i) plain->addQuad(frame, matrix, nullptr);
    EXPECT_EQ(plain->get_numTiles(), 3);
    EXPECT_EQ(plain->get_numVertices(), 12);
    EXPECT_EQ(plain->get_numTriangles(), 6);
    auto tinted = batchOf(true);
    for (int i = 0; i < 2; ++i) tinted->addQuad(frame, matrix, nullptr);
    EXPECT_EQ(tinted->position, 28);
    EXPECT_EQ(tinted->get_numTiles(), 2);
    plain->setNext(5);  // a partial record does not count
    EXPECT_EQ(plain->get_numTiles(), 3);
}

TEST_F(VorDrawTilesItemTest, BlendToInt) {
    const std::pair<std::optional<BlendMode>, int32_t> cases[] = {
        {std::nullopt, 0},           {BlendMode::NORMAL, 0},       {BlendMode::ADD, 0x10000},
        {BlendMode::MULTIPLY, 0x20000}, {BlendMode::SCREEN, 0x40000}, {BlendMode::SUBTRACT, 0x80000},
        {BlendMode::LAYER, 0},       {BlendMode::LIGHTEN, 0},      {BlendMode::DARKEN, 0},
        {BlendMode::DIFFERENCE, 0},  {BlendMode::INVERT, 0},       {BlendMode::ALPHA, 0},
        {BlendMode::ERASE, 0},       {BlendMode::OVERLAY, 0},      {BlendMode::HARDLIGHT, 0},
        {BlendMode::SHADER, 0},
    };
    for (const auto& [blend, flag] : cases) EXPECT_EQ(VorDrawBaseItem::blendToInt(blend), flag);
}

TEST_F(VorDrawTilesItemTest, RenderIsOneDrawTilesCallWithFlagsAndSmoothing) {
    struct Case {
        bool colored;
        std::optional<BlendMode> blend;
        bool cameraSmooth, batchSmooth;
        int32_t flags;
        bool smooth;
    };
    const Case cases[] = {
        {false, std::nullopt, false, false, 0x38, false},
        {true, std::nullopt, false, true, 0x3C, true},
        {false, BlendMode::ADD, true, false, 0x10038, true},
        {true, BlendMode::ADD, true, true, 0x1003C, true},
        {false, BlendMode::SUBTRACT, false, false, 0x80038, false},
    };
    int32_t calls = 0;
    for (const Case& c : cases) {
        auto item = batchOf(c.colored);
        item->blending = VorDrawBaseItem::blendToInt(c.blend);
        item->antialiasing = c.batchSmooth;
        item->addQuad(frame, matrix, nullptr);
        item->addQuad(frame, matrix, nullptr);
        auto g = make<Graphics>();
        item->render(*g, c.cameraSmooth);
        auto tiles = segmentsOf(*g, GraphicsSegment::Kind::Tiles);
        ASSERT_EQ(tiles.size(), 1u);
        EXPECT_EQ(tiles[0]->tileFlags, c.flags);
        EXPECT_EQ(tiles[0]->smooth, c.smooth);
        EXPECT_EQ(tiles[0]->sheet, graphic->get_tilesheet());
        EXPECT_EQ(tiles[0]->tileData, std::vector<double>(item->drawData.begin(), item->drawData.end()));
        EXPECT_EQ(VorTilesheet::_DRAWCALLS, ++calls);
    }
}

TEST_F(VorDrawTilesItemTest, ResetKeepsDataButRendersOnlyNewRecords) {
    auto item = batchOf(false);
    item->shader = make<Graphics>();
    for (int i = 0; i < 3; ++i) item->addQuad(frame, matrix, nullptr);
    item->reset();
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_EQ(item->shader, nullptr);
    EXPECT_EQ(item->drawData.size(), 33u);
    item->graphics = graphic;
    item->addQuad(frame, VorMatrix(), nullptr);
    EXPECT_EQ(item->position, 11);
    item->render(*canvas, false);
    auto tiles = segmentsOf(*canvas, GraphicsSegment::Kind::Tiles);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->tileData.size(), 11u);
    EXPECT_EQ(tiles[0]->tileData[0], 0.0);
}

// The canvas reads the records where the batch keeps them; the batch counts every change of a
// value, so a frame written again with the same records is known unchanged without a copy.
TEST_F(VorDrawTilesItemTest, TheCanvasReadsTheRecordsInPlaceAndChangesAreCounted) {
    auto item = batchOf(false);
    item->addQuad(frame, matrix, nullptr);
    item->addQuad(frame, matrix, nullptr);
    item->render(*canvas, false);
    auto tiles = segmentsOf(*canvas, GraphicsSegment::Kind::Tiles);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_TRUE(tiles[0]->tileData.inPlace());
    EXPECT_EQ(tiles[0]->tileData.data(), item->drawData.data());
    EXPECT_EQ(tiles[0]->tileData.owner(), item.get());

    // A frame: the records written again from the start, then the batch rendered.
    auto frameOf = [&](const VorMatrix& second) {
        const uint64_t before = item->drawData.revision();
        item->position = 0;
        item->addQuad(frame, matrix, nullptr);
        item->addQuad(frame, second, nullptr);
        item->render(*make<Graphics>(), false);
        EXPECT_EQ(tiles[0]->tileData.revision(), item->drawData.revision());
        return item->drawData.revision() != before;
    };
    struct Frame {
        const char* what;
        VorMatrix second;
        bool changed;
    };
    const Frame frames[] = {
        {"the records as first written", matrix, false},
        {"the same records", matrix, false},
        {"the second one moved", VorMatrix(0.5, 0.25, -0.25, 2, 8, 0), true},
        {"the same again", VorMatrix(0.5, 0.25, -0.25, 2, 8, 0), false},
        {"a sign of zero", VorMatrix(0.5, 0.25, -0.25, 2, 8, -0.0), true},
        {"the same again, after the sign", VorMatrix(0.5, 0.25, -0.25, 2, 8, -0.0), false},
    };
    for (const Frame& f : frames) EXPECT_EQ(frameOf(f.second), f.changed) << f.what;
    // A change found counts every record written after it until the batch is rendered, even
    // one of the same values; after the render the same records count nothing.
    const VorMatrix moved(1, 0, 0, 1, 3, 4);
    const VorMatrix second = frames[std::size(frames) - 1].second;
    auto write = [&] {
        const uint64_t at = item->drawData.revision();
        item->position = 0;
        item->addQuad(frame, moved, nullptr);
        item->addQuad(frame, second, nullptr);
        return item->drawData.revision() - at;
    };
    EXPECT_EQ(write(), 2u) << "the first record moved, the second the same";
    EXPECT_EQ(write(), 2u) << "both the same, before the render";
    item->render(*make<Graphics>(), false);
    EXPECT_EQ(write(), 0u) << "both the same, after the render";
    const uint64_t before = item->drawData.revision();
    item->setNext(7);
    EXPECT_GT(item->drawData.revision(), before);
}

// Whatever writes the records counts a change in the revision the kept frame reads: the list
// written by name (as a property or as a field), setNext by name, set_drawData, a record
// written over with other values, and the list grown; the list written again with the same
// values counts nothing. From C++ the list is read only: it gives no writable element or
// pointer to write around the count.
TEST_F(VorDrawTilesItemTest, EveryWriterOfTheRecordsCountsAChange) {
    static_assert(std::is_same_v<decltype(std::declval<VorDrawData&>()[0]), double>);
    static_assert(std::is_same_v<decltype(std::declval<VorDrawData&>().data()), const double*>);
    static_assert(std::is_same_v<decltype(std::declval<VorDrawData&>().begin()), const double*>);
    auto item = batchOf(false);
    item->addQuad(frame, matrix, nullptr);
    item->render(*canvas, false);
    auto tiles = segmentsOf(*canvas, GraphicsSegment::Kind::Tiles);
    ASSERT_EQ(tiles.size(), 1u);
    const runtime::Value value(std::static_pointer_cast<runtime::Object>(item));
    auto array = [](std::vector<double> values) {
        auto a = runtime::Array::make();
        for (double v : values) a->push(runtime::Value(v));
        return runtime::Value(a);
    };
    const std::vector<double> moved = {47, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 1};
    const std::vector<double> faded = {47, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 0.5};
    struct Writer {
        const char* name;
        std::function<void()> write;
        std::vector<double> values;  // the list after it
        bool counted = true;
    };
    const std::vector<Writer> writers = {
        {"drawData by property", [&] { runtime::Reflect::setProperty(value, "drawData", array(moved)); }, moved},
        {"drawData by field", [&] { runtime::Reflect::setField(value, "drawData", array(faded)); }, faded},
        {"drawData by field, the same values", [&] { runtime::Reflect::setField(value, "drawData", array(faded)); },
         faded, false},
        {"drawData by property, a zero's sign",
         [&] {
             std::vector<double> signed0 = faded;
             signed0[7] = -0.0;
             runtime::Reflect::setProperty(value, "drawData", array(signed0));
             runtime::Reflect::setProperty(value, "drawData", array(faded));
         },
         faded},
        {"setNext by name",
         [&] {
             item->position = 0;
             runtime::Reflect::callMethod(value, "setNext", {runtime::Value(3.0)});
         },
         {3, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 0.5}},
        {"a record written over",
         [&] {
             item->position = 0;
             item->addQuad(frame, matrix, nullptr);
         },
         {7, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 1}},
        {"the list grown",
         [&] { item->addQuad(frame, matrix, nullptr); },
         {7, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 1, 7, 9, 2, 3, 4, 5, 0.5, 0.25, -0.25, 2, 1}},
        {"set_drawData", [&] { item->set_drawData({1, 2}); }, {1, 2}},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const uint64_t before = item->drawData.revision();
        w.write();
        EXPECT_EQ(item->drawData.revision() > before, w.counted);
        EXPECT_EQ(tiles[0]->tileData.revision(), item->drawData.revision());
        EXPECT_EQ(std::vector<double>(item->drawData.begin(), item->drawData.end()), w.values);
        EXPECT_EQ(runtime::Reflect::getProperty(value, "drawData").asArray()->length(), int32_t(w.values.size()));
    }
}

// A batch of many records grows by a quarter at a time: its storage stays within a quarter of
// what it holds, the records written before each growth keep their values, and every growth
// is counted as a change.
TEST_F(VorDrawTilesItemTest, GrowthKeepsTheRecordsAndWastesAtMostAQuarter) {
    for (bool colored : {false, true}) {
        SCOPED_TRACE(colored ? "coloured" : "plain");
        auto item = batchOf(colored);
        const ColorTransform tint(0.25, 0.5, 0.75, 0.125);
        const std::size_t length = colored ? 14 : 11;
        const int count = 20000;
        for (int i = 0; i < count; ++i) {
            const std::size_t capacity = item->drawData.capacity();
            const uint64_t before = item->drawData.revision();
            VorMatrix moved = matrix;
            moved.tx = i;
            item->addQuad(frame, moved, &tint);
            if (item->drawData.capacity() != capacity) {
                EXPECT_GT(item->drawData.revision(), before);
            }
        }
        ASSERT_EQ(item->position, static_cast<int32_t>(count * length));
        EXPECT_LE(item->drawData.capacity(),
                  item->drawData.size() + item->drawData.size() / 4 + length);
        for (int i = 0; i < count; i += 997) {
            SCOPED_TRACE(i);
            EXPECT_EQ(item->drawData[i * length], i);
            EXPECT_EQ(item->drawData[i * length + 2], 2);
            EXPECT_EQ(item->drawData[i * length + length - 1], 0.125);
        }
    }
}

// The batch's count of changes against the plain comparison of its records, over seeded runs of
// frames. Each frame rewinds the batch, writes its records (the draw stack's in-place write where
// the list has room, or addQuad) and mostly renders it; a reader keeps the records and the count of the
// frame it drew last, as the kept frame does, and keeps a frame whose count and length are those.
// Stretches of frames move every record or one, write a -0 or a NaN, fade or tint a record,
// change the number of records or the batch's colouring, or stand still. The records are the
// quads' every frame, a kept frame's are the last drawn ones bit for bit, and a frame with the
// records of the frame before, rendered since, counts nothing.
TEST_F(VorDrawTilesItemTest, TheCountMovesExactlyWhenTheRecordsDiffer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int64_t drawn = 0, kept = 0, keptStill = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        struct Quad {
            VorMatrix matrix;
            ColorTransform tint;
        };
        auto quad = [&] {
            return Quad{VorMatrix(1, 0, 0, 1, below(50), below(50)), ColorTransform()};
        };
        auto item = batchOf(below(2) == 0);
        std::vector<Quad> quads(std::size_t(1 + below(5)));
        for (Quad& q : quads) q = quad();
        std::vector<double> lastDrawn, previous;
        uint64_t lastRevision = 0, previousRevision = 0;
        int mode = 0, left = 0;
        bool renderedBefore = false;
        for (int f = 0; f < 80; ++f) {
            SCOPED_TRACE("frame " + std::to_string(f) + ", mode " + std::to_string(mode));
            const bool first = left == 0;
            if (first) mode = below(8), left = 1 + below(12);
            --left;
            Quad& some = quads[std::size_t(below(int(quads.size())))];
            switch (mode) {
                case 0: break;  // still
                case 1:
                    for (Quad& q : quads) q.matrix.tx += 1;
                    break;
                case 2: some.matrix.ty += 0.5; break;
                case 3:
                    if (first) some.matrix.b = below(2) ? -0.0 : nan;
                    break;
                case 4:
                    if (first) some.tint.alphaMultiplier = below(2) ? 0.5 : 1;
                    break;
                case 5:
                    if (first) some.tint.greenMultiplier = below(2) ? 0.25 : 1;
                    break;
                case 6:
                    if (first && (quads.size() < 6 && below(2))) quads.push_back(quad());
                    else if (first && quads.size() > 1) quads.pop_back();
                    break;
                case 7:
                    if (first) item->colored = !item->colored;
                    break;
            }
            item->position = 0;
            for (const Quad& q : quads) {
                if (below(2)) item->addQuad(frame, q.matrix, &q.tint);
                else if (!record::appendInPlace(*item, *frame->frame, q.matrix, &q.tint))
                    item->appendQuad(*frame, q.matrix, &q.tint);
            }
            // Now and then a frame is looked at without a render (as a canvas the batch was
            // rendered into earlier reads it in place).
            const bool rendered = below(6) != 0;
            if (rendered) item->render(*make<Graphics>(), false);
            const std::vector<double> records(item->drawData.begin(), item->drawData.begin() + item->position);
            const uint64_t revision = item->drawData.revision();
            auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
                return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
            };
            // Whether compared or not, the records are the quads' in the batch's layout.
            std::vector<double> expected;
            for (const Quad& q : quads) {
                const VorMatrix& m = q.matrix;
                expected.insert(expected.end(), {m.tx, m.ty, 2, 3, 4, 5, m.a, m.b, m.c, m.d});
                if (item->colored)
                    expected.insert(expected.end(), {q.tint.redMultiplier, q.tint.greenMultiplier,
                                                     q.tint.blueMultiplier, q.tint.alphaMultiplier});
                else expected.push_back(q.tint.alphaMultiplier);
            }
            EXPECT_TRUE(sameBits(records, expected)) << "the records are not the quads'";
            const bool keeps = f > 0 && revision == lastRevision && records.size() == lastDrawn.size();
            if (keeps) {
                ++kept;
                EXPECT_TRUE(sameBits(records, lastDrawn)) << "a changed frame was kept";
            } else {
                ++drawn;
                lastDrawn = records;
                lastRevision = revision;
            }
            if (f > 0 && renderedBefore && sameBits(records, previous)) {
                ++keptStill;
                EXPECT_EQ(revision, previousRevision) << "the same records as the frame before, counted";
            }
            previous = records;
            previousRevision = revision;
            renderedBefore = rendered;
        }
    }
    // The sweep took every way many times.
    EXPECT_GT(drawn, 3000);
    EXPECT_GT(kept, 1500);
    EXPECT_GT(keptStill, 1000);
}

// The colour flags a batch is chosen by are those of the plain comparisons (a multiplier
// != 1, an offset != 0) for every value in every place, the edge values included: zeros of
// both signs, NaNs of both signs, infinities, the neighbours of 1 and of 0.
TEST(VorDrawTilesRecordTest, ColourFlagsAreThoseOfThePlainComparisons) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const std::vector<double> values = {1.0, 0.0, -0.0, -1.0, nan, -nan, inf, -inf, tiny, -tiny,
                                        std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0), 0.5, 2.0};
    for (int place = 0; place < 7; ++place) {
        for (double v : values) {
            SCOPED_TRACE(testing::Message() << "place " << place << " value " << v << (std::signbit(v) ? " (-)" : ""));
            ColorTransform t;
            double* slots[7] = {&t.redMultiplier, &t.greenMultiplier, &t.blueMultiplier, &t.redOffset,
                                &t.greenOffset,   &t.blueOffset,      &t.alphaOffset};
            *slots[place] = v;
            // The alpha multiplier takes no part in either flag.
            t.alphaMultiplier = v;
            bool colored = true, offsets = true;
            voruda::graphics::tile::record::colourFlags(t, colored, offsets);
            EXPECT_EQ(colored, t.redMultiplier != 1 || t.greenMultiplier != 1 || t.blueMultiplier != 1);
            EXPECT_EQ(offsets, t.redOffset != 0 || t.greenOffset != 0 || t.blueOffset != 0 || t.alphaOffset != 0);
        }
    }
}

TEST_F(VorDrawTilesItemTest, NoCallWhenEmptyOrNotTileRendering) {
    auto item = batchOf(false);
    item->render(*canvas, false);
    item->addQuad(frame, matrix, nullptr);
    voruda::VorG::renderTile = false;
    item->render(*canvas, false);
    EXPECT_TRUE(canvas->segments().empty());
    EXPECT_EQ(VorTilesheet::_DRAWCALLS, 0);
}

TEST_F(VorDrawTilesItemTest, DisposeDropsReferences) {
    auto item = batchOf(true);
    item->next = make<VorDrawTilesItem>();
    item->nextTyped = item->next;
    item->addQuad(frame, matrix, nullptr);
    item->dispose();
    EXPECT_EQ(item->graphics, nullptr);
    EXPECT_EQ(item->next, nullptr);
    EXPECT_EQ(item->nextTyped, nullptr);
    EXPECT_FALSE(item->type.has_value());
    item->render(*canvas, false);
    EXPECT_TRUE(canvas->segments().empty());
}

TEST_F(VorDrawTilesItemTest, ReachableByName) {
    runtime::Value item(std::static_pointer_cast<runtime::Object>(batchOf(false)));
    runtime::Reflect::callMethod(item, "setNext", {runtime::Value(2.5)});
    EXPECT_EQ(runtime::Reflect::field(item, "position").toString(), "1");
    EXPECT_EQ(runtime::Reflect::field(item, "type").toString(), "TILES");
    EXPECT_EQ(runtime::Reflect::getProperty(item, "numTiles").toString(), "0");
}

}  // namespace
