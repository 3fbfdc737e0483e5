#include "platform/sys/Storage.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/sys/FileSystem.h"
#include "runtime/Error.h"

namespace platform::sys {

namespace {

struct Package {
    std::string company;
    std::string file;
};

Package& package() {
    static Package p;
    return p;
}

std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// SDL's preference path: $XDG_DATA_HOME (or ~/.local/share) / company / file, made on demand.
std::string preferencePath() {
    const Package& p = package();
    std::string company = p.company.empty() ? "voruda" : p.company;
    std::string file = p.file.empty() ? "voruda" : p.file;
    char* path = SDL_GetPrefPath(company.c_str(), file.c_str());
    if (!path) throw runtime::Error(std::string("No storage folder: ") + SDL_GetError());
    std::string result(path);
    SDL_free(path);
    return withoutTrailingSeparator(result);
}

}  // namespace

void Storage::setPackage(const std::string& company, const std::string& file) {
    package() = {company, file};
}

std::string Storage::folder() {
    const char* override = std::getenv("VORUDA_STORAGE_DIR");
    std::string folder = override && *override ? withoutTrailingSeparator(override) : preferencePath();
    FileSystem::createDirectory(folder);
    return folder;
}

void Storage::reset() { package() = {}; }

}  // namespace platform::sys
