/*
 * Runs post-process effects in a real GL window and compares single pixels of the result with
 * colours computed on the CPU. The fixture registers small fragment shaders as text assets, starts
 * a game whose scene is one block on a plain background, and collects trace lines. A frame goes
 * from the game's draw into the first effect's framebuffer, through each effect's renderTo into
 * the next one, and out of the last into the window, where it is read back. Besides pixels, the
 * tests follow the chain through game_->postProcesses, the children of postProcessLayer and the GL
 * object names, which have to agree after adding, removing, resizing and destroying.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/assets/AssetType.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/gl/GL.h"
#include "platform/gl/GlRenderer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/support/EngineWindowFixture.h"
#include "tests/support/MemoryAssetLibrary.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/effects/postprocess/PostProcessScene.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/effects/postprocess/PostProcess.h"
#include "voruda/effects/postprocess/Shader.h"
#include "voruda/effects/postprocess/Uniform.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/input/IVorInputManager.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/system/frontEnds/InputFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorSignal0.h"

using platform::gl::GL;
using runtime::Ref;
using voruda::VorG;
using voruda::effects::postprocess::PostProcess;
using testsupport::kPostProcessBackground;
using testsupport::kPostProcessBlock;
using testsupport::PostProcessSceneState;

namespace {

// Small fragment shaders over the captured picture.
const char* const kPostProcessHeader = "varying vec2 vTexCoord;\nuniform sampler2D uImage0;\n";
// The body is pasted into main() after the picture's colour has been sampled into c, so it can use
// c and the three uniforms. It must bring its own closing semicolon, since only a line break and
// the brace follow it.
std::string postProcessShader(const std::string& body) {
    return std::string(kPostProcessHeader) + "uniform float uTime;\nuniform vec2 uResolution;\nuniform float uGain;\n" +
           "void main() {\n\tvec3 c = texture2D(uImage0, vTexCoord).rgb;\n\t" + body + "\n}\n";
}

// Computes on the CPU what the "invert" shader gives: 0xFF102030 becomes 0xFFEFDFCF. Alpha is
// forced to opaque, as the shader writes 1.0.
uint32_t postProcessInverted(uint32_t argb) { return 0xFF000000u | (~argb & 0xFFFFFFu); }
// The "swap" shader's counterpart, exchanging red and green: 0xFF102030 becomes 0xFF201030. Green
// moves up eight bits, red moves down eight, and blue stays.
uint32_t postProcessSwapped(uint32_t argb) {
    return 0xFF000000u | ((argb & 0xFF00u) << 8) | ((argb >> 8) & 0xFF00u) | (argb & 0xFFu);
}

// Records the first effect's time when the input managers and the sound front end update.
struct PostProcessTimeProbe : voruda::input::IVorInputManager {
    // Points to a list owned by the test; while it is null, note() records nothing.
    std::vector<std::string>* log = nullptr;
    void reset() override {}
    void update() override { note("inputs"); }
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
    // Appends the caller's name and the first effect's time in whole steps of 1/60 s. Adding 0.5
    // before the cast rounds to the nearest step, so a sum slightly below 2/60 still gives 2. An
    // empty chain has no front() and is passed over.
    void note(const std::string& who) {
        const auto& chain = VorG::game->postProcesses;
        if (log && !chain.empty()) log->push_back(who + " " + std::to_string(int(chain.front()->time * 60 + 0.5)));
    }
};
// Sits in the sound front end's list and reports through the input probe, so both write to one log
// and their order can be compared. The pointer does not own the probe and must be set before the
// first update.
struct PostProcessSoundProbe : voruda::VorBasic {
    PostProcessTimeProbe* probe = nullptr;
    void update(double) override { probe->note("sound"); }
};

// Holds the asset library and the trace lines that the tests below share, and gives them helpers
// for making effects, drawing one frame and checking the scene's two probe pixels.
class PostProcessWindowTest : public testsupport::EngineWindowFixture {
protected:
    void SetUp() override {
        EngineWindowFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses a window that may not exist.
        if (IsSkipped()) return;
        // Installed before any effect is made, because shader and framebuffer messages are traced
        // while an effect is being constructed.
        runtime::Trace::setHandler([this](const runtime::Value& v, const runtime::PosInfos&) {
            trace.push_back(v.toString());
        });
        library = runtime::make<testsupport::MemoryAssetLibrary>();
        // The shaders that write uTime, uResolution or uGain multiply a sampled channel by zero:
        // they still read the picture, but its colour has no influence on the result. "broken"
        // lacks the closing semicolon and fails to compile, while "nomain" has no main() and fails
        // at the link.
        const std::pair<const char*, std::string> shaders[] = {
            {"invert", postProcessShader("gl_FragColor = vec4(1.0 - c, 1.0);")},
            {"swap", postProcessShader("gl_FragColor = vec4(c.g, c.r, c.b, 1.0);")},
            {"pass", postProcessShader("gl_FragColor = vec4(c, 1.0);")},
            {"time", postProcessShader("gl_FragColor = vec4(min(uTime, 1.0), c.g * 0.0, 0.0, 1.0);")},
            {"resolution",
             postProcessShader("gl_FragColor = vec4(uResolution / 1000.0, c.b * 0.0, 1.0);")},
            {"gain", postProcessShader("gl_FragColor = vec4(uGain, c.g * 0.0, 0.0, 1.0);")},
            {"broken", postProcessShader("gl_FragColor = vec4(c, 1.0)")},
            {"nomain", "uniform float uTime;\n"},
        };
        for (const auto& [id, source] : shaders) library->add(id, platform::assets::AssetType::TEXT, source);
        // The shader ids carry no library prefix, so they are looked up in the library named
        // "default". It has to be registered before the first effect asks for its source.
        platform::assets::Assets::registerLibrary("default", library);
        startGame(PostProcessSceneState::staticClassInfo());
        // Other windows on the same X server may take the focus; the game keeps running then.
        VorG::autoPause = false;
        // The X server's pointer may rest over a probed pixel.
        VorG::mouse->set_visible(false);
        // One full pass before the test body, so that each test starts from a game that has
        // already run a step.
        ASSERT_TRUE(pass());
    }
    void TearDown() override {
        // The handler captured this fixture, so it is taken out before the fixture goes away.
        // gtest calls TearDown after a skipped SetUp as well.
        runtime::Trace::reset();
        EngineWindowFixture::TearDown();
    }

    Ref<PostProcess> effect(const std::string& id) { return runtime::make<PostProcess>(id); }

    // One frame: the game's draw (and capture), the window's renderer, read back before it is
    // presented.
    Ref<platform::display::BitmapData> frame(int32_t width = kWidth, int32_t height = kHeight) {
        // Draws without stepping the game, so effect times stay as the last pass() left them. The
        // read has to precede the buffer swap, after which the back buffer's content is undefined.
        // After a window resize the caller passes the new size.
        game_->draw();
        window_->stage()->renderTo(window_->renderer());
        return platform::gl::GlRenderer::readFramebuffer(width, height);
    }

    // The block's pixel and a background pixel against what they should be.
    static void expectScene(const platform::display::BitmapData& picture, uint32_t block, uint32_t background,
                            const std::string& what) {
        // At the start size the block reaches about 100 pixels from the corner, so (40, 40) lies
        // well inside it and (600, 400) far outside. A difference of 2 per channel is left for
        // rounding in the shaders.
        EXPECT_TRUE(testsupport::pixelNear(picture.getPixel32(40, 40), block, 2))
            << what << ", block: " << testsupport::hexColor(picture.getPixel32(40, 40));
        EXPECT_TRUE(testsupport::pixelNear(picture.getPixel32(600, 400), background, 2))
            << what << ", background: " << testsupport::hexColor(picture.getPixel32(600, 400));
    }

    // Counts lines equal to the whole text; a line that merely contains it does not count.
    int count(const std::string& line) const { return int(std::count(trace.begin(), trace.end(), line)); }

    Ref<testsupport::MemoryAssetLibrary> library;
    std::vector<std::string> trace;
};

}  // namespace

// Walks one chain through adding, repeated adding, removing at either end, emptying and refilling,
// checking structure and pixels after each change.
TEST_F(PostProcessWindowTest, AChainAppliesItsEffectsInOrderAndFollowsAddingAndRemoving) {
    auto invert = effect("invert");
    auto swap = effect("swap");
    ASSERT_TRUE(invert->usable());
    ASSERT_TRUE(swap->usable());
    // References, not copies, so expectChain sees the chain as it stands at each call.
    const auto& chain = game_->postProcesses;
    const auto& layer = game_->postProcessLayer;
    // Compares the effect list, the layer's children and the renderTo links with one expected
    // order. Inverting channels and swapping two of them give the same colour in either order, so
    // it is this check that tells the two orders apart. The ASSERT leaves only the lambda, before
    // getChildAt could be asked for a child that is not there.
    auto expectChain = [&](const std::vector<Ref<PostProcess>>& expected, const std::string& what) {
        EXPECT_EQ(chain, expected) << what;
        ASSERT_EQ(layer->get_numChildren(), int32_t(expected.size())) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(layer->getChildAt(int32_t(i)), expected[i]) << what << ": child " << i;
            // Each effect draws into the framebuffer of the one after it; the last has 0, the
            // window's own framebuffer. For {invert, swap}, invert gets swap's framebuffer and
            // swap gets 0.
            uint32_t next = i + 1 < expected.size() ? expected[i + 1]->framebuffer : 0u;
            EXPECT_EQ(expected[i]->renderTo, next) << what << ": effect " << i;
        }
    };

    expectScene(*frame(), kPostProcessBlock, kPostProcessBackground, "no effect");
    EXPECT_EQ(VorG::addPostProcess(invert), invert);
    expectChain({invert}, "invert");
    expectScene(*frame(), postProcessInverted(kPostProcessBlock), postProcessInverted(kPostProcessBackground), "invert");

    VorG::addPostProcess(swap);
    expectChain({invert, swap}, "invert, swap");
    expectScene(*frame(), postProcessSwapped(postProcessInverted(kPostProcessBlock)), postProcessSwapped(postProcessInverted(kPostProcessBackground)),
                "invert, swap");

    // Listed already, or null: nothing changes.
    EXPECT_EQ(VorG::addPostProcess(invert), invert);
    EXPECT_EQ(VorG::addPostProcess(swap), swap);
    EXPECT_EQ(VorG::addPostProcess(nullptr), nullptr);
    expectChain({invert, swap}, "added again");
    expectScene(*frame(), postProcessSwapped(postProcessInverted(kPostProcessBlock)), postProcessSwapped(postProcessInverted(kPostProcessBackground)),
                "added again");

    VorG::removePostProcess(swap);
    expectChain({invert}, "second removed");
    // The removed effect loses its link and its parent, and invert, now the last one, has to go
    // back to framebuffer 0.
    EXPECT_EQ(swap->renderTo, 0u);
    EXPECT_EQ(swap->get_parent(), nullptr);
    expectScene(*frame(), postProcessInverted(kPostProcessBlock), postProcessInverted(kPostProcessBackground), "second removed");

    VorG::addPostProcess(swap);
    // Taking away the head makes swap both the first and the last effect: it now receives the
    // game's picture itself and draws it to the window.
    VorG::removePostProcess(invert);
    expectChain({swap}, "first removed");
    expectScene(*frame(), postProcessSwapped(kPostProcessBlock), postProcessSwapped(kPostProcessBackground), "first removed");

    // Removing an effect that is not listed, and chaining again, change nothing.
    VorG::removePostProcess(invert);
    VorG::removePostProcess(nullptr);
    // Linking again computes the same renderTo values from the same list, so it can be called at
    // any time, on an empty chain too.
    VorG::chainPostProcesses();
    expectChain({swap}, "removed twice");
    VorG::removePostProcess(swap);
    VorG::chainPostProcesses();
    expectChain({}, "empty");
    expectScene(*frame(), kPostProcessBlock, kPostProcessBackground, "empty");

    // A removed effect can be added again.
    VorG::addPostProcess(swap);
    VorG::addPostProcess(invert);
    expectChain({swap, invert}, "swap, invert");
    expectScene(*frame(), postProcessInverted(postProcessSwapped(kPostProcessBlock)), postProcessInverted(postProcessSwapped(kPostProcessBackground)),
                "swap, invert");
}

// The input probe logs before the time advances and the sound probe after it, so step n appears as
// "inputs n-1" followed by "sound n". Two effects are chained to show that the second one's time
// stays at 0.
TEST_F(PostProcessWindowTest, OnlyTheFirstEffectsTimeAdvancesOncePerStepBetweenInputAndSound) {
    auto first = VorG::addPostProcess(effect("time"));
    auto second = VorG::addPostProcess(effect("pass"));
    std::vector<std::string> log;
    auto probe = std::make_shared<PostProcessTimeProbe>();
    probe->log = &log;
    VorG::inputs->add(probe);
    auto soundProbe = runtime::make<PostProcessSoundProbe>();
    soundProbe->probe = probe.get();
    VorG::sound->list->add(soundProbe);

    // Still: nothing in the scene changes, yet the effect's frames do.
    std::vector<int> reds;
    // Two steps for each picture, six in total. The frame() call between them only draws, so it
    // leaves no log entry and does not advance the time.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pass());
        ASSERT_TRUE(pass());
        reds.push_back(int(frame()->getPixel32(600, 400) >> 16 & 0xFF));
    }
    const std::vector<std::string> expected{"inputs 0", "sound 1", "inputs 1", "sound 2", "inputs 2", "sound 3",
                                            "inputs 3", "sound 4", "inputs 4", "sound 5", "inputs 5", "sound 6"};
    EXPECT_EQ(log, expected);
    EXPECT_DOUBLE_EQ(first->time, 6.0 / 60);
    EXPECT_EQ(second->time, 0);
    // Red is min(uTime, 1): 2, 4 and 6 steps of 1/60 s.
    ASSERT_EQ(reds.size(), 3u);
    // The expected reds are 8.5, 17 and 25.5 out of 255. The tolerance of 1.5 covers rounding to
    // whole channel values and is still far smaller than the 8.5 between two pictures.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(reds[std::size_t(i)], 255.0 * (i + 1) * 2 / 60, 1.5) << "frame " << i;
    // The sound probe holds a bare pointer to the input probe, so it leaves the list before this
    // test's locals are gone.
    VorG::sound->list->remove(soundProbe);
}

// Because the pre-draw handler binds framebuffer 0, finding the first effect's framebuffer bound
// at post-draw shows that the capture ran between the two signals. Three passes have to give three
// such bindings, one per draw.
TEST_F(PostProcessWindowTest, EveryDrawCapturesIntoTheFirstEffectAfterThePreDrawSignal) {
    auto first = VorG::addPostProcess(effect("invert"));
    VorG::addPostProcess(effect("swap"));
    std::vector<int32_t> bound;
    // The pre-draw signal unbinds; the draw binds the first effect's framebuffer again.
    VorG::signals->preDraw->add(runtime::Function::make([](const runtime::Values&) {
        GL::bindFramebuffer(GL::FRAMEBUFFER, 0);
        return runtime::Value();
    }));
    VorG::signals->postDraw->add(runtime::Function::make([&bound](const runtime::Values&) {
        bound.push_back(GL::getParameter(GL::FRAMEBUFFER_BINDING).asInt());
        return runtime::Value();
    }));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pass());
    EXPECT_EQ(bound, std::vector<int32_t>(3, int32_t(first->framebuffer)));
}

// The "resolution" shader writes its uniform as a colour, so one pixel shows the size an effect
// was built for. 960 / 1000 × 255 is about 245 (F5) and 540 gives 138 (8A); after the resize, 800
// gives 204 (CC) and 450 gives 115 (73).
TEST_F(PostProcessWindowTest, AWindowResizeRebuildsEveryEffectAtTheNewStageSize) {
    auto invert = VorG::addPostProcess(effect("invert"));
    auto resolution = VorG::addPostProcess(effect("resolution"));
    EXPECT_EQ(invert->screenWidth, 960);
    EXPECT_EQ(invert->screenHeight, 540);
    // uResolution / 1000 as red and green: 960 × 540, never the game's 480 × 270.
    auto before = frame();
    EXPECT_TRUE(testsupport::pixelNear(before->getPixel32(600, 400), 0xFFF58A00u, 2))
        << testsupport::hexColor(before->getPixel32(600, 400));
    uint32_t oldTexture = invert->texture;

    std::vector<std::string> rebuilt;
    // Notes both effects' widths at the moment of the signal. One entry with the old 960 twice
    // means that it fired once and before either effect was rebuilt.
    VorG::signals->gameResized->add(runtime::Function::make([&](const runtime::Values&) {
        rebuilt.push_back(std::to_string(invert->screenWidth) + " " + std::to_string(resolution->screenWidth));
        return runtime::Value();
    }));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 450);
    // The window system applies a new size asynchronously, so passes are run until the stage
    // reports it. With 50 waits of 10 ms, the loop gives up after roughly half a second plus the
    // passes' own time.
    for (int i = 0; i < 50 && window_->stage()->get_stageWidth() != 800; ++i) {
        SDL_Delay(10);
        ASSERT_TRUE(pass());
    }
    ASSERT_EQ(window_->stage()->get_stageWidth(), 800) << "the X server did not resize the window";
    ASSERT_EQ(window_->stage()->get_stageHeight(), 450);
    // The signal comes before the effects' rebuild.
    EXPECT_EQ(rebuilt, std::vector<std::string>{"960 960"});
    for (const auto& e : {invert, resolution}) {
        EXPECT_EQ(e->screenWidth, 800);
        EXPECT_EQ(e->screenHeight, 450);
    }
    EXPECT_NE(invert->texture, 0u);
    EXPECT_TRUE(GL::isTexture(invert->texture));
    // GL may hand out a freed name again, and then the old name is a valid texture once more. Only
    // when the names differ can the old one be expected to be gone.
    if (invert->texture != oldTexture) {
        EXPECT_FALSE(GL::isTexture(oldTexture));
    }
    auto after = frame(800, 450);
    EXPECT_TRUE(testsupport::pixelNear(after->getPixel32(600, 400), 0xFFCC7300u, 2))
        << testsupport::hexColor(after->getPixel32(600, 400));

    // The whole picture at the new size: the inverted block keeps its place (the game is now
    // 5/3 of its size, the block 83 pixels wide).
    VorG::removePostProcess(resolution);
    auto inv = frame(800, 450);
    EXPECT_TRUE(testsupport::pixelNear(inv->getPixel32(75, 75), postProcessInverted(kPostProcessBlock), 2))
        << testsupport::hexColor(inv->getPixel32(75, 75));
    // With the block still at its old scale of 2 it would reach 100 pixels and cover (92, 92); at
    // 5/3 it ends near 83, so background is expected here.
    EXPECT_TRUE(testsupport::pixelNear(inv->getPixel32(92, 92), postProcessInverted(kPostProcessBackground), 2))
        << testsupport::hexColor(inv->getPixel32(92, 92));
    // Close to the bottom right corner, to show that the rebuilt picture fills the window up to
    // its edges.
    EXPECT_TRUE(testsupport::pixelNear(inv->getPixel32(790, 440), postProcessInverted(kPostProcessBackground), 2))
        << testsupport::hexColor(inv->getPixel32(790, 440));
}

// The first setUniform makes a record with the uniform's location, and later calls change only the
// value in that record. The gain is written straight to red: 0.25 × 255 is about 64 and 0.75 × 255
// about 191.
TEST_F(PostProcessWindowTest, ACustomUniformIsLookedUpOnceAndAnUnknownOneRaises) {
    auto gain = VorG::addPostProcess(effect("gain"));
    gain->setUniform("uGain", 0.25);
    ASSERT_EQ(gain->uniforms.size(), 1u);
    Ref<voruda::effects::postprocess::Uniform> record = *gain->uniforms.find("uGain");
    int32_t location = record->id;
    EXPECT_NE(location, -1);
    EXPECT_NEAR(int(frame()->getPixel32(600, 400) >> 16 & 0xFF), 64, 1.5);

    gain->setUniform("uGain", 0.75);
    EXPECT_EQ(gain->uniforms.size(), 1u);
    // The same record object, not an equal one: a second lookup that replaced the entry would fail
    // here.
    EXPECT_EQ(*gain->uniforms.find("uGain"), record);
    EXPECT_EQ(record->id, location);
    EXPECT_DOUBLE_EQ(record->value, 0.75);
    EXPECT_NEAR(int(frame()->getPixel32(600, 400) >> 16 & 0xFF), 191, 1.5);

    try {
        gain->setUniform("uMissing", 1);
        ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "Uniform with name \"uMissing\" could not be found.");
    }
    // The failed call must leave no record behind, or a later call with that name would find it
    // and not raise.
    EXPECT_EQ(gain->uniforms.size(), 1u);
    EXPECT_FALSE(gain->uniforms.contains("uMissing"));
}

// Takes three ways of failing through the same steps: each effect reports itself unusable, is
// refused by the chain with one message, and leaves the picture as it was.
TEST_F(PostProcessWindowTest, AShaderThatDoesNotBuildGivesAnUnusableEffectThatIsNeverChained) {
    const std::string notChained = "VorG.addPostProcess: the effect's shader is unusable; it is not chained";
    struct Case {
        const char* id;
        const char* what;
    };
    for (const Case& c : {Case{"broken", "does not compile"}, Case{"nomain", "does not link"},
                          Case{"missing", "missing asset"}}) {
        // Cleared for each case, so that the counts of exactly one message below start from zero.
        trace.clear();
        auto bad = effect(c.id);
        EXPECT_FALSE(bad->usable()) << c.what;
        const std::string id = c.id;
        auto has = [&](const std::string& prefix) {
            return std::any_of(trace.begin(), trace.end(), [&](const std::string& l) { return l.starts_with(prefix); });
        };
        if (id == "broken") {
            // The compiler's info log, and nothing of the link.
            EXPECT_FALSE(trace.empty());
            EXPECT_FALSE(has("VALIDATE_STATUS: ")) << c.what;
        } else if (id == "nomain") {
            // Looks at the end of the trace, since the driver's own log in front of it varies. The
            // validation status comes second to last, and the final line is an error that carries
            // some number, whatever its value.
            ASSERT_GE(trace.size(), 3u) << c.what;
            EXPECT_EQ(trace[trace.size() - 2], "VALIDATE_STATUS: 0") << c.what;
            EXPECT_TRUE(trace.back().starts_with("ERROR: ")) << c.what;
            EXPECT_NE(trace.back().find_first_of("0123456789"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(count("PostProcess: no fragment shader asset \"missing\""), 1) << c.what;
        }
        // The effect is handed back even when it is refused, so the return value does not tell
        // whether it was chained; the list does.
        EXPECT_EQ(VorG::addPostProcess(bad), bad) << c.what;
        EXPECT_EQ(count(notChained), 1) << c.what;
        EXPECT_TRUE(game_->postProcesses.empty()) << c.what;
        EXPECT_EQ(game_->postProcessLayer->get_numChildren(), 0) << c.what;
        // Its capture and render do nothing, even when called: the picture is drawn without it.
        bad->capture();
        bad->render({});
        // Puts the window's framebuffer back, so that the next picture starts from a known
        // binding.
        GL::bindFramebuffer(GL::FRAMEBUFFER, 0);
        expectScene(*frame(), kPostProcessBlock, kPostProcessBackground, c.what);
    }
}

// An effect takes its size from the stage when it is made. With a stage of 0 × 0 its texture has
// no area, and GL reports a framebuffer with such an attachment as incomplete. The stage gets its
// size back before the second effect is made.
TEST_F(PostProcessWindowTest, AnEffectMadeOnAnEmptyStageReportsItsIncompleteCaptureTarget) {
    window_->stage()->resize(0, 0);
    auto empty = effect("pass");
    window_->stage()->resize(kWidth, kHeight);
    EXPECT_EQ(empty->screenWidth, 0);
    EXPECT_EQ(count("FRAMEBUFFER_INCOMPLETE_ATTACHMENT"), 1);
    trace.clear();
    // Complete at the window's size: nothing is traced.
    effect("pass");
    // gtest evaluates the streamed part only on failure, so front() is never called on an empty
    // trace.
    EXPECT_TRUE(trace.empty()) << trace.front();
}

// Destroying the first of two effects has to free its GL objects, unlink it from the game and
// leave the second one working alone.
TEST_F(PostProcessWindowTest, DestroyFreesTheGlObjectsAndTakesTheEffectOutOfTheChain) {
    auto first = VorG::addPostProcess(effect("invert"));
    auto second = VorG::addPostProcess(effect("swap"));
    // The names are copied first because destroy sets the effect's fields to 0, and GL answers
    // false for 0 whether or not anything was freed.
    const uint32_t framebuffer = first->framebuffer, renderbuffer = first->renderbuffer, texture = first->texture,
                   buffer = first->buffer, program = first->postProcessShader->program;
    // A generated framebuffer, renderbuffer, texture or buffer name counts as an object only once
    // it has been bound, so these checks also show that the effect has set them up.
    EXPECT_TRUE(GL::isFramebuffer(framebuffer));
    EXPECT_TRUE(GL::isRenderbuffer(renderbuffer));
    EXPECT_TRUE(GL::isTexture(texture));
    EXPECT_TRUE(GL::isBuffer(buffer));
    EXPECT_TRUE(GL::isProgram(program));

    // Through the view's type: the effect's destroy runs.
    Ref<platform::gl::OpenGLView> view = first;
    view->destroy();
    EXPECT_FALSE(GL::isFramebuffer(framebuffer));
    EXPECT_FALSE(GL::isRenderbuffer(renderbuffer));
    EXPECT_FALSE(GL::isTexture(texture));
    EXPECT_FALSE(GL::isBuffer(buffer));
    // GL keeps a deleted program alive while it is the current one, so this also requires that the
    // program is no longer in use.
    EXPECT_FALSE(GL::isProgram(program));
    EXPECT_EQ(game_->postProcesses, std::vector<Ref<PostProcess>>{second});
    EXPECT_EQ(game_->postProcessLayer->get_numChildren(), 1);
    EXPECT_FALSE(first->usable());
    EXPECT_FALSE(first->get_render());
    expectScene(*frame(), postProcessSwapped(kPostProcessBlock), postProcessSwapped(kPostProcessBackground), "first destroyed");

    // A second destroy, and the destroyed effect's operations, do nothing.
    first->destroy();
    first->rebuild();
    first->capture();
    first->render({});
    EXPECT_EQ(first->framebuffer, 0u);
    EXPECT_EQ(first->texture, 0u);
    // A destroyed effect is unusable, so the chain refuses it just like one whose shader failed,
    // and the size stays 1.
    EXPECT_EQ(VorG::addPostProcess(first), first);
    EXPECT_EQ(game_->postProcesses.size(), 1u);
    expectScene(*frame(), postProcessSwapped(kPostProcessBlock), postProcessSwapped(kPostProcessBackground), "destroyed twice");
}

TEST_F(PostProcessWindowTest, TheTrayShowsOverTheEffectAndLaterFramesDrawAsTheCpuRendererDoes) {
    // Full volume without muting lights the tray's tenth bar, the one probed at (530, 20).
    VorG::sound->set_volume(1);
    VorG::sound->muted = false;
    game_->soundTray->show(true);
    auto invert = VorG::addPostProcess(effect("invert"));
    for (int i = 0; i < 2; ++i) {
        auto picture = frame();
        // The middle of the tray's tenth bar, drawn above the post-process layer: not inverted.
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(530, 20), 0xFFFFFFFFu, 2))
            << testsupport::hexColor(picture->getPixel32(530, 20));
        expectScene(*picture, postProcessInverted(kPostProcessBlock), postProcessInverted(kPostProcessBackground), "under the tray");
    }
    // Without the effect, the renderer's own state is whole: the window's frame is the CPU one.
    VorG::removePostProcess(invert);
    game_->draw();
    auto pictures = renderBoth();
    EXPECT_TRUE(testsupport::pixelsNear(testsupport::pixelsOf(*pictures.gl), testsupport::pixelsOf(*pictures.cpu),
                                        kWidth, 1));
}

// A renderer without GL cannot run the shader, so its picture shows the plain scene while the GL
// picture of the same draw is inverted. Three rounds with a single message show that the warning
// is not repeated for each frame.
TEST_F(PostProcessWindowTest, TheCpuPictureShowsTheSceneWithoutTheEffectAndWarnsOnce) {
    VorG::addPostProcess(effect("invert"));
    for (int i = 0; i < 3; ++i) {
        game_->draw();
        auto pictures = renderBoth();
        expectScene(*pictures.gl, postProcessInverted(kPostProcessBlock), postProcessInverted(kPostProcessBackground), "GL picture");
        expectScene(*pictures.cpu, kPostProcessBlock, kPostProcessBackground, "CPU picture");
    }
    EXPECT_EQ(count("PostProcess: not applied by a renderer without GL"), 1);
}
