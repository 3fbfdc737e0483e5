/*
 * Tests the toolkit's embedded layouts from their registered text through to rendered pixels. The
 * fixture first puts the texts where a screen's "raw:" id can find them. Each test then opens a
 * screen, lets it run a step and looks widgets up by their layout name. Two tests compare
 * positions, sizes, texts and modes with numbers worked out from a 480 × 270 game, while the last
 * renders a frame and compares it with pixels sampled from the same widgets. Modes are switched on
 * the live layout, so later checks in a test depend on the earlier switches.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Array.h"
#include "tests/support/PixelAssert.h"
#include "tests/support/PngOutput.h"
#include "tests/voruda/addons/ui/EmbeddedLayoutScene.h"
#include "tests/voruda/addons/ui/LoaderScene.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUIText.h"

using runtime::Ref;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUIBar;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUIText;

namespace {

// The embedded layouts, each loaded by a screen from its "raw:" id. Their definitions name a
// font that no asset provides, so the texts show the platform's fallback font: expected text
// sizes are the text fields' own.
class EmbeddedLayoutsTest : public testsupport::UIStateFixture {
protected:
    // The base fixture goes first because the texts are added to its `layouts`. Each key is the id
    // plus ".xml", with no "assets/xml/" in front, unlike ordinary layout files.
    void SetUp() override {
        UIStateFixture::SetUp();
        for (const auto& [path, text] : testsupport::embeddedLayoutTexts()) layouts->layouts[path] = text;
    }
    // Shows a new screen of type S and runs one step before handing it back. The pointer is first
    // parked away from the pop-up's button, which spans 190 to 290 across and 165 to 185 down, so
    // hovering does not affect what is checked or drawn.
    template <class S>
    Ref<S> open() {
        auto scene = show(runtime::make<S>());
        pointer(475, 265);
        step();
        return scene;
    }
    // Goes through runtime::Object because the layout hands out its assets as a widget type, while
    // the runtime's cast works on objects. An asset of another kind gives null, so callers assert
    // before using a button they have not yet checked.
    static Ref<VorUIButton> buttonOf(const testsupport::EmbeddedLayoutSceneState& s, const std::string& name) {
        return runtime::cast<VorUIButton>(std::dynamic_pointer_cast<runtime::Object>(s._ui->getAsset(name)));
    }
};

TEST_F(EmbeddedLayoutsTest, ThePopupLoadsItsPanelTextsAndButtons) {
    auto scene = open<testsupport::EmbeddedLayoutSceneState>();
    auto back = scene->widget<voruda::VorSprite>("back");
    auto title = scene->widget<VorUIText>("title");
    auto body = scene->widget<VorUIText>("body");
    ASSERT_TRUE(back && title && body);
    // The panel is centred in the game: (480 - 400) / 2 = 40 and (270 - 100) / 2 = 85.
    EXPECT_EQ(back->get_width(), 400);
    EXPECT_EQ(back->get_height(), 100);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, 85);
    // The title and body anchored to the panel, with the sizes of their definitions.
    EXPECT_EQ(title->x, 40);
    EXPECT_EQ(title->y, 90);
    EXPECT_EQ(title->get_fieldWidth(), 400);
    EXPECT_EQ(title->get_size(), 12);
    EXPECT_EQ(title->get_text(), "$POPUP_TITLE_DEFAULT");
    EXPECT_EQ(title->get_alignment(), "center");
    EXPECT_EQ(body->x, 50);
    // Worked out from the title's actual height, since that depends on the fallback font. The body
    // is inset 10 on both sides: 40 + 10 = 50, and 400 - 20 = 380 wide.
    EXPECT_EQ(body->y, title->y + title->get_height() + 5);
    EXPECT_EQ(body->get_fieldWidth(), 380);
    EXPECT_EQ(body->get_size(), 10);

    // All three buttons exist in every mode, hidden or not, and each carries its own index as its
    // single parameter.
    for (int k = 0; k < 3; ++k) {
        auto b = buttonOf(*scene, "btn" + std::to_string(k));
        ASSERT_TRUE(b) << k;
        ASSERT_TRUE(b->params);
        EXPECT_EQ(b->params->length(), 1);
        EXPECT_EQ(b->params->get(0).asInt(), k);
    }
    // The default mode "1btn": only btn0, a quarter of the panel wide and centred at its bottom.
    EXPECT_EQ(scene->_ui->get_currMode(), "1btn");
    auto btn0 = buttonOf(*scene, "btn0");
    EXPECT_TRUE(btn0->visible);
    EXPECT_FALSE(buttonOf(*scene, "btn1")->visible);
    EXPECT_FALSE(buttonOf(*scene, "btn2")->visible);
    EXPECT_EQ(btn0->label->get_text(), "$POPUP_OK");
    EXPECT_EQ(btn0->label->get_size(), 10);
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(static_cast<uint32_t>(btn0->label->get_color()) & 0xFFFFFFu, 0x2B2F3Au);
    EXPECT_EQ(btn0->get_width(), 100);
    EXPECT_EQ(btn0->get_height(), 20);
    // Centred: 40 + (400 - 100) / 2 = 190. Flush with the panel's bottom: 85 + 100 - 20 = 165.
    EXPECT_EQ(btn0->x, 190);
    EXPECT_EQ(btn0->y, 165);

    // Two and three buttons spread between the panel's bounds, 10 apart.
    struct Mode {
        const char* name;
        std::vector<double> xs;
        double width;
    };
    // The bounds run from 50 to 430, 380 in all. Two buttons: 2 × 185 + 10 = 380, the second at 50
    // + 185 + 10 = 245. Three: 3 × 120 + 2 × 10 = 380, at steps of 130.
    for (const auto& m : {Mode{"2btn", {50, 245}, 185}, Mode{"3btn", {50, 180, 310}, 120}}) {
        SCOPED_TRACE(m.name);
        scene->_ui->setMode(m.name);
        for (int k = 0; k < 3; ++k) {
            auto b = buttonOf(*scene, "btn" + std::to_string(k));
            // The length of `xs` is also the number of buttons the mode shows; a hidden button's
            // place is not checked.
            const bool shown = k < static_cast<int>(m.xs.size());
            EXPECT_EQ(b->visible, shown) << k;
            if (!shown) continue;
            EXPECT_EQ(b->x, m.xs[k]) << k;
            EXPECT_EQ(b->get_width(), m.width) << k;
        }
        EXPECT_EQ(buttonOf(*scene, "btn1")->label->get_text(), "$POPUP_NO");
    }
}

TEST_F(EmbeddedLayoutsTest, TheLoadingScreenAndTheDefaults) {
    auto scene = open<testsupport::EmbeddedLoadingSceneState>();
    auto ui = scene->_ui;
    // The document's "screen" region takes the name from the root's.
    auto screen = std::dynamic_pointer_cast<VorUIRegion>(ui->getAsset("screen"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->get_width(), 480);
    EXPECT_EQ(screen->get_height(), 270);
    // Looking up "screen" finds just one region, so the members are counted to show that the
    // root's own was kept beside the document's.
    int regions = 0;
    for (const auto& member : *ui->get_members()) regions += runtime::cast<VorUIRegion>(member) != nullptr;
    EXPECT_EQ(regions, 2) << "the root's own stays a member";
    EXPECT_NE(ui->getAssetKeys().front(), "back");

    auto back = scene->widget<voruda::VorSprite>("back");
    auto bar = scene->widget<VorUIBar>("progress");
    ASSERT_TRUE(back && bar);
    EXPECT_EQ(back->x, 80);
    EXPECT_EQ(back->y, 90);
    EXPECT_EQ(bar->get_width(), 280);
    EXPECT_EQ(bar->get_height(), 10);
    EXPECT_EQ(bar->x, 100);
    EXPECT_EQ(bar->y, 130);
    EXPECT_EQ(bar->get_value(), 40);
    auto title = scene->widget<VorUIText>("title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->get_size(), 12);
    EXPECT_EQ(title->y, 98);
    auto status = scene->widget<VorUIText>("status");
    auto percent = scene->widget<VorUIText>("percent");
    ASSERT_TRUE(status && percent);
    EXPECT_EQ(status->y, bar->y + bar->get_height() + 6);
    EXPECT_EQ(status->get_size(), 8);
    // The text's bottom edge sits 6 above the panel's, whatever height the font gives it.
    EXPECT_EQ(percent->y, back->y + back->get_height() - 6 - percent->get_height());
    EXPECT_EQ(ui->get_currMode(), "loading");
    EXPECT_TRUE(status->visible);

    // Replaces the "40%" that the scene wrote when it was created.
    ui->setMode("done");
    EXPECT_FALSE(status->visible);
    EXPECT_EQ(percent->get_text(), "100%");

    // The defaults: definitions and defaults only, no widget of their own.
    ui->load(voruda::addons::ui::U::xml(std::string("raw:") + VorUIAssets::XML_DEFAULTS_ID).access);
    // Loaded into the same layout, so this also shows that the loading screen's named widgets are
    // gone.
    EXPECT_EQ(ui->getAssetKeys(), std::vector<std::string>{"screen"});
    for (const char* key : {"sans8", "sans10", "sans12_bold", "button_label", "default:button", "default:button_toggle",
                            "default:checkbox", "default:text"})
        EXPECT_TRUE(ui->getDefinition(key)) << key;
}

// What is seen: the pop-up in its "1btn" mode and the loading screen at value 40 on the
// headless stage: the panel's picture, its texts, the button's skin and label, the bar.
TEST_F(EmbeddedLayoutsTest, BothScreensShowInTheRenderedPixels) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "pop-up" : "loading screen");
        // The conversion to the base type gives both branches one type.
        auto scene = which == 0 ? open<testsupport::EmbeddedLayoutSceneState>()
                                : Ref<testsupport::EmbeddedLayoutSceneState>(open<testsupport::EmbeddedLoadingSceneState>());
        auto frame = headless->render();
        testsupport::writeTestPng(*frame, "embedded-layouts", which == 0 ? "popup-1btn" : "loading-40");
        std::map<std::string, int> seen;
        for (const auto& p : testsupport::embeddedLayoutPixels(*scene)) {
            // Counted by part because the sampler leaves out widgets it cannot find; without the
            // minimum below, a missing widget would pass unnoticed.
            ++seen[p.part];
            EXPECT_TRUE(testsupport::pixelNear(frame->getPixel32(p.x, p.y), p.argb, 1))
                << p.part << " " << p.x << "," << p.y << " " << std::hex << frame->getPixel32(p.x, p.y);
        }
        // "button" is listed twice so that the list has four entries for either screen.
        for (const char* part : {"background", "panel", which == 0 ? "button" : "bar filled", which == 0 ? "button" : "bar empty"})
            EXPECT_GE(seen[part], 5) << part;
        auto title = scene->widget<voruda::VorSprite>("title");
        // Glyph shapes depend on the fallback font, so pixels of the text's colour are counted
        // instead of compared one by one.
        EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *title, 0xFFFFFFFFu), 20) << "the title";
        if (which == 0) {
            auto btn0 = scene->widget<voruda::VorSprite>("btn0");
            EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *btn0, 0xFF2B2F3Au), 10) << "the button's label";
            EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *scene->widget<voruda::VorSprite>("body"), 0xFFFFFFFFu), 20);
        } else {
            // A lower minimum, as "40%" is only three characters.
            EXPECT_GT(testsupport::loaderSceneTextPixels(*frame, *scene->widget<voruda::VorSprite>("percent"),
                                                         0xFFFFFFFFu),
                      5);
        }
    }
}

}  // namespace
