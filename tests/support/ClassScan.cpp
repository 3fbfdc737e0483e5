/*
 * Finds the classes with a descriptor by reading C++ text instead of compiling it, then checks
 * them against the runtime's registry. Text passes through `codeOf`, which blanks what is not
 * code, and `tokensOf`, whose tokens `Reader` walks once with a stack of open braces, so that each
 * static is credited to the right class and access section. `registrationGaps` takes the resulting
 * list, matches each class to a dotted registered name through `namesClass`, and compares
 * constants with the values the live descriptors return. The reading rests on token patterns and
 * is no full C++ parse.
 */
#include "tests/support/ClassScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"

#ifndef VORUDA_SOURCE_DIR
#error "ClassScan.cpp needs VORUDA_SOURCE_DIR, the source tree's root"
#endif

namespace testsupport {

namespace {

// The cast matters: `std::isalnum` is undefined for a negative `char`, which a byte of UTF-8 text
// can be.
bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Token {
    std::string text;
    int line;
};

// Identifiers and numbers, `::`, and every other character that is no space.
std::vector<Token> tokensOf(const std::string& code) {
    std::vector<Token> out;
    int line = 1;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        // No token spans a line break, so counting here, before the space is skipped, gives every
        // token the line it starts on.
        if (c == '\n') ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (identifierChar(c)) {
            std::size_t end = i;
            while (end < code.size() && identifierChar(code[end])) ++end;
            out.push_back({code.substr(i, end - i), line});
            i = end;
        } else if (c == ':' && i + 1 < code.size() && code[i + 1] == ':') {
            // Kept as one token so that a lone `:` can be read as the end of an access label or
            // the start of a base list.
            out.push_back({"::", line});
            i += 2;
        } else {
            // One character per token means `>>` arrives as two `>`, which lets the depth counts
            // below close nested template arguments one at a time.
            out.push_back({std::string(1, c), line});
            ++i;
        }
    }
    return out;
}

// Keywords pass as well; what this turns away is numbers, punctuation and the empty text that `at`
// gives outside the tokens.
bool isIdentifier(const std::string& t) {
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// One open brace on the walk's stack. OTHER stands for whatever is neither a namespace nor a named
// class: function bodies, enums, unnamed structs.
struct Scope {
    enum Kind { NAMESPACE, CLASS, OTHER } kind;
    std::vector<std::string> names;  // a namespace's parts, or a class's name
    bool isPublic = false;           // a class's current access
    std::optional<DeclaredClass> declared;  // a class with a descriptor, kept until it closes
    std::vector<DeclaredStatic> statics;    // a class's public statics
    bool isTemplate = false;                // a class template's definition
};

// Walks the tokens of one source, appending to a list shared between sources. It keeps references
// to the path, the tokens and that list, so all three must outlive it.
class Reader {
public:
    Reader(const std::string& path, const std::vector<Token>& t, std::vector<DeclaredClass>& found)
        : path_(path), t_(t), found_(found) {}

    void run() {
        // Each handler returns an index past `i`, which is what makes the loop end. A head or
        // member handler may stop on a `{` and leave it for the next step to open.
        for (std::size_t i = 0; i < t_.size();) i = step(i);
    }

private:
    // Lets callers look ahead, or back from index 0 (where `i - 1` wraps to a huge value), without
    // a bounds check of their own.
    const std::string& at(std::size_t i) const {
        static const std::string none;
        return i < t_.size() ? t_[i].text : none;
    }

    // Null inside a method body or a nested enum, because their OTHER scope is then on top;
    // statements there are not taken for members. The pointer goes stale once `scopes_` grows or
    // shrinks.
    Scope* innermostClass() { return !scopes_.empty() && scopes_.back().kind == Scope::CLASS ? &scopes_.back() : nullptr; }

    std::size_t step(std::size_t i) {
        const std::string& w = t_[i].text;
        if (w == "namespace") return namespaceHead(i);
        // `enum class` and `enum struct` are let through to the next token, so their brace opens
        // an OTHER scope and not a class.
        if ((w == "class" || w == "struct" || w == "union") && (i == 0 || at(i - 1) != "enum")) return classHead(i);
        if (w == "{") {
            // The brace takes the scope that a head just prepared. Clearing it afterwards keeps
            // the next brace inside from opening the same class or namespace again.
            scopes_.push_back(pending_.value_or(Scope{Scope::OTHER, {}, false, std::nullopt, {}}));
            pending_.reset();
            return i + 1;
        }
        if (w == "}") {
            if (scopes_.empty()) return i + 1;
            Scope& closing = scopes_.back();
            // A class is reported when it closes, since its statics are complete only then. A
            // nested class therefore comes before the class around it.
            if (closing.declared) {
                closing.declared->statics = std::move(closing.statics);
                found_.push_back(std::move(*closing.declared));
            }
            scopes_.pop_back();
            return i + 1;
        }
        if (w == ";") pending_.reset();
        Scope* cls = innermostClass();
        if (!cls) return i + 1;
        if ((w == "public" || w == "private" || w == "protected") && at(i + 1) == ":") {
            cls->isPublic = w == "public";
            return i + 2;
        }
        // `declare` leaves `declared` filled whether or not it was before, so the next line can
        // dereference it.
        if (w == "RUNTIME_CLASS" && at(i + 1) == "(") {
            declare(*cls, i);
            cls->declared->instances = true;
            cls->isPublic = true;  // the macro opens a public section
            return i + 1;
        }
        // A member declaration begins after another, an access label, the class's opening or
        // the descriptor macro.
        const bool afterMacro = i >= 4 && at(i - 1) == ")" && at(i - 3) == "(" && at(i - 4) == "RUNTIME_CLASS";
        // In `RUNTIME_CLASS(Self) static int f();` no semicolon parts the macro from the member,
        // so the macro's four tokens are matched backwards from `static`.
        if (w == "static" && (i == 0 || at(i - 1) == ";" || at(i - 1) == "{" || at(i - 1) == "}" ||
                              at(i - 1) == ":" || afterMacro))
            return staticMember(i);
        return i + 1;
    }

    std::size_t namespaceHead(std::size_t i) {
        Scope s{Scope::NAMESPACE, {}, false, std::nullopt, {}};
        // `namespace a::b {` gives the names a and b, and an unnamed namespace gives none. An
        // alias stops at `=` and a using directive at `;`, so neither prepares a scope.
        std::size_t j = i + 1;
        for (; j < t_.size() && t_[j].text != "{" && t_[j].text != ";" && t_[j].text != "="; ++j)
            if (isIdentifier(t_[j].text) && t_[j].text != "inline") s.names.push_back(t_[j].text);
        if (at(j) == "{") pending_ = s;
        return j;
    }

    // A class definition's head: `class Name [final] [: bases] {`; anything else (a forward
    // declaration, a template parameter, an elaborated type) is passed over.
    std::size_t classHead(std::size_t i) {
        // Structs and unions start out public, classes private; this becomes the scope's first
        // access.
        const bool isStruct = at(i) != "class";
        std::size_t j = i + 1;
        if (at(j) == "[" || at(j) == "alignas") {
            // Attributes before the name.
            int depth = 0;
            for (; j < t_.size(); ++j) {
                if (t_[j].text == "[" || t_[j].text == "(") ++depth;
                // At depth 0 the list has closed, but a `[` or `(` straight after it starts
                // another, so `[[a]] [[b]]` is skipped in one go.
                if ((t_[j].text == "]" || t_[j].text == ")") && --depth == 0 && at(j + 1) != "[" && at(j + 1) != "(") {
                    ++j;
                    break;
                }
            }
        }
        // An unnamed `struct {` is left to the brace step, which opens it as OTHER.
        if (!isIdentifier(at(j))) return i + 1;
        const std::string name = at(j);
        ++j;
        while (at(j) == "::" && isIdentifier(at(j + 1))) j += 2;  // a qualified name: its last part
        // Skips the arguments of a specialization, as in `class Name<std::vector<int>> {`, where
        // the depth goes 1, 2, 1, 0.
        if (at(j) == "<") {
            int depth = 0;
            for (; j < t_.size(); ++j) {
                if (t_[j].text == "<") ++depth;
                if (t_[j].text == ">" && --depth == 0) break;
            }
            ++j;
        }
        if (at(j) == "final") ++j;
        if (at(j) == ":") {
            // The depth keeps the search for the class's own `{` from stopping inside the template
            // arguments or parentheses of a base.
            int depth = 0;
            for (; j < t_.size(); ++j) {
                const std::string& w = t_[j].text;
                if (w == "<" || w == "(") ++depth;
                else if ((w == ">" || w == ")") && depth > 0) --depth;
                else if (depth == 0 && (w == "{" || w == ";")) break;
            }
        }
        // Going on from `i + 1`, not `j`, means that tokens looked at in vain are still walked, so
        // a class head among them is not lost.
        if (at(j) != "{") return i + 1;
        Scope s{Scope::CLASS, {name}, isStruct, std::nullopt, {}};
        s.isTemplate = templateHead(i);
        pending_ = s;
        return j;
    }

    // Whether the class head at `i` follows `template <…>`.
    bool templateHead(std::size_t i) const {
        // Walks back from the `>` before the class keyword to the `<` that matches it, so in
        // `template <class T, class U = A<T>> class X` the inner pair does not end the search
        // early.
        if (i == 0 || at(i - 1) != ">") return false;
        int depth = 0;
        for (std::size_t k = i; k-- > 0;) {
            if (t_[k].text == ">") ++depth;
            if (t_[k].text == "<" && --depth == 0) return k > 0 && at(k - 1) == "template";
        }
        return false;
    }

    void declare(Scope& cls, std::size_t at) {
        // The first descriptor seen fixes the reported line, which is that of the macro or of
        // `staticClassInfo`, not of the class head.
        if (cls.declared) return;
        DeclaredClass d;
        d.path = path_;
        d.line = t_[at].line;
        d.name = cls.names.front();
        // Enclosing scopes are copied from the outermost inwards and stop at the class itself.
        // OTHER scopes add nothing to the name.
        for (const Scope& s : scopes_) {
            if (&s == &cls) break;
            if (s.kind == Scope::NAMESPACE) d.namespaces.insert(d.namespaces.end(), s.names.begin(), s.names.end());
            if (s.kind == Scope::CLASS) d.classes.push_back(s.names.front());
        }
        cls.declared = std::move(d);
    }

    // A static member's declaration, up to its `;` (or a function's body, which the main walk
    // then enters).
    std::size_t staticMember(std::size_t i) {
        Scope& cls = *innermostClass();
        // The name is the token before the first telling mark: `(` in `static int f(int a = 1)`,
        // `=` in `static const int N = 8`, `[` or `{` in an array or a brace-initialized member.
        // Once one is found, later marks do not replace it, so the default argument above leaves f
        // a function.
        std::size_t j = i + 1;
        int parens = 0, braces = 0;
        bool function = false;
        std::size_t assign = 0;
        std::string name;
        for (; j < t_.size(); ++j) {
            const std::string& w = t_[j].text;
            if (w == "(") {
                if (parens == 0 && !function && assign == 0) {
                    function = true;
                    name = at(j - 1);
                }
                ++parens;
            } else if (w == ")") {
                --parens;
            } else if (w == "{" && parens == 0 && braces == 0 && function && assign == 0) {
                // Stops on the brace without consuming it, so that the main walk pushes a scope
                // for the body and pops it at the matching `}`.
                break;  // a body
            } else if (w == "{") {
                if (braces == 0 && assign == 0 && !function && name.empty()) name = at(j - 1);
                // Counting braces keeps a `;` inside an initializer, such as one in a lambda, from
                // ending the declaration.
                ++braces;
            } else if (w == "}") {
                --braces;
            } else if (w == ";" && parens == 0 && braces == 0) {
                break;
            } else if (w == "=" && parens == 0 && braces == 0 && assign == 0 && !function) {
                assign = j;
                name = at(j - 1);
            } else if (w == "[" && parens == 0 && braces == 0 && assign == 0 && !function && name.empty()) {
                name = at(j - 1);
            }
        }
        // With none of those marks, as in `static int n;`, the name stands right before the `;`.
        if (!function && name.empty()) name = at(j - 1);
        const bool descriptor = function && name == "staticClassInfo";
        if (descriptor) {
            // A class template with a descriptor of its own making and no macro is a base that
            // builds each derived class's descriptor under that class's name: the derived
            // classes are what is registered.
            if (!(cls.isTemplate && !cls.declared)) declare(cls, i);
            return j;
        }
        if (!cls.isPublic || !isIdentifier(name)) return j;
        DeclaredStatic s;
        s.name = name;
        s.function = function;
        // Looks only at the tokens before `=`, so a `const` within the initializer does not make
        // the member a constant.
        for (std::size_t k = i + 1; k < (assign ? assign : j); ++k)
            if (t_[k].text == "const" || t_[k].text == "constexpr") s.constant = !function;
        // The joining spaces shape what `registrationGaps` tests: `-1` is stored as "- 1", while
        // `0xFF` stays one token.
        if (assign)
            for (std::size_t k = assign + 1; k < j; ++k) s.initializer += (s.initializer.empty() ? "" : " ") + t_[k].text;
        cls.statics.push_back(s);
        return j;
    }

    const std::string& path_;
    const std::vector<Token>& t_;
    std::vector<DeclaredClass>& found_;
    std::vector<Scope> scopes_;
    // The scope that the next `{` will open, set by a namespace or class head.
    std::optional<Scope> pending_;
};

// "a.b.C" gives three parts and an empty name gives none. Two dots in a row leave an empty part,
// which `namesClass` turns down between the namespaces and the class name.
std::vector<std::string> split(const std::string& dotted) {
    std::vector<std::string> parts;
    std::stringstream in(dotted);
    std::string part;
    while (std::getline(in, part, '.')) parts.push_back(part);
    return parts;
}

}  // namespace

std::string DeclaredClass::qualified() const {
    std::string out;
    for (const std::string& n : namespaces) out += n + "::";
    for (const std::string& c : classes) out += c + "::";
    return out + name;
}

bool DeclaredClass::enumerationLike() const {
    if (instances) return false;
    return std::any_of(statics.begin(), statics.end(), [](const DeclaredStatic& s) { return s.constant; });
}

// Comments, the contents of string and character literals and preprocessor lines become spaces
// (line breaks are kept, so positions keep their line).
std::string codeOf(const std::string& in) {
    std::string out = in;
    enum { CODE, LINE, BLOCK, STRING, CHAR } mode = CODE;
    // True while only blanks have been seen on the line, so that a `#` further along is not taken
    // for a directive.
    bool lineStart = true;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const char next = i + 1 < in.size() ? in[i + 1] : '\0';
        switch (mode) {
            case CODE:
                // A quote right after a letter, digit or underscore opens no character literal;
                // otherwise the separator in `1'000` would blank the code behind it.
                if (c == '#' && lineStart) mode = LINE;
                else if (c == '/' && next == '/') mode = LINE;
                else if (c == '/' && next == '*') mode = BLOCK;
                else if (c == '"') mode = STRING;
                else if (c == '\'' && !(i > 0 && identifierChar(in[i - 1]))) mode = CHAR;
                // Comment and directive openers are blanked, but the quotes of a literal stay and
                // still reach the tokens.
                if (mode == LINE || mode == BLOCK) out[i] = ' ';
                break;
            case LINE:
                // A preprocessor line goes on after a backslash at its end.
                if (c == '\n' && !(i > 0 && in[i - 1] == '\\')) mode = CODE;
                else if (c != '\n') out[i] = ' ';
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
                // The backslash and the character after it go together, so an escaped quote does
                // not end the literal, and in "\\" the second backslash does not escape the
                // closing quote.
                if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < in.size()) out[++i] = ' ';
                } else if (c == (mode == STRING ? '"' : '\'')) {
                    mode = CODE;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
        if (c == '\n') lineStart = true;
        else if (c != ' ' && c != '\t') lineStart = false;
    }
    return out;
}

