#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace game {

// One node of an interrogation script: a line of the interrogator or of the suspect, a choice
// between two or three actions, a punch or a table smash. The scene reads the fields directly;
// nothing changes a node once its scenario is built.
class DialogData : public runtime::Object {
    RUNTIME_CLASS(DialogData)

public:
    using Labels = std::vector<std::string>;

    // Node types.
    static constexpr int32_t CHOICE = 1;       // one button per label; button k leads to next[k]
    static constexpr int32_t TALK_PLAYER = 2;  // the interrogator's line, bottom panel
    static constexpr int32_t TALK_ENEMY = 3;   // the suspect's line, top panel
    static constexpr int32_t PUNCH = 4;        // the punch, then next[0]
    static constexpr int32_t SMASH = 5;        // the table smash, then next[0]

    // The arguments come in another order than the fields.
    void construct(std::string id, int32_t type, std::string text, Labels next,
                   std::optional<Labels> choice = std::nullopt);

    std::string text;  // empty on nodes that show no line
    int32_t type = 0;
    Labels next;                   // the ids that follow; a choice holds one per button
    std::optional<Labels> choice;  // the buttons' labels; absent on every other node
    std::string id;
};

}  // namespace game
