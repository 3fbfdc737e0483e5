// The object's one geometry watcher (IVorGeometryWatcher): kept in a table by object, so an
// object without one carries only a flag and a slot.
#include "voruda/VorObject.h"

#include <memory>
#include <unordered_map>

#include "voruda/IVorGeometryWatcher.h"

namespace voruda {

namespace {

// The watchers of the watched objects, by object. Made on first use and never destroyed, so
// objects that outlive the static destructors at exit can still take their entries out.
std::unordered_map<const VorObject*, std::weak_ptr<IVorGeometryWatcher>>& geometryWatchers() {
    static auto* table = new std::unordered_map<const VorObject*, std::weak_ptr<IVorGeometryWatcher>>();
    return *table;
}

}  // namespace

std::size_t VorObject::watchedObjectCount() { return geometryWatchers().size(); }

VorObject::~VorObject() {
    releaseOwnStorage();
    if (!_geometryWatched) return;
    auto& table = geometryWatchers();
    auto found = table.find(this);
    if (found == table.end()) return;
    auto watcher = found->second.lock();
    table.erase(found);
    _geometryWatched = false;
    if (watcher) watcher->geometryGone(*this, _geometrySlot);
}

void VorObject::tellGeometryWatcher() {
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return;
    if (auto watcher = found->second.lock()) {
        watcher->geometryChanged(*this, _geometrySlot);
    } else {
        // The watcher is gone: nothing to tell from now on, and the setters need not look.
        geometryWatchers().erase(found);
        _geometryWatched = false;
    }
}

void VorObject::geometryUnreported() {
    if (!_geometryWatched) return;
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return;
    if (auto watcher = found->second.lock()) watcher->geometryUnreported(*this, _geometrySlot);
}

void VorObject::watchGeometry(const std::shared_ptr<IVorGeometryWatcher>& watcher, int32_t slot) {
    auto& table = geometryWatchers();
    if (_geometryWatched) {
        auto found = table.find(this);
        auto before = found != table.end() ? found->second.lock() : nullptr;
        if (before && before != watcher) before->geometryUnreported(*this, _geometrySlot);
    }
    if (watcher) {
        table[this] = watcher;
        _geometryWatched = true;
        _geometrySlot = slot;
    } else {
        if (_geometryWatched) table.erase(this);
        _geometryWatched = false;
        _geometrySlot = -1;
    }
}

void VorObject::unwatchGeometry(const IVorGeometryWatcher* watcher) {
    if (!isGeometryWatchedBy(watcher)) return;
    geometryWatchers().erase(this);
    _geometryWatched = false;
    _geometrySlot = -1;
}

bool VorObject::isGeometryWatchedBy(const IVorGeometryWatcher* watcher) const {
    if (!_geometryWatched) return false;
    auto found = geometryWatchers().find(this);
    if (found == geometryWatchers().end()) return false;
    auto held = found->second.lock();
    return held && held.get() == watcher;
}

}  // namespace voruda
