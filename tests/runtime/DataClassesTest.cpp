/*
 * Pins down the behaviour of the runtime's containers, dates, byte buffers and Base64 coding. Each
 * test makes its own objects and shares nothing with the others. The container tests settle the
 * order of entries and which keys count as the same. The rest deal mainly with limits: absent keys
 * and positions outside a buffer give null, false, zero or empty results, bad Base64 gives no
 * result, and bad date text throws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Base64.h"
#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/Date.h"
#include "runtime/EnumInfo.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/ThrownValue.h"

using namespace runtime;

namespace {

template <class T>
std::vector<T> collectKeys(const auto& map) {
    std::vector<T> out;
    for (const auto& e : map) out.push_back(e.first);
    return out;
}

}  // namespace

TEST(DataClassesList, PushIterateRemove) {
    auto list = make<List>();
    EXPECT_TRUE(list->isEmpty());
    // An empty list answers with null instead of throwing.
    EXPECT_TRUE(list->first().isNull());
    for (int32_t i : {1, 2, 3, 2}) list->push(Value(i));
    EXPECT_EQ(list->length(), 4);
    EXPECT_EQ(list->first(), Value(1));
    EXPECT_EQ(list->last(), Value(2));
    EXPECT_TRUE(list->remove(Value(2.0)));  // Value equality: Int 2 equals Float 2.0
    EXPECT_FALSE(list->remove(Value("2")));
    // Of 1, 2, 3, 2 the first 2 is gone and the last is kept: remove takes one match from the
    // front, not all of them.
    Values seen(list->begin(), list->end());
    EXPECT_EQ(seen, (Values{1, 3, 2}));
    EXPECT_EQ(list->toString(), "{1, 3, 2}");
    EXPECT_EQ(list->classInfo().name(), "List");
}

TEST(DataClassesStringMap, InsertionOrderReplaceAndRemove) {
    auto map = make<StringMap>();
    map->set("b", Value(1));
    map->set("a", Value(2));
    map->set("c", Value(3));
    map->set("b", Value(4));  // keeps its place
    EXPECT_EQ(map->keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(map->get("b"), Value(4));
    EXPECT_TRUE(map->get("zz").isNull());
    EXPECT_TRUE(map->remove("a"));
    // remove returns whether the key was there, so a second call gives false and changes nothing.
    EXPECT_FALSE(map->remove("a"));
    EXPECT_FALSE(map->exists("a"));
    EXPECT_EQ(map->keys(), (std::vector<std::string>{"b", "c"}));
    // By-name access reaches the same table.
    map->callMethod("set", {Value("d"), Value(true)});
    EXPECT_EQ(map->callMethod("get", {Value("d")}), Value(true));
}

TEST(DataClassesIntMap, KeysInOrder) {
    auto map = make<IntMap>();
    map->set(10, Value("x"));
    map->set(-3, Value("y"));
    // Replaces the value and keeps the key's place, so the order stays 10, -3: that of insertion,
    // not of size.
    map->set(10, Value("z"));
    EXPECT_EQ(map->keys(), (std::vector<int32_t>{10, -3}));
    EXPECT_EQ(map->get(10), Value("z"));
    EXPECT_TRUE(map->exists(-3));
    EXPECT_TRUE(map->remove(-3));
    EXPECT_EQ(map->size(), 1);
}

TEST(DataClassesObjectMap, KeysMatchAsValuesCompare) {
    EnumInfo color("test.Shade", std::vector<EnumInfo::Constructor>{{"Grey", 1}});
    auto map = make<ObjectMap>();
    auto a = AnonObject::make();
    auto b = AnonObject::make();
    map->set(Value(1), Value("int"));
    map->set(Value(1.0), Value("float"));  // same key as Int 1
    map->set(Value("k"), Value(1));
    map->set(Value(std::string("k")), Value(2));  // strings by content
    map->set(Value(a), Value("a"));
    map->set(Value(b), Value("b"));  // objects by identity
    // Enum values match by constructor and parameters: a separately created Grey with 5 finds this
    // entry, one with 6 does not.
    map->set(Value(color.create("Grey", {Value(5)})), Value("grey5"));
    double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to itself in floating point, yet as a key it matches itself. Otherwise the
    // second set would add an entry, and neither could be found or removed.
    map->set(Value(nan), Value("nan"));
    map->set(Value(nan), Value("nan2"));

    // Nine sets leave six entries, as 1 and 1.0, the two "k" strings and the two NaNs each share
    // one.
    EXPECT_EQ(map->size(), 6);
    EXPECT_EQ(map->get(Value(1)), Value("float"));
    EXPECT_EQ(map->get(Value("k")), Value(2));
    EXPECT_EQ(map->get(Value(a)), Value("a"));
    EXPECT_EQ(map->get(Value(b)), Value("b"));
    EXPECT_TRUE(map->get(Value(AnonObject::make())).isNull());
    EXPECT_EQ(map->get(Value(color.create("Grey", {Value(5)}))), Value("grey5"));
    EXPECT_TRUE(map->get(Value(color.create("Grey", {Value(6)}))).isNull());
    EXPECT_EQ(map->get(Value(nan)), Value("nan2"));
    EXPECT_TRUE(map->remove(Value(nan)));
    EXPECT_EQ(map->size(), 5);
    // Replacing the value through 1.0 did not move the entry. The check holds whether the stored
    // key is the integer or the float, since the two compare equal.
    EXPECT_EQ(map->keys().front(), Value(1));
}

TEST(DataClassesDate, LocalFieldsAndText) {
    // Months count from 0, so 2 is March and prints as 03; days of the month count from 1.
    auto d = make<Date>(2026, 2, 4, 5, 6, 7);
    EXPECT_EQ(d->getFullYear(), 2026);
    EXPECT_EQ(d->getMonth(), 2);
    EXPECT_EQ(d->getDate(), 4);
    EXPECT_EQ(d->getHours(), 5);
    EXPECT_EQ(d->getMinutes(), 6);
    EXPECT_EQ(d->getSeconds(), 7);
    // Weekdays count from Sunday as 0.
    EXPECT_EQ(d->getDay(), 3);  // a Wednesday
    EXPECT_EQ(d->toString(), "2026-03-04 05:06:07");
    EXPECT_EQ(Date::fromTime(d->getTime())->toString(), "2026-03-04 05:06:07");
    EXPECT_EQ(Date::fromString("2026-03-04 05:06:07")->getTime(), d->getTime());
    // Text without a time means midnight, and a year below 1000 keeps its leading zero.
    EXPECT_EQ(Date::fromString("0999-12-31")->toString(), "0999-12-31 00:00:00");
    // Fields past their range carry over.
    EXPECT_EQ(make<Date>(2025, 12, 1, 0, 0, 0)->toString(), "2026-01-01 00:00:00");
}

TEST(DataClassesDate, BadTextThrows) {
    // Parsing is stricter than the constructor: month 13, month 0, hour 24 and minute 60 are
    // refused, not carried over. So are empty text, a time without seconds, slashes, and a sign
    // where a digit belongs.
    for (const char* text : {"", "2026-03-04 05:06", "2026/03/04", "2026-13-01", "2026-00-10",
                             "2026-01-01 24:00:00", "2026-01-01 10:60:00", "+026-01-01"}) {
        EXPECT_THROW(Date::fromString(text), ThrownValue) << text;
    }
}

TEST(DataClassesBytes, AccessOutsideIsIgnored) {
    auto b = make<Bytes>(3);
    b->set(0, 0x141);  // low 8 bits
    // Index 3 is one past the end of three bytes: the write is dropped and the buffer does not
    // grow.
    b->set(3, 9);
    b->set(-1, 9);
    EXPECT_EQ(b->data(), (std::vector<uint8_t>{0x41, 0, 0}));
    EXPECT_EQ(b->get(3), 0);
    EXPECT_EQ(b->get(-1), 0);
    auto s = Bytes::ofString("héllo");
    // Lengths and positions count bytes, not characters. The é takes two in UTF-8, so five letters
    // make 6 bytes, and bytes 1 and 2 together are the é.
    EXPECT_EQ(s->length(), 6);
    EXPECT_EQ(s->getString(1, 2), "é");
    // A length that runs past the end is cut to what is left, here bytes 4 and 5; a start past the
    // end gives an empty string.
    EXPECT_EQ(s->getString(4, 100), "lo");
    EXPECT_EQ(s->getString(10, 1), "");
    EXPECT_EQ(s->toString(), "héllo");
}

TEST(DataClassesBase64, EncodeDecode) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // No "=" padding is written, so 1, 2 and 3 bytes give 2, 3 and 4 characters. The bytes FB FF
    // split into the six-bit values 62, 63 and 60, which brings in the alphabet's last two
    // characters, + and /.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg"}, Case{"fo", "Zm8"}, Case{"foo", "Zm9v"},
                          Case{"foobar", "Zm9vYmFy"}, Case{"\xfb\xff", "+/8"}}) {
        std::string p = c.plain;
        std::vector<uint8_t> data(p.begin(), p.end());
        EXPECT_EQ(Base64::encode(data), c.encoded);
        EXPECT_EQ(Base64::encode(data).size(), Base64::encodedLength(data.size()));
        auto back = Base64::decode(c.encoded);
        // Success is separate from having content: the empty text must decode to a result that
        // holds no bytes.
        ASSERT_TRUE(back) << c.encoded;
        EXPECT_EQ(*back, data);
    }
    // This alphabet has % and : in the places of + and /.
    EXPECT_EQ(Base64::encode({0xfb, 0xff}, Base64::kSerializer), "%:8");
    // A single leftover character carries 6 bits, too few for a byte, so no encoder produces such
    // a length.
    EXPECT_FALSE(Base64::decode("Zm9vY"));   // 4n+1 characters
    EXPECT_FALSE(Base64::decode("Zm=v"));    // outside the alphabet
    EXPECT_FALSE(Base64::decode("+/8", Base64::kSerializer));
}
