#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Num.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/VorCamera.h"
#include "voruda/IVorInputHolder.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/input/IVorInput.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/VorPointer.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/input/mouse/VorMouseButton.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::ui {

// The engine's button: a sprite that watches the mouse over itself and moves between three
// statuses, NORMAL, HIGHLIGHT and PRESSED, showing one animation per status and firing an event
// on each change (onOver, onDown, onOut, and onUp, the click). It may carry a label sprite of
// type T, drawn over it with the button's cameras and placed and faded per status. The button
// can be read like a key (IVorInput) through its own press state `input`.
//
// Hover and press are found once per update step by an overlap test per camera and listed mouse
// button. The click is not: it comes from the platform stage's "mouseUp" event, inside the
// event dispatch, and needs the button to be PRESSED, visible, existing and active. The stage
// holds that listener weakly; destroy removes it.
//
// A button under a sub-state takes no input: the sub-state's opening ends its press or hover
// (endInput: back to NORMAL through onOut, never a click), and the update of a covered screen
// that keeps updating finds no pointer over it, so no later "mouseUp" finds it PRESSED.
//
// Construction runs the replaceable loadDefaultGraphic, so a subclass's graphicLoaded and
// resetHelpers already run inside the base's construct (two-phase construction).
//
// Ownership: the button owns its label, its four events, the points of labelOffsets and its
// input; the label shares the button's scroll-factor point. By name the form over VorSprite is
// "voruda.ui.VorTypedButton" and the form over a text label
// "voruda.ui.VorTypedButton_voruda_text_VorText".
template <class T>
class VorTypedButton : public VorSprite, public input::IVorInput, public IVorInputHolder {
    RUNTIME_CLASS(VorTypedButton)

public:
    using LabelRef = runtime::Ref<T>;
    using InputRef = runtime::Ref<input::IVorInput>;
    using PointRef = runtime::Ref<math::VorPoint>;

    // The statuses; VorButton carries them by name for the whole button family.
    static constexpr int32_t NORMAL = 0;
    static constexpr int32_t HIGHLIGHT = 1;
    static constexpr int32_t PRESSED = 2;
    static constexpr const char* DEFAULT_GRAPHIC = "voruda/images/ui/button.png";

    void construct(double x = 0, double y = 0, runtime::Ref<runtime::Function> onClick = nullptr);

    // ---- Replaceable steps ----
    // The default sheet: three 80 × 20 frames, normal, highlight and pressed, top to bottom.
    virtual void loadDefaultGraphic();
    // Plays the animation statusAnimations names for the status; none beyond its end.
    virtual void updateStatusAnimation();
    // The per-step input check: leaves a highlighted or pressed button that lost the pointer
    // or whose pressing input was just released.
    virtual void updateButton();
    virtual void onUpHandler();
    virtual void onDownHandler();
    virtual void onOverHandler();
    virtual void onOutHandler();
    // Leaves a highlighted or pressed button for NORMAL, as the pointer leaving does, and
    // forgets the input that pressed it: what was held gives no click.
    void endInput() override;

    // ---- Sprite hooks ----
    // Rebuilds the three one-frame status animations after every change of frames.
    void graphicLoaded() override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;
    double set_alpha(double value) override;

    // A one-frame animation; the frame index is clamped to the last frame.
    void setupAnimation(const std::string& animationName, int32_t frameIndex);
    // The first camera (in the button's camera order) and listed mouse button that find the
    // pointer over the button decide; ids without a mouse button are skipped.
    bool checkMouseOverlap();
    bool checkTouchOverlap() { return false; }
    // The movement limit holds only for the input that pressed the button, measured on the
    // default camera from where that input went down.
    bool checkInput(const runtime::Ref<input::VorPointer>& pointer, const InputRef& input,
                    const PointRef& justPressedPosition, const runtime::Ref<VorCamera>& camera);
    void updateStatus(const InputRef& input);
    void updateLabelPosition();
    void updateLabelAlpha();
    // The click: the event itself is not read.
    void onUpEventListener(platform::events::MouseEvent& event);
    // Moves the button's sheet and the label's picture into the atlas. A button whose frames
    // carry no tile size answers false and changes nothing.
    bool stampOnAtlas(const runtime::Ref<graphics::atlas::VorAtlas>& atlas);

