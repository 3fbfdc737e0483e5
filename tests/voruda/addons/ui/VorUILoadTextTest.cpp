#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphFont.h"
#include "platform/text/TextFormat.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "runtime/Trace.h"
#include "platform/display/BitmapData.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/HeapBytes.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSubState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/ButtonLabelStyle.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/text/VorText.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorInputText;
using voruda::addons::ui::VorUIText;
using voruda::text::VorTextBorderStyle;

namespace {

// A tongue that maps one font name and doubles every size.
class VorUILoadTextTongue : public testsupport::MarkingTongue {
public:
    std::string getFont(const std::string& font) override { return font == "sans" ? "mapped" : font; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size * 2; }
};

class VorUILoadTextTest : public testsupport::LoaderFixture {
protected:
    void TearDown() override {
        // The budgets a case lowered.
        voruda::addons::ui::U::reset();
        platform::text::GlyphFont::setCoverageBudget(platform::text::GlyphFont::kDefaultCoverageBudget);
        LoaderFixture::TearDown();
    }
};

TEST_F(VorUILoadTextTest, TextElementsReadTheirAttributesWithTheirDefaults) {
    auto plain = ui->_loadText(element("<text text='hi'/>"));
    ASSERT_TRUE(plain);
    auto reference = runtime::make<VorUIText>(0, 0, 100, std::string("hi"), 8);
    EXPECT_EQ(plain->get_text(), "hi");
    EXPECT_EQ(plain->get_fieldWidth(), 100);
    EXPECT_EQ(plain->get_size(), 8);
    EXPECT_EQ(plain->_defaultFormat->color.value_or(0) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(plain->get_borderStyle(), VorTextBorderStyle::NONE);
    EXPECT_EQ(plain->get_alignment(), reference->get_alignment());
    EXPECT_EQ(plain->get_font(), reference->get_font());
    EXPECT_EQ(plain->params, nullptr);
    EXPECT_EQ(plain->x, 0);
    EXPECT_EQ(plain->y, 0);

    struct Case {
        const char* xml;
        double fieldWidth;
        int32_t size;
        const char* alignment;
    };
    const Case cases[] = {
        {"<text text='hi' width='0'/>", 0, 8, nullptr},
        {"<text text='hi' width='50%'/>", 240, 8, nullptr},
        {"<text text='hi' size='15.9'/>", 100, 15, nullptr},
        {"<text text='hi' size='15.2' round='ceil'/>", 100, 16, nullptr},
        {"<text text='hi' align=''/>", 100, 8, nullptr},
        {"<text text='hi' align='right'/>", 100, 8, "right"},
        // Not lower-cased: the sprite takes a word it does not know as left.
        {"<text text='hi' align='Center'/>", 100, 8, "left"},
        {"<text text='hi' align='center'/>", 100, 8, "center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto text = ui->_loadText(element(c.xml));
        // A field width of 0 sizes the field to the text, without wrapping.
        if (c.fieldWidth > 0) {
            EXPECT_EQ(text->get_fieldWidth(), c.fieldWidth);
        }
        EXPECT_EQ(text->get_wordWrap(), c.fieldWidth > 0);
        EXPECT_EQ(text->get_size(), c.size);
        EXPECT_EQ(text->get_alignment(), c.alignment ? c.alignment : reference->get_alignment());
    }

    // A height equal to the text's own changes nothing; another one fits the size to it.
    double own = plain->get_height();
    auto same = ui->_loadText(element("<text text='hi' height='" + std::to_string(int(own)) + "'/>"));
    EXPECT_EQ(same->get_size(), 8);
    auto taller = ui->_loadText(element("<text text='hi' height='" + std::to_string(int(own) * 2) + "'/>"));
    EXPECT_GT(taller->get_size(), 8);
    EXPECT_EQ(taller->get_height(), own * 2);

    // The border is set after the format (which clears it).
    auto outlined = ui->_loadText(element("<text text='hi' border='outline' border_color='0xFF00FF00' border_size='2.7'/>"));
    EXPECT_EQ(outlined->get_borderStyle(), VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(outlined->get_borderColor()), 0xFF00FF00u);
    EXPECT_EQ(outlined->get_borderSize(), 2);

    auto coloured = ui->_loadText(element("<text text='hi' color='#FF112233'/>"));
    EXPECT_EQ(coloured->_defaultFormat->color.value_or(0) & 0xFFFFFFu, 0x112233u);

    auto withParams = ui->_loadText(element("<text text='hi'><param type='string' value='a'/><param type='int' value='3'/></text>"));
    ASSERT_TRUE(withParams->params);
    EXPECT_EQ(withParams->params->length(), 2);
    EXPECT_EQ(withParams->params->get(0).asString(), "a");
}

TEST_F(VorUILoadTextTest, TextsPassThroughTheTongueInTheirCodesCase) {
    EXPECT_EQ(ui->_loadText(element("<text text='hi' code='u'/>"))->get_text(), "hi");
    EXPECT_EQ(ui->_loadString(element("<tip tip='Hello' code='U'/>"), "tip"), "Hello");
    ui->_ptr_tongue = runtime::make<testsupport::MarkingTongue>();
    EXPECT_EQ(ui->_loadText(element("<text text='hi' code='u'/>"))->get_text(), "<HI|UI|SAFE>");
    EXPECT_EQ(ui->_loadText(element("<text text='hi' context='Menu'/>"))->get_text(), "<hi|menu|safe>");
    EXPECT_EQ(ui->_loadString(element("<tip tip='Hello' context='Help' code='U'/>"), "tip"), "<HELLO|HELP|SAFE>");
    EXPECT_EQ(runtime::Reflect::callMethod(self(), "_loadString", {Value(element("<tip body='b'/>")), Value("body")})
                  .asString(),
              "<b|ui|safe>");
    EXPECT_EQ(ui->_loadString(element("<tip/>"), "tip"), "<|ui|safe>");
}

TEST_F(VorUILoadTextTest, RefusedAndBadTextsFailWithTheirTexts) {
    struct Case {
        const char* xml;
        const char* error;
    };
    const Case cases[] = {
        {"<text text='hi' input='true'/>",
         "VorUI._loadText(): <text> with input has been deprecated. Use <input_text> instead."},
        {"<text text='hi' input='1'/>",
         "VorUI._loadText(): <text> with input has been deprecated. Use <input_text> instead."},
        {"<text text='hi' color='nope'/>", "U.parseHex() unable to parse hex String nope"},
        {"<text text='hi' border_color='#12'/>", "U.parseHex() unable to parse hex String #12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(errorOf([&] { ui->_loadText(element(c.xml)); }), c.error);
    }
    // The deprecation is the platform's error object.
    EXPECT_THROW(ui->_loadText(element("<text input='true'/>")), runtime::Error);
    EXPECT_THROW(ui->_loadText(element("<text color='nope'/>")), runtime::ThrownValue);
}

TEST_F(VorUILoadTextTest, AFontNoAssetProvidesDrawsInTheFallbackFont) {
    auto unknown = ui->_loadText(element("<text text='Wide text' width='0' font='nosuchfont'/>"));
    EXPECT_EQ(unknown->get_font(), "assets/fonts/nosuchfont.ttf");
    // The same picture as another family the platform does not know.
    auto other = runtime::make<VorUIText>(0, 0, 0, std::string("Wide text"), 8);
    other->setFormat(std::string("no family of that name"), 8, voruda::util::VorColor(0xFFFFFFFFu));
    other->drawFrame();
    ASSERT_GT(unknown->get_width(), 10);
    ASSERT_TRUE(unknown->get_graphic() && other->get_graphic());
    EXPECT_EQ(testsupport::pixelsOf(*unknown->get_graphic()->bitmap), testsupport::pixelsOf(*other->get_graphic()->bitmap));
}

TEST_F(VorUILoadTextTest, ColoursFontFacesAndFontDescriptions) {
    struct Colour {
        const char* xml;
        const char* att;
        uint32_t fallback;
        uint32_t expected;
    };
    const Colour colours[] = {
        {"<color value='0x336699'/>", "color", 0xFFFFFFFFu, 0xFF336699u},
        {"<Color value='#11223344'/>", "color", 0xFFFFFFFFu, 0x11223344u},
        {"<text color='red' value='0x000001'/>", "color", 0xFFFFFFFFu, 0xFFFF0000u},
        {"<text value='0x000001'/>", "color", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"<text color=''/>", "color", 0x12345678u, 0x12345678u},
        {"<fill value='0x0000FF'/>", "fill", 0u, 0xFF0000FFu},
        {"<text fill='0x0000ff'/>", "color", 0u, 0u},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(static_cast<uint32_t>(ui->_loadColor(element(c.xml), c.att, static_cast<int32_t>(c.fallback))),
                  c.expected);
    }
    EXPECT_EQ(static_cast<uint32_t>(runtime::Reflect::callMethod(self(), "_loadColor", {Value(element("<t/>"))}).asInt()),
              0xFFFFFFFFu);
    EXPECT_EQ(errorOf([&] { ui->_loadColor(element("<color value='purplish'/>")); }),
              "U.parseHex() unable to parse hex String purplish");

    layouts->fonts["assets/fonts/serif.otf"] = runtime::make<platform::text::Font>();
    EXPECT_EQ(ui->_loadFontFace(element("<t/>")), std::nullopt);
    EXPECT_EQ(ui->_loadFontFace(element("<t style='bold'/>")), std::nullopt);
    EXPECT_EQ(ui->_loadFontFace(element("<t font='sans' style='Bold'/>")), "assets/fonts/sansb.ttf");
    EXPECT_EQ(ui->_loadFontFace(element("<t font='assets/fonts/sans' style='bold-italic'/>")), "assets/fonts/sansz.ttf");
    EXPECT_EQ(ui->_loadFontFace(element("<t font='serif'/>")), "assets/fonts/serif.otf");
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "_loadFontFace", {Value(element("<t/>"))}).isNull());

    // "size" is a layout height here.
    auto def = ui->_loadFontDef(element("<t font='sans' size='50%' color='0x102030' align='Right'/>"));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->get_size(), 135);
    EXPECT_EQ(def->format->size, 135);
    EXPECT_EQ(def->file, "assets/fonts/sans.ttf");
    EXPECT_EQ(def->format->align, "right");
    EXPECT_EQ(def->format->color, 0xFF102030u);
    auto byName = runtime::Reflect::callMethod(self(), "_loadFontDef", {Value(element("<t size='12'/>"))}).as<voruda::addons::ui::FontDef>();
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->get_size(), 12);
}

