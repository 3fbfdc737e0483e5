#pragma once

#include "voruda/util/VorBaseSignal.h"

namespace voruda::util {

// The signal whose dispatch passes two arguments to each listener.
class VorSignal2 : public VorBaseSignal {
    RUNTIME_CLASS(VorSignal2)

public:
    // Binds `dispatch` to this signal's dispatch2.
    void construct();

    void dispatch2(runtime::Value value1, runtime::Value value2);
};

}  // namespace voruda::util
