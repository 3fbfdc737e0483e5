/*
 * Looks up a field by name; a missing one reads as null.
 */
#include "runtime/AnonObject.h"

namespace runtime {

Value AnonObject::get(const std::string& name) const {
    const Value* v = fields.find(name);
    return v ? *v : Value();
}

}  // namespace runtime
