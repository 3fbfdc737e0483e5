/*
 * Holds the state of the keyboard's keys and can save and restore it. construct() makes one input
 * per key and fills the correction table, with which resolveKeyCode() turns a listed pair of
 * character and key code into a VorKey code. record() and playback() are a pair over the same
 * inputs: the first lists the keys that are down with their states, the second writes such a list
 * back through getKey(). Both need construct() to have run first.
 */
#include "voruda/input/keyboard/VorKeyboard.h"

#include "platform/events/KeyboardEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringMap.h"
#include "voruda/input/VorInput.h"
#include "voruda/input/keyboard/VorKey.h"
#include "voruda/input/keyboard/VorKeyList.h"
#include "voruda/system/replay/CodeValuePair.h"

namespace voruda::input::keyboard {

using platform::events::KeyboardEvent;
using runtime::Ref;
using system::replay::CodeValuePair;

void VorKeyboard::construct() {
    VorKeyManager::construct(VorKeyList::staticClassInfo());
    for (const auto& [name, code] : VorKey::fromStringMap()) {
        // The map holds ANY, which would otherwise get an input of its own; 94 entries less ANY
        // make 93 keys.
        if (code == VorKey::ANY || code == VorKey::NONE) continue;
        addKey(runtime::make<VorInput>(code));
    }
    // Character code and key code are both needed, since either alone is ambiguous: "0_64" is
    // INSERT but "48_64" is NUMPADZERO, and "0_80" is F1 while 80 on its own is P. "47_79" goes to
    // SLASH because VorKey has no separate numpad name for it. A pair mapped to NONE resolves to
    // -1.
    const std::pair<const char*, int32_t> corrections[] = {{"0_64", VorKey::INSERT},
                                                           {"0_65", VorKey::END},
                                                           {"0_67", VorKey::PAGEDOWN},
                                                           {"0_69", VorKey::NONE},
                                                           {"0_73", VorKey::PAGEUP},
                                                           {"0_266", VorKey::DELETE},
                                                           {"123_222", VorKey::LBRACKET},
                                                           {"125_187", VorKey::RBRACKET},
                                                           {"126_233", VorKey::GRAVEACCENT},
                                                           {"0_80", VorKey::F1},
                                                           {"0_81", VorKey::F2},
                                                           {"0_82", VorKey::F3},
                                                           {"0_83", VorKey::F4},
                                                           {"0_84", VorKey::F5},
                                                           {"0_85", VorKey::F6},
                                                           {"0_86", VorKey::F7},
                                                           {"0_87", VorKey::F8},
                                                           {"0_88", VorKey::F9},
                                                           {"0_89", VorKey::F10},
                                                           {"0_90", VorKey::F11},
                                                           {"48_224", VorKey::ZERO},
                                                           {"49_38", VorKey::ONE},
                                                           {"50_233", VorKey::TWO},
                                                           {"51_34", VorKey::THREE},
                                                           {"52_222", VorKey::FOUR},
                                                           {"53_40", VorKey::FIVE},
                                                           {"54_189", VorKey::SIX},
                                                           {"55_232", VorKey::SEVEN},
                                                           {"56_95", VorKey::EIGHT},
                                                           {"57_231", VorKey::NINE},
                                                           {"48_64", VorKey::NUMPADZERO},
                                                           {"49_65", VorKey::NUMPADONE},
                                                           {"50_66", VorKey::NUMPADTWO},
                                                           {"51_67", VorKey::NUMPADTHREE},
                                                           {"52_68", VorKey::NUMPADFOUR},
                                                           {"53_69", VorKey::NUMPADFIVE},
                                                           {"54_70", VorKey::NUMPADSIX},
                                                           {"55_71", VorKey::NUMPADSEVEN},
                                                           {"56_72", VorKey::NUMPADEIGHT},
                                                           {"57_73", VorKey::NUMPADNINE},
                                                           {"43_75", VorKey::NUMPADPLUS},
                                                           {"45_77", VorKey::NUMPADMINUS},
                                                           {"47_79", VorKey::SLASH},
                                                           {"46_78", VorKey::NUMPADPERIOD},
                                                           {"42_74", VorKey::NUMPADMULTIPLY}};
    // Emptied first so that a repeated construct() leaves just these pairs.
    _nativeCorrection.clear();
    for (const auto& [text, code] : corrections) _nativeCorrection.set(text, code);
}

void VorKeyboard::onKeyUp(KeyboardEvent& event) {
    VorKeyManager::onKeyUp(event);
}

void VorKeyboard::onKeyDown(KeyboardEvent& event) {
    VorKeyManager::onKeyDown(event);
}

int32_t VorKeyboard::resolveKeyCode(KeyboardEvent& event) {
    // The text must be spelled exactly as in the table, decimal numbers joined by an underscore.
    // Character 0 with key 65 gives "0_65" and so END, 35; character 97 with key 65 is not listed
    // and stays 65, which is A.
    const int32_t* corrected = _nativeCorrection.find(std::to_string(event.charCode) + "_" +
                                                      std::to_string(event.keyCode));
    return corrected ? *corrected : event.keyCode;
}

std::optional<VorKeyboard::Record> VorKeyboard::record() {
    // Stays absent until the first key that is down is found, so an idle keyboard builds no vector
    // and the caller can tell the two cases apart.
    std::optional<Record> pairs;
    for (const auto& key : _keyListArray) {
        // Released states are dropped, the just-released one included, so a release shows in a
        // recording as the key's absence from the list.
        if (!key || key->current == VorInputState::RELEASED ||
            key->current == VorInputState::JUST_RELEASED)
            continue;
        if (!pairs) pairs.emplace();
        pairs->push_back(runtime::make<CodeValuePair>(key->ID, key->current));
    }
    return pairs;
}

void VorKeyboard::playback(const Record& record) {
    const std::size_t count = record.size();
    // The count is fixed before the loop, so pairs appended meanwhile are not visited, and the
    // second test ends the loop should the vector shrink.
    for (std::size_t i = 0; i < count && i < record.size(); ++i) {
        if (!record[i]) continue;
        // A key that is not in the record keeps the state it had, as just the listed codes are
        // written. The state goes in directly, not through the key handlers.
        if (auto key = getKey(record[i]->code)) key->current = record[i]->value;
    }
}

runtime::ClassInfo& VorKeyboard::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.keyboard.VorKeyboard",
                             &VorKeyManager::staticClassInfo());
        runtime::ClassBuilder<VorKeyboard>(i)
            .method("record", &VorKeyboard::record)
            .method("playback", &VorKeyboard::playback)
            .constructor<>();
        // Registered by hand with a getter alone: it converts the typed table into a StringMap, so
        // a reader gets a copy and cannot write back through it.
        i.addProperty("_nativeCorrection", [](runtime::Object& o) {
            auto map = runtime::make<runtime::StringMap>();
            for (const auto& [text, code] : static_cast<VorKeyboard&>(o)._nativeCorrection)
                map->set(text, runtime::Value(code));
            return runtime::Value(map);
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::input::keyboard
