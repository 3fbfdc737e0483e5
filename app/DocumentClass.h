#pragma once

#include "app/Main.h"

namespace app {

// The document root's class: a `Main` whose stage is always the platform's stage (the root
// sprite's), also before it joins the display list, so the game object made in its
// constructor finds the stage. By name, "get_stage" is that getter as a function value.
class DocumentClass : public Main {
    RUNTIME_CLASS(DocumentClass)
public:
    runtime::Ref<platform::display::Stage> get_stage() override;
};

}  // namespace app
