// Every function a class stores (a completion, a listener, a handler the game set) is a
// util::VorCallbackSlot, whose only way to be called holds the function until it returns. This
// scan of the sources finds a data member whose type is or holds a plain function: a
// std::function, a runtime::Function reference (a Ref or shared_ptr), a function pointer, or an
// alias or typedef of any of them or of a container, pair or tuple holding one, wherever the
// alias is declared. Such a member could be called in place and be freed by what it runs.
//
// The layers below the engine (runtime/, platform/) cannot use the slot; the few functions they
// store are listed below, each with the call that holds it, and the list is checked against
// what the scan finds there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ClassScan.h"
#include "tests/support/ScanSuite.h"

#ifndef VORUDA_SOURCE_DIR
#error "StoredCallbackScanTest.cpp needs VORUDA_SOURCE_DIR, the source tree's root"
#endif

namespace {

// The folders scanned: the runtime, the platform layer, the engine and its toolkit, the game
// and the program.
const std::vector<std::string> kScanned = {"runtime", "platform", "voruda", "game", "app"};
// The one place a plain function is kept in the engine: inside the slot.
const std::vector<std::string> kExempt = {"voruda/util/VorCallbackSlot.h"};

// The functions the layers below the engine store, by file and member, and why each is safe.
struct Allowed {
    const char* path;
    const char* member;
    const char* why;
};
const Allowed kAllowed[] = {
    {"runtime/Function.h", "body_", "a function value's own body, set when it is made; a call holds the value"},
    {"runtime/Value.h", "data_", "the dynamic value: a function in it is read out as a reference that holds it"},
    {"runtime/ClassInfo.h", "get", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "set", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "fieldGet", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "fieldSet", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "methods_", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "staticMethods_", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "factory_", "class tables, made at start-up and never replaced"},
    {"runtime/ClassInfo.h", "emptyFactory_", "class tables, made at start-up and never replaced"},
    {"runtime/DeferredRelease.h", "run", "a waiting destroy or free, kept with its object until the drain runs it"},
    {"platform/Failure.cpp", "exit", "called through a held copy"},
    {"platform/Failure.cpp", "stream", "called through a held copy"},
    {"platform/Failure.cpp", "box", "called through a held copy"},
    {"platform/Lib.cpp", "opener", "called through a held copy"},
    {"platform/Loop.cpp", "hook", "each poll hook runs through a held copy"},
    {"platform/Loop.cpp", "clock", "a time source set by fixtures; it runs no outside code"},
    {"platform/Loop.h", "render_", "the stage's renderer, set by the window or headless stage that owns the loop"},
    {"platform/display/Stage.h", "displayStateHandler", "called through a held copy"},
    {"platform/gl/OpenGLView.h", "skipped_", "called through a held copy"},
    {"platform/media/FakeSoundBackend.h", "clock_", "a test backend's clock, given at construction"},
    {"platform/render/DrawList.h", "foreignCode_", "replayed through held copies"},
    {"platform/utils/Timer.h", "run", "Timer::tick calls a held copy"},
};

struct Source {
    std::string path;
    std::string text;
};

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

// The text with every `alignas(...)`, `__attribute__((...))` and `[[...]]` taken out.
std::string withoutAttributes(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        auto wordAt = [&](const char* word) {
            const std::size_t n = std::string(word).size();
            return s.compare(i, n, word) == 0 && (i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) || s[i - 1] == '_')) &&
                   (i + n >= s.size() || !(std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '_'));
        };
        std::size_t open = std::string::npos;
        if (wordAt("alignas")) open = s.find('(', i);
        else if (wordAt("__attribute__")) open = s.find('(', i);
        if (open != std::string::npos) {
            int depth = 0;
            std::size_t j = open;
            for (; j < s.size(); ++j) {
                if (s[j] == '(') ++depth;
                if (s[j] == ')' && --depth == 0) break;
            }
            out += ' ';
            i = j + 1;
            continue;
        }
        if (s.compare(i, 2, "[[") == 0) {
            const std::size_t end = s.find("]]", i + 2);
            out += ' ';
            i = end == std::string::npos ? s.size() : end + 2;
            continue;
        }
        out += s[i++];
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

