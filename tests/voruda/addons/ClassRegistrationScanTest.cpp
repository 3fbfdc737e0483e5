// The toolkit's half of the registration scan (tests/voruda/ClassRegistrationScanTest.cpp reads
// the engine's): every toolkit class that declares a descriptor, and every public constant of
// an enumeration-like one, is reached by name once the toolkit's own table
// (voruda::addons::registerToolkitClasses) has run, without the engine's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "tests/support/ClassScan.h"
#include "voruda/addons/ToolkitClasses.h"

namespace {

TEST(ToolkitClassRegistrationScan, EveryToolkitClassAndConstantIsReachableByName) {
    const std::vector<testsupport::DeclaredClass> classes =
        testsupport::declaredClasses(testsupport::readSourceTree({"voruda/addons"}));
    ASSERT_GT(classes.size(), 50u) << "the toolkit's sources were read";
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    std::string listed;
    for (const std::string& gap : testsupport::registrationGaps(classes)) listed += "\n  " + gap;
    EXPECT_TRUE(listed.empty()) << "missing from the toolkit's by-name table (voruda/addons/ToolkitClasses.cpp):"
                                << listed;
    runtime::ClassRegistry::reset();
}

}  // namespace
