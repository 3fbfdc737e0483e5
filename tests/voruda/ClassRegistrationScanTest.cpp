// Every class of the engine with a descriptor is written twice: its C++ declaration and its
// by-name registration in the engine's start-up table (voruda::registerEngineClasses and the
// module tables it calls). Leaving a class out of the table compiles; this scan reads the
// engine's sources for the classes that declare a descriptor and asks the registry, filled by
// the table alone, for each of them, and for each public constant of an enumeration-like class
// and each easing curve by name. The registry is asked at run time, so the check holds however
// a registration is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "tests/support/ClassScan.h"
#include "voruda/EngineClasses.h"

namespace {

using testsupport::DeclaredClass;
using testsupport::declaredClasses;

// The engine's classes, the toolkit's left out (its own table registers them).
std::vector<DeclaredClass> engineClasses() {
    std::vector<DeclaredClass> classes = declaredClasses(testsupport::readSourceTree({"voruda"}));
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [](const DeclaredClass& c) { return c.path.rfind("voruda/addons/", 0) == 0; }),
                  classes.end());
    return classes;
}

// The reading itself, on a sample: what declares a descriptor, where, in which namespaces and
// classes, with which public statics; what is commented out, a template parameter, an enum, a
// forward declaration or private stays out.
TEST(EngineClassRegistrationScan, ReadsTheDeclaredClassesAndTheirPublicStatics) {
    const std::string sample = R"(#pragma once
#define RUNTIME_CLASS_LIKE(Self) RUNTIME_CLASS(Self)
namespace a::b {
class Forward;
template <class T> class Holder;
// class Commented { RUNTIME_CLASS(Commented) };
class Plain : public runtime::Object {
    RUNTIME_CLASS(Plain)
    static constexpr int32_t HIDDEN_BEFORE = 1;  // public: the macro opens a public section
    static void helper();
private:
    static constexpr int32_t SECRET = 3;
};
enum class Kind { ONE, TWO };
namespace {
struct Local { RUNTIME_CLASS(Local) };
}
namespace c {
class Ids {
public:
    static constexpr int32_t A = 0;
    static constexpr int32_t NONE = -1;
    static const std::string WORD;
    static double tunable;
    static int32_t pick(int32_t x) { return x > 0 ? A : NONE; }
    static runtime::ClassInfo& staticClassInfo();
    struct Inner : runtime::Object {
        RUNTIME_CLASS(Inner)
        static inline std::vector<int32_t> list{1, 2};
    };
};
class NoDescriptor { public: static constexpr int32_t X = 9; };
template <class Model> class MadeFor {
public:
    static runtime::ClassInfo& staticClassInfo();
};
template <class T> class Typed : public runtime::Object {
    RUNTIME_CLASS(Typed)
};
}
}
)";
    const std::vector<DeclaredClass> found = declaredClasses({{"sample.h", sample}});
    std::vector<std::string> seen;
    for (const DeclaredClass& c : found) {
        std::string line = c.path + ":" + std::to_string(c.line) + ": " + c.qualified();
        for (const auto& s : c.statics)
            line += std::string(" ") + (s.function ? "fn " : s.constant ? "const " : "var ") + s.name +
                    (s.initializer.empty() ? "" : "=" + s.initializer);
        seen.push_back(line);
    }
    const std::vector<std::string> expected = {
        "sample.h:8: a::b::Plain const HIDDEN_BEFORE=1 fn helper",
        "sample.h:16: a::b::Local",
        "sample.h:28: a::b::c::Ids::Inner var list",
        "sample.h:26: a::b::c::Ids const A=0 const NONE=- 1 const WORD var tunable fn pick",
        // A template base that makes each derived class's descriptor is not a class of its own.
        "sample.h:38: a::b::c::Typed",
    };
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(found.size(), 5u);
    // Only a class without instances is enumeration-like, whatever constants an object's has.
    EXPECT_TRUE(found[3].enumerationLike());
    EXPECT_FALSE(found[0].enumerationLike());
}