bool isIdentifier(const std::string& t) {
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// The identifiers of a piece of code, in order.
std::vector<std::string> identifiers(const std::string& code) {
    std::vector<std::string> out;
    for (std::string& t : tokens(code))
        if (isIdentifier(t)) out.push_back(std::move(t));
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

// A scope a declaration stands in.
struct Scope {
    enum Kind { NAMESPACE, CLASS, INIT, OTHER } kind;
    std::string name;                // a namespace's (a::b) or class's name
    std::vector<std::string> bases;  // a class's bases, by their last name
};

struct Alias {
    std::string name;
    std::vector<Scope> scopes;
    std::vector<std::string> type;  // the tokens of the type
    std::string path;
    bool function = false;
};

struct Member {
    std::string path;
    int line = 0;
    std::string declaration;  // its words, joined by one space
    std::string name;
    std::vector<Scope> scopes;
};

// What one pass over a source finds: the aliases declared outside functions, the data members
// of classes, and the classes' bases.
struct Parsed {
    std::vector<Alias> aliases;
    std::vector<Member> members;
    std::map<std::string, std::vector<std::string>> bases;
};

// The class a class head names, with its bases, or false when the head is no class's.
bool classHead(const std::string& rawHead, std::string& name, std::vector<std::string>& bases) {
    const std::string head = withoutAttributes(rawHead);
    if (head.find('(') != std::string::npos || head.find('=') != std::string::npos) return false;
    const std::vector<std::string> t = tokens(head);
    std::size_t keyword = t.size();
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == "enum") return false;
        if (t[i] == "class" || t[i] == "struct" || t[i] == "union") keyword = i;
    }
    if (keyword == t.size()) return false;
    name.clear();
    bases.clear();
    std::size_t i = keyword + 1;
    // The name, qualified or a specialisation's.
    for (; i < t.size() && t[i] != ":"; ++i)
        if (isIdentifier(t[i]) && t[i] != "final") name = t[i];
        else if (t[i] == "<") break;
    // The bases: the last name of each, before its own template arguments.
    int depth = 0;
    std::string last;
    for (; i < t.size(); ++i) {
        if (t[i] == "<") ++depth;
        else if (t[i] == ">" && depth > 0) --depth;
        else if (depth == 0 && t[i] == ",") {
            if (!last.empty()) bases.push_back(last);
            last.clear();
        } else if (depth == 0 && isIdentifier(t[i]) && t[i] != "public" && t[i] != "protected" && t[i] != "private" &&
                   t[i] != "virtual")
            last = t[i];
    }
    if (!last.empty()) bases.push_back(last);
    return true;
}

// The alias a statement declares (`using N = T;`, `typedef T N;`, `typedef R (*N)(A);`).
bool aliasOf(const std::string& statement, Alias& alias) {
    const std::vector<std::string> t = tokens(afterAccess(statement));
    if (t.size() >= 3 && t[0] == "using" && isIdentifier(t[1]) && t[2] == "=") {
        alias.name = t[1];
        alias.type.assign(t.begin() + 3, t.end());
        return true;
    }
    if (t.size() >= 3 && t[0] == "typedef") {
        // A pointer to function: the name in `( * N )`.
        for (std::size_t i = 1; i + 3 < t.size(); ++i)
            if (t[i] == "(" && t[i + 1] == "*" && isIdentifier(t[i + 2]) && t[i + 3] == ")") {
                alias.name = t[i + 2];
                alias.type.assign(t.begin() + 1, t.end());
                alias.type.erase(alias.type.begin() + static_cast<long>(i + 1));
                return true;
            }
        if (!isIdentifier(t.back())) return false;
        alias.name = t.back();
        alias.type.assign(t.begin() + 1, t.end() - 1);
        return true;
    }
    return false;
}

// The name a data member's declaration declares: the last identifier before an initialiser.
std::string memberName(const std::string& declaration) {
    std::string head = outsideAngles(declaration);
    for (const char* stop : {"=", "{"}) {
        const std::size_t at = head.find(stop);
        if (at != std::string::npos) head = head.substr(0, at);
    }
    const std::size_t bracket = head.find('[');
    if (bracket != std::string::npos) head = head.substr(0, bracket);
    const std::vector<std::string> ids = identifiers(head);
    return ids.empty() ? "" : ids.back();
}

