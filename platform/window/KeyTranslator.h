#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

union SDL_Event;

namespace platform::window {

// Turns SDL's keyboard events into the platform's key strokes. A key-down is held back until
// the event after it is seen, so that the text input SDL sends right after a key-down gives
// its charCode; without text the key symbol's own character is used (0 for keys that type
// nothing). A key-up repeats its key-down's charCode.
//
// The engine corrects a few (charCode, keyCode) pairs that other platforms produce for the
// wrong keys; no stroke made here ever forms one of those pairs.
class KeyTranslator {
public:
    struct Stroke {
        bool down = false;
        int32_t keyCode = 0;
        int32_t charCode = 0;
        int32_t keyLocation = 0;  // 0 standard, 1 left, 2 right, 3 numeric keypad
        bool ctrl = false;
        bool alt = false;
        bool shift = false;
    };

    // Feeds one event (others than key and text events are ignored); returns the strokes that
    // are complete now.
    std::vector<Stroke> feed(const SDL_Event& event);
    // Completes a held key-down (call when the event queue is empty).
    std::vector<Stroke> flush();
    // Forgets held keys (focus lost).
    void clear();

    // The platform key code of an SDL key symbol and scancode (0: no named key).
    static int32_t keyCodeOf(int32_t sym, int32_t scancode);
    static int32_t keyLocationOf(int32_t sym);
    // The character a key symbol types by itself (0: none).
    static int32_t symbolCharOf(int32_t sym, bool shift);
    // Whether the engine's correction table would remap this pair.
    static bool isCorrectedPair(int32_t charCode, int32_t keyCode);

private:
    std::optional<Stroke> pending_;
    int32_t pendingScancode_ = 0;
    int32_t pendingSymbolChar_ = 0;
    std::unordered_map<int32_t, int32_t> downChars_;  // scancode -> charCode of its key-down

    Stroke complete(int32_t text);
};

}  // namespace platform::window
