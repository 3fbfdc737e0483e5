#pragma once

#include <optional>

#include "runtime/DeferredRelease.h"

namespace testsupport {

// Keeps the release of objects waiting across a test's body, as a platform event does across
// its handlers, so a test that calls `update`, `draw` or a widget's handler itself has what those
// let go of freed only when the body ends (or at the end of a frame or event it drives). A
// fixture opens it last in SetUp and closes it first in TearDown.
class BodyDeferral {
public:
    void open() { body_.emplace(); }
    void close() { body_.reset(); }

private:
    std::optional<runtime::DeferredRelease::Body> body_;
};

}  // namespace testsupport
