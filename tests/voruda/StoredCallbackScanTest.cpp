// Every function a class stores (a completion, a listener, a handler the game set) is a
// util::VorCallbackSlot, whose only way to be called holds the function until it returns. This
// scan of the sources finds a data member declared as a plain function object (std::function, a
// runtime::Function reference, or an alias of either), which could be called in place and be
// freed by what it runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef VORUDA_SOURCE_DIR
#error "StoredCallbackScanTest.cpp needs VORUDA_SOURCE_DIR, the source tree's root"
#endif

namespace {

// The folders scanned (the engine and its toolkit), and the ones within them left out.
const std::vector<std::string> kScanned = {"voruda"};
const std::vector<std::string> kLeftOut = {};
// The one place a plain function is kept: inside the slot.
const std::vector<std::string> kExempt = {"voruda/util/VorCallbackSlot.h"};

struct Source {
    std::string path;
    std::string text;
};

// Comments and the contents of string and character literals become spaces (lines are kept).
std::string withoutCommentsAndLiterals(const std::string& in) {
    std::string out = in;
    enum { CODE, LINE, BLOCK, STRING, CHAR } mode = CODE;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = in[i];
        const char next = i + 1 < in.size() ? in[i + 1] : '\0';
        switch (mode) {
            case CODE:
                if (c == '/' && next == '/') mode = LINE;
                else if (c == '/' && next == '*') mode = BLOCK;
                else if (c == '"') mode = STRING;
                else if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(in[i - 1])))) mode = CHAR;
                if (mode == LINE || mode == BLOCK) out[i] = ' ';
                break;
            case LINE:
                if (c == '\n') mode = CODE;
                else out[i] = ' ';
                break;
            case BLOCK:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    mode = CODE;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case STRING:
            case CHAR:
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size()) out[++i] = ' ';
                } else if (c == (mode == STRING ? '"' : '\'')) {
                    mode = CODE;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// The text outside template argument lists.
std::string outsideAngles(const std::string& s) {
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // `->` and `>=`/`<=`/`<<` are no brackets.
        if (c == '<' && i + 1 < s.size() && (s[i + 1] == '<' || s[i + 1] == '=')) {
            ++i;
            continue;
        }
        if (c == '<') {
            ++depth;
        } else if (c == '>' && !(i > 0 && s[i - 1] == '-') && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c;
        }
    }
    return out;
}

// The tokens of a piece of code: identifiers, and every other character that is no space.
std::vector<std::string> tokens(const std::string& code) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < code.size();) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            std::size_t end = i;
            while (end < code.size() && (std::isalnum(static_cast<unsigned char>(code[end])) || code[end] == '_')) ++end;
            out.push_back(code.substr(i, end - i));
            i = end;
        } else {
            out.push_back(std::string(1, code[i++]));
        }
    }
    return out;
}

// The names of the aliases of function-object types in the sources (`using Callback =
// std::function<...>`), followed through aliases of aliases (`using Callback = Other::Callback`).
std::set<std::string> functionAliases(const std::vector<Source>& sources) {
    struct Alias {
        std::string name;
        std::vector<std::string> type;  // the tokens after `=`, up to `;`
    };
    std::vector<Alias> all;
    for (const Source& s : sources) {
        const std::vector<std::string> t = tokens(withoutCommentsAndLiterals(s.text));
        for (std::size_t i = 0; i + 3 < t.size(); ++i) {
            if (t[i] != "using" || t[i + 2] != "=") continue;
            Alias alias{t[i + 1], {}};
            for (std::size_t j = i + 3; j < t.size() && t[j] != ";"; ++j) alias.type.push_back(t[j]);
            all.push_back(std::move(alias));
        }
    }
    auto startsWith = [](const std::vector<std::string>& type, std::initializer_list<const char*> words) {
        std::size_t k = 0;
        for (const char* w : words)
            if (k >= type.size() || type[k++] != w) return false;
        return true;
    };
    std::set<std::string> names;
    for (const Alias& a : all)
        if (startsWith(a.type, {"std", ":", ":", "function", "<"}) || startsWith(a.type, {"Ref", "<", "Function", ">"}) ||
            startsWith(a.type, {"runtime", ":", ":", "Ref", "<", "runtime", ":", ":", "Function", ">"}) ||
            startsWith(a.type, {"Ref", "<", "runtime", ":", ":", "Function", ">"}))
            names.insert(a.name);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Alias& a : all) {
            // A plain name, qualified or not: no template arguments of its own.
            if (a.type.empty() || std::find(a.type.begin(), a.type.end(), "<") != a.type.end()) continue;
            if (names.count(a.type.back()) && names.insert(a.name).second) grew = true;
        }
    }
    return names;
}

