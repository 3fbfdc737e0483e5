/*
 * Combines the checks that subclasses supply into answers about one input binding. Pressed and
 * just pressed need the trigger together with the combo and forbidden tests, while a release looks
 * at the forbidden set alone. The sets are optional, and their presence decides which tests run.
 */
#include "voruda/addons/ui/VorBaseMultiInput.h"

#include <algorithm>
#include <typeinfo>

#include "runtime/ClassBuilder.h"

namespace voruda::addons::ui {

namespace {

// Whether every entry of `mine` occurs in `theirs`.
bool vorBaseMultiInputContained(const std::vector<int32_t>& mine, const std::vector<int32_t>& theirs) {
    // Order and repeats do not matter, and an empty list is contained in any other.
    return std::all_of(mine.begin(), mine.end(), [&](int32_t v) {
        return std::find(theirs.begin(), theirs.end(), v) != theirs.end();
    });
}

}  // namespace

void VorBaseMultiInput::construct(int32_t input_, IntArray combos_, IntArray forbiddens_) {
    input = input_;
    combos = std::move(combos_);
    forbiddens = std::move(forbiddens_);
}

void VorBaseMultiInput::destroy() {
    combos.reset();
    forbiddens.reset();
}

// The trigger is asked first, so the sets are not examined while it is idle.
bool VorBaseMultiInput::justPressed() { return checkJustPressed() && passCombosAndForbiddens(); }

bool VorBaseMultiInput::pressed() { return checkPressed() && passCombosAndForbiddens(); }

bool VorBaseMultiInput::justReleased() {
    return checkJustReleased() && (!forbiddens || checkForbiddens(false));
}

// The two values are handed to the subclass checks as the state to test for; the defaults ask for
// a held combo and for forbidden inputs that are not held.
bool VorBaseMultiInput::passCombosAndForbiddens(bool combosValue, bool forbiddensValue) {
    bool c = !combos || checkCombos(combosValue);
    if (!forbiddens) return c;
    // Asked even when the combo test has already failed; the results are joined only afterwards.
    bool f = checkForbiddens(forbiddensValue);
    return c && f;
}

bool VorBaseMultiInput::equals(const runtime::Ref<runtime::Object>& other) const {
    auto o = std::dynamic_pointer_cast<VorBaseMultiInput>(other);
    if (!o) return false;
    const VorBaseMultiInput& theirs = *o;
    // The cast above also accepts subclasses, so the exact types are compared to keep bindings of
    // different classes apart.
    if (typeid(theirs) != typeid(*this)) return false;
    if (o->input != input) return false;
    // An absent set differs from an empty one. These tests also make it safe to dereference the
    // other side's sets below.
    if (combos.has_value() != o->combos.has_value()) return false;
    if (forbiddens.has_value() != o->forbiddens.has_value()) return false;
    if (combos && !vorBaseMultiInputContained(*combos, *o->combos)) return false;
    if (forbiddens && !vorBaseMultiInputContained(*forbiddens, *o->forbiddens)) return false;
    return true;
}

// The description is built on the first call and then shared, with Object's as its parent. Names
// are given as text, so a renamed member needs its entry here changed by hand.
runtime::ClassInfo& VorBaseMultiInput::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorBaseMultiInput", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorBaseMultiInput>(i)
            .field("input", &VorBaseMultiInput::input)
            .field("combos", &VorBaseMultiInput::combos)
            .field("forbiddens", &VorBaseMultiInput::forbiddens)
            .method("destroy", &VorBaseMultiInput::destroy)
            .method("justPressed", &VorBaseMultiInput::justPressed)
            .method("pressed", &VorBaseMultiInput::pressed)
            .method("justReleased", &VorBaseMultiInput::justReleased)
            .method("passCombosAndForbiddens", &VorBaseMultiInput::passCombosAndForbiddens)
            .method("equals", &VorBaseMultiInput::equals)
            .constructor<int32_t, IntArray, IntArray>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
