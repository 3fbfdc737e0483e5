/*
 * Feeds literal inputs to the string helpers and compares exact output, covering debug text,
 * number formats, parsing, names, text edits and CSV. Most calls are independent, but debug
 * strings consume the pairs passed to them and depend on a static precision, which its test
 * resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "voruda/math/VorRect.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

using namespace voruda::util;
using runtime::Value;

TEST(VorStringUtilTest, DebugStringRoundsAndReturnsPairs) {
    auto x = LabelValuePair::weak("x", 1.0 / 3);
    auto a = LabelValuePair::weak("a", "b");
    EXPECT_EQ(VorStringUtil::getDebugString({x, a}), "(x: 0.333 | a: b)");
    // Building the string releases weak pairs and clears their label and value, so a caller can't
    // read or reuse them afterwards.
    EXPECT_FALSE(x->label.has_value());
    EXPECT_TRUE(x->value.isNull());
    EXPECT_EQ(VorStringUtil::getDebugString({LabelValuePair::weak("n", Value())}), "(n: null)");
    EXPECT_EQ(VorStringUtil::getDebugString({}), ")");
    // One decimal turns 2.25 into 2.3. The precision is static, so reset has to follow.
    VorStringUtil::debugPrecision = 1;
    EXPECT_EQ(VorStringUtil::getDebugString({LabelValuePair::weak("v", 2.25)}), "(v: 2.3)");
    VorStringUtil::reset();
}

TEST(VorStringUtilTest, Formatters) {
    struct Money {
        double amount;
        bool decimals, english;
        const char* expected;
    };
    // Decimals are cut, not rounded: 2.999 gives 2.99. The last amount exceeds the 32-bit integer
    // range and must still be grouped correctly; the non-English form swaps the comma and the
    // point.
    for (Money m : {Money{1234567.891, true, true, "1,234,567.89"}, Money{1234.5, true, false, "1.234,50"},
                    Money{0.05, true, true, "0.05"}, Money{-12, true, true, "-12.00"}, Money{1000, false, true, "1,000"},
                    Money{1001, false, true, "1,001"}, Money{999, true, true, "999.00"},
                    Money{1000000, true, true, "1,000,000.00"}, Money{0, true, true, "0.00"},
                    Money{0.5, true, false, "0,50"}, Money{2.999, true, true, "2.99"},
                    Money{3000000000.25, true, true, "3,000,000,000.25"}})
        EXPECT_EQ(VorStringUtil::formatMoney(m.amount, m.decimals, m.english), m.expected) << m.amount;
    struct Bytes {
        double bytes;
        const char* expected;
    };
    // The unit is chosen before rounding, so 1023.999 stays in Bytes although it prints as 1024.
    // PB is the largest unit, which is why 1.5 * 1024^6 prints as 1536PB.
    for (Bytes b : {Bytes{500, "500Bytes"}, Bytes{1536, "1.5kB"}, Bytes{1048576, "1MB"}, Bytes{1023.999, "1024Bytes"},
                    Bytes{1024, "1kB"}, Bytes{1.5 * 1024.0 * 1024 * 1024 * 1024 * 1024 * 1024, "1536PB"}})
        EXPECT_EQ(VorStringUtil::formatBytes(b.bytes), b.expected);
    EXPECT_EQ(VorStringUtil::formatTime(75.5), "1:15");
    EXPECT_EQ(VorStringUtil::formatTime(75.5, true), "1:15.50");
    EXPECT_EQ(VorStringUtil::formatTime(5), "0:05");
    // Minutes are not carried into hours, and 59.999 is cut to 59.99 so that the seconds never
    // show as 60.
    EXPECT_EQ(VorStringUtil::formatTime(3600), "60:00");
    EXPECT_EQ(VorStringUtil::formatTime(59.999, true), "0:59.99");
    EXPECT_EQ(VorStringUtil::formatTicks(0, 1500), "1.5s");
    // The order of the two tick values doesn't matter; the distance between them is formatted.
    EXPECT_EQ(VorStringUtil::formatTicks(2000, 0), "2s");
    EXPECT_EQ(VorStringUtil::formatArray(runtime::Array::make({Value(1), Value(), Value("z")})), "1, null, z");
    EXPECT_EQ(VorStringUtil::htmlFormat("t"), "<font size='12' color='#FFFFFF'>t</font>");
    EXPECT_EQ(VorStringUtil::htmlFormat("t", 9, std::nullopt, true, true, true),
              "<u><i><b><font size='9' color='#FFFFFF'>t</font></b></i></u>");
}

TEST(VorStringUtilTest, ParsingAndNames) {
    EXPECT_FALSE(VorStringUtil::toIntArray("").has_value());
    EXPECT_EQ(*VorStringUtil::toIntArray("7"), (std::vector<int32_t>{7}));
    // Text that is no number and empty entries both become 0, so positions in the list are kept.
    // The float parser gives NaN for such text instead.
    EXPECT_EQ(*VorStringUtil::toIntArray("1,2, 3,x,0x1F,,-4"), (std::vector<int32_t>{1, 2, 3, 0, 31, 0, -4}));
    auto floats = *VorStringUtil::toFloatArray("1.5, -2e3,x");
    EXPECT_EQ(floats[0], 1.5);
    EXPECT_EQ(floats[1], -2000);
    EXPECT_TRUE(std::isnan(floats[2]));
    struct Domain {
        const char* url;
        const char* expected;
    };
    // Only the last two labels of the host remain, after the port and path are dropped. That is
    // why a.b.co.uk gives co.uk.
    for (Domain d : {Domain{"https://www.sub.example.com:8080/path/x", "example.com"},
                     Domain{"file:///index.html", "local"}, Domain{"http://example.com", "example.com"},
                     Domain{"http://a.b.co.uk/x", "co.uk"}})
        EXPECT_EQ(VorStringUtil::getDomain(d.url), d.expected) << d.url;
    auto rect = runtime::make<voruda::math::VorRect>();
    EXPECT_EQ(VorStringUtil::getClassName(Value(rect)), "voruda.math.VorRect");
    EXPECT_EQ(VorStringUtil::getClassName(Value(rect), true), "VorRect");
    EXPECT_FALSE(VorStringUtil::getClassName(Value(3)).has_value());
    // An instance and its class compare as the same name, while a plain number has no class name
    // at all.
    EXPECT_TRUE(VorStringUtil::sameClassName(Value(rect), Value(&voruda::math::VorRect::staticClassInfo())));
}

TEST(VorStringUtilTest, TextEditsAndSorting) {
    EXPECT_TRUE(VorStringUtil::contains("abc", ""));
    // Matches don't overlap: the first three letters lose one pair and leave a single a.
    EXPECT_EQ(VorStringUtil::remove("aaa-aa", "aa"), "a-");
    EXPECT_EQ(VorStringUtil::insert("abc", 0, "X"), "Xabc");
    EXPECT_EQ(VorStringUtil::insert("abc", 3, "X"), "abcX");
    EXPECT_EQ(VorStringUtil::filterDigits("a1b2-3"), "123");
    std::vector<std::string> list{"banana", "Apple", "cherry", "apple2"};
    // Case is ignored, otherwise banana would come before neither apple entry in this order.
    VorStringUtil::sortAlphabetically(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Apple", "apple2", "banana", "cherry"}));
    EXPECT_TRUE(VorStringUtil::isNullOrEmpty(std::nullopt));
    EXPECT_TRUE(VorStringUtil::isNullOrEmpty(std::string()));
}

TEST(VorStringUtilTest, CSV) {
    EXPECT_EQ(VorStringUtil::arrayToCSV({1, 0, 0, 1}, 2), "1, 0\n0, 1");
    EXPECT_EQ(VorStringUtil::arrayToCSV({1, 0, 0, 1}, 2, true), "0, 1\n1, 0");
    // Five values at width 2 make two full rows, and the incomplete third is dropped. A width of 0
    // gives an empty string.
    EXPECT_EQ(VorStringUtil::arrayToCSV({1, 2, 3, 4, 5}, 2), "1, 2\n3, 4");
    EXPECT_EQ(VorStringUtil::arrayToCSV({1, 2}, 0), "");
}