    // ---- Properties ----
    LabelRef get_label() const { return label; }
    // The label takes the button's scroll-factor point (its own goes back to the pool, unless
    // it already is the button's) and is placed; its alpha is left alone.
    LabelRef set_label(const LabelRef& value);
    int32_t get_status() const { return status; }
    int32_t set_status(int32_t value);
    bool get_justReleased() override { return input && input->get_justReleased(); }
    bool get_released() override { return input && input->get_released(); }
    bool get_pressed() override { return input && input->get_pressed(); }
    bool get_justPressed() override { return input && input->get_justPressed(); }

    LabelRef label;
    std::vector<PointRef> labelOffsets;
    std::vector<double> labelAlphas;
    std::vector<std::string> statusAnimations;
    bool allowSwiping = true;
    std::vector<int32_t> mouseButtons;
    double maxInputMovement = std::numeric_limits<double>::infinity();
    int32_t status = NORMAL;
    runtime::Ref<VorButtonEvent> onUp;
    runtime::Ref<VorButtonEvent> onDown;
    runtime::Ref<VorButtonEvent> onOver;
    runtime::Ref<VorButtonEvent> onOut;
    runtime::Ref<VorSprite> _spriteLabel;
    runtime::Ref<input::VorInput> input;
    InputRef currentInput;
    int32_t lastStatus = -1;

protected:
    // The registered name of a form over the label class T: `base` itself over a plain sprite,
    // otherwise `base` + "_" + T's dotted name with "_" for "." ("…_voruda_text_VorText").
    static std::string formName(std::string base);

private:
    static std::string registeredName();
    // Fires an event held here, so that a callback that destroys the button frees nothing
    // still running.
    static void fire(runtime::Ref<VorButtonEvent> event) {
        if (event) event->fire();
    }

    runtime::WeakRef<platform::display::Stage> _stage;
};

// ---- Construction ----

template <class T>
void VorTypedButton<T>::construct(double x_, double y_, runtime::Ref<runtime::Function> onClick) {
    lastStatus = -1;
    maxInputMovement = std::numeric_limits<double>::infinity();
    mouseButtons = {-1};
    allowSwiping = true;
    statusAnimations = {"normal", "highlight", "pressed"};
    labelAlphas = {0.8, 1.0, 0.5};
    labelOffsets = {math::VorPoint::get(0, 0), math::VorPoint::get(0, 0), math::VorPoint::get(0, 1)};
    VorSprite::construct(x_, y_);
    loadDefaultGraphic();
    onUp = runtime::make<VorButtonEvent>(std::move(onClick));
    onDown = runtime::make<VorButtonEvent>();
    onOver = runtime::make<VorButtonEvent>();
    onOut = runtime::make<VorButtonEvent>();
    set_status(NORMAL);
    if (scrollFactor) scrollFactor->set(0, 0);
    auto root = platform::Lib::get_current();
    if (auto stage = root ? root->get_stage() : nullptr) {
        _stage = stage;
        stage->addEventListener<VorTypedButton, platform::events::MouseEvent>(
            platform::events::MouseEvent::MOUSE_UP, this, &VorTypedButton::onUpEventListener);
    }
    input = runtime::make<input::VorInput>(0);
    input->holdsQuickRelease = false;  // pressed and released by the handlers, as each step sees them
}

template <class T>
void VorTypedButton<T>::loadDefaultGraphic() {
    loadGraphic(runtime::Value(std::string(DEFAULT_GRAPHIC)), true, 80, 20);
}

template <class T>
void VorTypedButton<T>::graphicLoaded() {
    VorSprite::graphicLoaded();
    setupAnimation("normal", NORMAL);
    setupAnimation("highlight", HIGHLIGHT);
    setupAnimation("pressed", PRESSED);
}

template <class T>
void VorTypedButton<T>::setupAnimation(const std::string& animationName, int32_t frameIndex) {
    if (!animation) return;
    frameIndex = std::min(frameIndex, numFrames - 1);
    animation->add(animationName, std::vector<int32_t>{frameIndex});
}

// ---- The step ----

template <class T>
void VorTypedButton<T>::update(double elapsed) {
    VorSprite::update(elapsed);
    if (input) input->update();
    if (!visible) return;
    updateButton();
    if (status != lastStatus) {
        updateStatusAnimation();
        lastStatus = status;
    }
}

