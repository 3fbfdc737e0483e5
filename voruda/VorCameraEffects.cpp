// The camera's effects: flash, fade and shake, drawn over the view as fills.
#include "voruda/VorCamera.h"

#include <cstdint>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/Function.h"
#include "voruda/VorCameraInternal.h"
#include "voruda/VorG.h"
#include "voruda/math/VorRandom.h"

namespace voruda {

using camera_detail::gameScale;
using camera_detail::Scale;

// Covers the whole view with one colour. The unnamed flag has no effect here; without a target the
// fill goes to the canvas, and with neither it does nothing.
void VorCamera::fill(int32_t fillColor, bool, double fillAlpha, platform::display::Graphics* target) {
    if (fillAlpha == 0) return;
    platform::display::Graphics* graphics = target ? target : (canvas ? canvas->get_graphics().get() : nullptr);
    if (!graphics) return;
    graphics->beginFill(static_cast<uint32_t>(fillColor), fillAlpha);
    // The rectangle reaches one pixel past the view on each side: a width of 320 is covered from
    // -1 to 321.
    graphics->drawRect(-1, -1, width + 2, height + 2);
    graphics->endFill();
}

// Starts the flash at full strength; updateFlash then wears it down. While one is running, a call
// without force is dropped along with its callback.
void VorCamera::flash(int32_t flashColor, double duration, const Callback& onComplete, bool force) {
    if (!force && _fxFlashAlpha > 0) return;
    _fxFlashColor = flashColor;
    // updateFlash divides by the duration, so zero or less becomes a tiny positive value that ends
    // the flash on the first update with any real elapsed time.
    _fxFlashDuration = duration <= 0 ? 0.000001 : duration;
    _fxFlashComplete = onComplete;
    _fxFlashAlpha = 1;
}

void VorCamera::fade(int32_t fadeColor, double duration, bool fadeIn, const Callback& onComplete, bool force) {
    if (!_fxFadeCompleted && !force) return;
    _fxFadeColor = fadeColor;
    _fxFadeIn = fadeIn;
    _fxFadeDuration = duration <= 0 ? 0.000001 : duration;
    _fxFadeComplete = onComplete;
    // Fading in starts almost opaque and runs down, fading out starts almost clear and runs up.
    // Both starts are above 0, so drawFX draws the fade from the outset.
    _fxFadeAlpha = fadeIn ? 0.999999 : 0.000001;
    _fxFadeCompleted = false;
}

void VorCamera::shake(double intensity, double duration, const Callback& onComplete, bool force,
                      util::VorAxes axes) {
    // A positive remaining time marks a running shake, so no separate flag is needed.
    if (!force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = intensity;
    _fxShakeComplete = onComplete;
    _fxShakeAxes = axes;
    _fxShakeDuration = duration;
}

void VorCamera::stopFX() {
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    // A stopped fade is over too: it neither resumes nor calls back.
    _fxFadeCompleted = true;
    _fxShakeDuration = 0;
    updateFlashSpritePosition();
}

void VorCamera::setFilters(const runtime::Value& filters) { _filters = filters; }

void VorCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha > 0) {
        // With a duration of 0.5 and 0.1 elapsed, the alpha drops by 0.2, from 1 to 0.8.
        _fxFlashAlpha -= elapsed / _fxFlashDuration;
        // The alpha is already at or below 0 here, so the callback runs once per flash and may
        // start another without force.
        if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete.callWith({});
    }
}

void VorCamera::updateFade(double elapsed) {
    if (_fxFadeCompleted) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            // A finished fade-out stays at 1, so drawFX goes on covering the view until another
            // fade or stopFX changes the alpha.
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void VorCamera::completeFade() {
    // Set before the callback, so that a fade started from inside it is not refused as still
    // running.
    _fxFadeCompleted = true;
    if (_fxFadeComplete) _fxFadeComplete.callWith({});
}

void VorCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) _fxShakeComplete.callWith({});
        return;
    }
    // The time above is counted down even when there is no sprite to move.
    if (!flashSprite || !VorG::random) return;
    const Scale s = gameScale();
    if (_fxShakeAxes != util::VorAxes::Y) {
        // Intensity is a share of the view size: 0.05 of a width of 320 reaches 16 pixels either
        // way, which zoom 2 and scale 1 turn into 32.
        const double reach = _fxShakeIntensity * width;
        // The offset is added to the current position, so the base position has to be set again
        // between updates or the offsets add up.
        flashSprite->set_x(flashSprite->get_x() + VorG::random->float_(-reach, reach) * zoom * s.x);
    }
    if (_fxShakeAxes != util::VorAxes::X) {
        const double reach = _fxShakeIntensity * height;
        flashSprite->set_y(flashSprite->get_y() + VorG::random->float_(-reach, reach) * zoom * s.y);
    }
}

void VorCamera::drawFX() {
    if (_fxFlashAlpha > 0) {
        double a = static_cast<double>((static_cast<uint32_t>(_fxFlashColor) >> 24) & 0xFF);
        // A colour given without an alpha byte counts as opaque: 0xFF0000 uses 255, while
        // 0x80FF0000 uses 128 and fills at about half the flash alpha.
        if (a == 0) a = 255;
        fill(_fxFlashColor & 0x00FFFFFF, true, a * _fxFlashAlpha / 255.0);
    }
    // Filled after the flash, so the fade lies on top when both are running.
    if (_fxFadeAlpha > 0) {
        double a = static_cast<double>((static_cast<uint32_t>(_fxFadeColor) >> 24) & 0xFF);
        if (a == 0) a = 255;
        fill(_fxFadeColor & 0x00FFFFFF, true, a * _fxFadeAlpha / 255.0);
    }
}

}  // namespace voruda
