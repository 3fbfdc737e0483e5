/*
 * Keeps one process-wide argument list, which either set replaces whole and has searches linearly,
 * and finds the executable through Linux's /proc without touching that list.
 */
#include "platform/sys/Args.h"

#include <algorithm>
#include <filesystem>

namespace platform::sys {

namespace {

std::vector<std::string>& arguments() {
    static std::vector<std::string> args;
    return args;
}

}  // namespace

void Args::set(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name; a null entry becomes empty text, because a
    // std::string must not be built from a null pointer.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    set(std::move(args));
}

void Args::set(std::vector<std::string> args) { arguments() = std::move(args); }

// The reference shows later changes by set and reset.
const std::vector<std::string>& Args::get() { return arguments(); }

bool Args::has(const std::string& flag) {
    const auto& args = arguments();
    return std::find(args.begin(), args.end(), flag) != args.end();
}

std::string Args::executablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string Args::executableDir() {
    std::string path = executablePath();
    if (path.empty()) return {};
    return std::filesystem::path(path).parent_path().string();
}

void Args::reset() { arguments().clear(); }

}  // namespace platform::sys
