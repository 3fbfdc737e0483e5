/*
 * Builds a clickable button that can hold a toggled state, and paints its skin as one vertical
 * strip of frames: up, over and down, then the same three toggled. The base class's update runs
 * the handlers, which change state, run callbacks, restyle the label and then report to VorUI;
 * update places the label afterwards. The skin loaders cut or paint frames, join them into a strip
 * and load it, using the shared bitmap cache so that buttons asking for the same key share a
 * picture. A resize repaints from the skin settings the last load stored, so those must be kept in
 * step with the picture. A toggle label can be set only once the button has its normal label.
 */
#include "voruda/addons/ui/VorUITypedButton.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda::addons::ui {

namespace {

// The serial number of each object given as a skin, by identity. An entry whose object has gone
// is renewed when another object comes at its address, and dropped when the table is pruned.
struct TypedButtonSkinSerial {
    // Weak, so that having a number in the table does not keep a skin image alive.
    runtime::WeakRef<runtime::Object> object;
    // Zero until a number is given; the counter is raised before use, so the numbers handed out
    // start at 1.
    uint64_t serial = 0;
};

// Answers the same number for the same living object. The address finds the entry and the weak
// reference proves that it still belongs to this object, since a freed address can be used again.
uint64_t typedButtonSkinSerial(const runtime::Ref<runtime::Object>& object) {
    static std::unordered_map<const runtime::Object*, TypedButtonSkinSerial> serials;
    static uint64_t last = 0;
    static std::size_t prunedAt = 64;
    // Dead entries are swept only when the table reaches a threshold, which then becomes twice
    // what survived but at least 64: with 40 alive the next sweep comes at 80, with 10 alive at
    // 64. The cost of sweeping is thus spread over many calls.
    if (serials.size() >= prunedAt) {
        std::erase_if(serials, [](const auto& entry) { return entry.second.object.expired(); });
        prunedAt = std::max<std::size_t>(64, serials.size() * 2);
    }
    TypedButtonSkinSerial& entry = serials[object.get()];
    // A new entry holds an empty reference and a stale one has expired; both lock to null, differ
    // from the object and get a new number. Without this check a new image at an old address would
    // inherit the cached strips of the one before it.
    if (entry.object.lock() != object) entry = {object, ++last};
    return entry.serial;
}

}  // namespace

namespace detail {

// The text form of a skin asset in cache keys: an asset id as it stands; an image or another
// object given itself is named by its class and a serial number of its own, kept for its life.
std::string skinText(const runtime::Value& asset) {
    auto object = asset.isObject() ? asset.asObject() : nullptr;
    if (!object) return asset.toString();
    // The number keeps apart two images of the same class, whose text alone would give one cache
    // key and so one strip for both.
    return asset.toString() + "#" + std::to_string(typedButtonSkinSerial(object));
}

// "[a,b]" of the values' text forms; "null" for an absent list.
std::string listText(const std::optional<std::vector<runtime::Value>>& list) {
    // An absent list and an empty one give different text, "null" and "[]", so they do not share a
    // cache key.
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + skinText((*list)[i]);
    return out + "]";
}

// The same form for whole numbers: {0, 1, 2} gives "[0,1,2]".
std::string listText(const std::optional<std::vector<int32_t>>& list) {
    if (!list) return "null";
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + std::to_string((*list)[i]);
    return out + "]";
}

// The same form for a list of grids: {{4, 4, 7, 7}} gives "[[4,4,7,7]]", so the borders between
// grids stay visible in the key.
std::string listText(const std::optional<std::vector<std::vector<int32_t>>>& list) {
    if (!list) return "null";
    std::string out = "[";
    // Wrapped in an optional so that the overload for a flat list of numbers is chosen.
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + listText(std::optional((*list)[i]));
    return out + "]";
}

// Wraps a bitmap as the general value that the cache and loadGraphic take; the value refers to the
// same bitmap, with no pixels copied.
runtime::Value bitmapValue(const runtime::Ref<platform::display::BitmapData>& bitmap) {
    return runtime::Value(std::static_pointer_cast<runtime::Object>(bitmap));
}

}  // namespace detail

// ---- Construction ----

template <class T>
void VorUITypedButton<T>::construct(double x_, double y_, runtime::Ref<runtime::Function> onClick) {
    // The base is built first, so this class's label offset does not exist yet while the base sets
    // itself up; set_x and set_y allow for that.
    Base::construct(x_, y_, std::move(onClick));
    _centerLabelOffset = math::VorPoint::get(0, 0);
    // Brings the list to exactly three names, so the toggled names appended next land on places 3,
    // 4 and 5. updateStatusAnimation finds them by adding 3 to the status.
    this->statusAnimations.resize(3);
    this->statusAnimations.push_back("normal_toggled");
    this->statusAnimations.push_back("highlight_toggled");
    this->statusAnimations.push_back("pressed_toggled");
    this->labelAlphas = {1.0, 1.0, 1.0};
    // Follows the hover as if it were a key: onOverHandler presses it, and onOutHandler, update
    // and set_visible release it.
    inputOver = runtime::make<input::VorInput>(0);
    inputOver->holdsQuickRelease = false;  // follows the handlers, as each step sees them
    VorUI::noteMade(*this);
}

// ---- Status and handlers ----

template <class T>
void VorUITypedButton<T>::updateStatusAnimation() {
    // A toggled button plays the name three places after its plain one: status 1 plays entry 4,
    // "highlight_toggled". A negative status or a list that has become too short falls through to
    // the base's choice.
    if (has_toggle && toggled && this->animation) {
        const std::size_t index = static_cast<std::size_t>(this->status + 3);
        if (this->status >= 0 && index < this->statusAnimations.size()) {
            this->animation->play(this->statusAnimations[index]);
            return;
        }
    }
    Base::updateStatusAnimation();
}

template <class T>
void VorUITypedButton<T>::updateButton() {
    // Skips only the base's button handling; the rest of update, such as placing the label, still
    // runs.
    if (!skipButtonUpdate) Base::updateButton();
}

template <class T>
runtime::Ref<VorSprite> VorUITypedButton<T>::fetchAndShowCorrectLabel() {
    // A button that cannot toggle gets its label back with the visibility untouched.
    if (!has_toggle) return this->label;
    // Shows one label and hides the other, then answers the one to style and place. A toggled
    // button without a toggle label goes on using the normal one, which is why the second half
    // shows it again.
    if (toggled && toggle_label) {
        if (this->_spriteLabel) this->_spriteLabel->set_visible(false);
        toggle_label->set_visible(true);
        return toggle_label;
    }
    if (toggle_label) toggle_label->set_visible(false);
    if (this->_spriteLabel) this->_spriteLabel->set_visible(true);
    return this->label;
}

template <class T>
void VorUITypedButton<T>::applyLook(bool visibleFlag, const Color& colorValue, bool toggleVisible,
                                    const Color& toggleColor) {
    // Styles the label that fits the toggled state; without a label there is nothing to do.
    if (!this->label) return;
    auto shown = fetchAndShowCorrectLabel();
    if (!shown) return;
    // Comes after the label was fetched, because fetching shows it: set earlier, a false flag
    // would be undone at once.
    shown->set_visible(toggled ? toggleVisible : visibleFlag);
    const Color& c = toggled ? toggleColor : colorValue;
    // An absent colour leaves the label in the colour it has.
    if (c) shown->set_color(util::VorColor(static_cast<uint32_t>(*c)));
}