TEST_F(VorUILoadTextTest, FontLookUpsPassThroughTheLeafScreensTongue) {
    const Value layoutClass(&UI::staticClassInfo());
    auto lookUps = [&] {
        return std::vector<std::string>{
            UI::fontStr("sans", "bold"), std::to_string(UI::fontSize("sans", 8)), UI::font("sans"),
            UI::font("sans", "italic", ".otf"),
            runtime::Reflect::callMethod(layoutClass, "fontStr", {Value("sans")}).asString(),
            std::to_string(runtime::Reflect::callMethod(layoutClass, "fontSize", {Value("sans"), Value(10)}).asInt()),
            runtime::Reflect::callMethod(layoutClass, "font", {Value("sans"), Value("b")}).asString()};
    };
    const std::vector<std::string> unchanged{"assets/fonts/sansb", "8",  "assets/fonts/sans.ttf", "assets/fonts/sansi.otf",
                                             "assets/fonts/sans",  "10", "assets/fonts/sansb.ttf"};
    EXPECT_EQ(lookUps(), unchanged) << "a leaf screen without a tongue";

    screen->_tongue = runtime::make<VorUILoadTextTongue>();
    EXPECT_EQ(lookUps(), (std::vector<std::string>{"assets/fonts/mappedb", "16", "assets/fonts/mapped.ttf",
                                                   "assets/fonts/mappedi.otf", "assets/fonts/mapped", "20",
                                                   "assets/fonts/mappedb.ttf"}));
    // The font description takes the mapped file and size.
    auto def = ui->_loadFontDef(element("<t font='sans' size='9'/>"));
    EXPECT_EQ(def->file, "assets/fonts/mapped.ttf");
    EXPECT_EQ(def->get_size(), 18);

    // A plain sub-state in front: no leaf UI state, so the arguments reach U unchanged.
    screen->openSubState(runtime::make<voruda::VorSubState>());
    step();
    EXPECT_EQ(lookUps(), unchanged);
}

