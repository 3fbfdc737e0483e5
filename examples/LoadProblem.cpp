/*
 * Composes one line, sends it to the log and to a text on the given screen, and returns the text
 * so that the caller can keep hold of it.
 */
#include "examples/LoadProblem.h"

#include "runtime/Trace.h"
#include "voruda/VorG.h"
#include "voruda/math/VorPoint.h"

namespace examples {

runtime::Ref<voruda::text::VorText> LoadProblem::show(voruda::VorState& screen,
                                                      const std::string& what,
                                                      const std::string& id,
                                                      const std::string& why,
                                                      const std::string& next) {
    const std::string line = what + " " + id + " cannot be loaded: " + why;
    // Logged first, so the warning is out even if making the text fails.
    runtime::Trace::trace(runtime::Value("Warning: " + line),
                          {"examples/LoadProblem.cpp", __LINE__, "LoadProblem", "show", {}});
    const double margin = 16;
    // In a 480 × 270 game the text starts at (16, 119) and is 448 wide, which leaves equal
    // margins.
    auto text = runtime::make<voruda::text::VorText>(
        margin, voruda::VorG::height / 2.0 - 16, voruda::VorG::width - 2 * margin,
        std::string(line + "\n\n" + next), 8);
    text->set_alignment(std::string("center"));
    text->scrollFactor->set(0, 0);
    screen.add(text);
    return text;
}

}  // namespace examples
