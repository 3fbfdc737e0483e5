// Every object of the object model is made through the runtime (runtime::make, allocateMake, or
// the runtime's own factories), whose allocator lets its release wait while a call runs. One
// made with std::make_shared, std::allocate_shared or a shared_ptr over `new` would be freed in
// the middle of an event. This scan of the sources outside the runtime finds any.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Ref.h"
#include "runtime/Regex.h"

#ifndef VORUDA_SOURCE_DIR
#error "ObjectMakingScanTest.cpp needs VORUDA_SOURCE_DIR, the source tree's root"
#endif

namespace {

// One source file held as text: path is relative to the source root, and code is what codeOnly
// left of it, so the patterns below run on code without the words of comments and strings.
struct ScannedFile {
    std::string path;
    std::string code;
};

// Comments and string literals blanked out, line breaks kept.
std::string codeOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // At most one of the three is set at a time, and with none set the character is plain code and
    // is copied as it is.
    bool line = false, block = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Past the end this is a zero character, so the two-character tests below need no bounds
        // check of their own.
        const char after = i + 1 < text.size() ? text[i + 1] : '\0';
        if (line) {
            line = c != '\n';
            out += c == '\n' ? '\n' : ' ';
        } else if (block) {
            if (c == '*' && after == '/') {
                block = false;
                out += "  ";
                ++i;
            } else {
                out += c == '\n' ? '\n' : ' ';
            }
        } else if (quoted) {
            // The backslash takes the next character with it, so an escaped quote does not end the
            // literal too early.
            if (c == '\\' && after != '\n') {
                out += "  ";
                ++i;
            } else {
                quoted = c != '"';
                out += quoted ? ' ' : '"';
            }
        } else if (c == '/' && (after == '/' || after == '*')) {
            (after == '/' ? line : block) = true;
            out += "  ";
            // Stepping over the second character matters for a block comment: the star of its
            // opening, followed by a slash, would otherwise count as its end.
            ++i;
        } else {
            // A double quote right after an apostrophe is taken for a character literal. If it
            // opened a string, the code after it would be blanked up to the next quote.
            quoted = c == '"' && !(i > 0 && text[i - 1] == '\'');
            out += c;
        }
    }
    return out;
}

std::vector<ScannedFile> readTree(const std::vector<std::string>& folders) {
    std::vector<ScannedFile> files;
    const std::filesystem::path root(VORUDA_SOURCE_DIR);
    for (const auto& folder : folders) {
        // The directory iterator throws on a folder that does not exist, so an absent one is
        // passed over here.
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The path is kept relative to the root because the test below compares it with
            // "runtime/" and with this file's own relative path.
            files.push_back({std::filesystem::relative(entry.path(), root).string(), codeOnly(text.str())});
        }
    }
    return files;
}

// Runs `each` on every match of the pattern in the text.
void eachMatch(const char* pattern, const std::string& text, const std::function<void(runtime::Regex&)>& each) {
    // Compiled once each: the patterns are few and the texts many. Each search has its own
    // object, since a search may run inside another's callback.
    static std::map<std::pair<const char*, int>, runtime::Ref<runtime::Regex>> compiled;
    // Nesting level of the running searches. Together with the pattern's address, not its text, it
    // forms the cache key, so patterns have to be string literals or live as long.
    static int depth = 0;
    // The reference stays valid while a nested call adds its own entry, since inserting into a
    // std::map moves no element.
    auto& regex = compiled[{pattern, depth}];
    if (!regex) regex = runtime::make<runtime::Regex>(pattern, "g");
    ++depth;
    // The replaced text is thrown away: map serves as a loop over the matches, and handing back
    // the match itself is just a valid answer.
    regex->map(text, [&](runtime::Regex& r) {
        each(r);
        return r.matched(0);
    });
    --depth;
}

// "ns::Base" gives "Base", and a name without "::" comes back unchanged. Classes are compared by
// this part alone, so two of the same name in different namespaces count as one.
std::string lastName(std::string name) {
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// The classes of the object model: those declaring their descriptor, what derives from them and
// the names given to them, by their last name.
std::set<std::string> objectClasses(const std::vector<ScannedFile>& files) {
    // The root is put in by hand, so a class that derives from runtime::Object without declaring a
    // descriptor is found too.
    std::set<std::string> names{"Object"};
    for (const auto& f : files)
        eachMatch(R"(RUNTIME_CLASS\(\s*(\w+)\s*\))", f.code, [&](runtime::Regex& r) { names.insert(r.matched(1)); });
    // Passes repeat until one adds no name, because a derived class may be read before its base.
    // The set only grows and the sources hold finitely many names, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& f : files) {
            // Group 2 is the base list up to the opening brace. A forward declaration has no colon
            // and brace after its name, so it does not match.
            eachMatch(R"((?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;()]*)\{)", f.code, [&](runtime::Regex& r) {
                if (names.count(r.matched(1))) return;
                // A base must be followed by a comma or the list's end, which leaves out "public"
                // before it. " ns::Base, Other<T> " gives "ns::Base" and "Other".
                eachMatch(R"(((?:\w+::)*\w+)\s*(?:<[^,{]*>)?\s*(?:,|$))", r.matched(2), [&](runtime::Regex& b) {
                    // The insert stands left of the || so that it runs even when grew is already
                    // true.
                    if (names.count(lastName(b.matched(1)))) grew = names.insert(r.matched(1)).second || grew;
                });
            });
            eachMatch(R"(using\s+(\w+)\s*=\s*((?:\w+::)*\w+)\s*(?:<[^;]*>)?\s*;)", f.code, [&](runtime::Regex& r) {
                if (names.count(lastName(r.matched(2)))) grew = names.insert(r.matched(1)).second || grew;
            });
        }
    }
    return names;
}

