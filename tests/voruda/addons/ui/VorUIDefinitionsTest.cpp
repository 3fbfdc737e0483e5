/*
 * Exercises how a layout element gets its final attributes and children before it becomes a
 * widget. Definitions are put into the index of the fixture's ui, small XML snippets are passed
 * through _loadThingGetInfo, and the merged element is compared attribute by attribute. Further
 * tests call the merge and conditional steps directly, then again by name through reflection.
 * Apart from applyNodeChanges, which edits the element it is given, these steps are expected to
 * leave their source XML untouched, so several tests compare the source after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"

using runtime::Value;

namespace {

class VorUIDefinitionsTest : public testsupport::LayoutFixture {
protected:
    // Writes straight into the index and keeps the key exactly as given, capitals included. The
    // "Capital" case depends on that.
    void define(const std::string& key, const std::string& xml) { ui->_definition_index->set(key, element(xml)); }
    // Returns a marker for a missing attribute, so a table can tell "not there" from "there but
    // empty". The element must not be null, which is why callers assert the merge result first.
    static std::string att(const Element& e, const std::string& name) {
        auto text = e->x().get(name);
        return text ? *text : "<absent>";
    }
    // Lists child elements in document order, which is how the tests check whose children come
    // first.
    static std::vector<std::string> childNames(const Element& e) {
        std::vector<std::string> names;
        for (const auto& child : e->x().elements()) names.push_back(child.nodeName());
        return names;
    }
};

// Traced for the first case: a is on the element, so "element" beats both definitions; b and c
// come from default:button; d exists only in style, so it is the one value that use_def supplies.
// The name attribute is filled from id.
TEST_F(VorUIDefinitionsTest, TheElementWinsOverItsDefaultWhichWinsOverItsUseDef) {
    define("default:button", "<definition a='default' b='default' c='default'/>");
    define("style", "<definition a='style' b='style' c='style' d='style'/>");
    define("Capital", "<definition e='capital'/>");
    // The use_def sits on the default, not on a label element. A plain label therefore still
    // reaches style for a and d, while c stays "label default".
    define("default:label", "<definition use_def='style' c='label default'/>");

    // Expected pairs may use "<absent>" to require that an attribute was not merged in. An empty
    // name is different: an element with neither id nor name still comes out with name="".
    struct Case {
        const char* xml;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"<button id='ok' a='element' use_def='STYLE'/>",
         {{"a", "element"}, {"b", "default"}, {"c", "default"}, {"d", "style"}, {"name", "ok"}}},
        {"<button b='element'/>", {{"a", "default"}, {"b", "element"}, {"d", "<absent>"}, {"name", ""}}},
        // The default names a definition for every element of its kind.
        {"<label name='l'/>", {{"a", "style"}, {"c", "label default"}, {"d", "style"}, {"name", "l"}}},
        // "use_def" is lower-cased, so a definition with capitals is out of reach; a use_def that
        // names nothing leaves the element merged with its default.
        {"<button use_def='Capital'/>", {{"a", "default"}, {"e", "<absent>"}}},
        {"<button use_def='ghost'/>", {{"a", "default"}, {"d", "<absent>"}}},
        // The default is looked up by the element's name as written.
        {"<Button a='element'/>", {{"a", "element"}, {"b", "<absent>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto data = element(c.xml);
        const std::string before = data->toString();
        auto info = ui->_loadThingGetInfo(data);
        ASSERT_TRUE(info);
        // The result keeps the tag of the element, not "definition".
        EXPECT_EQ(info->name(), data->name());
        for (const auto& [name, value] : c.expected) EXPECT_EQ(att(info, name), value) << name;
        EXPECT_EQ(data->toString(), before) << "the document is not changed";
    }
    // Definitions are shared by every element that uses them. If a merge wrote into one, values
    // from an earlier case would show up here.
    EXPECT_EQ(ui->getDefinition("style")->toString(), "<definition a=\"style\" b=\"style\" c=\"style\" d=\"style\"/>");
    EXPECT_EQ(ui->getDefinition("default:button")->toString(), "<definition a=\"default\" b=\"default\" c=\"default\"/>");

    // Nothing to merge: the element itself.
    auto alone = element("<checkbox id='c'/>");
    // Compares pointers: with no default:checkbox and no use_def, the same element comes back
    // rather than a copy.
    EXPECT_EQ(ui->_loadThingGetInfo(alone), alone);
    EXPECT_EQ(ui->_loadThingGetInfo(nullptr), nullptr);
}

TEST_F(VorUIDefinitionsTest, ChildrenOfTheDefinitionsComeFirst) {
    define("style", "<definition><graphic id='g'/></definition>");
    define("default:button", "<definition><text font='sans' size='8'/></definition>");
    define("default:chrome", "<definition><text font='sans'/><text font='serif'/></definition>");

    // One text child combines with the default's.
    auto info = ui->_loadThingGetInfo(element("<button use_def='style'><text size='10' color='red'/><param/></button>"));
    ASSERT_TRUE(info);
    // The order runs from the weakest source to the strongest: graphic from style, text from the
    // default, then param from the element. The element's own text adds no second entry because it
    // was folded into the default's.
    EXPECT_EQ(childNames(info), (std::vector<std::string>{"graphic", "text", "param"}));
    auto text = runtime::make<runtime::XmlAccess>(info->x().firstElementNamed("text"));
    EXPECT_EQ(att(text, "font"), "sans");
    EXPECT_EQ(att(text, "size"), "10");
    EXPECT_EQ(att(text, "color"), "red");

    // Two text children are both appended after the default's one.
    info = ui->_loadThingGetInfo(element("<button><text size='10'/><text size='12'/></button>"));
    // Combining needs exactly one text child on the element. With two there is no single partner
    // for the default's text, so sizes 8, 10 and 12 all remain, in that order.
    EXPECT_EQ(childNames(info), (std::vector<std::string>{"text", "text", "text"}));
    auto texts = info->x().elementsNamed("text");
    EXPECT_EQ(*texts[0].get("size"), "8");
    EXPECT_EQ(*texts[1].get("size"), "10");
    EXPECT_EQ(*texts[2].get("size"), "12");

    // The element's one child merges into the first of the default's two.
    info = ui->_loadThingGetInfo(element("<chrome><text size='9'/></chrome>"));
    texts = info->x().elementsNamed("text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(*texts[0].get("size"), "9");
    // The second default text keeps no size, which shows the 9 went into the first one only.
    EXPECT_FALSE(texts[1].get("size"));

    // Without the combine flag every child is appended; white space and comments stay.
    auto merged = UI::consolidateData(element("<button a='1'><text size='10'/></button>"),
                                      element("<definition b='2'> <text font='sans'/><!-- kept --></definition>"));
    // The definition's attributes and children are written first, then the element's, so b
    // precedes a. The empty name is added even though neither side had one.
    EXPECT_EQ(merged->toString(), "<button b=\"2\" a=\"1\" name=\"\"> <text font=\"sans\"/><!-- kept --><text size=\"10\"/></button>");
    auto named = UI::consolidateData(element("<button id='ok'/>"), element("<definition/>"), true);
    EXPECT_EQ(att(named, "name"), "ok");
    auto def = element("<definition/>");
    auto el = element("<button/>");
    // With one side null the other is returned as the same object, not a copy.
    EXPECT_EQ(UI::consolidateData(nullptr, def), def);
    EXPECT_EQ(UI::consolidateData(el, nullptr), el);
}

TEST_F(VorUIDefinitionsTest, AnElementThatFailsItsLoadTestGivesNothing) {
    define("default:button", "<definition><load_if vemodef='bytecode'/></definition>");
    // In this build a load_if for "cxx" passes and one for "bytecode" fails; a failed condition
    // gives null instead of an element.
    EXPECT_EQ(ui->_loadThingGetInfo(element("<text><load_if vemodef='bytecode'/></text>")), nullptr);
    EXPECT_TRUE(ui->_loadThingGetInfo(element("<text><load_if vemodef='cxx'/></text>")));
    EXPECT_EQ(ui->_loadThingGetInfo(element("<button/>")), nullptr) << "the default's condition came with it";
    // A matching vemodef change does not rescue the element: the failing load_if still decides.
    EXPECT_EQ(ui->_loadThingGetInfo(element("<text><vemodef name='cxx'><change x='1'/></vemodef><load_if vemodef='bytecode'/></text>")),
              nullptr);
}

// Covers locale, vemodef and window blocks, whose change children overwrite attributes of the
// parent element. The fr block holds two changes, so it sets both text and size, while "de"
// matches no block and leaves "hello".
TEST_F(VorUIDefinitionsTest, ConditionalChangesByLocaleBuildAndWindow) {
    const char* localised =
        "<text text='hello'><locale name='en-US'><change text='HI'/></locale><locale name='en-us'><change text='hi'/>"
        "</locale><locale id='fr'><change text='salut'/><change size='9'/></locale></text>";
    struct Case {
        const char* locale;  // null: no tongue
        const char* text;
        const char* size;
    };
    for (const Case& c : {Case{nullptr, "hello", "<absent>"}, Case{"en-US", "hi", "<absent>"},
                          Case{"fr", "salut", "9"}, Case{"FR", "salut", "9"}, Case{"de", "hello", "<absent>"}}) {
        SCOPED_TRACE(c.locale ? c.locale : "no tongue");
        // Null must be handled first, since the next branch builds a std::string from the pointer
        // and that is undefined for null.
        if (!c.locale) {
            ui->set_tongue(nullptr);
        } else if (std::string(c.locale) == "en-US") {
            ui->set_tongue(runtime::make<testsupport::MarkingTongue>());
        } else {
            auto tongue = runtime::make<testsupport::LayoutLocaleTongue>();
            tongue->locale = c.locale;
            ui->set_tongue(tongue);
        }
        auto data = element(localised);
        auto changed = ui->applyNodeConditionals(data);
        // Holds for every case here, even with no tongue, because the element has locale children.
        // An element with only window children behaves differently, as shown further down.
        EXPECT_NE(changed, data) << "always a copy";
        EXPECT_EQ(att(changed, "text"), c.text);
        EXPECT_EQ(att(changed, "size"), c.size);
        EXPECT_EQ(att(data, "text"), "hello") << "the document is not changed";
    }
    ui->set_tongue(nullptr);

    struct Build {
        const char* xml;
        const char* text;
    };
    // A locale or vemodef child triggers the copy even when it is empty or matches nothing, and
    // the window changes then apply to that copy. Hence "fits" with an empty vemodef, or with a
    // locale block while no tongue is set. The window named 480,270 matches here and 960,540 does
    // not.
    for (const Build& b : {
             Build{"<text text='a'><vemodef name='bytecode'><change text='vm'/></vemodef><vemodef name='cxx'><change "
                   "text='native'/></vemodef></text>",
                   "native"},
             Build{"<text text='a'><vemodef name='CXX'><change text='native'/></vemodef></text>", "native"},
             Build{"<text text='a'><vemodef name='linux'><change text='linux'/></vemodef></text>", "a"},
             Build{"<text text='a'><vemodef name='cxx'/><window name='480,270'><change text='fits'/></window></text>",
                   "fits"},
             Build{"<text text='a'><locale name='en-us'/><window name='480,270'><change text='fits'/></window></text>",
                   "fits"},
             Build{"<text text='a'><vemodef name='cxx'/><window name='960,540'><change text='big'/></window></text>",
                   "a"},
             // A window child alone changes nothing: there is no copy to change.
             Build{"<text text='a'><window name='480,270'><change text='fits'/></window></text>", "a"},
         }) {
        SCOPED_TRACE(b.xml);
        EXPECT_EQ(att(ui->applyNodeConditionals(element(b.xml)), "text"), b.text);
    }
    auto alone = element("<text text='a'><window name='480,270'><change text='fits'/></window></text>");
    EXPECT_EQ(ui->applyNodeConditionals(alone), alone);
    // Called directly, the window changes apply to the element given.
    EXPECT_EQ(ui->applyNodeChanges(alone, "window"), alone);
    // The change was written into the element itself, so callers that need the original must copy
    // it beforehand.
    EXPECT_EQ(att(alone, "text"), "fits");
}

// Calls the same functions through reflection, so their registered names and argument conversions
// are covered too. Instance methods take the ui object as target, the static consolidateData takes
// the class.
TEST_F(VorUIDefinitionsTest, MergingIsReachableByName) {
    using runtime::Reflect;
    define("default:button", "<definition a='default'/>");
    Value self(std::static_pointer_cast<runtime::Object>(ui));
    auto arg = [](const Element& e) { return Value(std::static_pointer_cast<runtime::Object>(e)); };
    auto info = Reflect::callMethod(self, "_loadThingGetInfo", {arg(element("<button/>"))}).as<runtime::XmlAccess>();
    EXPECT_EQ(att(info, "a"), "default");
    Value cls(&UI::staticClassInfo());
    // Only two arguments are passed, so the combine flag is left out and the call relies on its
    // default.
    auto merged = Reflect::callMethod(cls, "consolidateData", {arg(element("<x b='1'/>")), arg(element("<d a='2'/>"))})
                      .as<runtime::XmlAccess>();
    EXPECT_EQ(att(merged, "a"), "2");
    auto changed = element("<x><window name='480,270'><change a='3'/></window></x>");
    // The return value is ignored because the change lands in the argument, whereas
    // applyNodeConditionals below has to be read from what it returns.
    Reflect::callMethod(self, "applyNodeChanges", {arg(changed), "window"});
    EXPECT_EQ(att(changed, "a"), "3");
    auto copy = Reflect::callMethod(self, "applyNodeConditionals",
                                    {arg(element("<x><vemodef name='cxx'><change a='4'/></vemodef></x>"))})
                    .as<runtime::XmlAccess>();
    EXPECT_EQ(att(copy, "a"), "4");
}

}  // namespace
