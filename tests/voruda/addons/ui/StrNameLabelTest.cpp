/*
 * Checks how a name/label pair is ordered, printed and copied, first by direct calls and then by
 * name through the runtime. One table of text pairs drives both sort functions, so the two must
 * follow the same order. The by-name part needs the toolkit classes registered before the lookup,
 * and it sorts against the pair built directly earlier in the test.
 */
#include "voruda/addons/ui/StrNameLabel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "voruda/addons/ToolkitClasses.h"

using runtime::make;
using voruda::addons::ui::StrNameLabel;

namespace {

using Text = std::optional<std::string>;

TEST(StrNameLabelTest, SortingComparesBytesWithAbsentTextsFirst) {
    struct Case {
        Text a, b;
        int32_t want;
    };
    // Digits are not read as numbers: "item10" sorts before "item9" because '1' (0x31) is below
    // '9' (0x39). The last row gives 1 only if bytes compare as unsigned, 0xC3 against 'z' at
    // 0x7A.
    for (const Case& c : {Case{"Apple", "apple", -1}, Case{"apple", "Apple", 1}, Case{"item10", "item9", -1},
                          Case{"item", "item9", -1}, Case{"same", "same", 0}, Case{std::nullopt, "", -1},
                          Case{"", std::nullopt, 1}, Case{std::nullopt, std::nullopt, 0},
                          Case{"\xC3\xA9", "z", 1}}) {
        SCOPED_TRACE(c.a.value_or("<absent>") + " / " + c.b.value_or("<absent>"));
        auto byLabel = [](const Text& a, const Text& b) {
            auto x = make<StrNameLabel>(), y = make<StrNameLabel>();
            x->label = a;
            y->label = b;
            return StrNameLabel::sortByLabel(x, y);
        };
        auto byName = [](const Text& a, const Text& b) {
            // Both labels are equal, so only the name can decide the result.
            auto x = make<StrNameLabel>(a, "same"), y = make<StrNameLabel>(b, "same");
            x->name = a;
            y->name = b;
            return StrNameLabel::sortByName(x, y);
        };
        EXPECT_EQ(byLabel(c.a, c.b), c.want);
        EXPECT_EQ(byName(c.a, c.b), c.want);
    }
}

TEST(StrNameLabelTest, TextFormCopyAndByName) {
    EXPECT_EQ(make<StrNameLabel>()->toString(), "(name:  | label:)");
    auto pair = make<StrNameLabel>("a", "b");
    EXPECT_EQ(pair->toString(), "(name: a | label: b)");
    auto copy = pair->copy();
    EXPECT_NE(copy, pair);
    EXPECT_EQ(copy->name, "a");
    EXPECT_EQ(copy->label, "b");

    voruda::addons::registerToolkitClasses();
    const auto* info = runtime::ClassRegistry::find("voruda.addons.ui.StrNameLabel");
    ASSERT_NE(info, nullptr);
    auto made = info->create({"id"});
    runtime::Value v(made);
    EXPECT_EQ(runtime::Reflect::getProperty(v, "name").asString(), "id");
    EXPECT_EQ(runtime::Reflect::getProperty(v, "label").asString(), "");
    runtime::Reflect::setProperty(v, "label", runtime::Value());
    EXPECT_EQ(runtime::Reflect::callMethod(v, "toString").asString(), "(name: id | label: null)");
    // Only the labels count: the absent one sorts before "b" and gives -1, while the names "id"
    // and "a" would give 1.
    auto sorted = runtime::Reflect::callMethod(runtime::Value(info), "sortByLabel", {v, runtime::Value(pair)});
    EXPECT_EQ(sorted.asInt(), -1);
}

}  // namespace
