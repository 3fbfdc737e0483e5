/*
 * Exercises the loading of a VorUI from an XML layout document and checks what the load leaves
 * behind. The fixture's file() registers asset documents by name and load() builds a layout from a
 * string, with a recording owner unless its second argument is false. The tests then compare the
 * layout's maps, its member list and its remaining XML with the requests and events the owner
 * recorded and the warnings gathered. Owner and warnings live as long as the test, so a test that
 * loads several documents clears them before a load whose records it counts.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "runtime/XmlError.h"
#include "tests/support/TestDir.h"
#include "tests/voruda/addons/ui/DocumentFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUIState.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::layoutElement;
using ::testing::HasSubstr;
using voruda::addons::ui::U;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIGroup;
using voruda::addons::ui::VorUIRegion;

namespace {

// Two readers over the fixture: memberNames shows the order in which things were added,
// childrenNamed shows which elements the load left in the document.
class VorUIDocumentTest : public testsupport::DocumentFixture {
protected:
    // The member list of a group, as the names of its widgets ("?" for an unnamed one).
    static std::vector<std::string> memberNames(VorUIGroup& group) {
        // Stays empty when the group has no member list, so an empty result doesn't tell a missing
        // list from an empty one.
        std::vector<std::string> names;
        if (auto members = group.get_members())
            for (const auto& m : *members) {
                // The "?" stands for a member that is no IVorUIWidget at all; a widget whose name
                // is empty gives the empty string instead.
                auto widget = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(m);
                names.push_back(widget ? widget->get_name() : "?");
            }
        return names;
    }
    // How many children of the document's root bear the name.
    static int childrenNamed(const Ref<VorUI>& ui, const std::string& name) {
        // Read after a load, since the load itself takes some elements out of the document and
        // leaves others in place.
        return static_cast<int>(ui->_data->x().elementsNamed(name).size());
    }
};

// The document is written backwards on purpose: users come before the definition, default,
// variable and group they need. A loader working in document order would leave "first" without its
// width, height and group.
TEST_F(VorUIDocumentTest, ThePassesRunInTheirOrderWhateverTheDocumentOrder) {
    // The definition and its user come from the same injected file, so the file's content must be
    // in place before the definitions are read.
    file("extra", "<data><definition id='injected' w='5'/><probe id='late' use_def='injected'/></data>");
    // The elements that reach the owner are, in this order, "first", "conditional", the variable,
    // the point size, the capitalised definition, "upper" and the injected "late". The group, the
    // lower-case definition and the default cause no request.
    auto ui = load(
        "<data>"
        "<probe id='first' use_def='wide' group='g' tags='a, b'/>"
        "<load_if variable='mode==on'><probe id='conditional'/></load_if>"
        "<group id='g'/>"
        "<variable id='mode' value='on'/>"
        "<definition id='wide' w='40'/>"
        "<default id='probe' h='7'/>"
        "<point_size value='2'/>"
        "<Definition id='capital'/>"
        "<PROBE id='upper'/>"
        "<inject name='extra'/>"
        "</data>");
    // Definitions, defaults, variables and the injected file were read before any widget.
    EXPECT_EQ(widthOf(ui->getAsset("first")), 40);
    // The height comes from the default, which stands after the probe in the document.
    EXPECT_EQ(heightOf(ui->getAsset("first")), 7);
    // The block's test reads a variable that is declared only further down.
    EXPECT_TRUE(ui->getAsset("conditional"));
    EXPECT_EQ(widthOf(ui->getAsset("late")), 5);
    EXPECT_EQ(ui->_pointX, 2);
    // The passes match names as written, the table lower-cased.
    EXPECT_EQ(owner->requestNames(),
              (std::vector<std::string>{"ui_get:probe", "ui_get:probe", "ui_get:variable", "ui_get:point_size",
                                        "ui_get:definition", "ui_get:probe", "ui_get:probe"}));
    // "Definition" with a capital is passed over by the definitions' pass and so ends up as the
    // fifth request, as an ordinary element.
    EXPECT_FALSE(ui->getDefinition("capital"));
    EXPECT_TRUE(ui->getAsset("upper"));
    // The screen first, then the groups, then the widgets; the group holds its widget.
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"screen", "g", "conditional", "upper", "late"}));
    ASSERT_TRUE(ui->getGroup("g"));
    EXPECT_EQ(memberNames(*ui->getGroup("g")), std::vector<std::string>{"first"});
    // Tags split at the commas, blanks kept.
    ASSERT_TRUE(ui->getAssetsWithTag(" b"));
    // The tag is " b" with its leading blank, since 'a, b' is cut at the comma and not trimmed.
    EXPECT_EQ(ui->getAssetsWithTag(" b")->front(), ui->getAsset("first"));
    EXPECT_FALSE(ui->getAssetsWithTag("b"));
    // One event for the whole document: the injected file is merged into the load and sends none
    // of its own.
    EXPECT_EQ(owner->events, std::vector<std::string>{"finish_load"});
    EXPECT_TRUE(ui->_postLoaded);
}

// The index of a nested layout holds only its own assets; a name it lacks is looked up in the
// layout above. The screen region therefore exists once, and moving it in the root is seen by the
// layouts inside.
TEST_F(VorUIDocumentTest, TheRootMakesTheScreenRegionAndANestedLayoutFindsItThroughItsParent) {
    // Even an empty document yields the region, at the full size expected below, 480 by 270.
    auto plain = load("<data/>");
    auto screen = std::dynamic_pointer_cast<VorUIRegion>(plain->getAsset("screen"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->get_name(), "screen");
    EXPECT_EQ(std::vector<double>({screen->x, screen->y, screen->get_width(), screen->get_height()}),
              std::vector<double>({0, 0, 480, 270}));

    // The records of the first load are dropped so that the indexes into requests and eventSenders
    // below count from the second document.
    owner->requests.clear();
    owner->events.clear();
    owner->eventSenders.clear();
    auto ui = load(
        "<data><screen_override x='10' y='20' width='100' height='50%'/>"
        "<layout name='Inner' x='5' y='6'><probe id='p' w='3' h='4'/></layout>"
        "</data>");
    // The override changes the region rather than adding another. A height of 50% is taken of the
    // screen's 270 and gives 135.
    auto moved = ui->getAsset("screen");
    EXPECT_EQ(std::vector<double>({moved->get_x(), moved->get_y(), moved->get_width(), moved->get_height()}),
              std::vector<double>({10, 20, 100, 135}));
    // The layout is written as 'Inner' but is found, and named, in lower case.
    auto inner = std::dynamic_pointer_cast<VorUI>(ui->getAsset("inner"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->name, "inner");
    EXPECT_FALSE(inner->_asset_index->contains("screen")) << "only the root makes one";
    EXPECT_EQ(inner->getAsset("screen"), moved);
    auto p = inner->getAsset("p");
    ASSERT_TRUE(p);
    // The probe gives no position, so it lands at the position of the layout that holds it, 5 and
    // 6.
    EXPECT_EQ(std::vector<double>({p->get_x(), p->get_y()}), std::vector<double>({5, 6}));
    // Requests climb to the owner with the nested layout as their sender; its own finish_load
    // comes first.
    EXPECT_EQ(owner->requestNames(),
              (std::vector<std::string>{"ui_get:screen_override", "ui_get:probe"}));
    // Request 0 is the root's screen_override, so request 1 is the probe inside the nested layout.
    EXPECT_EQ(owner->requests[1].sender.asObject(), inner);
    EXPECT_EQ(owner->events, (std::vector<std::string>{"finish_load", "finish_load"}));
    EXPECT_EQ(owner->eventSenders[0].asObject(), inner);
    EXPECT_EQ(owner->eventSenders[1].asObject(), ui);
}

// An inject is replaced by the children of the injected file's root, in their order, and the
// elements around it keep their places.
TEST_F(VorUIDocumentTest, InjectedContentStandsWhereTheInjectStood) {
    // The text between the two probes belongs to the file, and the expected document below shows
    // that only elements are carried over; the letters a to d of the outer document stay.
    file("two", "<data><probe id='t1'/>text<probe id='t2'/></data>");
    file("again", "<data><probe id='g1'/><inject name='two'/></data>");
    auto ui = load("<data>a<probe id='one'/>b<inject name='two'/>c<inject name='again'/>d</data>");
    EXPECT_EQ(ui->_data->x().toString(),
              "<data>a<probe id=\"one\"/>b<probe id=\"t1\"/><probe id=\"t2\"/>c<probe id=\"g1\"/><probe id=\"t1\"/>"
              "<probe id=\"t2\"/>d</data>");
    // The probes of "two" appear twice, once through the direct inject and once through "again".
    // Members are not merged by name.
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"screen", "one", "t1", "t2", "g1", "t1", "t2"}));
    // Using one file twice is no cycle: "two" is refused only if it is already among the files
    // that led to the inject.
    EXPECT_TRUE(warnings.empty());
}

// An inject can be refused for a cycle, for depth or for number, or its file may not exist. In
// each case the element leaves the document, what was loaded before it stays, and the probe after
// it still loads.
TEST_F(VorUIDocumentTest, RefusedAndMissingInjectsAreTakenOutAndLoadingGoesOn) {
    file("self", "<data><probe id='s'/><inject name='self'/></data>");
    file("a", "<data><probe id='a'/><inject name='b'/></data>");
    file("b", "<data><probe id='b'/><inject name='a'/></data>");
    // Each file brings a probe of its own number and injects the next. deep17 is the one refused,
    // so its inject of deep18, which is not registered, is never reached.
    for (int i = 1; i <= 17; ++i)
        file("deep" + std::to_string(i),
             "<data><probe id='d" + std::to_string(i) + "'/><inject name='deep" + std::to_string(i + 1) + "'/></data>");
    file("tiny", "<data><probe id='tiny'/></data>");
    // One inject more than a load takes, so that exactly the last one is refused.
    std::string many;
    for (int i = 0; i < 257; ++i) many += "<inject name='tiny'/>";
    struct Case {
        std::string inject;
        std::vector<std::string> loaded;
        std::string warning;  // empty: none
    };
    // The bracketed chain in a warning begins with "the document" and ends with the refused file.
    // For "self" that is the document, self, and self again.
    const std::vector<Case> cases = {
        {"<inject name='self'/>", {"s"}, "(the document > self > self): its file is already in the chain"},
        {"<inject name='a'/>", {"a", "b"}, "(the document > a > b > a): its file is already in the chain"},
        {"<inject name='deep1'/>", {"d1", "d16"}, "> deep16 > deep17): it is more than 16 files deep"},
        {many, {"tiny"}, "(the document > tiny): it comes after the 256th inject of one load"},
        {"<inject name='nowhere'/>", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inject.substr(0, 40));
        warnings.clear();
        owner->events.clear();
        auto ui = load("<data>" + c.inject + "<probe id='after'/></data>");
        // Only the ends of a chain are listed: d1 and d16 show that sixteen files were taken.
        for (const auto& name : c.loaded) EXPECT_TRUE(ui->getAsset(name)) << name;
        EXPECT_FALSE(ui->getAsset("d17"));
        EXPECT_TRUE(ui->getAsset("after"));
        // Refused and missing injects are taken out as well; a leftover would be handled as an
        // ordinary element by the later passes.
        EXPECT_EQ(childrenNamed(ui, "inject"), 0);
        EXPECT_EQ(owner->events, std::vector<std::string>{"finish_load"});
        // A file that isn't found is passed over in silence; only a refusal is worth a warning.
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings.empty());
        } else {
            // One refusal gives one warning, and the assert keeps the index below valid.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_THAT(warnings[0], HasSubstr(c.warning));
            EXPECT_THAT(warnings[0], HasSubstr("Warning: VorUI.load refuses the inject"));
        }
    }
    // 256 injects were taken: every one placed its probe.
    auto ui = load("<data>" + many + "</data>");
    // One screen region plus 256 probes of the same name. The member list is counted because the
    // asset index would show a single "tiny".
    EXPECT_EQ(memberNames(*ui).size(), 1u + 256u);
}

// A layout document is bounded in bytes and elements, as one file and as one load with the
// files it injects and includes. The bounds are shown with files of elements that build no
// widget (the children of a mode), so that reaching them costs only the reading.
std::string documentBoundFile(std::size_t elements) {
    // The root and the mode count among the elements.
    std::string text = "<data><mode id='m'>";
    // Four bytes for each "<x/>" and sixteen spare, enough for the fourteen of the closing tags,
    // so a text of tens of thousands of elements is built without regrowing.
    text.reserve(text.size() + elements * 4 + 16);
    // Starts at 2 for the root and the mode. With elements = 5 it writes three children, making
    // five in all.
    for (std::size_t i = 2; i < elements; ++i) text += "<x/>";
    return text + "</mode></data>";
}

// Checks the two bounds at three levels: one file read through U::xml, the sum of files within one
// load, and a document handed over in memory. A text exactly at the element bound must still be
// accepted, and a refusal must leave the load running to its end.
TEST_F(VorUIDocumentTest, ADocumentBeyondItsBoundsIsRefusedWithItsFileAndTheBound) {
    using voruda::addons::ui::U;
    // The bounds are taken from U for building the texts, while the expected warnings spell them
    // out as 50000 and 8388608. Changing a constant means changing those texts too.
    const std::size_t bound = U::kMaxDocumentElements;
    file("full", documentBoundFile(bound));
    file("over", documentBoundFile(bound + 1));
    // Two elements and a very long comment, so that only the byte bound can be the reason for the
    // refusal.
    std::string longText = "<data><probe id='long'/><!--";
    longText.append(U::kMaxDocumentBytes, '-');
    file("long", longText + "--></data>");
    // Each takes more than half of what one load may hold.
    file("half", documentBoundFile(bound / 2 + 10));
    // Two of these pass the byte bound with only a few elements. Two of "half" make 2 x 25010 =
    // 50020 elements while staying far below the byte bound, so each case meets a single limit.
    file("bulk", "<data><probe id='bulk'/><!--" + std::string(U::kMaxDocumentBytes / 2 + 10, '-') + "--></data>");

    // The warning names the real length, which is the bound plus the text around the dashes, so it
    // is read back from the registered document.
    const std::string longLength = std::to_string(layouts->layouts["assets/xml/long.xml"].size());
    struct FileCase {
        const char* name;
        bool read;
        std::string warning;  // empty: none
    };
    const FileCase files[] = {
        {"full", true, ""},
        {"over", false, "Warning: the layout document assets/xml/over.xml is refused: it holds more than the bound of "
                        "50000 elements"},
        {"long", false, "Warning: the layout document assets/xml/long.xml is refused: it is " + longLength +
                            " bytes long, more than the bound of 8388608 bytes"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // The result converts to false when the document was refused; the warning has been given
        // by then.
        U::XmlResult found = U::xml(c.name);
        EXPECT_EQ(bool(found), c.read);
        if (!c.warning.empty()) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
    // The count covers the root and the mode as well as the children, which is why the helper
    // leaves room for them.
    EXPECT_EQ(U::xml("full").elements, bound);

    // One load: the second file that would pass a bound is refused, and the load goes on.
    struct LoadCase {
        std::string document;
        std::string warning;
        const char* kept;  // what the first file brought
    };
    // Injects and includes draw on the same account. In the last case the file is first injected
    // and then included, and the second reading is what passes the bound of bytes.
    const std::vector<LoadCase> loads = {
        {"<data><inject name='half'/><inject name='half'/><probe id='after'/></data>",
         "Warning: VorUI.load refuses the inject \"half\" (the document > half): the document would hold more than "
         "the bound of 50000 elements",
         "m"},
        {"<data><include name='half'/><include name='half'/><probe id='after'/></data>",
         "Warning: VorUI.load refuses the include \"half\": the document would hold more than the bound of 50000 "
         "elements",
         ""},
        {"<data><inject name='bulk'/><include name='bulk'/><probe id='after'/></data>",
         "Warning: VorUI.load refuses the include \"bulk\": the files of the document would come to more than the "
         "bound of 8388608 bytes",
         "bulk"},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.document);
        warnings.clear();
        owner->events.clear();
        auto ui = load(c.document);
        // Comparing the whole list also shows that the first file was accepted without a warning.
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        EXPECT_TRUE(ui->getAsset("after"));
        // An include brings no modes or widgets into the layout, so the middle case has nothing to
        // look up and leaves kept empty.
        if (std::string(c.kept) == "m") {
            EXPECT_TRUE(ui->getMode("m"));
        }
        if (std::string(c.kept) == "bulk") {
            EXPECT_TRUE(ui->getAsset("bulk"));
        }
        // A refused file doesn't stop the load from being reported as finished, and it is reported
        // once.
        EXPECT_EQ(owner->events, std::vector<std::string>{"finish_load"});
    }

    // A document made in memory is held to the same bound.
    warnings.clear();
    owner->events.clear();
    auto ui = load(documentBoundFile(bound + 1));
    EXPECT_EQ(warnings, std::vector<std::string>{"Warning: VorUI.load refuses the document: it holds more than the "
                                                 "bound of 50000 elements"});
    // The document is refused as a whole, not cut off at the bound: even the mode at its start is
    // missing, though finish_load is still sent.
    EXPECT_FALSE(ui->getMode("m"));
    EXPECT_EQ(owner->events, std::vector<std::string>{"finish_load"});
    // The same text with one element fewer loads, so the bound itself is allowed.
    EXPECT_TRUE(load(documentBoundFile(bound))->getMode("m"));
}

// Injects are bounded once for the whole load: nested layouts and tab-menu pages go on with
// the count and the chain of the element they were made from.
TEST_F(VorUIDocumentTest, NestedLayoutsAndPagesShareTheirDocumentsInjectBoundAndChain) {
    // Twelve files of a nested layout injecting the next twice, and a leaf: 2^13 - 1 files.
    for (int i = 1; i <= 12; ++i) {
        // With no bound the files taken in would be 1 + 2 + 4 and so on up to 4096 leaves, 8191
        // together. No chain is longer than 13 files, so the depth limit never applies and only
        // the count can stop it.
        const std::string next = "<inject name='fan" + std::to_string(i + 1) + "'/>";
        file("fan" + std::to_string(i), "<data><layout>" + next + next + "</layout></data>");
    }
    file("fan13", "<data><probe id='leaf'/></data>");
    // The file injects itself from inside a nested layout. If that layout began a chain of its
    // own, the repeat would look like a first use.
    file("nest", "<data><probe id='n'/><layout><inject name='nest'/></layout></data>");
    // The same cycle through a tab-menu page: the group inside the menu injects the file the menu
    // came from.
    file("page", "<data><tab_menu id='m' back_type='region'><group name='p'><probe id='p'/><inject name='page'/>"
                 "</group></tab_menu></data>");
    const struct {
        std::string name;
        std::string warning;
    } cases[] = {
        {"fan1", "): it comes after the 256th inject of one load"},
        {"nest", "(the document > nest > nest): its file is already in the chain"},
        {"page", "(the document > page > page): its file is already in the chain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // The number of requests is part of the sum checked below, so it must belong to this load
        // alone.
        owner->requests.clear();
        auto ui = load("<data><inject name='" + c.name + "'/></data>");
        // Every nested layout, page and probe comes from one injected file.
        int layouts = 0;
        // Held in a std::function because the lambda calls itself by name to walk down the member
        // lists.
        std::function<void(VorUIGroup&)> count = [&](VorUIGroup& group) {
            if (auto members = group.get_members())
                for (const auto& m : *members)
                    if (auto inner = std::dynamic_pointer_cast<VorUIGroup>(m)) {
                        // Counts the layouts within the document, not the outermost one, whose
                        // members the walk starts from.
                        if (std::dynamic_pointer_cast<VorUI>(inner)) ++layouts;
                        count(*inner);
                    }
        };
        count(*ui);
        // Since each counted thing needs an injected file, their sum can't pass 256 if the count
        // is shared. A count restarted in each nested layout would let the fan run far beyond it.
        EXPECT_LE(layouts + static_cast<int>(owner->requests.size()), 256);
        // Shows that something nested was really built; with nothing loaded the upper limit would
        // hold without proving anything.
        EXPECT_GE(layouts, 1);
        ASSERT_FALSE(warnings.empty());
        for (const auto& w : warnings) EXPECT_THAT(w, HasSubstr(c.warning));
        // At most 256 files are taken and none holds more than two injects, so no more than 512
        // can be refused. Refused injects lead no further.
        EXPECT_LE(warnings.size(), 512u);
    }
}

// A name from a document is looked up as an asset, not opened as a path. The test offers absolute,
// "raw:" and "../" names for an inject, an include and a screen's own layout, and none may bring
// in the "leaked" entries.
TEST_F(VorUIDocumentTest, NamesFromDocumentsReachFilesOnlyAsAssetIds) {
    // A real file that a path of its own would open.
    const std::string dir = testsupport::makeTestDir("VorUIDocumentTest");
    // Written to disk, unlike the documents given to file(), so an absolute path would find
    // something if it were opened.
    platform::sys::FileSystem::saveContent(dir + "/outside.xml",
                                           "<data><definition id='leaked'/><probe id='leaked'/></data>");
    // The counterpart among the assets: "../xml/inside" and "raw:inside" would reach it if the
    // name were normalised or its prefix stripped.
    file("inside", "<data><definition id='leaked'/><probe id='leaked'/></data>");
    for (const std::string& name : {dir + "/outside", "raw:" + dir + "/outside", std::string("../xml/inside"),
                                    std::string("raw:inside")}) {
        SCOPED_TRACE(name);
        // Tries both ways in at once: a probe or definition could leak through the inject, the
        // definition through the include as well.
        auto ui = load("<data><inject name='" + name + "'/><include name='" + name + "'/></data>");
        EXPECT_FALSE(ui->getAsset("leaked"));
        EXPECT_FALSE(ui->getDefinition("leaked"));
        EXPECT_TRUE(warnings.empty());

        auto screen = make<testsupport::RecordingUIScreen>();
        // Has to be set before create(), which looks for the layout under this id.
        screen->_xml_id = name;
        screen->create();
        EXPECT_TRUE(screen->events.empty()) << "nothing found, nothing loaded";
        // The screen still has its layout object, but load was not run on it, so the maps were
        // never made.
        EXPECT_FALSE(screen->_ui->_asset_index);
        // This differs from an inject or include, for which a missing file gives no warning.
        ASSERT_EQ(warnings.size(), 1u) << "a layout not found is named";
        EXPECT_NE(warnings[0].find(name), std::string::npos) << warnings[0];
        // The next name begins by expecting that its inject and include give no warning, so this
        // one must not remain.
        warnings.clear();
        screen->destroy();
    }
}

// A definition is sought in the layout itself, then in its includes, and for a nested layout in
// the parent with the parent's includes. Defaults from an include are taken too, but the
// document's own default for the same kind replaces them.
TEST_F(VorUIDocumentTest, IncludesGiveDefinitionsAfterThisLayoutsAndItsParentsAndTheirDefaults) {
    // "mine" and the default for solid are given here and in the document with different values,
    // so the result shows which one was used. "shared" and the default for probe exist only here.
    file("inc",
         "<data><definition id='shared' w='11'/><definition id='mine' w='1'/><point_size x='3'/>"
         "<default id='probe' h='9'/><default id='solid' h='4'/><include name='deeper'/></data>");
    file("deeper", "<data><definition id='deeper' w='99'/></data>");
    // The first include names a file that doesn't exist and must not keep the second from being
    // read.
    auto ui = load(
        "<data><include name='nowhere'/><include name='inc'/><definition id='mine' w='22'/><default id='solid' h='6'/>"
        "<probe id='p1' use_def='shared'/><probe id='p2' use_def='mine'/><solid id='s'/>"
        "<layout name='n'><probe id='p3' use_def='mine'/><probe id='p4' use_def='shared'/></layout></data>");
    // "p1" takes its width from the included definition and its height from the included default.
    EXPECT_EQ(widthOf(ui->getAsset("p1")), 11);
    EXPECT_EQ(heightOf(ui->getAsset("p1")), 9) << "the included default";
    EXPECT_EQ(widthOf(ui->getAsset("p2")), 22) << "this layout's definition first";
    EXPECT_EQ(heightOf(ui->getAsset("s")), 6) << "the document's default replaces the included one";
    auto nested = std::dynamic_pointer_cast<VorUI>(ui->getAsset("n"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(widthOf(nested->getAsset("p3")), 22) << "the parent's definition";
    EXPECT_EQ(widthOf(nested->getAsset("p4")), 11) << "the parent's include";
    // The point size of an included file applies as well. It gives only x, so y keeps its starting
    // value of 1.
    EXPECT_EQ(ui->_pointX, 3);
    EXPECT_EQ(ui->_pointY, 1);
    EXPECT_FALSE(ui->getDefinition("deeper")) << "an included file's includes are not read";
    EXPECT_EQ(childrenNamed(ui, "include"), 2) << "include elements stay and yield nothing";
    // The includes remain in the document as elements, yet they are not passed on to the owner
    // like other unknown kinds.
    for (const auto& r : owner->requests) EXPECT_NE(r.name, "ui_get:include");
}

// Definitions whose name holds "default:" or "include:" are not stored. They stay in the document,
// and the later pass over the elements offers them to the owner as ordinary things.
TEST_F(VorUIDocumentTest, DefinitionsRefusedByTheirNameReachTheOwner) {
    auto ui = load(
        "<data><definition id='my_default:x' w='3'/><definition id='a_include:b'/><definition id='kept'/>"
        "<definition id='failing'><load_if variable='never==1'/></definition></data>");
    // A failing one stays too, but fails its load test again in the table.
    ASSERT_EQ(owner->requestNames(), (std::vector<std::string>{"ui_get:definition", "ui_get:definition"}));
    EXPECT_THAT(owner->requests[0].writtenText(), HasSubstr("my_default:x"));
    EXPECT_THAT(owner->requests[1].writtenText(), HasSubstr("a_include:b"));
    EXPECT_TRUE(ui->getDefinition("kept"));
    EXPECT_FALSE(ui->_definition_index->contains("my_default:x"));
    // The two refused ones and the failing one remain; "kept" left the document when it was
    // stored.
    EXPECT_EQ(childrenNamed(ui, "definition"), 3);
}

// A request carries two forms of an element: the data with the defaults merged in, and the element
// as it was written. An owner can therefore tell a value the document gave from one a default
// filled in.
TEST_F(VorUIDocumentTest, ElementsThePassesLeaveAskTheOwnerWithTheMergedAndTheWrittenElement) {
    // The defaults are there only to make the two forms differ, each adding an attribute the
    // written element lacks.
    auto ui = load(
        "<data><default id='variable' merged='yes'/><default id='point_size' merged='yes'/>"
        "<default id='screen_override' merged='yes'/><variable id='v' value='1'/><point_size value='1'/>"
        "<screen_override/></data>");
    ASSERT_EQ(owner->requestNames(), (std::vector<std::string>{"ui_get:variable", "ui_get:point_size",
                                                               "ui_get:screen_override"}));
    const std::vector<std::string> written = {"<variable id=\"v\" value=\"1\"/>", "<point_size value=\"1\"/>",
                                              "<screen_override/>"};
    // The merged attribute must show in the data, while the written text must match exactly and so
    // must not have gained it.
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_THAT(owner->requests[i].dataText(), HasSubstr("merged=\"yes\""));
        EXPECT_EQ(owner->requests[i].writtenText(), written[i]);
        EXPECT_EQ(owner->requests[i].sender.asObject(), ui);
    }
    // A cursor, asked of the owner when loaded as an element.
    owner->requests.clear();
    // Called directly for one element, outside a load. This owner has no answer for a cursor, so
    // nothing is returned.
    EXPECT_FALSE(ui->_loadThing("cursor", layoutElement("<cursor id='c'/>")));
    EXPECT_EQ(owner->requestNames(), std::vector<std::string>{"ui_get:cursor"});
}

// Variables, modes and groups are read before the widgets, and the order of the first request
// shows it. What fails its load test is not stored, and ids are stored in lower case.
TEST_F(VorUIDocumentTest, VariablesModesAndGroupsArePassesOfTheirOwn) {
    // What the owner gives when a group asks for a custom one; it has to be in place before the
    // load.
    owner->groupAnswer = Value(make<VorUIGroup>());
    auto ui = load(
        "<data><variable id='Big' value='Keep Case'/><variable id='' value='x'/>"
        "<variable id='skipped' value='2'><load_if variable='never==1'/></variable>"
        "<mode id='failing' is_default='true'><load_if variable='never==1'/></mode>"
        "<mode id='plain'><hide name='p'/></mode><mode id='Chosen' is_default='true'><hide name='p'/></mode>"
        "<mode id='later' is_default='true'/>"
        "<group id='mine' custom='special'/><group id='plain_group'/>"
        "<probe id='p' group='mine'/></data>");
    // The name is lower-cased, the value keeps its case.
    EXPECT_EQ(*ui->getVariable("big"), "Keep Case");
    EXPECT_FALSE(ui->getVariable("skipped"));
    EXPECT_FALSE(ui->_variable_index->contains(""));
    // The keys keep the document's order, which decides which default mode comes first.
    EXPECT_EQ(ui->_mode_index->keys(), (std::vector<std::string>{"plain", "chosen", "later"}));
    EXPECT_EQ(ui->get_currMode(), "chosen") << "the first default mode that passes, applied after loading";
    // The hide in "Chosen" was carried out, so the mode was applied to the widget and not only
    // recorded as current.
    EXPECT_FALSE(std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset("p"))->visible);
    // The modes that were stored were taken out of the document.
    EXPECT_EQ(childrenNamed(ui, "mode"), 1) << "only the failing mode stays";
    // The very object the owner gave is used as the group, and "p" is then added to it.
    EXPECT_EQ(ui->getGroup("mine"), owner->groupAnswer.asObject());
    EXPECT_EQ(memberNames(*ui->getGroup("mine")), std::vector<std::string>{"p"});
    ASSERT_FALSE(owner->requests.empty());
    EXPECT_EQ(owner->requests[0].name, "ui_get_group:") << "before any element";
    // The value of the custom attribute is what the owner receives as data.
    EXPECT_EQ(owner->requests[0].data.asString(), "special");

    // An answer that is no group, and no owner at all, give plain groups.
    owner->groupAnswer = Value(make<VorUIRegion>());
    // The owner now answers with a region, which is no group. The answer is dropped and a plain
    // group stands in its place under the same id.
    auto other = load("<data><group id='mine' custom='special'/></data>");
    EXPECT_TRUE(other->getGroup("mine"));
    EXPECT_NE(other->getGroup("mine"), owner->groupAnswer.asObject());
    // The false leaves the layout without an owner to ask, so a custom group falls back to a plain
    // one and a probe can't be made at all.
    auto alone = load("<data><group id='mine' custom='special'/><probe id='p'/></data>", false);
    EXPECT_TRUE(alone->getGroup("mine"));
    EXPECT_FALSE(alone->getAsset("p")) << "with no owner, other kinds yield nothing";
}

// The mode and the probe share the id "m" on purpose. If the mode stayed in the document, the pass
// after loading could take it for the probe's element and place the probe by it.
TEST_F(VorUIDocumentTest, AModeWithConditionalChildrenLeavesTheDocumentAndItsCopyIsStored) {
    struct Case {
        const char* child;
        const char* hint;  // what the stored mode's "hint" reads
    };
    // The first child applies in this program, so its change is worked into the stored mode. The
    // second names a locale that isn't the current one, so the hint written on the mode remains.
    const Case cases[] = {
        {"<vemodef name='cxx'><change hint='native'/></vemodef>", "native"},
        {"<locale name='de'><change hint='german'/></locale>", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child);
        auto ui = load(std::string("<data><probe id='m' x='50' y='40'/>"
                                   "<mode id='m' hint='plain' is_default='true'>") +
                       c.child + "</mode></data>");
        auto probe = std::dynamic_pointer_cast<voruda::VorObject>(ui->getAsset("m"));
        ASSERT_TRUE(probe);
        // The mode gives no position, so a probe wrongly laid out from it would lose its 50 and
        // 40.
        EXPECT_EQ(probe->x, 50) << "the post-load pass never sees the mode as a widget's element";
        EXPECT_EQ(probe->y, 40);
        EXPECT_EQ(childrenNamed(ui, "mode"), 0);
        // The lookup gives a pointer into the index, null for an unknown name, so it is checked
        // before it is followed.
        const auto* mode = ui->_mode_index->find("m");
        ASSERT_TRUE(mode);
        EXPECT_EQ((*mode)->x().get("hint").value_or(""), c.hint);
        EXPECT_EQ(ui->get_currMode(), "m");
    }
}

// A block is a test around its children and gives no widget of its own. An inner block is tested
// only for itself, within an outer one that passed, and the kind is matched whatever its case.
TEST_F(VorUIDocumentTest, LoadIfBlocksLoadTheirChildrenWhenTheyPass) {
    auto ui = load(
        "<data><variable id='on' value='1'/>"
        "<load_if variable='on==1'><probe id='yes'/><load_if variable='on==2'><probe id='no'/></load_if></load_if>"
        "<LOAD_IF variable='on==1'><probe id='upper'/></LOAD_IF>"
        "<probe id='kept'><load_if variable='on==2'/></probe></data>");
    EXPECT_TRUE(ui->getAsset("yes"));
    EXPECT_FALSE(ui->getAsset("no"));
    EXPECT_TRUE(ui->getAsset("upper"));
    EXPECT_FALSE(ui->getAsset("kept")) << "an element failing its own load test";
}

// The attributes that any widget may carry are set by property name after it is built. A value
// that can't be read as a number leaves the property as it was.
TEST_F(VorUIDocumentTest, TheCommonAttributesAreSetByName) {
    struct Case {
        const char* attributes;
        bool visible, active;
        int id;
        double alpha;
    };
    // The first row gives the starting values. 'dim' and an empty alpha keep 1, not 0, which would
    // make the widget invisible; num_id='x' likewise keeps 0.
    for (const Case& c : {Case{"", true, true, 0, 1}, Case{"visible='false' active='false' num_id='7' alpha='0.25'",
                                                           false, false, 7, 0.25},
                          Case{"alpha='dim'", true, true, 0, 1}, Case{"alpha=''", true, true, 0, 1},
                          Case{"num_id='x'", true, true, 0, 1}}) {
        SCOPED_TRACE(c.attributes);
        auto ui = load(std::string("<data><solid id='s' ") + c.attributes + "/></data>");
        auto s = std::dynamic_pointer_cast<voruda::VorSprite>(ui->getAsset("s"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->visible, c.visible);
        EXPECT_EQ(s->active, c.active);
        EXPECT_EQ(s->ID, c.id);
        EXPECT_EQ(s->alpha, c.alpha);
    }
}

// The index holds one widget for a name, the latest, while the member list keeps them all. The
// earlier twin can't be reached by name but still belongs to the layout, as does the screen region
// that a probe named "screen" displaces.
TEST_F(VorUIDocumentTest, ALaterWidgetOfANameWinsAndBothStayMembers) {
    auto ui = load("<data><probe id='twin' w='1'/><probe id='twin' w='2'/><probe id='screen' w='3'/></data>");
    EXPECT_EQ(widthOf(ui->getAsset("twin")), 2);
    EXPECT_EQ(widthOf(ui->getAsset("screen")), 3) << "screen included";
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"screen", "twin", "twin", "screen"}));
}

// If either x or y is given, value is ignored and the missing one of the two is 1. No result is
// below 1.
TEST_F(VorUIDocumentTest, ThePointSizeTakesXAndYElseTheValueForBoth) {
    struct Case {
        const char* attributes;
        double x, y;
    };
    // In the third row value='9' does not fill the missing x, which comes out as 1. In the fourth
    // x='0.5' is raised to 1 and y, not given, is 1 as well.
    for (const Case& c : {Case{"value='2'", 2, 2}, Case{"x='3'", 3, 1}, Case{"y='4' value='9'", 1, 4},
                          Case{"x='0.5' value='0'", 1, 1}, Case{"", 1, 1}}) {
        SCOPED_TRACE(c.attributes);
        // A fresh layout for each row, so that no point size is carried over from the row before.
        auto ui = make<VorUI>();
        // By name, as the element's parent.
        runtime::Reflect::callMethod(Value(ui), "_loadPointSize",
                                     {runtime::toValue(layoutElement(std::string("<data><point_size ") + c.attributes +
                                                                     "/></data>"))});
        EXPECT_EQ(ui->_pointX, c.x);
        EXPECT_EQ(ui->_pointY, c.y);
        ui->destroy();
    }
}

// A second load on the same layout replaces the asset and definition maps but keeps the variables
// and the members already added. The caller has to keep its own hold on an earlier widget to find
// it again.
TEST_F(VorUIDocumentTest, ALoadWithNoOwnerAndASecondLoad) {
    auto alone = load("<data><probe id='p'/><variable id='v' value='1'/></data>", false);
    EXPECT_EQ(*alone->getVariable("v"), "1");
    EXPECT_TRUE(alone->_postLoaded);

    auto ui = load("<data><probe id='first'/><definition id='d'/><variable id='v' value='1'/></data>");
    auto first = ui->getAsset("first");
    // Goes straight to load() on the existing layout; the fixture's load() would make a new one.
    ui->load(layoutElement("<data><probe id='second'/></data>"));
    EXPECT_FALSE(ui->getAsset("first")) << "new maps";
    EXPECT_FALSE(ui->getDefinition("d"));
    EXPECT_EQ(*ui->getVariable("v"), "1") << "variables survive";
    EXPECT_TRUE(ui->getAsset("second"));
    EXPECT_TRUE(ui->hasThis(std::dynamic_pointer_cast<voruda::VorSprite>(first)));
    // The second load makes a second screen region and adds its things behind the old ones.
    EXPECT_EQ(memberNames(*ui), (std::vector<std::string>{"screen", "first", "screen", "second"}));
    EXPECT_TRUE(ui->_postLoaded);
    // One event for each of the two loads; the first layout of this test had no owner to tell.
    EXPECT_EQ(owner->events, (std::vector<std::string>{"finish_load", "finish_load"}));
}

// A custom group's answer that destroys the layout or loads it again stops the load: nothing of
// the first document is written into the layout afterwards.
TEST_F(VorUIDocumentTest, AGroupAnswerThatDestroysOrReloadsTheLayoutStopsTheLoad) {
    // Runs a piece of code in the middle of a load, at the moment the owner is asked for the
    // custom group. The test puts there what should happen to the layout.
    struct StrikingOwner : testsupport::DocumentOwner {
        std::function<void()> strike;
        Value getRequest(const std::string& name, const Value& sender, const Value& data,
                         const Ref<runtime::Array>& params) override {
            // The usual answer is made first and returned after the strike, so the interrupted
            // load is handed a valid group for a layout that has changed meanwhile.
            Value answer = DocumentOwner::getRequest(name, sender, data, params);
            // The exchange empties strike before calling it, so it runs once. The last load of the
            // reloaded case asks for the same group again and must not be struck.
            if (name == "ui_get_group:" && strike) std::exchange(strike, nullptr)();
            return answer;
        }
    };
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reloaded" : "destroyed");
        auto striking = make<StrikingOwner>();
        auto ui = make<VorUI>(nullptr, striking);
        const std::string text = "<data><group id='mine' custom='special'/><probe id='p' group='mine'/></data>";
        striking->strike = [&, reload] {
            if (reload) ui->load(layoutElement("<data><group id='theirs'/><probe id='q'/></data>"));
            else ui->destroy();
        };
        // The strike falls within this call, after the group is asked for and before the probe is
        // made.
        ui->load(layoutElement(text));
        EXPECT_FALSE(ui->getAsset("p"));
        // The group given back after the strike must not be entered, neither into the destroyed
        // layout nor into the maps of the reload.
        EXPECT_EQ(static_cast<bool>(ui->getGroup("mine")), false);
        if (reload) {
            EXPECT_TRUE(ui->getAsset("q"));
            EXPECT_TRUE(ui->getGroup("theirs"));
            // The interrupted load returns without its own finish_load; an owner hearing two would
            // take the old document for loaded.
            EXPECT_EQ(striking->events, std::vector<std::string>{"finish_load"}) << "the reload's own";
            // A load after it runs whole.
            ui->load(layoutElement(text));
            EXPECT_TRUE(ui->getAsset("p"));
        } else {
            // destroy() drops the maps, and the stopped load must not make them anew.
            EXPECT_FALSE(ui->_asset_index);
            EXPECT_TRUE(striking->events.empty());
        }
        // In the destroyed case this is the second destroy of the same layout.
        ui->destroy();
    }
}

// A widget's tooltip child and a cursor element load through their loaders: with no UI screen in
// front the tooltip is read and registered nowhere, and a cursor without lists makes none.
TEST_F(VorUIDocumentTest, TooltipChildrenAndCursorElementsLoad) {
    // The bare cursor stands between two probes, so "q" shows that the load went on past it.
    auto ui = load("<data><probe id='p'><tooltip text='hi'/></probe><cursor/><probe id='q'/></data>");
    EXPECT_TRUE(ui->getAsset("p"));
    EXPECT_TRUE(ui->getAsset("q"));
    EXPECT_FALSE(ui->cursorLists);
    // A list names widgets by id and is turned into the widgets themselves, so the ids must belong
    // to things that can be looked up.
    ui = load("<data><probe id='p'/><cursor><list ids='p'/></cursor></data>");
    ASSERT_TRUE(ui->cursorLists);
    ASSERT_EQ(ui->cursorLists->size(), 1u);
    EXPECT_EQ((*ui->cursorLists)[0], std::vector<UI::WidgetRef>{ui->getAsset("p")});
    EXPECT_EQ(owner->events.back(), "finish_load");
}

// Each kind of the widgets' loaders, loaded from a document: built by its loader, named and
// registered under its id, and a member of the layout.
TEST_F(VorUIDocumentTest, PlainWidgetKindsLoadThroughTheirLoaders) {
    // Some kinds share a class: box builds the same class as sprite, and button_toggle the same as
    // button. Comparing class names tells what was built where the element's name can't.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"<text id='x' text='Hi'/>", "voruda.addons.ui.VorUIText"},
        {"<input_text id='x' width='40' height='12'/>", "voruda.addons.ui.VorUIInputText"},
        {"<sprite id='x' width='8' height='4' color='0xFF00FF00'/>", "voruda.addons.ui.VorUISprite"},
        {"<box id='x' width='10' height='6'/>", "voruda.addons.ui.VorUISprite"},
        {"<line id='x' width='10' axis='h'/>", "voruda.addons.ui.VorUILine"},
        {"<region id='x' width='10' height='6'/>", "voruda.addons.ui.VorUIRegion"},
        {"<tile_test id='x' width='10' height='6'/>", "voruda.addons.ui.VorUITileTest"},
        {"<bar id='x'/>", "voruda.addons.ui.VorUIBar"},
        {"<button id='x' label='Go'/>", "voruda.addons.ui.VorUIButton"},
        {"<button_toggle id='x' label='Go'/>", "voruda.addons.ui.VorUIButton"},
        {"<checkbox id='x' label='Tick'/>", "voruda.addons.ui.VorUICheckBox"},
        {"<radio_group id='x'><radio id='a'/></radio_group>", "voruda.addons.ui.VorUIRadioGroup"},
    };
    for (const auto& [element, className] : rows) {
        SCOPED_TRACE(element);
        auto ui = load("<data>" + element + "</data>");
        // The asset is held as a widget interface; the cast to the runtime's object gives access
        // to its class information.
        auto thing = std::dynamic_pointer_cast<runtime::Object>(ui->getAsset("x"));
        ASSERT_TRUE(thing);
        EXPECT_EQ(thing->classInfo().name(), className);
        // Read by property name, since these classes are reached here only through their common
        // base.
        EXPECT_EQ(runtime::Reflect::getProperty(runtime::Value(thing), "name").asString(), "x");
        EXPECT_TRUE(ui->hasThis(std::dynamic_pointer_cast<voruda::VorSprite>(thing)));
    }
    // Five spellings of one kind, all of which must reach the same loader.
    for (const std::string kind : {"chrome", "nine_slice", "nine_slice_sprite", "nineslice", "nineslicesprite"}) {
        SCOPED_TRACE(kind);
        auto ui = load("<data><" + kind + " id='x' width='20' height='20'/></data>");
        auto thing = std::dynamic_pointer_cast<runtime::Object>(ui->getAsset("x"));
        ASSERT_TRUE(thing);
        EXPECT_EQ(thing->classInfo().name(), "voruda.addons.ui.VorUI9SliceSprite");
    }
}

// The depth is counted through blocks and nested layouts alike, with the limit at 64 levels. The
// element beyond it is dropped with all it holds, and its later siblings further up still load.
TEST_F(VorUIDocumentTest, ElementsNestedTooDeepAreLeftOutAndTheRestLoads) {
    // For two levels of an open tag A and a close tag B around X this gives A A X B B.
    auto wrap = [](const std::string& open, const std::string& close, int levels, const std::string& inner) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        text += inner;
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    // Adds the root and a probe behind the nest, which shows whether the load went on after it.
    auto nest = [&wrap](const std::string& open, const std::string& close, int levels, const std::string& inner) {
        return "<data>" + wrap(open, close, levels, inner) + "<probe id='after'/></data>";
    };
    // 64 levels load; one more is left out with one warning naming it, and the rest loads.
    auto ui = load(nest("<load_if>", "</load_if>", 63, "<probe id='deepest'/>"));
    // 63 blocks and the probe make 64 levels, the deepest that loads. In the next load 64 blocks
    // push the probe to level 65.
    EXPECT_TRUE(ui->getAsset("deepest"));
    EXPECT_TRUE(warnings.empty());
    ui = load(nest("<load_if>", "</load_if>", 64, "<probe id='deepest'/>"));
    EXPECT_FALSE(ui->getAsset("deepest"));
    EXPECT_TRUE(ui->getAsset("after"));
    EXPECT_EQ(warnings, std::vector<std::string>{"Warning: VorUI.load leaves out the element <probe deepest>: it is "
                                                 "nested more than 64 levels deep"});
    // The second text has 30 layouts and 40 blocks inside them, 70 levels together. Neither kind
    // passes 64 alone, so it is refused only if a nested layout goes on with the depth of its
    // parent.
    for (const std::string& text :
         {nest("<layout>", "</layout>", 80, ""), nest("<ui>", "</ui>", 30, wrap("<load_if>", "</load_if>", 40, ""))}) {
        warnings.clear();
        ui = load(text);
        EXPECT_TRUE(ui->getAsset("after"));
        // Whatever lies below the element left out is not visited, so the sixteen layouts too many
        // of the first text still give one warning.
        EXPECT_EQ(warnings.size(), 1u);
    }
    // Real layouts nested close to the limit, each loading within the one above it.
    EXPECT_NO_THROW(load(nest("<layout>", "</layout>", 60, "<probe id='p'/>")));
}

// Calls the loading steps through Reflect, as code that knows only their names would. Arguments
// and results pass as Value, so the test also shows that elements and widgets survive the
// conversion.
TEST_F(VorUIDocumentTest, TheLoadingOperationsAreReachableByName) {
    auto ui = load("<data/>");
    Value self(ui);
    auto element = runtime::toValue(layoutElement("<probe id='n' w='4'/>"));
    Value made = runtime::Reflect::callMethod(self, "loadThing", {Value("probe"), element});
    ASSERT_TRUE(made.as<VorUIRegion>());
    EXPECT_TRUE(runtime::Reflect::callMethod(self, "_loadThing", {Value("probe"), element}).as<VorUIRegion>());
    // Unlike the two calls before it, which are checked for the widget they return, this one is
    // checked for having entered "n" into the layout.
    runtime::Reflect::callMethod(self, "_loadSub", {element});
    EXPECT_TRUE(ui->getAsset("n"));
    auto nested = runtime::Reflect::callMethod(self, "createUI", {runtime::toValue(layoutElement("<ui/>"))}).as<VorUI>();
    ASSERT_TRUE(nested);
    // The new layout knows the one that made it, which is where it looks up names it doesn't have.
    EXPECT_EQ(nested->superIndex(), ui);
    nested->destroy();
    auto layout = runtime::Reflect::callMethod(self, "_loadLayout", {runtime::toValue(layoutElement("<ui x='3'/>"))})
                      .as<VorUI>();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->x, 3);
    layout->destroy();
    auto region = make<VorUIRegion>();
    // Sets the common attributes on a widget handed in, which doesn't have to come from this
    // document.
    runtime::Reflect::callMethod(self, "_loadGlobals",
                                 {runtime::toValue(layoutElement("<probe visible='false'/>")), Value(region)});
    EXPECT_FALSE(region->visible);
    region->destroy();
    auto doc = layoutElement("<data><child/></data>");
    auto child = doc->node("child");
    // The same element comes back, cut out of its parent, so it can be used further after the
    // removal.
    EXPECT_EQ(runtime::Reflect::callMethod(self, "unparentXML", {runtime::toValue(child)}).as<runtime::XmlAccess>(),
              child);
    EXPECT_FALSE(doc->hasNode("child"));
    // These are only looked up by name, not called.
    for (const char* name : {"_postLoad", "_postLoadThing", "_checkFailure"})
        EXPECT_TRUE(ui->classInfo().findMethod(name)) << name;
}

// A file that is missing is passed over, but one that can't be parsed ends the load with an
// exception. It is caught here as an XmlError, so an error of another type would fail the test.
TEST_F(VorUIDocumentTest, AMalformedInjectOrIncludeThrowsTheReadersErrorWithItsPath) {
    file("malformed", "<data><probe></data>");
    for (const char* doc : {"<data><inject name='malformed'/></data>", "<data><include name='malformed'/></data>"}) {
        SCOPED_TRACE(doc);
        try {
            load(doc);
            ADD_FAILURE() << "no error";
        } catch (const runtime::XmlError& e) {
            // The path comes first in the text, since the faulty markup is in the injected file
            // and not in the document that was loaded.
            EXPECT_THAT(e.text(), ::testing::StartsWith("assets/xml/malformed.xml: "));
        }
    }
}

// A game's widget that counts its destroys; its destroy may throw, or let go of the layout it
// was made for (the only strong hold on it but the load's own).
class CountedDestroyWidget : public VorUIRegion {
    RUNTIME_CLASS(CountedDestroyWidget)

public:
    enum class OnDestroy { Nothing, Throw, LetGoOfTheLayout };
    void destroy() override {
        // Counted before anything else, so a destroy that goes on to throw is counted too.
        ++destroys;
        // The base finishes before the throw or the release, so the widget is fully taken down in
        // either case.
        VorUIRegion::destroy();
        if (onDestroy == OnDestroy::Throw) throw runtime::Error("the widget's destroy failed");
        // This can drop the last strong hold of the test's objects while the load is still working
        // on the layout, which then has to keep itself alive until it returns.
        if (onDestroy == OnDestroy::LetGoOfTheLayout) layout = nullptr;
    }
    int destroys = 0;
    OnDestroy onDestroy = OnDestroy::Nothing;
    Ref<VorUI> layout;
};

runtime::ClassInfo& CountedDestroyWidget::staticClassInfo() {
    // Names the class for the runtime and links it to VorUIRegion as its parent; as a static local
    // it is made once, on first use.
    static runtime::ClassInfo info("tests.CountedDestroyWidget", &VorUIRegion::staticClassInfo());
    return info;
}

// An owner whose answer to "ui_get:thrower" makes a counting widget, hands it the layout when it
// is to let go of it, and throws: a loader that fails after making its widget; or, `refused`,
// gives the widget after a picture of it the budget refused (the refusal caught).
class ThrowingOwner : public testsupport::DocumentOwner {
public:
    Value getRequest(const std::string& name, const Value& sender, const Value& data,
                     const Ref<runtime::Array>& params) override {
        // Other kinds get the usual answer, so the probes before and after the thrower are built
        // as in any document.
        if (name != "ui_get:thrower") return DocumentOwner::getRequest(name, sender, data, params);
        // Recorded by hand, because the base's recording is bypassed for this one.
        requests.push_back({name, sender, data, params});
        widget = make<CountedDestroyWidget>(0, 0, 10, 10);
        widget->onDestroy = onDestroy;
        // Moved, not copied: a hold left in the owner would keep the layout alive and the case
        // would test nothing.
        if (onDestroy == CountedDestroyWidget::OnDestroy::LetGoOfTheLayout) widget->layout = std::move(layout);
        // Done before the throw, so the manager already watches a widget that is about to be given
        // up.
        if (tooltips) tooltips->add(widget, make<runtime::AnonObject>());
        if (!refused) throw runtime::Error("the loader failed");
        // The refusal is swallowed here and the widget is returned as if nothing had happened. The
        // step has to learn of the refusal by other means than an exception.
        try {
            widget->makeGraphic(100, 100);
        } catch (const runtime::Error&) {
        }
        return Value(std::static_pointer_cast<runtime::Object>(widget));
    }
    bool refused = false;
    CountedDestroyWidget::OnDestroy onDestroy = CountedDestroyWidget::OnDestroy::Nothing;
    // Keeps the widget alive after its destroy, so the test can read the count.
    Ref<CountedDestroyWidget> widget;
    Ref<VorUI> layout;
    Ref<voruda::addons::ui::VorUITooltipManager> tooltips;
};

// A loader that throws after making its widget has it destroyed by the element's step, once,
// after the step's own bookkeeping: a destroy that throws is named in the element's one warning,
// one that lets go of the layout ends nothing; the elements after it load either way. A widget
// given back after a refused picture is destroyed once too, though the step both saw it made
// and was given it.
TEST_F(VorUIDocumentTest, AWidgetMadeByALoaderThatThrowsIsDestroyedOnce) {
    using OnDestroy = CountedDestroyWidget::OnDestroy;
    struct Case {
        OnDestroy onDestroy;
        bool refused;
    };
    // The last case is the refused picture; the three before it throw and differ in what the
    // widget's destroy does.
    for (const Case c : {Case{OnDestroy::Nothing, false}, Case{OnDestroy::Throw, false},
                         Case{OnDestroy::LetGoOfTheLayout, false}, Case{OnDestroy::Nothing, true}}) {
        const OnDestroy onDestroy = c.onDestroy;
        // Adds 10 for the refused case, which would otherwise show the same number as the first
        // one.
        SCOPED_TRACE(static_cast<int>(onDestroy) + (c.refused ? 10 : 0));
        warnings.clear();
        // A picture of 100 x 100 has 10000 pixels, well above a budget of 1000. The other cases
        // run with the default.
        U::setPictureBudget(c.refused ? 1000 : U::kDefaultPictureBudget);
        auto thrower = make<ThrowingOwner>();
        thrower->onDestroy = onDestroy;
        thrower->refused = c.refused;
        auto ui = make<VorUI>(nullptr, thrower);
        runtime::WeakRef<VorUI> weak = ui;
        thrower->layout = ui;
        // The layout is reached through a plain pointer from here on, and the local reference is
        // dropped, so the owner's hold is the test's only one. In the third case that hold passes
        // to the widget and ends during the load.
        VorUI* layout = ui.get();
        ui = nullptr;
        layout->load(layoutElement("<data><probe id='before'/><thrower id='t'/><probe id='after'/></data>"));
        ASSERT_TRUE(thrower->widget);
        EXPECT_EQ(thrower->widget->destroys, 1);
        // The probe after the thrower was asked for, which shows without touching the layout that
        // the load went on.
        EXPECT_EQ(thrower->requestNames(),
                  (std::vector<std::string>{"ui_get:probe", "ui_get:thrower", "ui_get:probe"}));
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        // A loader that threw is reported as left out with its error, a picture over the budget as
        // refused with its size.
        EXPECT_THAT(warnings[0], HasSubstr(c.refused ? "refuses the <thrower> \"t\": its picture of 100 x 100"
                                                     : "leaves out the <thrower> \"t\": the loader failed"));
        if (onDestroy == OnDestroy::Throw) {
            EXPECT_THAT(warnings[0], HasSubstr("destroying what it built threw: the widget's destroy failed"));
        }
        // In the third case the layout may be gone by now, so it is looked into only if it can
        // still be locked.
        if (auto kept = weak.lock()) {
            EXPECT_TRUE(kept->getAsset("after"));
            EXPECT_FALSE(kept->getAsset("t"));
            kept->destroy();
        }
        EXPECT_EQ(thrower->widget->destroys, 1) << "the layout's own destroy does not destroy it again";
        thrower->layout = nullptr;
    }
    // The budget was set on U and not on a layout, so it would outlast the objects of this test.
    U::reset();
}

// What a step given up made for something that outlives it stays that owner's: the button a
// screen's tooltip manager made to watch the pointer for the left-out widget is not destroyed by
// the step, and the manager lets go of it once, itself.
TEST_F(VorUIDocumentTest, AStepGivenUpLeavesWhatItMadeForOthersToThem) {
    warnings.clear();
    auto thrower = make<ThrowingOwner>();
    auto manager = make<voruda::addons::ui::VorUITooltipManager>();
    // Makes the thrower register its widget with the manager before it throws.
    thrower->tooltips = manager;
    auto ui = make<VorUI>(nullptr, thrower);
    ui->load(layoutElement("<data><thrower id='t'/><probe id='after'/></data>"));
    ASSERT_TRUE(thrower->widget);
    EXPECT_EQ(thrower->widget->destroys, 1);
    // The entry for the given-up widget is still in the manager's list, and the index below relies
    // on it.
    ASSERT_EQ(manager->list.size(), 1u);
    // A hold of the test's own, so the button can still be asked for its state after the manager
    // has let go of it.
    auto proxy = std::dynamic_pointer_cast<voruda::VorSprite>(manager->list[0]->get_btn());
    ASSERT_TRUE(proxy);
    EXPECT_FALSE(proxy->isDestroyed()) << "the manager's button is left to the manager";
    EXPECT_TRUE(ui->getAsset("after"));
    // The widget has been destroyed already but still serves as the key under which its entry is
    // found.
    manager->remove(thrower->widget);
    EXPECT_TRUE(proxy->isDestroyed()) << "let go of by the manager";
    manager->destroy();
    ui->destroy();
    thrower->tooltips = nullptr;
}

}  // namespace