// The identifiers of a piece of code, in order.
std::vector<std::string> identifiers(const std::string& code) {
    std::vector<std::string> out;
    std::string word;
    for (char c : code) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            word += c;
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// The code after a leading access specifier (`public:`).
std::string afterAccess(const std::string& s) {
    const std::size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return s;
    for (const char* word : {"public", "protected", "private"}) {
        const std::size_t n = std::string(word).size();
        if (s.compare(start, n, word) != 0) continue;
        const std::size_t colon = s.find_first_not_of(" \t", start + n);
        if (colon == std::string::npos || s[colon] != ':' || (colon + 1 < s.size() && s[colon + 1] == ':')) continue;
        return s.substr(colon + 1);
    }
    return s;
}

// "path:line: declaration" for each data member of a class, struct or union whose type is a
// plain function object.
std::vector<std::string> plainFunctionMembers(const std::vector<Source>& sources) {
    const std::set<std::string> aliases = functionAliases(sources);
    auto isFunctionType = [&](const std::vector<std::string>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == "VorCallbackSlot") return false;
            if (aliases.count(ids[i])) return true;
            if (i + 1 < ids.size() && ((ids[i] == "std" && ids[i + 1] == "function") ||
                                       (ids[i] == "Ref" && ids[i + 1] == "Function") ||
                                       (ids[i] == "Ref" && ids[i + 1] == "runtime" && i + 2 < ids.size() &&
                                        ids[i + 2] == "Function")))
                return true;
        }
        return false;
    };
    static const std::set<std::string> notAMember = {"using", "friend", "typedef", "static_assert",
                                                     "template", "namespace", "return"};
    std::vector<std::string> found;
    for (const Source& source : sources) {
        const std::string text = withoutCommentsAndLiterals(source.text);
        enum Scope { CLASS, OTHER, INIT };
        std::vector<Scope> scopes;
        std::string statement;
        int line = 1, statementLine = 1, parens = 0;
        auto endStatement = [&] {
            statement.clear();
            statementLine = line;
        };
        for (char c : text) {
            if (c == '\n') ++line;
            if (c == '(') ++parens;
            if (c == ')' && parens > 0) --parens;
            if (parens > 0 && c != '(') {
                statement += c;
                continue;
            }
            if (c == '{') {
                const std::string head = outsideAngles(statement);
                const std::vector<std::string> ids = identifiers(head);
                const bool isClass = std::find_if(ids.begin(), ids.end(), [](const std::string& w) {
                                         return w == "class" || w == "struct" || w == "union";
                                     }) != ids.end() &&
                                     std::find(ids.begin(), ids.end(), "enum") == ids.end() &&
                                     head.find('(') == std::string::npos && head.find('=') == std::string::npos;
                const std::string afterSpecifier = afterAccess(head);
                if (isClass) {
                    scopes.push_back(CLASS);
                    endStatement();
                } else if (!scopes.empty() && scopes.back() == CLASS && head.find('(') == std::string::npos &&
                           afterSpecifier.find_first_not_of(" \t\r\n:") != std::string::npos) {
                    // A member's brace initialiser: the declaration goes on after it.
                    scopes.push_back(INIT);
                    statement += c;
                } else {
                    scopes.push_back(OTHER);
                    endStatement();
                }
                continue;
            }
            if (c == '}') {
                const bool init = !scopes.empty() && scopes.back() == INIT;
                if (!scopes.empty()) scopes.pop_back();
                if (init) statement += c;
                else endStatement();
                continue;
            }
            if (c == ';' && !scopes.empty() && scopes.back() == INIT) {
                statement += c;
                continue;
            }
            if (c == ';') {
                if (!scopes.empty() && scopes.back() == CLASS) {
                    const std::string declaration = afterAccess(statement);
                    const std::vector<std::string> ids = identifiers(outsideAngles(declaration));
                    if (!ids.empty() && !notAMember.count(ids.front()) &&
                        outsideAngles(declaration).find('(') == std::string::npos &&
                        isFunctionType(identifiers(declaration))) {
                        std::istringstream words(declaration);
                        std::string word, joined;
                        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
                        // The line of the declaration's first word.
                        const std::size_t begin = statement.size() - declaration.size() +
                                                  declaration.find_first_not_of(" \t\r\n");
                        const auto lines = std::count(statement.begin(), statement.begin() + static_cast<long>(begin), '\n');
                        found.push_back(source.path + ":" + std::to_string(statementLine + lines) + ": " + joined);
                    }
                }
                endStatement();
                continue;
            }
            statement += c;
        }
    }
    return found;
}

