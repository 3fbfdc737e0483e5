/*
 * Covers a game whose post-process chain stays empty because no GL context exists: making an
 * effect throws, the chain calls accept null, and the scene still draws. The second test reaches
 * the same classes and calls through the registry and reflection, and also checks the vertex
 * shader text and the quad's vertices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/gl/GL.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/effects/postprocess/PostProcessScene.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/effects/postprocess/PostProcess.h"

using runtime::Value;
using voruda::VorG;
using voruda::effects::postprocess::PostProcess;

namespace {

// Without the window there is no GL context: no effect can be made, and the game runs and
// draws with the empty chain.
class PostProcessTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The handler captures the fixture, so TearDown has to reset it before the fixture goes
        // away.
        runtime::Trace::setHandler([this](const Value& v, const runtime::PosInfos&) { trace.push_back(v.toString()); });
    }
    void TearDown() override {
        runtime::Trace::reset();
        GameFixture::TearDown();
    }

    void expectScene(const std::string& what) {
        // The block covers window pixels 0 to 99 in both directions, so (40, 40) lies in it and
        // (600, 400) on the background; a tolerance of 0 asks for the exact colours.
        auto picture = headless->render();
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(40, 40), testsupport::kPostProcessBlock, 0)) << what;
        EXPECT_TRUE(testsupport::pixelNear(picture->getPixel32(600, 400), testsupport::kPostProcessBackground, 0))
            << what;
    }

    std::vector<std::string> trace;
};

}  // namespace

TEST_F(PostProcessTest, WithoutAGlContextAnEffectIsRefusedAndTheGameDrawsWithoutEffects) {
    start(testsupport::PostProcessSceneState::staticClassInfo());
    // The refusal below depends on this, so the test ends here if a context exists.
    ASSERT_FALSE(platform::gl::GL::hasContext());
    try {
        runtime::make<PostProcess>(std::string("invert"));
        ADD_FAILURE() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.text(), "PostProcess needs a current GL context (the window's GL renderer)");
    }
    // The exception alone reports the refusal; nothing is traced as well.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(VorG::addPostProcess(nullptr), nullptr);
    VorG::removePostProcess(nullptr);
    VorG::chainPostProcesses();
    EXPECT_TRUE(game->postProcesses.empty());
    EXPECT_EQ(game->postProcessLayer->get_numChildren(), 0);

    frame(17);
    expectScene("after a frame");
    // No frame is run between the two sizes; after them the same sample points must show the same
    // colours.
    headless->stage()->resize(800, 450);
    headless->stage()->resize(960, 540);
    frame(17);
    expectScene("after a resize");
}

TEST_F(PostProcessTest, TheEffectAndTheChainAreReachableByName) {
    // Registration starts from an empty registry, and the reset at the end keeps these classes out
    // of later tests.
    runtime::ClassRegistry::reset();
    voruda::registerEngineClasses();
    for (const char* name : {"voruda.effects.postprocess.PostProcess", "voruda.effects.postprocess.Shader",
                             "voruda.effects.postprocess.Uniform"})
        EXPECT_NE(runtime::ClassRegistry::find(name), nullptr) << name;
    const Value effectClass(runtime::ClassRegistry::find("voruda.effects.postprocess.PostProcess"));
    const std::string vertexShader = runtime::Reflect::getProperty(effectClass, "VERTEX_SHADER").asString();
    // Length, start and end pin the text together with its two-character line ends;
    // single-character ones would shorten it and fail here.
    EXPECT_EQ(vertexShader.size(), 214u);
    EXPECT_TRUE(vertexShader.starts_with("\r\n#ifdef GL_ES\r\n\tprecision mediump float;\r\n"));
    EXPECT_TRUE(vertexShader.ends_with("\tgl_Position = vec4(aVertex, 0.0, 1.0);\r\n}"));

    // A new quad on every read: changing one leaves the next whole.
    auto quad = runtime::Reflect::getProperty(effectClass, "vertices").asArray();
    ASSERT_TRUE(quad);
    ASSERT_EQ(quad->length(), 24);
    // Six corners of two triangles, four numbers each: a position from -1 to 1, then a texture
    // coordinate of (position + 1) / 2, so corner (1, -1) goes with (1, 0).
    const std::vector<double> expected{-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
    for (int32_t i = 0; i < 24; ++i) EXPECT_EQ(quad->get(i).asFloat(), expected[std::size_t(i)]) << i;
    quad->items[0] = Value(5.0);
    EXPECT_EQ(runtime::Reflect::getProperty(effectClass, "vertices").asArray()->get(0).asFloat(), -1);

    start(testsupport::PostProcessSceneState::staticClassInfo());
    auto chain = runtime::Reflect::field(Value(game), "postProcesses").asArray();
    ASSERT_TRUE(chain);
    EXPECT_EQ(chain->length(), 0);
    const Value facade(runtime::ClassRegistry::find("voruda.VorG"));
    // The empty Value stands for a null effect: adding it returns null, and the chain must still
    // be empty after all three calls.
    EXPECT_TRUE(runtime::Reflect::callMethod(facade, "addPostProcess", {Value()}).isNull());
    runtime::Reflect::callMethod(facade, "removePostProcess", {Value()});
    runtime::Reflect::callMethod(facade, "chainPostProcesses");
    EXPECT_TRUE(game->postProcesses.empty());
    runtime::ClassRegistry::reset();
}
