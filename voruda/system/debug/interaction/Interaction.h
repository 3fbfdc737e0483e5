#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/system/debug/Window.h"

namespace platform::display {
class Graphics;
}
namespace platform::events {
class KeyboardEvent;
}
namespace voruda::input {
class VorPointer;
}
namespace voruda::math {
class VorPoint;
}
namespace voruda::system::debug::interaction::tools {
class Tool;
}

namespace voruda::system::debug::interaction {

// The debugger's "Tools" window and the machinery behind it: it turns the stage's own mouse and
// key events (not the engine's input managers) into a per-update pointer and key state for its
// tools, owns the tools and the selection they act on, shows the active tool's cursor image and
// outlines the selection when the engine renders by blitting. It works only while the debugger
// is shown and its window is visible. Destroying it empties the selection first: the selected
// game objects live on.
class Interaction : public Window {
    RUNTIME_CLASS(Interaction)

public:
    void construct(const runtime::Ref<platform::display::Sprite>& container);

    void handleDebuggerVisibilityChanged();
    void updateMouse(platform::events::MouseEvent& event);
    // Tool buttons and the other engine buttons are ignored.
    void handleMouseClick(platform::events::MouseEvent& event);
    void handleMouseInDebugger(platform::events::MouseEvent& event);
    void handleKeyEvent(platform::events::KeyboardEvent& event);
    void addTool(const runtime::Ref<tools::Tool>& tool);
    void destroy() override;
    bool isActive();
    void update() override;
    void postDraw();
    // The shared drawing surface when blitting, cleared; null with the tile renderer.
    runtime::Ref<platform::display::Graphics> getDebugGraphics();
    void drawItemsSelection();
    runtime::Ref<tools::Tool> getTool(const runtime::ClassInfo* toolClass);
    void toggleVisible() override;
    // A null image registers nothing; a name given twice gets a second sprite.
    void registerCustomCursor(const std::string& name, const runtime::Ref<platform::display::BitmapData>& image);
    void updateCustomCursors();
    void saveSystemCursorInfo();
    void restoreSystemCursor();
    // The same tool again switches it off.
    void setActiveTool(const runtime::Ref<tools::Tool>& tool);
    void setSystemCursorVisibility(bool value);
    void setToolsCursorVisibility(bool value);
    void clearSelection();
    // A key-down arrived since the last update that ran.
    bool keyPressed(int32_t key);
    // The second update after the key's release, and only that one.
    bool keyJustPressed(int32_t key);

    runtime::Ref<tools::Tool> activeTool;
    runtime::Ref<group::VorTypedGroup> selectedItems;
    runtime::Ref<math::VorPoint> vorudaPointer;
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;
    // The debugger's container, the overlay's parent: held weakly.
    runtime::WeakRef<platform::display::Sprite> _container;
    runtime::Ref<platform::display::Sprite> _customCursor;
    std::vector<runtime::Ref<tools::Tool>> _tools;
    int32_t _turn = 2;
    std::shared_ptr<std::map<int32_t, int32_t>> _keysDown;
    std::shared_ptr<std::map<int32_t, int32_t>> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    bool _debuggerInteraction = false;
    runtime::Ref<input::VorPointer> _vorudaPointer;

private:
    runtime::Ref<runtime::Function> postDrawListener();
    runtime::Ref<runtime::Function> visibilityListener();
    bool debuggerVisible() const;

    // The stage the five listeners were added to.
    runtime::WeakRef<platform::display::Stage> _keyStage;
};

}  // namespace voruda::system::debug::interaction