std::vector<Source> readSources() {
    namespace fs = std::filesystem;
    const fs::path root(VORUDA_SOURCE_DIR);
    std::vector<Source> sources;
    for (const std::string& folder : kScanned) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            bool leftOut = false;
            for (const std::string& out : kLeftOut) leftOut = leftOut || relative.rfind(out + "/", 0) == 0;
            if (leftOut || std::find(kExempt.begin(), kExempt.end(), relative) != kExempt.end()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            sources.push_back({relative, text.str()});
        }
    }
    return sources;
}

// The scan itself, on a sample: each plain function member is found wherever it is declared,
// and what is no member of a class, or is a slot, is not.
TEST(StoredCallbackScan, FindsPlainFunctionMembersAndNothingElse) {
    const std::string sample = R"(
#include <functional>
namespace n {
using Free = std::function<void()>;  // an alias at namespace scope
struct Events {
    using Callback = std::function<void(int)>;
    using Again = Events::Callback;
    Callback onA;
    std::function<void()> onB = nullptr;
    runtime::Ref<runtime::Function> onC;
    Ref<Function> onD{nullptr};
    std::vector<Callback> onE;
    Again onF;
    static const Callback* onG;
public:
    Free onH;
    util::VorCallbackSlot<void(int)> fine;
    util::VorCallbackSlot<runtime::Function> fineToo;
    void method(Callback parameter = {}, std::function<void()> other = nullptr);
    Callback getter() const { Callback local = onA; return local; }
    int plain = 0;
    struct Inner { Callback onI; };
    enum class E { A, B };
    friend void f(Callback);
};
void f(Callback c) { Callback notAMember = c; "Callback inString;"; }
class Nested : public Base<std::function<void()>> {
    // Callback commented;
    bool x = a < b;
    Callback onJ;
};
}
)";
    const std::vector<std::string> expected = {
        "sample.h:8: Callback onA",
        "sample.h:9: std::function<void()> onB = nullptr",
        "sample.h:10: runtime::Ref<runtime::Function> onC",
        "sample.h:11: Ref<Function> onD{nullptr}",
        "sample.h:12: std::vector<Callback> onE",
        "sample.h:13: Again onF",
        "sample.h:14: static const Callback* onG",
        "sample.h:16: Free onH",
        "sample.h:22: Callback onI",
        "sample.h:30: Callback onJ",
    };
    EXPECT_EQ(plainFunctionMembers({{"sample.h", sample}}), expected);
}

TEST(StoredCallbackScan, EveryStoredFunctionIsACallbackSlot) {
    const std::vector<Source> sources = readSources();
    ASSERT_GT(sources.size(), 100u);
    const std::vector<std::string> found = plainFunctionMembers(sources);
    std::string listed;
    for (const std::string& f : found) listed += "\n  " + f;
    EXPECT_TRUE(found.empty()) << "stored as plain function objects (make them util::VorCallbackSlot and call "
                                  "them through call()):"
                               << listed;
}

}  // namespace
