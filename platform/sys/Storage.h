#pragma once

#include <string>

namespace platform::sys {

// The per-user folder where the program keeps its saved data: SDL's preference path
// ($XDG_DATA_HOME, or ~/.local/share, then the company, then the file) for the package
// information given to Lib::setPackage ("voruda" for either when it is not given). The
// environment variable VORUDA_STORAGE_DIR, when set and not empty, replaces it (tests point it
// at their own folder).
class Storage {
public:
    // The folder, created when missing, without a trailing separator. Fails with a
    // runtime::Error when no folder can be found or made.
    static std::string folder();
};

}  // namespace platform::sys