Parsed parse(const Source& source) {
    Parsed parsed;
    const std::string text = testsupport::codeOf(source.text);
    static const std::set<std::string> notAMember = {"using", "friend", "typedef", "static_assert",
                                                     "template", "namespace", "return"};
    std::vector<Scope> scopes;
    std::string statement;
    int line = 1, statementLine = 1, parens = 0;
    auto endStatement = [&] {
        statement.clear();
        statementLine = line;
    };
    auto atDeclarationScope = [&] {
        return scopes.empty() || scopes.back().kind == Scope::NAMESPACE || scopes.back().kind == Scope::CLASS;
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
            std::string name;
            std::vector<std::string> bases;
            const std::string afterSpecifier = afterAccess(head);
            if (classHead(afterSpecifier, name, bases)) {
                scopes.push_back({Scope::CLASS, name, bases});
                auto& known = parsed.bases[name];
                known.insert(known.end(), bases.begin(), bases.end());
                endStatement();
            } else if (!ids.empty() && ids.front() == "namespace" && atDeclarationScope()) {
                std::string joined;
                for (std::size_t i = 1; i < ids.size(); ++i) joined += (joined.empty() ? "" : "::") + ids[i];
                scopes.push_back({Scope::NAMESPACE, joined, {}});
                endStatement();
            } else if (!scopes.empty() && scopes.back().kind == Scope::CLASS && head.find('(') == std::string::npos &&
                       afterSpecifier.find_first_not_of(" \t\r\n:") != std::string::npos) {
                // A member's brace initialiser: the declaration goes on after it.
                scopes.push_back({Scope::INIT, "", {}});
                statement += c;
            } else {
                scopes.push_back({Scope::OTHER, "", {}});
                endStatement();
            }
            continue;
        }
        if (c == '}') {
            const bool init = !scopes.empty() && scopes.back().kind == Scope::INIT;
            if (!scopes.empty()) scopes.pop_back();
            if (init) statement += c;
            else endStatement();
            continue;
        }
        if (c == ';' && !scopes.empty() && scopes.back().kind == Scope::INIT) {
            statement += c;
            continue;
        }
        if (c == ';') {
            Alias alias;
            if (atDeclarationScope() && aliasOf(statement, alias)) {
                alias.scopes = scopes;
                alias.path = source.path;
                parsed.aliases.push_back(std::move(alias));
            } else if (!scopes.empty() && scopes.back().kind == Scope::CLASS) {
                const std::string declaration = withoutAttributes(afterAccess(statement));
                const std::string outside = outsideAngles(declaration);
                const std::vector<std::string> ids = identifiers(outside);
                const std::vector<std::string> t = tokens(outside);
                // A pointer to function (`R (*name)(A)`, `R (C::*name)(A)`) is a member; any other
                // parenthesis outside template arguments makes a function's declaration.
                bool pointer = false;
                const auto firstParen = std::find(t.begin(), t.end(), std::string("("));
                if (const auto i = static_cast<std::size_t>(firstParen - t.begin()); i + 4 < t.size())
                    pointer = t[i + 1] == "*" && isIdentifier(t[i + 2]) && t[i + 3] == ")" && t[i + 4] == "(";
                if (!ids.empty() && !notAMember.count(ids.front()) &&
                    (pointer || outside.find('(') == std::string::npos)) {
                    std::istringstream words(declaration);
                    std::string word, joined;
                    while (words >> word) joined += (joined.empty() ? "" : " ") + word;
                    // The line of the declaration's first word.
                    const std::string rest = afterAccess(statement);
                    const std::size_t first = rest.find_first_not_of(" \t\r\n");
                    const std::size_t begin = statement.size() - rest.size() + (first == std::string::npos ? 0 : first);
                    const auto lines = std::count(statement.begin(), statement.begin() + static_cast<long>(begin), '\n');
                    std::string name = memberName(declaration);
                    if (pointer)
                        for (std::size_t i = 0; i + 3 < t.size(); ++i)
                            if (t[i] == "(" && t[i + 1] == "*" && isIdentifier(t[i + 2])) name = t[i + 2];
                    parsed.members.push_back({source.path, statementLine + static_cast<int>(lines), joined, name, scopes});
                }
            }
            endStatement();
            continue;
        }
        statement += c;
    }
    return parsed;
}

