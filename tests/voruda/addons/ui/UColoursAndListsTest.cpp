/*
 * Checks U's colour arithmetic, its clearing, copying and destroying of lists, its reading of
 * fields by name, and its making of plain sprites. The colour test stands alone, while the list
 * tests share a fixture that renews VorG's static state around each one. Counted stands in for a
 * destroyable element: its counter and callback show whether and when U destroyed it. Its class
 * info also gives U::field members to find by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/U.h"
#include "voruda/util/IVorDestroyable.h"

using runtime::Array;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::U;

namespace {

// Something destroyable that is no engine object, with a field read by name.
class Counted : public runtime::Object, public voruda::util::IVorDestroyable {
    // Declares the staticClassInfo that is defined below the class.
    RUNTIME_CLASS(Counted)
public:
    void construct() {}
    // The counter goes up before the callback runs, so a callback sees this destruction included.
    // The callback is optional, and calling an empty std::function would throw.
    void destroy() override {
        ++destroyed;
        if (onDestroy) onDestroy();
    }
    // A count and not a flag, so that a second destruction of the same object shows.
    int32_t destroyed = 0;
    std::function<void()> onDestroy;
    // Holds null until a test sets it, which gives U::field a member that exists but has no value.
    Value label;
};

// Built once, on the first call. The strings given to the builder are the names U::field must be
// asked for, so renaming one breaks FieldsByName.
runtime::ClassInfo& Counted::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.Counted", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Counted>(i).field("destroyed", &Counted::destroyed).field("label", &Counted::label);
        return i;
    }();
    return info;
}

TEST(UColoursTest, ParsingSplittingAndBlending) {
    // Six digits get an opaque alpha byte, while eight digits bring their own. The casts are
    // needed because these values exceed the largest int32_t.
    EXPECT_EQ(U::parseHex("#ff8000"), int32_t(0xFFFF8000));
    EXPECT_EQ(U::parseHex("0x80FF8000"), int32_t(0x80FF8000));
    EXPECT_EQ(U::parseHex(" red "), int32_t(0xFFFF0000));
    // With the third argument true, text that can't be parsed gives the fourth argument, or 0 when
    // that is left out. By default it throws.
    EXPECT_EQ(U::parseHex("nope", true, true, 5), 5);
    EXPECT_EQ(U::parseHex("nope", false, true), 0);
    try {
        U::parseHex("Nope");
        FAIL();
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), "U.parseHex() unable to parse hex String Nope");
    }

    // The alpha byte is dropped: 0xFF102030 gives only 0x10, 0x20 and 0x30.
    EXPECT_EQ(U::hex2rgb(int32_t(0xFF102030)), (std::vector<int32_t>{16, 32, 48}));
    EXPECT_EQ(U::hex2rgb(U::rgb2hex(16, 32, 48)), (std::vector<int32_t>{16, 32, 48}));
    // 256 shifted left by 8 is 0x10000, the same bit as a red of 1, so an oversized channel
    // carries into its neighbour.
    EXPECT_EQ(U::rgb2hex(0, 256, 0), U::rgb2hex(1, 0, 0));
    EXPECT_EQ(U::rgb2hex(255, 255, 255), 0x00FFFFFF);
    EXPECT_EQ(U::rgb2hex(-1, 0, 0), int32_t(0xFFFF0000));  // unmasked: spills into the alpha byte
    EXPECT_EQ(U::rgb2hex(512, 0, 0), 0x02000000);
    EXPECT_EQ(U::rgb2hex(0x10000, 0, 0), 0);  // shifted out

    const int32_t black = int32_t(0xFF000000);
    const int32_t white = int32_t(0xFFFFFFFF);
    struct Case {
        double t;
        int32_t expected;
    };
    // Each channel is cut down, not rounded: 0.5 * 255 = 127.5 gives 0x7F, and 0.25 * 255 = 63.75
    // gives 0x3F. A t of 2 acts as 1 and a t of -1 as 0. The alpha byte of the result is 0
    // although both colours are opaque.
    const Case cases[] = {{0.5, 0x7F7F7F}, {2, 0xFFFFFF}, {-1, 0}, {0, 0}, {1, 0xFFFFFF}, {0.25, 0x3F3F3F}};
    for (const auto& c : cases) EXPECT_EQ(U::interpolate(black, white, c.t), c.expected) << c.t;
    EXPECT_EQ(U::interpolate(0x00FF0000, 0x000000FF, 0.5), 0x7F007F);
}

class UListsTest : public ::testing::Test {
protected:
    void SetUp() override { voruda::VorG::initStatics(); }
    void TearDown() override { voruda::VorG::initStatics(); }

    static Ref<VorSprite> sprite() { return U::fs(Value(make<platform::display::BitmapData>(2, 2, true, 0u))); }
};

TEST_F(UListsTest, ClearingDestroysOrLeavesTheElements) {
    auto s = sprite();
    auto c = make<Counted>();
    auto nested = Array::make({Value(c), Value(3)});
    // One element of each kind: a destroyable, a null, a nested list and plain text. The null and
    // the text have nothing to destroy and must be passed over.
    auto list = Array::make({Value(s), Value(), Value(nested), Value("text")});
    U::clearArray(list);
    EXPECT_EQ(list->length(), 0);
    EXPECT_FALSE(s->exists);
    EXPECT_EQ(nested->length(), 0);  // emptied, its elements destroyed
    EXPECT_EQ(c->destroyed, 1);

    auto kept = sprite();
    auto soft = Array::make({Value(kept), Value(make<Counted>())});
    // Fetched before the clearing, since the list is then empty and the object could no longer be
    // reached.
    auto counted = soft->get(1).as<Counted>();
    U::clearArraySoft(soft);
    EXPECT_EQ(soft->length(), 0);
    EXPECT_TRUE(kept->exists);
    EXPECT_EQ(counted->destroyed, 0);

    U::clearArray(nullptr);
    U::clearArraySoft(nullptr);

    // Last to first, each element destroyed while it still holds its slot.
    auto order = Array::make();
    std::vector<std::pair<int, int32_t>> seen;  // which element, and the list's length then
    for (int id = 0; id < 3; ++id) {
        auto e = make<Counted>();
        // The list is captured by reference, as a copied Ref would make the list and its elements
        // hold each other. The id is captured by value because the loop changes it.
        e->onDestroy = [&seen, &order, id] { seen.emplace_back(id, order->length()); };
        order->push(Value(e));
    }
    U::clearArray(order);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int32_t>>{{2, 3}, {1, 2}, {0, 1}}));
}

TEST_F(UListsTest, DestroyingAnything) {
    auto s = sprite();
    U::destroyThing(Value(s));
    EXPECT_FALSE(s->exists);
    auto c = make<Counted>();
    U::destroyThing(Value(c));
    EXPECT_EQ(c->destroyed, 1);
    auto list = Array::make({Value(c)});
    // The same object is destroyed again, now through the list, so its count goes from 1 to 2.
    U::destroyThing(Value(list));
    EXPECT_EQ(list->length(), 0);
    EXPECT_EQ(c->destroyed, 2);
    // No expectation is needed: an exception from any of these values would fail the test.
    for (const Value& v : {Value(), Value(5), Value("text"), Value(runtime::AnonObject::make())}) U::destroyThing(v);
}

TEST_F(UListsTest, CopiesAreNewListsOfTheSameElements) {
    auto c = make<Counted>();
    auto src = Array::make({Value(c), Value(2)});
    auto copy = U::copy_shallow_arr(src);
    // Compares the lists themselves, while the next line compares their elements.
    ASSERT_NE(copy, src);
    EXPECT_EQ(copy->items, src->items);
    copy->push(Value(3));
    EXPECT_EQ(src->length(), 2);
    EXPECT_EQ(U::copy_shallow_arr(nullptr), nullptr);

    // An empty list and an absent one are different inputs: the first gives a new empty list, the
    // second gives nullopt.
    std::optional<std::vector<int32_t>> empty = std::vector<int32_t>{};
    auto ints = U::copy_shallow_arr_i(empty);
    ASSERT_TRUE(ints);
    ints->push_back(1);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(U::copy_shallow_arr_i(std::nullopt), std::nullopt);
    EXPECT_EQ(U::copy_shallow_arr_str(std::vector<std::string>{"a"}), (std::vector<std::string>{"a"}));
    EXPECT_EQ(U::copy_shallow_arr_str(std::nullopt), std::nullopt);
    std::vector<std::vector<int32_t>> nestedInts = {{1, 2}, {}, {3}};
    EXPECT_EQ(U::copy_arr_arr_i(nestedInts), nestedInts);
    EXPECT_EQ(U::copy_arr_arr_i(std::nullopt), std::nullopt);
}

TEST_F(UListsTest, FieldsByName) {
    auto c = make<Counted>();
    c->destroyed = 4;
    Value object(c);
    EXPECT_EQ(U::field(object, "destroyed", Value(5)).asInt(), 4);
    EXPECT_EQ(U::field(object, "missing", Value(5)).asInt(), 5);
    EXPECT_EQ(U::field(object, "label", Value(5)).asInt(), 5);  // present but absent
    c->label = Value("x");
    EXPECT_EQ(U::field(object, "label", Value(5)).asString(), "x");
    EXPECT_TRUE(U::field(Value(), "label", Value(5)).isNull());  // no object: absent, not the default
    auto anon = runtime::AnonObject::make();
    anon->set("a", Value(1));
    EXPECT_EQ(U::field(Value(anon), "a").asInt(), 1);
    EXPECT_TRUE(U::field(Value(anon), "b").isNull());
}

TEST_F(UListsTest, PlainSprites) {
    // The sides differ so that a swapped width and height would show.
    auto bitmap = make<platform::display::BitmapData>(3, 2, true, 0xFF00FF00u);
    auto s = U::fs(Value(bitmap));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x, 0);
    EXPECT_EQ(s->y, 0);
    EXPECT_EQ(s->frameWidth, 3);
    EXPECT_EQ(s->frameHeight, 2);
}

}  // namespace
