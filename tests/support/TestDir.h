#pragma once

#include <string>

namespace testsupport {

// A fresh folder for one test's files, under $VORUDA_TEST_ROOT (or the system's temporary
// folder), so parallel test runs never collide.
std::string makeTestDir(const std::string& name);

}  // namespace testsupport