// The root-relative paths a source includes with quotes.
std::vector<std::string> includes(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#') continue;
        const std::size_t word = line.find("include", hash);
        const std::size_t open = line.find('"', hash);
        if (word == std::string::npos || open == std::string::npos || open < word) continue;
        const std::size_t close = line.find('"', open + 1);
        if (close != std::string::npos) out.push_back(line.substr(open + 1, close - open - 1));
    }
    return out;
}

// The scan over a set of sources: which data members store a plain function.
class Scan {
public:
    explicit Scan(const std::vector<Source>& sources) {
        for (const Source& s : sources) {
            Parsed p = parse(s);
            for (Alias& a : p.aliases) aliases_.push_back(std::move(a));
            for (Member& m : p.members) members_.push_back(std::move(m));
            for (auto& [name, bases] : p.bases) {
                auto& known = bases_[name];
                known.insert(known.end(), bases.begin(), bases.end());
            }
            includes_[s.path] = includes(s.text);
        }
        for (std::size_t i = 0; i < aliases_.size(); ++i) byName_.emplace(aliases_[i].name, i);
        // Aliases of aliases, to a fixed point.
        for (bool grew = true; grew;) {
            grew = false;
            for (Alias& a : aliases_)
                if (!a.function && holdsFunction(a.type, a.path, a.scopes)) grew = a.function = true;
        }
    }

