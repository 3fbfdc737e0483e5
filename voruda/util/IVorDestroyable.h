#pragma once

namespace voruda::util {

// Everything that can release what it holds. `destroy` may run more than once and leaves the
// object callable; it never returns the object to a pool.
class IVorDestroyable {
public:
    virtual ~IVorDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace voruda::util
