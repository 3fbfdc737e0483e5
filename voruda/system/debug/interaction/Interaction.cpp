/*
 * Collects mouse and key events from the stage as a pointer position, button flags and per-key
 * turn numbers, which the tools read when update runs them. The turn counter and the one-shot
 * flags move on only after the tools have run, so what arrives between two updates is seen by the
 * next one. setActiveTool decides which tool is on and hands the cursor over between the system
 * and the tool's image. postDraw, called through an engine signal, lets the tools draw and then
 * outlines the selected objects. construct attaches the listeners and destroy takes them off
 * again.
 */
#include "voruda/system/debug/interaction/Interaction.h"

#include <algorithm>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/input/VorPointer.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/debug/GraphicInteractive.h"
#include "voruda/system/debug/interaction/tools/Eraser.h"
#include "voruda/system/debug/interaction/tools/Mover.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"
#include "voruda/system/debug/interaction/tools/Tool.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/system/ui/VorSystemButton.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSpriteUtil.h"

namespace voruda::system::debug::interaction {

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::Sprite;
using platform::events::KeyboardEvent;
using platform::events::MouseEvent;
using runtime::Ref;

namespace {

constexpr double kInteractionButtonStep = 20;
constexpr double kInteractionMinWidth = 55;
constexpr double kInteractionHeight = 35;

// Gives the turn stored for a key, or 0 when the key has no entry or the map is already gone.
int32_t interactionTurnOf(const std::shared_ptr<std::map<int32_t, int32_t>>& keys, int32_t key) {
    if (!keys) return 0;
    auto it = keys->find(key);
    return it == keys->end() ? 0 : it->second;
}

}  // namespace

void Interaction::construct(const Ref<Sprite>& container) {
    _vorudaPointer = runtime::make<input::VorPointer>();
    _debuggerInteraction = false;
    _keysUp = std::make_shared<std::map<int32_t, int32_t>>();
    _keysDown = std::make_shared<std::map<int32_t, int32_t>>();
    // Starting at 2 keeps the 0 of an unrecorded key out of both key tests: 0 is neither the
    // current turn nor the one just before it.
    _turn = 2;
    _tools.clear();
    pointerJustPressed = pointerJustReleased = pointerPressed = false;
    vorudaPointer = runtime::make<math::VorPoint>(0, 0);
    selectedItems = runtime::make<group::VorTypedGroup>();
    // What hiding the overlay gives back: the game's mouse as the overlay found it.
    saveSystemCursorInfo();

    Window::construct("Tools", runtime::make<GraphicInteractive>(0, 0), 40, 25, false, std::nullopt);
    reposition(2, 100);

    _container = container;
    _customCursor = runtime::make<Sprite>();
    _customCursor->set_mouseEnabled(false);
    if (container) container->addChild(_customCursor);

    // The cursor sprite has to exist by now, because registerCustomCursor does nothing without it
    // and addTool runs each tool's init. The order of these calls is also the order in which the
    // tools update, draw and line up their buttons.
    addTool(runtime::make<tools::Pointer>());
    addTool(runtime::make<tools::Mover>());
    addTool(runtime::make<tools::Eraser>());

    if (VorG::signals && VorG::signals->postDraw) VorG::signals->postDraw->add(postDrawListener());
    if (VorG::debugger && VorG::debugger->visibilityChanged)
        VorG::debugger->visibilityChanged->add(visibilityListener());

    if (auto stage = VorG::get_stage()) {
        stage->addEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_MOVE, this, &Interaction::updateMouse);
        stage->addEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_DOWN, this, &Interaction::handleMouseClick);
        stage->addEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_UP, this, &Interaction::handleMouseClick);
        stage->addEventListener<Interaction, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this,
                                                            &Interaction::handleKeyEvent);
        stage->addEventListener<Interaction, KeyboardEvent>(KeyboardEvent::KEY_UP, this,
                                                            &Interaction::handleKeyEvent);
        // Remembered so that destroy detaches from this very stage, even if get_stage returns
        // another one by then.
        _keyStage = stage;
    }
    if (container) {
        container->addEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_OVER, this,
                                                             &Interaction::handleMouseInDebugger);
        container->addEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_OUT, this,
                                                             &Interaction::handleMouseInDebugger);
    }
}

