#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Ref.h"

namespace runtime {
class ClassInfo;
}

namespace platform {

namespace display {
class Sprite;
class Stage;
}  // namespace display
namespace net {
class URLRequest;
}

// The program's entry to the platform: the package it belongs to, the window and its loop,
// the root of the display list, the clock, and opening web addresses.
class Lib {
public:
    static constexpr int32_t FULLSCREEN = 1;
    static constexpr int32_t BORDERLESS = 2;
    static constexpr int32_t RESIZABLE = 4;
    static constexpr int32_t HARDWARE = 8;
    static constexpr int32_t VSYNC = 16;
    static constexpr int32_t HW_AA = 32;
    static constexpr int32_t HW_AA_HIRES = 96;
    static constexpr int32_t ALLOW_SHADERS = 128;
    static constexpr int32_t REQUIRE_SHADERS = 256;
    static constexpr int32_t DEPTH_BUFFER = 512;
    static constexpr int32_t STENCIL_BUFFER = 1024;

    struct Package {
        std::string company;
        std::string file;
        std::string packageName;
        std::string version;
    };
    static void setPackage(const std::string& company, const std::string& file,
                           const std::string& packageName, const std::string& version);
    static const Package& package();

    // Opens the window, makes the stage and the root sprite, calls ready once they exist,
    // then runs the loop until the window is closed. Only the platform's own stage class is
    // available: a stage class other than it (or null) fails.
    static void create(const std::function<void()>& ready, int32_t width, int32_t height,
                       double frameRate = 60, uint32_t background = 0xFFFFFF, int32_t flags = 0,
                       const std::string& title = "", const std::string& icon = "",
                       const runtime::ClassInfo* stageClass = nullptr);

    // The root sprite of the display list (null before a stage exists).
    static runtime::Ref<display::Sprite> get_current();
    // Makes a root sprite on this stage (create does it; tests with a headless stage too).
    static void attach(const runtime::Ref<display::Stage>& stage);

    // Milliseconds since the start, from the platform clock.
    static int32_t getTimer();

    // Hands an http or https address to the desktop's opener as one argument (never through
    // a shell). False for any other address or when the opener cannot be started.
    static bool getURL(const net::URLRequest& request, const std::string& target = "");
    // Replaces the program start (argument vector in, started or not out) for tests.
    using Opener = std::function<bool(const std::vector<std::string>& arguments)>;
    static void setOpener(Opener opener);
    static bool isOpenableAddress(const std::string& url);

    static void reset();
};

}  // namespace platform
