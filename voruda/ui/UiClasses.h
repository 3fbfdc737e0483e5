#pragma once

namespace voruda::ui {

// Names the engine's buttons and their events in the class registry.
void registerUiClasses();

}  // namespace voruda::ui