    struct Finding {
        std::string path, name, text;  // text: "path:line: declaration"
    };
    // Each member storing a plain function.
    std::vector<Finding> findings() const {
        std::vector<Finding> out;
        for (const Member& m : members_)
            if (holdsFunction(tokens(m.declaration), m.path, m.scopes))
                out.push_back({m.path, m.name, m.path + ":" + std::to_string(m.line) + ": " + m.declaration});
        return out;
    }
    std::vector<std::string> found() const {
        std::vector<std::string> out;
        for (const Finding& f : findings()) out.push_back(f.text);
        return out;
    }

private:
    // Whether the tokens of a type (or a declaration) name a plain function anywhere, outside the
    // arguments of a callback slot.
    bool holdsFunction(const std::vector<std::string>& t, const std::string& path, const std::vector<Scope>& scopes) const {
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (t[i] == "VorCallbackSlot" && i + 1 < t.size() && t[i + 1] == "<") {
                int depth = 0;
                for (++i; i < t.size(); ++i) {
                    if (t[i] == "<") ++depth;
                    if (t[i] == ">" && --depth == 0) break;
                }
                continue;
            }
            auto at = [&](std::size_t k) -> const std::string& {
                static const std::string none;
                return k < t.size() ? t[k] : none;
            };
            if (t[i] == "std" && at(i + 1) == ":" && at(i + 2) == ":" && at(i + 3) == "function") return true;
            if ((t[i] == "Ref" || t[i] == "shared_ptr" || t[i] == "unique_ptr") && at(i + 1) == "<") {
                std::size_t k = i + 2;
                if (at(k) == "const") ++k;
                if (at(k) == "runtime" && at(k + 1) == ":" && at(k + 2) == ":") k += 3;
                if (at(k) == "Function" && (at(k + 1) == ">" || at(k + 1) == "const")) return true;
            }
            // A pointer to function: `(*)(`, `(*name)(`, `(C::*name)(`.
            if (t[i] == "(" && at(i + 1) == "*" && (at(i + 2) == ")" || (isIdentifier(at(i + 2)) && at(i + 3) == ")")))
                if (at(i + 2) == ")" ? at(i + 3) == "(" : at(i + 4) == "(") return true;
            if (t[i] == "(" && isIdentifier(at(i + 1)) && at(i + 2) == ":" && at(i + 3) == ":" && at(i + 4) == "*")
                return true;
            if (isIdentifier(t[i]) && byName_.count(t[i])) {
                const bool qualified = i >= 2 && t[i - 1] == ":" && t[i - 2] == ":";
                const std::string qualifier = qualified && i >= 3 ? t[i - 3] : "";
                if (namesFunctionAlias(t[i], qualifier, path, scopes)) return true;
            }
        }
        return false;
    }

    // Whether a name, as used in a file and scope (or after `qualifier::`), is a function alias.
    bool namesFunctionAlias(const std::string& name, const std::string& qualifier, const std::string& path,
                            const std::vector<Scope>& scopes) const {
        const auto [first, last] = byName_.equal_range(name);
        // The nearest declaration decides: one in reach in the same file, then one in reach in a
        // file it includes; a name found in neither is taken at the word of a declaration in the
        // same file (the scan would rather list too much than too little).
        for (int pass = 0; pass < 3; ++pass) {
            bool any = false, function = false;
            for (auto it = first; it != last; ++it) {
                const Alias& a = aliases_[it->second];
                bool fits = false;
                if (!qualifier.empty()) fits = pass == 0 && !a.scopes.empty() && lastName(a.scopes.back().name) == qualifier;
                else if (pass == 0) fits = a.path == path && inReach(a.scopes, scopes);
                else if (pass == 1) fits = seenFrom(a.path, path) && inReach(a.scopes, scopes);
                else fits = a.path == path;
                if (!fits) continue;
                any = true;
                function = function || a.function;
            }
            if (any) return function;
        }
        return false;
    }

    static std::string lastName(const std::string& qualified) {
        const std::size_t colon = qualified.rfind(':');
        return colon == std::string::npos ? qualified : qualified.substr(colon + 1);
    }

    // Whether the file `path` sees what `from` declares: itself, or one it includes, however deep.
    bool seenFrom(const std::string& from, const std::string& path) const {
        if (from == path) return true;
        auto& seen = reach_[path];
        if (seen.empty()) {
            std::vector<std::string> todo = {path};
            seen.insert(path);
            while (!todo.empty()) {
                const std::string next = todo.back();
                todo.pop_back();
                auto it = includes_.find(next);
                if (it == includes_.end()) continue;
                for (const std::string& inc : it->second)
                    if (seen.insert(inc).second) todo.push_back(inc);
            }
        }
        return seen.count(from) > 0;
    }

    // Whether an alias declared in `declared` is found by its bare name in `used`: its namespaces
    // enclose the use, and its class, if any, is one of the use's classes or one of their bases.
    bool inReach(const std::vector<Scope>& declared, const std::vector<Scope>& used) const {
        std::string declaredClass;
        for (const Scope& s : declared)
            if (s.kind == Scope::CLASS) declaredClass = s.name;
        if (declaredClass.empty()) {
            std::string declaredNamespace, usedNamespace;
            for (const Scope& s : declared)
                if (s.kind == Scope::NAMESPACE) declaredNamespace += s.name + "::";
            for (const Scope& s : used)
                if (s.kind == Scope::NAMESPACE) usedNamespace += s.name + "::";
            return usedNamespace.compare(0, declaredNamespace.size(), declaredNamespace) == 0;
        }
        std::set<std::string> classes;
        std::vector<std::string> todo;
        for (const Scope& s : used)
            if (s.kind == Scope::CLASS) todo.push_back(s.name);
        while (!todo.empty()) {
            const std::string c = todo.back();
            todo.pop_back();
            if (!classes.insert(c).second) continue;
            auto it = bases_.find(c);
            if (it != bases_.end()) todo.insert(todo.end(), it->second.begin(), it->second.end());
        }
        return classes.count(declaredClass) > 0;
    }

    std::vector<Alias> aliases_;
    std::vector<Member> members_;
    std::map<std::string, std::vector<std::string>> bases_;
    std::map<std::string, std::vector<std::string>> includes_;
    std::multimap<std::string, std::size_t> byName_;
    mutable std::map<std::string, std::set<std::string>> reach_;
};

std::vector<std::string> plainFunctionMembers(const std::vector<Source>& sources) { return Scan(sources).found(); }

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
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // The slot's header is read for its aliases; its own members are not reported.
            sources.push_back({relative, text.str()});
        }
    }
    return sources;
}

