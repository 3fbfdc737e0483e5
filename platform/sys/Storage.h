#pragma once

#include <string>

namespace platform::sys {

// The per-user folder where the program keeps its saved data, named after the company and the
// file given to the package information (Lib.setPackage). The environment variable
// VORUDA_STORAGE_DIR, when set and not empty, replaces it (tests point it at their own folder).
class Storage {
public:
    static void setPackage(const std::string& company, const std::string& file);
    // The folder, created when missing, without a trailing separator. Fails with a
    // runtime::Error when no folder can be found or made.
    static std::string folder();
    static void reset();
};

}  // namespace platform::sys