TEST_F(VorUILoadTextTest, InputTextsTakeTheirModesAndRefuseOneLetterWords) {
    auto plain = ui->_loadInputText(element("<input_text text='abc'/>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_text(), "abc");
    EXPECT_EQ(plain->get_fieldWidth(), 100);
    EXPECT_EQ(plain->get_size(), 8);
    EXPECT_EQ(plain->get_backgroundColor(), 0);
    EXPECT_FALSE(plain->get_passwordMode());
    EXPECT_EQ(plain->get_forceCase(), VorInputText::ALL_CASES);
    EXPECT_EQ(plain->get_filterMode(), VorInputText::NO_FILTER);
    EXPECT_EQ(plain->get_borderStyle(), VorTextBorderStyle::NONE);

    auto full = ui->_loadInputText(element(
        "<input_text text='abc' width='120' size='15.9' color='0xFF112233' background='0xFF445566' "
        "password_mode='true' force_case='Upper' filter='only_num_eric' border='shadow' border_color='red'>"
        "<param type='string' value='p'/></input_text>"));
    EXPECT_EQ(full->get_fieldWidth(), 120);
    EXPECT_EQ(full->get_size(), 15);
    EXPECT_EQ(static_cast<uint32_t>(full->get_backgroundColor()), 0xFF445566u);
    EXPECT_TRUE(full->get_passwordMode());
    EXPECT_EQ(full->get_forceCase(), VorInputText::UPPER_CASE);
    EXPECT_EQ(full->get_filterMode(), VorInputText::ONLY_NUMERIC);
    EXPECT_EQ(full->get_borderStyle(), VorTextBorderStyle::SHADOW);
    ASSERT_TRUE(full->get_params());
    EXPECT_EQ(full->get_params()->get(0).asString(), "p");

    struct Words {
        const char* atts;
        int32_t forceCase, filter;
    };
    const Words words[] = {
        {"force_case='lower_case' filter='NUM'", VorInputText::LOWER_CASE, VorInputText::ONLY_NUMERIC},
        {"force_case='uppercase' filter='alpha'", VorInputText::UPPER_CASE, VorInputText::ONLY_ALPHA},
        {"force_case='title' filter='alpha_num'", VorInputText::ALL_CASES, VorInputText::ONLY_ALPHANUMERIC},
        {"filter='only_alphanumeric'", VorInputText::ALL_CASES, VorInputText::ONLY_ALPHANUMERIC},
        {"filter='words'", VorInputText::ALL_CASES, VorInputText::NO_FILTER},
    };
    for (const auto& w : words) {
        SCOPED_TRACE(w.atts);
        auto text = ui->_loadInputText(element(std::string("<input_text ") + w.atts + "/>"));
        EXPECT_EQ(text->get_forceCase(), w.forceCase);
        EXPECT_EQ(text->get_filterMode(), w.filter);
    }
    // A background that is no colour gives 0; rounding only when the element names it.
    EXPECT_EQ(ui->_loadInputText(element("<input_text background='nope'/>"))->get_backgroundColor(), 0);
    EXPECT_EQ(ui->_loadInputText(element("<input_text size='15.2' round='ceil'/>"))->get_size(), 16);

    const std::string caseError =
        "VorUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).";
    const std::string filterError = "VorUI._loadInputText(): 1 letter values have been deprecated (filter attribute).";
    struct Refusal {
        const char* atts;
        const std::string& error;
    };
    const Refusal refusals[] = {{"force_case='l'", caseError}, {"force_case='U'", caseError},
                                {"filter='a'", filterError},   {"filter='a_n'", filterError},
                                {"filter='N'", filterError}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.atts);
        EXPECT_EQ(errorOf([&] { ui->_loadInputText(element(std::string("<input_text ") + r.atts + "/>")); }), r.error);
    }
    EXPECT_THROW(ui->_loadInputText(element("<input_text filter='n'/>")), runtime::Error);
    EXPECT_EQ(errorOf([&] { ui->_loadInputText(element("<input_text color='nope'/>")); }),
              "U.parseHex() unable to parse hex String nope");
    auto byName =
        runtime::Reflect::callMethod(self(), "_loadInputText", {Value(element("<input_text text='n'/>"))})
            .as<voruda::addons::ui::VorUIInputText>();
    ASSERT_TRUE(byName);
    byName->destroy();
    for (auto* made : {plain.get(), full.get()}) made->destroy();
}

TEST_F(VorUILoadTextTest, LabelStylesFromDataAndFromDefinitions) {
    auto plain = ui->getLabelStyleFromData(element("<label/>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->color, static_cast<int32_t>(0xFFFFFFFFu)) << "always set, white without a colour";
    EXPECT_EQ(plain->align, std::nullopt);
    ASSERT_TRUE(plain->font);
    EXPECT_EQ(plain->font->get_size(), 8);
    ASSERT_TRUE(plain->border);
    EXPECT_EQ(plain->border->style, VorTextBorderStyle::NONE);

    auto styled = ui->getLabelStyleFromData(
        element("<label font='sans' size='12' align='Center' color='0x00FF00' outline='0xFF0000FF' border_size='3'/>"));
    EXPECT_EQ(styled->align, "Center");
    EXPECT_EQ(styled->color, static_cast<int32_t>(0xFF00FF00u));
    EXPECT_EQ(styled->font->get_size(), 12);
    EXPECT_EQ(styled->border->style, VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(styled->border->size, 3);
    EXPECT_EQ(ui->getLabelStyleFromData(element("<label align=''/>"))->align, std::nullopt);

    // Applied, "Center" gives left alignment and the colour turns the text white.
    auto text = runtime::make<VorUIText>(0, 0, 100, std::string("t"), 8);
    text->setFormat(std::nullopt, 8, voruda::util::VorColor(0xFF000000u), std::string("right"));
    styled->apply(text);
    EXPECT_EQ(text->get_alignment(), "left");
    plain->apply(text);
    EXPECT_EQ(static_cast<uint32_t>(text->_defaultFormat->color.value_or(0)) | 0xFF000000u, 0xFFFFFFFFu);

    // Definitions: a missing key gives none; recursion reaches the parent's.
    auto child = runtime::make<UI>(nullptr, ui, ui);
    child->load(nullptr);
    ui->_definition_index->set("big", element("<definition size='20'/>"));
    EXPECT_EQ(child->getLabelStyleFromDefinition("ghost"), nullptr);
    auto found = child->getLabelStyleFromDefinition("big");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->font->get_size(), 20);
    EXPECT_EQ(child->getLabelStyleFromDefinition("big", false), nullptr);
    auto byName = runtime::Reflect::callMethod(Value(std::static_pointer_cast<runtime::Object>(child)),
                                               "getLabelStyleFromDefinition", {Value("big")});
    EXPECT_TRUE(byName.as<voruda::addons::ui::ButtonLabelStyle>());
    EXPECT_TRUE(runtime::Reflect::callMethod(Value(std::static_pointer_cast<runtime::Object>(child)),
                                             "getLabelStyleFromDefinition", {Value("big"), Value(false)})
                    .isNull());
    EXPECT_TRUE(runtime::Reflect::callMethod(self(), "getLabelStyleFromData", {Value(element("<l/>"))})
                    .as<voruda::addons::ui::ButtonLabelStyle>());
    child->destroy();
}

// Texts of sizes never used again leave nothing behind once their layout goes.
TEST_F(VorUILoadTextTest, FontSizesNoTextUsesAnyMoreAreReleased) {
    const std::size_t before = platform::text::FontRegistry::openFaces();
    for (int round = 0; round < 8; ++round) {
        std::string document = "<data>";
        for (int i = 0; i < 50; ++i)
            document += "<text text='Aa' width='0' size='" + std::to_string(20 + 50 * round + i) + "'/>";
        auto layout = runtime::make<UI>(element(document + "</data>"));
        layout->destroy();
        // The texts let go of their fonts when they are freed, as at the end of an event.
        runtime::DeferredRelease::drain();
    }
    EXPECT_LE(platform::text::FontRegistry::openFaces(), before + platform::text::FontRegistry::kRecentFaces);
}

// A text whose picture would pass the bitmap limits (taller, or wider, than a bitmap may be) is
// drawn cut to them, named once with its element, and the rest of the layout loads. The limits
// are lowered for the test, so the pictures stay small.
TEST_F(VorUILoadTextTest, ATextTooLargeForABitmapIsCutAndTheLayoutLoads) {
    using platform::display::BitmapData;
    BitmapData::setLimits(512, 1 << 17);
    std::vector<std::string> warnings;
    runtime::Trace::setHandler([&](const Value& v, const runtime::PosInfos&) { warnings.push_back(v.toString()); });
    const std::string words = "The quick brown fox jumps over the lazy dog 0123456789";
    auto layout = runtime::make<UI>(element("<data>"
                                            "<text id='fits' text='" + words + "' width='200' size='8'/>"
                                            "<text id='tall' text='" + words + "' width='200' size='60'/>"
                                            "<text id='wide' text='" + words + "' width='600' size='30'/>"
                                            "<input_text id='typed' text='" + words + "' width='600' size='30'/>"
                                            "<text id='after' text='after' width='50'/>"
                                            "</data>"));
    runtime::Trace::reset();
    BitmapData::resetLimits();
    for (const char* id : {"fits", "tall", "wide", "typed", "after"}) {
        SCOPED_TRACE(id);
        auto text = std::dynamic_pointer_cast<voruda::text::VorText>(layout->getAsset(id));
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->graphic && text->graphic->bitmap);
        EXPECT_LE(text->graphic->bitmap->get_width(), 512);
        EXPECT_LE(text->graphic->bitmap->get_height(), 512);
        EXPECT_LE(int64_t{text->graphic->bitmap->get_width()} * text->graphic->bitmap->get_height(), 1 << 17);
    }
    ASSERT_EQ(warnings.size(), 3u) << testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], testing::StartsWith("Warning: the <text> \"tall\" is larger than a bitmap may be (200 x "));
    EXPECT_THAT(warnings[0], testing::EndsWith("pixels): it is drawn cut to 200 x 512"));
    EXPECT_THAT(warnings[1], testing::StartsWith("Warning: the <text> \"wide\" is larger than a bitmap may be (600 x "));
    EXPECT_THAT(warnings[1], testing::HasSubstr("pixels): it is drawn cut to 512 x "));
    EXPECT_THAT(warnings[2], testing::StartsWith("Warning: the <input_text> \"typed\" is larger than a bitmap may be"));
    layout->destroy();
}

