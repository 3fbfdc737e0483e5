/*
 * Builds the table that lets callers walk the catalogue of asset constants by name and path. A
 * local macro turns each constant into an Entry, and the finished array is a compile-time constant
 * handed out by reference. The list is kept by hand, so a constant added to the class shows up
 * here only when a line is added for it and COUNT is raised.
 */
#include "game/AssetPaths.h"

namespace game {

const std::array<AssetPaths::Entry, AssetPaths::COUNT>& AssetPaths::all() {
// Takes the identifier twice: #name makes its spelling into a string, and plain name reads the
// class constant. For asbak__png that gives the name "asbak__png" and the path
// "assets/images/asbak.png", so the two cannot drift apart. The bare identifier resolves because
// this is a member function of AssetPaths.
#define GAME_ASSET_PATHS_ENTRY(name) \
    Entry {                          \
#name, name                  \
    }
    // More entries than COUNT do not compile, but fewer do: the remaining places are filled with
    // empty names and paths.
    static constexpr std::array<Entry, COUNT> entries{
        GAME_ASSET_PATHS_ENTRY(asbak__png),
        GAME_ASSET_PATHS_ENTRY(BGmainmenu__png),
        GAME_ASSET_PATHS_ENTRY(credits__png),
        GAME_ASSET_PATHS_ENTRY(dialogbox__png),
        GAME_ASSET_PATHS_ENTRY(dialogpointer__png),
        GAME_ASSET_PATHS_ENTRY(dukun_ketip__png),
        GAME_ASSET_PATHS_ENTRY(dukun_luka1__png),
        GAME_ASSET_PATHS_ENTRY(dukun_luka2__png),
        GAME_ASSET_PATHS_ENTRY(dukun_mati__png),
        GAME_ASSET_PATHS_ENTRY(dukun_ngomong1__png),
        GAME_ASSET_PATHS_ENTRY(dukun_ngomong2__png),
        GAME_ASSET_PATHS_ENTRY(dukun_normal__png),
        GAME_ASSET_PATHS_ENTRY(ekspresikaget__png),
        GAME_ASSET_PATHS_ENTRY(ekspresimati__png),
        GAME_ASSET_PATHS_ENTRY(file1__png),
        GAME_ASSET_PATHS_ENTRY(file2__png),
        GAME_ASSET_PATHS_ENTRY(gebrak__png),
        GAME_ASSET_PATHS_ENTRY(icon1__png),
        GAME_ASSET_PATHS_ENTRY(icon2__png),
        GAME_ASSET_PATHS_ENTRY(icon3__png),
        GAME_ASSET_PATHS_ENTRY(kopi__png),
        GAME_ASSET_PATHS_ENTRY(korek__png),
        GAME_ASSET_PATHS_ENTRY(kursi__png),
        GAME_ASSET_PATHS_ENTRY(lampu__png),
        GAME_ASSET_PATHS_ENTRY(lefthand__png),
        GAME_ASSET_PATHS_ENTRY(lembaranmainmenu1__png),
        GAME_ASSET_PATHS_ENTRY(lembaranmainmenu2__png),
        GAME_ASSET_PATHS_ENTRY(lembaranmainmenu3__png),
        GAME_ASSET_PATHS_ENTRY(lembaranmainmenu4__png),
        GAME_ASSET_PATHS_ENTRY(lembaranmainmenu5__png),
        GAME_ASSET_PATHS_ENTRY(logotitle__png),
        GAME_ASSET_PATHS_ENTRY(mapcase__png),
        GAME_ASSET_PATHS_ENTRY(meja__png),
        GAME_ASSET_PATHS_ENTRY(memukul__png),
        GAME_ASSET_PATHS_ENTRY(panelbutton__png),
        GAME_ASSET_PATHS_ENTRY(pistol__png),
        GAME_ASSET_PATHS_ENTRY(puyeng__png),
        GAME_ASSET_PATHS_ENTRY(righthand__png),
        GAME_ASSET_PATHS_ENTRY(rokok__png),
        GAME_ASSET_PATHS_ENTRY(sample__png),
        GAME_ASSET_PATHS_ENTRY(shadow1__png),
        GAME_ASSET_PATHS_ENTRY(shadow2__png),
        GAME_ASSET_PATHS_ENTRY(shadow3__png),
        GAME_ASSET_PATHS_ENTRY(smokecigar__png),
        GAME_ASSET_PATHS_ENTRY(smokecoffee__png),
        GAME_ASSET_PATHS_ENTRY(splash__png),
        GAME_ASSET_PATHS_ENTRY(tembok__png),
        GAME_ASSET_PATHS_ENTRY(titlescreensample__png),
        GAME_ASSET_PATHS_ENTRY(BGM_after_hit_loop__wav),
        GAME_ASSET_PATHS_ENTRY(BGM_game_start__wav),
        GAME_ASSET_PATHS_ENTRY(BGM_game_start_loop__wav),
        GAME_ASSET_PATHS_ENTRY(BGM_secret_story__wav),
        GAME_ASSET_PATHS_ENTRY(BGM_title_screen__wav),
        GAME_ASSET_PATHS_ENTRY(BGM_title_screen_loop__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_click__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_paper__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_punch1__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_punch2__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_table_hit__wav),
        GAME_ASSET_PATHS_ENTRY(SFX_typing__wav),
    };
#undef GAME_ASSET_PATHS_ENTRY
    // The array has static storage, so the reference stays valid and every call returns the same
    // one.
    return entries;
}

}  // namespace game