// construct and destroy both get the listener here, so the one added and the one removed are built
// from the same object, method and name.
Ref<runtime::Function> Interaction::postDrawListener() {
    return runtime::methodOf(selfAs<Interaction>(), &Interaction::postDraw, "postDraw");
}

Ref<runtime::Function> Interaction::visibilityListener() {
    return runtime::methodOf(selfAs<Interaction>(), &Interaction::handleDebuggerVisibilityChanged,
                             "handleDebuggerVisibilityChanged");
}

bool Interaction::debuggerVisible() const { return VorG::debugger && VorG::debugger->visible; }

// The visibility is read from the debugger and not passed in, so the signal has to fire after the
// flag has changed.
void Interaction::handleDebuggerVisibilityChanged() {
    if (debuggerVisible()) {
        saveSystemCursorInfo();
    } else {
        restoreSystemCursor();
    }
}

void Interaction::updateMouse(MouseEvent& event) {
    double offsetX = 0;
    double offsetY = 0;
    double scaleX = 1;
    double scaleY = 1;
    // Without a scale mode both factors stay 1, which leaves the divisions below without effect.
    if (VorG::scaleMode && VorG::scaleMode->scale) {
        scaleX = VorG::scaleMode->scale->x;
        scaleY = VorG::scaleMode->scale->y;
    }
    // Half the cursor's size, divided by the game's scale, is added to both the image's and the
    // tools' position. A cursor 16 wide at scale 2 gives 16 / 2 * 0.5 = 4. Without an active tool
    // or a cursor the offset is 0.
    if (activeTool && activeTool->cursor) {
        offsetX = activeTool->cursor->get_width() / scaleX * 0.5;
        offsetY = activeTool->cursor->get_height() / scaleY * 0.5;
    }
    if (_customCursor) {
        _customCursor->set_x(event.stageX + offsetX);
        _customCursor->set_y(event.stageY + offsetY);
    }
    // The pointer divides by the game's scale and truncates itself.
    _vorudaPointer->setGlobalScreenPositionUnsafe(event.stageX, event.stageY);
    // The order counts: the new screen position goes in first, then the positions are updated, and
    // only then are x and y read for the tools.
    _vorudaPointer->updatePositions();
    if (vorudaPointer) {
        vorudaPointer->set_x(_vorudaPointer->x + offsetX);
        vorudaPointer->set_y(_vorudaPointer->y + offsetY);
    }
}

void Interaction::handleMouseClick(MouseEvent& event) {
    if (dynamic_cast<ui::VorSystemButton*>(event.get_target())) return;
    // Each event sets both one-shot flags, so a press and a release between two updates leave only
    // pointerJustReleased set. pointerPressed is different: it lasts across updates until a
    // release arrives.
    pointerJustPressed = event.type == MouseEvent::MOUSE_DOWN;
    pointerJustReleased = event.type == MouseEvent::MOUSE_UP;
    if (pointerJustPressed) pointerPressed = true;
    if (pointerJustReleased) pointerPressed = false;
}

// Records whether the mouse is over the debugger's container, where updateCustomCursors brings the
// system cursor back. While the overlay is inactive the flag keeps its value and the event travels
// on.
void Interaction::handleMouseInDebugger(MouseEvent& event) {
    if (!isActive()) return;
    if (event.type == MouseEvent::MOUSE_OVER) {
        _debuggerInteraction = true;
    } else if (event.type == MouseEvent::MOUSE_OUT) {
        _debuggerInteraction = false;
    }
    event.stopPropagation();
}

void Interaction::handleKeyEvent(KeyboardEvent& event) {
    // An event is stored as the turn it arrived in and not as a held state, so a later event for
    // the same key overwrites the earlier number.
    if (!_keysDown || !_keysUp) return;  // destroyed
    if (event.type == KeyboardEvent::KEY_DOWN) {
        (*_keysDown)[event.keyCode] = _turn;
    } else if (event.type == KeyboardEvent::KEY_UP) {
        (*_keysUp)[event.keyCode] = _turn;
    }
}

