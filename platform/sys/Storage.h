#pragma once

#include <optional>
#include <string>

namespace platform::sys {

// The per-user folder where the program keeps its saved data: the per-user data folder
// (dataHome), then the company, then the file of the package information given to
// Lib::setPackage ("voruda" for either when it is not given). The environment variable
// VORUDA_STORAGE_DIR, when set and not empty, replaces it (tests point it at their own folder).
class Storage {
public:
    // The folder, created when missing, without a trailing separator. Fails with a
    // runtime::Error naming the folder and the system's reason when it cannot be found or made.
    static std::string folder();
    // The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
    // $HOME/.local/share when $HOME is absolute, else the home folder the password database
    // gives for the user, followed by .local/share. Nothing when none of these is absolute: an
    // empty or relative value never puts the saves at the root or in the working directory.
    static std::optional<std::string> dataHome();
};

}  // namespace platform::sys
