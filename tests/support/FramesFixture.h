#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "tests/support/BodyDeferral.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace testsupport {

// Fresh engine services per test, cached graphics of a given size, and region checks for the
// frame collection tests.
class FramesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        deferral.open();
    }
    void TearDown() override {
        deferral.close();
        voruda::VorG::initStatics();
    }

    // A transparent w × h bitmap cached under key.
    static runtime::Ref<voruda::graphics::VorGraphic> graphic(int w, int h, const std::string& key) {
        auto bmp = runtime::make<platform::display::BitmapData>(w, h, true, 0u);
        return voruda::graphics::VorGraphic::fromBitmapData(bmp, false, key);
    }

    static std::vector<double> values(const runtime::Ref<voruda::math::VorRect>& r) {
        if (!r) return {};
        return {r->x, r->y, r->width, r->height};
    }
    static std::vector<double> values(const runtime::Ref<voruda::math::VorPoint>& p) {
        if (!p) return {};
        return {p->x, p->y};
    }

    // The collections the graphic has on file under a kind.
    static std::size_t registered(const runtime::Ref<voruda::graphics::VorGraphic>& g,
                                  const runtime::Ref<voruda::graphics::frames::VorFrameCollectionType>& type) {
        return g->getFramesCollections(type).size();
    }
    testsupport::BodyDeferral deferral;
};

using Values = std::vector<double>;

}  // namespace testsupport
