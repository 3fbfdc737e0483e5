/*
 * Rethrows the first stored error, emptying the slot beforehand so it goes on once.
 */
#include "voruda/util/VorOutsideCalls.h"

namespace voruda::util {

void VorOutsideCalls::finish() {
    if (first_) std::rethrow_exception(std::exchange(first_, nullptr));
}

}  // namespace voruda::util
