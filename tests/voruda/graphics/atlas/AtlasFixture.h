/*
 * Builds the inputs of the atlas tests and turns their results into plain integers. Test images
 * carry their own coordinates in their colours, so a pixel found in an atlas tells which source
 * pixel it came from. add makes such an image and stores it under a key; rectOf and sizeOf give
 * vectors that gtest can compare and print. Statics are reset before and after a test, so one test
 * does not see what another cached.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace atlastest {

using Rect = std::vector<int32_t>;

// Fresh engine services and atlas statics, opaque images whose every pixel is distinct, and
// read-outs of node rectangles.
class AtlasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        voruda::VorG::initStatics();
        voruda::graphics::atlas::VorAtlas::reset();
    }
    // Reverse order of SetUp: the atlas statics are reset while the services the test used are
    // still in place.
    void TearDown() override {
        voruda::graphics::atlas::VorAtlas::reset();
        voruda::VorG::initStatics();
    }

    // Pixel (x, y) of an image is opaque and encodes x, y and the seed.
    static uint32_t sourcePixel(int x, int y, int seed) {
        // Only the low 8 bits of x, y and seed are kept, so pixels are distinct within 256 × 256
        // and repeat beyond that. Pixel (3, 2) with seed 1 is 0xFF030201.
        return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(seed & 0xFF);
    }
    static runtime::Ref<platform::display::BitmapData> image(int w, int h, int seed = 1) {
        auto bmp = runtime::make<platform::display::BitmapData>(w, h, true, 0u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bmp->setPixel32(x, y, sourcePixel(x, y, seed));
        return bmp;
    }
    static runtime::Ref<voruda::graphics::atlas::VorAtlas> makeAtlas(bool powerOfTwo = false, int32_t border = 1,
                                                                     bool rotate = false,
                                                                     runtime::Ref<voruda::math::VorPoint> min = nullptr,
                                                                     runtime::Ref<voruda::math::VorPoint> max = nullptr) {
        return runtime::make<voruda::graphics::atlas::VorAtlas>(std::string("atlas"), powerOfTwo, border, rotate,
                                                                min, max);
    }
    static runtime::Ref<voruda::graphics::atlas::VorNode> add(voruda::graphics::atlas::VorAtlas& atlas, int w, int h,
                                                              const std::string& key, int seed = 1) {
        return atlas.addNode(runtime::Value(image(w, h, seed)), key);
    }
    static Rect rectOf(const runtime::Ref<voruda::graphics::atlas::VorNode>& node) {
        // A refused image gives an empty vector, so comparing it with a rectangle fails the check
        // instead of dereferencing null.
        if (!node) return {};
        return {node->get_x(), node->get_y(), node->get_width(), node->get_height()};
    }
    static Rect rectOf(const runtime::Ref<voruda::math::VorRect>& r) {
        if (!r) return {};
        return {int32_t(r->x), int32_t(r->y), int32_t(r->width), int32_t(r->height)};
    }
    static Rect sizeOf(const voruda::graphics::atlas::VorAtlas& atlas) {
        return {atlas.get_width(), atlas.get_height()};
    }
};

}  // namespace atlastest