template <class T>
void VorUITypedButton<T>::report(const char* eventName) {
    if (!broadcastToVorUI) return;
    // Sends the button itself as the sender, no data, and the button's params. The button must be
    // held by a shared reference here, which the handlers make sure of with their own hold.
    VorUI::event(eventName, runtime::Value(std::dynamic_pointer_cast<runtime::Object>(this->shared_from_this())),
                 runtime::Value(), params);
}

template <class T>
void VorUITypedButton<T>::onUpHandler() {
    // Held: the report after the callback names this button, which the callback may let go of.
    auto keep = this->weak_from_this().lock();
    // Flipped before the base handler runs, so a click callback already reads the new value. A
    // toggled button that is clicked becomes untoggled, and the reverse.
    if (has_toggle) {
        toggled = !toggled;
        updateStatusAnimation();
    }
    Base::onUpHandler();
    // Comes after the callback, so a colour, visibility or toggled value that the callback changed
    // is what the label takes.
    applyLook(up_visible, up_color, up_toggle_visible, up_toggle_color);
    report(CLICK_EVENT);
}

template <class T>
void VorUITypedButton<T>::onDownHandler() {
    // Held: the report after the callback names this button, which the callback may let go of.
    auto keep = this->weak_from_this().lock();
    // Pressing does not flip the toggled state; that waits for the release in onUpHandler.
    Base::onDownHandler();
    applyLook(down_visible, down_color, down_toggle_visible, down_toggle_color);
    report(DOWN_EVENT);
}

template <class T>
void VorUITypedButton<T>::onOverHandler() {
    // Held: the report after the callback names this button, which the callback may let go of.
    auto keep = this->weak_from_this().lock();
    Base::onOverHandler();
    // Pressed after the callback, so while the over callback runs the hover input does not yet
    // show this press.
    if (inputOver) inputOver->press();
    applyLook(over_visible, over_color, over_toggle_visible, over_toggle_color);
    report(OVER_EVENT);
}

template <class T>
void VorUITypedButton<T>::onOutHandler() {
    // Held: the report after the callback names this button, which the callback may let go of.
    auto keep = this->weak_from_this().lock();
    Base::onOutHandler();
    if (inputOver) inputOver->release();
    // Leaving has no look of its own: the label returns to the up colours and visibility.
    applyLook(up_visible, up_color, up_toggle_visible, up_toggle_color);
    report(OUT_EVENT);
}

template <class T>
void VorUITypedButton<T>::forceStateHandler(const std::string& event) {
    // Runs the whole handler as if the mouse had done it, callbacks and reports included, so
    // forcing a click on a toggle button also flips it. A name that is none of the four does
    // nothing.
    if (event == CLICK_EVENT)
        onUpHandler();
    else if (event == DOWN_EVENT)
        onDownHandler();
    else if (event == OUT_EVENT)
        onOutHandler();
    else if (event == OVER_EVENT)
        onOverHandler();
}

template <class T>
bool VorUITypedButton<T>::set_toggled(bool value) {
    // Changes the state and the animation only: no callback runs and nothing is reported. The
    // labels are exchanged at the next update, or sooner if a handler runs.
    toggled = value;
    updateStatusAnimation();
    return toggled;
}

template <class T>
runtime::Ref<VorSprite> VorUITypedButton<T>::set_toggle_label(const runtime::Ref<VorSprite>& value) {
    // Refused with null, leaving the earlier toggle label in place, while the button has no normal
    // label.
    if (!this->label) return nullptr;
    toggle_label = value;
    return value;
}

// ---- The step, placement and drawing ----

template <class T>
double VorUITypedButton<T>::placeLabel(double centre, double position, double offset) const {
    // The centring offset, the button's own coordinate and the status offset are added up: 12.5 +
    // 100 + 1 is 113.5, placed at 114 when labels are rounded.
    double v = centre + position + offset;
    // Half up, then toward zero: -1.7 gives -1, 2.5 gives 3.
    return round_labels ? std::trunc(v + 0.5) : v;
}

template <class T>
void VorUITypedButton<T>::update(double elapsed) {
    // Held: the handlers it runs report this button by name after its callbacks.
    auto keep = this->weak_from_this().lock();
    Base::update(elapsed);
    // Ends a hover whose button is back to normal without onOutHandler having released it. The
    // step on which the mouse button was just let go is left out, so a click does not end the
    // hover by itself.
    if (this->status == Base::NORMAL && inputOver && inputOver->get_pressed() && !(this->input && this->input->get_justReleased()))
        inputOver->release();
    // Stepped after the base update and the release above, so it works on this step's hover
    // changes.
    if (inputOver) inputOver->update();
    if (!this->label) return;
    auto shown = fetchAndShowCorrectLabel();
    if (!shown) return;
    const std::size_t s = static_cast<std::size_t>(this->status);
    // A negative status, or one with no offset of its own, counts as an offset of zero.
    const PointRef offset_ = this->status >= 0 && s < this->labelOffsets.size() ? this->labelOffsets[s] : nullptr;
    const double cx = _centerLabelOffset ? _centerLabelOffset->x : 0;
    const double cy = _centerLabelOffset ? _centerLabelOffset->y : 0;
    // Worked out anew from the button on each step, so a label moved by hand stays there only
    // until the next update.
    shown->set_x(placeLabel(cx, this->x, offset_ ? offset_->x : 0));
    shown->set_y(placeLabel(cy, this->y, offset_ ? offset_->y : 0));
    // The label scrolls with the camera as the button does; otherwise the two would drift apart.
    shown->scrollFactor = this->scrollFactor;
}

template <class T>
double VorUITypedButton<T>::set_x(double value) {
    // The label moves along at once instead of waiting for the next update, which keeps a button
    // that was moved between update and draw in one piece.
    Base::set_x(value);
    if (this->_spriteLabel) {
        const std::size_t s = static_cast<std::size_t>(this->status);
        const PointRef offset_ = this->status >= 0 && s < this->labelOffsets.size() ? this->labelOffsets[s] : nullptr;
        // Uses the new value rather than the stored coordinate. The centring offset may be absent,
        // before construct has made it or after copyGraphic copied from a button without one, and
        // then counts as zero.
        this->_spriteLabel->set_x(
            placeLabel(_centerLabelOffset ? _centerLabelOffset->x : 0, value, offset_ ? offset_->x : 0));
        // Takes the result already computed, so both labels share the same rounding and do not
        // jump when they are exchanged.
        if (has_toggle && toggle_label) toggle_label->set_x(this->_spriteLabel->x);
    }
    return value;
}

template <class T>
double VorUITypedButton<T>::set_y(double value) {
    // The vertical twin of set_x, with the same rules for the status offset and the absent
    // centring offset.
    Base::set_y(value);
    if (this->label && this->_spriteLabel) {
        const std::size_t s = static_cast<std::size_t>(this->status);
        const PointRef offset_ = this->status >= 0 && s < this->labelOffsets.size() ? this->labelOffsets[s] : nullptr;
        this->_spriteLabel->set_y(
            placeLabel(_centerLabelOffset ? _centerLabelOffset->y : 0, value, offset_ ? offset_->y : 0));
        if (has_toggle && toggle_label) toggle_label->set_y(this->_spriteLabel->y);
    }
    return value;
}

