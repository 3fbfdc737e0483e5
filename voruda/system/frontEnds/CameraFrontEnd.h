#pragma once

#include <cstdint>
#include <optional>

#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/VorCamera.h"
#include "voruda/util/VorAxes.h"

namespace platform::display {
class DisplayObjectContainer;
}

namespace voruda::util {
class VorSignal1;
}

namespace voruda::system::frontEnds {

// The cameras the game draws, in drawing order, kept in step with the game object's display
// children: each camera's flashSprite sits below the game's input container, above the cameras
// added before it. In the tile render method each camera's ID is its index in `list`.
class CameraFrontEnd : public runtime::Object {
    RUNTIME_CLASS(CameraFrontEnd)
public:
    using Callback = VorCamera::Callback;

    // Also makes `list` the cameras' default camera list (the same object).
    void construct();

    // Appends the camera and attaches its sprite; returns it.
    runtime::Ref<VorCamera> add(const runtime::Ref<VorCamera>& camera);
    // A null or unlisted camera is ignored.
    void remove(const runtime::Ref<VorCamera>& camera, bool destroy = true);
    // Removes and destroys every camera, then installs the given camera, or a new one of the
    // game's size, as VorG::camera with ID 0.
    void reset(const runtime::Ref<VorCamera>& newCamera = nullptr);

    void flash(int32_t color = static_cast<int32_t>(0xFFFFFFFFu), double duration = 1,
               const Callback& onComplete = nullptr, bool force = false);
    void fade(int32_t color = static_cast<int32_t>(0xFF000000u), double duration = 1, bool fadeIn = false,
              const Callback& onComplete = nullptr, bool force = false);
    void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = nullptr,
               bool force = true, std::optional<util::VorAxes> axes = std::nullopt);

    // The three draw passes over the cameras that exist and are visible.
    void lock();
    void render();
    void unlock();
    // Updates the cameras that exist and are active.
    void update(double elapsed);
    void resize();

    // VorG::camera's background, or opaque black without one.
    int32_t get_bgColor() const;
    int32_t set_bgColor(int32_t color);

    VorCameraList list;
    runtime::Ref<util::VorSignal1> cameraAdded;
    runtime::Ref<util::VorSignal1> cameraRemoved;
    runtime::Ref<util::VorSignal1> cameraResized;
    bool useBufferLocking = false;
    platform::geom::Rectangle _cameraRect;
    // Where camera sprites go when there is no game object (VorG::game); they are appended.
    runtime::Ref<platform::display::DisplayObjectContainer> container;

private:
    void attach(const runtime::Ref<VorCamera>& camera);
    void detach(const runtime::Ref<VorCamera>& camera);
};

}  // namespace voruda::system::frontEnds
