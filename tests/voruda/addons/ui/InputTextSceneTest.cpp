/*
 * Renders a small scene with a text field and a numeric stepper, and compares chosen pixels with
 * the colours they must have. The expected pixels are worked out from the scene's own sprites
 * after the last step, so they follow the layout.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/InputTextScene.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"

namespace {

class InputTextSceneTest : public testsupport::ToolkitButtonFixture {};

// A focused field typed into and then selected, and a numeric stepper, on the headless stage
// (game scale 2), drawn through the camera by the CPU renderer.
TEST_F(InputTextSceneTest, AFocusedFieldWithASelectionAndAStepperShowInTheRenderedPixels) {
    using testsupport::InputTextSceneState;
    auto scene = runtime::make<InputTextSceneState>();
    voruda::VorG::switchState(scene);
    // Keeps the pointer off both widgets, as the button skin is compared with its up frame.
    pointer(475, 265);
    step();
    step();
    for (const char* c = InputTextSceneState::kTyped; *c; ++c) {
        // Key codes use the upper-case letter, while the typed character keeps its case.
        const int32_t code = std::toupper(static_cast<unsigned char>(*c));
        headless->keyDown(code, *c);
        headless->textInput(std::string(1, *c));
        headless->keyUp(code, *c);
    }
    // Must follow the typing: "Hello" has 5 characters, and the selection runs from 6 to 11.
    scene->select();
    step();
    ASSERT_EQ(scene->field->text, "Hello world");
    ASSERT_TRUE(scene->field->caret->visible);
    ASSERT_TRUE(scene->field->selectionSprite->visible);
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "input-text", "scene");
    std::map<std::string, int> seen;
    for (const auto& p : testsupport::inputTextScenePixels(*scene)) {
        ++seen[p.part];
        EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 0))
            << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
    }
    // A part without samples would pass the loop above unnoticed, so each needs at least four.
    for (const char* part : {"selection", "caret", "field background", "field border", "stepper field", "button skin"})
        EXPECT_GE(seen[part], 4) << part;
    EXPECT_GT(testsupport::inputTextSceneDarkPixels(*frame, *scene->field), 40) << "the field's text";
    EXPECT_GT(testsupport::inputTextSceneDarkPixels(*frame, *scene->stepper->text_field), 5) << "the stepper's 5";
}

}  // namespace
