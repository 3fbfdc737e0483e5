/*
 * Checks how a layout's modes and change elements alter its widgets, and how param elements become
 * typed, sorted values. Mode elements are stored by name in the layout's mode index, and setMode()
 * later looks them up there and applies them. The tests then read the visibility, position,
 * recorded resizes, texts and parameters of the widgets. A widget made by hand must be put in the
 * asset index under a name before an element can address it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ThrownValue.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/ILabeled.h"
#include "voruda/addons/ui/VorUIText.h"

using runtime::Ref;
using runtime::Value;

namespace {

// A layout with the solid widgets a (20 × 10 at 0, 0), b, c and d, all visible and active.
class VorUIModesTest : public testsupport::LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        a = solid("a", 0, 0, 20, 10);
        b = solid("b", 0, 0, 20, 10);
        c = solid("c", 0, 0, 20, 10);
        d = solid("d", 0, 0, 20, 10);
    }
    // Only stores the parsed element; nothing changes until setMode() is called with that name.
    // With no layout given, it goes into the fixture's own.
    void mode(const std::string& name, const std::string& text, const Ref<UI>& in = nullptr) {
        (in ? in : ui)->_mode_index->set(name, element(text));
    }
    Ref<testsupport::LayoutSolidWidget> a, b, c, d;
};

TEST_F(VorUIModesTest, AModeAppliesItsChildrenInDocumentOrder) {
    a->visible = false;
    d->visible = false;
    auto e = solid("e", 0, 0, 20, 10);
    // The order matters: a is shown, aligned, resized and hidden again, and c is aligned before it
    // is moved. The unknown tag and the name "ghost", which no widget has, must pass without
    // stopping the mode or changing c.
    mode("m",
         "<mode>"
         "<show name='a'/>"
         "<hide name='b' active='false'/>"
         "<align axis='horizontal'><bounds left='0' right='200'/><objects value='a,c'/></align>"
         "<change name='a' width='50'/>"
         "<position name='c' x='7' y='9'/>"
         "<hide name='a'/>"
         "<show name='d'><load_if aspect_ratio='1.7' tolerance='0.01'/></show>"
         "<hide name='zz'><vemodef name='cxx'><change name='e'/></vemodef></hide>"
         "<unknown name='c'/>"
         "<show name='ghost'/>"
         "</mode>");
    ui->setMode("m");
    EXPECT_EQ(ui->get_currMode(), "m");
    // Shown, then resized, then hidden again: the last child wins, activity untouched.
    EXPECT_FALSE(a->visible);
    EXPECT_TRUE(a->active);
    // Only the change element resizes a. It gives no height, so the current 10 is kept beside the
    // new width of 50.
    ASSERT_EQ(a->resizes.size(), 1u);
    EXPECT_EQ(a->resizes[0], (std::vector<double>{50, 10}));
    EXPECT_FALSE(b->visible);
    EXPECT_FALSE(b->active);
    // Aligned (a at 0, c at 200 − 20), then moved by its offsets.
    EXPECT_DOUBLE_EQ(a->x, 0);
    EXPECT_DOUBLE_EQ(c->x, 180 + 7);
    EXPECT_DOUBLE_EQ(c->y, 9);
    EXPECT_TRUE(c->visible);
    // The failed load test leaves d hidden; the conditional copy names e and hides it.
    EXPECT_FALSE(d->visible);
    EXPECT_FALSE(e->visible);
}

TEST_F(VorUIModesTest, TheCurrentModeAppliesOnlyAfterAnotherOne) {
    mode("hide", "<mode><hide name='a'/></mode>");
    mode("show", "<mode><show name='a'/></mode>");
    ui->setMode("hide");
    // Shown by hand, so that applying "hide" a second time would be noticed. Setting the mode that
    // is already current leaves the widget visible.
    a->visible = true;
    ui->setMode("hide");
    EXPECT_TRUE(a->visible);
    ui->setMode("show");
    // With "show" applied in between, "hide" is no longer current and takes effect again.
    ui->setMode("hide");
    EXPECT_FALSE(a->visible);

    // A name without a stored mode still becomes the current one, and the widgets stay as the last
    // mode left them.
    ui->setMode("missing");
    EXPECT_EQ(ui->get_currMode(), "missing");
    EXPECT_FALSE(a->visible);
}

TEST_F(VorUIModesTest, ATargetGetsTheModeWhenItIsANestedLayout) {
    auto nested = layout(ui);
    ui->add(nested);
    // The second argument of setMode() is looked up by this name, so the nested layout has to be
    // in the index as well as added.
    ui->_asset_index->set("panel", nested);
    auto own = solid("own", 0, 0, 5, 5, nested);
    // Stored in the outer layout only, while the widget "own" belongs to the nested one.
    mode("off", "<mode><hide name='own'/><hide name='a'/></mode>");
    ui->setMode("off", "panel");
    EXPECT_EQ(ui->get_currMode(), "off");
    EXPECT_EQ(nested->get_currMode(), "off");  // found through its parent
    EXPECT_FALSE(own->visible);
    EXPECT_FALSE(a->visible);  // the nested layout's lookups reach its parent

    a->visible = true;
    mode("again", "<mode><hide name='a'/></mode>");
    ui->setMode("again", "b");  // not a layout: only the name is recorded
    EXPECT_EQ(ui->get_currMode(), "again");
    EXPECT_TRUE(a->visible);
    // A target name that finds nothing behaves like a target that is no layout: the mode name is
    // recorded and no error is raised.
    ui->setMode("off2", "ghost");
    EXPECT_EQ(ui->get_currMode(), "off2");
}

TEST_F(VorUIModesTest, CurrModeWrittenByNameSetsTheMode) {
    mode("m", "<mode><hide name='a'/></mode>");
    Value layoutValue(std::static_pointer_cast<runtime::Object>(ui));
    // Writing the property by name has to run the same code as setMode(), not just store the
    // string, so a is hidden at once.
    runtime::Reflect::setProperty(layoutValue, "currMode", Value("m"));
    EXPECT_FALSE(a->visible);
    EXPECT_EQ(runtime::Reflect::getProperty(layoutValue, "currMode").asString(), "m");
    a->visible = true;
    // No mode "n" is stored, but setting it makes "m" no longer current. Without this step the
    // next call would be skipped and a would stay visible.
    runtime::Reflect::callMethod(layoutValue, "setMode", {Value("n")});
    runtime::Reflect::callMethod(layoutValue, "setMode", {Value("m")});
    EXPECT_FALSE(a->visible);
}

// A solid widget with a caption.
class VorUIModesLabeled : public testsupport::LayoutSolidWidget, public voruda::addons::ui::interfaces::ILabeled {
public:
    Ref<voruda::addons::ui::VorUIText> getLabel() override { return label; }
    Ref<voruda::addons::ui::VorUIText> setLabel(const Ref<voruda::addons::ui::VorUIText>& value) override {
        return label = value;
    }
    Ref<voruda::addons::ui::VorUIText> label;
};

// A tongue that answers "<context>:<flag>".
class VorUIModesTongue : public testsupport::LayoutLocaleTongue {
public:
    // The result shows which context and flag the layout passed in, so the expected texts below
    // reveal both.
    std::string get(const std::string& flag, const std::string& context, bool) override {
        return context + ":" + flag;
    }
};

TEST_F(VorUIModesTest, AChangeActsOnEachAttributeAlone) {
    auto text = runtime::make<voruda::addons::ui::VorUIText>(0, 0, 50, std::string("old"));
    ui->add(text);
    ui->_asset_index->set("txt", text);
    auto button = runtime::make<VorUIModesLabeled>();
    button->label = runtime::make<voruda::addons::ui::VorUIText>(0, 0, 50, std::string("old"));
    ui->add(button);
    ui->_asset_index->set("btn", button);
    ui->_ptr_tongue = runtime::make<VorUIModesTongue>();

    // The code works on the translated string, "Menu:hello world". Its first letter is already a
    // capital, so only the second word changes.
    ui->_changeThing(element("<change name='txt' text='hello world' context='Menu' code='FU_'/>"));
    EXPECT_EQ(text->get_text(), "Menu:hello World");
    // Without a context attribute the lookup uses "ui".
    ui->_changeThing(element("<change name='txt' text='x'/>"));
    EXPECT_EQ(text->get_text(), "ui:x");
    // For a labelled widget the text goes to its label. The code "u" raises the whole translated
    // string, context included: "ui:ok" becomes "UI:OK".
    ui->_changeThing(element("<change name='btn' label='ok' code='u'/>"));
    EXPECT_EQ(button->getLabel()->get_text(), "UI:OK");
    ui->_changeThing(element("<change name='a' label='ok'/>"));  // no label: nothing

    ui->_changeThing(element("<change name='a' width='40'/>"));
    ui->_changeThing(element("<change name='a' height='30'/>"));
    ui->_changeThing(element("<change name='a'/>"));
    // Three changes give two resizes, because the one with neither width nor height does not
    // resize. A missing dimension is taken from the widget's present size, hence 40 by 10 and then
    // 40 by 30.
    ASSERT_EQ(a->resizes.size(), 2u);
    EXPECT_EQ(a->resizes[0], (std::vector<double>{40, 10}));
    EXPECT_EQ(a->resizes[1], (std::vector<double>{40, 30}));

    ui->_changeThing(element("<change name='txt'><param type='int' value='3'/></change>"));
    ASSERT_TRUE(text->get_params());
    EXPECT_EQ(text->get_params()->get(0).asInt(), 3);
    ui->_changeThing(element("<change name='txt' width='60'/>"));
    EXPECT_TRUE(text->get_params());  // no "param" children: the parameters stay
    // Unlike _changeThing(), this call clears the parameters when the element has no "param"
    // children.
    ui->_changeParamsThing(element("<change name='txt'/>"));
    EXPECT_FALSE(text->get_params());
    ui->_changeParamsThing(element("<change name='txt'><param type='String' value='go'/></change>"));
    EXPECT_EQ(text->get_params()->get(0).asString(), "go");
    // An unknown name must be ignored by both calls.
    ui->_changeThing(element("<change name='ghost' width='5'/>"));
    ui->_changeParamsThing(element("<change name='ghost'/>"));
}

TEST_F(VorUIModesTest, ParametersAreTypedAndSortedStably) {
    // Without any "param" child the result is null, not an empty array.
    EXPECT_FALSE(UI::getParams(element("<button/>")));
    // The parameter without a sort attribute comes before those sorted 1 and 2. The two with sort
    // 1 keep their document order, so the result is 0, 1, "tie", 2.
    auto sorted = UI::getParams(element(
        "<button><param type='int' value='2' sort='2'/><param type='int' value='1' sort='1'/>"
        "<param type='int' value='0'/><param type='String' value='tie' sort='1'/></button>"));
    ASSERT_EQ(sorted->length(), 4);
    EXPECT_EQ(sorted->get(0).asInt(), 0);
    EXPECT_EQ(sorted->get(1).asInt(), 1);
    EXPECT_EQ(sorted->get(2).asString(), "tie");
    EXPECT_EQ(sorted->get(3).asInt(), 2);

    auto typed = UI::getParams(element(
        "<button><param type='bool' value='TRUE'/><param type='Boolean' value='1'/><param type='bool' value='yes'/>"
        "<param type='int' value='-7'/><param type='float' value='2.5'/><param type='color' value='0xFF0000'/>"
        "<param type='hex' value='#00FF00'/><param type='String' value='Cancel'/><param type='odd' value='5'/>"
        "<param value='skipped'/><param type='int'/></button>"));
    // Eleven parameters are written, but the one without a type and the one without a value are
    // dropped, which leaves nine.
    ASSERT_EQ(typed->length(), 9);
    // "TRUE" in capitals and "1" both count as true; "yes" gives false.
    EXPECT_TRUE(typed->get(0).isBool() && typed->get(0).asBool());
    EXPECT_TRUE(typed->get(1).asBool());
    EXPECT_FALSE(typed->get(2).asBool());
    EXPECT_TRUE(typed->get(3).isInt());
    EXPECT_EQ(typed->get(3).asInt(), -7);
    EXPECT_DOUBLE_EQ(typed->get(4).asFloat(), 2.5);
    EXPECT_EQ(typed->get(5).asInt(), voruda::addons::ui::U::parseHex("0xFF0000"));
    EXPECT_EQ(typed->get(6).asInt(), voruda::addons::ui::U::parseHex("#00FF00"));
    EXPECT_EQ(typed->get(7).asString(), "Cancel");
    // A type that is not recognised keeps its value as a string rather than being dropped.
    EXPECT_TRUE(typed->get(8).isString());
    EXPECT_EQ(typed->get(8).asString(), "5");

    try {
        // A colour that cannot be parsed throws out of getParams() instead of being skipped. FAIL
        // is reached only if nothing was thrown.
        UI::getParams(element("<button><param type='color' value='nope'/></button>"));
        FAIL() << "no colour accepted";
    } catch (const runtime::ThrownValue& e) {
        EXPECT_EQ(e.text(), "U.parseHex() unable to parse hex String nope");
    }

    // The comparison reads the "sort" field of each object and gives -1, 1 or 0.
    auto a1 = runtime::AnonObject::make();
    a1->set("sort", Value(1));
    auto a2 = runtime::AnonObject::make();
    a2->set("sort", Value(2));
    EXPECT_EQ(UI::sortParams(a1, a2), -1);
    EXPECT_EQ(UI::sortParams(a2, a1), 1);
    EXPECT_EQ(UI::sortParams(a1, a1), 0);
    // A static method is called by name on the value of the class info, and its array comes back
    // wrapped in a Value.
    Value byName = runtime::Reflect::callMethod(Value(&UI::staticClassInfo()), "getParams",
                                                {Value(std::static_pointer_cast<runtime::Object>(
                                                    element("<b><param type='int' value='4'/></b>")))});
    ASSERT_TRUE(byName.isArray());
    EXPECT_EQ(byName.asArray()->get(0).asInt(), 4);
}

}  // namespace
