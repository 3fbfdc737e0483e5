/*
 * Feeds small XML documents to a layout and checks how tooltip elements become records of title,
 * body, anchor and style, with definitions merged underneath. Later tests follow such a record
 * into a screen's tooltip manager, through the manager's own default look, and on to rendered
 * pixels; a last one covers cursor lists, which resolve widget names through parent layouts. The
 * fixture's layout, screen and manager are shared within a test, so definitions must be loaded
 * before the tooltip that relies on them, and the manager's list is cleared where a later count or
 * index must start from zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/TextFormat.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSubState.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::FontDef;
using voruda::addons::ui::TooltipStyle;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUITooltipManager;

namespace {

class VorUILoadTooltipTest : public testsupport::LoaderFixture {
protected:
    using Record = Ref<runtime::AnonObject>;

    // The screen's layout with a document of definitions (and widgets) loaded into it.
    void document(const std::string& body) { ui->load(element("<data>" + body + "</data>")); }
    // An empty string stands for a null element, which is not the same as an empty tooltip
    // element: the null one leaves unset values in place, while a present element gets defaults
    // such as zero padding.
    Record data(const std::string& xml) { return ui->_loadTooltipData(xml.empty() ? nullptr : element(xml)); }
    static Ref<TooltipStyle> styleOf(const Record& record) { return record->get("style").as<TooltipStyle>(); }
    static std::string text(const Record& record, const char* key) { return record->get(key).toString(); }
    // "x,y" of a point value, "none" for anything else.
    static std::string point(const Value& v) {
        // Both coordinates are printed by Value's own toString, so whole numbers appear as in the
        // expected strings "0,0" and "3,4".
        auto p = v.as<voruda::math::VorPoint>();
        return p ? runtime::Value(p->x).toString() + "," + runtime::Value(p->y).toString() : "none";
    }
    // Gives nullopt both for a value that is no FontDef and for a format without a colour.
    // Compared with a plain colour, nullopt is unequal, so a missing format fails the expectation
    // instead of being dereferenced.
    static std::optional<uint32_t> colorOf(const Value& format) {
        auto def = format.as<FontDef>();
        return def ? def->format->color : std::nullopt;
    }
    // Dereferences the screen's current manager at each call, so it must not be used while a test
    // has set the screen's tooltips to null.
    VorUITooltipManager& manager() { return *screen->tooltips; }
};

// Every key of a record made from nothing stays unset: none, or -1 for the numbers.
void expectUnsetStyle(const Ref<TooltipStyle>& style) {
    // A failed ASSERT returns from this helper alone; the test that called it carries on.
    ASSERT_TRUE(style);
    // Walks the style's own key table, so a key added there is checked here without a change to
    // the loop.
    for (const auto& key : TooltipStyle::keys()) {
        SCOPED_TRACE(std::string(key.name));
        const Value& v = (*style).*(key.slot);
        // The numeric keys are recognised by name: an ending in Width or Padding, or exactly
        // borderSize, means -1 is the unset mark. A numeric key named otherwise would be expected
        // to be null, so this test of the name has to grow with it.
        const bool number = key.name.ends_with("Width") || key.name.ends_with("Padding") || key.name == "borderSize";
        if (number)
            EXPECT_EQ(v, Value(-1));
        else
            EXPECT_TRUE(v.isNull());
    }
}

TEST_F(VorUILoadTooltipTest, ATextAloneGivesTheTitleAndTheDefaultsOfTheWholeTooltip) {
    auto record = data("<tooltip text='Hello'/>");
    EXPECT_EQ(text(record, "title"), "Hello");
    EXPECT_EQ(text(record, "body"), "");
    EXPECT_TRUE(record->get("anchor").isNull());
    // The title part is filled in because there is a text to show. Its width still stays -1, so a
    // width of -1 does not by itself mean that the part is missing; the null format, offset and
    // border of the body further down do.
    auto s = styleOf(record);
    EXPECT_EQ(point(s->titleOffset), "0,0");
    EXPECT_EQ(s->titleWidth, Value(-1));
    EXPECT_EQ(colorOf(s->titleFormat), 0xFF000000u) << "opaque black";
    EXPECT_TRUE(s->titleBorder.as<voruda::addons::ui::BorderDef>());
    // Paddings become 0 as soon as there is a tooltip element, where a record read from a null
    // element keeps -1.
    for (const Value* pad : {&s->leftPadding, &s->rightPadding, &s->topPadding, &s->bottomPadding})
        EXPECT_EQ(*pad, Value(0));
    EXPECT_EQ(s->autoSizeHorizontal, Value(true));
    EXPECT_EQ(s->autoSizeVertical, Value(true));
    EXPECT_TRUE(s->bodyFormat.isNull());
    EXPECT_TRUE(s->bodyOffset.isNull());
    EXPECT_TRUE(s->bodyBorder.isNull());
    EXPECT_EQ(s->bodyWidth, Value(-1));
    EXPECT_TRUE(s->background.isNull());
    EXPECT_EQ(s->borderSize, Value(-1));
    EXPECT_TRUE(s->borderColor.isNull());
    EXPECT_TRUE(s->arrow.isNull());
}

// The edge cases of the merge order and of the text parts, each a tooltip under definitions.
TEST_F(VorUILoadTooltipTest, TextPartsFollowTheirDefinitionsAndTheirOwnAttributes) {
    // One row holds definitions, a tooltip read under them and the expected result. Title and body
    // texts are compared in every row; offset, width, colour, font, size and border describe the
    // single part that bodyPart selects.
    struct Case {
        const char* name;
        const char* definitions;
        const char* tooltip;
        const char* title;
        const char* body;
        // Of the title part unless the case is about the body.
        bool bodyPart;
        const char* offset;
        int32_t width;
        uint32_t color;
        const char* fontName;
        int32_t size;
        voruda::text::VorTextBorderStyle border;
    };
    using voruda::text::VorTextBorderStyle;
    // Several rules show in the values. use_def='LOOK' finds id='look', so definition names match
    // regardless of case. In that row the width 70 and the mono font come from the definition,
    // while the title's own x='3' y='4' beats x='9'. A coordinate left out counts as 0, so x='5'
    // alone reads "5,0". Six colour digits gain full alpha: 0x123456 becomes 0xFF123456. A part
    // that names no size gets 8, and one that names no font has an empty font name.
    const Case cases[] = {
        {"the default's title font and colour under a title giving only its text",
         "<default id='tooltip'><title font='serif' color='0xFF00FF00' size='12'/></default>",
         "<tooltip><title text='Hi'/></tooltip>", "Hi", "", false, "0,0", -1, 0xFF00FF00u, "serif", 12,
         VorTextBorderStyle::NONE},
        {"a title's use_def gives its look but not its text or offset",
         "<definition id='look' text='Other' x='9' font='mono' color='0xFF0000FF' width='70' border='outline'/>",
         "<tooltip><title text='Mine' x='3' y='4' use_def='LOOK'/></tooltip>", "Mine", "", false, "3,4", 70,
         0xFF0000FFu, "mono", 8, VorTextBorderStyle::OUTLINE},
        {"a title child wins over the text attribute", "",
         "<tooltip text='Attribute' width='20'><title text='Child' width='60'/></tooltip>", "Child", "", false, "0,0",
         60, 0xFF000000u, "", 8, VorTextBorderStyle::NONE},
        {"an empty body text still sets the body's look", "",
         "<tooltip text='T'><body text='' x='5' width='90' size='14' color='0x123456'/></tooltip>", "T", "", true,
         "5,0", 90, 0xFF123456u, "", 14, VorTextBorderStyle::NONE},
        {"a body without a title", "", "<tooltip><body text='Only body'/></tooltip>", "", "Only body", true, "0,0", -1,
         0xFF000000u, "", 8, VorTextBorderStyle::NONE},
        {"the tooltip's use_def combines with its children",
         "<definition id='tip'><body text='From definition' width='44'/></definition>",
         "<tooltip use_def='tip'><body x='2'/></tooltip>", "", "From definition", true, "2,0", 44, 0xFF000000u, "", 8,
         VorTextBorderStyle::NONE},
        {"the element's own attributes win over the default's",
         "<default id='tooltip' text='Default'><title font='serif' size='20'/></default>",
         "<tooltip><title size='10'/></tooltip>", "Default", "", false, "0,0", -1, 0xFF000000u, "serif", 10,
         VorTextBorderStyle::NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows load into the same layout, so a load has to replace the earlier definitions.
        // The third row shows it: it defines nothing and expects black and no font name, although
        // the first row had made serif and green the default.
        document(c.definitions);
        auto record = data(c.tooltip);
        EXPECT_EQ(text(record, "title"), c.title);
        EXPECT_EQ(text(record, "body"), c.body);
        auto s = styleOf(record);
        EXPECT_EQ(point(c.bodyPart ? s->bodyOffset : s->titleOffset), c.offset);
        EXPECT_EQ(c.bodyPart ? s->bodyWidth : s->titleWidth, Value(c.width));
        auto font = (c.bodyPart ? s->bodyFormat : s->titleFormat).as<FontDef>();
        // This ASSERT ends the whole test, not just the row, so the rows after a missing format
        // are not run.
        ASSERT_TRUE(font);
        EXPECT_EQ(font->format->color, c.color);
        EXPECT_EQ(font->name, c.fontName);
        EXPECT_EQ(font->get_size(), c.size);
        auto border = (c.bodyPart ? s->bodyBorder : s->titleBorder).as<voruda::addons::ui::BorderDef>();
        ASSERT_TRUE(border);
        EXPECT_EQ(border->style, c.border);
    }
}

TEST_F(VorUILoadTooltipTest, TheWholeTooltipsStyleAndAnchor) {
    // The anchor is put together from two elements: its offsets 4 and -2 are the tooltip's own x
    // and y, its sides and flushes come from the anchor child.
    auto record = data(
        "<tooltip x='4' y='-2' background='0xFF203040' border='2' border_color='red' arrow='Tip-Arrow'"
        " auto_size_horizontal='false' pad_left='7.9' pad_right='10%' pad_top='3' pad_bottom='1'>"
        "<anchor x='left' y='bottom' x-flush='right' y-flush='top'/></tooltip>");
    auto s = styleOf(record);
    // Colours are held as signed 32-bit values. 0xFF203040 is above the signed maximum, so the
    // expectation is cast to the negative number with the same bits.
    EXPECT_EQ(s->background, Value(static_cast<int32_t>(0xFF203040u)));
    EXPECT_EQ(s->borderSize, Value(2));
    // A colour name is accepted as well as hex digits; red turns into opaque 0xFFFF0000.
    EXPECT_EQ(s->borderColor, Value(static_cast<int32_t>(0xFFFF0000u)));
    // The arrow name is normalised into an asset path: Tip-Arrow is lower-cased, its hyphen
    // becomes an underscore, and the graphics folder and the .png extension are added.
    EXPECT_EQ(s->arrow, Value("assets/gfx/tip_arrow.png")) << "kept though no such image exists";
    EXPECT_EQ(s->autoSizeHorizontal, Value(false));
    EXPECT_EQ(s->autoSizeVertical, Value(true));
    EXPECT_EQ(s->leftPadding, Value(7)) << "truncated";
    // A percentage is resolved against a length, here one of about 480, since 10% gives 48.
    EXPECT_EQ(s->rightPadding, Value(48));
    EXPECT_EQ(s->topPadding, Value(3));
    EXPECT_EQ(s->bottomPadding, Value(1));
    auto anchor = record->get("anchor").as<voruda::addons::ui::Anchor>();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->x->offset, 4);
    EXPECT_EQ(anchor->y->offset, -2);
    EXPECT_EQ(anchor->x->side, "left");
    EXPECT_EQ(anchor->y->flush, "top");
    EXPECT_TRUE(s->titleFormat.isNull()) << "no text part";

    struct Case {
        const char* xml;
        Value arrow;
        int32_t left, right, top, bottom;
    };
    // A pad_all of 4 overrides pad_left='10', so all four sides are 4. A pad_all of -1 counts as
    // not given: pad_left keeps its 10 and the other sides fall back to 0. An empty arrow stays an
    // empty string and is not turned into a path, and the raw: prefix keeps the name as a path of
    // its own, adding the extension but no folder.
    const Case cases[] = {
        {"<tooltip pad_all='4' pad_left='10'/>", Value(), 4, 4, 4, 4},
        {"<tooltip pad_all='-1' pad_left='10'/>", Value(), 10, 0, 0, 0},
        {"<tooltip arrow=''/>", Value(std::string()), 0, 0, 0, 0},
        {"<tooltip arrow='raw:some/where'/>", Value("some/where.png"), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto style = styleOf(data(c.xml));
        EXPECT_EQ(style->arrow, c.arrow);
        EXPECT_EQ(style->arrow.isNull(), c.arrow.isNull()) << "empty is not none";
        EXPECT_EQ(style->leftPadding, Value(c.left));
        EXPECT_EQ(style->rightPadding, Value(c.right));
        EXPECT_EQ(style->topPadding, Value(c.top));
        EXPECT_EQ(style->bottomPadding, Value(c.bottom));
    }
}

// The manager's start-up asks for the default look with a null element, by name.
TEST_F(VorUILoadTooltipTest, ANullElementReadsTheDefaultDefinitionAlone) {
    // With no definitions loaded there is nothing to read from, yet a record with a style still
    // comes back, so a caller can read its keys without testing for null.
    auto record = ui->_loadTooltipData(nullptr);
    EXPECT_EQ(text(record, "title"), "");
    EXPECT_TRUE(record->get("anchor").isNull());
    expectUnsetStyle(styleOf(record));

    document(
        "<default id='tooltip' background='0xFF111111' pad_all='3'>"
        "<title font='serif' color='0xFFAA0000'/><body width='120'/></default>");
    // The same null request now goes through reflection, with an empty Value as the element. The
    // default's attributes and its title and body children all reach the record, although neither
    // child has a text.
    record = runtime::Reflect::callMethod(self(), "_loadTooltipData", {Value()}).asAnonObject();
    ASSERT_TRUE(record);
    auto s = styleOf(record);
    EXPECT_EQ(s->background, Value(static_cast<int32_t>(0xFF111111u)));
    EXPECT_EQ(s->topPadding, Value(3));
    EXPECT_EQ(colorOf(s->titleFormat), 0xFFAA0000u);
    EXPECT_EQ(s->bodyWidth, Value(120));
}

TEST_F(VorUILoadTooltipTest, TheOtherLoadersAreReachedByName) {
    // Starting from an unset record proves that the values checked below were written by the calls
    // that follow. Both loaders fill the record they are handed, and the style loader must leave
    // the body part alone: the width of 30 is still there after the border of 5 has been read.
    auto record = data("");
    runtime::Reflect::callMethod(self(), "_loadTooltipText",
                                 {Value(element("<body text='By name' width='30'/>")), Value("text"), Value(record)});
    runtime::Reflect::callMethod(self(), "_loadTooltipStyle", {Value(element("<tooltip border='5'/>")), Value(record)});
    EXPECT_EQ(text(record, "body"), "By name");
    EXPECT_EQ(styleOf(record)->bodyWidth, Value(30));
    EXPECT_EQ(styleOf(record)->borderSize, Value(5));
    // A text element of another name fills nothing.
    runtime::Reflect::callMethod(self(), "_loadTooltipText", {Value(element("<note text='x'/>")), Value("text"), Value(record)});
    EXPECT_EQ(text(record, "title"), "");

    auto region = runtime::make<VorUIRegion>(0, 0, 10, 10);
    // This loader takes the widget together with the widget's whole element and looks for the
    // tooltip child itself.
    runtime::Reflect::callMethod(self(), "_loadTooltip",
                                 {Value(region), Value(element("<region><tooltip text='Named'/></region>"))});
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(manager().list.size(), 1u);
    EXPECT_EQ(text(manager().list[0]->data, "title"), "Named");
}

// A widget of the screen's document registers its tooltip with the leaf screen's manager: a
// plain widget through a proxy button, a check box on its own button.
TEST_F(VorUILoadTooltipTest, TooltipsReachTheLeafScreensManager) {
    document("<region id='r' x='20' y='30' width='40' height='10'><tooltip text='Region tip'/></region>"
             "<region id='plain' width='5' height='5'/>");
    // Two regions give one entry, since the second has no tooltip child.
    ASSERT_EQ(manager().list.size(), 1u);
    auto entry = manager().list[0];
    // Both sides are cast to the common base class so that the comparison is one of object
    // identity.
    EXPECT_EQ(entry->get_obj(), std::dynamic_pointer_cast<voruda::VorObject>(ui->getAsset("r")));
    EXPECT_EQ(text(entry->data, "title"), "Region tip");

    auto checkBox = runtime::make<VorUICheckBox>();
    // The check box is built by hand and handed over with its element, so it is not part of the
    // loaded document and the test destroys it itself at the end.
    ui->_loadTooltip(checkBox, element("<checkbox><tooltip text='Check tip'/></checkbox>"));
    ASSERT_EQ(manager().list.size(), 2u);
    // A plain widget is recorded as the entry's object, as the region was above; for the check box
    // that field stays empty and the entry's button is the check box's own.
    EXPECT_FALSE(manager().list[1]->get_obj()) << "a button needs no proxy";
    EXPECT_EQ(std::dynamic_pointer_cast<voruda::VorObject>(manager().list[1]->get_btn()),
              std::dynamic_pointer_cast<voruda::VorObject>(checkBox->button));
    // The manager shows it when the pointer rests on the check box's button.
    EXPECT_EQ(manager().findThing(checkBox->button), 1);
    checkBox->destroy();
}

// A layout's tooltips go to the manager of the screen that owns it, whatever stands in front;
// a layout no screen owns gives them to the leaf screen's, and without either nothing is
// registered.
TEST_F(VorUILoadTooltipTest, TooltipsGoToTheOwningScreenElseTheLeafScreen) {
    auto region = runtime::make<VorUIRegion>(0, 0, 10, 10);
    const auto tip = element("<region><tooltip text='tip'/></region>");

    // No tooltip child.
    ui->_loadTooltip(region, element("<region><title text='x'/></region>"));
    EXPECT_TRUE(manager().list.empty());

    // A plain sub-state in front, no leaf UI state: the layout's own screen takes it, and a
    // layout of nobody's gives it to nobody.
    screen->openSubState(runtime::make<voruda::VorSubState>());
    // The step comes between the request for the sub-state and the check of the leaf, so the
    // sub-state is in place when the leaf is looked up. Closing it below follows the same order.
    step();
    ASSERT_FALSE(UI::getLeafUIState());
    // No screen owns this layout, so where its tooltips go depends entirely on which state is the
    // leaf at the time of the call. The same call is made twice, with and without the sub-state in
    // front, and gives opposite results.
    auto ownerless = runtime::make<UI>();
    auto elsewhere = runtime::make<VorUIRegion>(0, 0, 10, 10);
    ownerless->_loadTooltip(elsewhere, tip);
    EXPECT_TRUE(manager().list.empty());
    ui->_loadTooltip(region, tip);
    EXPECT_EQ(manager().list.size(), 1u);
    // Emptied so that the index 0 expected below can only be the entry added after the sub-state
    // has closed.
    manager().clear();
    screen->closeSubState();
    step();
    ASSERT_TRUE(UI::getLeafUIState());
    ownerless->_loadTooltip(elsewhere, tip);
    EXPECT_EQ(manager().findThing(elsewhere), 0) << "the leaf screen's";
    manager().clear();
    ownerless->destroy();

    // The leaf without a manager.
    auto kept = screen->tooltips;
    // The local reference keeps the manager alive while the screen has none. It must be put back
    // before the next use of manager(), which dereferences it.
    screen->tooltips = nullptr;
    ui->_loadTooltip(region, tip);
    screen->tooltips = kept;
    EXPECT_TRUE(manager().list.empty());

    // Repeating the call with the manager restored shows that the missing manager, and not the
    // region or the element, kept the list empty.
    ui->_loadTooltip(region, tip);
    EXPECT_EQ(manager().list.size(), 1u);
}

// A colour that is no colour stops the load with U's parse text; the tooltip goes nowhere.
TEST_F(VorUILoadTooltipTest, BadColoursFailTheLoadAndRegisterNothing) {
    // Each pair is a tooltip and the colour text that the error must quote unchanged. The bad
    // colour sits in turn on the tooltip, on its title or on its body, as a text colour,
    // background or border colour.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<tooltip background='nocolour'/>", "nocolour"},
        {"<tooltip border_color='0xzz'/>", "0xzz"},
        {"<tooltip text='t' color='12345'/>", "12345"},
        {"<tooltip><title text='t' color='bad'/></tooltip>", "bad"},
        {"<tooltip><body color='#ggg'/></tooltip>", "#ggg"},
        {"<tooltip><title text='t' border_color='wrong'/></tooltip>", "wrong"},
    };
    for (const auto& [tooltip, bad] : cases) {
        SCOPED_TRACE(tooltip);
        // Every tooltip is tried twice, by reading the record directly and by loading it for a
        // widget. The second way must also leave the manager empty, so the record has to be read
        // completely before anything is registered.
        EXPECT_EQ(errorOf([&] { data(tooltip); }), "U.parseHex() unable to parse hex String " + bad);
        auto region = runtime::make<VorUIRegion>(0, 0, 10, 10);
        EXPECT_EQ(errorOf([&] { ui->_loadTooltip(region, element("<region>" + tooltip + "</region>")); }),
                  "U.parseHex() unable to parse hex String " + bad);
        EXPECT_TRUE(manager().list.empty());
    }
    // In a document the load stops at that widget.
    EXPECT_EQ(errorOf([&] {
                  document("<region id='first'/><region id='bad'><tooltip background='nocolour'/></region>"
                           "<region id='after'/>");
              }),
              "U.parseHex() unable to parse hex String nocolour");
    // A failed load is not rolled back: the region before the bad one can still be found, and the
    // one after it was never created.
    EXPECT_TRUE(ui->getAsset("first"));
    EXPECT_FALSE(ui->getAsset("after"));
    EXPECT_TRUE(manager().list.empty());
    // A default definition with a bad colour fails every tooltip under it.
    document("<default id='tooltip'><title color='nope'/></default>");
    // Loading the bad default succeeded, because its colour is not parsed until a tooltip is read
    // under it. A mistake in a default therefore shows up at the first tooltip, not at the
    // definition.
    EXPECT_EQ(errorOf([&] { data("<tooltip><title text='t'/></tooltip>"); }),
              "U.parseHex() unable to parse hex String nope");
}

// The manager's start-up on a real screen: the look of "default:tooltip" when the document
// defines one, the constructor's own look otherwise.
TEST_F(VorUILoadTooltipTest, TheManagerTakesItsDefaultStyleFromTheDefaultDefinition) {
    layouts->layouts["assets/xml/tipped.xml"] =
        "<data><default id='tooltip' background='0xFF224466' border='3' pad_all='6'>"
        "<title font='serif' color='0xFFFFFF00'/></default></data>";
    layouts->layouts["assets/xml/untipped.xml"] = "<data><region id='r' width='4' height='4'/></data>";
    // A manager built without a screen has the constructor's look and serves as the reference for
    // the second screen.
    const auto fresh = runtime::make<VorUITooltipManager>(nullptr, nullptr);

    auto tipped = runtime::make<testsupport::RecordingUIScreen>();
    // The id selects the document by its name under assets/xml, so it has to be set before the
    // screen is shown.
    tipped->_xml_id = "tipped";
    show(tipped);
    auto style = tipped->tooltips->defaultStyle;
    ASSERT_TRUE(style);
    EXPECT_EQ(style->background, Value(static_cast<int32_t>(0xFF224466u)));
    EXPECT_EQ(style->borderSize, Value(3));
    EXPECT_EQ(style->leftPadding, Value(6));
    EXPECT_EQ(colorOf(style->titleFormat), 0xFFFFFF00u);
    // The manager's tooltip must hold this very style, not merely one with equal values.
    EXPECT_EQ(tipped->tooltips->tooltip->style, style);

    auto untipped = runtime::make<testsupport::RecordingUIScreen>();
    untipped->_xml_id = "untipped";
    show(untipped);
    // Proves that the document was really loaded, so the constructor's look below comes from the
    // lack of a default and not from a layout that was not found.
    ASSERT_TRUE(untipped->_ui->getAsset("r"));
    style = untipped->tooltips->defaultStyle;
    ASSERT_TRUE(style);
    for (const auto& key : TooltipStyle::keys()) {
        SCOPED_TRACE(std::string(key.name));
        const Value& got = (*style).*(key.slot);
        const Value& want = (*fresh->defaultStyle).*(key.slot);
        // Each manager has style objects of its own, so these are compared by class name; numbers,
        // strings and nulls are compared by value.
        if (got.isObject())
            EXPECT_EQ(got.asObject()->classInfo().name(), want.asObject()->classInfo().name());
        else
            EXPECT_EQ(got, want);
    }
    fresh->destroy();
}

// A document's tooltip on the headless stage (game scale 2), shown in the look of the
// document's "default:tooltip": its background field inside a border of its colour and size.
TEST_F(VorUILoadTooltipTest, ADocumentsTooltipShowsInTheDefaultLook) {
    layouts->layouts["assets/xml/shown.xml"] =
        "<data><default id='tooltip' background='0xFF224466' border='2' border_color='0xFFFF0000'/>"
        "<region id='r' x='40' y='60' width='50' height='20'><tooltip text='Look'/></region></data>";
    auto shown = runtime::make<testsupport::RecordingUIScreen>();
    shown->_xml_id = "shown";
    show(shown);
    auto& m = *shown->tooltips;
    // The tooltip carries nothing but a text, so the background and border seen later must come
    // from the default definition.
    ASSERT_EQ(m.list.size(), 1u);
    // The pointer rests on the region past the manager's delay.
    pointer(60, 70);
    // The loop is capped at 20 steps, so a tooltip that never appears fails the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 20 && !m.isVisible(); ++i) step();
    ASSERT_TRUE(m.isVisible());
    auto frame = headless->render();
    auto png = frame->encodePng();
    // The picture goes to the test directory and is not read back; the checks below take their
    // pixels from the frame itself.
    std::ofstream(testsupport::makeTestDir("load-tooltip") + "/tooltip.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const auto& tip = *m.tooltip;
    ASSERT_TRUE(tip._titleText);
    EXPECT_EQ(tip._titleText->get_text(), "Look");
    const int bx = static_cast<int>(tip._bkg->x), by = static_cast<int>(tip._bkg->y);
    const int bw = static_cast<int>(tip._bkg->get_width()), bh = static_cast<int>(tip._bkg->get_height());
    // With a border of 2 on each side, a width above 6 leaves at least three columns of field, so
    // the probes below cannot land on the opposite border. The same holds for the height.
    ASSERT_GT(bw, 6);
    ASSERT_GT(bh, 6);
    // At scale 2 a game pixel covers a block of 2 by 2 in the frame, and this reads the lower
    // right one: game pixel (10, 20) is frame pixel (21, 41).
    auto at = [&](int x, int y) { return frame->getPixel32(2 * x + 1, 2 * y + 1); };
    // The first two points are the outer and inner ring of the two-pixel border at the top left
    // corner; the others lie on the last column and the last row.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{bx, by}, {bx + 1, by + 1}, {bx + bw - 1, by + bh - 2},
                                                                {bx + bw / 2, by + bh - 1}}) {
        EXPECT_EQ(at(x, y), 0xFFFF0000u) << "border " << x << "," << y;
    }
    // These are the lower corners of the field, directly inside the border. For a width of 20 the
    // columns 18 and 19 are border, so 17, which is bw - 3, is the last field column, and column 2
    // is the first.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{bx + bw - 3, by + bh - 3}, {bx + 2, by + bh - 3}}) {
        EXPECT_EQ(at(x, y), 0xFF224466u) << "field " << x << "," << y;
    }
}

TEST_F(VorUILoadTooltipTest, CursorListsFindTheirWidgetsHereAndInTheParents) {
    document("<region id='a' width='4' height='4'/><region id='b' width='4' height='4'/>"
             "<region id='c' width='4' height='4'/>"
             "<cursor><list ids='a,missing,c'/><list ids='b'/></cursor>"
             "<cursor><list ids=''/><list ids='nothing,A'/></cursor>"
             "<cursor/>");
    ASSERT_TRUE(ui->cursorLists);
    // Four list elements give four groups in document order, across cursor elements. Unknown ids
    // are dropped from their group, and a group with nothing left stays as an empty one. The id
    // 'A' does not find widget a, unlike use_def, which ignores case.
    const std::vector<std::vector<UI::WidgetRef>> expected = {
        {ui->getAsset("a"), ui->getAsset("c")}, {ui->getAsset("b")}, {}, {}};
    EXPECT_EQ(*ui->cursorLists, expected) << "empty lists kept; names as written";

    // Its own widgets come first, then its parents'.
    auto nested = ui->createUI(nullptr);
    nested->load(element("<data><region id='b' width='2' height='2'/></data>"));
    // This makes a chain of three: inner has no widgets, its parent nested has its own b, and the
    // document's layout above that has a, b and c.
    auto inner = runtime::make<UI>(nullptr, nested, nested);
    inner->load(element("<data/>"));
    // Without a cursor element the lists are null rather than empty, so code reading them has to
    // test for null first.
    EXPECT_FALSE(inner->cursorLists);
    runtime::Reflect::callMethod(Value(std::static_pointer_cast<runtime::Object>(inner)), "_loadCursor",
                                 {Value(element("<cursor><list ids='b,a,zz'/></cursor>"))});
    ASSERT_TRUE(inner->cursorLists);
    // The nearest layout wins: b is taken from nested although the outer layout has one too, a is
    // found two levels up, and zz is dropped.
    EXPECT_EQ(*inner->cursorLists,
              (std::vector<std::vector<UI::WidgetRef>>{{nested->getAsset("b", false), ui->getAsset("a")}}));
    // Makes sure the two widgets named b are different objects; otherwise the comparison above
    // could not tell which layout was searched first.
    EXPECT_NE(nested->getAsset("b", false), ui->getAsset("b"));
    // Lists add up over cursor elements, and a cursor without lists makes none.
    inner->_loadCursor(element("<cursor><list ids='c'/></cursor>"));
    EXPECT_EQ(inner->cursorLists->size(), 2u);
    auto bare = runtime::make<UI>(nullptr, nested, nested);
    bare->_loadCursor(element("<cursor><item ids='a'/></cursor>"));
    EXPECT_FALSE(bare->cursorLists);
    // The two child layouts are destroyed before the parent they search.
    inner->destroy();
    bare->destroy();
    nested->destroy();

    // A nested layout of the document finds its parents' widgets.
    document("<region id='a' width='4' height='4'/>"
             "<layout id='inner'><region id='d' width='2' height='2'/><cursor><list ids='d,a'/></cursor></layout>");
    auto loaded = std::dynamic_pointer_cast<UI>(ui->getAsset("inner"));
    ASSERT_TRUE(loaded);
    // The lists belong to the nested layout whose element holds the cursor, even though one of the
    // widgets in them lives in the parent.
    ASSERT_TRUE(loaded->cursorLists);
    EXPECT_EQ(*loaded->cursorLists,
              (std::vector<std::vector<UI::WidgetRef>>{{loaded->getAsset("d", false), ui->getAsset("a")}}));
}

}  // namespace
