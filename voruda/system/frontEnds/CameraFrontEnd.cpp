/*
 * Keeps the camera list, the display tree and the signals in step, and hands per-frame work to the
 * cameras in list order. construct has to run first: add, remove and the loops use `list` and the
 * signals without testing them. add and remove make the changes to the list here, and reset is
 * built from both. A drawn frame goes through lock, which clears and fills the background, then
 * render, then unlock, which adds the effects on top.
 */
#include "voruda/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/util/VorSignal1.h"

namespace voruda::system::frontEnds {

using runtime::Ref;

void CameraFrontEnd::construct() {
    list = std::make_shared<std::vector<Ref<VorCamera>>>();
    cameraAdded = runtime::make<util::VorSignal1>();
    cameraRemoved = runtime::make<util::VorSignal1>();
    cameraResized = runtime::make<util::VorSignal1>();
    // Both names share one vector, so later additions and removals show through either.
    VorCamera::defaultCameras = list;
}

void CameraFrontEnd::attach(const Ref<VorCamera>& camera) {
    if (!camera->flashSprite) return;
    if (VorG::game) {
        const Ref<VorGame>& game = VorG::game;
        // Inserting at the input container's own index pushes that container up by one. With
        // children [A, input], the index is 1 and adding B gives [A, B, input]. Without the
        // container among the children, the sprite simply goes on top.
        if (game->_inputContainer && game->contains(game->_inputContainer))
            game->addChildAt(camera->flashSprite, game->getChildIndex(game->_inputContainer));
        else
            game->addChild(camera->flashSprite);
    } else if (container) {
        container->addChild(camera->flashSprite);
    }
}

void CameraFrontEnd::detach(const Ref<VorCamera>& camera) {
    if (!camera->flashSprite) return;
    // Asks the sprite for its actual parent, so this works whether attach used the game or
    // `container`, and does nothing for a sprite that was never attached.
    if (auto parent = camera->flashSprite->get_parent()) parent->removeChild(camera->flashSprite);
}

Ref<VorCamera> CameraFrontEnd::add(const Ref<VorCamera>& camera) {
    if (!camera) return camera;
    attach(camera);
    list->push_back(camera);
    camera->ID = static_cast<int32_t>(list->size()) - 1;
    // Dispatched last, so listeners find the camera already listed with its ID set.
    cameraAdded->dispatch1(runtime::Value(camera));
    return camera;
}

void CameraFrontEnd::remove(const Ref<VorCamera>& given, bool destroy) {
    // Held by value: the argument may be an entry of the list erased below.
    const Ref<VorCamera> camera = given;
    if (!camera) return;
    auto found = std::find(list->begin(), list->end(), camera);
    if (found == list->end()) return;
    detach(camera);
    list->erase(found);
    // Erasing shifts the later cameras down. Removing the first of three leaves IDs 1 and 2 at
    // indices 0 and 1; the tile method needs them renumbered to 0 and 1, while otherwise they keep
    // their old IDs.
    if (VorG::renderTile)
        for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->ID = static_cast<int32_t>(i);
    if (destroy) camera->destroy();
    // Listeners run after the camera has left the list and, when `destroy` is set, after its
    // destroy call.
    cameraRemoved->dispatch1(runtime::Value(camera));
}

void CameraFrontEnd::reset(const Ref<VorCamera>& newCamera) {
    // The cameras it began with: a cameraRemoved listener may add a camera back, which stays,
    // ahead of the new one (add gives each its place in the list as its ID).
    const std::vector<Ref<VorCamera>> began = *list;
    // A camera that a listener has already removed is no longer found in the list, so remove
    // passes over it.
    for (const Ref<VorCamera>& camera : began) remove(camera, true);
    Ref<VorCamera> camera = newCamera ? newCamera : runtime::make<VorCamera>(0, 0, VorG::width, VorG::height);
    // Assigned after add returns, so cameraAdded listeners still see the previous VorG::camera.
    VorG::camera = add(camera);
    VorCamera::defaultCameras = list;
}

void CameraFrontEnd::flash(int32_t color, double duration, const Callback& onComplete, bool force) {
    // The index is checked against the current size on each pass, so a list that changes during a
    // call leaves no stale iterator, as a range loop could.
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(int32_t color, double duration, bool fadeIn, const Callback& onComplete, bool force) {
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const Callback& onComplete, bool force,
                           std::optional<util::VorAxes> axes) {
    for (std::size_t i = 0; i < list->size(); ++i)
        (*list)[i]->shake(intensity, duration, onComplete, force, axes.value_or(util::VorAxes::XY));
}

namespace {

bool drawn(const Ref<VorCamera>& camera) { return camera && camera->exists && camera->visible; }

}  // namespace

void CameraFrontEnd::lock() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The local reference keeps the camera alive through this pass even if it leaves the list
        // meanwhile.
        Ref<VorCamera> camera = (*list)[i];
        if (!drawn(camera)) continue;
        camera->clearDrawStack();
        if (camera->canvas) camera->canvas->get_graphics()->clear();
        // Made unsigned so that the shift brings the top byte down as 0 to 255; an opaque colour
        // is negative as int32_t and would shift to -1. For 0x80336699 the fill gets colour
        // 0x336699 and alpha 128/255, about 0.5.
        const auto argb = static_cast<uint32_t>(camera->bgColor);
        camera->fill(static_cast<int32_t>(argb & 0x00FFFFFFu), camera->useBgAlphaBlending,
                     static_cast<double>(argb >> 24) / 255.0);
    }
}

