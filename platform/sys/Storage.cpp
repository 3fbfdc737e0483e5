/*
 * Works out where saved data goes and makes sure the folder exists. An override from the
 * environment wins; otherwise the per-user base folder is looked up in order, from environment
 * variables to the password database, and two package names are appended. Nothing is cached, so
 * each call reads the environment again and may create the folder again.
 */
#include "platform/sys/Storage.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Lib.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Error.h"

namespace platform::sys {

namespace {

// The size check keeps the root itself: "/data//" becomes "/data", while "/" stays "/".
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::optional<std::string> absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return std::nullopt;
    return withoutTrailingSeparator(value);
}

// The user's home folder by the password database.
std::optional<std::string> passwordHome() {
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // ERANGE means the entry's strings did not fit, so the call is repeated with twice the room.
    // Growth ends at 1 MiB: a 16384-byte buffer doubles at most six times.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || found->pw_dir[0] != '/') return std::nullopt;
    // pw_dir points into buffer, so the path has to be copied out before returning.
    return withoutTrailingSeparator(found->pw_dir);
}

}  // namespace

std::optional<std::string> Storage::dataHome() {
    if (auto xdg = absoluteVariable("XDG_DATA_HOME")) return xdg;
    std::optional<std::string> home = absoluteVariable("HOME");
    if (!home) home = passwordHome();
    if (!home) return std::nullopt;
    // A home of "/" is dropped to an empty string so that the result is "/.local/share" and not
    // "//.local/share".
    return (*home == "/" ? std::string() : *home) + "/.local/share";
}

std::string Storage::folder() {
    const char* override = std::getenv("VORUDA_STORAGE_DIR");
    std::string folder;
    if (override && *override) {
        folder = withoutTrailingSeparator(override);
    } else {
        std::optional<std::string> base = dataHome();
        if (!base)
            throw runtime::Error(
                "No storage folder: XDG_DATA_HOME and HOME are not absolute paths and the password database "
                "gives no home folder");
        const Lib::Package& p = Lib::package();
        folder = *base + "/" + (p.company.empty() ? "voruda" : p.company) + "/" + (p.file.empty() ? "voruda" : p.file);
    }
    FileSystem::createDirectory(folder);
    return folder;
}

}  // namespace platform::sys
