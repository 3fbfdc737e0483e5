/*
 * Checks the asset catalogue in two independent ways. One test compares it entry by entry with a
 * written-out list of files, so a file added, dropped or moved has to change in both places. The
 * other uses no list: it walks the catalogue once and checks the rules behind it, which are the
 * folder order, the extension in each folder, the entry name derived from the file name and the
 * sorting within a folder. Neither test looks at the disk.
 */
#include "game/AssetPaths.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Str.h"

namespace {

using game::AssetPaths;

// The files the game ships, in the catalogue's order.
const char* const kShippedFiles[] = {
    "images/asbak.png",
    "images/BGmainmenu.png",
    "images/credits.png",
    "images/dialogbox.png",
    "images/dialogpointer.png",
    "images/dukun_ketip.png",
    "images/dukun_luka1.png",
    "images/dukun_luka2.png",
    "images/dukun_mati.png",
    "images/dukun_ngomong1.png",
    "images/dukun_ngomong2.png",
    "images/dukun_normal.png",
    "images/ekspresikaget.png",
    "images/ekspresimati.png",
    "images/file1.png",
    "images/file2.png",
    "images/gebrak.png",
    "images/icon1.png",
    "images/icon2.png",
    "images/icon3.png",
    "images/kopi.png",
    "images/korek.png",
    "images/kursi.png",
    "images/lampu.png",
    "images/lefthand.png",
    "images/lembaranmainmenu1.png",
    "images/lembaranmainmenu2.png",
    "images/lembaranmainmenu3.png",
    "images/lembaranmainmenu4.png",
    "images/lembaranmainmenu5.png",
    "images/logotitle.png",
    "images/mapcase.png",
    "images/meja.png",
    "images/memukul.png",
    "images/panelbutton.png",
    "images/pistol.png",
    "images/puyeng.png",
    "images/righthand.png",
    "images/rokok.png",
    "images/sample.png",
    "images/shadow1.png",
    "images/shadow2.png",
    "images/shadow3.png",
    "images/smokecigar.png",
    "images/smokecoffee.png",
    "images/splash.png",
    "images/tembok.png",
    "images/titlescreensample.png",
    "music/BGM_after_hit_loop.wav",
    "music/BGM_game_start.wav",
    "music/BGM_game_start_loop.wav",
    "music/BGM_secret_story.wav",
    "music/BGM_title_screen.wav",
    "music/BGM_title_screen_loop.wav",
    "sounds/SFX_click.wav",
    "sounds/SFX_paper.wav",
    "sounds/SFX_punch1.wav",
    "sounds/SFX_punch2.wav",
    "sounds/SFX_table_hit.wav",
    "sounds/SFX_typing.wav",
};

TEST(AssetPathsTest, TheCatalogueListsEveryShippedFileInOrder) {
    const auto& all = AssetPaths::all();
    // A size mismatch has to stop the test here, because the loop below uses one index for both
    // lists and could read past the shipped one.
    ASSERT_EQ(all.size(), std::size(kShippedFiles));
    ASSERT_EQ(all.size(), 60u);
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].path, std::string("assets/") + kShippedFiles[i]) << i;
    EXPECT_STREQ(AssetPaths::asbak__png, "assets/images/asbak.png");
    EXPECT_STREQ(AssetPaths::BGmainmenu__png, "assets/images/BGmainmenu.png");
    EXPECT_STREQ(AssetPaths::BGM_secret_story__wav, "assets/music/BGM_secret_story.wav");
    EXPECT_STREQ(AssetPaths::SFX_table_hit__wav, "assets/sounds/SFX_table_hit.wav");
}

TEST(AssetPathsTest, NamesFollowTheFilesAndGroupsAreSortedWithoutRegardToCase) {
    const std::pair<const char*, const char*> groups[] = {
        {"assets/images/", ".png"}, {"assets/music/", ".wav"}, {"assets/sounds/", ".wav"}};
    std::size_t group = 0;
    std::string previous;
    std::size_t counts[3] = {};
    for (const auto& entry : AssetPaths::all()) {
        std::string path(entry.path);
        SCOPED_TRACE(path);
        // The group index only moves forward. At the first music path it steps from 0 to 1; an
        // image path after that would match neither music nor sounds, drive the index to 3 and
        // fail the assertion below.
        while (group < 3 && !runtime::Str::startsWith(path, groups[group].first)) {
            ++group;
            // An empty string sorts before any file name, so the first file of a new group passes
            // the order check. Without this, "bgm_after_hit_loop.wav" would be compared with
            // "titlescreensample.png" and fail.
            previous.clear();
        }
        ASSERT_LT(group, 3u) << "out of the images, music, sounds order";
        ++counts[group];
        ASSERT_TRUE(runtime::Str::endsWith(path, groups[group].second));
        std::string file = path.substr(std::string(groups[group].first).size());
        // Both extensions take four characters with the dot, which is why fixed offsets work:
        // "asbak.png" gives the stem "asbak" and the entry name "asbak__png". An extension of
        // another length would need other offsets here.
        std::string stem = file.substr(0, file.size() - 4);
        EXPECT_EQ(entry.name, stem + "__" + file.substr(file.size() - 3));
        std::string key = runtime::Str::toLowerCase(file);
        // The comparison is strict, so two names in a folder that differ only in case fail as
        // well. Lower case matters: by plain bytes "BGmainmenu.png" would come before "asbak.png".
        EXPECT_LT(previous, key);
        previous = key;
    }
    // The loop steps over an empty group without complaint, so these counts are what proves that
    // each folder is present.
    EXPECT_EQ(counts[0], 48u);
    EXPECT_EQ(counts[1], 6u);
    EXPECT_EQ(counts[2], 6u);
}

}  // namespace