void Interaction::addTool(const Ref<tools::Tool>& tool) {
    if (!tool) return;
    // init comes first, and the tool's button is looked at only afterwards.
    tool->init(selfAs<Interaction>());
    _tools.push_back(tool);
    if (tool->button) {
        // The count includes the new tool. The third one gets n = 3, so its button sits at 3 * 20
        // - 10 = 50 and the window becomes 60 wide; for one or two tools the minimum of 55 wins
        // over 20 and 40. A tool without a button still counts and leaves a gap in the row.
        double n = static_cast<double>(_tools.size());
        tool->button->set_x(n * kInteractionButtonStep - 10);
        tool->button->set_y(20);
        addChild(tool->button);
        resize(std::max(n * kInteractionButtonStep, kInteractionMinWidth), kInteractionHeight);
    }
}

void Interaction::destroy() {
    if (VorG::signals && VorG::signals->postDraw) VorG::signals->postDraw->remove(postDrawListener());
    if (VorG::debugger && VorG::debugger->visibilityChanged)
        VorG::debugger->visibilityChanged->remove(visibilityListener());

    // The stage listeners were registered with this object's plain pointer, so they are detached
    // before the object is torn down. If the stage is already gone, lock gives null and there is
    // nothing to detach.
    if (auto stage = _keyStage.lock()) {
        stage->removeEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_MOVE, this, &Interaction::updateMouse);
        stage->removeEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_DOWN, this,
                                                            &Interaction::handleMouseClick);
        stage->removeEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_UP, this,
                                                            &Interaction::handleMouseClick);
        stage->removeEventListener<Interaction, KeyboardEvent>(KeyboardEvent::KEY_DOWN, this,
                                                               &Interaction::handleKeyEvent);
        stage->removeEventListener<Interaction, KeyboardEvent>(KeyboardEvent::KEY_UP, this,
                                                               &Interaction::handleKeyEvent);
    }
    _keyStage.reset();
    if (auto container = _container.lock()) {
        container->removeEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_OVER, this,
                                                                &Interaction::handleMouseInDebugger);
        container->removeEventListener<Interaction, MouseEvent>(MouseEvent::MOUSE_OUT, this,
                                                                &Interaction::handleMouseInDebugger);
    }
    if (_customCursor) {
        if (auto parent = _customCursor->get_parent()) parent->removeChild(_customCursor);
        _customCursor = nullptr;
    }
    util::VorDestroyUtil::destroyArray(&_tools);
    _tools.clear();
    activeTool = nullptr;
    // The selection only refers to game objects: it is emptied before the group goes, so the
    // objects live on.
    if (selectedItems) selectedItems->clear();
    selectedItems = util::VorDestroyUtil::destroy(selectedItems);
    vorudaPointer = util::VorDestroyUtil::destroy(vorudaPointer);
    // Null maps mark the overlay as destroyed: handleKeyEvent then ignores events, and the key
    // lookup answers 0.
    _keysDown = nullptr;
    _keysUp = nullptr;
    Window::destroy();
}

bool Interaction::isActive() { return debuggerVisible() && get_visible(); }

// An inactive overlay returns at once, so the turn stands still and the one-shot flags stay set
// until the next active update.
void Interaction::update() {
    if (!isActive()) return;
    updateCustomCursors();
    // A copy: a tool may change the overlay while it updates.
    auto tools = _tools;
    for (auto& tool : tools)
        if (tool) tool->update();
    // This must follow the tools' pass. Raising the turn earlier would make keyPressed false for a
    // key that has just gone down, and clearing the flags earlier would hide the click from the
    // tools.
    _turn++;
    pointerJustPressed = false;
    pointerJustReleased = false;
}

void Interaction::postDraw() {
    if (!isActive()) return;
    // The copy serves the same purpose as in update: a tool that changes _tools while drawing does
    // not disturb the loop.
    auto tools = _tools;
    for (auto& tool : tools)
        if (tool) tool->draw();
    drawItemsSelection();
}

Ref<platform::display::Graphics> Interaction::getDebugGraphics() {
    if (!VorG::renderBlit) return nullptr;
    // The surface is created on first use, so it is read again after the reset. If it is still
    // null, the caller gets null.
    if (!util::VorSpriteUtil::flashGfx) util::VorSpriteUtil::reset();
    auto gfx = util::VorSpriteUtil::flashGfx;
    if (gfx) gfx->clear();
    return gfx;
}