void CameraFrontEnd::render() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        Ref<VorCamera> camera = (*list)[i];
        if (drawn(camera)) camera->render();
    }
}

void CameraFrontEnd::unlock() {
    for (std::size_t i = 0; i < list->size(); ++i) {
        Ref<VorCamera> camera = (*list)[i];
        if (drawn(camera)) camera->drawFX();
    }
}

void CameraFrontEnd::update(double elapsed) {
    for (std::size_t i = 0; i < list->size(); ++i) {
        Ref<VorCamera> camera = (*list)[i];
        // Visibility is not tested, so a hidden camera still advances.
        if (camera && camera->exists && camera->active) camera->update(elapsed);
    }
}

void CameraFrontEnd::resize() {
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->onResize();
}

int32_t CameraFrontEnd::get_bgColor() const {
    return VorG::camera ? VorG::camera->bgColor : static_cast<int32_t>(0xFF000000u);
}

int32_t CameraFrontEnd::set_bgColor(int32_t color) {
    // Writes to the listed cameras, whereas the getter reads VorG::camera; the two agree
    // afterwards only if that camera is in the list.
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->bgColor = color;
    return color;
}

runtime::ClassInfo& CameraFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.CameraFrontEnd", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<CameraFrontEnd>(i)
            .field("cameraAdded", &CameraFrontEnd::cameraAdded)
            .field("cameraRemoved", &CameraFrontEnd::cameraRemoved)
            .field("cameraResized", &CameraFrontEnd::cameraResized)
            .field("list", &CameraFrontEnd::list)
            .field("useBufferLocking", &CameraFrontEnd::useBufferLocking)
            .method("shake", &CameraFrontEnd::shake)
            .method("get_bgColor", &CameraFrontEnd::get_bgColor)
            .method("set_bgColor", &CameraFrontEnd::set_bgColor)
            .property("bgColor", &CameraFrontEnd::get_bgColor, &CameraFrontEnd::set_bgColor)
            .method("add", &CameraFrontEnd::add)
            .method("remove", &CameraFrontEnd::remove)
            .method("reset", &CameraFrontEnd::reset)
            .method("flash", &CameraFrontEnd::flash)
            .method("fade", &CameraFrontEnd::fade)
            .method("lock", &CameraFrontEnd::lock)
            .method("render", &CameraFrontEnd::render)
            .method("unlock", &CameraFrontEnd::unlock)
            .method("update", &CameraFrontEnd::update)
            .method("resize", &CameraFrontEnd::resize)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