template <class T>
void VorTypedButton<T>::updateStatusAnimation() {
    if (!animation) return;
    if (status >= 0 && static_cast<std::size_t>(status) < statusAnimations.size())
        animation->play(statusAnimations[static_cast<std::size_t>(status)]);
    else
        animation->play(std::nullopt);
}

template <class T>
void VorTypedButton<T>::updateButton() {
    if (VorState::inputCovered()) {
        endInput();
        return;
    }
    bool overlapFound = checkMouseOverlap();
    if (!overlapFound) overlapFound = checkTouchOverlap();
    if (status != NORMAL && (!overlapFound || (currentInput && currentInput->get_justReleased()))) {
        // A quick tap: its up event went by before the step saw the press, so the click is now.
        auto late = std::dynamic_pointer_cast<input::VorInput>(currentInput);
        if (status == PRESSED && late && late->releasedLate() && exists && active)
            onUpHandler();
        else
            onOutHandler();
    }
}

template <class T>
bool VorTypedButton<T>::checkMouseOverlap() {
    VorCameraList cameras = get_cameras();
    if (!cameras) return false;
    const runtime::Ref<input::VorPointer> pointer = VorG::mouse;
    for (std::size_t c = 0; c < cameras->size(); ++c) {
        for (std::size_t b = 0; b < mouseButtons.size(); ++b) {
            auto button = input::mouse::VorMouseButton::getByID(mouseButtons[b]);
            if (!button) continue;
            if (checkInput(pointer, button, button->justPressedPosition, (*cameras)[c])) return true;
        }
    }
    return false;
}

template <class T>
bool VorTypedButton<T>::checkInput(const runtime::Ref<input::VorPointer>& pointer, const InputRef& input_,
                                   const PointRef& justPressedPosition, const runtime::Ref<VorCamera>& camera) {
    if (!pointer || !input_ || !_point) return false;
    if (std::isfinite(maxInputMovement) && justPressedPosition && input_ == currentInput) {
        auto now = pointer->getScreenPosition(nullptr, math::VorPoint::weak());
        if (justPressedPosition->distanceTo(now) > maxInputMovement) return false;
    }
    pointer->getWorldPosition(camera, _point);
    if (!overlapsPoint(_point, true, camera)) return false;
    updateStatus(input_);
    return true;
}

template <class T>
void VorTypedButton<T>::updateStatus(const InputRef& input_) {
    if (!input_) return;
    if (input_->get_justPressed()) {
        currentInput = input_;
        onDownHandler();
    } else if (status == NORMAL) {
        if (allowSwiping && input_->get_pressed())
            onDownHandler();
        else
            onOverHandler();
    }
}

// ---- Handlers ----

template <class T>
void VorTypedButton<T>::onUpHandler() {
    set_status(NORMAL);
    if (input) input->release();
    currentInput = nullptr;
    fire(onUp);
}

template <class T>
void VorTypedButton<T>::onDownHandler() {
    set_status(PRESSED);
    if (input) input->press();
    fire(onDown);
}

template <class T>
void VorTypedButton<T>::onOverHandler() {
    set_status(HIGHLIGHT);
    fire(onOver);
}

template <class T>
void VorTypedButton<T>::onOutHandler() {
    set_status(NORMAL);
    if (input) input->release();
    fire(onOut);
}

template <class T>
void VorTypedButton<T>::endInput() {
    currentInput = nullptr;
    if (status == NORMAL) return;
    onOutHandler();
    // Not updated while covered: the look follows now. The handler may have destroyed it.
    if (status != lastStatus) {
        updateStatusAnimation();
        lastStatus = status;
    }
}

template <class T>
void VorTypedButton<T>::onUpEventListener(platform::events::MouseEvent&) {
    if (visible && exists && active && status == PRESSED) onUpHandler();
}

// ---- The label ----

template <class T>
void VorTypedButton<T>::updateLabelPosition() {
    if (!_spriteLabel || status < 0 || static_cast<std::size_t>(status) >= labelOffsets.size()) return;
    const PointRef& offset_ = labelOffsets[static_cast<std::size_t>(status)];
    if (!offset_) return;
    _spriteLabel->set_x((pixelPerfectPosition ? std::floor(x) : x) + offset_->x);
    _spriteLabel->set_y((pixelPerfectPosition ? std::floor(y) : y) + offset_->y);
}

template <class T>
void VorTypedButton<T>::updateLabelAlpha() {
    if (!_spriteLabel || status < 0 || static_cast<std::size_t>(status) >= labelAlphas.size()) return;
    _spriteLabel->set_alpha(alpha * labelAlphas[static_cast<std::size_t>(status)]);
}