// A tall outlined text fits its font size step by step; each step only measures, so it builds
// about as many pictures as a short one, and ends with the same size and pixels as ever.
TEST_F(VorUILoadTextTest, ATallOutlinedTextBuildsItsPictureOnce) {
    auto load = [&](const char* sizes) {
        const int32_t keysBefore = voruda::VorG::bitmap->_lastUniqueKeyIndex;
        auto text = ui->_loadText(element(std::string("<text text='Title' size='12' style='bold' color='0xffffff' "
                                                      "border='outline' border_color='0xFF000000' border_size='2' "
                                                      "border_quality='1' align='Center' ") +
                                          sizes + "/>"));
        const int32_t built = voruda::VorG::bitmap->_lastUniqueKeyIndex - keysBefore;
        return std::make_pair(text, built);
    };
    auto [shortText, shortBuilt] = load("width='100' height='20'");
    auto [tallText, tallBuilt] = load("width='0' height='200'");
    EXPECT_LE(tallBuilt, shortBuilt + 2);

    ASSERT_TRUE(tallText->graphic && tallText->graphic->bitmap);
    const auto& bitmap = *tallText->graphic->bitmap;
    // The size and pixels this text had when every step built its picture.
    uint64_t checksum = 1469598103934665603ull;
    for (uint32_t p : testsupport::pixelsOf(bitmap)) checksum = (checksum ^ p) * 1099511628211ull;
    EXPECT_EQ(tallText->get_size(), 174);
    EXPECT_EQ(bitmap.get_width(), 659);
    EXPECT_EQ(bitmap.get_height(), 200);
    EXPECT_EQ(checksum, 3477764350192898557ull);
}

}  // namespace

