#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Trace.h"
#include "tests/examples/ExampleFixture.h"
#include "tests/support/TestDir.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/text/VorText.h"

namespace {

using examples::MazeState;
using examples::SettingsState;
using testsupport::exampleScreen;

// One of the example's files replaced by something that cannot be loaded, and what the
// example must say about it.
struct ExampleSpoiltFile {
    const char* what;
    std::function<void(const std::string& path)> spoil;
    const char* why;
};

const std::vector<ExampleSpoiltFile>& exampleSpoiltMaps() {
    static const std::vector<ExampleSpoiltFile> cases = {
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is a named pipe, not a file"},
        {"a link to /dev/zero",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a character device, not a file"},
        {"a cell too large for a number",
         [](const std::string& path) { std::ofstream(path) << "99999999999999999999,1\n1,1\n"; },
         "not a valid integer"},
        {"no cells", [](const std::string& path) { std::ofstream(path) << "\n"; },
         "it holds no cells"},
    };
    return cases;
}

const std::vector<ExampleSpoiltFile>& exampleSpoiltLayouts() {
    static const std::vector<ExampleSpoiltFile> cases = {
        {"an empty file", [](const std::string& path) { std::ofstream{path}; }, "it is empty"},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "it is a named pipe, not a file"},
        {"a link to /dev/zero",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "it is a character device, not a file"},
    };
    return cases;
}

// The example started over a copy of its files with one of them spoilt; every trace line is
// kept.
class ExampleFileTest : public testsupport::ExampleFixture {
protected:
    void SetUp() override {}  // each case starts the program once it has spoilt its file
    void TearDown() override {
        if (headless) ExampleFixture::TearDown();
        runtime::Trace::reset();
    }
    void startWith(const std::string& file, const ExampleSpoiltFile& spoilt) {
        if (headless) TearDown();
        logged.clear();
        assetFolder = testsupport::makeTestDir("example-files");
        std::filesystem::copy(std::string(VORUDA_EXAMPLES_DIR) + "/assets",
                              assetFolder + "/assets", std::filesystem::copy_options::recursive);
        const std::string path = assetFolder + "/" + file;
        std::filesystem::remove(path);
        spoilt.spoil(path);
        runtime::Trace::setHandler([this](const runtime::Value& value, const runtime::PosInfos&) {
            logged.push_back(value.toString());
        });
        ExampleFixture::SetUp();
    }
    // The warning that names the file and says why, once.
    int32_t warnings(const std::string& id, const std::string& why) const {
        int32_t count = 0;
        for (const auto& line : logged)
            if (line.find("Warning: ") == 0 && line.find(id) != std::string::npos &&
                line.find(why) != std::string::npos)
                ++count;
        return count;
    }
    std::vector<std::string> logged;
};

// A maze map that cannot be loaded: the maze names the file and why, in the log and on the
// screen, the program goes on, and Escape goes back to the settings.
TEST_F(ExampleFileTest, AMapThatCannotBeLoadedIsNamedAndTheProgramGoesOn) {
    for (const auto& spoilt : exampleSpoiltMaps()) {
        SCOPED_TRACE(spoilt.what);
        startWith(MazeState::MAP_ID, spoilt);
        steps(40);
        ASSERT_TRUE(exampleScreen<SettingsState>());
        voruda::VorG::switchState(runtime::make<MazeState>());
        for (int32_t i = 0; i < 60 && !exampleScreen<MazeState>(); ++i) steps(1);
        auto* maze = exampleScreen<MazeState>();
        ASSERT_NE(maze, nullptr);
        steps(30);
        EXPECT_FALSE(maze->map);
        EXPECT_EQ(warnings(MazeState::MAP_ID, spoilt.why), 1);
        ASSERT_TRUE(maze->problem);
        EXPECT_NE(maze->problem->get_text().find(spoilt.why), std::string::npos);
        pressKey(voruda::input::keyboard::VorKey::ESCAPE);
        steps(60);
        EXPECT_TRUE(exampleScreen<SettingsState>()) << "back to the settings";
    }
}

// A settings layout that cannot be loaded: the screen says which file and why instead of
// staying empty, and the program goes on.
TEST_F(ExampleFileTest, ALayoutThatCannotBeLoadedIsNamed) {
    for (const auto& spoilt : exampleSpoiltLayouts()) {
        SCOPED_TRACE(spoilt.what);
        startWith("assets/xml/settings.xml", spoilt);
        steps(40);
        auto* settings = exampleScreen<SettingsState>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(warnings("assets/xml/settings.xml", spoilt.why), 1);
        ASSERT_TRUE(settings->problem);
        EXPECT_NE(settings->problem->get_text().find(spoilt.why), std::string::npos);
        steps(10);
        EXPECT_EQ(exampleScreen<SettingsState>(), settings);
    }
}

}  // namespace
