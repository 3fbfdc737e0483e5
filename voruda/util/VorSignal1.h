#pragma once

#include "voruda/util/VorBaseSignal.h"

namespace voruda::util {

// The signal whose dispatch passes one argument to each listener.
class VorSignal1 : public VorBaseSignal {
    RUNTIME_CLASS(VorSignal1)

public:
    // Binds `dispatch` to this signal's dispatch1.
    void construct();

    void dispatch1(runtime::Value value1);
};

}  // namespace voruda::util