// The pictures of a document's elements stay within its budget together: an element whose
// picture would pass it yields nothing and is named with its picture and the budget, without
// its picture ever being made; the elements before and after it load, and a nested layout's
// elements count with the document's.
TEST_F(VorUILoadTextTest, AnElementWhosePicturesPassTheDocumentsBudgetIsRefused) {
    using voruda::addons::ui::U;
    U::setPictureBudget(100000);
    const std::string big = "text='Big' width='1000' size='30'";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<text id='big' " + big + "/>", "text"},
        {"<input_text id='big' " + big + " background='0xFFFFFFFF'/>", "input_text"},
        {"<button id='big' label='Big' width='1000' height='40'><text width='1000' size='30'/></button>", "button"},
        {"<layout id='inner'><text id='small' text='s' width='50'/><text id='big' " + big + "/></layout>", "text"},
    };
    for (const auto& [element_, kind] : cases) {
        SCOPED_TRACE(element_);
        std::vector<std::string> warnings;
        runtime::Trace::setHandler([&](const Value& v, const runtime::PosInfos&) { warnings.push_back(v.toString()); });
        auto layout = runtime::make<UI>(element("<data><text id='before' text='before' width='200'/>" + element_ +
                                                "<text id='after' text='after' width='200'/></data>"));
        runtime::Trace::reset();
        EXPECT_TRUE(layout->getAsset("before"));
        EXPECT_TRUE(layout->getAsset("after"));
        EXPECT_FALSE(layout->getAsset("big"));
        if (element_.starts_with("<layout")) {
            EXPECT_TRUE(layout->getAsset("small"));
        }
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        // A button's skin counts as well as its label: either may be the picture refused.
        EXPECT_THAT(warnings[0], testing::StartsWith("Warning: VorUI.load refuses the <" + kind + "> \"big\": its picture of " +
                                                     (kind == "button" ? "" : "1000 x ")));
        EXPECT_THAT(warnings[0], testing::HasSubstr("would take the document's pictures past their budget of 100000 bytes"));
        // No picture of its width is left in the cache.
        for (const auto& [key, graphic] : voruda::VorG::bitmap->entries())
            EXPECT_LT(graphic->bitmap->get_width(), 1000) << key;
        layout->destroy();
        voruda::VorG::bitmap->clearCache();
    }
    // A budget of nothing refuses every picture; the default takes back a document of them.
    U::setPictureBudget(0);
    auto none = runtime::make<UI>(element("<data><text id='t' text='t'/></data>"));
    EXPECT_FALSE(none->getAsset("t"));
    U::reset();
    EXPECT_EQ(U::pictureBudget(), U::kDefaultPictureBudget);
    auto some = runtime::make<UI>(element("<data><text id='t' text='t'/></data>"));
    EXPECT_TRUE(some->getAsset("t"));
    for (auto* made : {none.get(), some.get()}) made->destroy();
}