// Which dotted names stand for a declared class: its namespaces, then module parts or its
// enclosing classes, then its name; or its name alone.
TEST(EngineClassRegistrationScan, MatchesADottedNameToItsClass) {
    DeclaredClass signal;
    signal.name = "VorSignal0";
    signal.namespaces = {"voruda", "util"};
    DeclaredClass inner;
    inner.name = "Inner";
    inner.namespaces = {"a"};
    inner.classes = {"Outer"};
    const struct {
        const char* name;
        const DeclaredClass& declared;
        bool matches;
    } cases[] = {
        {"voruda.util.VorSignal0", signal, true},
        {"voruda.util._VorSignal.VorSignal0", signal, true},
        {"voruda.util.misc.VorSignal0", signal, false},  // another module's class of that name
        {"voruda.VorSignal0", signal, false},
        {"voruda.util.VorSignal1", signal, false},
        {"voruda.util._VorSignal.VorSignal0_Impl_", signal, true},  // a static holder
        {"VorSignal0", signal, true},  // a class of no package
        {"a.Outer.Inner", inner, true},
        {"a.Other.Inner", inner, false},
    };
    for (const auto& c : cases) EXPECT_EQ(testsupport::namesClass(c.name, c.declared), c.matches) << c.name;
}

// A gap is reported: a class missing from the registry, a constant the descriptor does not
// reach, and one it reaches with another value.
TEST(EngineClassRegistrationScan, ReportsWhatTheRegistryLacks) {
    runtime::ClassRegistry::reset();
    runtime::ClassInfo ids("s.Ids", nullptr);
    ids.addStatic("A", [] { return runtime::Value(0); });
    ids.addStatic("B", [] { return runtime::Value(7); });
    runtime::ClassRegistry::add(ids);
    const std::string sample = R"(namespace s {
class Ids {
public:
    static constexpr int32_t A = 0;
    static constexpr int32_t B = 1;
    static constexpr int32_t C = 2;
    static runtime::ClassInfo& staticClassInfo();
};
class Missing : public runtime::Object { RUNTIME_CLASS(Missing) };
}
)";
    const std::vector<std::string> expected = {
        "sample.h:7: s::Ids::B reads by name as 7, not 1",
        "sample.h:7: s::Ids::C is not reachable by name",
        "sample.h:9: s::Missing is not registered",
    };
    EXPECT_EQ(testsupport::registrationGaps(declaredClasses({{"sample.h", sample}})), expected);
    runtime::ClassRegistry::reset();
}

TEST(EngineClassRegistrationScan, EveryEngineClassAndConstantIsReachableByName) {
    const std::vector<DeclaredClass> classes = engineClasses();
    ASSERT_GT(classes.size(), 150u) << "the engine's sources were read";
    runtime::ClassRegistry::reset();
    voruda::registerEngineClasses();
    std::string listed;
    for (const std::string& gap : testsupport::registrationGaps(classes)) listed += "\n  " + gap;
    EXPECT_TRUE(listed.empty()) << "missing from the engine's by-name tables (voruda/EngineClasses.cpp and the "
                                   "module tables it calls):"
                                << listed;
    runtime::ClassRegistry::reset();
}

// Every easing curve and every constant the curves read is reached by name, and a curve called
// by name answers a number.
TEST(EngineClassRegistrationScan, EveryEasingCurveIsReachableByName) {
    const std::vector<DeclaredClass> declared =
        declaredClasses({{"voruda/tweens/VorEase.h", testsupport::readSourceFile("voruda/tweens/VorEase.h")}});
    ASSERT_EQ(declared.size(), 1u);
    runtime::ClassRegistry::reset();
    voruda::registerEngineClasses();
    const runtime::ClassInfo* ease = testsupport::registeredClassOf(declared[0]);
    ASSERT_NE(ease, nullptr);
    int curves = 0;
    for (const auto& s : declared[0].statics) {
        if (s.name == "reset") continue;  // puts the constants back: no curve
        if (!s.function) {
            EXPECT_NE(ease->findStatic(s.name), nullptr) << s.name;
            continue;
        }
        ++curves;
        const runtime::ClassInfo::StaticMethod* curve = ease->findStaticMethod(s.name);
        ASSERT_NE(curve, nullptr) << s.name;
        const runtime::Value half = (*curve)({runtime::Value(0.5)});
        EXPECT_TRUE(half.isNumber() && std::isfinite(half.asFloat())) << s.name;
    }
    EXPECT_EQ(curves, 30);
    runtime::ClassRegistry::reset();
}

}  // namespace
