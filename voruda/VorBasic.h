#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {

class VorCamera;

// An ordered camera list; shared, never copied, so every holder sees the same cameras.
using VorCameraList = std::shared_ptr<std::vector<runtime::Ref<VorCamera>>>;

// The root of every object that takes part in the frame loop. Containers read the four flags
// directly each frame; writes go through the virtual setters so subclasses can react.
// A destroyed object may still be referenced: it is simply out of play.
// IVorDestroyable is a virtual base, so a subclass that also implements an interface extending
// it (the toolkit's buttons) still has one IVorDestroyable and answers to it.
class VorBasic : public runtime::Object, public virtual util::IVorDestroyable {
    RUNTIME_CLASS(VorBasic)

public:
    void construct();

    // exists = false through set_exists; the other flags keep their values.
    void destroy() override;
    virtual void kill();
    virtual void revive();
    // elapsed: the fixed step in seconds.
    virtual void update(double elapsed);
    virtual void draw();
    virtual bool set_visible(bool value);
    virtual bool set_active(bool value);
    virtual bool set_exists(bool value);
    virtual bool set_alive(bool value);
    // Null returns the object to the default cameras.
    virtual VorCameraList set_cameras(const VorCameraList& value);

    // The own list's first camera, else the first default camera, else null.
    runtime::Ref<VorCamera> get_camera() const;
    // Replaces the own list's first entry (later entries stay), making the list when needed.
    runtime::Ref<VorCamera> set_camera(const runtime::Ref<VorCamera>& value);
    // The own list as it is (even empty), else the default cameras.
    VorCameraList get_cameras() const;

    std::string toString() const override;

    // The list first and the small fields after it: a subclass's first small field then takes
    // the four bytes after vorudaType instead of a hole.
    VorCameraList _cameras;
    // Free for games; the engine never assigns it.
    int32_t ID = -1;
    bool active = true;
    bool visible = true;
    bool alive = true;
    bool exists = true;
    // 0 plain, 1 positioned object, 2 group, 3 tilemap, 4 sprite group.
    int32_t vorudaType = 0;
};

}  // namespace voruda