// "path:line: text" for each object made past the runtime.
std::vector<std::string> madePast(const ScannedFile& file, const std::set<std::string>& classes) {
    std::vector<std::string> found;
    // Each way of making an object has its own group for the class name. The name must be followed
    // directly by the closing bracket, so make_shared of a std::vector<Base> does not match: a "<"
    // comes after "vector".
    eachMatch(R"((?:make_shared|allocate_shared)\s*<\s*(?:const\s+)?((?:\w+::)*\w+)\s*>|)"
              R"((?:shared_ptr|Ref)\s*<\s*(?:const\s+)?((?:\w+::)*\w+)\s*>\s*(?:\w+\s*)?[({]\s*new\b|)"
              R"(\.reset\s*\(\s*new\s+((?:\w+::)*\w+))",
              file.code, [&](runtime::Regex& r) {
                  // Only the alternative that matched has its group set, so the first set group
                  // holds the name.
                  const std::string name = r.hasMatched(1) ? r.matched(1) : r.hasMatched(2) ? r.matched(2) : r.matched(3);
                  if (!classes.count(lastName(name))) return;
                  const std::string before = r.matchedLeft();
                  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
                  found.push_back(file.path + ":" + std::to_string(line) + ": " + r.matched(0));
              });
    return found;
}

TEST(ObjectMakingScanTest, NoObjectIsMadePastTheRuntime) {
    const auto everything = readTree({"runtime", "platform", "voruda", "game", "app", "examples", "tools", "tests"});
    const auto classes = objectClasses(everything);
    // With no classes known, madePast would report nothing and the test would pass for no reason,
    // so three known classes must be among them.
    EXPECT_TRUE(classes.count("VorSprite") && classes.count("Stage") && classes.count("VorGroup"))
        << "the scan no longer finds the object model's classes";
    std::vector<std::string> found;
    for (const auto& file : everything) {
        // Searching backwards from position 0 can only hit at the start, so this is a prefix test:
        // "tests/runtime/RefTest.cpp" is still scanned.
        if (file.path.rfind("runtime/", 0) == 0 || file.path == "tests/runtime/ObjectMakingScanTest.cpp") continue;
        for (auto& line : madePast(file, classes)) found.push_back(line);
    }
    std::string listed;
    for (const auto& line : found) listed += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "objects made past runtime::make:" << listed;
}

TEST(ObjectMakingScanTest, FindsEachWayOfMakingAnObjectPastTheRuntime) {
    // Each name hangs on the one before: Derived is known through its base Base, and Named through
    // Derived.
    const std::vector<ScannedFile> model = {
        {"model/A.h", codeOnly("class Base : public runtime::Object { RUNTIME_CLASS(Base) };\n"
                               "template <class T> struct Derived final : ns::Base, Other<T> {};\n"
                               "using Named = Derived<int>;\n")}};
    const auto classes = objectClasses(model);
    EXPECT_TRUE(classes.count("Base") && classes.count("Derived") && classes.count("Named"));
    struct Case {
        const char* code;
        bool found;
    };
    // The last four must stay unreported: a container of objects, the runtime's own make, and the
    // forbidden call inside a comment and inside a string.
    for (const Case& c : {Case{"auto a = std::make_shared<Base>();", true},
                          Case{"auto a = std::make_shared<const ns::Derived>(1);", true},
                          Case{"auto a = std::allocate_shared<Named>(alloc);", true},
                          Case{"std::shared_ptr<Base> a(new Base());", true},
                          Case{"auto a = std::shared_ptr<Base>(new Base());", true},
                          Case{"auto a = runtime::Ref<Derived>{new Derived};", true},
                          Case{"holder.reset(new ns::Base);", true},
                          Case{"auto list = std::make_shared<std::vector<Base>>();", false},
                          Case{"auto a = runtime::make<Base>();", false},
                          Case{"// std::make_shared<Base>() in a comment", false},
                          Case{"auto s = \"std::make_shared<Base>()\";", false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(!madePast({"x.cpp", codeOnly(c.code)}, classes).empty(), c.found);
    }
}

}  // namespace
