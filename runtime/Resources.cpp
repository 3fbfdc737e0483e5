/*
 * Keeps a process-wide table from names to byte blocks that it refers to but does not own.
 */
#include "runtime/Resources.h"

#include <map>

#include "runtime/Error.h"

namespace runtime {

namespace {

std::map<std::string, std::span<const unsigned char>>& table() {
    // Created on first use, so blocks can be registered during static initialisation in whatever
    // order the sources run.
    static std::map<std::string, std::span<const unsigned char>> t;
    return t;
}

}  // namespace

void Resources::add(const std::string& name, const unsigned char* data, std::size_t length) {
    // Stores only pointer and length, so the bytes must outlive the entry. Adding a name again
    // replaces its block.
    table()[name] = std::span<const unsigned char>(data, length);
}

bool Resources::has(const std::string& name) { return table().count(name) != 0; }

std::span<const unsigned char> Resources::find(const std::string& name, bool* found) {
    auto it = table().find(name);
    // Tells a missing name from a registered block of length zero.
    if (found) *found = it != table().end();
    return it == table().end() ? std::span<const unsigned char>() : it->second;
}

std::span<const unsigned char> Resources::require(const std::string& name) {
    bool found = false;
    auto bytes = find(name, &found);
    if (!found) throw Error("Resource not found: " + name);
    return bytes;
}

std::vector<std::string> Resources::names() {
    std::vector<std::string> out;
    for (const auto& e : table()) out.push_back(e.first);
    return out;
}

void Resources::reset() { table().clear(); }

}  // namespace runtime
