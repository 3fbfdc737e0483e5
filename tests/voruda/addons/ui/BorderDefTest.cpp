/*
 * Checks a text border description from end to end: read from XML attributes, copied, made by
 * class name and laid on a text. The parsing cases sit in one table and go through the same four
 * comparisons. The tests that use the class registry or a running game reset that shared state
 * when they finish, so that it does not leak into the next test.
 */
#include "voruda/addons/ui/BorderDef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "tests/support/CameraFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/system/VorAssets.h"
#include "voruda/text/VorText.h"
#include "voruda/util/VorColor.h"

using runtime::make;
using runtime::Xml;
using voruda::addons::ui::BorderDef;
using voruda::text::VorText;
using voruda::text::VorTextBorderStyle;
using voruda::util::VorColor;

namespace {

// Hands over the first element under the parsed document, because fromXML reads the attributes
// from the element itself.
Xml element(const std::string& text) { return Xml::parse(text).firstElement(); }

// The result is dereferenced unchecked, so only colour names that fromString knows may be passed.
int32_t named(const char* colour) { return *VorColor::fromString(colour); }

TEST(BorderDefTest, FromXmlReadsTheStyleWordOrTheFirstShorthand) {
    struct Case {
        const char* xml;
        VorTextBorderStyle style;
        int32_t color;
        double size, quality;
    };
    const auto none = VorTextBorderStyle::NONE;
    // Colours are held as signed 32-bit ARGB. Six digits gain a full alpha, so #112233 becomes
    // 0xFF112233, while eight digits keep their own, as 0x80112233 does. The casts are needed
    // because such values do not fit int32_t and would not compile inside the braces.
    const Case cases[] = {
        // Quality 0 by default, unlike the constructor's 1.
        {"<t/>", none, 0, 1, 0},
        {R"(<t border="outline" border_color="#112233" border_size="2" border_quality="0.5"/>)",
         VorTextBorderStyle::OUTLINE, static_cast<int32_t>(0xFF112233u), 2, 0.5},
        // Compared as written.
        {R"(<t border="OUTLINE" border_color="0x80112233"/>)", none, static_cast<int32_t>(0x80112233u), 1, 0},
        {R"(<t border="outline_fast"/>)", VorTextBorderStyle::OUTLINE_FAST, 0, 1, 0},
        // With "border" set the shorthands play no part; the colour is border_color's.
        {R"(<t border="shadow" border_color="red" outline="0xFF00FF00"/>)", VorTextBorderStyle::SHADOW, named("red"),
         1, 0},
        {R"(<t border="none" shadow="blue"/>)", none, 0, 1, 0},
        {R"(<t border="false" outline="blue"/>)", none, 0, 1, 0},
        {R"(<t border="dotted"/>)", none, 0, 1, 0},
        // A shorthand brings its own colour.
        {R"(<t shadow="0x80112233" border_color="red"/>)", VorTextBorderStyle::SHADOW,
         static_cast<int32_t>(0x80112233u), 1, 0},
        // Shadow wins over outline; a value that is no colour gives 0.
        {R"(<t shadow="true" outline="blue"/>)", VorTextBorderStyle::SHADOW, 0, 1, 0},
        // "shadow" and "outline" are lower-cased before the test, "outline_fast" is not.
        {R"(<t shadow="FaLsE" outline="NONE" outline_fast="FALSE"/>)", VorTextBorderStyle::OUTLINE_FAST, 0, 1, 0},
        {R"(<t shadow="none" outline="Lime"/>)", VorTextBorderStyle::OUTLINE, named("lime"), 1, 0},
        {R"(<t shadow="" outline="false" outline_fast="#0000FF"/>)", VorTextBorderStyle::OUTLINE_FAST,
         static_cast<int32_t>(0xFF0000FFu), 1, 0},
        {R"(<t shadow="false" outline="none" outline_fast="none" border_color="red"/>)", none, named("red"), 1, 0},
    };
    for (const auto& c : cases) {
        // The comparisons are shared by all rows, so the row's XML goes into the failure text to
        // tell which one failed.
        SCOPED_TRACE(c.xml);
        auto def = BorderDef::fromXML(element(c.xml));
        EXPECT_EQ(def->style, c.style);
        EXPECT_EQ(def->color, c.color);
        EXPECT_EQ(def->size, c.size);
        EXPECT_EQ(def->quality, c.quality);
    }
}

TEST(BorderDefTest, AColourThatIsNoneThrowsTheParseText) {
    // Stays empty if nothing is thrown, so the comparison at the end fails then too. A
    // border_color that cannot be read throws, unlike a shorthand such as shadow="true", which
    // gives colour 0.
    std::string thrown;
    try {
        BorderDef::fromXML(element(R"(<t border="outline" border_color="notacolour"/>)"));
    } catch (const runtime::Exception& e) {
        thrown = e.text();
    }
    EXPECT_EQ(thrown, "U.parseHex() unable to parse hex String notacolour");
}

TEST(BorderDefTest, CloneIsIndependentAndTheConstructorDefaultsToOne) {
    auto def = make<BorderDef>(VorTextBorderStyle::SHADOW, 5);
    EXPECT_EQ(def->size, 1);
    EXPECT_EQ(def->quality, 1);
    auto copy = def->clone();
    EXPECT_EQ(copy->style, VorTextBorderStyle::SHADOW);
    EXPECT_EQ(copy->color, 5);
    copy->color = 9;
    copy->size = 3;
    EXPECT_EQ(def->color, 5);
    EXPECT_EQ(def->size, 1);

    // Cleared first, so that the lookup by name finds what registerToolkitClasses puts in and
    // nothing older.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    // The arguments arrive as loose values: the word "OUTLINE" becomes the enum value, and the two
    // left out, size and quality, take the constructor's 1.
    auto byName = std::dynamic_pointer_cast<BorderDef>(runtime::ClassRegistry::require("voruda.addons.ui.BorderDef")
                                                           .create({"OUTLINE", 7}));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->style, VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(byName->color, 7);
    EXPECT_EQ(byName->size, 1);
    EXPECT_EQ(byName->quality, 1);
    auto cloned = runtime::Reflect::callMethod(runtime::Value(byName), "clone").as<BorderDef>();
    ASSERT_TRUE(cloned);
    // Compares the references, not the contents: a clone called by name must be a new object.
    EXPECT_NE(cloned, byName);
    runtime::ClassRegistry::reset();
}

TEST(BorderDefTest, ApplySetsTheFourValuesOnTheText) {
    testsupport::startCameraGame(1, 1, true);
    {
        // The inner block lets go of text and def before the game they were made in is ended.
        auto text = make<VorText>(0, 0, 0, std::string("x"));
        auto def = make<BorderDef>(VorTextBorderStyle::OUTLINE, static_cast<int32_t>(0xFF223344u), 2, 3);
        EXPECT_EQ(def->apply(text), text);
        EXPECT_EQ(text->get_borderStyle(), VorTextBorderStyle::OUTLINE);
        // The colour goes through int32_t to uint32_t, so that 0xFF223344, negative as a signed
        // number, matches the unsigned literal.
        EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(text->get_borderColor())), 0xFF223344u);
        EXPECT_EQ(text->get_borderSize(), 2);
        EXPECT_EQ(text->get_borderQuality(), 1);  // the text clamps it
        EXPECT_EQ(def->apply(nullptr), nullptr);
        text->destroy();
    }
    testsupport::endCameraGame();
    voruda::system::VorAssets::reset();
}

}  // namespace
