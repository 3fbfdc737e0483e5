/*
 * Supplies the default behaviour of frame-loop objects: life-cycle flags, the choice of cameras
 * and the descriptor that exposes both by name. destroy, kill and revive change flags through the
 * virtual setters, so a subclass that overrides a setter takes part in them. An object without a
 * camera list of its own reads the shared VorCamera::defaultCameras.
 */
#include "voruda/VorBasic.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorCamera.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/VorStringUtil.h"

namespace voruda {

void VorBasic::construct() {}

// alive is left alone, so a destroyed object can still report alive as true; exists is the flag to
// test. Dropping the list releases only this object's share of it.
void VorBasic::destroy() {
    set_exists(false);
    _cameras = nullptr;
}

void VorBasic::kill() {
    set_alive(false);
    set_exists(false);
}

// Restores neither visible nor active, nor a camera list that destroy dropped.
void VorBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void VorBasic::update(double) {}

void VorBasic::draw() {}

bool VorBasic::set_visible(bool value) { return visible = value; }

bool VorBasic::set_active(bool value) { return active = value; }

bool VorBasic::set_exists(bool value) { return exists = value; }

bool VorBasic::set_alive(bool value) { return alive = value; }

VorCameraList VorBasic::set_cameras(const VorCameraList& value) { return _cameras = value; }

runtime::Ref<VorCamera> VorBasic::get_camera() const {
    // An empty own list falls through to the defaults, but a null first entry is returned as null.
    if (_cameras && !_cameras->empty()) return _cameras->front();
    const VorCameraList& defaults = VorCamera::defaultCameras;
    return defaults && !defaults->empty() ? defaults->front() : nullptr;
}

runtime::Ref<VorCamera> VorBasic::set_camera(const runtime::Ref<VorCamera>& value) {
    // With an own list [A, B], setting C gives [C, B]; with none, a new [C] leaves the defaults
    // untouched. An existing list is changed in place, so every holder sees it, including the
    // defaults if that list was passed to set_cameras.
    if (!_cameras)
        _cameras = std::make_shared<std::vector<runtime::Ref<VorCamera>>>(1, value);
    else if (_cameras->empty())
        _cameras->push_back(value);
    else
        _cameras->front() = value;
    return value;
}

VorCameraList VorBasic::get_cameras() const { return _cameras ? _cameras : VorCamera::defaultCameras; }

std::string VorBasic::toString() const {
    using util::LabelValuePair;
    return util::VorStringUtil::getDebugString(
        {LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
         LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

namespace {

// A flag read as a plain field by name, written through its virtual setter as a property.
void addFlag(runtime::ClassInfo& info, const std::string& name, bool VorBasic::*flag,
             bool (VorBasic::*setter)(bool)) {
    auto get = [flag](runtime::Object& o) { return runtime::Value(static_cast<VorBasic&>(o).*flag); };
    // Calling through a pointer to a virtual member still reaches the subclass override. The
    // object must be a VorBasic, as the static_cast does not check.
    info.addProperty(
        name, get,
        [setter](runtime::Object& o, const runtime::Value& v) {
            (static_cast<VorBasic&>(o).*setter)(runtime::fromValue<bool>(v));
        },
        get,
        [flag](runtime::Object& o, const runtime::Value& v) {
            // This raw field write bypasses the setter, so overrides do not hear of it.
            static_cast<VorBasic&>(o).*flag = runtime::fromValue<bool>(v);
        });
}

}  // namespace

runtime::ClassInfo& VorBasic::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.VorBasic", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorBasic>(i)
            .field("ID", &VorBasic::ID)
            .field("vorudaType", &VorBasic::vorudaType)
            .method("destroy", &VorBasic::destroy)
            .method("kill", &VorBasic::kill)
            .method("revive", &VorBasic::revive)
            .method("update", &VorBasic::update)
            .method("draw", &VorBasic::draw)
            .method("set_visible", &VorBasic::set_visible)
            .method("set_active", &VorBasic::set_active)
            .method("set_exists", &VorBasic::set_exists)
            .method("set_alive", &VorBasic::set_alive)
            .method("toString", &VorBasic::toString)
            .property("camera", &VorBasic::get_camera, &VorBasic::set_camera)
            .property("cameras", &VorBasic::get_cameras, &VorBasic::set_cameras)
            .constructor<>();
        addFlag(i, "active", &VorBasic::active, &VorBasic::set_active);
        addFlag(i, "visible", &VorBasic::visible, &VorBasic::set_visible);
        addFlag(i, "alive", &VorBasic::alive, &VorBasic::set_alive);
        addFlag(i, "exists", &VorBasic::exists, &VorBasic::set_exists);
        return i;
    }();
    return info;
}

}  // namespace voruda