// The scan itself, on a sample: each plain function member is found wherever it is declared,
// and what is no member of a class, or is a slot, is not.
TEST(VORUDA_SCAN_SUITE(StoredCallbackScan), FindsPlainFunctionMembersAndNothingElse) {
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

// The shapes a narrower scan let through: aliases and typedefs of containers, an alias declared in
// another folder's header, shared pointers to function values, function pointers, pairs and
// tuples, a class head with alignas; and what must stay quiet (a same-named alias of another
// type, one out of reach, a weak reference, a slot of any shape).
TEST(VORUDA_SCAN_SUITE(StoredCallbackScan), FindsTheShapesAroundAnAliasAndAHead) {
    const std::vector<Source> sources = {
        {"low/Hooks.h", R"(
namespace low {
class Hooks {
public:
    using Hook = std::function<void()>;
};
using Listeners = std::vector<std::function<void(int)>>;
typedef std::map<int, Hooks::Hook> HookTable;
typedef void (*RawCallback)(void*);
namespace detail { using Hidden = std::function<void()>; }
}
)"},
        {"high/Owner.h", R"(
#include "low/Hooks.h"
namespace high {
using Handler = runtime::Ref<Something>;
struct Owner : low::Hooks {
    low::Listeners listeners;
    low::HookTable table;
    Hook inherited;
    low::Hooks::Hook qualified;
    std::shared_ptr<runtime::Function> shared;
    std::shared_ptr<const Function> sharedConst;
    void (*pointer)(int);
    low::RawCallback raw;
    std::pair<std::string, std::function<void()>> pair;
    std::tuple<int, low::Hooks::Hook> tuple;
    Handler notAFunction;
    std::weak_ptr<runtime::Function> weak;
    std::vector<util::VorCallbackSlot<void()>> slots;
    int (*table2)[4];
    void method(int (*callback)(int));
};
struct alignas(16) Aligned {
    std::function<void()> inAligned;
};
struct [[nodiscard]] Attributed final : Owner {
    Hook fromTheBaseOfABase;
};
struct Apart {
    Hidden outOfReach;
};
}
)"},
    };
    const std::vector<std::string> expected = {
        "high/Owner.h:6: low::Listeners listeners",
        "high/Owner.h:7: low::HookTable table",
        "high/Owner.h:8: Hook inherited",
        "high/Owner.h:9: low::Hooks::Hook qualified",
        "high/Owner.h:10: std::shared_ptr<runtime::Function> shared",
        "high/Owner.h:11: std::shared_ptr<const Function> sharedConst",
        "high/Owner.h:12: void (*pointer)(int)",
        "high/Owner.h:13: low::RawCallback raw",
        "high/Owner.h:14: std::pair<std::string, std::function<void()>> pair",
        "high/Owner.h:15: std::tuple<int, low::Hooks::Hook> tuple",
        "high/Owner.h:23: std::function<void()> inAligned",
        "high/Owner.h:26: Hook fromTheBaseOfABase",
    };
    EXPECT_EQ(plainFunctionMembers(sources), expected);
}

TEST(VORUDA_SCAN_SUITE(StoredCallbackScan), EveryStoredFunctionIsACallbackSlot) {
    const std::vector<Source> sources = readSources();
    ASSERT_GT(sources.size(), 500u);
    const Scan scan(sources);
    std::set<std::pair<std::string, std::string>> allowed, seen;
    for (const Allowed& a : kAllowed) allowed.insert({a.path, a.member});
    std::string listed;
    for (const Scan::Finding& f : scan.findings()) {
        if (std::find(kExempt.begin(), kExempt.end(), f.path) != kExempt.end()) continue;
        seen.insert({f.path, f.name});
        if (!allowed.count({f.path, f.name})) listed += "\n  " + f.text;
    }
    EXPECT_TRUE(listed.empty()) << "stored as plain function objects (make them util::VorCallbackSlot and call "
                                   "them through call(), or below the engine call a held copy and list them):"
                                << listed;
    // The list of the layers below names only what is there.
    for (const Allowed& a : kAllowed) EXPECT_TRUE(seen.count({a.path, a.member})) << a.path << " " << a.member;
}

}  // namespace
