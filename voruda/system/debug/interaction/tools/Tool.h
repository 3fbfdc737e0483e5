#pragma once

#include <string>

#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace platform::display {
class BitmapData;
}
namespace voruda::system::ui {
class VorSystemButton;
}
namespace voruda::system::debug::interaction {
class Interaction;
}

namespace voruda::system::debug::interaction::tools {

// The base of the interaction overlay's tools. A tool reads the overlay's pointer, keys and
// selection and acts on the selected objects; only its button joins the display list. The
// overlay is held weakly: it owns its tools.
class Tool : public platform::display::Sprite, public util::IVorDestroyable {
    RUNTIME_CLASS(Tool)

public:
    void construct();

    virtual runtime::Ref<Tool> init(const runtime::Ref<Interaction>& brain);
    virtual void update() {}
    virtual void activate() {}
    void draw() {}
    void deactivate() {}
    // Frees nothing.
    void destroy() override {}
    // The overlay's active tool, with the overlay window visible.
    bool isActive();
    // The button shows an icon made by class with (0, 0); it starts toggled (dimmed).
    void setButton(const runtime::ClassInfo* iconClass);
    // Registers the image under the tool's name as it stands now.
    void setCursor(const runtime::Ref<platform::display::BitmapData>& image);
    void onButtonClicked();
    const std::string& getName() const { return _name; }

    runtime::Ref<ui::VorSystemButton> button;
    runtime::Ref<platform::display::BitmapData> cursor;
    std::string _name = "(Unknown tool)";
    runtime::WeakRef<Interaction> _brain;

protected:
    runtime::Ref<Interaction> brain() const { return _brain.lock(); }
};

}  // namespace voruda::system::debug::interaction::tools