template <class T>
void VorUITypedButton<T>::draw() {
    Base::draw();
    // The base does not know the toggle label, so it is drawn here, after the base and therefore
    // on top of the button.
    if (has_toggle && toggled && toggle_label && toggle_label->visible) {
        // Given the button's cameras first, so it appears on the same cameras as the button.
        toggle_label->set_cameras(this->get_cameras());
        toggle_label->draw();
    }
}

template <class T>
bool VorUITypedButton<T>::set_visible(bool value) {
    // Hiding a button ends its hover directly, without onOutHandler, so no callback runs and no
    // out event is reported. Showing it, or hiding it twice, leaves the hover alone.
    if (this->visible && !value && inputOver) inputOver->release();
    return Base::set_visible(value);
}

template <class T>
void VorUITypedButton<T>::destroy() {
    // The point is the caller's (see the class comment): cleared, not pooled.
    resize_point = nullptr;
    Base::destroy();
}

// ---- Label placement, resizing, style ----

namespace detail {

// A label's size as measuring it gives, found without making a text label's picture: a button
// places its label while the label's settings are still coming in.
inline double labelWidth(const VorSprite& label) {
    const auto* shown = dynamic_cast<const text::VorText*>(&label);
    return shown ? shown->measuredWidth() : label.get_width();
}
inline double labelHeight(const VorSprite& label) {
    const auto* shown = dynamic_cast<const text::VorText*>(&label);
    return shown ? shown->measuredHeight() : label.get_height();
}

}  // namespace detail

template <class T>
void VorUITypedButton<T>::autoCenterLabel() {
    // Works out the offset only and moves nothing: update, set_x and set_y apply it.
    if (!this->label || !_centerLabelOffset) return;
    const double w = this->get_width();
    const double h = this->get_height();
    double labelWidth;
    // A VorUIText is centred by the width of its field, not by the width of the words in it.
    if (auto text = std::dynamic_pointer_cast<VorUIText>(runtime::Ref<VorSprite>(this->label)))
        labelWidth = text->get_fieldWidth();
    else
        labelWidth = detail::labelWidth(*this->label);
    // Half of the space left over on each axis: a label 60 wide on a button 80 wide gets 10, and
    // one 12 high on a button 20 high gets 4. A label wider than the button gets a negative offset
    // and sticks out evenly on both sides.
    _centerLabelOffset->set((w - labelWidth) * 0.5, (h - detail::labelHeight(*this->label)) * 0.5);
}

template <class T>
void VorUITypedButton<T>::setAllLabelOffsets(double x_, double y_) {
    // Writes into the existing points; a status without a point keeps none.
    for (auto& p : this->labelOffsets)
        if (p) p->set(x_, y_);
}

template <class T>
void VorUITypedButton<T>::setCenterLabelOffset(double x_, double y_) {
    // Replaces the centring until the label is centred again: doResize calls autoCenterLabel,
    // which overwrites what was set here.
    if (!_centerLabelOffset) _centerLabelOffset = math::VorPoint::get(0, 0);
    _centerLabelOffset->set(x_, y_);
}

template <class T>
typename VorUITypedButton<T>::PointRef VorUITypedButton<T>::getCenterLabelOffset() const {
    // A point of its own for the caller, so changing it does not move the label.
    return math::VorPoint::get(_centerLabelOffset ? _centerLabelOffset->x : 0,
                               _centerLabelOffset ? _centerLabelOffset->y : 0);
}

template <class T>
void VorUITypedButton<T>::resize(double w, double h) {
    // The skin loaders that doResize calls go through makePictures themselves, so these calls
    // nest.
    VorUI::makePictures(*this, "resize", [&] { doResize(w, h, true); });
}

template <class T>
void VorUITypedButton<T>::doResize(double w, double h, bool redraw) {
    // The old size is read before the redraw changes it: the label's margins and the shift at the
    // end are both measured from it.
    const double oldWidth = this->get_width();
    const double oldHeight = this->get_height();
    double dx = 0, dy = 0;
    if (this->label) {
        // The margin the label leaves free on the button. With a button 80 wide and a label 60
        // wide it is 20, so a resize to 120 asks the label for a width of 100.
        dx = oldWidth - detail::labelWidth(*this->label);
        dy = oldHeight - detail::labelHeight(*this->label);
    }
    // A NaN size counts as none.
    if (!(w > 0)) w = 80;
    if (!(h > 0)) h = 20;
    if (redraw) {
        const int32_t wi = nineSliceSide(w);
        const int32_t hi = nineSliceSide(h);
        // A nine-slice skin is repainted from its stored settings, so borders keep their thickness
        // instead of being stretched.
        if (_slice9_assets) {
            loadGraphicSlice9(_slice9_assets, wi, hi, _slice9_arrays, tile, resize_ratio, has_toggle, _src_w, _src_h,
                              _frame_indeces);
        } else if (_no_graphic) {
            // The transparent placeholder as large as a bitmap may be, at most.
            int32_t blankW = wi, blankH = nineSliceSide(h * (has_toggle ? 6 : 3));
            VorUI9SliceSprite::fitBitmapLimits(blankW, blankH);
            // Holds one row for each frame: a button of 80 x 20 gets a blank of 80 x 60, or 80 x
            // 120 with toggled frames. Its height is divided again by 3 or 6 when the frames are
            // cut.
            auto blank = runtime::make<platform::display::BitmapData>(blankW, blankH, true, 0x00000000u);
            loadGraphicsUpOverDown(runtime::Value(std::dynamic_pointer_cast<runtime::Object>(blank)));
        } else {
            loadGraphicSlice9(std::nullopt, wi, hi, std::nullopt, tile);
        }
    }
    if (this->label && autoResizeLabel) {
        // A label that cannot be resized keeps its size and is only centred again.
        if (auto resizable = std::dynamic_pointer_cast<interfaces::IResizable>(runtime::Ref<VorSprite>(this->label)))
            resizable->resize(w - dx, h - dy);
    }
    // Comes after the redraw and the label's resize, because it reads the new size of both.
    autoCenterLabel();
    // Names the point of the button that stays put, as a fraction of its size; without it the top
    // left corner stays. Growing from 80 to 120 at x 100 with a fraction of 0.5 moves the button
    // to x 80, so its centre stays at 140. The real new size is used, since a ratio or a size
    // limit may have changed the one asked for.
    if (resize_point) {
        const double newWidth = this->get_width();
        const double newHeight = this->get_height();
        set_x(this->x - (newWidth - oldWidth) * resize_point->x);
        set_y(this->y - (newHeight - oldHeight) * resize_point->y);
    }
}

