#pragma once

#include <exception>
#include <functional>
#include <string>

#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace platform {

namespace events {
class EventDispatcher;
}

// The two ways an error ends the program.
// - An error escaping the handler of a platform event (a frame, input, focus, resize or timer
//   event) is first dispatched as "uncaughtError" on `uncaughtErrorEvents()`; unless a
//   listener prevents its default, its text and call stack go to the error stream and the
//   process exits with 1.
// - An error reaching the outermost handler (`runMain`) is shown in a message box titled
//   "Error" (the error stream where no display exists) and the process exits with -1.
// The exit function, the error stream and the message box are replaceable for tests; when a
// replaced exit function returns, the program simply goes on.
class Failure {
public:
    using ExitFunction = std::function<void(int)>;
    using ErrorStream = std::function<void(const std::string&)>;
    using MessageBoxFunction = std::function<bool(const std::string& title, const std::string& text)>;

    static constexpr int kUncaughtExitCode = 1;
    static constexpr int kMainExitCode = -1;

    // Runs a platform event handler; an escaping error takes the uncaught-error path. What the
    // handler lets go of is freed when it returns (runtime::DeferredRelease). Returns
    // whether the handler finished without an error.
    static bool guard(const std::function<void()>& handler);
    // The uncaught-error path for an error already caught.
    static void reportUncaught(std::exception_ptr error);

    // The outermost handler around the program's main routine. Returns 0, or -1 after a
    // failure when the exit function returns.
    static int runMain(const std::function<void()>& main);

    static events::EventDispatcher& uncaughtErrorEvents();

    // What a caught error says: the thrown value, its text and its call stack.
    struct Described {
        runtime::Value value;
        std::string text;
        std::string stack;
    };
    static Described describe(std::exception_ptr error);

    static void setExitFunction(ExitFunction exit);
    static void setErrorStream(ErrorStream stream);
    static void setMessageBox(MessageBoxFunction box);
    static void exit(int code);
    static void writeError(const std::string& text);
    // Back to the real exit, the standard error stream, the system's message box and a fresh
    // uncaught-error dispatcher.
    static void reset();
};

}  // namespace platform
