#pragma once

#include "voruda/util/VorBaseSignal.h"

namespace voruda::util {

// The signal whose dispatch passes no arguments to each listener.
class VorSignal0 : public VorBaseSignal {
    RUNTIME_CLASS(VorSignal0)

public:
    // Binds `dispatch` to this signal's dispatch0.
    void construct();

    void dispatch0();
};

}  // namespace voruda::util
