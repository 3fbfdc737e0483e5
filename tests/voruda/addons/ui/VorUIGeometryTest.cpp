/*
 * Checks how a layout turns an element's attributes and child nodes into geometry: rounding,
 * sizes, offsets, anchors, size bounds, borders and rows of aligned widgets. A text is evaluated
 * against the widgets and the screen, rounded by the element's word, and then used to place or
 * resize a widget. Most tests run tables of small XML elements against known boxes and compare the
 * coordinates that result. The widgets "back" and "title" from SetUp are what the texts refer to,
 * so their boxes fix the expected numbers. The last test goes through the same methods by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorTextBorderStyle.h"

using runtime::Value;
using voruda::addons::ui::Rounding;

namespace {

constexpr double kVorUIGeometryInf = std::numeric_limits<double>::infinity();

// "back" 200 × 100 at (40, 30) and "title" 100 × 20 at (10, 5) in a 480 × 270 game.
class VorUIGeometryTest : public testsupport::LayoutFixture {
protected:
    // back's centre is at 140, 80 and its far edges at 240 and 130; title ends at 110 and 25. Most
    // expected numbers below are built from these.
    void SetUp() override {
        LayoutFixture::SetUp();
        back = solid("back", 40, 30, 200, 100);
        solid("title", 10, 5, 100, 20);
    }
    // Kept for the tests that hand the widget itself to a method; element texts reach it by its
    // name.
    runtime::Ref<testsupport::LayoutSolidWidget> back;
};

// The default word applies when the attribute is absent. An attribute that is present but empty
// counts as a choice and gives no rounding, even with "floor" as the default. Words match in any
// case, and an unknown one also means no rounding.
TEST_F(VorUIGeometryTest, RoundingWords) {
    struct Case {
        const char* xml;
        const char* defaultWord;
        Rounding expected;
    };
    const Case cases[] = {
        {"<e round='-1'/>", "", Rounding::Floor},     {"<e round='down'/>", "", Rounding::Floor},
        {"<e round='FLOOR'/>", "", Rounding::Floor},  {"<e round='1'/>", "", Rounding::Ceil},
        {"<e round='ceil'/>", "", Rounding::Ceil},    {"<e round='ceiling'/>", "", Rounding::Ceil},
        {"<e round='up'/>", "", Rounding::Ceil},      {"<e round='0'/>", "", Rounding::Round},
        {"<e round='round'/>", "", Rounding::Round},  {"<e round='true'/>", "", Rounding::Round},
        {"<e round=''/>", "floor", Rounding::None},   {"<e round='none'/>", "", Rounding::None},
        {"<e round='sideways'/>", "", Rounding::None}, {"<e/>", "", Rounding::None},
        {"<e/>", "floor", Rounding::Floor},           {"<e/>", "Ceil", Rounding::Ceil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(ui->getRound(element(c.xml), c.defaultWord), c.expected);
    }
    EXPECT_EQ(ui->doRound(10.7, Rounding::Floor), 10);
    EXPECT_EQ(ui->doRound(10.2, Rounding::Ceil), 11);
    // Halves go up, towards positive infinity: 10.5 becomes 11 and -2.5 becomes -2, where
    // std::round would give -3.
    EXPECT_EQ(ui->doRound(10.5, Rounding::Round), 11);
    EXPECT_EQ(ui->doRound(-2.5, Rounding::Round), -2);
    EXPECT_EQ(ui->doRound(10.7, Rounding::None), 10.7);
    EXPECT_EQ(ui->doRound(kVorUIGeometryInf, Rounding::Floor), kVorUIGeometryInf) << "no bound is truncated";
    // Not-a-number passes through as it is; a cast to an integer type would be undefined for it,
    // as for the infinity above.
    EXPECT_TRUE(std::isnan(ui->doRound(std::nan(""), Rounding::Round)));
    // A computed x of 10.7: floored with "floor", kept without a word.
    EXPECT_EQ(ui->_loadX(element("<e x='back.x-29.3' round='floor'/>")), 10);
    EXPECT_DOUBLE_EQ(ui->_loadX(element("<e x='back.x-29.3'/>")), 10.7);
}

// Width and x are read on the horizontal axis, height and y on the vertical one, so the same
// percentage gives different numbers. An absent, empty or unusable text gives the default, 10 for
// a size, while an unknown widget gives -1.
TEST_F(VorUIGeometryTest, SizesAndCoordinatesAreReadThroughTheEvaluator) {
    // The text is lower-cased first: a widget that code registered with capitals is out of reach.
    solid("Wide", 0, 0, 300, 10);
    struct Case {
        const char* xml;
        double width, height;
    };
    // "BACK.WIDTH" works because it becomes "back.width", the registered name. "wide.width" asks
    // for "wide", which is not "Wide", hence -1. The rounding word acts on the result: 10.6
    // becomes 11.
    const Case cases[] = {
        {"<e width='BACK.WIDTH' height='Back.Height'/>", 200, 100},
        {"<e width='wide.width' height='Wide.height'/>", -1, -1},
        {"<e width='100%' height='100%'/>", 480, 270},
        {"<e width='2pt' height='2pt'/>", 2, 2},
        {"<e/>", 10, 10},
        {"<e width='' height='nothing'/>", 10, 10},
        {"<e width='10.6' height='10.6' round='round'/>", 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto data = element(c.xml);
        EXPECT_DOUBLE_EQ(ui->_loadWidth(data), c.width);
        EXPECT_DOUBLE_EQ(ui->_loadHeight(data), c.height);
    }
    auto data = element("<e size='50%' x='25%' y='25%' scale='3' scale_x='1.5' scale_y='50%' round='floor'/>");
    // The last argument names the attribute to read. One "size" of 50% is 240 as a width and, on
    // the next line, 135 as a height.
    EXPECT_EQ(ui->_loadWidth(data, 0, "size"), 240);
    EXPECT_EQ(ui->_loadHeight(data, 0, "size"), 135);
    EXPECT_EQ(ui->_loadX(data), 120);
    EXPECT_EQ(ui->_loadY(data), 67) << "a vertical quantity, floored";
    EXPECT_EQ(ui->_loadScale(data), 3);
    EXPECT_EQ(ui->_loadScaleX(data), 1) << "the element's own rounding word wins over \"none\"";
    EXPECT_EQ(ui->_loadScaleY(data), 135) << "a scale reads as a height";
    auto plain = element("<e/>");
    EXPECT_EQ(ui->_loadWidth(plain, 12.5), 12.5);
    // Rounding is applied after the default is chosen, so a word passed by the caller turns the
    // default 12.5 into 12; without a word it stays 12.5 above.
    EXPECT_EQ(ui->_loadWidth(plain, 12.5, "width", "floor"), 12);
    EXPECT_EQ(ui->_loadX(plain), 0);
    EXPECT_EQ(ui->_loadScale(plain), 1);
    EXPECT_EQ(ui->_loadScaleX(plain, 2), 2);
    EXPECT_DOUBLE_EQ(ui->_loadScaleY(element("<e scale_y='1.25'/>")), 1.25);
}

// An axis is placed by an anchor, by centring or not at all, and the element's x and y are then
// added as offsets. Worked through for the first row: back's bottom is 130, a bottom flush takes
// off the widget's height of 20, and the offset of -5 leaves 105. The flush names the edge of the
// widget that meets the anchor: on 140, left gives 140, center 90 and right 40. Centring on back
// gives 40 + (200 - 100) / 2 = 90.
TEST_F(VorUIGeometryTest, PlacingAWidget) {
    struct Case {
        const char* xml;
        double x, y;
    };
    // The widget is 100 × 20 and stands at (7, 3) before each case.
    const Case cases[] = {
        // Its bottom edge 5 above back's; x untouched, the anchor's x text being empty.
        {"<e y='-5'><anchor y='back.bottom' y-flush='bottom'/></e>", 7, 105},
        {"<e><anchor y='back.bottom' y-flush='down'/></e>", 7, 110},
        {"<e><anchor y='back.bottom' y-flush='center'/></e>", 7, 120},
        {"<e><anchor x='back.center' x-flush='center'/></e>", 90, 3},
        {"<e><anchor x='back.center' x-flush='RIGHT'/></e>", 40, 3},
        {"<e><anchor x='back.center' x-flush='left'/></e>", 140, 3},
        {"<e><anchor x='back.center'/></e>", 140, 3},
        {"<e><anchor x='right' x-flush='right' y='50%'/></e>", 380, 135},
        {"<e x='3'><anchor x='back.right'/></e>", 243, 3},
        {"<e><anchor x='back.center' x-flush='center' y='back.center' y-flush='center' round='floor'/></e>", 90, 70},
        {"<e><anchor x-flush='right' y-flush='bottom'/></e>", 7, 3},
        // Centring on the game area, then the offset.
        {"<e center_x='true' x='5'/>", 195, 3},
        {"<e center_x='true' center_y='true'/>", 190, 125},
        // Centring on another widget: center_on wins over center_on_x, also when it names nothing.
        {"<e center_on='back'/>", 90, 70},
        {"<e center_on='back' center_on_x='title'/>", 90, 70},
        {"<e center_on='ghost' center_on_x='title'/>", 7, 3},
        {"<e center_on_x='title'/>", 10, 3},
        {"<e center_on_y='back'/>", 7, 70},
        {"<e center_on_x='ghost' center_on_y='title'/>", 7, 5},
        // Offsets alone move the widget from where it stands.
        {"<e x='10' y='20'/>", 17, 23},
        {"<e/>", 7, 3},
    };
    // Offsets add to where the widget stands, 7 + 10 = 17, so each case needs a new widget; a
    // shared one would carry the last case's position along.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto widget = solid("btn", 7, 3, 100, 20);
        ui->_loadPosition(element(c.xml), widget);
        EXPECT_DOUBLE_EQ(widget->x, c.x);
        EXPECT_DOUBLE_EQ(widget->y, c.y);
        // Taken out of the layout before it is destroyed, so the layout does not go on holding a
        // destroyed widget under the name the next case uses.
        ui->remove(widget, true);
        widget->destroy();
    }
    // Nothing to place, or nothing to read: no change, no crash.
    ui->_loadPosition(element("<e x='5'/>"), nullptr);
    // A missing element leaves back at its 40.
    ui->_loadPosition(nullptr, back);
    EXPECT_EQ(back->x, 40);
}

// Bare words refer to the screen and not to the widget passed in: "right" is 480, although back
// ends at 240.
TEST_F(VorUIGeometryTest, AnchorReferenceCoordinates) {
    struct Case {
        const char* axis;
        const char* text;
        double expected;
    };
    // Edge words ignore the axis, so "bottom" is 270 on x too, but "center" and percentages follow
    // it and give 0 on an axis that is neither x nor y. An unusable text or an infinite result
    // gives 0, an unknown widget -1.
    const Case cases[] = {
        {"x", "", 0},           {"x", "bottom", 270},  {"y", "down", 270},       {"x", "center", 240},
        {"y", "center", 135},   {"z", "center", 0},    {"x", "left", 0},         {"y", "top", 0},
        {"y", "up", 0},         {"x", "right", 480},   {"x", "25%", 120},        {"y", "50%", 135},
        {"z", "50%", 0},        {"x", "back.right-10", 230}, {"y", "title.bottom", 25}, {"x", "back.center", 140},
        {"y", "back.center", 80}, {"x", "nonsense", 0}, {"x", "back.x/0", 0},  {"x", "ghost.x", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + c.text);
        EXPECT_DOUBLE_EQ(ui->_getAnchorPos(back, c.axis, c.text), c.expected);
    }
}

// An element without bounds nodes gives null, which differs from bounds that limit nothing.
// Otherwise an open minimum is 0 and an open maximum is infinity.
TEST_F(VorUIGeometryTest, SizeBoundsFromChildNodes) {
    const double inf = kVorUIGeometryInf;
    struct Case {
        const char* xml;
        // An empty optional means no starting size. A given one seeds both limits: with 30 × 5 and
        // a min_size of 10 × 10, the minimum becomes 30 × 10 and the maximum stays 30 × 5.
        std::optional<double> width, height;
        bool bounded;
        double minW, minH, maxW, maxH;
    };
    // Of several exact_size nodes the last counts, and it sets aside a min_size beside it. Several
    // min_size nodes combine to the largest of each side, 20 and 30, and several max_size nodes to
    // the smallest, 80 and 50. Next to min_size nodes the max_size has no effect. A negative
    // minimum becomes 0, and a maximum of 0 or an unreadable one counts as no limit.
    const Case cases[] = {
        {"<e/>", {}, {}, false, 0, 0, 0, 0},
        {"<e><size width='5'/></e>", {}, {}, false, 0, 0, 0, 0},
        {"<e><exact_size width='50' height='20'/></e>", {}, {}, true, 50, 20, 50, 20},
        {"<e><exact_size width='50' height='20'/><exact_size width='60' height='30'/></e>", {}, {}, true, 60, 30, 60, 30},
        {"<e><exact_size width='back.width*0.25'/></e>", {}, {}, true, 50, 0, 50, inf},
        {"<e><exact_size width='10.7' height='5' round='floor'/></e>", {}, {}, true, 10, 5, 10, 5},
        {"<e><exact_size width='10.7' height='5'/><min_size width='99'/></e>", {}, {}, true, 10.7, 5, 10.7, 5},
        {"<e><min_size width='10' height='30'/><min_size width='20' height='5'/><max_size width='100'/></e>", {}, {},
         true, 20, 30, inf, inf},
        {"<e><min_size width='-10'/></e>", {}, {}, true, 0, 0, inf, inf},
        {"<e><max_size width='100' height='50'/><max_size width='80'/></e>", {}, {}, true, 0, 0, 80, 50},
        {"<e><max_size width='0' height='40'/></e>", {}, {}, true, 0, 0, inf, 40},
        {"<e><max_size width='nothing'/></e>", {}, {}, true, 0, 0, inf, inf},
        {"<e><min_size width='10' height='10'/></e>", 30, 5, true, 30, 10, 30, 5},
        {"<e><max_size width='100'/></e>", 200, {}, true, 200, 0, 100, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto bounds = ui->calcMaxMinSize(element(c.xml), c.width, c.height);
        ASSERT_EQ(bounds != nullptr, c.bounded);
        // No bounds were expected and none came, so there are no fields to compare.
        if (!bounds) continue;
        EXPECT_EQ(runtime::Reflect::fields(Value(bounds)),
                  (std::vector<std::string>{"min_width", "min_height", "max_width", "max_height"}));
        EXPECT_DOUBLE_EQ(bounds->get("min_width").asFloat(), c.minW);
        EXPECT_DOUBLE_EQ(bounds->get("min_height").asFloat(), c.minH);
        // Compared exactly, since an open maximum is infinity and must be just that.
        EXPECT_EQ(bounds->get("max_width").asFloat(), c.maxW);
        EXPECT_EQ(bounds->get("max_height").asFloat(), c.maxH);
    }
}

// The steps build on one another, as the widget keeps its size between calls: 50 × 20 grows to 60
// × 20, is cut to 40 × 10, and is then raised to 45 × 25.
TEST_F(VorUIGeometryTest, ResizingIntoBounds) {
    auto bounds = [](double minW, double minH, double maxW, double maxH) {
        auto b = runtime::AnonObject::make();
        b->set("min_width", Value(minW));
        b->set("min_height", Value(minH));
        b->set("max_width", Value(maxW));
        b->set("max_height", Value(maxH));
        return b;
    };
    auto widget = solid("box", 0, 0, 50, 20);
    ui->_resizeThing(widget, bounds(0, 0, kVorUIGeometryInf, kVorUIGeometryInf));
    ui->_resizeThing(widget, nullptr);
    // The widget records its resize calls, so this proves that a size within bounds, or null
    // bounds, causes no call at all and not merely one with the same size.
    EXPECT_TRUE(widget->resizes.empty());
    ui->_resizeThing(widget, bounds(60, 0, kVorUIGeometryInf, kVorUIGeometryInf));
    ui->_resizeThing(widget, bounds(0, 0, 40, 10));
    ui->_resizeThing(widget, bounds(45, 25, 50, 30));
    EXPECT_EQ(widget->resizes, (std::vector<std::vector<double>>{{60, 20}, {40, 10}, {45, 25}}));
    // The minimum is tried first; the maximum only when the minimum is met.
    ui->_resizeThing(widget, bounds(50, 25, 40, 20));
    // From 45 × 25 the width is below its minimum of 50 and is raised to it, although the maximum
    // says 40. The height meets its minimum of 25, so the maximum of 20 applies.
    EXPECT_EQ(widget->resizes.back(), (std::vector<double>{50, 20}));
    // A widget that cannot be resized is left alone.
    auto group = runtime::make<voruda::addons::ui::VorUIGroup>();
    ui->_resizeThing(group, bounds(60, 60, 100, 100));
    group->destroy();
}

// A layout asks itself for a widget named "screen", then the layout above, and falls back to the
// game size. Percentages follow that answer, so 100% becomes 300 once such a widget exists.
TEST_F(VorUIGeometryTest, ScreenSizeComesFromAScreenWidgetHereOrAbove) {
    auto nested = layout(ui);
    EXPECT_EQ(nested->screenWidth(), 480);
    EXPECT_EQ(nested->screenHeight(), 270);
    solid("screen", 0, 0, 300, 200);
    EXPECT_EQ(ui->screenWidth(), 300);
    EXPECT_EQ(nested->screenWidth(), 300);
    EXPECT_EQ(nested->screenHeight(), 200);
    EXPECT_EQ(nested->_getDataSize("w", "100%"), 300);
    // The nearest one wins: the nested layout now measures 100 × 50, and 50% of its height is 25,
    // while the parent keeps 300.
    solid("screen", 0, 0, 100, 50, nested);
    EXPECT_EQ(nested->screenWidth(), 100);
    EXPECT_EQ(nested->_loadHeight(element("<e height='50%'/>")), 25);
    EXPECT_EQ(ui->screenWidth(), 300);
    // The game area stays the game area.
    EXPECT_EQ(nested->thisWidth(), 480);
    EXPECT_EQ(nested->thisHeight(), 270);

    auto sprite = runtime::make<voruda::VorSprite>(1, 2);
    // The graphic gives the sprite its 100 × 20 size, which the centring below depends on.
    sprite->makeGraphic(100, 20);
    UI::_delta(sprite, 3, 4);
    EXPECT_EQ(sprite->x, 4);
    EXPECT_EQ(sprite->y, 6);
    UI::_delta(sprite);
    EXPECT_EQ(sprite->x, 4);
    // The flags choose the axes. x becomes (480 - 100) / 2 = 190, measured on the game and not on
    // the 300 wide "screen" widget; y keeps its 6. The sprite is returned so that calls can be
    // chained.
    EXPECT_EQ(UI::_center(sprite, true, false), sprite);
    EXPECT_EQ(sprite->x, 190);
    EXPECT_EQ(sprite->y, 6);
    UI::_center(sprite);
    EXPECT_EQ(sprite->y, 125);
    // Null is accepted by both helpers, and centring returns it unchanged.
    UI::_delta(nullptr, 1, 1);
    EXPECT_EQ(UI::_center(nullptr), nullptr);
    sprite->destroy();
}

// There are two ways to fill the space between the bounds. With resize the widgets share it after
// the spacing is taken off: (200 - 10) / 2 = 95 each, so b stands at 95 + 10 = 105. Without it
// they keep their sizes and the rest becomes the gap: 200 - 100 = 100, so b stands at 50 + 100 =
// 150.
TEST_F(VorUIGeometryTest, AligningWidgetsBetweenBounds) {
    struct Case {
        const char* name;
        const char* xml;
        double size;  // of each of a and b before
        std::vector<double> positions;  // of a and b along the axis after
        std::vector<double> sizes;
        std::vector<double> across;  // the other coordinate of a and b after
    };
    // Grow and shrink set to false keep a widget's size but not its step: a 50 wide widget stays
    // 50, and b still lands on 105. A missing name counts in the division but takes up no place:
    // (200 - 2 × 10) / 3 = 60, and b follows at 70. For 201 the share of 95.5 is cut to 95.
    // Offsets and anchors apply even where the bounds move nothing.
    const Case cases[] = {
        {"resized", "<align axis='horizontal' spacing='10' resize='true'><bounds left='0' right='200'/><objects value='a,b'/></align>",
         50, {0, 105}, {95, 95}, {3, 3}},
        {"spread", "<align axis='horizontal'><bounds left='0' right='200'/><objects value='a,b'/></align>", 50,
         {0, 150}, {50, 50}, {3, 3}},
        {"capitals", "<align axis='Horizontal'><bounds left='0' right='200'/><objects value='A,B'/></align>", 50,
         {0, 150}, {50, 50}, {3, 3}},
        {"no grow", "<align axis='horizontal' spacing='10' resize='true' grow='false'><bounds left='0' right='200'/><objects value='a,b'/></align>",
         50, {0, 105}, {50, 50}, {3, 3}},
        {"grow", "<align axis='horizontal' spacing='10' resize='true' shrink='false'><bounds left='0' right='200'/><objects value='a,b'/></align>",
         50, {0, 105}, {95, 95}, {3, 3}},
        {"no shrink", "<align axis='horizontal' spacing='10' resize='true' shrink='false'><bounds left='0' right='200'/><objects value='a,b'/></align>",
         120, {0, 105}, {120, 120}, {3, 3}},
        {"shrink", "<align axis='horizontal' spacing='10' resize='true' grow='false'><bounds left='0' right='200'/><objects value='a,b'/></align>",
         120, {0, 105}, {95, 95}, {3, 3}},
        // A name that matches nothing still counts.
        {"missing spread", "<align axis='horizontal'><bounds left='0' right='200'/><objects value='a,ghost,b'/></align>",
         50, {0, 100}, {50, 50}, {3, 3}},
        {"missing resized", "<align axis='horizontal' spacing='10' resize='true'><bounds left='0' right='200'/><objects value='a,ghost,b'/></align>",
         50, {0, 70}, {60, 60}, {3, 3}},
        // S and the gap are whole numbers.
        {"truncated", "<align axis='horizontal' spacing='10' resize='true'><bounds left='0' right='201'/><objects value='a,b'/></align>",
         50, {0, 105}, {95, 95}, {3, 3}},
        {"vertical", "<align axis='vertical' spacing='0' resize='true'><bounds top='10' bottom='110'/><objects value='a,b'/></align>",
         50, {10, 60}, {50, 50}, {7, 7}},
        {"by formula", "<align axis='horizontal'><bounds left='back.x' right='back.right'/><objects value='a,b'/></align>", 50,
         {40, 190}, {50, 50}, {3, 3}},
        // No bounds, or inverted ones: nothing moves.
        {"no bounds", "<align axis='horizontal'><objects value='a,b'/></align>", 50, {7, 7}, {50, 50}, {3, 3}},
        {"inverted", "<align axis='horizontal'><bounds left='200' right='0'/><objects value='a,b'/></align>", 50, {7, 7},
         {50, 50}, {3, 3}},
        {"empty", "<align axis='horizontal'><bounds left='50' right='50'/><objects value='a,b'/></align>", 50, {7, 7},
         {50, 50}, {3, 3}},
        {"one bound", "<align axis='horizontal'><bounds left='0'/><objects value='a,b'/></align>", 50, {7, 7}, {50, 50},
         {3, 3}},
        // The align node's offsets and anchor apply to each widget afterwards.
        {"offsets", "<align axis='horizontal' x='5' y='7'><bounds left='0' right='200'/><objects value='a,b'/></align>", 50,
         {5, 155}, {50, 50}, {10, 10}},
        {"anchor", "<align axis='horizontal'><anchor y='back.bottom'/><bounds left='0' right='200'/><objects value='a,b'/></align>",
         50, {0, 150}, {50, 50}, {130, 130}},
        {"anchor alone", "<align axis='horizontal'><anchor y='back.bottom'/><objects value='a,b'/></align>", 50, {7, 7},
         {50, 50}, {130, 130}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In a nested layout: "back" is its parent's.
        auto in = layout(ui);
        // Read from the case's own text, so a horizontal case must not contain the word "vertical"
        // anywhere.
        bool vertical = std::string(c.xml).find("vertical") != std::string::npos;
        // The tested size lies along the axis and 30 across it. Starting at 7, 3 makes an
        // untouched widget recognisable: 7 along a horizontal axis and 3 across it.
        auto a = solid("a", 7, 3, vertical ? 30 : c.size, vertical ? c.size : 30, in);
        auto b = solid("b", 7, 3, vertical ? 30 : c.size, vertical ? c.size : 30, in);
        in->_alignThing(element(c.xml));
        auto along = [vertical](const runtime::Ref<testsupport::LayoutSolidWidget>& w) { return vertical ? w->y : w->x; };
        auto size = [vertical](const runtime::Ref<testsupport::LayoutSolidWidget>& w) {
            return vertical ? w->get_height() : w->get_width();
        };
        auto other = [vertical](const runtime::Ref<testsupport::LayoutSolidWidget>& w) { return vertical ? w->x : w->y; };
        EXPECT_EQ((std::vector<double>{along(a), along(b)}), c.positions);
        EXPECT_EQ((std::vector<double>{size(a), size(b)}), c.sizes);
        EXPECT_EQ((std::vector<double>{other(a), other(b)}), c.across);
    }
}

TEST_F(VorUIGeometryTest, AligningOneWidgetOrOneThatCannotResize) {
    // A single widget without resize stands at the minimum bound.
    auto a = solid("a", 7, 3, 50, 30);
    ui->_alignThing(element("<align axis='horizontal'><bounds left='30' right='200'/><objects value='a'/></align>"));
    EXPECT_EQ(a->x, 30);
    ui->_alignThing(element("<align axis='vertical' resize='true'><bounds top='20' bottom='60'/><objects value='a'/></align>"));
    EXPECT_EQ(a->y, 20);
    // One widget takes the whole range, 60 - 20 = 40, with no spacing to subtract; its width
    // across the axis is left alone.
    EXPECT_EQ(a->get_height(), 40);
    EXPECT_EQ(a->get_width(), 50);

    // A group keeps its size with resize but still advances by S.
    auto group = runtime::make<voruda::addons::ui::VorUIGroup>();
    auto member = runtime::make<voruda::VorSprite>(0, 0);
    member->makeGraphic(30, 10);
    group->add(member);
    ui->add(group);
    // Put into the index by hand, because the group is not made through the fixture's helper and
    // the align node finds its widgets by name.
    ui->_asset_index->set("g", group);
    auto b = solid("b", 0, 0, 50, 30);
    ui->_alignThing(element("<align axis='horizontal' spacing='10' resize='true'><bounds left='0' right='200'/><objects value='g,b'/></align>"));
    EXPECT_EQ(group->x, 0);
    EXPECT_EQ(group->get_width(), 30);
    // The share is (200 - 10) / 2 = 95, so b starts at 105 even though the group is just 30 wide
    // and leaves a hole.
    EXPECT_EQ(b->x, 105);
    EXPECT_EQ(b->get_width(), 95);

    // Names are also found in the layout above; an empty list does nothing.
    auto nested = layout(ui);
    // The point is not a place here: its two numbers are the lower and the upper bound along the
    // axis.
    nested->_doAlign({"a", "b"}, "horizontal", 0, false, runtime::make<voruda::math::VorPoint>(0, 100));
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(b->x, 5) << "a 50 wide and b 95 wide in 100: the gap is -45";
    nested->_doAlign({}, "horizontal", 0, true, runtime::make<voruda::math::VorPoint>(0, 100));
    // Without bounds there is nothing to align between, so the call returns with a where it was.
    nested->_doAlign({"a"}, "horizontal", 0, true, nullptr);
    EXPECT_EQ(a->x, 0);
}

// A layout mistake in the align node stops the load with an error and is not passed over. A node
// named "object" does not stand in for "objects", and a missing axis is treated like a wrong one.
TEST_F(VorUIGeometryTest, AlignmentErrors) {
    struct Case {
        const char* xml;
        const char* text;
    };
    const char* noObjects = "VorUI._alignThing(): <objects> node not found!";
    const char* badAxis = "VorUI._alignThing(): axis must be \"horizontal\" or \"vertical\"";
    for (const Case& c : {Case{"<align axis='horizontal'/>", noObjects},
                          Case{"<align axis='horizontal'><object value='a'/></align>", noObjects},
                          Case{"<align axis='diagonal'><objects value='a'/></align>", badAxis},
                          Case{"<align><objects value='a'/></align>", badAxis}}) {
        SCOPED_TRACE(c.xml);
        try {
            ui->_alignThing(element(c.xml));
            // Reached when nothing was thrown; without it a call that accepts the bad element
            // would pass the test.
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
}

// The offsets come from the element and the sides from its anchor child. No anchor child means
// null, while an empty one still gives an anchor with default sides and flushes.
TEST_F(VorUIGeometryTest, AnchorsFromAnElement) {
    EXPECT_EQ(ui->_loadAnchor(element("<e x='5' y='6'/>")), nullptr);
    EXPECT_EQ(ui->_loadAnchor(element("<e><anchors/></e>")), nullptr);
    auto plain = ui->_loadAnchor(element("<e><anchor/></e>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->x->offset, 0);
    EXPECT_EQ(plain->y->offset, 0);
    EXPECT_EQ(plain->x->side, "right");
    EXPECT_EQ(plain->y->side, "top");
    EXPECT_EQ(plain->x->flush, "left");
    EXPECT_EQ(plain->y->flush, "top");
    // The x offset is 40 + 1.6 = 41.6, floored to 41 by the element's own word, and y is 10% of
    // 270 = 27. Side and flush words are stored in lower case.
    auto full = ui->_loadAnchor(element(
        "<e x='back.x+1.6' y='10%' round='floor'><anchor x='CENTER' y='Bottom' x-flush='Right' y-flush='center'/></e>"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->x->offset, 41);
    EXPECT_EQ(full->y->offset, 27);
    EXPECT_EQ(full->x->side, "center");
    EXPECT_EQ(full->y->side, "bottom");
    EXPECT_EQ(full->x->flush, "right");
    EXPECT_EQ(full->y->flush, "center");
}

// The size ends up whole whatever the rounding word: 2.7 is cut to 2 even with "none", while
// "ceil" acts first and gives 3. A percentage is of the height, so 10% is 27 and not 48. An
// absent, unreadable or infinite size gives 1.
TEST_F(VorUIGeometryTest, BordersReadTheirSizeAsALayoutHeight) {
    using voruda::text::VorTextBorderStyle;
    struct Case {
        const char* xml;
        double size;
    };
    for (const Case& c : {Case{"<e border_size='2.7'/>", 2}, Case{"<e border_size='2.7' round='ceil'/>", 3},
                          Case{"<e border_size='2.7' round='none'/>", 2}, Case{"<e border_size='10%'/>", 27},
                          Case{"<e border_size='back.height/3'/>", 33}, Case{"<e border_size='wide'/>", 1},
                          Case{"<e border_size='back.x/0'/>", 1}, Case{"<e/>", 1}}) {
        SCOPED_TRACE(c.xml);
        auto border = ui->_loadBorder(element(c.xml));
        ASSERT_TRUE(border);
        EXPECT_EQ(border->size, c.size);
    }
    auto rest = ui->_loadBorder(
        element("<e border='outline' border_color='0xFF00FF00' border_quality='0.5' border_size='3'/>"));
    EXPECT_EQ(rest->style, VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(rest->color), 0xFF00FF00u);
    EXPECT_EQ(rest->quality, 0.5);
    EXPECT_EQ(rest->size, 3);
    auto plain = ui->_loadBorder(element("<e/>"));
    EXPECT_EQ(plain->style, VorTextBorderStyle::NONE);
    EXPECT_EQ(plain->color, 0);
    EXPECT_EQ(plain->quality, 0);
}

// The steps share one widget and depend on their order: it is widened to 60, centred, aligned, and
// then moved and centred again, each starting from the state left before.
TEST_F(VorUIGeometryTest, GeometryIsReachableByName) {
    using runtime::Reflect;
    Value self(std::static_pointer_cast<runtime::Object>(ui));
    auto arg = [](const Element& e) { return Value(std::static_pointer_cast<runtime::Object>(e)); };
    auto data = element("<e width='back.width-10' x='1' round='floor'><anchor/><min_size width='60'/></e>");
    EXPECT_EQ(Reflect::callMethod(self, "_loadWidth", {arg(data)}).asFloat(), 190);
    EXPECT_EQ(Reflect::callMethod(self, "_loadHeight", {arg(element("<e/>"))}).asFloat(), 10);
    EXPECT_EQ(Reflect::callMethod(self, "_loadHeight", {arg(element("<e/>")), 4}).asFloat(), 4);
    EXPECT_EQ(Reflect::callMethod(self, "_loadScale", {arg(element("<e/>"))}).asFloat(), 1);
    EXPECT_EQ(runtime::fromValue<Rounding>(Reflect::callMethod(self, "getRound", {arg(data)})), Rounding::Floor);
    // The rounding value answered by one call is passed on as it is to the next. 2.5 becomes 2,
    // which tells floor from round, as that would give 3.
    EXPECT_EQ(Reflect::callMethod(self, "doRound", {2.5, Reflect::callMethod(self, "getRound", {arg(data)})}).asFloat(), 2);
    EXPECT_EQ(Reflect::callMethod(self, "screenWidth").asInt(), 480);
    auto bounds = Reflect::callMethod(self, "calcMaxMinSize", {arg(data)});
    EXPECT_EQ(bounds.asAnonObject()->get("min_width").asFloat(), 60);
    auto widget = solid("box", 0, 0, 50, 20);
    Value box(std::static_pointer_cast<runtime::Object>(widget));
    Reflect::callMethod(self, "_resizeThing", {box, bounds});
    EXPECT_EQ(widget->get_width(), 60);
    Reflect::callMethod(self, "_loadPosition", {arg(element("<e center_on='back'/>")), box});
    // Uses the width of 60 set by the resize just before: 40 + (200 - 60) / 2 = 110. With the
    // original 50 it would be 115.
    EXPECT_EQ(widget->x, 110);
    EXPECT_EQ(Reflect::callMethod(self, "_getAnchorPos", {box, "x", "back.right"}).asFloat(), 240);
    Reflect::callMethod(self, "_alignThing",
                        {arg(element("<align axis='horizontal'><bounds left='0' right='10'/><objects value='box'/></align>"))});
    EXPECT_EQ(widget->x, 0);
    Reflect::callMethod(self, "_doAlign", {Value(runtime::toValue(std::vector<std::string>{"box"})), "horizontal", 0,
                                           false, Value(std::static_pointer_cast<runtime::Object>(
                                                      runtime::make<voruda::math::VorPoint>(20, 30)))});
    EXPECT_EQ(widget->x, 20);
    auto anchor = Reflect::callMethod(self, "_loadAnchor", {arg(data)}).as<voruda::addons::ui::Anchor>();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->x->offset, 1);
    EXPECT_EQ(Reflect::callMethod(self, "_loadBorder", {arg(element("<e border_size='4.5'/>")) })
                  .as<voruda::addons::ui::BorderDef>()
                  ->size,
              4);
    // _delta and _center are static, so they are called on the class value and not on an instance.
    Value cls(&UI::staticClassInfo());
    // The y step is left out and defaults to 0: x goes from 20 to 25, and y keeps the 70 from
    // centring on back.
    Reflect::callMethod(cls, "_delta", {box, 5});
    EXPECT_EQ(widget->x, 25);
    EXPECT_EQ(widget->y, 70);
    EXPECT_EQ(Reflect::callMethod(cls, "_center", {box}).asObject(), widget);
    EXPECT_EQ(widget->y, 125);
}

}  // namespace
