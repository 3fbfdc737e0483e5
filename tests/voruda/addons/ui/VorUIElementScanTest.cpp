// A widget a layout names is written in three places: its loader, a member of the layout class
// (`VorUI::_loadX`); the row of the document's element table that calls it for an element name
// (VorUIDocument.cpp); and the loader's by-name entry in the layout's descriptor (VorUI.cpp).
// Leaving one out compiles. This scan reads the element table and the layout's header and asks
// the registered descriptor: every loader an element calls is reached by name, and every widget
// loader has an element.

#include <gtest/gtest.h>

#include <map>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Regex.h"
#include "tests/support/ClassScan.h"
#include "voruda/addons/ToolkitClasses.h"

namespace {

// The files read, by what they hold.
const char* const kElementTable = "voruda/addons/ui/VorUIDocument.cpp";
const char* const kLayoutHeader = "voruda/addons/ui/VorUI.h";
// The loader the table's own dispatch goes through, no widget's.
const char* const kDispatch = "_loadThing";

// Runs `each` on every match of the pattern in the text.
void eachMatch(const std::string& pattern, const std::string& text, const std::function<void(runtime::Regex&)>& each) {
    auto regex = runtime::make<runtime::Regex>(pattern, "g");
    regex->map(text, [&](runtime::Regex& r) {
        each(r);
        return r.matched(0);
    });
}

// The widget loaders each element of the table calls, by element name (none for an element that
// builds nothing: a directive, a placement, a group read by the load itself).
std::map<std::string, std::set<std::string>> elementLoaders(const std::string& table) {
    std::map<std::string, std::set<std::string>> out;
    const std::size_t start = table.find("vorUIDocumentTable()");
    if (start == std::string::npos) return out;
    const std::string rows = table.substr(start, table.find("};", start) - start);
    // A row through the template names its loader.
    eachMatch(R"re(\{\s*"([^"]+)"\s*,\s*&\s*vorUIDocumentLoad\s*<\s*&\s*VorUI::(\w+)\s*>\s*\})re", rows,
              [&](runtime::Regex& r) { out[r.matched(1)].insert(r.matched(2)); });
    // A named row: the loaders its function calls.
    eachMatch(R"re(\{\s*"([^"]+)"\s*,\s*&\s*(\w+)\s*\})re", rows, [&](runtime::Regex& r) {
        std::set<std::string>& loaders = out[r.matched(1)];
        auto definition = runtime::make<runtime::Regex>("WidgetRef\\s+" + r.matched(2) + "\\s*\\(", "");
        if (!definition->match(table)) {
            loaders.insert("(no function " + r.matched(2) + ")");
            return;
        }
        const std::size_t from = static_cast<std::size_t>(definition->matchedPos().pos);
        const std::string body = table.substr(from, table.find("\n}", from) - from);
        eachMatch(R"re(\bui\s*\.\s*(_load\w+)\s*\()re", body, [&](runtime::Regex& c) { loaders.insert(c.matched(1)); });
    });
    return out;
}

// The layout's widget loaders: its `_load` members that answer a widget.
std::set<std::string> widgetLoaders(const std::string& header) {
    std::set<std::string> out;
    eachMatch(R"re((?:^|\n)\s*(?:WidgetRef|runtime::Ref<VorUI\w*>)\s+(_load\w+)\s*\()re", header, [&](runtime::Regex& r) {
        if (r.matched(1) != kDispatch) out.insert(r.matched(1));
    });
    return out;
}

// The readings themselves, on a sample: a row through the template, a named row and the loaders
// its function calls, a row that builds nothing; the header's widget loaders and nothing else.
TEST(VorUIElementScan, ReadsTheElementsLoadersAndTheWidgetLoaders) {
    const std::string table = R"(
VorUI::WidgetRef vorUIDocumentButton(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    return ui._loadButton(info);
}
VorUI::WidgetRef vorUIDocumentAlign(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    ui._alignThing(info);
    return nullptr;
}
const std::unordered_map<std::string, VorUIDocumentRow>& vorUIDocumentTable() {
    static const std::unordered_map<std::string, VorUIDocumentRow> table = {
        {"align", &vorUIDocumentAlign},
        {"bar", &vorUIDocumentLoad<&VorUI::_loadBar>},
        {"button", &vorUIDocumentButton},
    };
    return table;
}
)";
    const std::map<std::string, std::set<std::string>> expected = {
        {"align", {}}, {"bar", {"_loadBar"}}, {"button", {"_loadButton"}}};
    EXPECT_EQ(elementLoaders(table), expected);
    const std::string header = R"(
    runtime::Ref<VorUIText> _loadText(const Element& data);
    runtime::Ref<FontDef> _loadFontDef(const Element& data);
    WidgetRef _loadButton(const Element& data, bool withParams = true, bool isToggle = false,
                          const std::string& code = "");
    WidgetRef _loadThing(const std::string& type, const Element& data);
    void _loadCursor(const Element& data);
)";
    EXPECT_EQ(widgetLoaders(header), (std::set<std::string>{"_loadButton", "_loadText"}));
}

TEST(VorUIElementScan, EveryElementHasItsLoaderAndEveryLoaderItsElement) {
    const std::map<std::string, std::set<std::string>> elements = elementLoaders(testsupport::readSourceFile(kElementTable));
    const std::set<std::string> loaders = widgetLoaders(testsupport::readSourceFile(kLayoutHeader));
    ASSERT_GT(elements.size(), 20u) << "the element table was read";
    ASSERT_GT(loaders.size(), 10u) << "the layout's loaders were read";
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    const runtime::ClassInfo* layout = runtime::ClassRegistry::find("voruda.addons.ui.VorUI");
    ASSERT_NE(layout, nullptr);
    std::set<std::string> called;
    for (const auto& [element, calls] : elements) {
        for (const std::string& loader : calls) {
            called.insert(loader);
            EXPECT_NE(layout->findMethod(loader), nullptr)
                << "<" << element << "> calls " << loader << ", which is not reachable by name (VorUI.cpp)";
        }
    }
    for (const std::string& loader : loaders) {
        EXPECT_TRUE(called.count(loader)) << loader << " builds a widget no element of the table names";
        EXPECT_NE(layout->findMethod(loader), nullptr) << loader << " is not reachable by name (VorUI.cpp)";
    }
    runtime::ClassRegistry::reset();
}

}  // namespace
