// The program's memory from play to play in a real window: the program started as main starts
// it, full screen, every frame drawn by the GL window renderer, played to the shortest ending
// and back to the title again and again with the left mouse button alone (the tests' ending
// run), on a fake clock so that the plays take no longer than their frames. After each play,
// back at the title, it prints the process's resident memory, the heap's bytes in use and the
// renderer's textures. Run it under an X server (Xvfb with Mesa's software GL:
// LIBGL_ALWAYS_SOFTWARE=1); the first argument is the number of plays (10), the words after it
// below.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Loop.h"
#include "platform/gl/GlRenderer.h"
#include "platform/media/SoundBackend.h"
#include "platform/window/Window.h"
#include "tests/support/EndingRun.h"
#include "tests/support/EndingWindowHost.h"
#include "voruda/VorG.h"

namespace {

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // Words after the count: "trim" gives the heap back to the system after each play and
    // prints what is left, "real" plays on the steady clock, "sound" with the program's own
    // sound back end.
    bool trim = false, realTime = false, realSound = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        trim = trim || word == "trim";
        realTime = realTime || word == "real";
        realSound = realSound || word == "sound";
    }
    if (!platform::window::Window::displayAvailable()) {
        std::fprintf(stderr, "no display: run under an X server\n");
        return 1;
    }
    testsupport::EndingWindowHost host({.drawsEveryFrame = true, .steadyClock = realTime});
    testsupport::EndingRun run(host);
    run.start();
    // The program's own sound back end (OpenAL, on the device the environment names) in place
    // of the run's recording one.
    if (realSound) platform::media::SoundBackend::install(platform::media::SoundBackend::openOrSilent(nullptr, [] {
        return platform::Loop::now();
    }));
    voruda::VorG::autoPause = false;
    run.passDisclaimer();
    std::printf("%-6s %12s %12s %9s\n", "play", "resident MiB", "heap MiB", "textures");
    std::printf("%-6s %12.1f %12.1f %9zu\n", "title", residentMiB(), heapMiB(), host.window().renderer().textureCount());
    double first = 0;
    for (int play = 1; play <= plays; ++play) {
        run.playEnding({1, 3, 3, 3});
        const double resident = residentMiB();
        if (play == 1) first = resident;
        std::printf("%-6d %12.1f %12.1f %9zu", play, resident, heapMiB(), host.window().renderer().textureCount());
        if (trim) {
            malloc_trim(0);
            std::printf("   trimmed %.1f", residentMiB());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("last - first: %.1f MiB resident\n", residentMiB() - first);
    for (const auto& problem : run.problems) std::fprintf(stderr, "problem: %s\n", problem.c_str());
    return run.problems.empty() ? 0 : 1;
}