template <class T>
void VorUITypedButton<T>::copyStyle(const runtime::Ref<VorUITypedButton>& other) {
    // Takes over colours, visibility flags, label offsets and alphas, but not the skin, which is
    // copyGraphic's work. A null source changes nothing.
    if (!other) return;
    up_color = other->up_color;
    over_color = other->over_color;
    down_color = other->down_color;
    up_toggle_color = other->up_toggle_color;
    over_toggle_color = other->over_toggle_color;
    down_toggle_color = other->down_toggle_color;
    up_visible = other->up_visible;
    over_visible = other->over_visible;
    down_visible = other->down_visible;
    up_toggle_visible = other->up_toggle_visible;
    over_toggle_visible = other->over_toggle_visible;
    down_toggle_visible = other->down_toggle_visible;
    if (other->_centerLabelOffset) setCenterLabelOffset(other->_centerLabelOffset->x, other->_centerLabelOffset->y);
    // Values are written into this button's own points, so the two buttons do not share them. A
    // status that either side lacks is passed over.
    for (std::size_t i = 0; i < other->labelOffsets.size() && i < this->labelOffsets.size(); ++i)
        if (other->labelOffsets[i] && this->labelOffsets[i])
            this->labelOffsets[i]->set(other->labelOffsets[i]->x, other->labelOffsets[i]->y);
    for (std::size_t i = 0; i < other->labelAlphas.size(); ++i) {
        // A source with more alphas lengthens this list; one with fewer leaves the remaining
        // entries as they are.
        if (i >= this->labelAlphas.size()) this->labelAlphas.resize(i + 1, 1.0);
        this->labelAlphas[i] = other->labelAlphas[i];
    }
}

// ---- Skins ----

template <class T>
void VorUITypedButton<T>::graphicLoaded() {
    Base::graphicLoaded();
    // Frames 3 to 5 hold the toggled pictures, in the order in which the loaders stack them under
    // the first three.
    this->setupAnimation("normal_toggled", 3);
    this->setupAnimation("highlight_toggled", 4);
    this->setupAnimation("pressed_toggled", 5);
    // The cut frames noted in the cache have served once the strip is made. With the flag off they
    // stay there until cleanup is called.
    if (_autoCleanup) cleanup();
}

template <class T>
void VorUITypedButton<T>::addToCleanup(const std::string& key) {
    // The list exists only while something is noted. A key is noted once, even when the same frame
    // is cut several times.
    if (!_assetsToCleanup) _assetsToCleanup = std::vector<std::string>{};
    for (const auto& k : *_assetsToCleanup)
        if (k == key) return;
    _assetsToCleanup->push_back(key);
}

template <class T>
void VorUITypedButton<T>::cleanup() {
    // Takes the noted frames out of the shared cache and forgets the list, so a second call does
    // nothing. A frame needed again later is cut from its source anew.
    if (!_assetsToCleanup) return;
    for (const auto& k : *_assetsToCleanup)
        if (VorG::bitmap) VorG::bitmap->removeByKey(k);
    _assetsToCleanup = std::nullopt;
}


template <class T>
typename VorUITypedButton<T>::BitmapRef VorUITypedButton<T>::grabButtonFrame(const BitmapRef& source, int32_t frame,
                                                                             bool isToggle, int32_t width,
                                                                             int32_t height,
                                                                             std::optional<std::string> key) {
    if (!source) return nullptr;
    // A zero height means that the source is an even stack, so a toggle source 120 high gives rows
    // of 20; a zero width means the full width.
    const int32_t h = height != 0 ? height : source->get_height() / (isToggle ? 6 : 3);
    const int32_t w = width != 0 ? width : source->get_width();
    int32_t y_ = h * frame;
    if (h > 0 && y_ >= source->get_height()) {
        const int32_t n = source->get_height() / h;
        // Lets a skin of four rows serve six frames. With rows of 20 and a source 80 high, frame 4
        // would start at 80 and takes row 3 instead, the toggled normal picture; frame 5 would
        // start at 100 and takes row 2, the pressed picture.
        if (n == 4) {
            if (frame == 4) y_ = 3 * h;
            if (frame == 5) y_ = 2 * h;
        }
    }
    // The place and size are part of the key, so each cut has its own: frame 1 of a skin "a" with
    // frames of 80 x 20 is "a{x:0y:20w:80h:20}".
    const std::string composite = (key ? *key : std::string("null")) + "{x:0y:" + std::to_string(y_) +
                                  "w:" + std::to_string(w) + "h:" + std::to_string(h) + "}";
    if (VorG::bitmap) {
        // This bitmap belongs to the cache and may be in use elsewhere, so callers must not
        // dispose of what they get from here.
        if (auto cached = VorG::bitmap->get(composite)) return cached->bitmap;
    }
    auto piece = runtime::make<platform::display::BitmapData>(std::max(1, w), std::max(1, h));
    piece->copyPixels(*source, platform::geom::Rectangle(0, y_, w, h), platform::geom::Point(0, 0));
    if (key && VorG::bitmap) {
        auto stored = VorG::bitmap->add(detail::bitmapValue(piece), true, composite);
        // The cache's own answer is noted when it gives a key, because that is the one cleanup has
        // to remove.
        addToCleanup(stored && stored->key ? *stored->key : composite);
    }
    return piece;
}

template <class T>
typename VorUITypedButton<T>::BitmapRef VorUITypedButton<T>::assembleButtonFrames(const BitmapRef& up,
                                                                                  const BitmapRef& over,
                                                                                  const BitmapRef& down) {
    // Without an up frame there is no strip. The result is a new bitmap that the caller owns.
    if (!up) return nullptr;
    const int32_t h = up->get_height();
    // The rows may have no gap: a down frame given without an over frame is left out, and the
    // strip is then one row high.
    const int32_t count = !over ? 1 : (!down ? 2 : 3);
    auto strip = runtime::make<platform::display::BitmapData>(std::max(1, up->get_width()), std::max(1, h * count));
    strip->copyPixels(*up, up->get_rect(), platform::geom::Point(0, 0));
    // Rows are as high as the up frame, so three frames with an up frame of 80 x 20 make a strip
    // of 80 x 60, with over at y 20 and down at y 40.
    if (over) strip->copyPixels(*over, over->get_rect(), platform::geom::Point(0, h));
    if (over && down) strip->copyPixels(*down, down->get_rect(), platform::geom::Point(0, 2 * h));
    return strip;
}

template <class T>
typename VorUITypedButton<T>::BitmapRef VorUITypedButton<T>::combineToggleBitmaps(const BitmapRef& normal,
                                                                                  const BitmapRef& toggled_) {
    // With one half missing the answer is the normal strip itself, not a copy of it.
    if (!normal || !toggled_) return normal;
    auto both = runtime::make<platform::display::BitmapData>(std::max(1, normal->get_width()),
                                                              std::max(1, normal->get_height() + toggled_->get_height()));
    both->copyPixels(*normal, normal->get_rect(), platform::geom::Point(0, 0));
    // The toggled rows start where the normal strip ends: two strips of 80 x 60 become one of 80 x
    // 120, with frame 3 at y 60.
    both->copyPixels(*toggled_, toggled_->get_rect(), platform::geom::Point(0, normal->get_height()));
    return both;
}

