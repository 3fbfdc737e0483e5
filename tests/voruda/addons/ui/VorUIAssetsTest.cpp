/*
 * Checks that the image and layout ids of the toolkit lead to embedded resources, that the
 * pictures have the sizes the widgets count on, and that the constants can be read by name. Each
 * test starts with a fresh asset registry whose default library serves the embedded images. The
 * class's one writable static used here, index_size, is reset before and after, so a test can set
 * it freely.
 */
#include "voruda/addons/ui/VorUIAssets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/Resources.h"
#include "runtime/StringMap.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/addons/ToolkitClasses.h"

using platform::assets::Assets;
using platform::display::BitmapData;
using runtime::Value;
using voruda::addons::ui::VorUIAssets;

namespace {

class VorUIAssetsTest : public ::testing::Test {
protected:
    // The resources are registered before the library that serves them, and old libraries are
    // dropped before the new default one is added. Resetting VorUIAssets last leaves index_size
    // null, which the by-name test counts on.
    void SetUp() override {
        assets::registerEmbeddedResources();
        Assets::reset();
        Assets::registerLibrary("default", runtime::make<testsupport::EmbeddedImageLibrary>());
        VorUIAssets::reset();
    }
    void TearDown() override {
        Assets::reset();
        VorUIAssets::reset();
    }
};

TEST_F(VorUIAssetsTest, EverySkinLoadsAtItsSize) {
    struct Skin {
        const char* id;
        int w, h;
    };
    // Heights of 54 and 108 are three and six times the button size of 18. A picture of another
    // size would no longer divide into whole 18-pixel steps.
    const Skin skins[] = {
        {VorUIAssets::IMG_BUTTON, 18, 54},          {VorUIAssets::IMG_BUTTON_ARROW_DOWN, 18, 54},
        {VorUIAssets::IMG_BUTTON_ARROW_LEFT, 18, 54}, {VorUIAssets::IMG_BUTTON_ARROW_RIGHT, 18, 54},
        {VorUIAssets::IMG_BUTTON_ARROW_UP, 18, 54}, {VorUIAssets::IMG_BUTTON_THIN, 18, 54},
        {VorUIAssets::IMG_BUTTON_TOGGLE, 18, 108},  {VorUIAssets::IMG_CHECK_MARK, 16, 16},
        {VorUIAssets::IMG_CHECK_BOX, 16, 16},       {VorUIAssets::IMG_CHROME, 18, 18},
        {VorUIAssets::IMG_CHROME_LIGHT, 18, 18},    {VorUIAssets::IMG_CHROME_FLAT, 12, 12},
        {VorUIAssets::IMG_CHROME_INSET, 12, 12},    {VorUIAssets::IMG_RADIO, 11, 11},
        {VorUIAssets::IMG_RADIO_DOT, 11, 11},       {VorUIAssets::IMG_TAB, 18, 18},
        {VorUIAssets::IMG_TAB_BACK, 18, 18},        {VorUIAssets::IMG_BOX, 16, 16},
        {VorUIAssets::IMG_DROPDOWN, 10, 6},         {VorUIAssets::IMG_PLUS, 6, 6},
        {VorUIAssets::IMG_MINUS, 6, 6},             {VorUIAssets::IMG_HILIGHT, 5, 5},
        {VorUIAssets::IMG_INVIS, 5, 5},             {VorUIAssets::IMG_SWATCH, 16, 16},
        {VorUIAssets::IMG_TOOLTIP_ARROW, 60, 15},   {VorUIAssets::IMG_FINGER_SMALL, 16, 16},
        {VorUIAssets::IMG_FINGER_BIG, 32, 32},
    };
    for (const auto& skin : skins) {
        SCOPED_TRACE(skin.id);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(std::string(skin.id).rfind("voruda/voruda-ui/img/", 0), 0u);
        auto bmp = Assets::getBitmapData(skin.id, false);
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->get_width(), skin.w);
        EXPECT_EQ(bmp->get_height(), skin.h);
    }
    EXPECT_EQ(VorUIAssets::IMG_BUTTON_SIZE, 18);
    // Four cut lines in the order left, top, right, bottom. On an 18-pixel skin "6,6,11,11" leaves
    // 6 pixels on the left, 5 in the middle and 7 on the right; "2,2,15,15" leaves 2, 13 and 3.
    EXPECT_STREQ(VorUIAssets::SLICE9_BUTTON, "6,6,11,11");
    EXPECT_STREQ(VorUIAssets::SLICE9_BUTTON_THIN, "2,2,15,15");
    EXPECT_STREQ(VorUIAssets::SLICE9_BUTTON_TOGGLE, "6,6,11,11");
    EXPECT_STREQ(VorUIAssets::SLICE9_TAB, "6,6,11,11");
    // The layout constants carry no extension, while the resources are stored with one, so it is
    // added for the lookup.
    for (const char* layout : {VorUIAssets::XML_DEFAULTS_ID, VorUIAssets::XML_DEFAULT_POPUP_ID,
                               VorUIAssets::XML_DEFAULT_LOADING_SCREEN_ID})
        EXPECT_TRUE(runtime::Resources::has(std::string(layout) + ".xml")) << layout;
}

TEST_F(VorUIAssetsTest, TheTooltipArrowsAreWhite) {
    // The tooltip tints them with its background colour, so every pixel that shows is white.
    auto bmp = Assets::getBitmapData(VorUIAssets::IMG_TOOLTIP_ARROW, false);
    ASSERT_TRUE(bmp);
    // Counts the pixels that were really checked. Without it a picture that is wholly transparent
    // would pass, since the loop would skip every pixel.
    int shown = 0;
    for (int y = 0; y < bmp->get_height(); ++y)
        for (int x = 0; x < bmp->get_width(); ++x) {
            uint32_t p = bmp->getPixel32(x, y);
            // The top eight bits are the alpha. The colour stored under a fully transparent pixel
            // does not show, so it may be anything; partly transparent pixels still have to be
            // white.
            if ((p >> 24) == 0) continue;
            ++shown;
            EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
        }
    EXPECT_GT(shown, 4 * 40);  // four arrows, each well over 40 pixels
}

TEST_F(VorUIAssetsTest, TheConstantsAndTheSizeIndexByName) {
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    // A class value wraps a pointer to the registry's record, so the registry is reset only after
    // the last use of it at the end of the test.
    Value cls(&runtime::ClassRegistry::require("voruda.addons.ui.VorUIAssets"));
    EXPECT_EQ(runtime::Reflect::field(cls, "IMG_CHROME").asString(), "voruda/voruda-ui/img/chrome.png");
    EXPECT_EQ(runtime::Reflect::field(cls, "IMG_BUTTON_SIZE").asInt(), 18);
    EXPECT_EQ(runtime::Reflect::field(cls, "XML_DEFAULT_POPUP_ID").asString(), "voruda/voruda-ui/xml/default_popup");
    EXPECT_TRUE(runtime::Reflect::field(cls, "index_size").isNull());
    auto index = runtime::make<runtime::StringMap>();
    // Unlike the constants above, index_size can be written by name. The comparison is of the
    // reference, so the static must hold this very map and not a copy.
    runtime::Reflect::setField(cls, "index_size", Value(index));
    EXPECT_EQ(VorUIAssets::index_size, index);
    runtime::ClassRegistry::reset();
}

}  // namespace
