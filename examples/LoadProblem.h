#pragma once

#include <string>

#include "runtime/Ref.h"
#include "voruda/VorState.h"
#include "voruda/text/VorText.h"

namespace examples {

// A file the example cannot load, told as a game should tell it: a warning in the log that
// names the file and says why, and the same words on the screen, where the program goes on.
class LoadProblem {
public:
    // Logs "Warning: <what> <id> cannot be loaded: <why>" and adds that line, with `next` (what
    // the player can do now) below it, to the screen as a text fixed to the middle of the view.
    static runtime::Ref<voruda::text::VorText> show(voruda::VorState& screen,
                                                    const std::string& what,
                                                    const std::string& id,
                                                    const std::string& why,
                                                    const std::string& next);
};

}  // namespace examples
