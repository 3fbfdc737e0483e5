/*
 * Shows the closing report of a case and then leads back to the title menu. Construction only
 * stores a delayed call; init builds the box, map, text and icons, starts their fades and starts
 * the timer that sets flag. Until then bg, map and text are not built, and flag keeps update from
 * fading them. Once flag is set, one click starts the fade-out and a timer that switches the
 * state.
 */
#include "game/EndingPopup.h"

#include "game/Fade.h"
#include "game/PopupParts.h"
#include "game/Sprites.h"
#include "game/TitleState.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/input/mouse/VorMouse.h"

namespace game {

namespace {

// Eleven line breaks move the heading below the three icon bands.
const char* const kEndingHeading = "\n\n\n\n\n\n\n\n\n\n\nINTEROGATION REPORT\n\n";

}  // namespace

void EndingPopup::construct(const std::string& id, int32_t softCount, int32_t punchCount, int32_t smashCount) {
    flag = false;
    hasClicked = false;
    VorSubState::construct(voruda::util::VorColor::TRANSPARENT);
    runtime::WeakRef<EndingPopup> self = selfAs<EndingPopup>();
    // The id and counts are captured by value, because the caller's string may be gone when the
    // timer fires. The weak reference turns the call into nothing if the pop-up no longer exists.
    Fade::after(5, [self, id, softCount, punchCount, smashCount] {
        if (auto popup = self.lock()) popup->init(id, softCount, punchCount, smashCount);
    });
}

void EndingPopup::init(const std::string& id, int32_t softCount, int32_t punchCount, int32_t smashCount) {
    bg = PopupParts::makeBox();
    map = PopupParts::makeMap();
    text = PopupParts::makeText(kEndingHeading + getEndingText(id));
    // Members are added back to front: the box first, the text over it, and the icons from
    // addIconRow last.
    add(bg);
    add(map);
    add(text);
    PopupParts::fadeIn(map, bg, text);
    // The array holds this report's icons in the order they were added, which also sets the order
    // in which they appear.
    iconArray.clear();
    // The rows are 30 apart. Smash comes before punch here, the reverse of the parameter order, so
    // take care when changing either.
    addIconRow(softCount, PopupParts::BOX_Y + 10, "assets/images/icon1.png");
    addIconRow(smashCount, PopupParts::BOX_Y + 40, "assets/images/icon2.png");
    addIconRow(punchCount, PopupParts::BOX_Y + 70, "assets/images/icon3.png");
    for (std::size_t k = 0; k < iconArray.size(); ++k) {
        iconArray[k]->set_alpha(0);
        // Each icon starts 0.25 s after the one before it, counted across the rows: two soft, one
        // smash and one punch icon start at 0.8, 1.05, 1.3 and 1.55 s.
        Fade::easedTo(runtime::Value(iconArray[k]), 1, PopupParts::FADE, 0.8 + 0.25 * static_cast<double>(k));
    }
    // Counted from init, so clicks are taken 10 s after construction.
    runtime::make<voruda::util::VorTimer>()->start(5, runtime::methodOf(selfAs<EndingPopup>(), &EndingPopup::endFlag));
}

void EndingPopup::addIconRow(int32_t count, double y, const char* image) {
    for (int32_t i = 0; i < count; ++i) {
        // Icons stand 30 apart from 10 inside the box: offsets 10, 40, 70 and so on. A count of
        // zero leaves the row empty.
        auto icon = Sprites::image(PopupParts::BOX_X + 10 + 30 * i, y, image);
        // With the origin in the top left corner, scaling to 0.7 shrinks the icon towards that
        // corner, and its visible corner stays at the given position.
        icon->origin->set(0, 0);
        icon->scale->set(0.7, 0.7);
        add(icon);
        iconArray.push_back(icon);
    }
}

void EndingPopup::endFlag(const runtime::Ref<voruda::util::VorTimer>&) {
    flag = true;
}

std::string EndingPopup::getEndingText(const std::string& id) {
    // Both ids give the same report; they differ only in the node that led to them.
    if (id == "ENDING1" || id == "ENDING2")
        return "The suspect was found dead where he was held before giving any good lead. The interrogator was "
               "arrested.";
    if (id == "ENDING3")
        return "The suspect admitted to having killed ten more people, but was found dead at the place of "
               "interrogation. The interrogator was arrested.";
    if (id == "ENDING4")
        return "The suspect admitted to having killed ten more people, but was found unconscious at the place of "
               "interrogation. The interrogator was arrested.";
    if (id == "ENDING5")
        return "The suspect admitted to killing Mirela Tosk. The interrogation was discontinued, and the suspect "
               "was jailed for further investigation.";
    if (id == "ENDING6")
        return "The suspect admitted to killing Mirela Tosk and ten other people. The interrogation ended, and he "
               "is now jailed for further investigation.";
    if (id == "ENDING7")
        return "The suspect admitted to killing Mirela Tosk and ten other people. The interrogation ended, and he "
               "is now jailed for further investigation. Following the interrogation, an officer summoned Aldous "
               "Venn, head of Brennoc Village, who filed the crime report, for further investigation.";
    // PlayState passes on an id that names no node, and it becomes readable on screen here.
    return "ID NOT FOUND:" + id;
}

void EndingPopup::update(double elapsed) {
    auto& mouse = voruda::VorG::mouse;
    if (mouse && mouse->get_justPressed() && !hasClicked && flag) {
        // Set before the fades start, so further clicks neither restart them nor start a second
        // state switch.
        hasClicked = true;
        PopupParts::fadeOut(map, bg, text);
        for (const auto& icon : iconArray) Fade::easedTo(runtime::Value(icon), 0, PopupParts::FADE);
        // The callback captures nothing, so it does not depend on the pop-up still existing.
        Fade::after(1, [] { voruda::VorG::switchState(runtime::make<TitleState>()); });
    }
    VorSubState::update(elapsed);
}

runtime::ClassInfo& EndingPopup::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.EndingPopup", &voruda::VorSubState::staticClassInfo());
        runtime::ClassBuilder<EndingPopup>(i)
            .field("hasClicked", &EndingPopup::hasClicked)
            .field("flag", &EndingPopup::flag)
            .method("init", &EndingPopup::init)
            .method("endFlag", &EndingPopup::endFlag)
            .staticMethod("getEndingText", &EndingPopup::getEndingText)
            .constructor<std::string, int32_t, int32_t, int32_t>();
        return i;
    }();
    return info;
}

}  // namespace game