// However many texts at the bitmap limits a document holds, it keeps its budget's worth of
// pictures: a document of 32 keeps what one of 8 keeps. The limits are lowered (a picture at
// most 1 MiB) and the budget with them (four such pictures; every picture a text holds while
// it is built counts, so fewer texts fit than pictures).
TEST_F(VorUILoadTextTest, ADocumentOfManyPicturesAtTheLimitsKeepsItsBudgetsWorth) {
    using platform::display::BitmapData;
    using voruda::addons::ui::U;
    BitmapData::setLimits(1024, 1 << 18);
    U::setPictureBudget(std::size_t{4} << 20);
    runtime::Trace::setHandler([](const Value&, const runtime::PosInfos&) {});
    struct Kept {
        std::size_t bytes = 0;
        int texts = 0;
    };
    auto keptBy = [&](int texts) {
        std::string document = "<data>";
        for (int i = 0; i < texts; ++i) document += "<text id='t" + std::to_string(i) + "' text='x' width='16384' size='16384'/>";
        const auto before = testsupport::heapBytesInUse();
        auto layout = runtime::make<UI>(element(document + "</data>"));
        Kept kept{testsupport::heapBytesInUse() - before, 0};
        for (int i = 0; i < texts; ++i) kept.texts += layout->getAsset("t" + std::to_string(i)) ? 1 : 0;
        layout->destroy();
        layout.reset();
        runtime::DeferredRelease::drain();  // as the event that loaded it would end
        voruda::VorG::bitmap->clearCache();
        return kept;
    };
    keptBy(1);  // the glyph images and faces, the same for every round below
    const Kept eight = keptBy(8), many = keptBy(32);
    runtime::Trace::reset();
    BitmapData::resetLimits();
    EXPECT_GE(eight.texts, 1);
    EXPECT_EQ(many.texts, eight.texts);
    EXPECT_LT(many.bytes, eight.bytes + (std::size_t{1} << 20));
}

