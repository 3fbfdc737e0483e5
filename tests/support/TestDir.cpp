/*
 * Creates a uniquely named folder for a test and returns its path, throwing when that can't be
 * done.
 */
#include "tests/support/TestDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testsupport {

std::string makeTestDir(const std::string& name) {
    const char* root = std::getenv("VORUDA_TEST_ROOT");
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / (name + "-XXXXXX")).string();
    // mkdtemp replaces the trailing X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create test folder " + pattern);
    return std::string(buf.data());
}

}  // namespace testsupport
