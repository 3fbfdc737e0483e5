#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace runtime {

// The table of named byte blocks built into the program (embedded asset files). The build
// generates a source that registers each block at start-up.
class Resources {
public:
    static void add(const std::string& name, const unsigned char* data, std::size_t length);
    static bool has(const std::string& name);
    // The bytes of an entry, or an empty span with `found` false for a name it does not hold.
    static std::span<const unsigned char> find(const std::string& name, bool* found = nullptr);
    // Like find, but a missing name is an error ("Resource not found: " + name).
    static std::span<const unsigned char> require(const std::string& name);
    static std::vector<std::string> names();
    static void reset();
};

}  // namespace runtime
