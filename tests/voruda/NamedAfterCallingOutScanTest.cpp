// A call that names its own object after outside code ran (a callback, a signal's listener, an
// event's handler) finds it gone once that code let go of it: `selfAs`, `shared_from_this` and
// `self()` throw on an object no longer held (docs/architecture.md, decision 1). Such a call holds
// its object from its start. This scan of the engine's and the toolkit's sources finds, in each
// member function defined out of its class, every naming of its own object that stands after a
// call into outside code in the same function; each one found is listed below with the reason
// it is safe, and the scan fails on one that is not listed, or on a listed one it no longer finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/ClassScan.h"
#include "tests/support/ScanSuite.h"

namespace {

struct Found {
    std::string path;
    std::string function;
    std::string naming;
    bool operator<(const Found& o) const {
        return std::tie(path, function, naming) < std::tie(o.path, o.function, o.naming);
    }
    bool operator==(const Found& o) const { return !(*this < o) && !(o < *this); }
};

bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The first place at or after `from` where one of the words stands, not inside a longer name
// (a word beginning with '.' or '-' needs no boundary); npos when none does.
std::size_t firstOf(const std::string& code, const std::vector<std::string>& words, std::size_t from = 0,
                    std::string* which = nullptr) {
    std::size_t best = std::string::npos;
    for (const auto& w : words) {
        for (std::size_t at = code.find(w, from); at != std::string::npos; at = code.find(w, at + 1)) {
            if (wordChar(w[0]) && at > 0 && wordChar(code[at - 1])) continue;
            if (at < best) {
                best = at;
                if (which) *which = w;
            }
            break;
        }
    }
    return best;
}

// The calls into outside code: a stored callback's call, a signal's dispatch, an event's.
const std::vector<std::string> kOutsideCalls = {".call(",      "->call(",      ".callWith(",     "->callWith(",
                                                "dispatch(",   "dispatch0(",   "dispatch1(",     "dispatch2(",
                                                "dispatch3(",  "dispatch4(",   "dispatchWith(",  "dispatchEvent("};
// Namings of the object's own reference.
const std::vector<std::string> kNamings = {"selfAs<", "shared_from_this()", "self()"};

// The member a function's head defines out of its class, `Class::name(` (the first such), or
// an empty text.
std::string memberOf(const std::string& head) {
    for (std::size_t at = head.find("::"); at != std::string::npos; at = head.find("::", at + 2)) {
        std::size_t b = at;
        while (b > 0 && wordChar(head[b - 1])) --b;
        std::size_t e = at + 2;
        if (e < head.size() && head[e] == '~') ++e;
        while (e < head.size() && wordChar(head[e])) ++e;
        if (b == at || e == at + 2 || e >= head.size() || head[e] != '(') continue;
        return head.substr(b, e - b);
    }
    return {};
}

// The namings after an outside call in each out-of-class member function of one source.
std::vector<Found> namingsAfterCallingOut(const std::string& path, const std::string& text) {
    const std::string code = testsupport::codeOf(text);
    std::vector<Found> found;
    std::size_t headStart = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char c = code[i];
        if (c == ';' || c == '}') {
            headStart = i + 1;
            continue;
        }
        if (c != '{') continue;
        // The text since the last statement or block: a function's head ends in its parameter
        // list and what may follow it (const, override, noexcept, an initializer list).
        const std::string head = code.substr(headStart, i - headStart);
        const std::string function = memberOf(head);
        headStart = i + 1;
        if (function.empty() || head.find('=') != std::string::npos) continue;
        // The body, to its matching brace.
        std::size_t end = i + 1;
        for (int depth = 1; end < code.size() && depth > 0; ++end) {
            if (code[end] == '{') ++depth;
            if (code[end] == '}') --depth;
        }
        const std::string body = code.substr(i, end - i);
        // The search begins after the first outside call's arguments, which are worked out
        // before it runs.
        std::string call;
        std::size_t from = firstOf(body, kOutsideCalls, 0, &call);
        if (from != std::string::npos) {
            from += call.size();
            for (int depth = 1; from < body.size() && depth > 0; ++from) {
                if (body[from] == '(') ++depth;
                if (body[from] == ')') --depth;
            }
        }
        std::set<std::string> names;
        std::string naming;
        for (std::size_t at = firstOf(body, kNamings, from, &naming);
             at != std::string::npos; at = firstOf(body, kNamings, at + 1, &naming))
            names.insert(naming);
        for (const auto& n : names) found.push_back({path, function, n});
        i = end - 1;
        headStart = end;
    }
    return found;
}

// The namings found, each with why it is safe.
struct Listed {
    const char* path;
    const char* function;
    const char* naming;
    const char* why;
};
// None today: each naming after a call out is held from the call's start instead.
const std::vector<Listed> kListed = {};

TEST(VORUDA_SCAN_SUITE(NamedAfterCallingOutScan), TheScanFindsTheShapesItMust) {
    const std::string source = R"src(
void A::after(int x) {
    if (onComplete) onComplete.call(x);
    auto me = selfAs<A>();
}
void A::before() {
    auto me = selfAs<A>();
    callback.callWith({Value(me)});
}
void A::signal() {
    signals->resized->dispatch1(Value(1));
    use(shared_from_this());
}
void A::event() const {
    target->dispatchEvent(*e);
    if (x) { give(self()); }
}
void A::lambdaLater() {
    run([&] { listener.call(); });
    keep(selfAs<B>());
}
void A::apart() {
    // onComplete.call(x); selfAs<A>() in a comment is no code
    const char* s = "dispatch0(); self()";
}
void A::calling() { f.call(); }
void A::given() { f.call(selfAs<A>()); }
void A::naming() { auto me = selfAs<A>(); }
int A::field = make(selfAs);
)src";
    const std::vector<Found> found = namingsAfterCallingOut("a.cpp", source);
    const std::vector<Found> expected = {{"a.cpp", "A::after", "selfAs<"},
                                         {"a.cpp", "A::signal", "shared_from_this()"},
                                         {"a.cpp", "A::event", "self()"},
                                         {"a.cpp", "A::lambdaLater", "selfAs<"}};
    EXPECT_EQ(found, expected);
}

TEST(VORUDA_SCAN_SUITE(NamedAfterCallingOutScan), EveryNamingAfterCallingOutIsListedWithItsReason) {
    std::set<Found> found;
    for (const auto& source : testsupport::readSourceTree({"voruda"})) {
        if (source.path.size() < 4 || source.path.compare(source.path.size() - 4, 4, ".cpp") != 0) continue;
        for (const auto& f : namingsAfterCallingOut(source.path, source.text)) found.insert(f);
    }
    std::set<Found> listed;
    for (const auto& l : kListed) {
        EXPECT_GT(std::string(l.why).size(), 10u) << l.path << " " << l.function;
        listed.insert({l.path, l.function, l.naming});
    }
    for (const auto& f : found)
        EXPECT_TRUE(listed.count(f)) << f.path << ": " << f.function << " names its object (" << f.naming
                                     << ") after calling out; hold it from the start, or list it with the reason";
    for (const auto& l : listed)
        EXPECT_TRUE(found.count(l)) << l.path << ": " << l.function << " is listed but no longer found";
}

}  // namespace
