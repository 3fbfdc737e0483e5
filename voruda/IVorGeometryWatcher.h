#pragma once

#include <cstdint>

namespace voruda {

class VorObject;

// Hears of the changes of an object's position and size (a toolkit group keeping its bounds up
// to date). An object has at most one watcher, which gave it `slot` to find it again.
class IVorGeometryWatcher {
public:
    virtual ~IVorGeometryWatcher() = default;
    // x, y, the width or the height of the object may have changed.
    virtual void geometryChanged(VorObject& object, int32_t slot) = 0;
    // From now on the object will not report every change (another watcher took it, or its size
    // follows something it does not hear of): the watcher must read it afresh each time.
    virtual void geometryUnreported(VorObject& object, int32_t slot) = 0;
    // The object is being destroyed (its destructor runs): whatever the watcher keeps of it must
    // go now. Only the object's address may be compared; nothing of it may be read.
    virtual void geometryGone(const VorObject& object, int32_t slot) { (void)object, (void)slot; }

protected:
    IVorGeometryWatcher() = default;
    IVorGeometryWatcher(const IVorGeometryWatcher&) = default;
    IVorGeometryWatcher& operator=(const IVorGeometryWatcher&) = default;
};

}  // namespace voruda
