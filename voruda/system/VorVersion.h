#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace voruda::system {

// The engine's version record; prints as "VemoVoruda 4.2.1", with "@" and seven characters of
// `sha` when a build sets it.
class VorVersion : public runtime::Object {
    RUNTIME_CLASS(VorVersion)

public:
    void construct(int32_t major, int32_t minor, int32_t patch);

    std::string toString() const override;

    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;

    static std::string sha;
};

}  // namespace voruda::system
