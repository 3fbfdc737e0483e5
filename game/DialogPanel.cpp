/*
 * Shows a box of text that types a line out one character per update, with a ticking sound, and
 * can be cut short to show the whole line. startText loads the line, update moves it from the
 * pending text to the screen, and finishLine ends it, whether the text ran out or a caller asked.
 * Fading and placing treat the background, text and pointer as one unit, with the background as
 * the reference for the others.
 */
#include "game/DialogPanel.h"

#include "game/Fade.h"
#include "game/Sprites.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Str.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"

namespace game {

namespace {

// The text is created 280 wide and setPos insets it by 10, which leaves 10 free on each side of
// the 300.
constexpr double kDialogPanelWidth = 300;
constexpr double kDialogPanelHeight = 60;
// Counted in updates, not seconds, so the pace of the sound follows the update rate.
constexpr int32_t kDialogPanelSoundSteps = 5;
const char* const kDialogPanelPointer = "assets/images/dialogpointer.png";
const char* const kDialogPanelTyping = "assets/sounds/SFX_typing.wav";

}  // namespace

// The base group is constructed before the first add. The "Test" text is a placeholder that
// startText clears.
void DialogPanel::construct() {
    soundCooldown = 0;
    isAnimating = isFinishedAnimating = false;
    stringText = stringTextTemp = "";
    VorTypedGroup::construct(0);
    bg = Sprites::box(0, 0, kDialogPanelWidth, kDialogPanelHeight);
    add(bg);
    text = runtime::make<voruda::text::VorText>(0, 0, 280, std::string("Test"));
    add(text);
    dialogPointer = Sprites::image(0, 0, kDialogPanelPointer);
    add(dialogPointer);
}

// Keeps two copies: stringText stays whole for finishLine, while stringTextTemp is eaten from the
// front by update.
void DialogPanel::startText(const std::string& line) {
    if (text) text->set_text("");
    stringText = stringTextTemp = line;
    isAnimating = true;
    isFinishedAnimating = false;
}

// True means the click was used up completing the line; false means nothing was being typed, so
// the caller can give the click another meaning.
bool DialogPanel::clickText() {
    if (!isAnimating || isFinishedAnimating) return false;
    finishLine();
    return true;
}

// Unlike clickText it does not check the state, so it shows stringText whole even when no typing
// is under way.
void DialogPanel::forceFinish() {
    finishLine();
}

void DialogPanel::startAnimate() {
    isAnimating = true;
    isFinishedAnimating = false;
    stringTextTemp = stringText;
}

// Sets the full line rather than appending the rest, so it works from any point in the typing.
// Leftover pending text is harmless, as update stops at isAnimating.
void DialogPanel::finishLine() {
    isAnimating = false;
    isFinishedAnimating = true;
    if (text) text->set_text(stringText);
}

void DialogPanel::update(double elapsed) {
    VorTypedGroup::update(elapsed);
    if (soundCooldown > 0) --soundCooldown;
    if (!isAnimating) return;
    // The end is noticed one update after the last character: "ab" types a, then b, and finishes
    // on the third update. An empty line finishes on the first.
    if (stringTextTemp.empty()) {
        finishLine();
        return;
    }
    // One code point, not one byte: "’" is typed in one step.
    std::string c = runtime::Str::charAt(stringTextTemp, 0);
    // The cooldown drops before this test, so after a sound at update 1 the next can come at
    // update 6. A space plays nothing and leaves the cooldown ready for the next letter.
    if (c != " " && soundCooldown <= 0) {
        soundCooldown = kDialogPanelSoundSteps;
        if (voruda::VorG::sound) voruda::VorG::sound->play(runtime::Value(kDialogPanelTyping));
    }
    if (text) text->set_text(text->get_text() + c);
    // Erases the character's full byte length, which is more than one for non-ASCII text, so the
    // rest still starts on a whole character.
    stringTextTemp.erase(0, c.size());
}

void DialogPanel::addTo(const runtime::Ref<voruda::group::VorTypedGroup>& group) {
    if (group) group->add(selfAs<DialogPanel>());
}

void DialogPanel::show(bool instant) {
    fadeTo(1, instant);
}

void DialogPanel::hide(bool instant) {
    fadeTo(0, instant);
}

// Does the work of show (alpha 1) and hide (alpha 0); the parts stay in the group either way.
void DialogPanel::fadeTo(double alpha, bool instant) {
    if (instant) {
        if (bg) bg->set_alpha(alpha);
        if (text) text->set_alpha(alpha);
        if (dialogPointer) dialogPointer->set_alpha(alpha);
        return;
    }
    Fade::to(runtime::Value(bg), alpha, TWEEN_DURATION);
    Fade::to(runtime::Value(text), alpha, TWEEN_DURATION);
    Fade::to(runtime::Value(dialogPointer), alpha, TWEEN_DURATION);
}

// Moves all three parts from the box's top left corner. With a box of 300 by 60, setPos(10, 15)
// puts the text at (20, 23) and the pointer at (220, 73).
void DialogPanel::setPos(double x, double y) {
    if (!bg) return;
    bg->set_x(x);
    bg->set_y(y);
    if (text) {
        text->set_x(x + 10);
        text->set_y(y + 8);
    }
    if (dialogPointer) {
        dialogPointer->set_x(x + 0.7 * bg->get_width());
        dialogPointer->set_y(y + bg->get_height() - 2);
    }
}

// Centres the box across the screen. Position 2 puts it 15 from the top, and any other value
// leaves 20 below it: on a 640 by 480 screen that is x 170 and y 400.
void DialogPanel::setToMiddle(int32_t pos) {
    if (!bg) return;
    double x = (voruda::VorG::width - bg->get_width()) * 0.5;
    double y = pos == 2 ? 15 : voruda::VorG::height - bg->get_height() - 20;
    setPos(x, y);
}

// Only what is listed here is registered by name; addTo, update and the three visual parts are
// not.
runtime::ClassInfo& DialogPanel::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.DialogPanel", &voruda::group::VorTypedGroup::staticClassInfo());
        runtime::ClassBuilder<DialogPanel>(i)
            .field("stringText", &DialogPanel::stringText)
            .field("stringTextTemp", &DialogPanel::stringTextTemp)
            .field("isAnimating", &DialogPanel::isAnimating)
            .field("isFinishedAnimating", &DialogPanel::isFinishedAnimating)
            .field("soundCooldown", &DialogPanel::soundCooldown)
            .method("startText", &DialogPanel::startText)
            .method("clickText", &DialogPanel::clickText)
            .method("forceFinish", &DialogPanel::forceFinish)
            .method("startAnimate", &DialogPanel::startAnimate)
            .method("show", &DialogPanel::show)
            .method("hide", &DialogPanel::hide)
            .method("setPos", &DialogPanel::setPos)
            .method("setToMiddle", &DialogPanel::setToMiddle)
            .staticProperty(
                "TWEEN_DURATION", +[] { return TWEEN_DURATION; })
            .staticProperty(
                "PLAYER", +[] { return PLAYER; })
            .staticProperty(
                "ENEMY", +[] { return ENEMY; })
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
