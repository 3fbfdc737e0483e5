#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/OrderedMap.h"
#include "voruda/input/VorKeyManager.h"

namespace voruda::system::replay {
class CodeValuePair;
}

namespace voruda::input::keyboard {

// The keyboard (VorG::keys): one input per named key, in VorKey's order, and the correction of
// the (character code, key code) pairs that some platforms report for keys of their own.
class VorKeyboard : public VorKeyManager {
    RUNTIME_CLASS(VorKeyboard)

public:
    using Record = std::vector<runtime::Ref<system::replay::CodeValuePair>>;

    void construct();

    void onKeyUp(platform::events::KeyboardEvent& event) override;
    void onKeyDown(platform::events::KeyboardEvent& event) override;
    // The corrected code of "charCode_keyCode", else the event's own key code.
    int32_t resolveKeyCode(platform::events::KeyboardEvent& event) override;

    // The held and just-pressed keys as (code, state) pairs in the keyboard's order; absent
    // when there are none.
    std::optional<Record> record();
    // Writes each pair's state into its key (`last` untouched); pairs of codes without a key, and
    // null pairs, are passed over.
    void playback(const Record& record);

    runtime::OrderedMap<std::string, int32_t> _nativeCorrection;
};

}  // namespace voruda::input::keyboard
