#pragma once

#include <string>
#include <vector>

namespace runtime {

class ClassInfo;
class EnumInfo;

// Classes and enumerations reachable by their full dotted name. Filled by the explicit start-up
// sequence; `reset` empties it for test fixtures.
class ClassRegistry {
public:
    static void add(const ClassInfo& info);
    static void addEnum(const EnumInfo& info);
    static const ClassInfo* find(const std::string& name);
    static const ClassInfo& require(const std::string& name);  // throws Error when absent
    static const EnumInfo* findEnum(const std::string& name);
    static const EnumInfo& requireEnum(const std::string& name);
    static std::vector<std::string> classNames();
    static void reset();
};

}  // namespace runtime
