#pragma once

namespace voruda {

// Something of a screen that holds input from one step to the next: a press of a button, a
// click the focus cursor holds, a hover tooltip shown. When a sub-state opens over its screen
// the screen ends it (VorState walks its members, groups within groups, and itself), and while
// covered the screen's members take no new input (VorState::inputCovered).
class IVorInputHolder {
public:
    virtual ~IVorInputHolder() = default;
    // Back to rest without the end the input would have had: a press without its click, a
    // held click let go of without one, a tooltip hidden.
    virtual void endInput() = 0;

protected:
    IVorInputHolder() = default;
    IVorInputHolder(const IVorInputHolder&) = default;
    IVorInputHolder& operator=(const IVorInputHolder&) = default;
};

}  // namespace voruda
