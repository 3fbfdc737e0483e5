#pragma once

namespace game {

// Adds the by-name descriptors of the game's classes to runtime::ClassRegistry. The start-up
// sequence calls it once, after the engine's and the toolkit's classes; safe to call again.
void registerGameClasses();

}  // namespace game
