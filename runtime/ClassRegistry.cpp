/*
 * Keeps two process-wide tables, one for classes and one for enumerations, from full name to
 * descriptor address. The find calls give null for an unknown name, and the require calls turn
 * that null into an Error. No lock guards the tables, so registration must not overlap lookups on
 * other threads.
 */
#include "runtime/ClassRegistry.h"

#include <map>

#include "runtime/ClassInfo.h"
#include "runtime/EnumInfo.h"
#include "runtime/Error.h"

namespace runtime {

namespace {

// Built on first use, so registration works even during static initialisation.
std::map<std::string, const ClassInfo*>& classes() {
    static std::map<std::string, const ClassInfo*> table;
    return table;
}

std::map<std::string, const EnumInfo*>& enums() {
    static std::map<std::string, const EnumInfo*> table;
    return table;
}

}  // namespace

// Keeps only the address, so the descriptor must outlive its entry; a repeated name replaces the
// earlier one.
void ClassRegistry::add(const ClassInfo& info) { classes()[info.name()] = &info; }
void ClassRegistry::addEnum(const EnumInfo& info) { enums()[info.name()] = &info; }

const ClassInfo* ClassRegistry::find(const std::string& name) {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second;
}

const ClassInfo& ClassRegistry::require(const std::string& name) {
    if (const ClassInfo* c = find(name)) return *c;
    throw Error("Class not found: " + name);
}

const EnumInfo* ClassRegistry::findEnum(const std::string& name) {
    auto it = enums().find(name);
    return it == enums().end() ? nullptr : it->second;
}

const EnumInfo& ClassRegistry::requireEnum(const std::string& name) {
    if (const EnumInfo* e = findEnum(name)) return *e;
    throw Error("Enum not found: " + name);
}

std::vector<std::string> ClassRegistry::classNames() {
    std::vector<std::string> out;
    // The map yields names sorted, not in registration order.
    for (const auto& [name, info] : classes()) out.push_back(name);
    return out;
}

void ClassRegistry::reset() {
    classes().clear();
    enums().clear();
}

}  // namespace runtime
