/*
 * Builds the volume display and drives it through show and update. show lights the bars, puts the
 * tray at the top, marks the change as unsaved and starts a one-second timer. update runs that
 * timer down, then slides the tray up and, once it is out of sight, hides it and saves.
 * saveIfChanged takes the short way to the same save when the slide has not finished.
 */
#include "voruda/system/ui/VorSoundTray.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/media/Sound.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Trace.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/util/VorSave.h"

namespace voruda::system::ui {

using platform::display::Bitmap;
using platform::display::BitmapData;
using runtime::Ref;
using runtime::Value;

namespace {

void warn(const std::string& text, const char* method, int line) {
    runtime::Trace::trace(Value("Warning: " + text),
                          {"voruda/system/ui/VorSoundTray.cpp", line, "VorSoundTray", method, {}});
}

}  // namespace

void VorSoundTray::construct() {
    Sprite::construct();
    _width = 80;
    _defaultScale = 2.0;
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    auto background = runtime::make<Bitmap>(runtime::make<BitmapData>(_width, 30, true, 0x7F000000u));
    // Can run before the children are added, as it works from _width and _defaultScale and not
    // from a measured width.
    screenCenter();
    addChild(background);

    auto text = runtime::make<platform::text::TextField>();
    text->set_width(_width);
    text->set_height(30);
    text->set_multiline(true);
    text->set_wordWrap(true);
    text->set_selectable(false);
    auto format = runtime::make<platform::text::TextFormat>(VorAssets::FONT_DEFAULT, 10.0, 0xFFFFFFu);
    format->align = "center";
    text->set_defaultTextFormat(format);
    addChild(text);
    text->set_text("VOLUME");
    text->set_y(16);

    _bars.clear();
    for (int32_t k = 1; k <= 10; ++k) {
        // Bar k is k pixels tall and starts k - 1 pixels higher, so all share one baseline: 14 + 1
        // = 15 for the first, 5 + 10 = 15 for the tenth. The last one ends at x = 64 + 4 = 68,
        // inside the 80 pixel strip.
        auto bar = runtime::make<Bitmap>(runtime::make<BitmapData>(4, k, false, 0xFFFFFFFFu));
        bar->set_x(10 + 6 * (k - 1));
        bar->set_y(14 - (k - 1));
        addChild(bar);
        _bars.push_back(bar);
    }
    // Parked just above the top edge, at the same y that ends the slide in update.
    set_y(-get_height());
    set_visible(false);
}

void VorSoundTray::update(double elapsedMS) {
    // The call that uses up the timer still returns here, so the slide starts with the next one.
    if (_timer > 0) {
        _timer -= elapsedMS / 1000;
        return;
    }
    if (get_y() > -get_height()) {
        // At a game height of 480, a 16 ms frame moves the tray 0.016 * 480 * 2 = 15.36 pixels.
        set_y(get_y() - elapsedMS / 1000 * VorG::height * 2);
        // Tested again right after the move: from the next call on the outer condition is false,
        // and the tray would never be hidden or saved.
        if (get_y() <= -get_height()) {
            set_visible(false);
            active = false;
            save();
        }
    }
}

void VorSoundTray::saveIfChanged() {
    if (_unsaved) save();
}

void VorSoundTray::save() {
    // Cleared before the attempt, so a failed save is not tried again until the next show marks a
    // new change.
    _unsaved = false;
    auto& slot = VorG::save;
    auto& sound = VorG::sound;
    if (!slot || !slot->checkBinding() || !slot->data) {
        std::string reason = slot && !slot->lastError.empty() ? " (" + slot->lastError + ")" : "";
        warn("the save slot is not bound" + reason + "; the volume and mute are not saved", "update", __LINE__);
        return;
    }
    // Without a sound front end the defaults are written: not muted, full volume.
    slot->data->set("mute", Value(sound ? sound->muted : false));
    slot->data->set("volume", Value(sound ? sound->volume : 1.0));
    bool reported = false;
    bool flushed = slot->flush(0, [&reported](bool ok) {
        reported = true;
        const auto& saved = VorG::save;
        if (!ok)
            warn("the volume and mute could not be saved" + (saved && !saved->lastError.empty() ? ": " + saved->lastError : ""),
                 "update", __LINE__);
    });
    // Covers a false result for which the callback has not run; where it has, no second warning
    // follows.
    if (!flushed && !reported) warn("the save slot refused to write the volume and mute", "update", __LINE__);
}

void VorSoundTray::show(bool silent) {
    // silent skips just the beep; the display and the later save happen all the same.
    if (!silent) {
        if (auto beep = VorAssets::getSound("voruda/sounds/beep"); beep && VorG::sound)
            if (auto sound = VorG::sound->load(Value(beep))) sound->play();
    }
    _unsaved = true;
    // Calling show again during the wait or the slide brings the tray back to the top for another
    // full second.
    _timer = 1;
    set_y(0);
    set_visible(true);
    active = true;
    int32_t lit = 0;
    // Rounding absorbs floating-point error: a volume of 0.6999999 lights 7 bars, not 6. While
    // muted, lit stays 0 and all the bars are drawn at half alpha.
    if (VorG::sound && !VorG::sound->muted) lit = runtime::Num::roundInt(VorG::sound->volume * 10);
    for (std::size_t i = 0; i < _bars.size(); ++i) _bars[i]->set_alpha(static_cast<int32_t>(i) < lit ? 1 : 0.5);
}

void VorSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    auto stage = VorG::get_stage();
    double stageWidth = stage ? stage->get_stageWidth() : 0;
    double gameX = VorG::game ? VorG::game->get_x() : 0;
    // The result is relative to the game object, so the game's own x is taken off: on an 800 pixel
    // stage with the game at 80 it is (800 - 160) * 0.5 - 80 = 240. It has to be called again when
    // either value changes.
    set_x((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}

runtime::ClassInfo& VorSoundTray::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.ui.VorSoundTray", &platform::display::Sprite::staticClassInfo());
        // _unsaved and save are not registered; by name, saveIfChanged is the way to force a
        // pending save.
        runtime::ClassBuilder<VorSoundTray>(i)
            .field("active", &VorSoundTray::active)
            .field("_timer", &VorSoundTray::_timer)
            .field("_bars", &VorSoundTray::_bars)
            .field("_width", &VorSoundTray::_width)
            .field("_defaultScale", &VorSoundTray::_defaultScale)
            .method("update", &VorSoundTray::update)
            .method("show", &VorSoundTray::show)
            .method("screenCenter", &VorSoundTray::screenCenter)
            .method("saveIfChanged", &VorSoundTray::saveIfChanged)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::ui
