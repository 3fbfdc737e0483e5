// Text input as the editable field meets it. TextInput: one "textInput" from the stage's entry
// point to the listener of the focused object, a sprite two levels down (the event bubbles to the
// stage, which listens too). ReplaceText/N: one character replaced in the middle of a text field
// holding N characters. ReplaceTextAndMeasure/N: the same, then the field laid out again and
// measured (textWidth), as a field does before it places its caret.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "assets/EmbeddedResources.h"
#include "platform/display/Sprite.h"
#include "platform/events/TextEvent.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/TextField.h"

namespace {

void TextInput(benchmark::State& run) {
    platform::headless::HeadlessStage headless(320, 240);
    auto outer = runtime::make<platform::display::Sprite>();
    auto field = runtime::make<platform::display::Sprite>();
    headless.stage()->addChild(outer);
    outer->addChild(field);
    headless.stage()->set_focus(field);
    int64_t received = 0;
    field->addEventListener(platform::events::TextEvent::TEXT_INPUT, [&](platform::events::Event& e) {
        received += int64_t(static_cast<platform::events::TextEvent&>(e).text.size());
    });
    headless.stage()->addEventListener(platform::events::TextEvent::TEXT_INPUT, [](platform::events::Event&) {});
    for (auto _ : run) headless.textInput("a");
    benchmark::DoNotOptimize(received);
    run.SetItemsProcessed(run.iterations());
}

runtime::Ref<platform::text::TextField> textInputBenchField(int32_t length) {
    auto field = runtime::make<platform::text::TextField>();
    std::string text;
    for (int32_t i = 0; i < length; ++i) text += char('a' + i % 26);
    field->set_text(text);
    field->set_width(200);
    return field;
}

void ReplaceText(benchmark::State& run) {
    auto field = textInputBenchField(int32_t(run.range(0)));
    const int32_t middle = int32_t(run.range(0)) / 2;
    for (auto _ : run) field->replaceText(middle, middle + 1, "x");
    benchmark::DoNotOptimize(field->get_length());
    run.SetItemsProcessed(run.iterations());
}

void ReplaceTextAndMeasure(benchmark::State& run) {
    assets::registerEmbeddedResources();  // the fallback font
    auto field = textInputBenchField(int32_t(run.range(0)));
    const int32_t middle = int32_t(run.range(0)) / 2;
    for (auto _ : run) {
        field->replaceText(middle, middle + 1, "x");
        benchmark::DoNotOptimize(field->get_textWidth());
    }
    run.SetItemsProcessed(run.iterations());
}

}  // namespace

BENCHMARK(TextInput);
BENCHMARK(ReplaceText)->Arg(40)->Arg(400)->Arg(2000);
BENCHMARK(ReplaceTextAndMeasure)->Arg(40)->Arg(400)->Arg(2000);

BENCHMARK_MAIN();
