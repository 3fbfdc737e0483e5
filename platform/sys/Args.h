#pragma once

#include <string>
#include <vector>

namespace platform::sys {

// The program's command-line arguments and where its executable lies. The entry point hands
// over argc/argv once, before anything asks.
class Args {
public:
    static void set(int argc, const char* const* argv);
    static void set(std::vector<std::string> arguments);
    // The arguments after the program's name, as given.
    static const std::vector<std::string>& get();
    // Whether one whole argument equals `flag` exactly.
    static bool has(const std::string& flag);

    // The executable's full path, or the empty text when the system cannot tell.
    static std::string executablePath();
    // The folder that holds the executable, or the empty text when unknown.
    static std::string executableDir();

    static void reset();
};

}  // namespace platform::sys
