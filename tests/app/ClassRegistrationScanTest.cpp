// The program's half of the registration scan (the engine's and the toolkit's are read in
// their own test executables): every class with a descriptor in the runtime, the game and the
// program is reached by name once its own step of the start-up sequence has run. The platform
// layer has no by-name table: its classes are reached through the engine's, as their bases.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "game/GameClasses.h"
#include "runtime/ClassRegistry.h"
#include "tests/support/ClassScan.h"

namespace {

TEST(ProgramClassRegistrationScan, EveryClassOfEachLayerIsReachableByNameAfterItsStep) {
    const struct {
        const char* folder;
        const char* table;
        std::function<void()> step;
    } layers[] = {
        {"runtime", "app::StartUp::registerRuntimeClasses", [] { app::StartUp::registerRuntimeClasses(); }},
        {"game", "game::registerGameClasses", [] { game::registerGameClasses(); }},
        {"app", "app::StartUp::registerAssetClasses and registerProgramClasses",
         [] {
             app::StartUp::registerAssetClasses();
             app::StartUp::registerProgramClasses();
         }},
    };
    for (const auto& layer : layers) {
        const std::vector<testsupport::DeclaredClass> classes =
            testsupport::declaredClasses(testsupport::readSourceTree({layer.folder}));
        EXPECT_FALSE(classes.empty()) << layer.folder;
        runtime::ClassRegistry::reset();
        layer.step();
        std::string listed;
        for (const std::string& gap : testsupport::registrationGaps(classes)) listed += "\n  " + gap;
        EXPECT_TRUE(listed.empty()) << "missing from " << layer.table << ":" << listed;
    }
    runtime::ClassRegistry::reset();
}

}  // namespace
