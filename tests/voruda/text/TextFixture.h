#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "runtime/Resources.h"
#include "tests/support/CameraFixture.h"
#include "voruda/system/VorAssets.h"

namespace testsupport {

// The embedded "Pixel Small" registered under its family, as the asset library does it.
inline void registerPixelFont() {
    assets::registerEmbeddedResources();
    auto bytes = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
    platform::text::FontRegistry::add(
        "Pixel Small", std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()),
        platform::text::FontStyle::REGULAR);
}

// A platform field laid out as a text sprite lays out its own: the measure to compare with.
inline runtime::Ref<platform::text::TextField> measuringField(const std::string& text, int32_t size = 8,
                                                             double width = 0) {
    auto field = runtime::make<platform::text::TextField>();
    field->set_multiline(true);
    field->set_defaultTextFormat(runtime::make<platform::text::TextFormat>(std::string("Pixel Small"), size,
                                                                          0xFFFFFFu));
    if (width > 0) {
        field->set_wordWrap(true);
        field->set_width(width);
    } else {
        field->set_autoSize(platform::text::TextFieldAutoSize::LEFT);
    }
    field->set_text(text);
    return field;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of a bitmap that are not fully transparent.
inline PixelSet inkOf(const platform::display::BitmapData& bmp) {
    PixelSet ink;
    for (int y = 0; y < bmp.get_height(); ++y)
        for (int x = 0; x < bmp.get_width(); ++x)
            if (bmp.getPixel32(x, y) >> 24) ink.insert({x, y});
    return ink;
}

inline PixelSet shifted(const PixelSet& set, int dx, int dy) {
    PixelSet out;
    for (auto [x, y] : set) out.insert({x + dx, y + dy});
    return out;
}

// Fresh engine services for a 480 × 270 game with one camera set up by the caller, and the
// embedded pixel font.
class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startCameraGame(1, 1, true);
        registerPixelFont();
    }
    void TearDown() override {
        endCameraGame();
        platform::text::FontRegistry::reset();
        platform::assets::Assets::reset();
        voruda::system::VorAssets::reset();
    }
};

}  // namespace testsupport
