#pragma once

#include "game/ScenarioData.h"

namespace game {

// Case one: the shaman Gorrivan of Brennoc Village questioned about the death of Mirela Tosk in
// the forest north of his village. 67 nodes; the scene starts at "Intro 1". "S6" and "P5" name
// the ids "CB" and "CK", which no node has: both nodes always end the interrogation first.
// "ENDING7" is the soft ending's report, not a node.
class Scenario1En : public ScenarioData {
    RUNTIME_CLASS(Scenario1En)

public:
    void construct();
};

}  // namespace game
