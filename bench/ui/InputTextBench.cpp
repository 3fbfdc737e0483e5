// One keystroke in an editable text field and one paste into it, through the stage: the typed
// character goes through the stage's text input to the focused field, which inserts it at the
// caret, measures its characters and scrolls to keep the caret in view; Ctrl+V types the
// clipboard's text the same way. Prints microseconds per keystroke, typed at the end of a field
// of 10,000 and of 40,000 characters, and per paste of 10,000 and of 100,000 characters into an
// empty field.
//
//   InputTextBench [--keys 5] [--only key|paste] [--length N (both kinds at that length)]
//
// Under callgrind, count only the measured work with
//   --toggle-collect='inputTextBenchMeasured*'

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ui/ToolkitBench.h"
#include "platform/ui/Clipboard.h"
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

// The work measured: a character typed, or Ctrl+V.
__attribute__((noinline)) void inputTextBenchMeasured(platform::headless::HeadlessStage& stage, bool paste) {
    if (!paste) {
        stage.textInput("a");
        return;
    }
    stage.keyDown(17);
    stage.keyDown(86, 'v');
    stage.keyUp(86, 'v');
    stage.keyUp(17);
}

const char* inputTextBenchOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    int32_t keys = bench::intOption(argc, argv, "--keys", 5);
    if (keys <= 0) keys = 1;
    const std::string only = inputTextBenchOption(argc, argv, "--only");
    const int32_t onlyLength = bench::intOption(argc, argv, "--length", 0);

    struct Run {
        bool paste;
        int32_t length;
    };
    bench::ToolkitBench toolkit;
    {
        auto game = toolkit.startGame();
        std::vector<Run> runs = {{false, 10000}, {false, 40000}, {true, 10000}, {true, 100000}};
        // Any other length asked for is run for both kinds.
        if (onlyLength > 0) runs = {{false, onlyLength}, {true, onlyLength}};
        for (const Run run : runs) {
            if (!only.empty() && only != (run.paste ? "paste" : "key")) continue;
            const std::string text = inputTextBenchText(run.length);
            auto field = runtime::make<voruda::addons::ui::VorInputText>(10, 10, 150, run.paste ? "" : text);
            game->_state->add(field);
            field->set_hasFocus(true);
            if (run.paste) platform::ui::Clipboard::setText(text);
            double micros = 0;
            for (int32_t i = 0; i < keys; ++i) {
                // The same text given back, untimed, before each.
                field->set_text(run.paste ? std::string() : text);
                field->set_caretIndex(run.paste ? 0 : run.length);
                auto t0 = Clock::now();
                inputTextBenchMeasured(*toolkit.headless, run.paste);
                micros += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            }
            std::printf("%s %6d characters: %12.1f us (text then %d)\n",
                        run.paste ? "paste of          " : "keystroke in field of", run.length, micros / keys,
                        runtime::Str::length(field->text));
            game->_state->remove(field);
            field->destroy();
        }
        toolkit.endGame();
    }
    return 0;
}
