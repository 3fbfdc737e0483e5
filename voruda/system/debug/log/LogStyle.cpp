/*
 * Builds the records that describe how log messages look and what comes with them, and offers the
 * class to the runtime. The shared styles start as null references and exist only after
 * initStatics has run, so that call must come before their first use. Styles made by name go
 * through a factory that fills in omitted arguments, then through the same construct as those made
 * in C++.
 */
#include "voruda/system/debug/log/LogStyle.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::debug::log {

using runtime::Ref;

// Null until initStatics assigns them.
Ref<LogStyle> LogStyle::NORMAL;
Ref<LogStyle> LogStyle::WARNING;
Ref<LogStyle> LogStyle::ERROR;
Ref<LogStyle> LogStyle::NOTICE;
Ref<LogStyle> LogStyle::CONSOLE;

namespace {

const char* const kLogStyleBeep = "voruda/sounds/beep";

}  // namespace

void LogStyle::construct(const std::optional<std::string>& prefix_, const std::optional<std::string>& color_,
                         int32_t size_, bool bold_, bool italic_, bool underlined_,
                         const std::optional<std::string>& errorSound_, bool openConsole_,
                         const Ref<runtime::Function>& callbackFunction_) {
    // A missing prefix becomes an empty string and a missing colour becomes white, whereas a
    // missing sound stays absent, so "no sound" can be told from an empty name.
    prefix = prefix_.value_or("");
    color = color_.value_or("FFFFFF");
    size = size_;
    bold = bold_;
    italic = italic_;
    underlined = underlined_;
    errorSound = errorSound_;
    openConsole = openConsole_;
    callbackFunction = callbackFunction_;
}

// A second run puts new objects in the statics. Code that kept a reference from before still holds
// the old style, which no longer compares equal to the static.
void LogStyle::initStatics() {
    NORMAL = runtime::make<LogStyle>();
    // The three false values are bold, italic and underlined; they are spelled out only to reach
    // the sound and the console flag behind them. D9F85C is red 217, green 248, blue 92, a
    // yellowish green.
    WARNING = runtime::make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false, kLogStyleBeep, true);
    ERROR = runtime::make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false, kLogStyleBeep, true);
    // The arguments left out take their defaults: no sound, and the console stays closed.
    NOTICE = runtime::make<LogStyle>("[NOTICE] ", "5CF878", 12, false);
    // The greater-than sign as its HTML character reference, kept as these six characters.
    CONSOLE = runtime::make<LogStyle>("&#62; ", "5A96FA", 12, false);
}

runtime::ClassInfo& LogStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.log.LogStyle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<LogStyle>(i)
            .field("prefix", &LogStyle::prefix)
            .field("color", &LogStyle::color)
            .field("size", &LogStyle::size)
            .field("bold", &LogStyle::bold)
            .field("italic", &LogStyle::italic)
            .field("underlined", &LogStyle::underlined)
            .field("errorSound", &LogStyle::errorSound)
            .field("openConsole", &LogStyle::openConsole)
            .field("callbackFunction", &LogStyle::callbackFunction)
            .staticField("NORMAL", &LogStyle::NORMAL)
            .staticField("WARNING", &LogStyle::WARNING)
            .staticField("ERROR", &LogStyle::ERROR)
            .staticField("NOTICE", &LogStyle::NOTICE)
            .staticField("CONSOLE", &LogStyle::CONSOLE);
        // Every argument optional; an omitted size is 12.
        i.setFactory([](const runtime::Values& args) -> Ref<runtime::Object> {
            // The positions 0 to 8 follow the parameter order of construct and must change along
            // with it.
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(args, k); };
            // Read as an optional so that an omitted size, which becomes 12, differs from a given
            // 0, which stays 0.
            auto size = runtime::fromValue<std::optional<int32_t>>(arg(2));
            return runtime::make<LogStyle>(
                runtime::fromValue<std::optional<std::string>>(arg(0)),
                runtime::fromValue<std::optional<std::string>>(arg(1)), size.value_or(12),
                runtime::fromValue<bool>(arg(3)), runtime::fromValue<bool>(arg(4)), runtime::fromValue<bool>(arg(5)),
                runtime::fromValue<std::optional<std::string>>(arg(6)), runtime::fromValue<bool>(arg(7)),
                runtime::fromValue<Ref<runtime::Function>>(arg(8)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::log
