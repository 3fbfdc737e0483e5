#pragma once

#include "voruda/util/IVorDestroyable.h"

namespace voruda::util {

// A value that lives in the pool of its class between uses. `put` hands it back; a value that
// already sits in its pool (`_inPool`) ignores a second `put`.
class IVorPooled : public IVorDestroyable {
public:
    virtual void put() = 0;

    bool _inPool = false;
};

}  // namespace voruda::util
