#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/text/FontRegistry.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Resources.h"
#include "tests/voruda/system/SoundFixture.h"
#include "tests/voruda/text/TextFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/system/VorAssets.h"
#include "voruda/ui/VorButtonEvent.h"

namespace testsupport {

// Pictures for buttons: the engine's own button sheet, and plain ones the tests load in its
// place ("one.png" 80 × 20, "two.png" two 80 × 20 frames, "case.png" a 120 × 40 case picture),
// each frame a colour of its own. Sounds as the sound fixture's library has them.
class ButtonLibrary : public SoundLibrary {
public:
    static constexpr uint32_t kFirst = 0xFF3366AAu;
    static constexpr uint32_t kSecond = 0xFFAA6633u;
    static constexpr uint32_t kCase = 0xFF408040u;

    bool exists(const std::string& id, std::optional<AssetType> type) override {
        if (isImage(id)) return !type || *type == AssetType::IMAGE;
        return SoundLibrary::exists(id, type);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        using platform::display::BitmapData;
        if (id == kSheet) return BitmapData::fromBytes(runtime::Resources::require(kSheet));
        if (id == "one.png") return runtime::make<BitmapData>(80, 20, true, kFirst);
        if (id == "case.png") return runtime::make<BitmapData>(120, 40, true, kCase);
        if (id == "two.png") {
            auto two = runtime::make<BitmapData>(80, 40, true, kFirst);
            two->fillRect(platform::geom::Rectangle(0, 20, 80, 20), kSecond);
            return two;
        }
        return nullptr;
    }

    static constexpr const char* kSheet = "voruda/images/ui/button.png";

private:
    static bool isImage(const std::string& id) {
        return id == kSheet || id == "one.png" || id == "two.png" || id == "case.png";
    }
};

// What a button's four events saw: one letter per event ("u", "d", "o" over, "x" out), each
// with the status the button had when its callback ran.
struct ButtonEvents {
    std::string seen;
    std::vector<int32_t> statuses;
    int32_t count(char c) const {
        int32_t n = 0;
        for (char s : seen) n += s == c;
        return n;
    }
};

// A started 480 × 270 game (scale 2 on the 960 × 540 stage) whose library has the pictures
// above, the fake sound back end and the embedded pixel font. Positions are game pixels.
class ButtonFixture : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        registerPixelFont();
        pictures = runtime::make<ButtonLibrary>();
        pictures->add("sfx/b", platform::assets::AssetType::SOUND, 2000, makeTestDir("button-sounds"));
        platform::assets::Assets::registerLibrary("default", pictures);
        start();
    }
    void TearDown() override {
        SoundFixture::TearDown();
        platform::text::FontRegistry::reset();
        voruda::system::VorAssets::reset();
    }

    void pointer(double x, double y) { headless->mouseMove(x * 2, y * 2); }
    void press(double x, double y, platform::display::Stage::MouseButton b = platform::display::Stage::MouseButton::Left) {
        headless->mouseDown(x * 2, y * 2, b);
    }
    void release(double x, double y,
                 platform::display::Stage::MouseButton b = platform::display::Stage::MouseButton::Left) {
        headless->mouseUp(x * 2, y * 2, b);
    }

    // Adds the button to the running state.
    template <class B>
    runtime::Ref<B> add(runtime::Ref<B> button) {
        game->_state->add(button);
        return button;
    }

    // Records the four events of a button into `events`.
    template <class B>
    void watch(const runtime::Ref<B>& button, ButtonEvents& events) {
        B* raw = button.get();
        auto recorder = [raw, &events](char c) {
            return runtime::Function::make([raw, &events, c](const runtime::Values&) {
                events.seen += c;
                events.statuses.push_back(raw->status);
                return runtime::Value();
            });
        };
        button->onUp->callback = recorder('u');
        button->onDown->callback = recorder('d');
        button->onOver->callback = recorder('o');
        button->onOut->callback = recorder('x');
    }

    runtime::Ref<ButtonLibrary> pictures;
};

}  // namespace testsupport
