/*
 * Steps a camera by hand and checks its flash, fade, shake and filters: how far they have come,
 * where they end, when they call back and what they draw. Most tests use the fixture's own camera,
 * which moves on only when the test calls update. The last test gives its camera to the game's
 * list alone and lets a completion restart, remove or destroy it in the middle of its own update.
 */
#include <gtest/gtest.h>

#include "tests/support/CameraFixture.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Sprite.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Function.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

using runtime::make;
using runtime::Ref;
using voruda::VorCamera;
using voruda::VorG;

namespace {

// Sixty steps make a second, so an effect of 0.5 seconds is due to end after 30.
constexpr double kStep = 1 / 60.0;

class CameraEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(2, 2, false);
        camera = make<VorCamera>();
    }
    void TearDown() override { testsupport::endCameraGame(); }
    Ref<runtime::Function> counter(int& calls) { return testsupport::countingCallback(calls); }
    // Steps until pred holds (at most limit); the number of steps taken.
    template <class P>
    int stepUntil(P pred, int limit = 200) {
        // The condition is tested before the first step, so one that already holds gives 0. One
        // that never holds gives the limit instead of hanging the test.
        int steps = 0;
        while (!pred() && steps < limit) {
            camera->update(kStep);
            ++steps;
        }
        return steps;
    }
    // Counts the fills of a single drawFX call: the canvas is cleared first, or the fills of
    // earlier calls would be counted again. An effect that draws nothing adds none.
    size_t overlays() {
        camera->canvas->get_graphics()->clear();
        camera->drawFX();
        size_t fills = 0;
        for (const auto& segment : camera->canvas->get_graphics()->segments()) fills += segment.fills.size();
        return fills;
    }
    Ref<VorCamera> camera;
};

TEST_F(CameraEffectsTest, FlashFadesOutOverItsDurationAndCallsBackOnce) {
    int calls = 0;
    camera->flash(0xFFFFFFFF, 1, counter(calls));
    EXPECT_EQ(camera->_fxFlashAlpha, 1);
    camera->update(kStep);
    EXPECT_DOUBLE_EQ(camera->_fxFlashAlpha, 1 - kStep);
    EXPECT_EQ(overlays(), 1u);
    // The 1 stands for the step already taken above. The margin of one step allows for rounding,
    // as sixty subtractions of 1/60 need not land exactly on zero.
    int steps = 1 + stepUntil([&] { return camera->_fxFlashAlpha <= 0; });
    EXPECT_NEAR(steps, 60, 1);
    for (int i = 0; i < 5; ++i) camera->update(kStep);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(overlays(), 0u);

    // Ignored while running unless forced; a zero duration ends in one step.
    camera->flash(0xFF00FF00, 1);
    camera->flash(0xFFFF0000, 1);
    EXPECT_EQ(static_cast<uint32_t>(camera->_fxFlashColor), 0xFF00FF00u);
    camera->flash(0xFFFF0000, 0, nullptr, true);
    EXPECT_EQ(static_cast<uint32_t>(camera->_fxFlashColor), 0xFFFF0000u);
    // A duration of zero is stored as a tiny positive one, far shorter than a step of 1/60, so the
    // next update takes the alpha to zero or below.
    EXPECT_EQ(camera->_fxFlashDuration, 0.000001);
    camera->update(kStep);
    EXPECT_LE(camera->_fxFlashAlpha, 0);
}

TEST_F(CameraEffectsTest, FadeRunsToItsEndValueAndStays) {
    struct Case {
        bool fadeIn;
        double start, end;
    };
    // Both cases use the same camera. The second fade starts without force because the first has
    // completed by then, though its alpha still stands at 1.
    for (const Case& c : {Case{false, 0.000001, 1}, Case{true, 0.999999, 0}}) {
        int calls = 0;
        camera->fade(0xFF000000, 0.5, c.fadeIn, counter(calls));
        EXPECT_EQ(camera->_fxFadeAlpha, c.start);
        camera->fade(0xFFFFFFFF, 0.5, c.fadeIn);
        // The colour of the first fade shows that the second call was ignored while the first was
        // running.
        EXPECT_EQ(static_cast<uint32_t>(camera->_fxFadeColor), 0xFF000000u);
        int steps = stepUntil([&] { return camera->_fxFadeCompleted; });
        // The count can be exact because the start values lie 0.000001 inside the range: thirty
        // steps of 1/30 take 0.000001 to about 1.000001, past the end despite rounding, and
        // 0.999999 to just below 0.
        EXPECT_EQ(steps, 30) << c.fadeIn;
        for (int i = 0; i < 5; ++i) camera->update(kStep);
        EXPECT_EQ(camera->_fxFadeAlpha, c.end);
        EXPECT_EQ(calls, 1);
        // A finished fade out keeps its alpha of 1 and goes on being drawn; a finished fade in
        // leaves nothing to draw.
        EXPECT_EQ(overlays(), c.fadeIn ? 0u : 1u);
    }
}

