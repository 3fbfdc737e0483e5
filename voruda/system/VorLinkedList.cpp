/*
 * Keeps spent list nodes on a static free list so that object lists can be built without
 * allocating each node anew. recycle pops from it and destroy pushes onto it, both keeping the
 * count in step. destroy marks a node as free by clearing exists, which recycle sets again.
 */
#include "voruda/system/VorLinkedList.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorObject.h"

namespace voruda::system {

using runtime::Ref;

int32_t VorLinkedList::_NUM_CACHED_VOR_LIST = 0;
Ref<VorLinkedList> VorLinkedList::_cachedListsHead;

VorLinkedList::~VorLinkedList() {
    Ref<VorLinkedList> node = std::move(next);
    // A count of 1 means that only this loop holds the node. Its link is moved out before it is
    // released, so its own destructor finds nothing to follow; a node held elsewhere stops the
    // walk and keeps its rest.
    while (node && node.use_count() == 1) {
        Ref<VorLinkedList> following = std::move(node->next);
        node = std::move(following);
    }
}

Ref<VorLinkedList> VorLinkedList::recycle() {
    if (!_cachedListsHead) return runtime::make<VorLinkedList>();
    Ref<VorLinkedList> node = _cachedListsHead;
    _cachedListsHead = node->next;
    --_NUM_CACHED_VOR_LIST;
    node->exists = true;
    // Cut the link, or the new list would run on into the free nodes.
    node->next = nullptr;
    return node;
}

void VorLinkedList::clearCache() {
    Ref<VorLinkedList> node = std::move(_cachedListsHead);
    _cachedListsHead = nullptr;
    while (node) {
        Ref<VorLinkedList> following = std::move(node->next);
        node->object = nullptr;
        node->next = nullptr;
        node = std::move(following);
    }
    _NUM_CACHED_VOR_LIST = 0;
}

void VorLinkedList::destroy() {
    if (!exists) return;
    // First reverse the run of existing nodes, then push them from its end back to this node,
    // so the free list ends up as a recursive walk would leave it: this node on top.
    Ref<VorLinkedList> reversed;
    Ref<VorLinkedList> node = selfAs<VorLinkedList>();
    // For a → b → c this builds c → b → a, and the second loop pushes c, b, a, leaving a on top. A
    // node that is already free ends the walk.
    while (node && node->exists) {
        Ref<VorLinkedList> following = std::move(node->next);
        node->object = nullptr;
        node->next = std::move(reversed);
        reversed = std::move(node);
        node = std::move(following);
    }
    while (reversed) {
        Ref<VorLinkedList> back = std::move(reversed->next);
        reversed->exists = false;
        reversed->next = std::move(_cachedListsHead);
        ++_NUM_CACHED_VOR_LIST;
        _cachedListsHead = std::move(reversed);
        reversed = std::move(back);
    }
}

runtime::ClassInfo& VorLinkedList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VorLinkedList", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<VorLinkedList>(i)
            .field("object", &VorLinkedList::object)
            .field("next", &VorLinkedList::next)
            .field("exists", &VorLinkedList::exists)
            .method("destroy", &VorLinkedList::destroy)
            .staticField("_NUM_CACHED_VOR_LIST", &VorLinkedList::_NUM_CACHED_VOR_LIST)
            .staticField("_cachedListsHead", &VorLinkedList::_cachedListsHead)
            .staticMethod("recycle", &VorLinkedList::recycle)
            .staticMethod("clearCache", &VorLinkedList::clearCache)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system
