// The console's completion list over 10,000 candidates: one assignment of `filter` (the
// case-insensitive filter over every candidate, the stable sort of the kept ones with the
// starts-with ranks, and the five rows re-labelled), for filters that keep many, some and few
// candidates. Consecutive assignments alternate between two filters, so each one filters anew.
// Prints the candidates kept and microseconds per assignment.
//
//   CompletionListBench [--seconds 1] [--candidates 10000]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "runtime/Ref.h"
#include "voruda/VorG.h"
#include "voruda/system/debug/completion/CompletionList.h"
#include "voruda/system/debug/completion/CompletionListEntry.h"

namespace {

using Clock = std::chrono::steady_clock;
using voruda::system::debug::completion::CompletionList;

// Names as a console offers them: fields and methods of a few stems, some behind underscores,
// mixed case, of varied length.
std::vector<std::string> completionCandidates(int32_t count) {
    static const char* const stems[] = {"on",     "update", "Lemon",  "bacon", "position", "visible", "alpha",
                                        "scroll", "camera", "member", "state", "onTop",    "sound",   "width"};
    static const char* const tails[] = {"", "X", "Changed", "Count", "List", "Of", "Index", "Pool"};
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        std::string name = std::string(i % 5 == 0 ? "_" : "") + (i % 11 == 0 ? "__" : "") + stems[i % 14] +
                           tails[(i / 14) % 8] + std::to_string(i);
        out.push_back(name);
    }
    return out;
}

// Alternates the list's filter between `a` and `b` for the given seconds; microseconds per
// assignment and the candidates each filter keeps.
struct FilterTimes {
    double micros = 0;
    std::size_t keptA = 0, keptB = 0;
};

FilterTimes timeFilters(CompletionList& list, const std::string& a, const std::string& b, double seconds) {
    FilterTimes t;
    list.set_filter(a);
    t.keptA = list.items.size();
    list.set_filter(b);
    t.keptB = list.items.size();
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < 10; ++i) list.set_filter((calls + i) % 2 == 0 ? a : b);
        calls += 10;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    t.micros = elapsed * 1e6 / double(calls);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 1;
    int32_t count = 10000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--candidates") == 0) count = std::atoi(argv[i + 1]);
    }
    assets::registerEmbeddedResources();
    voruda::VorG::initStatics();
    voruda::system::debug::completion::CompletionListEntry::reset();

    auto list = runtime::make<CompletionList>(5);
    list->show(0, completionCandidates(count));

    struct Pair {
        const char* what;
        const char* a;
        const char* b;
    };
    const Pair pairs[] = {
        {"many kept (\"o\" / \"e\")", "o", "e"},
        {"some kept (\"on\" / \"ON\")", "on", "ON"},
        {"few kept (\"lemonx1\" / \"baconpool\")", "lemonx1", "baconpool"},
    };
    std::printf("%d candidates\n", count);
    std::printf("filters                                    kept          us per assignment\n");
    for (const auto& p : pairs) {
        auto t = timeFilters(*list, p.a, p.b, seconds);
        std::printf("%-42s %5zu / %5zu  %10.1f\n", p.what, t.keptA, t.keptB, t.micros);
    }
    list = nullptr;
    voruda::system::debug::completion::CompletionListEntry::reset();
    voruda::VorG::initStatics();
    return 0;
}