void Interaction::drawItemsSelection() {
    // Fetching the surface also clears it, and this happens before the selection is checked, so
    // old outlines vanish even when nothing is selected any more.
    auto gfx = getDebugGraphics();
    if (!gfx || !selectedItems || !selectedItems->members) return;
    double scrollX = 0;
    double scrollY = 0;
    if (VorG::camera && VorG::camera->scroll) {
        scrollX = VorG::camera->scroll->x;
        scrollY = VorG::camera->scroll->y;
    }
    auto members = selectedItems->members;
    for (std::size_t i = 0; i < members->size(); ++i) {
        // Empty slots and members that are not a VorObject both come out of the cast as null and
        // are skipped.
        auto object = std::dynamic_pointer_cast<VorObject>((*members)[i]);
        if (!object || !object->scrollFactor || !object->isOnScreen(nullptr)) continue;
        gfx->lineStyle(1.5, 0xFF0000);
        // World positions become screen positions by taking off the camera's scroll: x = 300 with
        // a scroll of 250 is drawn at 50.
        gfx->drawRect(object->x - scrollX, object->y - scrollY, object->get_width(), object->get_height());
    }
    // The blitting renderer would copy the surface into the main camera's buffer here; this
    // engine's cameras have none, so the outlines stay in the shared surface.
}

// The first match in the order of adding wins. A null class, or one no tool belongs to, gives
// null.
Ref<tools::Tool> Interaction::getTool(const runtime::ClassInfo* toolClass) {
    if (!toolClass) return nullptr;
    for (auto& tool : _tools)
        if (tool && tool->isInstanceOf(*toolClass)) return tool;
    return nullptr;
}

void Interaction::toggleVisible() {
    // Shown again, the overlay takes the game's mouse as it is now; no tool is active while the
    // overlay is hidden, so this is the game's own state.
    if (!get_visible()) saveSystemCursorInfo();
    Window::toggleVisible();
    if (!get_visible()) {
        // The tool goes off before the cursor is restored, because setActiveTool(nullptr) turns
        // the system cursor on. In the reverse order that would overwrite the game's saved
        // setting.
        setActiveTool(nullptr);
        restoreSystemCursor();
    }
}

void Interaction::registerCustomCursor(const std::string& name, const Ref<BitmapData>& image) {
    if (!image || !_customCursor) return;
    auto sprite = runtime::make<Sprite>();
    sprite->set_visible(false);
    // The name is the key by which updateCustomCursors finds the sprite, so it has to equal the
    // tool's getName(). Until that match the sprite stays hidden.
    sprite->set_name(name);
    sprite->addChild(runtime::make<Bitmap>(image));
    _customCursor->addChild(sprite);
}

void Interaction::updateCustomCursors() {
    // With no tool, no cursor image or the mouse over the debugger, the system cursor is switched
    // on and the sprites are left as they are.
    if (!activeTool || _debuggerInteraction || !activeTool->cursor) {
        if (VorG::mouse) VorG::mouse->set_useSystemCursor(true);
        return;
    }
    if (!_customCursor) return;
    for (int32_t i = 0; i < _customCursor->get_numChildren(); ++i) {
        auto child = _customCursor->getChildAt(i);
        // Only sprites named after the active tool are shown, so switching tools hides the
        // previous tool's image.
        child->set_visible(child->get_name() == activeTool->getName());
    }
}

// Without a mouse the values saved earlier stay in place.
void Interaction::saveSystemCursorInfo() {
    if (!VorG::mouse) return;
    _wasMouseVisible = VorG::mouse->visible;
    _wasUsingSystemCursor = VorG::mouse->useSystemCursor;
}

void Interaction::restoreSystemCursor() {
    if (VorG::mouse) {
        VorG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        VorG::mouse->set_visible(_wasMouseVisible);
    }
    if (_customCursor) _customCursor->set_visible(false);
}

void Interaction::setActiveTool(const Ref<tools::Tool>& tool) {
    // The copy can be set to null below, and it holds on to the tool while deactivate and activate
    // run, even if the caller's reference changes meanwhile.
    auto chosen = tool;
    if (activeTool) {
        activeTool->deactivate();
        // The buttons work the other way round from what one might expect: toggled is true for a
        // tool that is off and false for the active one.
        if (activeTool->button) activeTool->button->set_toggled(true);
    }
    // Choosing the active tool again ends here as null, after it was deactivated above, and so
    // takes the branch that brings the system cursor back.
    if (chosen == activeTool) chosen = nullptr;
    // The field is set before activate runs, because a tool may call setActiveTool(nullptr) from
    // there, as Eraser does, and must then find itself active to be switched off. The
    // updateCustomCursors call after activate copes with this: it sees no active tool and keeps
    // the system cursor on.
    activeTool = chosen;
    if (chosen) {
        if (VorG::mouse) VorG::mouse->set_useSystemCursor(false);
        if (_customCursor) _customCursor->set_visible(true);
        if (chosen->button) chosen->button->set_toggled(false);
        chosen->activate();
        updateCustomCursors();
    } else {
        if (VorG::mouse) VorG::mouse->set_useSystemCursor(true);
        if (_customCursor) _customCursor->set_visible(false);
    }
}

