/*
 * Moves or fades one sprite over the screen. construct builds the sheet from the colour and
 * direction in the data; start then works out which properties to change and between which values,
 * puts the sheet at the start values and hands the end values to a tween. The tween's completion
 * reaches finishTween, which passes on to the base's delay and callback. The positions depend on
 * the sheet's size, so makeSprite and setTweenValues must agree on its layout for each direction.
 */
#include "voruda/addons/transition/TransitionFade.h"

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/GraphicDiagonalGradient.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/math/VorPoint.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/util/VorGradient.h"

namespace voruda::addons::transition {

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Point;
using runtime::Ref;
using runtime::Value;

void TransitionFade::construct(const Ref<TransitionData>& data) {
    tweenStr.clear();
    tweenStr2.clear();
    tweenValStart = tweenValStart2 = tweenValEnd = tweenValEnd2 = 0;
    // The base stores _data, which makeSprite reads for the colour, so it has to come first.
    TransitionEffect::construct(data);
    const double directionX = data && data->direction ? data->direction->x : 0;
    const double directionY = data && data->direction ? data->direction->y : 0;
    back = makeSprite(directionX, directionY);
    back->scrollFactor->set(0, 0);
    add(back);
}

void TransitionFade::destroy() {
    TransitionEffect::destroy();
    // The tween writes to back, so it is stopped before back is dropped; a second destroy finds
    // _tween null.
    if (Ref<tweens::VorTween> tween = _tween) {
        _tween = nullptr;
        tween->cancel();
    }
    back = nullptr;
}

void TransitionFade::start(int32_t status) {
    TransitionEffect::start(status);
    const double directionX = _data && _data->direction ? _data->direction->x : 0;
    const double directionY = _data && _data->direction ? _data->direction->y : 0;
    setTweenValues(status, directionX, directionY);
    // The target holds end values only, so the sheet must stand at its start before the tween is
    // made.
    applyStartValue(tweenStr, tweenValStart);
    applyStartValue(tweenStr2, tweenValStart2);
    auto target = runtime::AnonObject::make();
    target->set(tweenStr, Value(tweenValEnd));
    if (!tweenStr2.empty()) target->set(tweenStr2, Value(tweenValEnd2));
    Value options;
    if (_data && _data->tweenOptions) {
        // The shared options keep it until the next fade replaces it.
        _data->tweenOptions->set("onComplete",
                                 Value(runtime::methodOf(selfAs<TransitionFade>(), &TransitionFade::finishTween)));
        options = Value(_data->tweenOptions);
    }
    // Without this a restart would leave two tweens writing to the same sprite.
    if (_tween) _tween->cancel();
    _tween = tweens::VorTween::tween(Value(back), Value(target), _data ? _data->duration : 0, options);
}

void TransitionFade::applyStartValue(const std::string& property, double value) {
    if (!back) return;
    // An empty name, as tweenStr2 has when one property is enough, matches nothing and changes
    // nothing.
    if (property == "alpha")
        back->set_alpha(value);
    else if (property == "x")
        back->set_x(value);
    else if (property == "y")
        back->set_y(value);
}

// Derives the properties and their values from the sheet's size. On a 480 × 270 screen with
// direction (1, 0) the sheet is 960 wide: coming in, x runs from -960, just off the left edge, to
// 0, where the solid left half covers the screen; going out, it runs from 0 back to -960.
void TransitionFade::setTweenValues(int32_t status, double dx, double dy) {
    const double bw = back ? back->get_width() : 0;
    const double bh = back ? back->get_height() : 0;
    const double W = VorG::width;
    const double H = VorG::height;
    const bool in = status == TransitionStatus::IN;
    // The start and end of one property: `from` → `to` when covering, reversed otherwise.
    auto pair = [in](double from, double to, double& start, double& end) {
        start = in ? from : to;
        end = in ? to : from;
    };
    if (dx == 0 && dy == 0) {
        tweenStr = "alpha";
        pair(0, 1, tweenValStart, tweenValEnd);
    } else if (dy == 0) {
        tweenStr = "x";
        // Leftwards, the solid half is the right one: on that screen x goes from 480 to -0.5 × 960
        // = -480, which brings columns 480 to 959 into view.
        if (dx > 0)
            pair(-bw, 0, tweenValStart, tweenValEnd);
        else
            pair(W, -0.5 * bw, tweenValStart, tweenValEnd);
    } else if (dx == 0) {
        tweenStr = "y";
        if (dy > 0)
            pair(-bh, 0, tweenValStart, tweenValEnd);
        else
            pair(H, -0.5 * bh, tweenValStart, tweenValEnd);
    } else {
        tweenStr = "x";
        tweenStr2 = "y";
        // The sheet is 3W × 3H here. A negative direction mirrors it, so the solid band is the
        // last third; ending at -2/3 of 1440 = -960 puts that band over a 480-wide screen.
        if (dx > 0)
            pair(-bw, 0, tweenValStart, tweenValEnd);
        else
            pair(W, -(2.0 / 3.0) * bw, tweenValStart, tweenValEnd);
        if (dy > 0)
            pair(-bh, 0, tweenValStart2, tweenValEnd2);
        else
            pair(H, -(2.0 / 3.0) * bh, tweenValStart2, tweenValEnd2);
    }
}

Ref<VorSprite> TransitionFade::makeSprite(double dx, double dy) {
    auto sprite = runtime::make<VorSprite>(0, 0);
    const int32_t W = VorG::width;
    const int32_t H = VorG::height;
    const util::VorColor color = _data ? _data->color : util::VorColor(0xFFFFFFFFu);
    const std::vector<uint32_t> colors = {uint32_t(int32_t(color)), 0x00000000u};
    if (dx == 0 && dy == 0) {
        sprite->makeGraphic(W, H, color);
    } else if (dx == 0 || dy == 0) {
        // A strip twice the screen along the direction, solid in one half and the gradient in
        // the other, then stretched across. Its own graphic: the strip's pixels are changed.
        const bool vertical = dx == 0;
        const bool forward = vertical ? dy > 0 : dx > 0;
        if (vertical)
            sprite->makeGraphic(1, 2 * H, color, true);
        else
            sprite->makeGraphic(2 * W, 1, color, true);
        auto gradient = vertical ? util::VorGradient::createGradientBitmapData(1, uint32_t(H), colors, 1,
                                                                                forward ? 90 : 270)
                                 : util::VorGradient::createGradientBitmapData(uint32_t(W), 1, colors, 1,
                                                                                forward ? 0 : 180);
        auto pixels = sprite->get_pixels();
        // The gradient goes on the leading half: with W = 480 it fills columns 480 to 959 for a
        // rightward move and 0 to 479 for a leftward one.
        const Point at = vertical ? Point(0, forward ? H : 0) : Point(forward ? W : 0, 0);
        pixels->copyPixels(*gradient, gradient->get_rect(), at);
        sprite->set_pixels(pixels);
        if (vertical)
            sprite->scale->set(W, 1);
        else
            sprite->scale->set(1, H);
        // Has to follow the scaling, as setTweenValues later reads the sprite's width and height.
        sprite->updateHitbox();
    } else {
        sprite->loadGraphic(Value(getGradient()));
        // The sheet is laid out for a move right and down; the other diagonals mirror it.
        sprite->set_flipX(dx < 0);
        sprite->set_flipY(dy < 0);
    }
    return sprite;
}

Ref<BitmapData> TransitionFade::getGradient() {
    const int32_t W = VorG::width;
    const int32_t H = VorG::height;
    const util::VorColor color = _data ? _data->color : util::VorColor(0xFFFFFFFFu);
    auto image = runtime::make<GraphicDiagonalGradient>(0, 0);
    auto stretched = runtime::make<BitmapData>(2 * W, 2 * H, true, 0xFFFFFFFFu);
    // Guards the divisions below; without a usable image the stretched bitmap stays plain white.
    if (image->get_width() > 0 && image->get_height() > 0) {
        Matrix matrix;
        matrix.scale(2.0 * W / image->get_width(), 2.0 * H / image->get_height());
        stretched->draw(*image, matrix, nullptr, platform::display::BlendMode::NORMAL, nullptr, true);
    }
    auto result = runtime::make<BitmapData>(3 * W, 3 * H, true, uint32_t(int32_t(color)));
    // The offsets come to W and H: at 480 × 270 the 960 × 540 ramp lands at (480, 270) in a 1440 ×
    // 810 sheet.
    result->copyPixels(*stretched, stretched->get_rect(),
                       Point(result->get_width() - 2 * W, result->get_height() - 2 * H));
    // The pixels are already copied into result, so both work bitmaps can go.
    image->dispose();
    stretched->dispose();
    return result;
}

void TransitionFade::finishTween(const Ref<tweens::VorTween>&) {
    // The tween has ended, so a later start or destroy must not cancel it.
    _tween = nullptr;
    delayThenFinish();
}

runtime::ClassInfo& TransitionFade::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.transition.TransitionFade", &TransitionEffect::staticClassInfo());
        runtime::ClassBuilder<TransitionFade>(i)
            .field("back", &TransitionFade::back)
            .field("tweenStr", &TransitionFade::tweenStr)
            .field("tweenStr2", &TransitionFade::tweenStr2)
            .field("tweenValStart", &TransitionFade::tweenValStart)
            .field("tweenValStart2", &TransitionFade::tweenValStart2)
            .field("tweenValEnd", &TransitionFade::tweenValEnd)
            .field("tweenValEnd2", &TransitionFade::tweenValEnd2)
            .method("setTweenValues", &TransitionFade::setTweenValues)
            .method("makeSprite", &TransitionFade::makeSprite)
            .method("getGradient", &TransitionFade::getGradient)
            .method("finishTween", &TransitionFade::finishTween)
            .constructor<Ref<TransitionData>>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::transition