// Memory kept for text once its layouts are gone stays level whatever sizes they used: rounds
// that each load and destroy a layout of texts in sizes no round used before, larger and
// larger, end with the heap where the second round left it, give or take the glyph images'
// budget (lowered here to 2 MiB, so that the rounds fill it early). Kept by face, the images
// of the last faces alone grew by tens of megabytes over these rounds.
TEST_F(VorUILoadTextTest, MemoryKeptForTextStaysLevelAsLayoutsUseEverLargerSizes) {
    using platform::text::GlyphFont;
    GlyphFont::setCoverageBudget(std::size_t{2} << 20);
    auto round = [&](int r) {
        std::string document = "<data>";
        for (int i = 0; i < 10; ++i)
            document += "<text text='Quick Fox' width='3000' size='" + std::to_string(20 + 50 * r + 5 * i) + "'/>";
        auto layout = runtime::make<UI>(element(document + "</data>"));
        layout->destroy();
        layout.reset();
        runtime::DeferredRelease::drain();  // as the event that loaded it would end
        voruda::VorG::bitmap->clearCache();
    };
    round(0);
    round(1);
    const std::size_t second = testsupport::heapBytesInUse();
    for (int r = 2; r < 8; ++r) round(r);
    const std::size_t last = testsupport::heapBytesInUse();
    EXPECT_LT(last > second ? last - second : 0, GlyphFont::coverageBudget() + (std::size_t{2} << 20));
    EXPECT_LE(GlyphFont::coverageBytes(), GlyphFont::coverageBudget() + (std::size_t{1} << 20));
}
