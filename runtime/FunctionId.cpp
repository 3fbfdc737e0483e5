/*
 * Numbers identities from 1; ids from of() keep serial 0.
 */
#include "runtime/FunctionId.h"

namespace runtime {

FunctionId FunctionId::unique() {
    static std::uint64_t next = 0;
    FunctionId id;
    id.serial_ = ++next;
    return id;
}

}  // namespace runtime
