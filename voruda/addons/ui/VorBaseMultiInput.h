#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::addons::ui {

// A binding: one trigger (a key code or a gamepad input id) with two optional sets of the same
// kind: combos, of which at least one must be held, and forbiddens, none of which may be held.
// Absent sets require and forbid nothing; a present but empty combo set can never be held.
// The base class answers false to every check; its subclasses read the input managers afresh
// at every question, so a binding keeps no state between steps.
class VorBaseMultiInput : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorBaseMultiInput)

public:
    using IntArray = std::optional<std::vector<int32_t>>;

    void construct(int32_t input, IntArray combos = std::nullopt, IntArray forbiddens = std::nullopt);

    // Drops the two sets; the trigger stays.
    void destroy() override;
    virtual bool checkJustPressed() { return false; }
    virtual bool checkJustReleased() { return false; }
    virtual bool checkPressed() { return false; }
    virtual bool checkCombos(bool) { return false; }
    virtual bool checkForbiddens(bool) { return false; }

    bool justPressed();
    bool pressed();
    // The trigger just released with no forbidden input held; combos are not consulted, so a
    // combo let go before the trigger still reports the release.
    bool justReleased();
    // Each test only when its set is present.
    bool passCombosAndForbiddens(bool combosValue = true, bool forbiddensValue = false);
    // Whether `other` is a binding of the same class and trigger whose sets are present alike
    // and contain every entry of this binding's sets. Containment is tested one way only:
    // combos [SHIFT] equal [SHIFT, CONTROL], not the other way round.
    bool equals(const runtime::Ref<runtime::Object>& other) const;

    int32_t input = 0;
    IntArray combos;
    IntArray forbiddens;
};

}  // namespace voruda::addons::ui