template <class T>
typename VorTypedButton<T>::LabelRef VorTypedButton<T>::set_label(const LabelRef& value) {
    if (value) {
        // A label attached twice already holds the button's point: it stays in use.
        if (value->scrollFactor && value->scrollFactor != scrollFactor) value->scrollFactor->put();
        value->scrollFactor = scrollFactor;
    }
    label = value;
    _spriteLabel = value;
    updateLabelPosition();
    return value;
}

template <class T>
int32_t VorTypedButton<T>::set_status(int32_t value) {
    status = value;
    updateLabelAlpha();
    return status;
}

template <class T>
double VorTypedButton<T>::set_alpha(double value) {
    VorSprite::set_alpha(value);
    updateLabelAlpha();
    return alpha;
}

template <class T>
double VorTypedButton<T>::set_x(double value) {
    VorSprite::set_x(value);
    updateLabelPosition();
    return x;
}

template <class T>
double VorTypedButton<T>::set_y(double value) {
    VorSprite::set_y(value);
    updateLabelPosition();
    return y;
}

// ---- Drawing and the end ----

template <class T>
void VorTypedButton<T>::draw() {
    VorSprite::draw();
    if (_spriteLabel && _spriteLabel->visible) {
        _spriteLabel->set_cameras(get_cameras());
        _spriteLabel->draw();
    }
}

template <class T>
void VorTypedButton<T>::destroy() {
    label = util::VorDestroyUtil::destroy(label);
    set_label(nullptr);
    _spriteLabel = nullptr;
    onUp = util::VorDestroyUtil::destroy(onUp);
    onDown = util::VorDestroyUtil::destroy(onDown);
    onOver = util::VorDestroyUtil::destroy(onOver);
    onOut = util::VorDestroyUtil::destroy(onOut);
    util::VorDestroyUtil::putArray(&labelOffsets);
    labelAlphas.clear();
    currentInput = nullptr;
    input = nullptr;
    if (auto stage = _stage.lock())
        stage->removeEventListener<VorTypedButton, platform::events::MouseEvent>(
            platform::events::MouseEvent::MOUSE_UP, this, &VorTypedButton::onUpEventListener);
    _stage.reset();
    VorSprite::destroy();
}

template <class T>
bool VorTypedButton<T>::stampOnAtlas(const runtime::Ref<graphics::atlas::VorAtlas>& atlas) {
    auto sheet = runtime::cast<graphics::frames::VorTileFrames>(frames);
    if (!atlas || !graphic || !sheet || !sheet->tileSize) return false;
    auto node = atlas->addNode(runtime::Value(graphic->bitmap), graphic->key);
    if (!node) return false;
    // The new collection keeps the point it is given.
    auto tiles = node->getTileFrames(math::VorPoint::get(sheet->tileSize->x, sheet->tileSize->y));
    if (!tiles) return false;
    set_frames(tiles);
    if (!_spriteLabel) return true;
    auto labelGraphic = _spriteLabel->graphic;
    auto labelNode =
        labelGraphic ? atlas->addNode(runtime::Value(labelGraphic->bitmap), labelGraphic->key) : nullptr;
    auto image = labelNode ? labelNode->getImageFrame() : nullptr;
    if (!image) return false;
    _spriteLabel->set_frames(image);
    return true;
}

// ---- By name ----

template <class T>
std::string VorTypedButton<T>::formName(std::string base) {
    if constexpr (!std::is_same_v<T, VorSprite>) {
        std::string labelName = T::staticClassInfo().name();
        for (char& c : labelName)
            if (c == '.') c = '_';
        base += "_" + labelName;
    }
    return base;
}

template <class T>
std::string VorTypedButton<T>::registeredName() {
    return formName("voruda.ui.VorTypedButton");
}

