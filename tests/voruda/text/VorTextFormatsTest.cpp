/*
 * Pins the small value types around text: the alignment words, the border styles as a reflected
 * enumeration, formats with their ranges and marker pairs, and the lookup of the text classes by
 * name. Nothing is laid out or drawn, so the tests run without a fixture. The last one works on
 * the global class registry and empties it before and after.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/TextFormat.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"
#include "voruda/text/TextClasses.h"
#include "voruda/text/VorTextAlign.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/text/VorTextFormat.h"
#include "voruda/text/VorTextFormatMarkerPair.h"
#include "voruda/text/VorTextFormatRange.h"

using runtime::ClassRegistry;
using runtime::make;
using runtime::Value;
using voruda::text::VorTextAlign;
using voruda::text::VorTextBorderStyle;
using voruda::text::VorTextFormat;

namespace {

TEST(VorTextFormatsTest, AlignmentMapsItsFourWordsToThemselvesAndAllElseToLeft) {
    // Words are matched by exact case, so "Center" falls back to left just as an unknown, empty or
    // null word does.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"left", "left"},   {"center", "center"}, {"right", "right"}, {"justify", "justify"},
        {"Center", "left"}, {"JUSTIFY", "left"},  {"", "left"},       {std::nullopt, "left"},
        {"start", "left"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.value_or("null"));
        EXPECT_EQ(VorTextAlign::toplatform(in), out);
        EXPECT_EQ(VorTextAlign::fromplatform(in), out);
    }
}

TEST(VorTextFormatsTest, BorderStylesReadWithTheirEnumerationsNameAndAreMadeFromTheirs) {
    // The default-made value serves to pick the overload for this enumeration; its own value plays
    // no part.
    const auto& info = enumInfoOf(VorTextBorderStyle{});
    // The order counts: position i is compared with the index and cast to the enumeration.
    const std::vector<std::string> names = {"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto value = info.create(names[i]);
        EXPECT_EQ(value->index(), int(i));
        EXPECT_EQ(Value(value).toString(), "VorTextBorderStyle." + names[i]);
        EXPECT_EQ(value.get(), runtime::enumValue(VorTextBorderStyle(i)).get());  // one shared value
        EXPECT_EQ(runtime::fromValue<VorTextBorderStyle>(Value(names[i])), VorTextBorderStyle(i));
    }
    // Names are matched by case, and a wrong one throws instead of giving a default style.
    EXPECT_THROW(info.create("Outline"), runtime::Exception);
}

TEST(VorTextFormatsTest, FormatsLeaveWhatTheyAreNotGivenUnset) {
    auto empty = make<VorTextFormat>();
    ASSERT_TRUE(empty->format);
    EXPECT_EQ(*empty->format, *make<platform::text::TextFormat>());
    EXPECT_EQ(empty->borderColor.value, 0);

    auto red = make<VorTextFormat>(voruda::util::VorColor(0xFFFF0000u), true, std::nullopt,
                                   voruda::util::VorColor(0x80112233u));
    // The platform format takes the colour without its alpha byte, 0xFFFF0000 becoming 0xFF0000,
    // while the border colour below keeps all 32 bits.
    EXPECT_EQ(red->format->color, 0xFF0000u);
    EXPECT_EQ(red->format->bold, true);
    EXPECT_FALSE(red->format->italic);
    // Asks whether a value is set at all; an argument left out must not turn into a default font
    // or size.
    EXPECT_FALSE(red->format->font);
    EXPECT_FALSE(red->format->size);
    EXPECT_EQ(static_cast<uint32_t>(red->borderColor.value), 0x80112233u);

    auto range = make<voruda::text::VorTextFormatRange>(red, 2, -1);
    EXPECT_EQ(range->format, red);  // shared, not copied
    EXPECT_EQ(range->range->start, 2);
    EXPECT_EQ(range->range->end, -1);
    auto pair = make<voruda::text::VorTextFormatMarkerPair>(red, std::string("<b>"));
    EXPECT_EQ(pair->format, red);
    EXPECT_EQ(pair->marker, "<b>");
}

TEST(VorTextFormatsTest, TextClassesAreReachableByName) {
    // Emptied first, so that the lookups below can succeed through registerTextClasses alone.
    ClassRegistry::reset();
    voruda::text::registerTextClasses();
    for (const char* name : {"voruda.text.VorText", "voruda.text.VorTextFormat",
                             "voruda.text._VorText.VorTextFormatRange", "voruda.text.VorTextFormatMarkerPair",
                             "voruda.text._VorText.VorTextAlign_Impl_"})
        EXPECT_NE(ClassRegistry::find(name), nullptr) << name;
    EXPECT_NE(ClassRegistry::findEnum("voruda.text.VorTextBorderStyle"), nullptr);

    // Wraps the class itself, not an instance, so that reflection reaches its static members.
    Value align(&ClassRegistry::require("voruda.text._VorText.VorTextAlign_Impl_"));
    EXPECT_EQ(runtime::Reflect::field(align, "JUSTIFY"), Value("justify"));
    EXPECT_EQ(runtime::Reflect::callMethod(align, "toplatform", {Value("Center")}), Value("left"));

    // Made by name with the border colour as its 32-bit value.
    auto made = ClassRegistry::require("voruda.text.VorTextFormat").create({Value(0xFF00FF), Value(), Value(true)});
    // The null in second place leaves bold unset, the true in third place sets italic.
    auto format = std::dynamic_pointer_cast<VorTextFormat>(made);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->format->color, 0xFF00FFu);
    EXPECT_EQ(format->format->italic, true);
    EXPECT_FALSE(format->format->bold);
    ClassRegistry::reset();
}

}  // namespace
