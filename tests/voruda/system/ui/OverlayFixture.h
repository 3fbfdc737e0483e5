#pragma once

#include <string>

#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"
#include "runtime/Resources.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/system/SoundFixture.h"

namespace testsupport {

// The sound fixture with the engine's default font registered, and PNG output of renders.
class OverlayFixture : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        platform::text::Font::registerFont("Pixel Small", runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
    }
    void TearDown() override {
        SoundFixture::TearDown();
        platform::text::Font::reset();
    }
    // Writes the picture under the test folder for a look at it; returns the path.
    static std::string writePng(const platform::display::BitmapData& picture, const std::string& name) {
        return writeTestPng(picture, "overlays", name);
    }
};

}  // namespace testsupport
