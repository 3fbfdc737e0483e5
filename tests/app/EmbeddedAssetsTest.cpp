/*
 * These tests check the table of assets built into the program: its order and types, the names
 * derived from each id, and the objects its classes create. The fixture registers the resources
 * before each test and clears fonts, classes and resources after it, so no test sees what another
 * one registered. Most checks go from an id to its table entry, from there to the entry's class,
 * and then to a new instance. The result is compared with fixed values or with the raw resource
 * bytes stored under the same id.
 */
#include "app/EmbeddedAssets.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/utils/ByteArray.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Resources.h"

using app::EmbeddedAssets;
using platform::assets::AssetType;
using runtime::Ref;
using runtime::Value;

namespace {

class EmbeddedAssetsTest : public testing::Test {
protected:
    void SetUp() override { EmbeddedAssets::registerResources(); }
    void TearDown() override {
        platform::text::Font::reset();
        runtime::ClassRegistry::reset();
        runtime::Resources::reset();
    }

    // Returns a reference, so an unknown id has to throw instead of giving null. GoogleTest then
    // reports a failure that names the id.
    static const runtime::ClassInfo& classOf(const std::string& id) {
        const auto* e = EmbeddedAssets::find(id);
        if (!e) throw std::runtime_error("no embedded asset " + id);
        return *e->classInfo;
    }
    // The cast gives null when the class creates some other type, so a wrong asset kind shows up
    // as a null result. That is why callers assert the pointer before using it.
    template <class T>
    static Ref<T> make(const std::string& id, const runtime::Values& args = {}) {
        return std::dynamic_pointer_cast<T>(classOf(id).create(args));
    }
};

const std::string kImg = "voruda/voruda-ui/img/";

TEST_F(EmbeddedAssetsTest, ThirtySixIdsInRegistrationOrderWithTheirTypes) {
    const std::vector<std::pair<std::string, AssetType>> head = {
        {"voruda/sounds/beep.ogg", AssetType::SOUND},
        {"voruda/sounds/voruda.ogg", AssetType::SOUND},
        {"voruda/fonts/pixelsmall.ttf", AssetType::FONT},
        {"voruda/fonts/debugsans.ttf", AssetType::FONT},
        {"voruda/images/ui/button.png", AssetType::IMAGE},
        {"voruda/images/logo/default.png", AssetType::IMAGE},
    };
    const std::vector<std::string> layouts = {"voruda/voruda-ui/xml/defaults.xml",
                                              "voruda/voruda-ui/xml/default_loading_screen.xml",
                                              "voruda/voruda-ui/xml/default_popup.xml"};
    const auto& entries = EmbeddedAssets::entries();
    // Fatal on a mismatch, because the fixed indexes below would read past the end of a shorter
    // table. The blocks are 0 to 5 for the head, 6 to 32 for the skins and 33 to 35 for the
    // layouts: 6 + 27 + 3 = 36.
    ASSERT_EQ(entries.size(), 36u);
    for (std::size_t i = 0; i < head.size(); ++i) {
        EXPECT_EQ(entries[i].id, head[i].first);
        EXPECT_EQ(entries[i].type, head[i].second);
    }
    // The 27 skins come next, in the order of their names.
    EXPECT_EQ(entries[6].id, kImg + "box.png");
    EXPECT_EQ(entries[32].id, kImg + "tooltip_arrow.png");
    for (std::size_t i = 6; i < 33; ++i) {
        SCOPED_TRACE(entries[i].id);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(entries[i].id.rfind(kImg, 0), 0u);
        EXPECT_TRUE(entries[i].id.ends_with(".png"));
        EXPECT_EQ(entries[i].type, AssetType::IMAGE);
        // Entry 6 has no skin before it; comparing it with entry 5, the logo, would say nothing
        // about the order. The strict less-than also rules out duplicate ids.
        if (i > 6) {
            EXPECT_LT(entries[i - 1].id, entries[i].id);
        }
    }
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        EXPECT_EQ(entries[33 + i].id, layouts[i]);
        EXPECT_EQ(entries[33 + i].type, AssetType::TEXT);
    }
    for (const auto& e : entries) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(runtime::Resources::has(e.id));
        EXPECT_EQ(e.className, e.classInfo->name());
    }
}

