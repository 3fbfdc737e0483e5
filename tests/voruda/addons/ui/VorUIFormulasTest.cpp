/*
 * Checks how a layout turns attribute texts into numbers and yes-or-no answers. Value texts such
 * as "back.width-10" go through the evaluator, and the pieces it relies on, property lookup,
 * operation splitting and the arithmetic itself, are then tested on their own with the same
 * widgets. Conditions follow the same pattern: whole load_if elements first, then the comparison
 * splitter and the variable lookup beneath them. The expected numbers are worked out from the
 * widgets and point sizes placed in SetUp, so a change there shifts results in several tests. The
 * last test repeats a sample of the calls through reflection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/addons/ui/VorUI.h"

using runtime::Value;

namespace {

// "back" 200 × 100 at (40, 30), "first" 100 wide at 0 and "second" at 160, in a 480 × 270 game;
// one point is 2 pixels across and 1.5 down.
class VorUIFormulasTest : public testsupport::LayoutFixture {
protected:
    // The far edges used below follow from these boxes: back ends at 240 and 130, title ends at 5
    // + 20 = 25, first ends at 100. The stretch from first to second is therefore 160 - 100 = 60.
    void SetUp() override {
        LayoutFixture::SetUp();
        solid("back", 40, 30, 200, 100);
        solid("title", 10, 5, 100, 20);
        solid("first", 0, 200, 100, 10);
        solid("second", 160, 200, 50, 10);
        // The two point sizes differ on purpose of the checks: "2pt" is 2 × 2 = 4 on "w" but 2 ×
        // 1.5 = 3 on "h", so a mix-up of the axes shows. With equal sizes both would pass.
        ui->_pointX = 2;
        ui->_pointY = 1.5;
    }
};

// The axis decides what a percentage means: 50% is 240 of the width, 135 of the height, 0.5 for a
// scale, and the default for an axis with no name. A text that fits no rule also gives the
// default, whereas a reference to an unknown widget gives -1.
TEST_F(VorUIFormulasTest, ValueTextsEvaluateByTheFirstRuleThatMatches) {
    struct Case {
        const char* axis;
        const char* text;
        double defaultValue;
        double expected;
    };
    // Rows with 7 or 9 as both default and expected value are texts that fall back. Traced:
    // "back.x+5-3" is 40 + 5 = 45, since a single operation is applied and the rest dropped;
    // "ghost.width+5" stays -1 and does not become 4; "back.x+2pt" is 40 + 2 × 2 = 44;
    // "back.width^400" overflows a double to infinity and so gives 9.
    const Case cases[] = {
        // Plain numbers and percentages of the screen, by axis.
        {"w", "100", 0, 100},
        {"w", "-5", 0, -5},
        {"w", "50%", 0, 240},
        {"width", "100%", 0, 480},
        {"h", "50%", 0, 135},
        {"height", "100%", 0, 270},
        {"scale", "50%", 7, 0.5},
        {"scale_y", "25%", 7, 0.25},
        {"", "50%", 7, 7},
        {"w", "-50%", 7, 7},
        // References, with and without one operation.
        {"w", "back.width-10", 0, 190},
        {"w", "back.width*0.25", 0, 50},
        {"w", "back.left+5", 0, 45},
        {"w", "back.right-10", 0, 230},
        {"h", "title.bottom", 0, 25},
        {"w", "back.x+5-3", 0, 45},
        // A zero operand written otherwise than "0" is no operation: the whole text is the
        // reference, and "x*0" is no property word.
        {"w", "back.x*0.0", 9, 0},
        {"w", "back.x*0", 0, 0},
        {"w", "back.x+2pt", 0, 44},
        {"h", "back.y+2pt", 0, 33},
        {"w", "ghost.width", 9, -1},
        {"w", "ghost.width+5", 9, -1},
        {"w", "right.x", 0, 480},
        // Point values.
        {"h", "2pt", 0, 3},
        {"w", "2pt", 0, 4},
        {"scale", "2pt", 7, 7},
        // Two references.
        {"w", "stretch:first,second", 0, 60},
        {"w", "stretch:first.left,first.right", 0, 100},
        {"w", "stretch:first", 9, 9},
        {"w", "stretch:first,ghost", 9, 9},
        // "asset:" with a bare name is its left edge; the bare name alone matches nothing.
        {"w", "asset:back", 0, 40},
        {"h", "asset:back", 0, 30},
        {"w", "asset:ghost", 9, -1},
        {"w", "asset:right", 0, 480},
        {"w", "back", 9, 9},
        {"w", "right", 9, 9},
        // Texts that give nothing usable.
        {"w", "", 9, 9},
        {"w", "wide", 9, 9},
        // Numbers are whole values, point values come before references, and a result that is
        // not finite is the default.
        {"w", "1.5*2", 0, 3},
        {"w", "2.5pt", 0, 5},
        {"h", "2.5pt", 0, 3.75},
        {"w", "back.x/0", 9, 9},
        {"w", "back.width^400", 9, 9},
        {"w", "-", 9, 9},
        {"w", ".", 9, 9},
        {"w", "-.", 9, 9},
        // A number past the layout's bound is held at it, a plain one or a result.
        {"w", "99999999999", 0, 2147483647},
        {"h", "-99999999999", 0, -2147483647},
        {"w", "2147483648", 0, 2147483647},
        {"w", "back.x*99999999999", 0, 2147483647},
        {"h", "99999999999pt", 0, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + c.text);
        // Compared with a tolerance of a few units in the last place, because results such as 200
        // × 0.25 come out of floating-point arithmetic.
        EXPECT_DOUBLE_EQ(ui->_getDataSize(c.axis, c.text, c.defaultValue), c.expected);
    }
}

// The same word can mean different things by axis. "center" is 30 + 100 / 2 = 80 on a vertical
// axis and 40 + 200 / 2 = 140 on a horizontal one, but 0 elsewhere; "centerx" and "centery" are
// the reverse and answer just where the axis is neither. An unknown word on a widget that exists
// gives 0, not the -1 of a missing widget.
TEST_F(VorUIFormulasTest, PropertyWordsByAxisKind) {
    // back: x 40, y 30, width 200, height 100.
    struct Case {
        const char* property;
        // Expected by kind of axis: "h" and "height" share the first value, "w" and "width" the
        // second, and the empty axis and "scale" the third.
        double vertical, horizontal, other;
    };
    const Case cases[] = {
        {"bottom", 130, 130, 130},   {"down", 130, 130, 130},     {"center", 80, 140, 0},
        {"centerx", 0, 0, 140},      {"centery", 0, 0, 80},       {"halfheight", 50, 50, 50},
        {"halfwidth", 100, 100, 100}, {"height", 100, 100, 100},  {"right", 240, 240, 240},
        {"top", 30, 30, 30},         {"up", 30, 30, 30},          {"y", 30, 30, 30},
        {"width", 200, 200, 200},    {"left", 40, 40, 40},        {"x", 40, 40, 40},
        {"middle", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        std::string ref = std::string("back.") + c.property;
        EXPECT_EQ(ui->getAssetProperty(1, "h", ref), c.vertical);
        EXPECT_EQ(ui->getAssetProperty(1, "height", ref), c.vertical);
        EXPECT_EQ(ui->getAssetProperty(1, "w", ref), c.horizontal);
        EXPECT_EQ(ui->getAssetProperty(1, "width", ref), c.horizontal);
        EXPECT_EQ(ui->getAssetProperty(1, "", ref), c.other);
        EXPECT_EQ(ui->getAssetProperty(1, "scale", ref), c.other);
    }
    // The empty word: the far edge on side 0, the near one on side 1, nothing on another side.
    EXPECT_EQ(ui->getAssetProperty(0, "h", "back"), 130);
    // Side 1 is the near edge, the top at 30; side 0 above added the height to reach 130. A
    // stretch between two widgets needs both, from the far edge of one to the near edge of the
    // other.
    EXPECT_EQ(ui->getAssetProperty(1, "h", "back"), 30);
    EXPECT_EQ(ui->getAssetProperty(2, "h", "back"), 0);
    EXPECT_EQ(ui->getAssetProperty(0, "w", "back"), 240);
    EXPECT_EQ(ui->getAssetProperty(1, "w", "back"), 40);
    EXPECT_EQ(ui->getAssetProperty(2, "w", "back"), 0);
    // An axis that is neither vertical nor horizontal has no edge to pick, so both sides give 0
    // even though the widget exists.
    EXPECT_EQ(ui->getAssetProperty(0, "", "back"), 0);
    EXPECT_EQ(ui->getAssetProperty(1, "", "back"), 0);
    // The part after a second dot is ignored.
    EXPECT_EQ(ui->getAssetProperty(1, "w", "back.width.ignored"), 200);

    // Without a widget of that name: screen words, numbers, else -1.
    struct Missing {
        const char* text;
        double expected;
    };
    // The name is what stands before the dot, so "down.y" is still the screen's bottom, yet "1.5"
    // is read whole as a number. -1 stands for not found, and the empty text gives it too; a
    // caller cannot tell it from a text of "-1".
    for (const Missing& m : {Missing{"bottom", 270}, Missing{"down.y", 270}, Missing{"right", 480}, Missing{"left", 0},
                             Missing{"top", 0}, Missing{"up", 0}, Missing{"7", 7}, Missing{"1.5", 1.5},
                             Missing{"-2", -2}, Missing{"ghost", -1}, Missing{"ghost.x", -1}, Missing{"", -1}}) {
        SCOPED_TRACE(m.text);
        EXPECT_EQ(ui->getAssetProperty(1, "w", m.text), m.expected);
    }
}

// Splitting goes by position, not by precedence: "back.x+5-3" splits at the plus and "back.x-5+3"
// at the minus. The right operand is already resolved to a number, the left one is still text.
TEST_F(VorUIFormulasTest, OperationsSplitAtTheEarliestOperator) {
    struct Case {
        const char* text;
        bool found;
        const char* left;
        const char* op;
        double right;
        bool points;
    };
    // A right operand may itself be a reference: "back.x*back.width" carries 200, and an unknown
    // name carries -1. Zero counts as an operand when written exactly "0", so "a/0" is an
    // operation while "back.x*0.0" and "back.x+0pt" are none.
    const Case cases[] = {
        {"back.x+5", true, "back.x", "+", 5, false},
        {"back.x+5-3", true, "back.x", "+", 5, false},
        {"back.x-5+3", true, "back.x", "-", 5, false},
        {"a-2pt", true, "a", "-", 2, true},
        {"a*1.5", true, "a", "*", 1.5, false},
        {"a^2", true, "a", "^", 2, false},
        {"a/0", true, "a", "/", 0, false},
        {"back.x*back.width", true, "back.x", "*", 200, false},
        {"back.x+ghost", true, "back.x", "+", -1, false},
        {"back.x*0.0", false, "", "", 0, false},
        {"back.x+0pt", false, "", "", 0, false},
        {"back.x+", false, "", "", 0, false},
        {"back.x", false, "", "", 0, false},
        {"", false, "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto op = ui->_getOperation(c.text);
        ASSERT_EQ(op != nullptr, c.found);
        // Null is the right answer for a text without an operation, and there are no items to look
        // at then.
        if (!op) continue;
        ASSERT_EQ(op->items.size(), 4u);
        EXPECT_EQ(op->items[0].asString(), c.left);
        EXPECT_EQ(op->items[1].asString(), c.op);
        EXPECT_EQ(op->items[2].asFloat(), c.right);
        // The flag leaves the conversion to the caller: "a-2pt" answers 2 with the flag set, not
        // 4, because the split does not know which axis the value is for.
        EXPECT_EQ(op->items[3].asBool(), c.points);
    }

    struct Apply {
        double left;
        const char* op;
        double right;
        double expected;
    };
    // An operator the method does not know, "%" or the empty text, hands back the left operand
    // unchanged, here 6.
    for (const Apply& a : {Apply{6, "*", 2, 12}, Apply{6, "+", 2, 8}, Apply{6, "-", 2, 4}, Apply{6, "/", 2, 3},
                           Apply{2, "^", 3, 8}, Apply{6, "%", 2, 6}, Apply{6, "", 2, 6}}) {
        SCOPED_TRACE(a.op);
        EXPECT_EQ(ui->_doOperation(a.left, a.op, a.right), a.expected);
    }
    EXPECT_TRUE(std::isinf(ui->_doOperation(1, "/", 0))) << "the evaluator, not the operation, drops it";
}

// An element may carry several tests and passes when all of them give the outcome asked for, so
// one without attributes passes. An "is" of false asks for the opposite outcome.
TEST_F(VorUIFormulasTest, ConditionsOfLoadIfElements) {
    // 480 × 270: a ratio of 1.777…
    ui->setVariable("lives", "3");
    ui->setVariable("name", "Ada");
    ui->setVariable("flag", "true");
    ui->setVariable("ratio", "0.5");
    // Variables are kept as text and the type attribute decides how they are compared. As a bool
    // "true" equals "1", as a float "0.5" is below "0.6", without a type the texts must match in
    // case, and an unknown type such as "list" fails.
    struct Case {
        const char* xml;
        bool expected;
    };
    // With a ratio of 1.777, tolerance_plus sets an upper limit alone and tolerance_minus a lower
    // one alone: 1.5 + 0.1 = 1.6 is too low a ceiling, while 2 with tolerance_plus passes because
    // 1.777 is below 2.1. With no tolerance given, a ratio of 1 passes as well. The not-a-number
    // row passes with tolerance_plus because a comparison with it is never true and so rejects
    // nothing.
    const Case cases[] = {
        {"<load_if aspect_ratio='1'/>", true},
        {"<load_if aspect_ratio='1.77' tolerance='0.01'/>", true},
        {"<load_if aspect_ratio='1.7' tolerance='0.01'/>", false},
        {"<load_if aspect_ratio='1.7' tolerance='0.01' is='false'/>", true},
        {"<load_if aspect_ratio='1.5' tolerance_plus='0.1'/>", false},
        {"<load_if aspect_ratio='1.5' tolerance_plus='0.5'/>", true},
        {"<load_if aspect_ratio='1.5' tolerance_minus='0.1'/>", true},
        {"<load_if aspect_ratio='2' tolerance_minus='0.1'/>", false},
        {"<load_if aspect_ratio='2' tolerance_minus='0.5'/>", true},
        {"<load_if aspect_ratio='2' tolerance_plus='0.1'/>", true},
        // A ratio that is no number is not-a-number: never within a tolerance.
        {"<load_if aspect_ratio='wide' tolerance='0.1'/>", false},
        {"<load_if aspect_ratio='wide' tolerance_plus='0.1'/>", true},
        {"<load_if resolution='480,270'/>", true},
        {"<load_if resolution='481,270'/>", false},
        {"<load_if resolution='481,269' tolerance='1,1'/>", true},
        {"<load_if resolution='big'/>", false},
        {"<load_if vemodef='cxx'/>", true},
        {"<load_if vemodef='CXX'/>", true},
        {"<load_if vemodef='bytecode'/>", false},
        {"<load_if vemodef='bytecode' value='false'/>", true},
        {"<load_if vemodef='cxx' is='false'/>", false},
        {"<load_if vemodef='bytecode' is='false'/>", true},
        // Variables: each operator and type.
        {"<load_if variable='lives==3' type='int'/>", true},
        {"<load_if variable='lives!=3' type='int'/>", false},
        {"<load_if variable='lives&lt;=3' type='int'/>", true},
        {"<load_if variable='lives&gt;=4' type='int'/>", false},
        {"<load_if variable='lives&lt;4' type='INT'/>", true},
        {"<load_if variable='lives&gt;2' type='int'/>", true},
        {"<load_if variable='lives=3'/>", true},
        {"<load_if variable='lives!==3'/>", false},
        {"<load_if variable='name==Ada'/>", true},
        {"<load_if variable='name==ada'/>", false},
        {"<load_if variable='flag==1' type='bool'/>", true},
        {"<load_if variable='ratio&lt;0.6' type='float'/>", true},
        {"<load_if variable='lives==3' type='list'/>", false},
        {"<load_if variable='lives'/>", true},
        {"<load_if variable='missing=='/>", true},
        {"<load_if variable='lives==3' is='false'/>", false},
        // Every test must give the expected outcome.
        {"<load_if vemodef='cxx' variable='lives==4'/>", false},
        {"<load_if/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto data = element(c.xml);
        // The two methods differ in what they look at: this one reads the attributes of the
        // element given, the next one starts from an element and finds its conditions. On a bare
        // load_if they must agree.
        EXPECT_EQ(ui->_loadTestSub(data), c.expected);
        EXPECT_EQ(ui->_loadTest(data), c.expected) << "a load_if element tests itself";
    }

    // Only childless load_if children are conditions of their parent.
    struct Parent {
        const char* xml;
        bool expected;
    };
    // A load_if with anything inside is not a condition of its parent, and a space or an XML
    // comment is enough to count as content. The search covers direct children, so one inside a
    // group does not hold back the text element; the node name matches in any case.
    for (const Parent& p : {Parent{"<text><load_if vemodef='bytecode'/></text>", false},
                            Parent{"<text><load_if vemodef='cxx'/><load_if vemodef='bytecode'/></text>", false},
                            Parent{"<text><load_if vemodef='cxx'/></text>", true},
                            Parent{"<text><LOAD_IF vemodef='bytecode'/></text>", false},
                            Parent{"<text><load_if vemodef='bytecode'><text/></load_if></text>", true},
                            Parent{"<text><load_if vemodef='bytecode'> </load_if></text>", true},
                            Parent{"<text><load_if vemodef='bytecode'><!-- note --></load_if></text>", true},
                            Parent{"<text><group><load_if vemodef='bytecode'/></group></text>", true},
                            Parent{"<text/>", true}}) {
        SCOPED_TRACE(p.xml);
        EXPECT_EQ(ui->_loadTest(element(p.xml)), p.expected);
    }
}

// The order of the operators matters because the short ones are contained in the long ones:
// "a!==b" also contains "!=", "==" and "=", and trying "=" first would cut it in the wrong place.
TEST_F(VorUIFormulasTest, ComparisonTextsSplitAtTheLongestOperatorFirst) {
    struct Case {
        const char* text;
        const char* variable;
        const char* op;
        const char* value;
    };
    // Blanks around the parts are kept, so " a == b " names the variable " a " with its spaces. An
    // operator at the end leaves an empty value, which is still a comparison.
    const Case cases[] = {
        {"a!==b", "a", "!==", "b"}, {"a==b", "a", "==", "b"}, {"a!=b", "a", "!=", "b"},
        {"a<=b", "a", "<=", "b"},   {"a>=b", "a", ">=", "b"}, {"a=b", "a", "=", "b"},
        {"a<b", "a", "<", "b"},     {"a>b", "a", ">", "b"},   {" a == b ", " a ", "==", " b "},
        {"a==", "a", "==", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parts = ui->parseVarValue(c.text);
        ASSERT_TRUE(parts);
        // The names are compared as an ordered list, so renaming, adding or reordering a field
        // fails here.
        EXPECT_EQ(runtime::Reflect::fields(Value(parts)), (std::vector<std::string>{"variable", "operator", "value"}));
        EXPECT_EQ(parts->get("variable").asString(), c.variable);
        EXPECT_EQ(parts->get("operator").asString(), c.op);
        EXPECT_EQ(parts->get("value").asString(), c.value);
    }
    // No operator gives nothing, and neither does one that occurs twice, as "a==b==c" has no
    // single left and right side.
    for (const char* none : {"a b", "", "a==b==c"}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(ui->parseVarValue(none));
    }
}

// Lookup goes from a layout up to its parent and not down. A missing variable is null from
// getVariable but the empty text inside checkVariable, which is why comparing it with "" succeeds.
TEST_F(VorUIFormulasTest, VariablesAreSeenThroughTheParentUnlessNotRecursive) {
    auto nested = layout(ui);
    ui->setVariable("mood", "calm");
    nested->setVariable("own", "1");
    EXPECT_EQ(nested->getVariable("own"), "1");
    EXPECT_EQ(nested->getVariable("mood"), "calm");
    EXPECT_EQ(nested->getVariable("mood", false), std::nullopt);
    EXPECT_EQ(nested->getVariable("ghost"), std::nullopt);
    EXPECT_EQ(ui->getVariable("own"), std::nullopt) << "a parent does not see its children's";
    EXPECT_TRUE(nested->checkVariable("mood", "calm", "string"));
    EXPECT_FALSE(nested->checkVariable("mood", "calm", "string", "==", false));
    EXPECT_TRUE(nested->checkVariable("mood", "", "string", "==", false)) << "missing is the empty text";
    EXPECT_TRUE(nested->checkVariable("own", "0", "int", ">"));
    // Both sides are "1", yet the answer is no: "number" is not a type the check knows.
    EXPECT_FALSE(nested->checkVariable("own", "1", "number"));
    // The nested layout's condition sees its parent's variable.
    EXPECT_TRUE(nested->_loadTestSub(element("<load_if variable='mood==calm'/>")));

    // A layout never loaded keeps variables too; after destroy it has none.
    auto fresh = runtime::make<UI>();
    EXPECT_EQ(fresh->getVariable("x"), std::nullopt);
    fresh->setVariable("x", "1");
    EXPECT_EQ(fresh->getVariable("x"), "1");
    fresh->destroy();
    EXPECT_EQ(fresh->getVariable("x"), std::nullopt);
}

// Calls by name must behave like direct ones, including the parameters left out, which take their
// defaults: "nothing" gives 0 below with no default passed.
TEST_F(VorUIFormulasTest, OperationsAreReachableByName) {
    Value self(std::static_pointer_cast<runtime::Object>(ui));
    using runtime::Reflect;
    EXPECT_EQ(Reflect::callMethod(self, "_getDataSize", {"w", "back.width-10"}).asFloat(), 190);
    EXPECT_EQ(Reflect::callMethod(self, "_getDataSize", {"w", "nothing"}).asFloat(), 0);
    // Side 0 is the far edge, 40 + 200 = 240.
    EXPECT_EQ(Reflect::callMethod(self, "_getStretch", {0, "w", "back"}).asFloat(), 240);
    EXPECT_EQ(Reflect::callMethod(self, "getAssetProperty", {1, "h", "back.center"}).asFloat(), 80);
    EXPECT_EQ(Reflect::callMethod(self, "_doOperation", {2, "^", 10}).asFloat(), 1024);
    EXPECT_EQ(Reflect::callMethod(self, "_getOperation", {"a+1"}).asArray()->items.size(), 4u);
    // The null pointer of a text without an operation arrives as a null value.
    EXPECT_TRUE(Reflect::callMethod(self, "_getOperation", {"a"}).isNull());
    Value condition(std::static_pointer_cast<runtime::Object>(element("<load_if vemodef='bytecode'/>")));
    EXPECT_FALSE(Reflect::callMethod(self, "_loadTest", {condition}).asBool());
    EXPECT_FALSE(Reflect::callMethod(self, "_loadTestSub", {condition}).asBool());
    Reflect::callMethod(self, "setVariable", {"v", "2"});
    EXPECT_EQ(Reflect::callMethod(self, "getVariable", {"v"}).asString(), "2");
    EXPECT_TRUE(Reflect::callMethod(self, "checkVariable", {"v", "2", "int"}).asBool());
    EXPECT_EQ(Reflect::callMethod(self, "parseVarValue", {"v<3"}).asAnonObject()->get("operator").asString(), "<");
    // The recursive flags default to true by name as well.
    auto nested = layout(ui);
    Value child(std::static_pointer_cast<runtime::Object>(nested));
    EXPECT_EQ(Reflect::callMethod(child, "getVariable", {"v"}).asString(), "2");
    // With the flag off the parent's "v" is out of sight, and the empty optional comes back as a
    // null value and not as an empty text.
    EXPECT_TRUE(Reflect::callMethod(child, "getVariable", {"v", false}).isNull());
}

}  // namespace