template <class T>
void VorUITypedButton<T>::loadGraphicsUpOverDown(const runtime::Value& asset, bool isToggle,
                                                 std::optional<std::string> key) {
    VorUI::makePictures(*this, "new skin", [&] {
        // The nine-slice settings go, so that a later resize does not repaint the skin that this
        // one replaces.
        _slice9_assets = std::nullopt;
        _slice9_arrays = std::nullopt;
        resize_ratio = -1;
        // Can only turn toggling on; a button that already toggles still reads its source as six
        // rows.
        if (isToggle) has_toggle = true;
        BitmapRef source = asset.as<platform::display::BitmapData>();
        if (!source && asset.isString()) source = getBmp(asset);
        if (!source) {
            // Frames noted by an earlier load are dropped before the error leaves this method.
            cleanup();
            throw runtime::Error("Button skin: no image for \"" + asset.toString() + "\"");
        }
        // has_toggle must be settled before this cut, as it decides whether the source is divided
        // by 6 or by 3: one 120 high gives rows of 20 or of 40.
        auto f0 = grabButtonFrame(source, 0, has_toggle, 0, 0, key);
        auto f1 = grabButtonFrame(source, 1, has_toggle, 0, 0, key);
        auto f2 = grabButtonFrame(source, 2, has_toggle, 0, 0, key);
        runtime::Value graphic_;
        // A picture already cached under the key is loaded by name, which saves assembling it
        // again.
        if (key && !key->empty() && VorG::bitmap && VorG::bitmap->checkCache(*key))
            graphic_ = runtime::Value(*key);
        else
            graphic_ = detail::bitmapValue(assembleButtonFrames(f0, f1, f2));
        if (has_toggle) {
            auto normal = assembleButtonFrames(f0, f1, f2);
            auto f3 = grabButtonFrame(source, 3, true, 0, 0, key);
            auto f4 = grabButtonFrame(source, 4, true, 0, 0, key);
            auto f5 = grabButtonFrame(source, 5, true, 0, 0, key);
            auto toggledStrip = assembleButtonFrames(f3, f4, f5);
            auto both = combineToggleBitmaps(normal, toggledStrip);
            // The joined strip has its own pixels, so both halves can go. The single frames are
            // left alone, because the cache may hold them.
            normal->dispose();
            toggledStrip->dispose();
            this->loadGraphic(detail::bitmapValue(both), true, f3->get_width(), f3->get_height(), false, key);
        } else {
            this->loadGraphic(graphic_, true, f0->get_width(), f0->get_height(), false, key);
        }
    });
}

template <class T>
void VorUITypedButton<T>::loadGraphicsMultiple(const std::vector<runtime::Value>& assets_, const std::string& key) {
    // Takes up to six separate images, up, over and down and then the same toggled, joins them and
    // hands the strip to loadGraphicsUpOverDown.
    VorUI::makePictures(*this, "new skin", [&] {
        resize_ratio = -1;
        _slice9_assets = std::nullopt;
        _slice9_arrays = std::nullopt;
        // A longer list loads nothing and the picture stays, though the nine-slice settings have
        // been cleared by then.
        if (assets_.size() > 6) return;
        std::vector<runtime::Value> a = assets_;
        // Four images or more make a toggle skin, and the list is filled up with nulls to six;
        // otherwise it is filled up to three.
        const bool six = a.size() > 3;
        a.resize(six ? 6 : 3);
        // A missing image takes the one before it, so up alone serves all three frames. The
        // toggled half falls back in the same way from its own first image, not from the normal
        // half.
        if (a[1].isNull()) a[1] = a[0];
        if (a[2].isNull()) a[2] = a[1];
        if (six) {
            if (a[4].isNull()) a[4] = a[3];
            if (a[5].isNull()) a[5] = a[4];
        }
        std::string cacheKey = key;
        // Built after the gaps were filled, so a list with a gap and one that spells out the same
        // images share a key.
        if (cacheKey.empty()) {
            for (std::size_t i = 0; i < a.size(); ++i) cacheKey += (i ? "," : "") + a[i].toString();
        }
        if (VorG::bitmap && VorG::bitmap->checkCache(cacheKey)) {
            // The joined picture is already in the cache, so its key is passed as the asset in
            // place of the separate images.
            loadGraphicsUpOverDown(runtime::Value(cacheKey), six, cacheKey);
            return;
        }
        auto strip = assembleButtonFrames(getBmp(a[0]), getBmp(a[1]), getBmp(a[2]));
        if (!six) {
            loadGraphicsUpOverDown(detail::bitmapValue(strip), false, cacheKey);
            return;
        }
        auto toggledStrip = assembleButtonFrames(getBmp(a[3]), getBmp(a[4]), getBmp(a[5]));
        loadGraphicsUpOverDown(detail::bitmapValue(combineToggleBitmaps(strip, toggledStrip)), true, cacheKey);
        // The frames were cut into pictures of their own during the load, so the joined strips are
        // no longer needed.
        if (strip) strip->dispose();
        if (toggledStrip) toggledStrip->dispose();
    });
}

template <class T>
void VorUITypedButton<T>::loadFailed(std::vector<runtime::Ref<VorUISprite>>& sprites, const std::string& message) {
    // Ends a failed load: it destroys the helper sprites, drops the noted frames and throws. It
    // does not return, and callers rely on that by using the image right after their check.
    for (auto& s : sprites)
        if (s) s->destroy();
    sprites.clear();
    cleanup();
    throw runtime::Error(message);
}

