#pragma once

#include "voruda/VorSubState.h"

namespace examples {

// The maze's pause: a sub-state over the maze, which keeps drawing beneath it but stops
// updating, with a dimmed background and one line of text. P closes it again.
class PauseSubState : public voruda::VorSubState {
    RUNTIME_CLASS(PauseSubState)

public:
    void construct();
    void create() override;
    void update(double elapsed) override;

    bool armed = false;
};

}  // namespace examples
