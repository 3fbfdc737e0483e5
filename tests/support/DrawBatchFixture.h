#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "runtime/Trace.h"
#include "tests/support/BodyDeferral.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/math/VorRect.h"

namespace testsupport {

// Fresh engine statics with tile batching on, no pooled batches, a zero draw count, and the
// trace output collected in `traces`. Header-only: the support library does not link the engine.
class DrawBatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        voruda::VorG::renderTile = true;
        voruda::graphics::tile::VorTilesheet::_DRAWCALLS = 0;
        voruda::graphics::tile::VorDrawStack::resetStorage();
        runtime::Trace::setHandler(
            [this](const runtime::Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
        deferral.open();
    }
    void TearDown() override {
        deferral.close();
        runtime::Trace::reset();
        voruda::graphics::tile::VorDrawStack::resetStorage();
    }

    // An uncached graphic over a new w × h bitmap filled with argb.
    static runtime::Ref<voruda::graphics::VorGraphic> graphicOf(int w, int h, uint32_t argb = 0xFFFFFFFFu) {
        return runtime::make<voruda::graphics::VorGraphic>(
            std::string("test"), runtime::make<platform::display::BitmapData>(w, h, true, argb));
    }

    static runtime::Ref<voruda::graphics::frames::VorFrame> frameOf(
        const runtime::Ref<voruda::graphics::VorGraphic>& graphic, double x, double y, double w, double h) {
        auto frame = runtime::make<voruda::graphics::frames::VorFrame>(graphic);
        frame->set_frame(voruda::math::VorRect::get(x, y, w, h));
        return frame;
    }

    // A new batch of the kind, drawing from graphic.
    template <class Item>
    static runtime::Ref<Item> batchOf(const runtime::Ref<voruda::graphics::VorGraphic>& graphic, bool colored) {
        auto item = runtime::make<Item>();
        item->graphics = graphic;
        item->colored = colored;
        return item;
    }

    static std::vector<const platform::display::GraphicsSegment*> segmentsOf(
        const platform::display::Graphics& g, platform::display::GraphicsSegment::Kind kind) {
        std::vector<const platform::display::GraphicsSegment*> out;
        for (const auto& s : g.segments())
            if (s.kind == kind) out.push_back(&s);
        return out;
    }

    std::vector<std::string> traces;
    testsupport::BodyDeferral deferral;
};

}  // namespace testsupport
