#pragma once

#include <cstdint>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorObject;
}

namespace voruda::system {

// One node of the singly linked object lists that the quad tree keeps in each of its nodes.
// Nodes are recycled through a free list kept in statics: `destroy` hands a node and the rest of
// its chain back, `recycle` takes the top one. A list always has at least one node; it is empty
// while its head holds no object.
class VorLinkedList : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorLinkedList)

public:
    // Nodes in the free list and its top.
    static int32_t _NUM_CACHED_VOR_LIST;
    static runtime::Ref<VorLinkedList> _cachedListsHead;

    // A node from the free list, else a new one.
    static runtime::Ref<VorLinkedList> recycle();
    // Unlinks every free node.
    static void clearCache();
    // The statics back to their start-up values (an empty free list).
    static void initStatics() { clearCache(); }

    void construct() {}
    // Frees the rest of a chain that only this node holds with a loop, not one nested destructor
    // per node (the free list at exit can be very long).
    ~VorLinkedList() override;

    // Clears this node and every existing node after it and puts them on the free list, the
    // head ending on top. A node already free is left alone. Walks with a loop, so a chain of
    // any length goes back without deep recursion.
    void destroy() override;

    runtime::Ref<VorObject> object;
    runtime::Ref<VorLinkedList> next;
    bool exists = true;
};

}  // namespace voruda::system
