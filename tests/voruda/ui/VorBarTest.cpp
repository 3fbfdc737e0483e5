/*
 * Checks how VorBar turns a value, a percentage or a parent's field into a fill length and into
 * calls of its empty and filled callbacks. The tests drive a bar through its setters, through
 * update() and by name through Reflect and ClassRegistry, then read back its public state and fill
 * rectangles. VorBarCalls counts callbacks, VorBarCountingDestroy counts destroy calls, and
 * vorBarTileSpan reduces the clipped rectangle to a pixel span. Steps within a test build on each
 * other, since one bar usually carries its range, value and callbacks from one block to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/ui/UiClasses.h"
#include "voruda/ui/VorBar.h"
#include "voruda/ui/VorBarFillDirection.h"

using runtime::make;
using runtime::Ref;
using runtime::Reflect;
using runtime::Value;
using voruda::ui::VorBar;
using voruda::ui::VorBarFillDirection;

namespace {

// The cast keeps the 32 bits but makes an opaque colour negative: 0xFF0000FF is passed as
// -16776961. Code that reads the Value back has to treat it as a bit pattern, not as a magnitude.
Value vorBarColor(uint32_t argb) { return Value(static_cast<int32_t>(argb)); }

// Counts what a bar's callbacks and destroy saw.
struct VorBarCalls {
    int empty = 0;
    int filled = 0;
    // The returned function captures the raw this pointer, so the VorBarCalls object must outlive
    // every call made through it. The tests declare it before the bar, which makes it the later of
    // the two to be destroyed.
    Ref<runtime::Function> onEmpty() {
        return runtime::Function::make([this](const runtime::Values&) {
            ++empty;
            return Value();
        });
    }
    Ref<runtime::Function> onFilled() {
        return runtime::Function::make([this](const runtime::Values&) {
            ++filled;
            return Value();
        });
    }
};

// A bar that counts its destroy calls.
class VorBarCountingDestroy : public VorBar {
public:
    // Static because the bar is not available to the test once make() has thrown. It keeps its
    // count between uses, so a test has to reset it first.
    static int destroyed;
    // A virtual call made inside VorBar's own constructor would run VorBar::destroy instead of
    // this override. The count therefore rises only when destroy() reaches a fully constructed
    // object.
    void destroy() override {
        ++destroyed;
        VorBar::destroy();
    }
};
int VorBarCountingDestroy::destroyed = 0;

Ref<runtime::AnonObject> vorBarRecord(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto record = runtime::AnonObject::make();
    for (const auto& [name, value] : fields) record->set(name, value);
    return record;
}

// The visible fill along the bar's axis in tile batching: the clipped rectangle's span, or
// nothing when the clipped frame is empty or nothing would be drawn.
struct VorBarSpan {
    int first = -1;
    int last = -1;
    bool operator==(const VorBarSpan&) const = default;
};

VorBarSpan vorBarTileSpan(const VorBar& bar) {
    // Written as a negated comparison so that a NaN percentage also counts as no fill, which
    // "percent <= 0" would miss. The null test on _frontFrame must come before its type is read. A
    // bar above 0 percent can still have an EMPTY frame when quantising leaves it no whole step.
    if (!(bar.get_percent() > 0) || !bar._frontFrame ||
        bar._frontFrame->type == voruda::graphics::frames::VorFrameType::EMPTY)
        return {};
    const auto& r = *bar._filledVorRect;
    if (bar._fillHorizontal) return {int(r.x), int(r.x + r.width) - 1};
    return {int(r.y), int(r.y + r.height) - 1};
}

class VorBarTest : public testsupport::ButtonFixture {};

TEST_F(VorBarTest, ValuePercentAndRange) {
    auto bar = make<VorBar>();
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 100);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(bar->get_percent(), 0);
    EXPECT_EQ(bar->barWidth, 100);
    EXPECT_EQ(bar->barHeight, 10);
    EXPECT_EQ(bar->pxPerPercent, 1);
    EXPECT_EQ(bar->numDivisions, 100);
    EXPECT_EQ(bar->fillDirection, VorBarFillDirection::LEFT_TO_RIGHT);
    EXPECT_TRUE(bar->fixedPosition);
    EXPECT_FALSE(bar->killOnEmpty);
    EXPECT_EQ(vorBarTileSpan(*bar), VorBarSpan{});
    // The "%: 1" here is not the fill, which is 0 percent at this point. It agrees with pct, the
    // size of one percent in value units: a range of 100 gives 1.
    EXPECT_EQ(bar->toString(), "(min: 0 | max: 100 | range: 100 | %: 1 | px/%: 1 | value: 0)");

    // The setters answer what they were given; the value is clamped.
    EXPECT_EQ(bar->set_value(150), 150);
    EXPECT_EQ(bar->value, 100);
    EXPECT_EQ(bar->get_percent(), 100);
    EXPECT_EQ(vorBarTileSpan(*bar), (VorBarSpan{0, 99}));
    EXPECT_EQ(bar->set_value(-5), -5);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(vorBarTileSpan(*bar), VorBarSpan{});

    // Percentages outside 0…100 (and one that is no number) change nothing.
    EXPECT_EQ(bar->set_percent(40), 40);
    EXPECT_EQ(bar->value, 40);
    for (double p : {-1.0, 100.5, std::nan("")}) {
        // NaN never equals itself, so the returned value needs isnan() for that case and a plain
        // comparison for the others.
        EXPECT_TRUE(std::isnan(p) ? std::isnan(bar->set_percent(p)) : bar->set_percent(p) == p);
        EXPECT_EQ(bar->value, 40);
    }

    // Quantised fill lengths: numDivisions, value → pixels.
    struct Case {
        int32_t divisions;
        double value;
        int pixels;
    };
    // Four divisions over 100 pixels make steps of 25, and only whole steps are drawn: 49 gives
    // one step (25), 50 gives two (50) and 10 gives none. Divisions of 0 or -3 fall back to 100,
    // so 30 fills 30 pixels.
    for (const Case& c : std::vector<Case>{{4, 49, 25}, {4, 50, 50}, {4, 10, 0}, {0, 30, 30}, {-3, 30, 30},
                                           {100, 30, 30}}) {
        SCOPED_TRACE(std::to_string(c.divisions) + " " + std::to_string(c.value));
        EXPECT_EQ(bar->set_numDivisions(c.divisions), c.divisions);
        EXPECT_EQ(bar->numDivisions, c.divisions > 0 ? c.divisions : 100);
        bar->set_value(c.value);
        EXPECT_EQ(bar->_filledVorRect->width, c.pixels);
        EXPECT_EQ(vorBarTileSpan(*bar), (c.pixels ? VorBarSpan{0, c.pixels - 1} : VorBarSpan{}));
    }

    // Another range: percent from the range's own start.
    bar->setRange(100, 200);
    // The value was 30 from the last case, below the new minimum, so setRange clamps it up to 100.
    EXPECT_EQ(bar->value, 100);
    bar->set_value(150.7);
    // The value keeps its fraction but the percentage is cut to a whole number: (150.7 - 100) /
    // 100 is 50.7 percent, read as 50.
    EXPECT_EQ(bar->get_percent(), 50);
    EXPECT_EQ(bar->range, 100);
    EXPECT_EQ(bar->pct, 1);

    // A range with max not above min: the error, and the bar as it was.
    for (auto [lo, hi] : {std::pair{5.0, 5.0}, std::pair{7.0, 3.0}, std::pair{std::nan(""), 1.0}}) {
        try {
            bar->setRange(lo, hi);
            ADD_FAILURE() << "no error";
        } catch (const runtime::ThrownValue& e) {
            EXPECT_EQ(e.text(), "VorBar: max cannot be less than or equal to min");
        }
        // All three members must be untouched, so setRange has to validate both ends before it
        // stores either of them. The NaN case also needs a check that fails when a comparison with
        // NaN is false.
        EXPECT_EQ(bar->min, 100);
        EXPECT_EQ(bar->max, 200);
        EXPECT_EQ(bar->value, 150.7);
    }
}

TEST_F(VorBarTest, ARangeWithoutFiniteEndsAndWidthIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double big = std::numeric_limits<double>::max();
    // The first two pairs have finite ends but a width that overflows to infinity: 1e308 - -1e308
    // exceeds the largest double, about 1.8e308. Checking the ends alone would let them through
    // and leave percentages to be computed from an infinite range.
    const std::pair<double, double> ranges[] = {{-1e308, 1e308}, {-big, big}, {-inf, inf},
                                                {0, inf},        {-inf, 0},   {0, std::nan("")}};
    auto bar = make<VorBar>();
    bar->setRange(-50, 50);
    // A full bar makes a partly applied range visible, because a change to min, max or range would
    // disturb the percentage or the span checked in the loop.
    bar->set_value(50);
    for (auto [lo, hi] : ranges) {
        SCOPED_TRACE(std::to_string(lo) + " .. " + std::to_string(hi));
        try {
            bar->setRange(lo, hi);
            ADD_FAILURE() << "no error";
        } catch (const runtime::ThrownValue& e) {
            EXPECT_EQ(e.text(), "VorBar: max cannot be less than or equal to min");
        }
        EXPECT_EQ(bar->min, -50);
        EXPECT_EQ(bar->max, 50);
        EXPECT_EQ(bar->range, 100);
        EXPECT_EQ(bar->value, 50);
        EXPECT_EQ(bar->get_percent(), 100);
        EXPECT_EQ(vorBarTileSpan(*bar), (VorBarSpan{0, 99}));
    }
    // The widest range whose width is still finite is taken.
    bar->setRange(-big / 2, big / 2);
    EXPECT_EQ(bar->range, big);
    EXPECT_EQ(bar->value, 50);
    // Next to a width of about 1.8e308 the value 50 vanishes in rounding, so it sits in the middle
    // of the range.
    EXPECT_EQ(bar->get_percent(), 50);
}

TEST_F(VorBarTest, AConstructorRefusingItsRangeDestroysTheBarAndThrows) {
    VorBarCountingDestroy::destroyed = 0;
    // The last two arguments are min and max. Equal ends are refused, and the bar has to be
    // destroyed exactly once before the exception leaves make().
    EXPECT_THROW(make<VorBarCountingDestroy>(0, 0, std::nullopt, 100, 10, Value(), "", 5, 5), runtime::ThrownValue);
    EXPECT_EQ(VorBarCountingDestroy::destroyed, 1);
    // By name too.
    EXPECT_THROW(VorBar::staticClassInfo().create({Value(), Value(), Value(), Value(), Value(), Value(), Value(),
                                                   Value(5), Value(5)}),
                 runtime::ThrownValue);
}

TEST_F(VorBarTest, CallbacksRunOnEveryAssignmentThatReachesAnEnd) {
    VorBarCalls calls;
    auto bar = make<VorBar>();
    bar->setCallbacks(calls.onEmpty(), calls.onFilled(), true);
    // The value is already 0, yet the callback still has to run: reaching an end is judged on each
    // assignment, not on a change. With killOnEmpty set this also kills the bar, hence the
    // revive() before the next round.
    bar->set_value(0);
    EXPECT_FALSE(bar->alive);
    EXPECT_FALSE(bar->exists);
    bar->revive();
    bar->set_value(0);
    EXPECT_EQ(calls.empty, 2);
    EXPECT_FALSE(bar->alive);
    bar->revive();
    bar->set_value(100);
    // 300 is clamped to 100 before the end is tested, so it counts as a second filled call.
    bar->set_value(300);
    EXPECT_EQ(calls.filled, 2);
    EXPECT_TRUE(bar->alive);

    // A null argument keeps the callback there is.
    VorBarCalls other;
    // Leaving out the third argument switches killOnEmpty off again, so unlike the callbacks it is
    // not kept. That is why the bar survives the set_value(0) that follows.
    bar->setCallbacks(nullptr, other.onFilled());
    EXPECT_FALSE(bar->killOnEmpty);
    bar->set_value(0);
    bar->set_value(100);
    EXPECT_EQ(calls.empty, 3);
    EXPECT_EQ(calls.filled, 2);
    EXPECT_EQ(other.filled, 1);
    EXPECT_TRUE(bar->alive);
}

// An empty or filled callback may destroy the bar, or let go of its last holder, and go on
// using its captures; the bar's value is set as asked.
TEST_F(VorBarTest, CallbacksThatDestroyOrDropTheirBarGoOn) {
    // The value set, or read by the update from the parent's field the bar follows.
    for (bool followed : {false, true}) {
        for (bool filled : {false, true}) {
            for (bool dropLastHolder : {false, true}) {
                SCOPED_TRACE(testing::Message() << followed << filled << dropLastHolder);
                auto bar = make<VorBar>();
                auto parent = runtime::AnonObject::make();
                parent->set("health", Value(50.0));
                // setParent reads the field at once. The 50 set above is neither end of the range,
                // and the callbacks are installed only afterwards, so nothing fires before the
                // assignment under test.
                if (followed) bar->setParent(Value(parent), "health");
                // A weak pointer can tell whether the bar is gone without becoming a holder
                // itself, which would defeat the dropLastHolder case.
                std::weak_ptr<VorBar> watch = bar;
                std::string heard;
                // 48 characters exceed the inline buffer of the common std::string
                // implementations, so the lambda's copy sits on the heap. If the closure were
                // freed while running, the append to heard would read released memory.
                const std::string words(48, 'b');
                auto callback = runtime::Function::make([&, words](const runtime::Values&) {
                    if (dropLastHolder)
                        bar = nullptr;
                    else
                        bar->destroy();
                    heard += words;
                    return Value();
                });
                if (filled)
                    bar->setCallbacks(nullptr, callback);
                else
                    bar->setCallbacks(callback, nullptr);
                // Gives up the test's own reference to the function, so dropping the bar inside
                // the callback can also drop the function that is executing. The bar must keep
                // both alive until the call returns.
                callback = nullptr;
                if (followed) {
                    parent->set("health", Value(filled ? 100.0 : 0.0));
                    bar->update(0);
                } else {
                    bar->set_value(filled ? 100 : 0);
                }
                EXPECT_EQ(heard, words);
                EXPECT_EQ(watch.expired(), dropLastHolder);
            }
        }
    }
}

TEST_F(VorBarTest, AValueThatIsNoNumberStaysOneAndDrawsNothing) {
    VorBarCalls calls;
    auto bar = make<VorBar>();
    bar->setCallbacks(calls.onEmpty(), calls.onFilled(), true);
    bar->set_value(50);
    bar->set_value(std::nan(""));
    EXPECT_TRUE(std::isnan(bar->value));
    EXPECT_TRUE(std::isnan(bar->get_percent()));
    // NaN compares as neither equal to, below nor above an end, so neither callback runs and
    // killOnEmpty has no effect.
    EXPECT_EQ(calls.empty + calls.filled, 0);
    EXPECT_TRUE(bar->alive);
    EXPECT_EQ(bar->_filledBarRect.width, 0);
    EXPECT_EQ(vorBarTileSpan(*bar), VorBarSpan{});
    add(bar);
    step();  // drawn without a fill and without a fault
    // A valid new range replaces the NaN with its minimum. That is an assignment reaching the
    // empty end, so the callback runs once.
    bar->setRange(0, 50);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(calls.empty, 1);
}

TEST_F(VorBarTest, TheFillDirectionsByName) {
    // The argument only selects the enum: enumInfoOf is found by argument-dependent lookup on its
    // type.
    const auto& info = enumInfoOf(VorBarFillDirection{});
    const std::vector<std::string> names = {"LEFT_TO_RIGHT",         "RIGHT_TO_LEFT",         "TOP_TO_BOTTOM",
                                            "BOTTOM_TO_TOP",         "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN",
                                            "VERTICAL_INSIDE_OUT",   "VERTICAL_OUTSIDE_IN"};
    ASSERT_EQ(info.constructors().size(), names.size());
    auto bar = make<VorBar>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto value = info.create(names[i]);
        EXPECT_EQ(value->index(), int(i));
        EXPECT_EQ(Value(value).toString(), "VorBarFillDirection." + names[i]);
        EXPECT_EQ(voruda::ui::isHorizontal(VorBarFillDirection(i)),
                  names[i].find("LEFT") != std::string::npos || names[i].find("HORIZONTAL") == 0);
        // Written by name as the value or as its constructor's name.
        Reflect::setProperty(Value(bar), "fillDirection", i % 2 ? Value(value) : Value(names[i]));
        EXPECT_EQ(bar->fillDirection, VorBarFillDirection(i));
        EXPECT_EQ(bar->_fillHorizontal, voruda::ui::isHorizontal(VorBarFillDirection(i)));
        EXPECT_EQ(Reflect::getProperty(Value(bar), "fillDirection").toString(), "VorBarFillDirection." + names[i]);
    }
    EXPECT_THROW(info.create("Left_To_Right"), runtime::Exception);
    EXPECT_THROW(Reflect::setProperty(Value(bar), "fillDirection", Value("UPWARDS")), runtime::Exception);
    // The refused write must leave the last direction set by the loop, index 7, in place.
    EXPECT_EQ(bar->fillDirection, VorBarFillDirection::VERTICAL_OUTSIDE_IN);
    EXPECT_THROW(VorBar::staticClassInfo().create({Value(1), Value(2), Value("SIDEWAYS")}), runtime::Exception);
}

TEST_F(VorBarTest, ReachedByName) {
    runtime::ClassRegistry::reset();
    voruda::ui::registerUiClasses();
    ASSERT_NE(runtime::ClassRegistry::find("voruda.ui.VorBar"), nullptr);
    ASSERT_NE(runtime::ClassRegistry::findEnum("voruda.ui.VorBarFillDirection"), nullptr);

    // Made with the constructor's arguments in order, the rest taking their defaults.
    auto made = runtime::ClassRegistry::require("voruda.ui.VorBar")
                    .create({Value(3), Value(4.5), Value("RIGHT_TO_LEFT"), Value(50), Value(), Value(), Value(),
                             Value(-10), Value(10), Value(true)});
    // Emptying the registry before the bar is used shows that the Reflect calls below work from
    // the object itself and need no registration.
    runtime::ClassRegistry::reset();
    auto bar = std::dynamic_pointer_cast<VorBar>(made);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->x, 3);
    EXPECT_EQ(bar->y, 4.5);
    EXPECT_EQ(bar->fillDirection, VorBarFillDirection::RIGHT_TO_LEFT);
    EXPECT_EQ(bar->barWidth, 50);
    EXPECT_EQ(bar->barHeight, 10);
    EXPECT_EQ(bar->min, -10);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(*bar->frames->get_parent()->key, "empty: 50x10:0xFF005100,border: 0xFFFFFFFF");

    // Writes that run their setters, reads that run their getters.
    Value b(bar);
    Reflect::setProperty(b, "value", Value(5));
    // 5 lies 15 above the minimum of -10, which is 75 percent. At half a pixel per percent that is
    // 37.5, cut to 37.
    EXPECT_EQ(bar->_filledBarRect.width, 37);  // repainted: 15 of 20 over 50 pixels, quantised
    EXPECT_EQ(Reflect::getProperty(b, "percent"), Value(75));
    Reflect::setProperty(b, "percent", Value(50));
    // 50 percent is measured from the minimum: -10 + 50 * 20 / 100 = 0.
    EXPECT_EQ(Reflect::getProperty(b, "value"), Value(0));
    Reflect::setProperty(b, "percent", Value(500));
    EXPECT_EQ(bar->value, 0);
    Reflect::setProperty(b, "numDivisions", Value(-1));
    EXPECT_EQ(bar->numDivisions, 100);
    auto picture = voruda::graphics::frames::VorImageFrame::fromImage(Value("one.png"));
    Reflect::setProperty(b, "frontFrames", Value(picture));
    EXPECT_EQ(bar->frontFrames, picture);
    EXPECT_EQ(Reflect::getProperty(b, "frontFrames"), Value(picture));
    Reflect::setProperty(b, "backFrames", Value(picture));
    EXPECT_EQ(bar->frames, picture);
    EXPECT_EQ(Reflect::getProperty(b, "backFrames"), Value(picture));
    EXPECT_EQ(Reflect::callMethod(b, "toString"), Value(bar->toString()));

    // Graphics operations by name, with their defaults, answering the bar.
    EXPECT_EQ(Reflect::callMethod(b, "createGradientBar", {Value(runtime::Array::make({vorBarColor(0xFF0000FFu)})),
                                                           Value(runtime::Array::make({vorBarColor(0xFF00FF00u)}))}),
              b);
    EXPECT_EQ(*bar->frames->get_parent()->key, "Gradient:50x10,colors:[0xFF0000FF,],chunkSize: 1,rotation: 180");
    Reflect::callMethod(b, "createColoredFilledBar", {Value(0x00FF00), Value(true)});
    // The colour is used as full ARGB exactly as given, so 0x00FF00 keeps an alpha of zero in the
    // key.
    EXPECT_EQ(*bar->frontFrames->get_parent()->key, "filled: 50x10:0x0000FF00,border: 0xFFFFFFFF");
    Reflect::callMethod(b, "setCallbacks", {Value(), Value(), Value(true)});
    EXPECT_TRUE(bar->killOnEmpty);
    // The value is 0, which becomes the new minimum. setRange assigns the value again, so
    // killOnEmpty takes effect without any set_value call.
    Reflect::callMethod(b, "setRange", {Value(0), Value(1)});
    EXPECT_FALSE(bar->alive);
}

// ---- The parent ----

TEST_F(VorBarTest, AParentFieldIsShownAfterTheNextUpdate) {
    auto record = vorBarRecord({{"hp", Value(10)}});
    auto bar = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(record), "hp");
    EXPECT_EQ(bar->value, 0);  // nothing read until the first update
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->value, 10);
    record->set("hp", Value(20));
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->value, 20);
    EXPECT_EQ(bar->_filledVorRect->width, 20);

    // Through the parent's getter: another bar's percent has no storage of its own.
    auto source = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(), "", 0, 200);
    // In a range of 0 to 200 the value 50 is 25 percent, so the follower shows 25 and not 50.
    source->set_value(50);
    bar->setParent(Value(source), "percent");
    EXPECT_EQ(bar->value, 25);  // setParent reads at once
    source->set_value(100);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->value, 50);
}

TEST_F(VorBarTest, TrackingFollowsTheParentsPositionAndTakesItsScrollFactorOnce) {
    auto parent = make<voruda::VorSprite>(40, 50);
    parent->scrollFactor->set(0.5, 0.25);
    auto bar = make<VorBar>();
    bar->setParent(Value(parent), "alpha", true, 5, -6);
    EXPECT_FALSE(bar->fixedPosition);
    EXPECT_EQ(bar->scrollFactor->x, 0.5);
    EXPECT_EQ(bar->scrollFactor->y, 0.25);
    EXPECT_EQ(bar->value, 1);
    bar->update(1 / 60.0);
    // Position is the parent's plus the offset given to setParent: 40 + 5 and 50 - 6.
    EXPECT_EQ(bar->x, 45);
    EXPECT_EQ(bar->y, 44);
    parent->set_x(60);
    parent->scrollFactor->set(1, 1);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->x, 65);
    EXPECT_EQ(bar->scrollFactor->x, 0.5);  // taken once

    bar->stopTrackingParent(1, 2);
    EXPECT_TRUE(bar->fixedPosition);
    parent->set_x(200);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->x, 1);
    EXPECT_EQ(bar->y, 2);

    // A parent whose x is no number and which has no y: the bar stays where it is.
    auto record = vorBarRecord({{"hp", Value(5)}, {"x", Value("left")}});
    bar->setParent(Value(record), "hp", true);
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->x, 1);
    EXPECT_EQ(bar->y, 2);
    EXPECT_EQ(bar->value, 5);
    // Each axis is followed on its own: y moves as soon as it is a number, while the unusable x
    // leaves the bar's x alone.
    record->set("y", Value(30));
    bar->update(1 / 60.0);
    EXPECT_EQ(bar->y, 30);
    EXPECT_EQ(bar->x, 1);
}

TEST_F(VorBarTest, AMissingParentFieldEmptiesTheBarOnce) {
    VorBarCalls calls;
    auto bar = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(vorBarRecord({{"hp", Value(1)}})), "mana");
    bar->set_value(40);
    bar->setCallbacks(calls.onEmpty(), calls.onFilled(), true);
    for (int i = 0; i < 5; ++i) {
        bar->update(1 / 60.0);
        // The first update empties and kills the bar; reviving it each round gives the later
        // updates a live bar that could fire again. They find the value already 0 and assign
        // nothing.
        bar->revive();
    }
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(calls.empty, 1);

    // A range around 0: the bar shows 0, no callback.
    VorBarCalls around;
    // A missing field stands for 0, not for the minimum. Here 0 is the middle of the range, so the
    // bar reads 50 percent and stays clear of both ends.
    auto centred = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(vorBarRecord({})), "mana", -50, 50);
    centred->set_value(30);
    centred->setCallbacks(around.onEmpty(), around.onFilled(), true);
    for (int i = 0; i < 5; ++i) centred->update(1 / 60.0);
    EXPECT_EQ(centred->value, 0);
    EXPECT_EQ(centred->get_percent(), 50);
    EXPECT_EQ(around.empty + around.filled, 0);
    EXPECT_TRUE(centred->alive);

    // A null field counts as missing; a field outside the range is assigned on every update.
    auto record = vorBarRecord({{"hp", Value()}});
    VorBarCalls outside;
    auto held = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(record), "hp");
    held->setCallbacks(outside.onEmpty(), outside.onFilled());
    for (int i = 0; i < 3; ++i) held->update(1 / 60.0);
    EXPECT_EQ(outside.empty, 0);
    record->set("hp", Value(150));
    for (int i = 0; i < 3; ++i) held->update(1 / 60.0);
    EXPECT_EQ(held->value, 100);
    EXPECT_EQ(outside.filled, 3);
    // A field that is no number: kept as not a number, no callback.
    record->set("hp", Value("full"));
    held->update(1 / 60.0);
    EXPECT_TRUE(std::isnan(held->value));
    EXPECT_EQ(outside.filled, 3);
}

TEST_F(VorBarTest, DestroyLetsGoAndMayRunTwice) {
    auto bar = make<VorBar>(0, 0, std::nullopt, 100, 10, Value(vorBarRecord({})), "hp");
    bar->trackParent(1, 1);
    bar->setCallbacks(runtime::Function::make([](const runtime::Values&) { return Value(); }), nullptr);
    auto filled = bar->frontFrames->get_parent();
    // The graphic is held through its own reference because destroy() clears the bar's frames. Its
    // use count must fall from 1 to 0, showing that the bar gives back the use it took.
    EXPECT_EQ(filled->get_useCount(), 1);
    bar->destroy();
    EXPECT_TRUE(bar->parent.isNull());
    EXPECT_FALSE(bar->positionOffset);
    EXPECT_FALSE(bar->_frontFrame);
    EXPECT_FALSE(bar->_filledVorRect);
    EXPECT_FALSE(bar->emptyCallback);
    EXPECT_EQ(filled->get_useCount(), 0);
    bar->destroy();
    // After destroy() the front frame and fill rectangle are null, so the setter, update() and
    // draw() each have to cope without them.
    bar->set_value(50);
    bar->update(1 / 60.0);
    bar->draw();
}

}  // namespace