template <class T>
runtime::ClassInfo& VorTypedButton<T>::staticClassInfo() {
    using Self = VorTypedButton<T>;
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i(registeredName(), &VorSprite::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .staticProperty("NORMAL", +[] { return NORMAL; })
            .staticProperty("HIGHLIGHT", +[] { return HIGHLIGHT; })
            .staticProperty("PRESSED", +[] { return PRESSED; })
            .property("label", &Self::get_label, &Self::set_label, &Self::label)
            .field("labelOffsets", &Self::labelOffsets)
            .field("labelAlphas", &Self::labelAlphas)
            .field("statusAnimations", &Self::statusAnimations)
            .field("allowSwiping", &Self::allowSwiping)
            .field("mouseButtons", &Self::mouseButtons)
            .field("maxInputMovement", &Self::maxInputMovement)
            .property("status", &Self::get_status, &Self::set_status, &Self::status)
            .field("onUp", &Self::onUp)
            .field("onDown", &Self::onDown)
            .field("onOver", &Self::onOver)
            .field("onOut", &Self::onOut)
            .field("_spriteLabel", &Self::_spriteLabel)
            .field("input", &Self::input)
            .field("lastStatus", &Self::lastStatus)
            .property("justReleased", &Self::get_justReleased)
            .property("released", &Self::get_released)
            .property("pressed", &Self::get_pressed)
            .property("justPressed", &Self::get_justPressed)
            .method("loadDefaultGraphic", &Self::loadDefaultGraphic)
            .method("updateStatusAnimation", &Self::updateStatusAnimation)
            .method("updateButton", &Self::updateButton)
            .method("onUpHandler", &Self::onUpHandler)
            .method("onDownHandler", &Self::onDownHandler)
            .method("onOverHandler", &Self::onOverHandler)
            .method("onOutHandler", &Self::onOutHandler)
            .method("graphicLoaded", &Self::graphicLoaded)
            .method("update", &Self::update)
            .method("draw", &Self::draw)
            .method("destroy", &Self::destroy)
            .method("set_x", &Self::set_x)
            .method("set_y", &Self::set_y)
            .method("set_alpha", &Self::set_alpha)
            .method("setupAnimation", &Self::setupAnimation)
            .method("checkMouseOverlap", &Self::checkMouseOverlap)
            .method("checkTouchOverlap", &Self::checkTouchOverlap)
            .method("updateLabelPosition", &Self::updateLabelPosition)
            .method("updateLabelAlpha", &Self::updateLabelAlpha)
            .method("stampOnAtlas", &Self::stampOnAtlas)
            .method("set_label", &Self::set_label)
            .method("set_status", &Self::set_status)
            .method("get_justReleased", &Self::get_justReleased)
            .method("get_released", &Self::get_released)
            .method("get_pressed", &Self::get_pressed)
            .method("get_justPressed", &Self::get_justPressed)
            .template constructor<double, double, runtime::Ref<runtime::Function>>();
        // The input interface is no object class of its own: by name an input travels as the
        // object that implements it.
        auto inputOf = [](const runtime::Value& v) { return std::dynamic_pointer_cast<input::IVorInput>(v.asObject()); };
        auto valueOf = [](const InputRef& in) {
            return runtime::Value(std::dynamic_pointer_cast<runtime::Object>(in));
        };
        auto get = [valueOf](runtime::Object& o) { return valueOf(static_cast<Self&>(o).currentInput); };
        auto set = [inputOf](runtime::Object& o, const runtime::Value& v) {
            static_cast<Self&>(o).currentInput = inputOf(v);
        };
        i.addField("currentInput", get, set);
        i.addMethod("checkInput", [inputOf](runtime::Object& o, const runtime::Values& a) {
            runtime::Value v[4];
            for (std::size_t k = 0; k < 4 && k < a.size(); ++k) v[k] = a[k];
            return runtime::Value(static_cast<Self&>(o).checkInput(
                v[0].as<input::VorPointer>(), inputOf(v[1]), v[2].as<math::VorPoint>(), v[3].as<VorCamera>()));
        });
        i.addMethod("updateStatus", [inputOf](runtime::Object& o, const runtime::Values& a) {
            static_cast<Self&>(o).updateStatus(inputOf(a.empty() ? runtime::Value() : a[0]));
            return runtime::Value();
        });
        i.addMethod("onUpEventListener", [](runtime::Object& o, const runtime::Values&) {
            // The event is not read: any value (or none) stands for it.
            platform::events::MouseEvent event;
            static_cast<Self&>(o).onUpEventListener(event);
            return runtime::Value();
        });
        return i;
    }();
    return info;
}

// The two forms the engine names; their code is compiled once, in VorTypedButton.cpp.
extern template class VorTypedButton<VorSprite>;
extern template class VorTypedButton<text::VorText>;

}  // namespace voruda::ui
