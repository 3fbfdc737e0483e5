/*
 * Checks the seeded generator, whose whole sequence follows from its current seed, so fixed seeds
 * make every expectation repeatable. Beyond values and ranges, the tests fix how many steps each
 * kind of draw consumes, because one step more or less would shift all later results. Normal draws
 * also keep a spare value outside the seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ThrownValue.h"
#include "voruda/math/VorRandom.h"

using voruda::math::VorRandom;
using voruda::util::VorColor;

namespace {

runtime::Ref<VorRandom> seeded(int32_t seed) { return runtime::make<VorRandom>(seed); }

}  // namespace

TEST(VorRandomTest, SequenceFromSeedOne) {
    auto r = seeded(1);
    EXPECT_EQ(r->int_(), 48271);
    // Each step multiplies the seed by 48271 modulo 2147483647: 48271 squared is 2330089441, less
    // 2147483647 leaves 182605794.
    EXPECT_EQ(r->int_(), 182605794);
    EXPECT_EQ(r->int_(), 1291394886);
    auto f = seeded(1);
    EXPECT_EQ(f->float_(), 48271.0 / 2147483647);
}

TEST(VorRandomTest, SeedsAreClampedAndReplay) {
    struct Case {
        int32_t seed;
        int32_t stored;
    };
    // Seeds are held within 1..2147483646, since 0 and the modulus itself would make every later
    // step 0.
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{2147483647, 2147483646}, Case{12345, 12345}}) {
        auto r = seeded(c.seed);
        EXPECT_EQ(r->initialSeed, c.stored) << c.seed;
    }
    auto r = seeded(12345);
    r->int_();
    int32_t saved = r->get_currentSeed();
    std::vector<int32_t> first{r->int_(0, 100), r->int_(0, 100)};
    r->set_currentSeed(saved);
    // Braced lists evaluate left to right, so the two draws happen in the same order as before.
    EXPECT_EQ((std::vector<int32_t>{r->int_(0, 100), r->int_(0, 100)}), first);
}

TEST(VorRandomTest, StepCounts) {
    auto r = seeded(7);
    // Counts the steps of a draw by replaying from the seed before it until the seed after it is
    // reached. The limit of 10 ends the search if the draw left the sequence.
    auto steps = [&](auto&& draw) {
        int32_t before = r->get_currentSeed();
        draw();
        int32_t after = r->get_currentSeed();
        auto probe = seeded(before);
        int n = 0;
        while (probe->get_currentSeed() != after && n < 10) {
            probe->int_();
            ++n;
        }
        return n;
    };
    // Equal bounds leave nothing to choose, so no step is spent; a certain bool_(0) or bool_(100)
    // still spends one.
    EXPECT_EQ(steps([&] { EXPECT_EQ(r->int_(5, 5), 5); }), 0);
    EXPECT_EQ(steps([&] { EXPECT_EQ(r->float_(2.5, 2.5), 2.5); }), 0);
    EXPECT_EQ(steps([&] {
                  int32_t v = r->int_(10, 1);
                  EXPECT_TRUE(v >= 1 && v <= 10);
              }),
              1);
    EXPECT_EQ(steps([&] { EXPECT_FALSE(r->bool_(0)); }), 1);
    EXPECT_EQ(steps([&] { EXPECT_TRUE(r->bool_(100)); }), 1);
    EXPECT_EQ(steps([&] { EXPECT_EQ(r->weightedPick({0, 0}), 0); }), 0);
    // A normal draw makes two values from two steps; the next call returns the spare and spends
    // none, so these two lines depend on their order.
    EXPECT_EQ(steps([&] { r->floatNormal(); }), 2);
    EXPECT_EQ(steps([&] { r->floatNormal(); }), 0);
    // Grey takes one step for all three channels, and equal alpha bounds take none.
    EXPECT_EQ(steps([&] {
                  VorColor c = r->color(std::nullopt, std::nullopt, 255, true);
                  EXPECT_EQ(c.get_red(), c.get_green());
                  EXPECT_EQ(c.get_red(), c.get_blue());
                  EXPECT_EQ(c.get_alpha(), 255);
              }),
              1);
    EXPECT_EQ(steps([&] { r->color(); }), 4);
    EXPECT_EQ(steps([&] { EXPECT_EQ(r->getObject<int>({}), 0); }), 0);
}

TEST(VorRandomTest, ExcludesRedrawAndRefuseAnEmptyChoice) {
    auto r = seeded(99);
    // With 0, 1 and 2 excluded only 3 is left, however many redraws that takes.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r->int_(0, 3, std::vector<int32_t>{0, 1, 2}), 3);
    // Excluding the whole range must throw, because redrawing could never end.
    EXPECT_THROW(r->int_(0, 2, std::vector<int32_t>{2, 1, 0}), runtime::ThrownValue);
    // The full int32 span is computed without overflow.
    int32_t wide = r->int_(-2147483647 - 1, 2147483647);
    (void)wide;
}

TEST(VorRandomTest, FloatNormalSpareSurvivesReseeding) {
    auto r = seeded(3);
    r->floatNormal();
    double rho = r->_floatNormalRho, sin = r->_floatNormalRand2;
    r->set_initialSeed(50);
    // The mean and deviation of the second call apply to the stored spare. The brackets matter for
    // the exact comparison, as the order of multiplication can change the last bit.
    EXPECT_EQ(r->floatNormal(10, 2), 10 + (2 * rho) * sin);
    EXPECT_EQ(r->get_currentSeed(), 50);
}

TEST(VorRandomTest, GetObjectStaysInItsSlice) {
    auto r = seeded(5);
    std::vector<std::string> objects{"a", "b", "c"};
    for (int i = 0; i < 30; ++i) EXPECT_NE(r->getObject(objects, std::nullopt, 1, 2), "a");
    ASSERT_TRUE(VorRandom::_arrayFloatHelper());
    // The helper holds weights only for the slice 1..2, not for all three objects.
    EXPECT_EQ(VorRandom::_arrayFloatHelper()->size(), 2u);
    int ones = 0;
    // Weights 1 and 3 give index 1 three quarters of the time, about 300 of 400.
    for (int i = 0; i < 400; ++i) ones += r->weightedPick({1, 3}) == 1;
    EXPECT_GT(ones, 250);
    EXPECT_LT(ones, 350);
}

TEST(VorRandomTest, KeywordNamedDrawsByName) {
    auto r = seeded(1);
    EXPECT_EQ(r->callMethod("int").asInt(), 48271);
    EXPECT_EQ(r->callMethod("int", {runtime::Value(4), runtime::Value(4)}).asInt(), 4);
    EXPECT_TRUE(r->callMethod("bool", {runtime::Value(100)}).asBool());
    // Setting the seed by name restarts the sequence, so the float uses the same first step as the
    // int draw above.
    r->setProperty("currentSeed", runtime::Value(1));
    EXPECT_EQ(r->callMethod("float").asFloat(), 48271.0 / 2147483647);
}
