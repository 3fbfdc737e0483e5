/*
 * Checks the text format written by Serializer and read by Unserializer, in both directions. Small
 * classes and an enum are described through ClassInfo and EnumInfo, and the fixture registers them
 * before each test, since the reader finds types by name in ClassRegistry. Values are written,
 * compared with exact texts, read back and written again. Both sides number strings and objects as
 * they go, so a repeated one becomes a reference. The later tests feed malformed, cyclic and
 * oversized data, and require writer and reader to refuse the same values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Bytes.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/CustomSerializable.h"
#include "runtime/Date.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/Serializer.h"
#include "runtime/StringMap.h"
#include "runtime/ThrownValue.h"
#include "runtime/Unserializer.h"
#include "tests/support/Cost.h"

using namespace runtime;

namespace {

// A data class with stored fields, a base and one accessor-only property (not written).
class SaveBase : public Object {
    RUNTIME_CLASS(SaveBase)
public:
    std::string name = "unnamed";
};

// Written with the base's fields first and then its own in the order they are registered: name,
// score, extra.
class SaveRecord : public SaveBase {
    RUNTIME_CLASS(SaveRecord)
public:
    // Computed from score with no storage behind it. It is registered as a property, so the writer
    // leaves it out and the reader refuses "twice" as an unknown field.
    int32_t get_twice() { return score * 2; }
    int32_t score = 7;
    Value extra;
};

ClassInfo& SaveBase::staticClassInfo() {
    // Built once, on the first call. The lambda fills the info in completely before the static
    // takes it, and asking for the parent's info inside it makes sure that one is built first.
    static ClassInfo info = [] {
        ClassInfo i("test.save.Base", &Object::staticClassInfo());
        ClassBuilder<SaveBase>(i).field("name", &SaveBase::name).emptyConstructor();
        return i;
    }();
    return info;
}

ClassInfo& SaveRecord::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("test.save.Record", &SaveBase::staticClassInfo());
        // emptyConstructor is what lets the reader make an instance before it sets fields. Service
        // below has none and is refused.
        ClassBuilder<SaveRecord>(i)
            .field("score", &SaveRecord::score)
            .field("extra", &SaveRecord::extra)
            .property("twice", &SaveRecord::get_twice)
            .emptyConstructor();
        return i;
    }();
    return info;
}

// A class with a form of its own: two ints.
class Pair : public Object, public CustomSerializable {
    RUNTIME_CLASS(Pair)
public:
    // Neither names nor a count are written, so unserializeFrom must read the same values in the
    // same order. With a = 4 and b = -1 the text is "Cy9:test.Pairi4i-1g", where the "g" ends the
    // object.
    void serializeTo(Serializer& out) const override {
        out.serialize(Value(a));
        out.serialize(Value(b));
    }
    void unserializeFrom(Unserializer& in) override {
        // Each call takes the next value from the shared text. When a value is missing, as in
        // "Cy9:test.Pairi1g", the second call meets the "g" and throws.
        a = in.unserialize().asInt();
        b = in.unserialize().asInt();
    }
    int32_t a = 0, b = 0;
};

ClassInfo& Pair::staticClassInfo() {
    static ClassInfo info = [] {
        ClassInfo i("test.Pair", &Object::staticClassInfo());
        ClassBuilder<Pair>(i).emptyConstructor();
        return i;
    }();
    return info;
}

// Registered, but without an empty constructor: not a data class.
class Service : public Object {
    RUNTIME_CLASS(Service)
};

ClassInfo& Service::staticClassInfo() {
    static ClassInfo info("test.Service", &Object::staticClassInfo());
    return info;
}

const EnumInfo& colorInfo() {
    // The number is the count of arguments, and the place in the list is the index used by the "j"
    // form: Red 0, Green 1, Rgb 2.
    static EnumInfo info("test.Color", std::vector<EnumInfo::Constructor>{{"Red", 0}, {"Green", 0}, {"Rgb", 3}});
    return info;
}

class SerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole program, so it is emptied before the classes are
        // added and again after each test.
        ClassRegistry::reset();
        ClassRegistry::add(SaveBase::staticClassInfo());
        ClassRegistry::add(SaveRecord::staticClassInfo());
        ClassRegistry::add(Pair::staticClassInfo());
        ClassRegistry::add(Service::staticClassInfo());
        ClassRegistry::addEnum(colorInfo());
    }
    void TearDown() override { ClassRegistry::reset(); }

    static std::string errorOf(const std::string& text) {
        try {
            Unserializer::run(text);
        } catch (const ThrownValue& e) {
            return e.text();
        }
        // A successful read gives this text instead of an empty string, so a test can also require
        // that there was no error.
        return "(no error)";
    }
};

Ref<Array> array(Values items) { return Array::make(std::move(items)); }

Ref<AnonObject> anon(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto o = AnonObject::make();
    for (const auto& [k, v] : fields) o->set(k, v);
    return o;
}

}  // namespace

TEST_F(SerializerTest, ExactTextsAndRoundTrips) {
    // The same object is put twice into one array below. The array is object 0 and this one is
    // object 1, so its second place is written as "r1".
    auto shared = anon({{"x", 1}});
    auto map = make<StringMap>();
    map->set("a", 1);
    map->set("b c", Value());
    // Integer keys are written after a colon without a type letter, as in ":-2".
    auto imap = make<IntMap>();
    imap->set(1, "a");
    imap->set(-2, true);
    auto omap = make<ObjectMap>();
    // An object as a key is written in full like a value, here as the empty object "og".
    omap->set(Value(anon({})), 1);
    omap->set("k", 2);
    auto list = make<List>();
    list->push(1);
    list->push("x");
    auto record = runtime::make<SaveRecord>();
    record->name = "n";
    record->score = 3;
    auto pair = runtime::make<Pair>();
    pair->a = 4;
    pair->b = -1;
    Value rgb(colorInfo().create("Rgb", {1, 2, 3}));

    struct Case {
        Value value;
        std::string text;
    };
    // A string's length counts the escaped text: in the "y20" case the three escapes take 9, "ok"
    // 2 and the nine signs 9. Nulls in a row become one run, "u3", while a single one stays "n".
    // Strings are numbered apart from objects, and field names share the numbering, so "hi" as a
    // key is "R0" too. The date's month counts from zero: 2 is written as 03.
    std::vector<Case> cases = {
        {Value(), "n"},
        {true, "t"},
        {false, "f"},
        {0, "z"},
        {-5, "i-5"},
        {2147483647, "i2147483647"},
        {1.0, "d1"},
        {0.1 + 0.2, "d0.30000000000000004"},
        {-0.5, "d-0.5"},
        {1e21, "d1e+21"},
        {5e-324, "d5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "k"},
        {-std::numeric_limits<double>::infinity(), "m"},
        {std::numeric_limits<double>::infinity(), "p"},
        {"", "y0:"},
        {"a b", "y5:a%20b"},
        {"\xC3\xA9/ok~-_.!*'()", "y20:%C3%A9%2Fok~-_.!*'()"},
        {array({1, Value(), Value(), Value(), "a", Value()}), "ai1u3y1:anh"},
        {array({"hi", "hi", anon({{"hi", "hi"}})}), "ay2:hiR0oR0R0gh"},
        {array({shared, shared}), "aoy1:xi1gr1h"},
        {map, "by1:ai1y5:b%20cnh"},
        {imap, "q:1y1:a:-2th"},
        {omap, "Mogi1y1:ki2h"},
        {list, "li1y1:xh"},
        {Value(colorInfo().value(1)), "wy10:test.Colory5:Green:0"},
        {rgb, "wy10:test.Colory3:Rgb:3i1i2i3"},
        {Bytes::ofData({0, 1, 2, 255}), "s6:AAEC:w"},
        {Bytes::ofData({}), "s0:"},
        {make<Date>(2026, 2, 4, 5, 6, 7), "v2026-03-04 05:06:07"},
        {record, "cy16:test.save.Recordy4:namey1:ny5:scorei3y5:extrang"},
        {pair, "Cy9:test.Pairi4i-1g"},
        {array({pair, pair, rgb}), "aCy9:test.Pairi4i-1gr1wy10:test.Colory3:Rgb:3i1i2i3h"},
    };
    for (const Case& c : cases) {
        std::string text = Serializer::run(c.value);
        EXPECT_EQ(text, c.text);
        Value back;
        // Reading starts from the expected text, not the written one, so a wrong writer does not
        // hide what the reader does.
        ASSERT_NO_THROW(back = Unserializer::run(c.text)) << c.text;
        EXPECT_EQ(back.type(), c.value.type()) << c.text;
        // Comparing the second text instead of the values also works for NaN, which is unequal to
        // itself.
        EXPECT_EQ(Serializer::run(back), c.text);
    }
}

TEST_F(SerializerTest, ReadValuesKeepKindsAndSharing) {
    // NaN is the one float that differs from itself, so two reads must compare unequal.
    EXPECT_TRUE(Unserializer::run("k").asFloat() != Unserializer::run("k").asFloat());
    EXPECT_TRUE(Unserializer::run("d1").isFloat());
    // Minus zero equals zero, so the sign bit has to be looked at.
    EXPECT_TRUE(std::signbit(Unserializer::run("d-0").asFloat()));
    EXPECT_EQ(Unserializer::run("d1.5E3").asFloat(), 1500.0);
    // Hex digits in escapes are read in either case, though the writer gives capitals.
    EXPECT_EQ(Unserializer::run("y6:%c3%A9").asString(), "\xC3\xA9");

    auto a = Unserializer::run("aoy1:xi1gr1h").asArray();
    ASSERT_EQ(a->length(), 2);
    // Both items must be one object, not two equal ones.
    EXPECT_EQ(a->items[0].asAnonObject(), a->items[1].asAnonObject());

    auto nulls = Unserializer::run("au3i1nh").asArray();
    EXPECT_EQ(nulls->items, (Values{Value(), Value(), Value(), 1, Value()}));

    // Fields may be left out: the object is made first, and then the fields named in the text are
    // set.
    auto rec = Unserializer::run("cy16:test.save.Recordy5:scorei9g").as<SaveRecord>();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->score, 9);
    EXPECT_EQ(rec->name, "unnamed");  // member default kept

    // The "j" form names the constructor by index: 2 is Rgb, followed by its 3 arguments.
    auto e = Unserializer::run("jy10:test.Color:2:3i1i2i3").asEnum();
    EXPECT_EQ(Value(e), Value(colorInfo().create("Rgb", {1, 2, 3})));
    EXPECT_EQ(Unserializer::run("wy10:test.Colory3:Red:0").asEnum(), colorInfo().value(0));

    auto m = Unserializer::run("Mi1y1:ad1y1:bh").as<ObjectMap>();
    EXPECT_EQ(m->size(), 1);  // Int 1 and Float 1 are one key
    // The second entry replaced the value of the first.
    EXPECT_EQ(m->get(1), Value("b"));

    auto date = Unserializer::run("v2026-03-04 05:06:07").as<Date>();
    EXPECT_EQ(date->getTime(), make<Date>(2026, 2, 4, 5, 6, 7)->getTime());
    EXPECT_EQ(Unserializer::run("s6:AAEC:w").as<Bytes>()->data(), (std::vector<uint8_t>{0, 1, 2, 255}));
}

TEST_F(SerializerTest, WriterOptions) {
    auto shared = anon({{"x", 1}});
    Value v = array({shared, shared, colorInfo().value(1)});
    // With the option on, Green is written by its index 1 instead of its name.
    EXPECT_EQ(Serializer::run(v, {.useEnumIndex = true}), "aoy1:xi1gr1jy10:test.Color:1:0h");
    // Without the cache the object is written out twice, but strings are still shared: the second
    // copy's key "x" is "R0".
    EXPECT_EQ(Serializer::run(v, {.useCache = false}), "aoy1:xi1goR0i1gwy10:test.Colory5:Green:0h");

    // Several values in one text, read one at a time.
    Serializer s;
    // The numbering lasts for the life of the Serializer, so later values may refer to earlier
    // ones. No array stands around them here, so the shared object is number 0.
    s.serialize("k");
    s.serialize("k");
    s.serialize(shared);
    s.serialize(shared);
    EXPECT_EQ(s.text(), "y1:kR0oy1:xi1gr0");
    // One reader has to take all the values, since "R0" and "r0" point to what it read before.
    Unserializer u(s.text());
    EXPECT_EQ(u.unserialize(), Value("k"));
    EXPECT_EQ(u.unserialize(), Value("k"));
    Value first = u.unserialize();
    EXPECT_EQ(u.unserialize().asAnonObject(), first.asAnonObject());
    EXPECT_TRUE(u.atEnd());
}

TEST_F(SerializerTest, WriterRefusesWhatHasNoTextForm) {
    auto cyclic = array({1});
    // The array now holds itself.
    cyclic->push(Value(cyclic));
    // Both modes must refuse. With the cache a back reference could be written, but the reader
    // accepts none to a container still open.
    for (bool cache : {true, false}) {
        EXPECT_THROW(Serializer::run(Value(cyclic), {.useCache = cache}), ThrownValue);
    }
    cyclic->items.clear();  // let it go

    EXPECT_THROW(Serializer::run(Value(Function::make([](const Values&) { return Value(); }))), ThrownValue);
    EXPECT_THROW(Serializer::run(Value(&SaveRecord::staticClassInfo())), ThrownValue);
    // The date's text has four digits for the year, so 10000 does not fit.
    EXPECT_THROW(Serializer::run(Value(make<Date>(10000, 0, 1, 0, 0, 0))), ThrownValue);

    Value deep;
    // The innermost value is null, with one array more around it than the limit allows.
    for (int i = 0; i < Serializer::kMaxDepth + 1; ++i) deep = array({deep});
    EXPECT_THROW(Serializer::run(deep), ThrownValue);
}

TEST_F(SerializerTest, MalformedInputIsRefused) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Positions count from zero. In "ay1:aR1h" one string is known, number 0, so "R1" is out of
    // range, and the error points at its digit, position 6. "y3:%4" announces more than is left
    // and fails on its length, before the escape is looked at, while "y2:%4" has the right length
    // and fails on the escape. The 600 open arrays fail at position 512: the first 512 levels, at
    // 0 to 511, are accepted.
    std::vector<Case> cases = {
        {"", "Unexpected end of input"},
        {"x", "Invalid char 'x' at position 0"},
        {"nn", "Invalid char 'n' at position 1"},
        {"a\x01", "Invalid char 0x01 at position 1"},
        {"ai1", "Unexpected end of input"},
        {"oy1:x", "Unexpected end of input"},
        {"i", "Unexpected end of input"},
        {"i-", "Unexpected end of input"},
        {"ix", "Invalid char 'x' at position 1"},
        {"i2147483648", "Number too large at position 1"},
        {"i99999999999999999999", "Number too large at position 1"},
        {"d", "Invalid float at position 1"},
        {"d1.2.3", "Invalid float at position 1"},
        {"d1e999", "Invalid float at position 1"},
        {"d+1", "Invalid float at position 1"},
        {"y5:ab", "Invalid string length at position 1"},
        {"y99999999999:", "Number too large at position 1"},
        {"y3ab", "Invalid char 'a' at position 2"},
        {"y3:%4", "Invalid string length at position 1"},
        {"y3:a%4", "Invalid string escape at position 4"},
        {"y2:%4", "Invalid string escape at position 3"},
        {"y3:%G1", "Invalid string escape at position 3"},
        {"R0", "Invalid string reference at position 1"},
        {"ay1:aR1h", "Invalid string reference at position 6"},
        {"r0", "Invalid object reference at position 1"},
        {"au0h", "Invalid null run at position 2"},
        {"au2000000h", "Too many nulls at position 2"},
        {"oi1i2g", "Expected a string at position 1"},
        {"bi1i2h", "Expected a string at position 1"},
        {"q1nh", "Invalid char '1' at position 1"},
        {"q:xnh", "Invalid char 'x' at position 2"},
        {"wy3:Fooy1:A:0", "Enum not found Foo"},
        {"wy10:test.Colory3:Bad:0", "Invalid enum constructor for test.Color: Bad"},
        {"wy10:test.Colory3:Rgb:1i1", "Invalid enum arg count for Rgb: expected 3, got 1"},
        {"wy10:test.Colory3:Red:5n", "Invalid enum argument count at position 22"},
        {"jy10:test.Color:9:0", "Invalid enum index for test.Color: 9"},
        {"jy10:test.Color:x", "Invalid char 'x' at position 16"},
        {"v2026-13-01 00:00:00", "Invalid date at position 1"},
        {"v2026-01-01", "Unexpected end of input"},
        {"s1:A", "Invalid bytes at position 3"},
        {"s2:A!", "Invalid bytes at position 3"},
        {"s9:AAAA", "Invalid bytes length at position 1"},
        {"cy16:test.save.Recordy3:badi1g", "Unknown field bad of class test.save.Record at position 21"},
        {"cy16:test.save.Recordy5:twicei1g", "Unknown field twice of class test.save.Record at position 21"},
        {"Cy16:test.save.Recordg", "Class test.save.Record has no custom form"},
        {"Cy9:test.Pairi1g", "Invalid char 'g' at position 15"},
        {"cy12:test.Serviceg", "Class test.Service cannot be unserialized"},
        {std::string(600, 'a'), "Nesting too deep at position 512"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST_F(SerializerTest, UnregisteredClassIsRefused) {
    EXPECT_EQ(errorOf("cy9:evil.Bombg"), "Class not found evil.Bomb");
    EXPECT_EQ(errorOf("Cy9:evil.Bombg"), "Class not found evil.Bomb");
    // The class is still compiled in, but the registry alone decides what a text may name.
    ClassRegistry::reset();
    EXPECT_EQ(errorOf("cy16:test.save.Recordg"), "Class not found test.save.Record");
}

TEST_F(SerializerTest, CyclicBackReferenceIsRefused) {
    // Each text refers to a container whose end has not been read yet. In "aar1hh" it is the inner
    // array, number 1, that refers to itself. The two "M" texts try it as a key and as a value.
    for (const char* text : {"ar0h", "aar1hh", "oy1:xr0g", "lr0h", "by1:ar0h", "q:1r0h", "Mr0nh",
                             "Mnr0h", "cy16:test.save.Recordy5:extrar0g"}) {
        std::string error = errorOf(text);
        EXPECT_NE(error.find("Cyclic object reference"), std::string::npos) << text << ": " << error;
    }
    // A finished container may be referenced again.
    EXPECT_EQ(errorOf("aahr1h"), "(no error)");
}

TEST_F(SerializerTest, CopiedStringsAreBounded) {
    // A text of about 1400 characters grows on reading: 200 references to a string of 1000 bytes
    // make 200000 copied bytes, twice the limit set below.
    std::string text = "ay1000:" + std::string(1000, 'a');
    for (int i = 0; i < 200; ++i) text += "R0";
    text += "h";
    EXPECT_EQ(Unserializer::run(text).asArray()->length(), 201);
    EXPECT_THROW(Unserializer::run(text, {.maxCopiedStringBytes = 100000}), ThrownValue);
}

TEST_F(SerializerTest, WriterRefusesWhatTheReaderWouldRefuse) {
    // Each value sits exactly at `fits` and one past `tooTight`: the writer and the reader
    // accept and refuse it alike.
    struct Case {
        const char* what;
        Value value;
        SerialLimits fits;
        SerialLimits tooTight;
    };
    // Three arrays, one inside the other, so the depth is 3.
    Value nested = Value(array({Value(array({Value(array({}))}))}));
    auto nullsAround = [] {
        auto a = Array::make();
        // Five nulls, a 1 and five more nulls. Neither run is longer than 5, yet 9 is too tight,
        // so the limit counts the nulls of both runs together.
        a->items.resize(5);
        a->push(Value(1));
        a->items.resize(11);
        return Value(a);
    };
    std::vector<Case> cases = {
        {"nulls in runs", nullsAround(), {.maxNullRun = 10}, {.maxNullRun = 9}},
        {"repeated strings", Value(array({"abc", "abc", Value(anon({{"abc", 1}}))})),
         {.maxCopiedStringBytes = 6}, {.maxCopiedStringBytes = 5}},
        // The array, 1, a single null, the list and its 2.
        {"values", Value(array({1, Value(), Value(make<List>())})), {.maxValues = 4}, {.maxValues = 3}},
        {"nesting", nested, {.maxDepth = 3}, {.maxDepth = 2}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Serializer::run(c.value);
        // A limit that is met exactly must not change the text.
        EXPECT_EQ(Serializer::run(c.value, {.limits = c.fits}), text);
        EXPECT_NO_THROW(Unserializer::run(text, c.fits));
        EXPECT_THROW(Serializer::run(c.value, {.limits = c.tooTight}), ThrownValue);
        // The text written without tight limits stands in for one from elsewhere: the reader has
        // to refuse it by itself.
        EXPECT_THROW(Unserializer::run(text, c.tooTight), ThrownValue);
    }
}

TEST_F(SerializerTest, HostileSizesAreRefusedCheaply) {
    // A sparse array of 1.1 million slots and 70 copies of a megabyte string: the writer refuses
    // them before writing, since the reader would refuse the text.
    auto sparse = Array::make();
    // The new slots are nulls, which would shrink to one short run in the text but take full space
    // again when read.
    sparse->items.resize(1100000);
    auto copies = Array::make();
    // Equal strings count as repeats even when built separately, so 69 copies of a megabyte come
    // on top of the first.
    for (int i = 0; i < 70; ++i) copies->push(Value(std::string(1 << 20, 'x')));
    for (const Ref<Array>& big : {sparse, copies}) {
        auto cost = testsupport::Cost::of([&] { EXPECT_THROW(Serializer::run(Value(big)), ThrownValue); });
        EXPECT_TRUE(cost.refusesCheaply(0));
    }
    // Ten megabytes of single nulls in one array.
    std::string nulls = "a" + std::string(10 << 20, 'n') + "h";
    auto cost = testsupport::Cost::of([&] { EXPECT_THROW(Unserializer::run(nulls), ThrownValue); });
    EXPECT_TRUE(cost.refusesCheaply(nulls.size()));
}
