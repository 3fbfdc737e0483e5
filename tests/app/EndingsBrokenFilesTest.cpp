// Every file of the game broken in turn: for each file the manifest lists, one ending played
// from the start with that file missing, and again with it replaced by random bytes. The report
// still shows with its text, the screens follow one another as ever, nothing else breaks, and
// the file is named once, with its reason. One suite per file, so that CTest runs the files side
// by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/AssetPaths.h"
#include "game/EndingPopup.h"
#include "platform/sys/FileSystem.h"
#include "tests/support/EndingRun.h"
#include "tests/support/TestDir.h"

// Named, so that its helpers stand apart from the other ending tests built in the same unit.
namespace broken_files {
namespace {

using platform::sys::FileSystem;
using testsupport::EndingRun;

const std::string kHeading = "\n\n\n\n\n\n\n\n\n\n\nINTEROGATION REPORT\n\n";

// The files nobody loads: they are never asked for, so never named.
bool unused(const std::string& path) {
    for (const char* p : {"assets/images/credits.png", "assets/images/panelbutton.png", "assets/images/sample.png",
                          "assets/images/titlescreensample.png", "assets/music/BGM_game_start_loop.wav"})
        if (path == p) return true;
    return false;
}

// The ending played with a file broken: one that asks for it.
struct Ending {
    EndingRun::Script script;
    const char* id;
    // VorG::random's seed: which of the two punch sounds each punch plays.
    int32_t seed = 4242;
    // Seconds on the title after the report, for what the title only asks for once its
    // introduction (9 s) has played.
    double titleAfter = 0;
};
Ending endingFor(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    // The smashes' hand, face and sound.
    if (name == "gebrak.png" || name == "ekspresikaget.png" || name == "SFX_table_hit.wav") return {{2, 2, 2, 2, 2}, "ENDING5"};
    // The knock-out's stars.
    if (name == "puyeng.png") return {{1, 1, 1, 1, 1, 3}, "ENDING4"};
    // The music of the story that only the gentlest case tells.
    if (name == "BGM_secret_story.wav") return {{1, 1, 1, 1, 1, 1}, "ENDING7"};
    if (name == "SFX_punch1.wav") return {{1, 3, 3, 3}, "ENDING1", 1};
    if (name == "BGM_title_screen_loop.wav") return {{1, 3, 3, 3}, "ENDING1", 4242, 10};
    // The first ending asks for every other file the game loads.
    return {{1, 3, 3, 3}, "ENDING1"};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += "\n  " + line;
    return all;
}

class BrokenFileTest : public testing::Test {
public:
    explicit BrokenFileTest(std::string path) : path_(std::move(path)) {}

    void TestBody() override {
        const std::string dir = testsupport::makeTestDir("broken-file");
        const std::string name = std::filesystem::path(path_).filename().string();
        auto original = FileSystem::readRegularFile(path_, FileSystem::maxBytesOf(FileSystem::FileKind::SOUND));
        ASSERT_EQ(original.outcome, FileSystem::RegularRead::Outcome::READ) << path_;

        // Missing: a path where nothing stands.
        playWithFileAt(dir + "/missing-" + name, "No such file or directory");
        if (HasFatalFailure()) return;
        // Random bytes of the file's length.
        std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>{}(path_)));
        std::vector<uint8_t> noise(original.bytes.size());
        for (auto& b : noise) b = static_cast<uint8_t>(random());
        const std::string noisy = dir + "/random-" + name;
        FileSystem::writeBytes(noisy, noise);
        playWithFileAt(noisy, "");
    }

private:
    void playWithFileAt(const std::string& file, const std::string& reason) {
        SCOPED_TRACE(file);
        const Ending ending = endingFor(path_);
        EndingRun::HeadlessHost host;
        EndingRun run(host, ending.seed);
        run.filesInstead[path_] = file;
        testing::internal::CaptureStderr();
        const auto report = run.playEnding(ending.script);
        run.runFor(ending.titleAfter);
        // Nothing on the error output: no decoder speaks for itself.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(report.text, kHeading + game::EndingPopup::getEndingText(ending.id));
        EXPECT_EQ(report.choices, static_cast<int32_t>(ending.script.size()));
        EXPECT_TRUE(run.problems.empty()) << joined(run.problems);
        EXPECT_EQ(run.screens, (std::vector<std::string>{"DisclaimerState", "TitleState", "PlayState", "TitleState"}));
        // The one line is the file's; no other line is written.
        if (unused(path_)) {
            EXPECT_TRUE(run.traces.empty()) << joined(run.traces);
            return;
        }
        ASSERT_TRUE(run.assetsAsked.count(path_)) << "the " << ending.id << " run does not ask for the file";
        ASSERT_EQ(run.traces.size(), 1u) << joined(run.traces);
        EXPECT_NE(run.traces[0].find("\"" + file + "\""), std::string::npos) << run.traces[0];
        EXPECT_NE(run.traces[0].find("(" + reason), std::string::npos) << run.traces[0];
    }

    std::string path_;
};

// One suite per file: "BrokenFile_<name>" with the one case "MissingAndRandom".
[[maybe_unused]] const bool kRegistered = [] {
    for (const auto& entry : game::AssetPaths::all()) {
        std::string path(entry.path);
        std::string suite = "BrokenFile_" + std::filesystem::path(path).filename().string();
        for (char& c : suite)
            if (c == '.' || c == '-') c = '_';
        testing::RegisterTest(suite.c_str(), "MissingAndRandom", nullptr, path.c_str(), __FILE__, __LINE__,
                              [path]() -> testing::Test* { return new BrokenFileTest(path); });
    }
    return true;
}();

}  // namespace
}  // namespace broken_files
