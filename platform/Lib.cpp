/*
 * Runs the program's window from set-up to shutdown and opens web addresses in an external
 * program. `create` makes the window, attaches a root sprite to its stage, calls the ready
 * callback and then runs the window, undoing the shared state on the way out. Opened addresses
 * start child processes whose ids are kept in that state and collected from a poll hook, on the
 * next `getURL` and on `reset`.
 */
#include "platform/Lib.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/Loop.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/net/URLRequest.h"
#include "platform/window/Window.h"
#include "runtime/DeferredRelease.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Num.h"

extern char** environ;

namespace platform {

namespace {

struct LibStatics {
    Lib::Package package;
    runtime::Ref<display::Sprite> current;
    Lib::Opener opener;
    std::vector<pid_t> children;
};

// Built on first use, so it does not depend on the order in which other files' statics are
// initialised.
LibStatics& libStatics() {
    static LibStatics s;
    return s;
}

// Collects openers that have finished, so none is left a zombie.
void reapChildren() {
    auto& children = libStatics().children;
    // `waitpid` with WNOHANG gives 0 while the child still runs, its id once it has ended and -1
    // on an error; the last two both drop the entry. Asking for each id, not for any child, leaves
    // processes started elsewhere to their own callers.
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   children.end());
}

bool spawnOpener(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow the strings' storage, so `arguments` must stay unchanged until the spawn
    // call returns. The cast only satisfies the C signature.
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up on PATH and gets its arguments directly, with no shell to interpret
    // characters in the address. The call returns an error number, not -1, so anything but 0 is a
    // failure.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    libStatics().children.push_back(pid);
    return true;
}

}  // namespace

void Lib::setPackage(const std::string& company, const std::string& file, const std::string& packageName,
                     const std::string& version) {
    libStatics().package = {company, file, packageName, version};
}

const Lib::Package& Lib::package() { return libStatics().package; }

runtime::Ref<display::Sprite> Lib::get_current() { return libStatics().current; }

// Without a stage the root is still made and becomes current, only without a parent.
void Lib::attach(const runtime::Ref<display::Stage>& stage) {
    auto root = runtime::make<display::Sprite>();
    if (stage) stage->addChild(root);
    libStatics().current = root;
}

void Lib::create(const std::function<void()>& ready, int32_t width, int32_t height, double frameRate,
                 uint32_t background, int32_t flags, const std::string& title, const std::string& icon,
                 const runtime::ClassInfo* stageClass) {
    // Null and the platform's own stage class are both accepted. Anything else is refused before a
    // window exists.
    if (stageClass && stageClass != &display::Stage::staticClassInfo())
        throw runtime::Error("Lib.create: only the platform's stage class can be used");
    window::Window::Settings settings;
    settings.width = width;
    settings.height = height;
    settings.frameRate = frameRate;
    // Keeps the red, green and blue bytes and drops the top one: 0xFF102030 becomes 0x102030.
    settings.background = background & 0xFFFFFF;
    settings.flags = flags;
    settings.title = title;
    settings.icon = icon;
    window::Window window(settings);
    attach(window.stage());
    int32_t reaper = Loop::addPollHook(reapChildren);
    // Declared after `window`, so it is destroyed first: the hook, the listeners and the current
    // root go while the window still exists. This also happens when `ready` or `run` throws.
    struct Cleanup {
        int32_t hook;
        ~Cleanup() {
            Loop::removePollHook(hook);
            if (auto root = libStatics().current) root->removeAllEventListeners();
            libStatics().current = nullptr;
        }
    } cleanup{reaper};
    if (ready) {
        // The end of start-up is a safe point: what the ready callback let go of is freed then.
        const runtime::DeferredRelease::Call call;
        ready();
    }
    window.run();
}

int32_t Lib::getTimer() { return runtime::Num::toInt(Loop::now()); }

bool Lib::isOpenableAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::strlen(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    // Control characters could end the address early or smuggle a second line.
    return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool Lib::getURL(const net::URLRequest& request, const std::string&) {
    // Finished openers are collected even when the address is then refused.
    reapChildren();
    if (!isOpenableAddress(request.url)) return false;
    std::vector<std::string> arguments{"xdg-open", request.url};
    // A held copy: the opener may set another.
    const Opener opener = libStatics().opener;
    // True from `spawnOpener` means the program was started, not that a page was shown.
    return opener ? opener(arguments) : spawnOpener(arguments);
}

void Lib::setOpener(Opener opener) { libStatics().opener = std::move(opener); }

void Lib::reset() {
    auto& s = libStatics();
    s.package = {};
    s.current = nullptr;
    s.opener = nullptr;
    // Openers still running stay in the list, so a later call can collect them.
    reapChildren();
}

}  // namespace platform