template <class T>
void VorUITypedButton<T>::loadGraphicSlice9(Assets assets, int32_t W, int32_t H, Grids grids, int32_t tiling,
                                            double ratio, bool isToggle, int32_t srcWidth, int32_t srcHeight,
                                            Indices fi) {
    VorUI::makePictures(*this, "new skin", [&] {
        using platform::display::BitmapData;
        // Zero means not given, and then the source size of an earlier load stays in force.
        if (srcWidth != 0) _src_w = srcWidth;
        if (srcHeight != 0) _src_h = srcHeight;
        resize_ratio = ratio;
        tile = tiling;
        has_toggle = isToggle;
        // Stored as they were given, before a default image is filled in below, so a later resize
        // still knows that no skin was chosen.
        _slice9_assets = assets;
        _slice9_arrays = grids;

        if (!fi) {
            fi = has_toggle ? std::vector<int32_t>{0, 1, 2, 3, 4, 5} : std::vector<int32_t>{0, 1, 2};
        } else {
            // Missing entries continue from the list's length: {0, 1} becomes {0, 1, 1}, so the
            // pressed frame shows the hover picture.
            const std::size_t want = has_toggle ? 6 : 3;
            while (fi->size() < want) fi->push_back(static_cast<int32_t>(fi->size()) - 1);
            // Keeps the numbers within the six possible slots. A number of 3 or more on a skin of
            // three slots is still possible; frameAt then finds no image.
            for (auto& v : *fi) v = std::clamp(v, 0, 5);
        }
        _frame_indeces = fi;

        if (W == 0) W = 80;
        if (H == 0) H = 20;
        // A ratio changes the size before the keys and frames are made, so they are all based on
        // the final size.
        if (auto p = U::applyResize(resize_ratio, resize_ratio_axis, W, H)) {
            W = nineSliceSide(p->x);
            H = nineSliceSide(p->y);
            p->put();
        }

        // Without images the built-in button skin is used, and its source size is read from the
        // image itself: the full width, and a sixth or a third of the height.
        if (!assets) {
            const char* image = has_toggle ? VorUIAssets::IMG_BUTTON_TOGGLE : VorUIAssets::IMG_BUTTON;
            const char* grid = has_toggle ? VorUIAssets::SLICE9_BUTTON_TOGGLE : VorUIAssets::SLICE9_BUTTON;
            assets = std::vector<runtime::Value>{runtime::Value(image)};
            grids = std::vector<std::vector<int32_t>>{util::VorStringUtil::toIntArray(grid).value_or(std::vector<int32_t>{})};
            auto bmp = getBmp(runtime::Value(image));
            if (!bmp) throw runtime::Error(std::string("Button skin: no image for \"") + image + "\"");
            _src_w = bmp->get_width();
            _src_h = bmp->get_height() / (has_toggle ? 6 : 3);
        }

        const std::size_t slotCount = (!has_toggle && assets->size() <= 3) ? 3 : 6;
        if (slotCount == 6) has_toggle = true;
        // A skin larger than a bitmap may be is painted as large as one may be: the strip of its
        // frames stays within the limits, and the button takes that size.
        // Its frames are painted at that size as it stands (a ratio applied again would undo it).
        double frameRatio = resize_ratio;
        {
            // Multiplied in 64 bits and then capped, because a very large height times six would
            // not fit in 32 bits.
            const int64_t rows = std::min<int64_t>(int64_t(H) * int64_t(slotCount), std::numeric_limits<int32_t>::max());
            int32_t stripW = W, stripH = static_cast<int32_t>(rows);
            VorUI9SliceSprite::fitBitmapLimits(stripW, stripH);
            if (stripW != W || stripH != rows) {
                W = stripW;
                // The permitted height is shared out among the frames, at least 1 each: a strip of
                // six frames cut down to 8190 rows leaves 1365 for each.
                H = std::max<int32_t>(1, stripH / static_cast<int32_t>(slotCount));
                frameRatio = -1;
            }
        }

        std::string stripKey = detail::listText(assets) + "_slice9=" + detail::listText(grids) + "_src=" +
                               std::to_string(_src_w) + "x" + std::to_string(_src_h);
        // Taken before the final size is added: frames cut from the source do not depend on it, so
        // buttons of different sizes can share them.
        std::string pieceBase = stripKey;
        // The painted strip does depend on the size and on the order of its frames, for example
        // "_final=80x20_fi=[0,1,2]".
        stripKey += "_final=" + std::to_string(W) + "x" + std::to_string(H) + "_fi=" + detail::listText(fi);

        // A slot holds an image that is used as it is. An image still to be painted goes into the
        // list below at the same number, and one with neither is empty.
        std::vector<BitmapRef> slots(slotCount);
        // The slots painted from a piece by nine-slice scaling: painted straight into their places in
        // the strip, so that no picture of a frame's size is made beside it.
        struct Painted {
            // The source picture, still unscaled.
            BitmapRef raw;
            // Names the source for paintScale9, which keeps pieces cut from different sources
            // apart.
            std::string id;
            VorUI9SliceSprite::Grid grid;
        };
        std::vector<std::optional<Painted>> painted(slotCount);
        // The size of a painted frame, as a panel asked for W x H takes it, and the size it paints.
        int32_t paintedW = 0, paintedH = 0;
        double paintW = 0, paintH = 0;
        {
            double w = W, h = H;
            // Written so that NaN fails the test too and becomes 1.
            if (!(std::trunc(w) >= 1)) w = 1;
            if (!(std::trunc(h) >= 1)) h = 1;
            auto size = U::applyResize(frameRatio, VorUISprite::RESIZE_RATIO_Y, w, h);
            paintW = size->x;
            paintH = size->y;
            paintedW = nineSliceSide(paintW);
            paintedH = nineSliceSide(paintH);
            const int32_t askedW = paintedW, askedH = paintedH;
            VorUI9SliceSprite::fitBitmapLimits(paintedW, paintedH);
            // When the limit made the whole size smaller, the painting follows it; otherwise the
            // exact size, fractions included, is kept for painting.
            if (paintedW != askedW || paintedH != askedH) {
                paintW = paintedW;
                paintH = paintedH;
            }
        }
        // Only notes the work; the painting waits until the strip exists. A missing or empty grid
        // is replaced by a fixed one.
        auto paintFrom = [&](std::size_t n, BitmapRef raw, std::string id, VorUI9SliceSprite::Grid grid) {
            if (!grid || grid->empty()) grid = std::vector<int32_t>{4, 4, 7, 7};
            painted[n] = Painted{std::move(raw), std::move(id), std::move(grid)};
        };
        std::vector<runtime::Ref<VorUISprite>> sprites;
        auto assetText = [](const runtime::Value& v) { return v.toString(); };
        // Whether the frames' size is the first frame's, not the size asked for.
        bool sizeFromFrames = false;

        if (assets->size() == 1) {
            const runtime::Value& only = (*assets)[0];
            auto image = getBmp(only);
            if (!image) throw runtime::Error("Button skin: no image for \"" + assetText(only) + "\"");
            if (_src_w == 0 || _src_h == 0)
                throw runtime::Error(
                    "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise I "
                    "can't tell if it's a stacked set of frames or a single frame.");
            // One image can be a stack or a single frame, and only the height tells: with a source
            // height of 20, an image 60 high is a stack.
            const bool multiframe = image->get_height() > _src_h;
            const std::string suffix = std::string("_all") + (multiframe ? "_multiframe" : "");
            // Goes into both keys, so strips and pieces made from a single image do not mix with
            // those made from a list.
            stripKey += suffix;
            pieceBase += suffix;
            if (VorG::bitmap && VorG::bitmap->checkCache(stripKey)) {
                this->loadGraphic(runtime::Value(stripKey), true, W, H);
                return;
            }
            if (multiframe) {
                for (std::size_t n = 0; n < slotCount; ++n) {
                    auto piece = grabButtonFrame(image, static_cast<int32_t>(n), has_toggle, _src_w, _src_h, pieceBase);
                    if (grids) {
                        VorUI9SliceSprite::Grid grid;
                        // Frames cut from one image share its first grid.
                        if (!grids->empty()) grid = (*grids)[0];
                        // The frame number keeps the pieces of different rows apart, as in "a:0"
                        // and "a:1".
                        paintFrom(n, piece, detail::skinText(only) + ":" + std::to_string(n), grid);
                    } else {
                        slots[n] = piece;
                    }
                }
                sizeFromFrames = true;
            } else {
                // A single frame fills slot 0 alone. The other positions find nothing, so the
                // normal part becomes one row.
                slots[0] = image;
            }
        } else {
            std::vector<runtime::Value> a = *assets;
            // Null and empty text both stand for no image; the list is filled up with such entries
            // so that it covers all slots.
            auto isEmpty = [](const runtime::Value& v) { return v.isNull() || (v.isString() && v.asString().empty()); };
            while (a.size() < slotCount) a.push_back(runtime::Value(std::string()));
            // The first grid decides for the whole list: when it is empty, the images are used
            // unscaled even if later grids are not.
            const bool useGrids = grids && !grids->empty() && !(*grids)[0].empty();
            if (VorG::bitmap && VorG::bitmap->checkCache(stripKey)) {
                // Unpainted images keep their own size, as when the strip was first made.
                if (!isEmpty(a[0]) && !useGrids)
                    if (auto first = getBmp(a[0])) {
                        W = first->get_width();
                        H = first->get_height();
                    }
                this->loadGraphic(runtime::Value(stripKey), true, W, H);
                return;
            }
            // The first image decides as well: without it the later ones are not looked at, and
            // the button gets a transparent picture.
            if (!isEmpty(a[0])) {
                std::vector<std::optional<std::vector<int32_t>>> g;
                if (useGrids) {
                    // Fewer grids than images is allowed; the images left over have no grid and
                    // are used unchanged.
                    for (const auto& one : *grids) g.emplace_back(one);
                    while (g.size() < a.size()) g.emplace_back(std::nullopt);
                }
                for (std::size_t n = 0; n < a.size() && n < slotCount; ++n) {
                    if (isEmpty(a[n])) continue;
                    auto image = getBmp(a[n]);
                    if (!image) loadFailed(sprites, "Button skin: no image for \"" + assetText(a[n]) + "\"");
                    if (useGrids) {
                        // An empty grid in the list stands for none: the image is used unchanged.
                        if (g[n] && !g[n]->empty()) {
                            paintFrom(n, image, a[n].isString() ? a[n].asString() : std::string(), g[n]);
                        } else {
                            auto sprite = runtime::make<VorUISprite>(0, 0, a[n]);
                            // Kept until the strip has been made, because the slot borrows the
                            // bitmap of the sprite's graphic.
                            sprites.push_back(sprite);
                            slots[n] = sprite->graphic ? sprite->graphic->bitmap : nullptr;
                        }
                    } else {
                        slots[n] = image;
                    }
                }
                sizeFromFrames = true;
            } else {
                // One blank three frames high, so 80 x 20 gives 80 x 60 in slot 0 and the loaded
                // picture still divides into three frames.
                slots[0] = runtime::make<BitmapData>(std::max(1, W), std::max(1, 3 * H), true, 0x00000000u);
                _no_graphic = true;
            }
        }

        // A frame's image and size, by its position in the strip.
        struct Frame {
            // At most one of the two is set. They point into the lists above, which must not
            // change size while frames are in use.
            const BitmapRef* bitmap = nullptr;
            const Painted* paint = nullptr;
            int32_t w = 0, h = 0;
            explicit operator bool() const { return bitmap || paint; }
        };
        // Goes from a position in the strip through the frame numbers to a slot: with {0, 2, 1},
        // position 1 shows slot 2. A painted image comes before a plain one, and an empty slot
        // gives an empty frame.
        auto frameAt = [&](std::size_t position) -> Frame {
            const int32_t index = position < fi->size() ? (*fi)[position] : 0;
            const std::size_t n = static_cast<std::size_t>(index);
            if (n >= slots.size()) return {};
            if (painted[n]) return {nullptr, &*painted[n], paintedW, paintedH};
            if (slots[n]) return {&slots[n], nullptr, slots[n]->get_width(), slots[n]->get_height()};
            return {};
        };
        // Checked before the strip is made, since the first frame of each part sets that part's
        // width and row height.
        if (!frameAt(0)) loadFailed(sprites, "Button skin: frame slot " + std::to_string((*fi)[0]) + " has no image");
        if (has_toggle && !frameAt(3))
            loadFailed(sprites, "Button skin: frame slot " + std::to_string(fi->size() > 3 ? (*fi)[3] : 0) +
                                    " has no image");
        if (sizeFromFrames && painted[0]) {
            W = paintedW;
            H = paintedH;
        } else if (sizeFromFrames && slots[0]) {
            W = slots[0]->get_width();
            H = slots[0]->get_height();
        }

        // The strip laid out as assembleButtonFrames and combineToggleBitmaps lay it out: up, over
        // and down (as many as there are) one under the other, the toggled ones under those.
        struct Part {
            int32_t w = 1, h = 1, rowH = 0;
        };
        // Counts rows up to the first missing frame, the rule that the placing below follows too.
        // Three frames of 80 x 20 give a part 60 high with rows of 20.
        auto partFrom = [&](std::size_t first) {
            const Frame up = frameAt(first);
            const int32_t count = !frameAt(first + 1) ? 1 : (!frameAt(first + 2) ? 2 : 3);
            return Part{std::max(1, up.w), std::max(1, up.h * count), up.h};
        };
        const Part normal = partFrom(0);
        const Part toggledPart = has_toggle ? partFrom(3) : Part{};
        const int32_t stripW = normal.w;
        const int32_t stripH = has_toggle ? std::max(1, normal.h + toggledPart.h) : normal.h;
        // The button's picture of another size goes before its new one is made.
        VorUISprite::letGoOfPicture(*this, stripKey);
        auto strip = runtime::make<BitmapData>(stripW, stripH);
        auto place = [&](std::size_t first, const Part& part, int32_t top) {
            for (std::size_t k = 0; k < 3; ++k) {
                const Frame f = frameAt(first + k);
                // Stops at the first gap, so no frame lands below the rows that partFrom counted.
                if (!f || (k > 0 && !frameAt(first + k - 1))) break;
                // For the pressed toggled frame, with the toggled part starting at 60 and rows of
                // 20, this is 60 + 2 * 20 = 100.
                const int32_t y = top + static_cast<int32_t>(k) * part.rowH;
                // What of the frame lies within its part of the strip.
                const int32_t w = std::min(f.w, part.w), h = std::min(f.h, top + part.h - y);
                // A frame with nothing inside its part is passed over, and the next one is still
                // tried.
                if (w <= 0 || h <= 0) continue;
                if (f.bitmap) {
                    strip->copyPixels(**f.bitmap, platform::geom::Rectangle(0, 0, w, h), platform::geom::Point(0, y));
                    continue;
                }
                auto rc = math::VorRect::get(0, 0, paintW, paintH);
                // Painted straight into the strip when the frame fits its place. A larger one
                // would run into the next row, so it gets a bitmap of its own.
                BitmapRef into = strip;
                double atY = y;
                if (w < f.w || h < f.h) {
                    // Cut at its part's edge: painted whole beside the strip, and the part copied.
                    into = runtime::make<BitmapData>(f.w, f.h);
                    atY = 0;
                }
                const std::string paintId = VorUI9SliceSprite::paintScale9(into, f.paint->id, f.paint->grid, rc, tile, false,
                                                                           f.paint->raw, 0, atY);
                rc->put();
                if (into != strip) {
                    strip->copyPixels(*into, platform::geom::Rectangle(0, 0, w, h), platform::geom::Point(0, y));
                    into->dispose();
                }
                // The pieces cut for it go unless a panel painted alike holds them.
                auto& counter = VorUI9SliceSprite::cacheCounter;
                if (counter)
                    if (auto it = counter->find(paintId); it != counter->end() && it->second.useCount < 1)
                        VorUI9SliceSprite::purgeSections(paintId);
            }
        };
        place(0, normal, 0);
        if (has_toggle) place(3, toggledPart, normal.h);

        std::string loadKey = stripKey;
        if (VorG::bitmap) {
            // Made here and held by nothing else: stored as it is, not copied.
            if (auto stored = VorG::bitmap->add(detail::bitmapValue(strip), false, stripKey))
                loadKey = stored->key.value_or(stripKey);
            this->loadGraphic(runtime::Value(loadKey), true, W, H);
        } else {
            // Without a cache the button is given the bitmap directly.
            this->loadGraphic(detail::bitmapValue(strip), true, W, H);
        }
        // Only after the strip is loaded, since the slots were borrowing these sprites' bitmaps
        // until then.
        for (auto& s : sprites)
            if (s) s->destroy();
        sprites.clear();
        slots.clear();
    });
}