TEST_F(EmbeddedAssetsTest, ClassNamesAndResourceNamesFollowTheKind) {
    struct Case {
        std::string id, className, resourceName;
    };
    // In a class name, slashes, dots and hyphens all become underscores, so voruda-ui/img gives
    // voruda_ui_img. The resource name is a prefix for the kind followed by the whole class name,
    // which is why three underscores meet after "bitmap". Fonts use a different prefix from the
    // other kinds.
    const std::vector<Case> cases = {
        {"voruda/voruda-ui/img/box.png", "__ASSET__voruda_voruda_ui_img_box_png",
         "__ASSET__:bitmap___ASSET__voruda_voruda_ui_img_box_png"},
        {"voruda/sounds/beep.ogg", "__ASSET__voruda_sounds_beep_ogg",
         "__ASSET__:sound___ASSET__voruda_sounds_beep_ogg"},
        {"voruda/fonts/debugsans.ttf", "__ASSET__voruda_fonts_debugsans_ttf",
         "NATIVE_font___ASSET__voruda_fonts_debugsans_ttf"},
        {"voruda/voruda-ui/xml/default_popup.xml", "__ASSET__voruda_voruda_ui_xml_default_popup_xml",
         "__ASSET__:file___ASSET__voruda_voruda_ui_xml_default_popup_xml"},
    };
    EmbeddedAssets::registerClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(EmbeddedAssets::classNameOf(c.id), c.className);
        const auto& info = classOf(c.id);
        // Compares addresses: the registry must hand out the very object the table points to, not
        // an equal copy.
        EXPECT_EQ(runtime::ClassRegistry::find(c.className), &info);
        ASSERT_NE(info.findStatic("resourceName"), nullptr);
        EXPECT_EQ(info.findStatic("resourceName")->get(), Value(c.resourceName));
        EXPECT_EQ(info.staticNames(), std::vector<std::string>{"resourceName"});
    }
    for (const auto& e : EmbeddedAssets::entries()) {
        SCOPED_TRACE(e.id);
        auto name = e.classInfo->findStatic("resourceName")->get().asString();
        ASSERT_TRUE(runtime::Resources::has(name));
        // Equal data pointers mean that the id and the resource name lead to one shared buffer.
        EXPECT_EQ(runtime::Resources::find(name).data(), runtime::Resources::find(e.id).data());
    }
}

TEST_F(EmbeddedAssetsTest, ImagesKeepTheirOwnSizeWhateverIsAsked) {
    auto button = make<platform::display::BitmapData>("voruda/images/ui/button.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->get_width(), 80);
    EXPECT_EQ(button->get_height(), 60);
    // The requested 10 by 10 must have no effect: the size stays 80 by 60, as in the embedded
    // picture.
    auto asked = make<platform::display::BitmapData>("voruda/images/ui/button.png", {Value(10), Value(10)});
    EXPECT_EQ(asked->get_width(), 80);
    EXPECT_EQ(asked->get_height(), 60);
    EXPECT_EQ(asked->classInfo().name(), "__ASSET__voruda_images_ui_button_png");

    for (const auto& e : EmbeddedAssets::entries()) {
        if (e.type != AssetType::IMAGE) continue;
        SCOPED_TRACE(e.id);
        auto raw = runtime::Resources::find(e.id);
        // Decoding the raw bytes separately gives a reference that does not depend on the
        // generated class.
        auto decoded = platform::display::BitmapData::fromBytes({raw.data(), raw.size()});
        ASSERT_TRUE(decoded);
        auto bitmap = make<platform::display::BitmapData>(e.id);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->get_width(), decoded->get_width());
        EXPECT_EQ(bitmap->get_height(), decoded->get_height());
        // Matching sizes alone would not reveal wrong contents, so the centre pixel is compared
        // too, at (40, 30) for an 80 by 60 image.
        EXPECT_EQ(bitmap->getPixel32(decoded->get_width() / 2, decoded->get_height() / 2),
                  decoded->getPixel32(decoded->get_width() / 2, decoded->get_height() / 2));
    }
}

TEST_F(EmbeddedAssetsTest, LayoutsAreWholeFilesAtPositionZero) {
    for (const auto& e : EmbeddedAssets::entries()) {
        if (e.type != AssetType::TEXT) continue;
        SCOPED_TRACE(e.id);
        auto bytes = make<platform::utils::ByteArray>(e.id);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->get_position(), 0);
        EXPECT_EQ(std::size_t(bytes->get_length()), runtime::Resources::find(e.id).size());
        // The XML declaration may stand anywhere in the text, so bytes ahead of it do not fail the
        // test.
        EXPECT_NE(bytes->toString().find("<?xml"), std::string::npos);
    }
}

TEST_F(EmbeddedAssetsTest, FontsTakeTheEngineFamilyNames) {
    using platform::text::Font;
    for (const auto& [id, family] : std::vector<std::pair<std::string, std::string>>{
             {"voruda/fonts/pixelsmall.ttf", "Pixel Small"}, {"voruda/fonts/debugsans.ttf", "Debug Sans"}}) {
        SCOPED_TRACE(id);
        auto font = make<Font>(id);
        ASSERT_TRUE(font);
        EXPECT_TRUE(font->bytes());
        EXPECT_EQ(font->get_fontName(), family);
        // Creating a font must not register it; only the registerFont call below, which takes the
        // class and not the instance, may do that.
        EXPECT_FALSE(platform::text::FontRegistry::registered(family, font->get_fontStyle()));
        Font::registerFont(classOf(id));
        EXPECT_TRUE(platform::text::FontRegistry::registered(family, font->get_fontStyle()));
    }
    // The exact count relies on TearDown having reset the fonts after earlier tests.
    EXPECT_EQ(Font::enumerateFonts().size(), 2u);
}

TEST_F(EmbeddedAssetsTest, SoundsDecodeWithoutTheMusicFlag) {
    for (const char* id : {"voruda/sounds/beep.ogg", "voruda/sounds/voruda.ogg"}) {
        SCOPED_TRACE(id);
        auto sound = make<platform::media::Sound>(id);
        ASSERT_TRUE(sound);
        // A length above zero shows that the audio was really decoded, not just that an object was
        // created.
        EXPECT_GT(sound->get_length(), 0);
        EXPECT_FALSE(sound->get_isMusic());
    }
}

}  // namespace
