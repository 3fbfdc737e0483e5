/*
 * Pairs SDL key events with the text they type and yields complete strokes. feed() parks a
 * key-down in pending_, and the next text or key event, or flush(), sends it through complete(),
 * which picks the charCode and remembers it by scancode for the key-up. The static lookups turn
 * SDL symbols into key codes, locations and fallback characters. At most one key-down is held at a
 * time, and it is released before any later key stroke, so strokes keep their order.
 */
#include "platform/window/KeyTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::window {

namespace {

struct SymCode {
    SDL_Keycode sym;
    int32_t code;
};

// Searched in order by exact symbol. Several symbols may share a code, as the left and right
// modifiers do; keyLocationOf() tells those apart.
constexpr SymCode kNamedKeys[] = {
    {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},    {SDLK_END, 35},
    {SDLK_HOME, 36},         {SDLK_INSERT, 45},      {SDLK_ESCAPE, 27},
    {SDLK_MINUS, 189},       {SDLK_EQUALS, 187},     {SDLK_PLUS, 187},
    {SDLK_DELETE, 46},       {SDLK_BACKSPACE, 8},    {SDLK_LEFTBRACKET, 219},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_BACKSLASH, 220}, {SDLK_CAPSLOCK, 20},
    {SDLK_SEMICOLON, 186},   {SDLK_QUOTE, 222},      {SDLK_RETURN, 13},
    {SDLK_RETURN2, 13},      {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},
    {SDLK_COMMA, 188},       {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},   {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},         {SDLK_RALT, 18},        {SDLK_MODE, 18},
    {SDLK_SPACE, 32},        {SDLK_TAB, 9},          {SDLK_UP, 38},
    {SDLK_DOWN, 40},         {SDLK_LEFT, 37},        {SDLK_RIGHT, 39},
    {SDLK_PRINTSCREEN, 301}, {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_MINUS, 109},
    {SDLK_KP_PLUS, 107},     {SDLK_KP_PERIOD, 110},  {SDLK_KP_DECIMAL, 110},
    // There is no keypad-slash code; the keypad's slash is the slash key.
    {SDLK_KP_DIVIDE, 191},   {SDLK_KP_ENTER, 13},
};

// The keypad keys with the character each types.
constexpr std::pair<SDL_Keycode, int32_t> kKeypadChars[] = {
    {SDLK_KP_0, '0'}, {SDLK_KP_1, '1'}, {SDLK_KP_2, '2'}, {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'}, {SDLK_KP_5, '5'}, {SDLK_KP_6, '6'}, {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'}, {SDLK_KP_9, '9'}, {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_MINUS, '-'},
    {SDLK_KP_PLUS, '+'}, {SDLK_KP_PERIOD, '.'}, {SDLK_KP_DECIMAL, '.'}, {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_ENTER, 13},
};

// The engine's correction table, as (charCode, keyCode) pairs.
constexpr std::pair<int32_t, int32_t> kCorrected[] = {
    {0, 64},   {0, 65},   {0, 67},   {0, 69},   {0, 73},   {0, 266},  {123, 222}, {125, 187},
    {126, 233}, {0, 80},  {0, 81},   {0, 82},   {0, 83},   {0, 84},   {0, 85},    {0, 86},
    {0, 87},   {0, 88},   {0, 89},   {0, 90},   {48, 224}, {49, 38},  {50, 233},  {51, 34},
    {52, 222}, {53, 40},  {54, 189}, {55, 232}, {56, 95},  {57, 231}, {48, 64},   {49, 65},
    {50, 66},  {51, 67},  {52, 68},  {53, 69},  {54, 70},  {55, 71},  {56, 72},   {57, 73},
    {43, 75},  {45, 77},  {47, 79},  {46, 78},  {42, 74},
};

// The first code point of a UTF-8 text (0 when there is none or it is malformed).
int32_t firstCodePoint(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (!s || !s[0]) return 0;
    if (s[0] < 0x80) return s[0];
    int extra = s[0] >= 0xF0 ? 3 : s[0] >= 0xE0 ? 2 : s[0] >= 0xC0 ? 1 : -1;
    if (extra < 0 || s[0] >= 0xF8) return 0;
    // The mask keeps the lead byte's payload: 5 bits for one extra byte, 4 for two, 3 for three.
    // For C3 A9 that is 3, then 3 * 64 + 41 = 233.
    int32_t cp = s[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // This also stops at the terminating zero of a cut-off sequence, so nothing past the end
        // is read.
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    return cp;
}

}  // namespace

bool KeyTranslator::isCorrectedPair(int32_t charCode, int32_t keyCode) {
    return std::find(std::begin(kCorrected), std::end(kCorrected), std::pair{charCode, keyCode}) !=
           std::end(kCorrected);
}

int32_t KeyTranslator::keyCodeOf(int32_t sym, int32_t scancode) {
    // SDL's letter symbols are lower case, while the codes are those of the capitals: 'q' (113)
    // gives 81.
    if (sym >= 'a' && sym <= 'z') return sym - 'a' + 65;
    if (sym >= '0' && sym <= '9') return sym;
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112 + (sym - SDLK_F1);
    // SDL orders the keypad digits 1 to 9 and then 0, so 0 needs its own test. The digit scancodes
    // below follow the same order.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 97 + (sym - SDLK_KP_1);
    if (sym == SDLK_KP_0) return 96;
    for (const auto& k : kNamedKeys)
        if (k.sym == sym) return k.code;
    // Layouts whose letter and digit keys type other characters: the key's place decides.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 65 + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return 48;
    return 0;
}