template <class T>
void VorUITypedButton<T>::copyGraphic(const runtime::Ref<VorUITypedButton>& other) {
    if (!other) return;
    // The settings are copied first, because the resize below paints from them.
    _src_w = other->_src_w;
    _src_h = other->_src_h;
    tile = other->tile;
    resize_ratio = other->resize_ratio;
    _frame_indeces = U::copy_shallow_arr_i(other->_frame_indeces);
    // A new point, so that centring one button's label does not shift the other's.
    _centerLabelOffset = other->_centerLabelOffset
                             ? runtime::make<math::VorPoint>(other->_centerLabelOffset->x, other->_centerLabelOffset->y)
                             : nullptr;
    _no_graphic = other->_no_graphic;
    // A source without nine-slice settings leaves this button's own in place.
    if (other->_slice9_arrays) _slice9_arrays = other->_slice9_arrays;
    if (other->_slice9_assets) _slice9_assets = other->_slice9_assets;
    // With both grids and images known, the skin is painted again at the other button's size.
    // Otherwise the other's cached picture is loaded by its key, and a source with neither leaves
    // the picture as it is.
    if (_slice9_arrays && _slice9_assets) {
        resize(other->get_width(), other->get_height());
    } else if (other->graphic && other->graphic->key) {
        this->loadGraphic(runtime::Value(*other->graphic->key), true, nineSliceSide(other->get_width()),
                          nineSliceSide(other->get_height()));
    }
}

