// A pop-up of the toolkit's over the settings screen, with a layout and a focus cursor of its
// own, played with Tab and Enter as the guide shows it; and a click before the screen's entry
// transition has played, which the screen does not take.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/ClassBuilder.h"
#include "tests/examples/ExampleFixture.h"
#include "tests/support/TestDir.h"
#include "voruda/VorCamera.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/math/VorPoint.h"

namespace {

using examples::SettingsState;
using testsupport::exampleScreen;
using voruda::addons::ui::VorUIButton;
using voruda::input::keyboard::VorKey;

// A question over the screen beneath: a layout and a focus cursor of its own.
class ExampleQuestion : public voruda::addons::ui::VorUISubState {
    RUNTIME_CLASS(ExampleQuestion)

public:
    void construct() {
        VorUISubState::construct(voruda::util::VorColor(0xCC000000u));
        _xml_id = "question";  // assets/xml/question.xml
        _makeCursor = true;    // its own cursor; the screen's waits beneath
    }
    // The pop-up is the top screen: its widgets report here, not to the screen beneath.
    void getEvent(const std::string& name, const runtime::Value&, const runtime::Value&,
                  const runtime::Ref<runtime::Array>& params) override {
        if (name == VorUIButton::CLICK_EVENT && params && params->length() > 0) {
            answer = params->get(0).toString();
            close();
        }
    }
    std::string answer;
};

runtime::ClassInfo& ExampleQuestion::staticClassInfo() {
    static runtime::ClassInfo info("tests.ExampleQuestion",
                                   &voruda::addons::ui::VorUISubState::staticClassInfo());
    return info;
}

// The question fixed to the screen, for a screen whose camera scrolls.
class ExampleFixedQuestion : public ExampleQuestion {
    RUNTIME_CLASS(ExampleFixedQuestion)

public:
    void create() override {
        ExampleQuestion::create();
        // The layout, and the cursor's finger with it, stand on the screen however the
        // camera scrolls.
        forceScrollFactor(0, 0);
    }
};

runtime::ClassInfo& ExampleFixedQuestion::staticClassInfo() {
    static runtime::ClassInfo info("tests.ExampleFixedQuestion", &ExampleQuestion::staticClassInfo());
    return info;
}

// The question's layout, in a copy of the example's files.
constexpr const char* kExampleQuestionLayout = R"(<data>
	<text id="ask" text="Start again?" x="190" y="100" width="100"/>
	<button id="yes" label="Yes" x="150" y="130"><param type="string" value="yes"/></button>
	<button id="no" label="No" x="250" y="130"><param type="string" value="no"/></button>
</data>)";

class ExamplePopupTest : public testsupport::ExampleFixture {
protected:
    void SetUp() override {
        assetFolder = testsupport::makeTestDir("example-popup");
        std::filesystem::copy(std::string(VORUDA_EXAMPLES_DIR) + "/assets", assetFolder + "/assets",
                              std::filesystem::copy_options::recursive);
        std::ofstream(assetFolder + "/assets/xml/question.xml") << kExampleQuestionLayout;
        ExampleFixture::SetUp();
    }
    // The screen once its entry transition has played.
    SettingsState* settledSettings() {
        steps(1);
        auto* settings = exampleScreen<SettingsState>();
        // The entry transition is a sub-state of the screen: until it closes, the screen
        // takes no clicks and no keys. Asked for in create, it opens at the first update.
        for (int32_t i = 0; i < 120 && settings && (settings->subState || settings->_requestSubStateReset); ++i)
            steps(1);
        return settings;
    }
};

}  // namespace

TEST_F(ExamplePopupTest, AQuestionWithItsOwnLayoutAndCursor) {
    auto* settings = settledSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->subState);
    const auto beneath = settings->cursor->getCurrentWidget();
    const auto heardBefore = settings->heard.size();
    auto question = runtime::make<ExampleQuestion>();
    settings->openSubState(question);
    steps(1);
    ASSERT_TRUE(question->cursor);
    EXPECT_EQ(question->cursor->getCurrentWidget()->get_name(), "yes");
    pressKey(VorKey::TAB);
    pressKey(VorKey::ENTER);
    steps(2);
    EXPECT_EQ(question->answer, "no");
    EXPECT_FALSE(settings->subState) << "the answer closed the question";
    EXPECT_EQ(settings->cursor->getCurrentWidget(), beneath) << "the screen's cursor waited";
    EXPECT_EQ(settings->heard.size(), heardBefore) << "the screen heard nothing of the question";
}

// A click while the screen's entry transition plays is lost; once it has played, one works. The
// drop-down opens from its header, and its items are the buttons of its `list`.
TEST_F(ExamplePopupTest, TheScreenTakesClicksOnceItsEntryHasPlayed) {
    steps(1);
    auto* settings = exampleScreen<SettingsState>();
    ASSERT_NE(settings, nullptr);
    auto colour = std::dynamic_pointer_cast<voruda::addons::ui::VorUIDropDownMenu>(settings->_ui->getAsset("colour"));
    ASSERT_TRUE(colour);
    auto& header = *colour->header->background;
    const double hx = header.x + header.get_width() / 2, hy = header.y + header.get_height() / 2;
    ASSERT_TRUE(settings->subState) << "the entry transition";
    clickAt(hx, hy);
    EXPECT_FALSE(colour->dropPanel->visible) << "lost: the entry still plays";
    settings = settledSettings();
    clickAt(hx, hy);
    ASSERT_TRUE(colour->dropPanel->visible);
    auto item = std::dynamic_pointer_cast<VorUIButton>(colour->list[1]);
    clickAt(item->x + item->get_width() / 2, item->y + item->get_height() / 2);
    EXPECT_FALSE(colour->dropPanel->visible);
    EXPECT_EQ(colour->get_selectedId(), std::optional<std::string>(settings->colour));
}

// Over a scrolled camera the fixed question stands where the screen is: its finger beside "yes",
// and the pointer resting on "no" where it is drawn puts the focus there.
TEST_F(ExamplePopupTest, AQuestionFixedToTheScreenOverAScrolledCamera) {
    auto* settings = settledSettings();
    ASSERT_NE(settings, nullptr);
    voruda::VorG::camera->scroll->set(82, 50);
    auto question = runtime::make<ExampleFixedQuestion>();
    settings->openSubState(question);
    steps(1);
    auto cursor = question->cursor;
    ASSERT_TRUE(cursor);
    auto yes = std::dynamic_pointer_cast<voruda::VorObject>(cursor->getCurrentWidget());
    ASSERT_TRUE(yes);
    EXPECT_EQ(cursor->getCurrentWidget()->get_name(), "yes");
    auto finger = cursor->getScreenPosition(nullptr, voruda::VorG::camera);
    auto place = yes->getScreenPosition(nullptr, voruda::VorG::camera);
    EXPECT_NEAR(finger->x + cursor->get_width(), place->x, 8) << "the finger points at yes from its left";
    EXPECT_NEAR(finger->y + cursor->get_height() / 2, place->y + yes->get_height() / 2, 2);
    headless->mouseMove(2 * 260, 2 * 135);
    steps(1);
    EXPECT_EQ(cursor->getCurrentWidget()->get_name(), "no");
    pressKey(VorKey::ENTER);
    steps(2);
    EXPECT_EQ(question->answer, "no");
}