std::string sourceTreeRoot() { return VORUDA_SOURCE_DIR; }

// Binary mode leaves the bytes as they are. A file that cannot be opened comes back as empty text,
// not as an error.
std::string readSourceFile(const std::string& relativePath) {
    std::ifstream in(std::filesystem::path(VORUDA_SOURCE_DIR) / relativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceText> readSourceTree(const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    const fs::path root(VORUDA_SOURCE_DIR);
    std::vector<SourceText> sources;
    for (const std::string& folder : folders) {
        // A folder that does not exist makes the iterator throw, so a mistyped name is not
        // mistaken for an empty folder.
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            sources.push_back({relative, readSourceFile(relative)});
        }
    }
    // Directory order is unspecified; sorting gives the classes, and the gaps reported for them,
    // the same order on each run.
    std::sort(sources.begin(), sources.end(), [](const SourceText& a, const SourceText& b) { return a.path < b.path; });
    return sources;
}

std::vector<DeclaredClass> declaredClasses(const std::vector<SourceText>& sources) {
    std::vector<DeclaredClass> found;
    for (const SourceText& s : sources) {
        const std::vector<Token> tokens = tokensOf(codeOf(s.text));
        Reader(s.path, tokens, found).run();
    }
    return found;
}

bool namesClass(const std::string& dottedName, const DeclaredClass& declared) {
    const std::vector<std::string> parts = split(dottedName);
    // A type without instances of its own is held by its static holder, `Name_Impl_`.
    if (parts.empty() || (parts.back() != declared.name && parts.back() != declared.name + "_Impl_")) return false;
    // A class of no package (the runtime's own types, the program's asset library) goes by its
    // bare name.
    if (parts.size() == 1) return true;
    // The namespaces must lead the name in full, with at least the class name after them. For
    // namespaces a and b with class C, "a.b.C" and "a.b._M.C" match, while "a.C" is too short.
    if (parts.size() < declared.namespaces.size() + 1) return false;
    if (!std::equal(declared.namespaces.begin(), declared.namespaces.end(), parts.begin())) return false;
    for (std::size_t k = declared.namespaces.size(); k + 1 < parts.size(); ++k) {
        const std::string& middle = parts[k];
        const bool enclosing = std::find(declared.classes.begin(), declared.classes.end(), middle) != declared.classes.end();
        // A part in between must be an enclosing class or begin with an underscore. Enclosing
        // classes may be left out of the dotted name, and their order is not checked.
        if (!enclosing && (middle.empty() || middle[0] != '_')) return false;
    }
    return true;
}

// Takes the first match in the registry's order. A bare registered name matches whatever the
// declared namespaces are.
const runtime::ClassInfo* registeredClassOf(const DeclaredClass& declared) {
    for (const std::string& name : runtime::ClassRegistry::classNames())
        if (namesClass(name, declared)) return runtime::ClassRegistry::find(name);
    return nullptr;
}

std::vector<std::string> registrationGaps(const std::vector<DeclaredClass>& declared) {
    std::vector<std::string> gaps;
    for (const DeclaredClass& d : declared) {
        const std::string where = d.path + ":" + std::to_string(d.line) + ": " + d.qualified();
        const runtime::ClassInfo* info = registeredClassOf(d);
        if (!info) {
            gaps.push_back(where + " is not registered");
            continue;
        }
        // Other classes need only be registered; their constants are not looked up.
        if (!d.enumerationLike()) continue;
        for (const DeclaredStatic& s : d.statics) {
            // Constants named kName are this implementation's own bounds, not named values.
            const bool ownBound = s.name.size() > 1 && s.name[0] == 'k' && std::isupper(static_cast<unsigned char>(s.name[1]));
            if (!s.constant || ownBound) continue;
            const runtime::ClassInfo::StaticMember* member = info->findStatic(s.name);
            if (!member || !member->get) {
                gaps.push_back(where + "::" + s.name + " is not reachable by name");
                continue;
            }
            // The value, where the declaration gives it as a plain integer.
            const std::string& init = s.initializer;
            const bool negative = init.rfind("- ", 0) == 0;
            const std::string digits = negative ? init.substr(2) : init;
            // Only a lone literal is compared. `1 << 3` fails on its spaces, `10u` on its suffix
            // and `0.5` on its point; such constants still had to be reachable by name above.
            if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == 'x' || c == 'X'; }))
                continue;
            // Base 0 reads the prefix as C++ does: 0x10 is 16 and 010 is 8.
            const long long declaredValue = (negative ? -1 : 1) * std::stoll(digits, nullptr, 0);
            const runtime::Value value = member->get();
            // Both sides are compared as 32-bit values, so a constant written 0xFF000000 matches a
            // registered -16777216.
            if (!value.isNumber() || value.asInt() != static_cast<int32_t>(declaredValue))
                gaps.push_back(where + "::" + s.name + " reads by name as " + value.toString() + ", not " + init);
        }
    }
    return gaps;
}

}  // namespace testsupport
