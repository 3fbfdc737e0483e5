#pragma once

#include "voruda/util/VorBaseSignal.h"

namespace voruda::util {

// The signal whose dispatch passes four arguments to each listener.
class VorSignal4 : public VorBaseSignal {
    RUNTIME_CLASS(VorSignal4)

public:
    // Binds `dispatch` to this signal's dispatch4.
    void construct();

    void dispatch4(runtime::Value value1, runtime::Value value2, runtime::Value value3, runtime::Value value4);
};

}  // namespace voruda::util
