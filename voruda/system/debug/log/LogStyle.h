#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::system::debug::log {

// How one kind of debugger log message is presented: prefix, colour (six hexadecimal digits,
// RRGGBB), size, emphasis, a sound, whether the console opens, and a callback. A plain record:
// the engine's log front end takes a style and ignores it. The five statics are shared, so a
// change to one of their fields is seen by every later user.
class LogStyle : public runtime::Object {
    RUNTIME_CLASS(LogStyle)

public:
    // A null prefix or colour takes its default; nothing is checked.
    void construct(const std::optional<std::string>& prefix = std::nullopt,
                   const std::optional<std::string>& color = std::nullopt, int32_t size = 12, bool bold = false,
                   bool italic = false, bool underlined = false,
                   const std::optional<std::string>& errorSound = std::nullopt, bool openConsole = false,
                   const runtime::Ref<runtime::Function>& callbackFunction = nullptr);

    // Makes the five statics, in the order NORMAL, WARNING, ERROR, NOTICE, CONSOLE.
    static void initStatics();
    // For test fixtures: the five statics made again.
    static void reset() { initStatics(); }

    std::string prefix;
    std::string color = "FFFFFF";
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    std::optional<std::string> errorSound;
    bool openConsole = false;
    util::VorCallbackSlot<runtime::Function> callbackFunction;

    static runtime::Ref<LogStyle> NORMAL;
    static runtime::Ref<LogStyle> WARNING;
    static runtime::Ref<LogStyle> ERROR;
    static runtime::Ref<LogStyle> NOTICE;
    static runtime::Ref<LogStyle> CONSOLE;
};

}  // namespace voruda::system::debug::log
