#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/DialogData.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace game {

// One case: its nodes in script order (index 0 starts the scene) and its case number. A case's
// script is a subclass that fills `array` in its construct.
class ScenarioData : public runtime::Object {
    RUNTIME_CLASS(ScenarioData)

public:
    // Sets the level to 1; the nodes are left to the subclass.
    void construct();

    // The index of the first node whose id equals `id` exactly (letter case and blanks
    // included). Throws the text "no id:" followed by the id when no node has it.
    int32_t getIndex(const std::string& id) const;

    std::vector<runtime::Ref<DialogData>> array;
    int32_t level = 0;
};

}  // namespace game
