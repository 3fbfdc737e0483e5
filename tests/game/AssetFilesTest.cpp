// The catalogue against the files the build lays beside the game's tests: the same 60 paths,
// each registered by the written manifest for the program's asset library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DefaultAssetLibrary.h"
#include "game/AssetPaths.h"
#include "tests/app/ResetAssetLibrary.h"

using platform::assets::AssetType;

namespace {

// The catalogue's paths are relative, so each test runs with the program's own folder as the
// working directory and hands the old one back afterwards.
class AssetFilesTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        // /proc/self/exe links to the running test binary. Moving to its folder lets the relative
        // assets/ scans work from whatever directory the test was started in. The old directory
        // has to be saved before this line.
        std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
        platform::sys::Args::set(std::vector<std::string>{});
    }
    void TearDown() override {
        testsupport::resetAssetLibrary();
        std::filesystem::current_path(previous_);
    }
    std::filesystem::path previous_;
};

TEST_F(AssetFilesTest, TheCatalogueNamesExactlyTheFilesBesideTheProgramAndTheManifestRegistersThem) {
    std::vector<std::string> files;
    for (const char* folder : {"assets/images", "assets/music", "assets/sounds"})
        for (const auto& e : std::filesystem::directory_iterator(folder))
            files.push_back(std::string(folder) + "/" + e.path().filename().string());
    std::vector<std::string> catalogue;
    for (const auto& entry : game::AssetPaths::all()) catalogue.emplace_back(entry.path);
    // Directory iteration has no fixed order and the catalogue has its own, so both lists are
    // sorted before the comparison. They stay vectors, not sets, so a path listed twice fails just
    // as a missing one does.
    std::sort(files.begin(), files.end());
    std::sort(catalogue.begin(), catalogue.end());
    EXPECT_EQ(catalogue, files);

    auto library = runtime::make<app::DefaultAssetLibrary>();
    for (const auto& entry : game::AssetPaths::all()) {
        const std::string path(entry.path);
        SCOPED_TRACE(path);
        AssetType type = path.starts_with("assets/images/")  ? AssetType::IMAGE
                         : path.starts_with("assets/music/") ? AssetType::MUSIC
                                                             : AssetType::SOUND;
        EXPECT_EQ(library->typeOf(path), type);
        EXPECT_EQ(library->getPath(path), path);
    }
}

}  // namespace
