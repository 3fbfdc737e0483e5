#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "tests/support/PngOutput.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIList;
using voruda::addons::ui::VorUIRadioGroup;

namespace {

class RadioListSceneTest : public testsupport::ToolkitButtonFixture {};

// A radio group at (20, 20) with its second radio checked, and a list at (250, 60) of five
// 40 × 20 blocks in a 50-high window scrolled by one, so both arrows show with their counts.
// The frame goes to radio-list/scene.png under the test folder.
TEST_F(RadioListSceneTest, TheCheckedRadioAndBothArrowsShowInTheRenderedPixels) {
    auto ids = runtime::Array::make({Value("a"), Value("b"), Value("c")});
    auto labels = runtime::Array::make({Value("First"), Value("Second"), Value("Third")});
    auto group = add(make<VorUIRadioGroup>(20, 20, ids, labels));
    group->set_selectedIndex(1);
    std::vector<Ref<VorSprite>> blocks;
    for (uint32_t c : {0xFFC04040u, 0xFF40C040u, 0xFF4040C0u, 0xFFC0C040u, 0xFF40C0C0u}) {
        auto s = make<VorSprite>();
        s->makeGraphic(40, 20, voruda::util::VorColor(c));
        blocks.push_back(s);
    }
    auto list = add(make<VorUIList>(250, 60, blocks, 0, 50));
    list->set_scrollIndex(1);
    ASSERT_TRUE(list->hasThis(list->prevButton));
    ASSERT_TRUE(list->hasThis(list->nextButton));
    pointer(475, 265);
    step();
    step();
    auto frame = headless->render();
    testsupport::writeTestPng(*frame, "radio-list", "scene");
    auto at = [&](double x, double y) { return frame->getPixel32(static_cast<int32_t>(x * 2), static_cast<int32_t>(y * 2)); };

    // The checked radio's centre differs from the unchecked ones' at the same place.
    auto radio = [&](int32_t i) { return group->getRadios()->get(i).as<VorUICheckBox>(); };
    const double cx = 5.5, cy = 5.5;
    EXPECT_NE(at(radio(1)->x + cx, radio(1)->y + cy), at(radio(0)->x + cx, radio(0)->y + cy));
    EXPECT_EQ(at(radio(0)->x + cx, radio(0)->y + cy), at(radio(2)->x + cx, radio(2)->y + cy));
    // The window shows blocks 1 and 2 from the list's corner.
    EXPECT_EQ(at(255, 65), 0xFF40C040u);
    EXPECT_EQ(at(255, 85), 0xFF4040C0u);
    // Both arrows draw something over the background.
    const uint32_t background = at(470, 5);
    for (const auto& arrow : {list->prevButton, list->nextButton})
        EXPECT_NE(at(arrow->x + arrow->get_width() / 2, arrow->y + arrow->get_height() / 2), background);
}

}  // namespace
