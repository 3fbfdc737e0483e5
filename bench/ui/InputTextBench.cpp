// One keystroke in an editable text field holding 40, 400 and 2,000 characters: the typed
// character goes through the stage's text input to the focused field, which inserts it at the
// caret and measures every character again (each appended in turn and the width read after
// it), then scrolls to keep the caret in view. Prints microseconds per keystroke, typed at the
// end of the text.
//
//   InputTextBench [--keys 20]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bench/ui/ToolkitBench.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/VorInputText.h"

namespace {

using Clock = std::chrono::steady_clock;

// A sentence repeated to `length` characters.
std::string inputTextBenchText(int32_t length) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog. ";
    std::string text;
    while (static_cast<int32_t>(text.size()) < length) text += sentence;
    return text.substr(0, static_cast<std::size_t>(length));
}

}  // namespace

int main(int argc, char** argv) {
    int32_t keys = bench::intOption(argc, argv, "--keys", 20);
    if (keys <= 0) keys = 1;

    bench::ToolkitBench toolkit;
    {
        auto game = toolkit.startGame();
        for (int32_t length : {40, 400, 2000}) {
            const std::string text = inputTextBenchText(length);
            auto field = runtime::make<voruda::addons::ui::VorInputText>(10, 10, 150, text);
            game->_state->add(field);
            field->set_hasFocus(true);
            // A warm-up keystroke, then the timed ones, each typed at the end of the same text
            // (given back untimed before each).
            toolkit.headless->textInput("a");
            double micros = 0;
            for (int32_t i = 0; i < keys; ++i) {
                field->set_text(text);
                field->set_caretIndex(length);
                auto t0 = Clock::now();
                toolkit.headless->textInput("a");
                micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            }
            std::printf("keystroke in a field of %5d characters: %10.1f us (text then %d)\n", length, micros / keys,
                        runtime::Str::length(field->text));
            game->_state->remove(field);
            field->destroy();
        }
        toolkit.endGame();
    }
    return 0;
}