int32_t KeyTranslator::keyLocationOf(int32_t sym) {
    switch (sym) {
        case SDLK_LSHIFT: case SDLK_LCTRL: case SDLK_LALT: case SDLK_LGUI: return 1;
        case SDLK_RSHIFT: case SDLK_RCTRL: case SDLK_RALT: case SDLK_RGUI: return 2;
        default: break;
    }
    for (const auto& k : kKeypadChars)
        if (k.first == sym) return 3;
    return 0;
}

int32_t KeyTranslator::symbolCharOf(int32_t sym, bool shift) {
    // Comes before the mask test because keypad symbols carry the scancode bit too and would
    // otherwise give 0.
    for (const auto& k : kKeypadChars)
        if (k.first == sym) return k.second;
    if (sym & SDLK_SCANCODE_MASK) return 0;
    if (sym == SDLK_UNKNOWN) return 0;
    // Only letters follow Shift here; a shifted '1' without text stays '1', since the shifted
    // character depends on the layout.
    if (shift && sym >= 'a' && sym <= 'z') return sym - 'a' + 'A';
    return sym;
}

// A key released after this has no remembered character, so feed() works its charCode out from the
// symbol.
void KeyTranslator::clear() {
    pending_.reset();
    downChars_.clear();
}

KeyTranslator::Stroke KeyTranslator::complete(int32_t text) {
    // Requires a held stroke; callers check or set pending_ first.
    Stroke s = *pending_;
    pending_.reset();
    s.charCode = text > 0 ? text : pendingSymbolChar_;
    if (isCorrectedPair(s.charCode, s.keyCode)) {
        // Only an unusual layout gets here (a key typing what another platform reports for a
        // different key): the key's own symbol is safe, and a letter's own letter always is.
        int32_t own = pendingSymbolChar_;
        // For example, an M key typing '-' forms the listed pair (45, 77) and falls back to 'm'.
        // Page Down typing '3' forms (51, 34), has no symbol of its own and ends with 0.
        if (own == 0 || isCorrectedPair(own, s.keyCode))
            own = s.keyCode >= 65 && s.keyCode <= 90 ? s.keyCode - 65 + 'a' : 0;
        s.charCode = own;
    }
    // Stored after the correction, so the key-up repeats the corrected character. An auto-repeated
    // key-down overwrites the entry.
    downChars_[pendingScancode_] = s.charCode;
    return s;
}

std::vector<KeyTranslator::Stroke> KeyTranslator::flush() {
    std::vector<Stroke> out;
    if (pending_) out.push_back(complete(0));
    return out;
}

std::vector<KeyTranslator::Stroke> KeyTranslator::feed(const SDL_Event& event) {
    std::vector<Stroke> out;
    if (event.type == SDL_TEXTINPUT) {
        // Only the first character of the text counts, and text without a held key-down gives no
        // stroke.
        if (pending_) out.push_back(complete(firstCodePoint(event.text.text)));
        return out;
    }
    // Events of other kinds leave a held key-down waiting.
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return out;
    // Has to run before the key-up lookup below: when a key-up directly follows its key-down, this
    // call stores the character that the lookup needs.
    if (pending_) out.push_back(complete(0));
    const SDL_Keysym& key = event.key.keysym;
    Stroke s;
    s.down = event.type == SDL_KEYDOWN;
    s.keyCode = keyCodeOf(key.sym, key.scancode);
    s.keyLocation = keyLocationOf(key.sym);
    s.ctrl = (key.mod & KMOD_CTRL) != 0;
    s.alt = (key.mod & KMOD_ALT) != 0;
    s.shift = (key.mod & KMOD_SHIFT) != 0;
    // The modifier's own event reports the state after it.
    if (key.sym == SDLK_LSHIFT || key.sym == SDLK_RSHIFT) s.shift = s.down;
    if (key.sym == SDLK_LCTRL || key.sym == SDLK_RCTRL) s.ctrl = s.down;
    if (key.sym == SDLK_LALT || key.sym == SDLK_RALT) s.alt = s.down;
    if (s.down) {
        // Nothing is returned for this key-down yet; its text may be in the next event.
        pending_ = s;
        pendingScancode_ = key.scancode;
        pendingSymbolChar_ = symbolCharOf(key.sym, s.shift);
        return out;
    }
    auto it = downChars_.find(key.scancode);
    if (it != downChars_.end()) {
        s.charCode = it->second;
        downChars_.erase(it);
    } else {
        // No key-down was seen for this key, perhaps because clear() came in between. The key-up
        // borrows the pending slot, which is empty by now, to get the same fallback and pair
        // check.
        pending_ = s;
        pendingScancode_ = key.scancode;
        pendingSymbolChar_ = symbolCharOf(key.sym, s.shift);
        s = complete(0);
        // complete() has just stored a character for a key that is already up.
        downChars_.erase(key.scancode);
    }
    out.push_back(s);
    return out;
}

}  // namespace platform::window