// Shows exactly one of the two: the system cursor for true, the tools' cursor sprite for false.
void Interaction::setSystemCursorVisibility(bool value) {
    if (VorG::mouse) VorG::mouse->set_useSystemCursor(value);
    if (_customCursor) _customCursor->set_visible(!value);
}

void Interaction::setToolsCursorVisibility(bool value) {
    // The system cursor goes off for either value, so passing false hides the tools' images
    // without bringing it back.
    if (VorG::mouse) VorG::mouse->set_useSystemCursor(false);
    if (!_customCursor) return;
    _customCursor->set_visible(value);
    // The images are hidden one by one as well, so showing the parent again reveals none of them
    // until updateCustomCursors picks the active tool's.
    if (!value)
        for (int32_t i = 0; i < _customCursor->get_numChildren(); ++i) _customCursor->getChildAt(i)->set_visible(false);
}

void Interaction::clearSelection() {
    if (selectedItems) selectedItems->clear();
}

// A key-down stored in turn 7 counts while _turn is 7 and stops once update raises it to 8, unless
// another key-down arrives.
bool Interaction::keyPressed(int32_t key) { return interactionTurnOf(_keysDown, key) >= _turn; }

// This reads the releases, not the presses: a key-up stored in turn 7 answers true only while
// _turn is 8.
bool Interaction::keyJustPressed(int32_t key) { return _turn - interactionTurnOf(_keysUp, key) == 1; }

runtime::ClassInfo& Interaction::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.interaction.Interaction", &Window::staticClassInfo());
        runtime::ClassBuilder<Interaction>(i)
            .field("activeTool", &Interaction::activeTool)
            .field("selectedItems", &Interaction::selectedItems)
            .field("vorudaPointer", &Interaction::vorudaPointer)
            .field("pointerJustPressed", &Interaction::pointerJustPressed)
            .field("pointerJustReleased", &Interaction::pointerJustReleased)
            .field("pointerPressed", &Interaction::pointerPressed)
            .field("_turn", &Interaction::_turn)
            .field("_debuggerInteraction", &Interaction::_debuggerInteraction)
            .method("handleDebuggerVisibilityChanged", &Interaction::handleDebuggerVisibilityChanged)
            .method("addTool", &Interaction::addTool)
            .method("destroy", &Interaction::destroy)
            .method("isActive", &Interaction::isActive)
            .method("update", &Interaction::update)
            .method("postDraw", &Interaction::postDraw)
            .method("drawItemsSelection", &Interaction::drawItemsSelection)
            .method("toggleVisible", &Interaction::toggleVisible)
            .method("registerCustomCursor", &Interaction::registerCustomCursor)
            .method("updateCustomCursors", &Interaction::updateCustomCursors)
            .method("saveSystemCursorInfo", &Interaction::saveSystemCursorInfo)
            .method("restoreSystemCursor", &Interaction::restoreSystemCursor)
            .method("setActiveTool", &Interaction::setActiveTool)
            .method("setSystemCursorVisibility", &Interaction::setSystemCursorVisibility)
            .method("setToolsCursorVisibility", &Interaction::setToolsCursorVisibility)
            .method("clearSelection", &Interaction::clearSelection)
            .method("keyPressed", &Interaction::keyPressed)
            .method("keyJustPressed", &Interaction::keyJustPressed)
            .constructor<Ref<Sprite>>();
        // The tool's class arrives as a class value.
        i.addMethod("getTool", [](runtime::Object& o, const runtime::Values& args) {
            // A call without arguments passes a null class, for which getTool returns null.
            return runtime::toValue(static_cast<Interaction&>(o).getTool(args.empty() ? nullptr : args[0].asClass()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::interaction
