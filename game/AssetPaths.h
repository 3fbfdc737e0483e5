/*
 * Names each shipped file's path as a compile-time string and offers the same set as a table of
 * name and path pairs. Code that needs one file can use its constant directly, while code that
 * handles all of them goes through all(), whose table is written out in the .cpp. Constants, table
 * and COUNT are separate lists that have to change together: a new file needs a constant here, a
 * line there and COUNT one higher.
 */
#pragma once

#include <array>
#include <string_view>

namespace game {

// The catalogue of the files the game ships: one constant per file, named after it (the base
// name, two underscores, the extension) and holding its path relative to the program's folder.
// The screens write their paths out where they use them; this is the list of what the build
// copies beside the program and the manifest registers. Images, then music, then sounds, each
// sorted without regard to case. Nobody loads credits, panelbutton, sample, titlescreensample or
// BGM_game_start_loop.
class AssetPaths {
public:
    // The last two underscores stand for the dot, as an identifier cannot contain one: asbak__png
    // is asbak.png. Being static constexpr, the constants need no definition in a .cpp.
    static constexpr const char* asbak__png = "assets/images/asbak.png";
    // The file's capitals are kept in both the name and the path, which matters on file systems
    // that tell case apart; only the sorting ignores them, hence its place between asbak and
    // credits.
    static constexpr const char* BGmainmenu__png = "assets/images/BGmainmenu.png";
    static constexpr const char* credits__png = "assets/images/credits.png";
    static constexpr const char* dialogbox__png = "assets/images/dialogbox.png";
    // DialogPanel.cpp spells this same path out for its pointer image, so moving or renaming the
    // file means changing both.
    static constexpr const char* dialogpointer__png = "assets/images/dialogpointer.png";
    static constexpr const char* dukun_ketip__png = "assets/images/dukun_ketip.png";
    static constexpr const char* dukun_luka1__png = "assets/images/dukun_luka1.png";
    static constexpr const char* dukun_luka2__png = "assets/images/dukun_luka2.png";
    static constexpr const char* dukun_mati__png = "assets/images/dukun_mati.png";
    static constexpr const char* dukun_ngomong1__png = "assets/images/dukun_ngomong1.png";
    static constexpr const char* dukun_ngomong2__png = "assets/images/dukun_ngomong2.png";
    static constexpr const char* dukun_normal__png = "assets/images/dukun_normal.png";
    static constexpr const char* ekspresikaget__png = "assets/images/ekspresikaget.png";
    static constexpr const char* ekspresimati__png = "assets/images/ekspresimati.png";
    static constexpr const char* file1__png = "assets/images/file1.png";
    static constexpr const char* file2__png = "assets/images/file2.png";
    static constexpr const char* gebrak__png = "assets/images/gebrak.png";
    static constexpr const char* icon1__png = "assets/images/icon1.png";
    static constexpr const char* icon2__png = "assets/images/icon2.png";
    static constexpr const char* icon3__png = "assets/images/icon3.png";
    static constexpr const char* kopi__png = "assets/images/kopi.png";
    static constexpr const char* korek__png = "assets/images/korek.png";
    static constexpr const char* kursi__png = "assets/images/kursi.png";
    static constexpr const char* lampu__png = "assets/images/lampu.png";
    static constexpr const char* lefthand__png = "assets/images/lefthand.png";
    static constexpr const char* lembaranmainmenu1__png = "assets/images/lembaranmainmenu1.png";
    static constexpr const char* lembaranmainmenu2__png = "assets/images/lembaranmainmenu2.png";
    static constexpr const char* lembaranmainmenu3__png = "assets/images/lembaranmainmenu3.png";
    static constexpr const char* lembaranmainmenu4__png = "assets/images/lembaranmainmenu4.png";
    static constexpr const char* lembaranmainmenu5__png = "assets/images/lembaranmainmenu5.png";
    static constexpr const char* logotitle__png = "assets/images/logotitle.png";
    static constexpr const char* mapcase__png = "assets/images/mapcase.png";
    static constexpr const char* meja__png = "assets/images/meja.png";
    static constexpr const char* memukul__png = "assets/images/memukul.png";
    static constexpr const char* panelbutton__png = "assets/images/panelbutton.png";
    static constexpr const char* pistol__png = "assets/images/pistol.png";
    static constexpr const char* puyeng__png = "assets/images/puyeng.png";
    static constexpr const char* righthand__png = "assets/images/righthand.png";
    static constexpr const char* rokok__png = "assets/images/rokok.png";
    static constexpr const char* sample__png = "assets/images/sample.png";
    static constexpr const char* shadow1__png = "assets/images/shadow1.png";
    static constexpr const char* shadow2__png = "assets/images/shadow2.png";
    static constexpr const char* shadow3__png = "assets/images/shadow3.png";
    static constexpr const char* smokecigar__png = "assets/images/smokecigar.png";
    static constexpr const char* smokecoffee__png = "assets/images/smokecoffee.png";
    static constexpr const char* splash__png = "assets/images/splash.png";
    static constexpr const char* tembok__png = "assets/images/tembok.png";
    static constexpr const char* titlescreensample__png = "assets/images/titlescreensample.png";
    // The music starts here, in its own folder. Single underscores belong to the file name, and
    // only the double one marks the extension: BGM_after_hit_loop__wav is BGM_after_hit_loop.wav.
    static constexpr const char* BGM_after_hit_loop__wav = "assets/music/BGM_after_hit_loop.wav";
    static constexpr const char* BGM_game_start__wav = "assets/music/BGM_game_start.wav";
    static constexpr const char* BGM_game_start_loop__wav = "assets/music/BGM_game_start_loop.wav";
    static constexpr const char* BGM_secret_story__wav = "assets/music/BGM_secret_story.wav";
    static constexpr const char* BGM_title_screen__wav = "assets/music/BGM_title_screen.wav";
    static constexpr const char* BGM_title_screen_loop__wav =
        "assets/music/BGM_title_screen_loop.wav";
    // The sounds start here, with the same .wav extension as the music but a different folder.
    static constexpr const char* SFX_click__wav = "assets/sounds/SFX_click.wav";
    static constexpr const char* SFX_paper__wav = "assets/sounds/SFX_paper.wav";
    static constexpr const char* SFX_punch1__wav = "assets/sounds/SFX_punch1.wav";
    static constexpr const char* SFX_punch2__wav = "assets/sounds/SFX_punch2.wav";
    static constexpr const char* SFX_table_hit__wav = "assets/sounds/SFX_table_hit.wav";
    // DialogPanel.cpp also writes this path out, for the sound played while a line is being typed.
    static constexpr const char* SFX_typing__wav = "assets/sounds/SFX_typing.wav";

    // One row of the table. The name is the constant's identifier, such as "kopi__png", not the
    // file's name. In the rows of all() both views point at string literals, so a copied Entry
    // stays valid after the array reference is dropped.
    struct Entry {
        std::string_view name;
        std::string_view path;
    };
    // 48 images, 6 pieces of music and 6 sounds. Raise it with each file added: if it is too low
    // the table does not compile, and if it is too high the table ends in empty entries.
    static constexpr std::size_t COUNT = 60;
    // Every constant with its name, in declaration order.
    static const std::array<Entry, COUNT>& all();

    // Everything here is static, so there is nothing to construct.
    AssetPaths() = delete;
};

}  // namespace game
