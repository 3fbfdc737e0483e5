#pragma once

#include <functional>

namespace testsupport {

// A clock that only moves when told, in milliseconds. Install `function()` wherever a
// replaceable clock is taken (e.g. platform::Loop::setClock); the clock must outlive that use.
class FakeClock {
public:
    double now = 0;

    void advance(double milliseconds) { now += milliseconds; }
    std::function<double()> function() {
        return [this] { return now; };
    }
};

}  // namespace testsupport
