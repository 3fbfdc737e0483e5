#pragma once

#include "voruda/util/VorBaseSignal.h"

namespace voruda::util {

// The signal whose dispatch passes three arguments to each listener.
class VorSignal3 : public VorBaseSignal {
    RUNTIME_CLASS(VorSignal3)

public:
    // Binds `dispatch` to this signal's dispatch3.
    void construct();

    void dispatch3(runtime::Value value1, runtime::Value value2, runtime::Value value3);
};

}  // namespace voruda::util
