// The toolkit keeps every function the game sets in a callback slot and calls it through the
// slot, which holds it for the call: a scan of the toolkit's sources finds a member holding a
// bare function object (a std::function or a function value) and a stored function called in
// place, so the next one cannot be added.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The toolkit's folder, from where this file lies in the tree.
fs::path toolkitFolder() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "voruda" / "addons";
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The types a member may not have: a bare function object.
constexpr const char* kBareTypes[] = {"std::function<", "runtime::Ref<runtime::Function>", "Ref<runtime::Function>",
                                      "Ref<Function>", "TextFallback"};
// The names of the toolkit's stored callbacks.
constexpr const char* kSlotNames[] = {"callback", "focusGained", "focusLost", "finishCallback", "_onExit",
                                      "getTextFallback"};

bool isName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A member of a class: four spaces in, a declaration alone on its line (a type, a name, maybe
// a default, a semicolon, no call), whose type is a bare function object.
bool bareMember(const std::string& code) {
    if (code.rfind("    ", 0) != 0 || code.size() < 5 || code[4] == ' ') return false;
    std::string rest = code.substr(4);
    if (rest.rfind("mutable ", 0) == 0) rest = rest.substr(8);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();
    if (rest.empty() || rest.back() != ';') return false;
    for (const char* type : kBareTypes) {
        if (rest.rfind(type, 0) != 0) continue;
        // The type's end: past its template arguments, when it has them.
        std::size_t end = std::string(type).size();
        if (rest[end - 1] == '<') {
            int depth = 1;
            while (end < rest.size() && depth > 0) depth += rest[end] == '<' ? 1 : rest[end] == '>' ? -1 : 0, ++end;
        }
        // Then a name, maybe a default, and nothing called.
        const std::string after = rest.substr(end);
        return after.size() > 2 && after[0] == ' ' && isName(after[1]) && after.find('(') == std::string::npos;
    }
    return false;
}

// A stored function called in place: through the function a slot gives, or a callback member
// reached through its owner and called where it lies.
bool callInPlace(const std::string& code) {
    auto skipSpaces = [&code](std::size_t i) {
        while (i < code.size() && code[i] == ' ') ++i;
        return i;
    };
    auto calledAt = [&](std::size_t i) {
        i = skipSpaces(i);
        if (code.compare(i, 2, "->") == 0) {
            i = skipSpaces(i + 2);
            return code.compare(i, 4, "call") == 0 && code.compare(skipSpaces(i + 4), 1, "(") == 0;
        }
        return code.compare(i, 1, "(") == 0;
    };
    for (std::size_t at = code.find(".function()"); at != std::string::npos; at = code.find(".function()", at + 1))
        if (calledAt(at + 11)) return true;
    for (const char* name : kSlotNames) {
        const std::string n = name;
        for (std::size_t at = code.find(n); at != std::string::npos; at = code.find(n, at + 1)) {
            const bool member = (at >= 1 && code[at - 1] == '.') || (at >= 2 && code.compare(at - 2, 2, "->") == 0);
            const std::size_t end = at + n.size();
            if (member && (end >= code.size() || !isName(code[end])) && calledAt(end)) return true;
        }
    }
    return false;
}

// What the scan finds in one file's text, one line each ("line N: text").
std::vector<std::string> findings(const std::string& text, bool header) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const auto comment = line.find("//");
        const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        if ((header && bareMember(code)) || callInPlace(code)) found.push_back("line " + std::to_string(n) + ": " + line);
    }
    return found;
}

TEST(StoredCallbackScan, TheScanFindsBareMembersAndCallsInPlace) {
    struct Case {
        const char* text;
        bool header;
        bool found;
    };
    const Case cases[] = {
        {"    std::function<void()> finishCallback;", true, true},
        {"    runtime::Ref<runtime::Function> callback;", true, true},
        {"    Ref<Function> focusLost = nullptr;", true, true},
        {"    TextFallback getTextFallback;", true, true},
        {"    util::VorCallbackSlot<runtime::Function> callback;", true, false},
        {"    util::VorCallbackSlot<void()> _onExit;", true, false},
        // Parameters, locals and type names are no members.
        {"    void transitionOut(const std::function<void()>& onExit = nullptr);", true, false},
        {"    using TextFallback = std::function<std::string(const std::string&)>;", true, false},
        {"        std::function<void()> act = handler;", true, false},
        {"    std::function<void()> finishCallback;", false, false},
        // Calls.
        {"    if (callback) callback.call(text, action);", false, false},
        {"    if (focusGained) focusGained.function()->call({});", false, true},
        {"    finishCallback.function()();", false, true},
        {"    menu->callback->call({Value(id)});", false, true},
        {"    return _ui->getTextFallback(flag, context, safe);", false, true},
        {"    // callback.function()->call({}) in a comment", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(!findings(c.text, c.header).empty(), c.found) << c.text;
}

TEST(StoredCallbackScan, TheToolkitCallsEveryStoredFunctionThroughItsSlot) {
    const fs::path folder = toolkitFolder();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int files = 0;
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        for (const auto& f : findings(readAll(entry.path()), ext == ".h"))
            all.push_back(fs::relative(entry.path(), folder).string() + " " + f);
    }
    EXPECT_GT(files, 100) << "the toolkit's sources were read";
    std::string report;
    for (const auto& f : all) report += f + "\n";
    EXPECT_TRUE(all.empty()) << report;
}

}  // namespace
