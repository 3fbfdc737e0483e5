/*
 * Turns key names into key codes and back. One static table is the source: names() builds it,
 * fromStringMap() copies it without NONE, and toStringMap() inverts that copy, so a key added to
 * the table reaches both lookups and the class info. Each table is a function-local static filled
 * on its first call, and the calls run one way, from toStringMap() through fromStringMap() to
 * names(); a call back up that chain would re-enter a static still being initialised.
 */
#include "voruda/input/keyboard/VorKey.h"

#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"

namespace voruda::input::keyboard {

// The order of this vector matters beyond the lookups, since the keyboard creates its inputs in
// the order that the maps take over from here.
const std::vector<std::pair<std::string, int32_t>>& VorKey::names() {
    static const std::vector<std::pair<std::string, int32_t>> table = [] {
        std::vector<std::pair<std::string, int32_t>> t = {{"ANY", ANY}, {"NONE", NONE}};
        // The letter codes are consecutive, so the offset from 'A' is enough: 'C' gives 65 + 2 =
        // 67, which is C.
        for (char c = 'A'; c <= 'Z'; ++c) t.emplace_back(std::string(1, c), A + (c - 'A'));
        const char* digits[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        // Works because ZERO to NINE run without a gap: d = 7 pairs "SEVEN" with 48 + 7 = 55. The
        // digits go by word, so "7" is not a name.
        for (int32_t d = 0; d < 10; ++d) t.emplace_back(digits[d], ZERO + d);
        const std::pair<const char*, int32_t> others[] = {{"PAGEUP", PAGEUP},
                                                          {"PAGEDOWN", PAGEDOWN},
                                                          {"HOME", HOME},
                                                          {"END", END},
                                                          {"INSERT", INSERT},
                                                          {"ESCAPE", ESCAPE},
                                                          {"MINUS", MINUS},
                                                          {"PLUS", PLUS},
                                                          {"DELETE", DELETE},
                                                          {"BACKSPACE", BACKSPACE},
                                                          {"LBRACKET", LBRACKET},
                                                          {"RBRACKET", RBRACKET},
                                                          {"BACKSLASH", BACKSLASH},
                                                          {"CAPSLOCK", CAPSLOCK},
                                                          {"SEMICOLON", SEMICOLON},
                                                          {"QUOTE", QUOTE},
                                                          {"ENTER", ENTER},
                                                          {"SHIFT", SHIFT},
                                                          {"COMMA", COMMA},
                                                          {"PERIOD", PERIOD},
                                                          {"SLASH", SLASH},
                                                          {"GRAVEACCENT", GRAVEACCENT},
                                                          {"CONTROL", CONTROL},
                                                          {"ALT", ALT},
                                                          {"SPACE", SPACE},
                                                          {"UP", UP},
                                                          {"DOWN", DOWN},
                                                          {"LEFT", LEFT},
                                                          {"RIGHT", RIGHT},
                                                          {"TAB", TAB},
                                                          {"PRINTSCREEN", PRINTSCREEN}};
        for (const auto& [name, code] : others) t.emplace_back(name, code);
        // The names count from 1 while F1 is itself the base, hence the - 1: f = 5 gives "F5" and
        // 112 + 5 - 1 = 116.
        for (int32_t f = 1; f <= 12; ++f) t.emplace_back("F" + std::to_string(f), F1 + f - 1);
        for (int32_t d = 0; d < 10; ++d)
            t.emplace_back(std::string("NUMPAD") + digits[d], NUMPADZERO + d);
        const std::pair<const char*, int32_t> numpad[] = {{"NUMPADMINUS", NUMPADMINUS},
                                                          {"NUMPADPLUS", NUMPADPLUS},
                                                          {"NUMPADPERIOD", NUMPADPERIOD},
                                                          {"NUMPADMULTIPLY", NUMPADMULTIPLY}};
        for (const auto& [name, code] : numpad) t.emplace_back(name, code);
        return t;
    }();
    return table;
}

const runtime::OrderedMap<std::string, int32_t>& VorKey::fromStringMap() {
    static const runtime::OrderedMap<std::string, int32_t> map = [] {
        runtime::OrderedMap<std::string, int32_t> m;
        // NONE is left out, so toString(-1) finds no name, while fromString("NONE") still yields
        // -1 through its fallback. ANY stays in and can be looked up both ways.
        for (const auto& [name, code] : names())
            if (code != NONE) m.set(name, code);
        return m;
    }();
    return map;
}

const runtime::OrderedMap<int32_t, std::string>& VorKey::toStringMap() {
    static const runtime::OrderedMap<int32_t, std::string> map = [] {
        runtime::OrderedMap<int32_t, std::string> m;
        // No two names share a code, so the inversion loses nothing; a second name for an existing
        // code would set the same entry twice and leave that code with one name.
        for (const auto& [name, code] : fromStringMap()) m.set(code, name);
        return m;
    }();
    return map;
}

int32_t VorKey::fromString(const std::string& s) {
    std::string upper = s;
    // ASCII letters are shifted by hand, independent of the locale; digits, signs and bytes beyond
    // ASCII pass unchanged. "escape" becomes "ESCAPE" and gives 27.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const int32_t* code = fromStringMap().find(upper);
    return code ? *code : NONE;
}

std::optional<std::string> VorKey::toString(int32_t code) {
    const std::string* name = toStringMap().find(code);
    if (!name) return std::nullopt;
    return *name;
}

runtime::ClassInfo& VorKey::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.input.keyboard.VorKey", &runtime::Object::staticClassInfo());
        for (const auto& [name, code] : names()) {
            // A lambda cannot capture a structured binding before C++20, so the code goes into a
            // plain local that the getter then holds by value.
            int32_t value = code;
            i.addStatic(name, [value] { return runtime::Value(value); });
        }
        // By name the maps read as map objects of their own, copies of the tables.
        i.addStatic("fromStringMap", [] {
            // A new map is filled on each read, so changing the result leaves fromString() and
            // later reads as they were.
            auto map = runtime::make<runtime::StringMap>();
            for (const auto& [name, code] : fromStringMap()) map->set(name, runtime::Value(code));
            return runtime::Value(map);
        });
        i.addStatic("toStringMap", [] {
            auto map = runtime::make<runtime::IntMap>();
            for (const auto& [code, name] : toStringMap()) map->set(code, runtime::Value(name));
            return runtime::Value(map);
        });
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("fromString", &VorKey::fromString)
            .staticMethod("toString",
                          static_cast<std::optional<std::string> (*)(int32_t)>(&VorKey::toString));
        return i;
    }();
    return info;
}

}  // namespace voruda::input::keyboard
