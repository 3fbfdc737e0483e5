#include "platform/sys/Storage.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Lib.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Error.h"

namespace platform::sys {

namespace {

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// SDL's preference path: $XDG_DATA_HOME (or ~/.local/share) / company / file, made on demand.
std::string preferencePath() {
    const Lib::Package& p = Lib::package();
    std::string company = p.company.empty() ? "voruda" : p.company;
    std::string file = p.file.empty() ? "voruda" : p.file;
    char* path = SDL_GetPrefPath(company.c_str(), file.c_str());
    if (!path) throw runtime::Error(std::string("No storage folder: ") + SDL_GetError());
    std::string result(path);
    SDL_free(path);
    return withoutTrailingSeparator(result);
}

}  // namespace

std::string Storage::folder() {
    const char* override = std::getenv("VORUDA_STORAGE_DIR");
    std::string folder = override && *override ? withoutTrailingSeparator(override) : preferencePath();
    FileSystem::createDirectory(folder);
    return folder;
}

}  // namespace platform::sys
