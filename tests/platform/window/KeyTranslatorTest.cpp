/*
 * Feeds hand-made SDL key and text events to a key translator and checks the strokes it returns.
 * The char of a key-down may depend on a text event that comes after it, so the helper `run` feeds
 * a whole sequence and then flushes, and tests look at the collected strokes rather than at the
 * result of a single feed. A table covers single keys; further tests cover state kept between
 * events, such as the char remembered until key-up. No window is needed, since the events never
 * pass through SDL's queue.
 */
#include "platform/window/KeyTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::window::KeyTranslator;

namespace {

// Builds a key event with the remaining fields zeroed. `mod` is the modifier state carried by the
// event itself, so a test can release a key with other modifiers than it was pressed with.
SDL_Event keyEvent(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                   bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event textEvent(const char* text) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds, so the last byte stays zero from the
    // memset and the text is terminated.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// Feeds the events, then flushes, collecting every stroke.
std::vector<KeyTranslator::Stroke> run(KeyTranslator& t, const std::vector<SDL_Event>& events) {
    std::vector<KeyTranslator::Stroke> out;
    for (const auto& e : events)
        for (const auto& s : t.feed(e)) out.push_back(s);
    // A key-down with no text after it may still be waiting when the events run out; the flush
    // brings it out, so the counts in the tests include it.
    for (const auto& s : t.flush()) out.push_back(s);
    return out;
}

// One key press and what both its strokes must report. The locations used are 0 for ordinary keys,
// 1 for a left and 2 for a right modifier, and 3 for the keypad.
struct Case {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;  // the text input that follows the key-down, or null
    int32_t keyCode;
    int32_t charCode;
    int32_t location;
};

// Latin letters take their keyCode from the symbol, not the position: `a` on the Q key gives 65. A
// non-Latin symbol falls back to the position, so 0x0444 gives 65 on the A key and 69 on the E
// key. Without text the char comes from the symbol and shift, hence 'I' for ctrl+shift+i. In the
// last two rows the typed text is set aside for the key's own symbol: 39 instead of 123 with
// keyCode 222, and 45 instead of 54 with 189.
const Case kCases[] = {
    {"letter", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", 65, 'a', 0},
    {"shifted letter", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", 65, 'A', 0},
    {"ctrl letter has no text", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, nullptr, 67, 'c', 0},
    {"ctrl shift letter", SDLK_i, SDL_SCANCODE_I, KMOD_LCTRL | KMOD_LSHIFT, nullptr, 73, 'I', 0},
    {"layout letter (French a on q)", SDLK_a, SDL_SCANCODE_Q, KMOD_NONE, "a", 65, 'a', 0},
    {"non-latin letter", 0x0444, SDL_SCANCODE_A, KMOD_NONE, "\xD1\x84", 65, 0x0444, 0},
    {"non-latin letter with ctrl", 0x0444, SDL_SCANCODE_E, KMOD_LCTRL, nullptr, 69, 0x0444, 0},
    {"digit", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, "1", 49, '1', 0},
    {"shifted digit", SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, "!", 49, '!', 0},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, nullptr, 112, 0, 0},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, nullptr, 123, 0, 0},
    {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, "0", 96, '0', 3},
    {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NUM, "9", 105, '9', 3},
    {"keypad slash", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, "/", 191, '/', 3},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, "+", 107, '+', 3},
    {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, nullptr, 13, 13, 3},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, 13, 13, 0},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, 27, 27, 0},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, 8, 8, 0},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " ", 32, ' ', 0},
    {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, nullptr, 45, 0, 0},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, nullptr, 34, 0, 0},
    {"up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, nullptr, 38, 0, 0},
    {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, nullptr, 301, 0, 0},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, nullptr, 16, 0, 1},
    {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, nullptr, 17, 0, 2},
    {"equals is plus", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_NONE, "=", 187, '=', 0},
    {"shifted bracket", SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_LSHIFT, "}", 221, '}', 0},
    {"quote typing a brace", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "{", 222, '\'', 0},
    {"minus typing six", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_NONE, "6", 189, '-', 0},
};

}  // namespace

