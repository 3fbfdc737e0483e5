/*
 * Turns any caught exception into a value, a text and a stack, then reports it and ends the
 * process. `guard` wraps single event handlers and hands errors to `reportUncaught`, where
 * listeners may stop the exit; `runMain` wraps the whole program and offers no such veto. Both
 * finish through `exit`, which along with the output functions consults one shared state of
 * replaceable hooks.
 */
#include "platform/Failure.h"

#include <cstdlib>
#include <iostream>

#include "platform/MessageBox.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "runtime/DeferredRelease.h"
#include "runtime/Exception.h"
#include "runtime/ThrownValue.h"

namespace platform {

namespace {

// An empty function here means the real behaviour: process exit, standard error or the system
// message box.
struct State {
    Failure::ExitFunction exit;
    Failure::ErrorStream stream;
    Failure::MessageBoxFunction box;
    runtime::Ref<events::EventDispatcher> uncaught;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

Failure::Described Failure::describe(std::exception_ptr error) {
    Described d;
    try {
        // Rethrowing is the only way to learn the type behind an exception_ptr. A null pointer is
        // not allowed here.
        std::rethrow_exception(error);
    } catch (const runtime::ThrownValue& e) {
        d.value = e.value();
        d.text = e.text();
        d.stack = e.stackText();
    } catch (const runtime::Exception& e) {
        d.text = e.text();
        d.value = d.text;
        d.stack = e.stackText();
    } catch (const std::exception& e) {
        // Standard exceptions carry no call stack, so `stack` stays empty here and in the branch
        // below.
        d.text = e.what();
        d.value = d.text;
    } catch (...) {
        d.text = "unknown error";
        d.value = d.text;
    }
    return d;
}

bool Failure::guard(const std::function<void()>& handler) {
    // Every platform event runs here: what its handlers let go of is freed when it ends.
    const runtime::DeferredRelease::Call call;
    try {
        handler();
        return true;
    } catch (...) {
        // Reported inside the scope of `call`, so what the error listeners let go of is also held
        // until this function ends.
        reportUncaught(std::current_exception());
        return false;
    }
}

void Failure::reportUncaught(std::exception_ptr error) {
    Described d = describe(error);
    bool prevented = false;
    try {
        auto event = runtime::make<events::UncaughtErrorEvent>(d.value, d.text, d.stack);
        // A false result means a listener prevented the default. If a listener throws, `prevented`
        // keeps its false and the original error is still written.
        prevented = !uncaughtErrorEvents().dispatchEvent(*event);
    } catch (...) {
        // A failing uncaught-error listener must not hide the original error.
    }
    if (prevented) return;
    std::string out = d.text + "\n" + d.stack;
    // `out` holds at least the newline added above, so `back()` is valid even with an empty text
    // and stack. "boom" without a stack is already "boom\n" and gets no second newline.
    if (out.back() != '\n') out += "\n";
    writeError(out);
    exit(kUncaughtExitCode);
}

int Failure::runMain(const std::function<void()>& main) {
    try {
        main();
        return 0;
    } catch (...) {
        Described d = describe(std::current_exception());
        bool shown = false;
        try {
            const MessageBoxFunction box = state().box;
            shown = box ? box("Error", d.text) : MessageBox::showError("Error", d.text);
        } catch (...) {
        }
        // Reached with `shown` false when the box reports failure or throws, so the text goes to
        // the error stream instead.
        if (!shown) writeError(d.text + "\n");
        exit(kMainExitCode);
        return kMainExitCode;
    }
}

events::EventDispatcher& Failure::uncaughtErrorEvents() {
    auto& s = state();
    // Created on first use. The state owns the dispatcher, so a reference kept across `reset` may
    // dangle and its listeners are no longer called.
    if (!s.uncaught) s.uncaught = runtime::make<events::EventDispatcher>();
    return *s.uncaught;
}

void Failure::setExitFunction(ExitFunction exit) { state().exit = std::move(exit); }
void Failure::setErrorStream(ErrorStream stream) { state().stream = std::move(stream); }
void Failure::setMessageBox(MessageBoxFunction box) { state().box = std::move(box); }

void Failure::exit(int code) {
    // Held copies: the function may set another.
    if (const ExitFunction held = state().exit) {
        held(code);
        return;
    }
    std::cerr.flush();
    // `std::exit` destroys static objects but does not unwind the stack, so callers' locals are
    // not destroyed. On POSIX systems a parent process sees code -1 as 255.
    std::exit(code);
}

void Failure::writeError(const std::string& text) {
    if (const ErrorStream held = state().stream) {
        held(text);
        return;
    }
    std::cerr << text;
    std::cerr.flush();
}

void Failure::reset() { state() = State{}; }

}  // namespace platform
