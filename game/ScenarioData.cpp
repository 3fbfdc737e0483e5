/*
 * Finds a case's nodes by id with a linear scan and describes the class to the runtime, building
 * that description once, on first use.
 */
#include "game/ScenarioData.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ThrownValue.h"

namespace game {

void ScenarioData::construct() {
    level = 1;
}

int32_t ScenarioData::getIndex(const std::string& id) const {
    // Empty slots are skipped rather than dereferenced, and a gap does not shift the index
    // returned for later nodes.
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i] && array[i]->id == id) return static_cast<int32_t>(i);
    throw runtime::ThrownValue("no id:" + id);
}

runtime::ClassInfo& ScenarioData::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.ScenarioData", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<ScenarioData>(i)
            .field("array", &ScenarioData::array)
            .field("level", &ScenarioData::level)
            .method("getIndex", &ScenarioData::getIndex)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
