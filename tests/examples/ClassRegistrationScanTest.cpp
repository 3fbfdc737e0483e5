// The example's half of the registration scan (the engine's, the toolkit's and the program's
// are read in their own test executables): every class of the example with a descriptor is
// reached by name once the example's start-up has run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "examples/ExampleStartUp.h"
#include "runtime/ClassRegistry.h"
#include "tests/support/ClassScan.h"

namespace {

TEST(ExampleClassRegistrationScan, EveryClassOfTheExampleIsReachableByName) {
    const std::vector<testsupport::DeclaredClass> classes =
        testsupport::declaredClasses(testsupport::readSourceTree({"examples"}));
    ASSERT_FALSE(classes.empty()) << "the example's sources were read";
    runtime::ClassRegistry::reset();
    examples::ExampleStartUp::run();
    std::string listed;
    for (const std::string& gap : testsupport::registrationGaps(classes)) listed += "\n  " + gap;
    EXPECT_TRUE(listed.empty()) << "missing from the example's start-up (examples/ExampleStartUp.cpp):" << listed;
    runtime::ClassRegistry::reset();
}

}  // namespace