// ---- By name ----

template <class T>
std::string VorUITypedButton<T>::registeredName() {
    // Each instantiation has a ClassInfo of its own, so the base works out the name to register
    // from this common one.
    return Base::formName("voruda.addons.ui.VorUITypedButton");
}

template <class T>
runtime::ClassInfo& VorUITypedButton<T>::staticClassInfo() {
    using Self = VorUITypedButton<T>;
    // Built once, on the first call, and shared by all buttons of this form. Asking for the base's
    // info inside makes sure that it is built first.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i(registeredName(), &Base::staticClassInfo());
        runtime::ClassBuilder<Self>(i)
            .staticProperty("CLICK_EVENT", +[] { return std::string(CLICK_EVENT); })
            .staticProperty("OVER_EVENT", +[] { return std::string(OVER_EVENT); })
            .staticProperty("DOWN_EVENT", +[] { return std::string(DOWN_EVENT); })
            .staticProperty("OUT_EVENT", +[] { return std::string(OUT_EVENT); })
            .field("name", &Self::name)
            .field("resize_ratio", &Self::resize_ratio)
            .field("resize_ratio_axis", &Self::resize_ratio_axis)
            .field("resize_point", &Self::resize_point)
            .field("tile", &Self::tile)
            .field("has_toggle", &Self::has_toggle)
            .property("toggled", &Self::get_toggled, &Self::set_toggled, &Self::toggled)
            .field("broadcastToVorUI", &Self::broadcastToVorUI)
            .field("inputOver", &Self::inputOver)
            .property("justMousedOver", &Self::get_justMousedOver)
            .property("justMousedOut", &Self::get_justMousedOut)
            .property("mouseIsOver", &Self::get_mouseIsOver)
            .property("mouseIsOut", &Self::get_mouseIsOut)
            .field("up_color", &Self::up_color)
            .field("over_color", &Self::over_color)
            .field("down_color", &Self::down_color)
            .field("up_toggle_color", &Self::up_toggle_color)
            .field("over_toggle_color", &Self::over_toggle_color)
            .field("down_toggle_color", &Self::down_toggle_color)
            .field("up_visible", &Self::up_visible)
            .field("over_visible", &Self::over_visible)
            .field("down_visible", &Self::down_visible)
            .field("up_toggle_visible", &Self::up_toggle_visible)
            .field("over_toggle_visible", &Self::over_toggle_visible)
            .field("down_toggle_visible", &Self::down_toggle_visible)
            .property("toggle_label", &Self::get_toggle_label, &Self::set_toggle_label, &Self::toggle_label)
            .field("round_labels", &Self::round_labels)
            .property("skipButtonUpdate", &Self::get_skipButtonUpdate, &Self::set_skipButtonUpdate,
                      &Self::skipButtonUpdate)
            .property("params", &Self::get_params, &Self::set_params, &Self::params)
            .field("autoResizeLabel", &Self::autoResizeLabel)
            .field("_autoCleanup", &Self::_autoCleanup)
            .field("_assetsToCleanup", &Self::_assetsToCleanup)
            .field("_no_graphic", &Self::_no_graphic)
            .field("_src_w", &Self::_src_w)
            .field("_src_h", &Self::_src_h)
            .field("_frame_indeces", &Self::_frame_indeces)
            .field("_slice9_arrays", &Self::_slice9_arrays)
            .field("_slice9_assets", &Self::_slice9_assets)
            .field("_centerLabelOffset", &Self::_centerLabelOffset)
            .method("set_toggled", &Self::set_toggled)
            .method("set_toggle_label", &Self::set_toggle_label)
            .method("set_skipButtonUpdate", &Self::set_skipButtonUpdate)
            .method("set_params", &Self::set_params)
            .method("get_justMousedOver", &Self::get_justMousedOver)
            .method("get_justMousedOut", &Self::get_justMousedOut)
            .method("get_mouseIsOver", &Self::get_mouseIsOver)
            .method("get_mouseIsOut", &Self::get_mouseIsOut)
            .method("forceStateHandler", &Self::forceStateHandler)
            .method("fetchAndShowCorrectLabel", &Self::fetchAndShowCorrectLabel)
            .method("setAllLabelOffsets", &Self::setAllLabelOffsets)
            .method("setCenterLabelOffset", &Self::setCenterLabelOffset)
            .method("getCenterLabelOffset", &Self::getCenterLabelOffset)
            .method("autoCenterLabel", &Self::autoCenterLabel)
            .method("resize", &Self::resize)
            .method("doResize", &Self::doResize)
            .method("copyStyle", &Self::copyStyle)
            .method("loadGraphicSlice9", &Self::loadGraphicSlice9)
            .method("loadGraphicsUpOverDown", &Self::loadGraphicsUpOverDown)
            .method("loadGraphicsMultiple", &Self::loadGraphicsMultiple)
            .method("grabButtonFrame", &Self::grabButtonFrame)
            .method("assembleButtonFrames", &Self::assembleButtonFrames)
            .method("combineToggleBitmaps", &Self::combineToggleBitmaps)
            .method("copyGraphic", &Self::copyGraphic)
            .method("getBmp", &Self::getBmp)
            .method("addToCleanup", &Self::addToCleanup)
            .method("cleanup", &Self::cleanup)
            .method("graphicLoaded", &Self::graphicLoaded)
            .method("updateStatusAnimation", &Self::updateStatusAnimation)
            .method("updateButton", &Self::updateButton)
            .method("onUpHandler", &Self::onUpHandler)
            .method("onDownHandler", &Self::onDownHandler)
            .method("onOverHandler", &Self::onOverHandler)
            .method("onOutHandler", &Self::onOutHandler)
            .method("update", &Self::update)
            .method("draw", &Self::draw)
            .method("destroy", &Self::destroy)
            .method("set_visible", &Self::set_visible)
            .method("set_x", &Self::set_x)
            .method("set_y", &Self::set_y)
            .template constructor<double, double, runtime::Ref<runtime::Function>>();
        return i;
    }();
    return info;
}

// The two forms the toolkit names.
template <class T>
bool VorUITypedButton<T>::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "picture", make);
}

// The member definitions live in this source file, so these lines produce the code that other
// files link to. A button with another label type needs its own line here.
template class VorUITypedButton<VorSprite>;
template class VorUITypedButton<VorUIText>;

}  // namespace voruda::addons::ui