TEST_F(CameraEffectsTest, ShakeDisplacesWithinReachAndRestsWhenDone) {
    int calls = 0;
    // Taken before the shake, since the sprite need not rest at zero: offsets are measured from
    // here, and the end must bring it back to exactly this place.
    const double restX = camera->flashSprite->get_x();
    const double restY = camera->flashSprite->get_y();
    camera->shake(0.05, 0.5, counter(calls));
    double maxDx = 0;
    double maxDy = 0;
    for (int i = 0; i < 20; ++i) {
        camera->update(kStep);
        maxDx = std::max(maxDx, std::abs(camera->flashSprite->get_x() - restX));
        maxDy = std::max(maxDy, std::abs(camera->flashSprite->get_y() - restY));
    }
    EXPECT_LE(maxDx, 48);
    EXPECT_LE(maxDy, 27);
    EXPECT_GT(maxDx, 0);
    // The twenty steps above cover a third of a second, so the shake of half a second was still
    // running; this plays out the rest.
    stepUntil([&] { return camera->_fxShakeDuration <= 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(camera->flashSprite->get_x(), restX);
    EXPECT_EQ(camera->flashSprite->get_y(), restY);

    camera->shake(0.05, 1, nullptr, true, voruda::util::VorAxes::X);
    camera->shake(0.5, 1, nullptr, false);
    // The weaker intensity is still in place, so the unforced second shake was ignored while the
    // first ran.
    EXPECT_EQ(camera->_fxShakeIntensity, 0.05);
    for (int i = 0; i < 10; ++i) {
        camera->update(kStep);
        EXPECT_EQ(camera->flashSprite->get_y(), restY);
    }
    camera->shake(0.05, 0, counter(calls));
    camera->update(kStep);
    // Still the 1 from the first shake: a shake of zero duration does not call back on the next
    // step, unlike one that runs its time.
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraEffectsTest, StopFxEndsAllThreeWithoutCallbacks) {
    int calls = 0;
    camera->flash(0xFFFFFFFF, 1, counter(calls));
    camera->fade(0xFF000000, 1, false, counter(calls));
    camera->shake(0.05, 1, counter(calls));
    for (int i = 0; i < 5; ++i) camera->update(kStep);
    camera->stopFX();
    // Two seconds, twice the duration of each effect, so a callback that had survived stopFX would
    // have been heard by now.
    for (int i = 0; i < 120; ++i) camera->update(kStep);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
    EXPECT_EQ(overlays(), 0u);
    // A new fade starts without force.
    camera->fade(0xFF000000, 1);
    EXPECT_FALSE(camera->_fxFadeCompleted);
}

TEST_F(CameraEffectsTest, FlashAlphaByteScalesTheOverlay) {
    // Forced, because the flash of the call before is still running and would otherwise win. No
    // update comes between, so the fill's alpha is that of the flash's start. With nothing drawn
    // the result is -1, which matches neither expected value.
    auto alphaOf = [&](uint32_t color) {
        camera->flash(static_cast<int32_t>(color), 1, nullptr, true);
        camera->canvas->get_graphics()->clear();
        camera->drawFX();
        const auto& segments = camera->canvas->get_graphics()->segments();
        EXPECT_EQ(segments.size(), 1u);
        return segments.empty() || segments.front().fills.empty() ? -1.0 : segments.front().fills.front().alpha;
    };
    EXPECT_DOUBLE_EQ(alphaOf(0x80FFFFFFu), 128 / 255.0);
    // An alpha byte of zero counts as fully opaque, so a colour written without alpha still
    // flashes at full strength, while 0x80 gives 128 / 255.
    EXPECT_DOUBLE_EQ(alphaOf(0x00FFFFFFu), 1);
}

TEST_F(CameraEffectsTest, FiltersFollowTheEnabledFlag) {
    // Only whether the sprite's filters are null is looked at, so a plain number can stand in for
    // them.
    camera->setFilters(runtime::Value(3));
    camera->update(kStep);
    EXPECT_FALSE(camera->flashSprite->get_filters().isNull());
    camera->filtersEnabled = false;
    camera->update(kStep);
    EXPECT_TRUE(camera->flashSprite->get_filters().isNull());
}

}  // namespace

// A completion may start its effect again (a fade back in after a fade out), take its camera out
// of the list, destroy it, or reset the cameras, and then go on using its captures: the camera
// and the completion it runs are held until it returns. The camera is held by the list alone.
TEST_F(CameraEffectsTest, CompletionsThatRestartRemoveOrDestroyTheirCameraGoOn) {
    // As in the platform's event that runs a game's call: what the call lets go of waits.
    const runtime::DeferredRelease::Body event;
    enum class Effect { Flash, Fade, Shake };
    enum class Deed { StartAgain, Remove, Destroy, ResetCameras };
    for (Effect effect : {Effect::Flash, Effect::Fade, Effect::Shake}) {
        for (Deed deed : {Deed::StartAgain, Deed::Remove, Deed::Destroy, Deed::ResetCameras}) {
            SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(effect) << ", deed "
                                            << static_cast<int>(deed));
            VorG::cameras->reset();
            Ref<VorCamera> listed = make<VorCamera>();
            VorG::cameras->add(listed);
            VorCamera* cam = listed.get();
            std::weak_ptr<VorCamera> watch = listed;
            // Together with the next line this leaves the list as the only owner: cam is a bare
            // pointer, and watch tells when the camera is gone without keeping it.
            listed = nullptr;
            camera = nullptr;
            std::string heard;
            // Too long for the usual short-string storage, so the completion's copy holds heap
            // memory that goes when the completion is released.
            const std::string words(48, 'c');
            auto onComplete = runtime::Function::make([&, cam, words](const runtime::Values&) {
                switch (deed) {
                    case Deed::StartAgain:
                        // The restarted effects are given no callback, so the completion is heard
                        // once even when the new effect ends too.
                        if (effect == Effect::Flash) cam->flash(0xFFFFFFFF, 0.05);
                        if (effect == Effect::Fade) cam->fade(0xFF000000, 0.05, true);
                        if (effect == Effect::Shake) cam->shake(0.01, 0.05);
                        break;
                    case Deed::Remove: VorG::cameras->remove(watch.lock(), false); break;
                    case Deed::Destroy: VorG::cameras->remove(watch.lock(), true); break;
                    case Deed::ResetCameras: VorG::cameras->reset(); break;
                }
                // Reads the captured copy after the deed, which may have dropped the last outside
                // references to the camera and to this function.
                heard += words;
                return runtime::Value();
            });
            if (effect == Effect::Flash) cam->flash(0xFFFFFFFF, 0.05, onComplete);
            if (effect == Effect::Fade) cam->fade(0xFF000000, 0.05, false, onComplete);
            if (effect == Effect::Shake) cam->shake(0.01, 0.05, onComplete);
            // Drops the test's own reference, so that the function does not outlive its effect
            // merely because the test holds it.
            onComplete = nullptr;
            // Stepped through the pointer the list gives, as a game's code may step a camera.
            for (int i = 0; i < 10 && heard.empty(); ++i) cam->update(kStep);
            EXPECT_EQ(heard, words);
            // Taken out of the list, the camera is gone; restarted, it runs its new effect.
            EXPECT_EQ(watch.expired(), deed != Deed::StartAgain);
            // An effect of 0.05 seconds takes about three steps, so ten let a restarted one run
            // out.
            for (int i = 0; i < 10; ++i) VorG::cameras->update(kStep);
            EXPECT_EQ(heard, words);
        }
    }
}