TEST(KeyTranslationTest, TableOfKeysGivesCodesAndTheSameCharOnDownAndUp) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new translator for each row, so no char or held key carries over from the row before.
        KeyTranslator t;
        std::vector<SDL_Event> events{keyEvent(true, c.sym, c.scancode, c.mod)};
        if (c.text) events.push_back(textEvent(c.text));
        // The release has no text event of its own, so its char has to be the one settled at the
        // key-down.
        events.push_back(keyEvent(false, c.sym, c.scancode, c.mod));
        auto strokes = run(t, events);
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_TRUE(strokes[0].down);
        EXPECT_FALSE(strokes[1].down);
        for (const auto& s : strokes) {
            EXPECT_EQ(s.keyCode, c.keyCode);
            EXPECT_EQ(s.charCode, c.charCode);
            EXPECT_EQ(s.keyLocation, c.location);
            EXPECT_FALSE(KeyTranslator::isCorrectedPair(s.charCode, s.keyCode));
        }
        // The rows for the modifier keys themselves have an empty `mod`, yet their own key-down
        // must already report the flag as set.
        EXPECT_EQ(strokes[0].ctrl, (c.mod & KMOD_CTRL) != 0 || c.sym == SDLK_RCTRL);
        EXPECT_EQ(strokes[0].shift, (c.mod & KMOD_SHIFT) != 0 || c.sym == SDLK_LSHIFT);
    }
}

TEST(KeyTranslationTest, RepeatsAreKeyDownsAndEachDownPairsWithItsOwnText) {
    KeyTranslator t;
    auto strokes = run(t, {keyEvent(true, SDLK_b, SDL_SCANCODE_B), textEvent("b"),
                           keyEvent(true, SDLK_b, SDL_SCANCODE_B, KMOD_NONE, true), textEvent("b"),
                           keyEvent(true, SDLK_UP, SDL_SCANCODE_UP), keyEvent(false, SDLK_UP, SDL_SCANCODE_UP),
                           keyEvent(false, SDLK_b, SDL_SCANCODE_B)});
    // Seven events give five strokes, because each text event only completes the key-down before
    // it.
    ASSERT_EQ(strokes.size(), 5u);
    EXPECT_TRUE(strokes[0].down && strokes[1].down && strokes[2].down);
    EXPECT_EQ(strokes[1].charCode, 'b');
    EXPECT_EQ(strokes[2].keyCode, 38);
    EXPECT_EQ(strokes[2].charCode, 0);
    // The Up key was pressed and released in between, with charCode 0, and must not disturb the
    // char remembered for the `b` still held.
    EXPECT_EQ(strokes[4].charCode, 'b');
}

TEST(KeyTranslationTest, KeyUpAfterShiftReleaseKeepsTheKeyDownsChar) {
    KeyTranslator t;
    auto strokes = run(t, {keyEvent(true, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), textEvent("A"),
                           keyEvent(false, SDLK_a, SDL_SCANCODE_A, KMOD_NONE)});
    ASSERT_EQ(strokes.size(), 2u);
    // The release carries no shift, so working the char out again from symbol and modifiers would
    // give 'a'.
    EXPECT_EQ(strokes[1].charCode, 'A');
}

TEST(KeyTranslationTest, KeyUpWithoutItsDownUsesTheSymbolAndStrayTextIsIgnored) {
    KeyTranslator t;
    // The text has no key-down to belong to and yields no stroke; the key-up has no remembered
    // char, so it takes 'h' from its symbol.
    auto strokes = run(t, {textEvent("x"), keyEvent(false, SDLK_h, SDL_SCANCODE_H)});
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].keyCode, 72);
    EXPECT_EQ(strokes[0].charCode, 'h');
}

TEST(KeyTranslationTest, NoProducibleKeyFormsACorrectedPair) {
    // Every key symbol SDL names, alone and with shift, whether or not text follows.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // This symbol depends on the active keyboard layout; the one below is made from the
        // scancode alone, so keys for which the layout names no symbol are tried as well.
        SDL_Keycode sym = SDL_GetKeyFromScancode(SDL_Scancode(sc));
        SDL_Keycode defaultSym = SDL_SCANCODE_TO_KEYCODE(sc);
        for (SDL_Keycode k : {sym, defaultSym}) {
            for (Uint16 mod : {Uint16(KMOD_NONE), Uint16(KMOD_LSHIFT), Uint16(KMOD_LCTRL)}) {
                KeyTranslator t;
                // No text event is fed, so the chars checked are those derived from symbol and
                // modifiers. The number of strokes isn't asserted, as some scancodes may not give
                // any.
                auto strokes = run(t, {keyEvent(true, k, SDL_Scancode(sc), mod), keyEvent(false, k, SDL_Scancode(sc), mod)});
                for (const auto& s : strokes)
                    EXPECT_FALSE(KeyTranslator::isCorrectedPair(s.charCode, s.keyCode))
                        << "scancode " << sc << " gives " << s.charCode << "_" << s.keyCode;
            }
        }
    }
}
