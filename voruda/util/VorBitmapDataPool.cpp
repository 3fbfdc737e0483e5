/*
 * Recycles bitmaps through a doubly linked list held in static fields. Returned bitmaps enter at
 * the head and requests search from there, so the newest suitable one wins, while eviction works
 * from the tail. The head and the next links own the nodes; the tail and prev links are raw
 * pointers, so whatever is needed from a node must be read before its owning link is dropped.
 */
#include "voruda/util/VorBitmapDataPool.h"

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace voruda::util {

using platform::display::BitmapData;
using runtime::Ref;

int32_t VorBitmapDataPool::maxLength = 8;
int32_t VorBitmapDataPool::length = 0;
Ref<VorBitmapDataPoolNode> VorBitmapDataPool::_head;
VorBitmapDataPoolNode* VorBitmapDataPool::_tail = nullptr;
platform::geom::Rectangle VorBitmapDataPool::_rect;

VorBitmapDataPool::BitmapRef VorBitmapDataPool::get(int32_t w, int32_t h, bool transparent,
                                                    std::optional<uint32_t> fillColor, bool exactSize) {
    BitmapRef result;
    for (VorBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) {
        const BitmapData& b = *node->bmd;
        if (b.get_transparent() != transparent || b.get_width() < w || b.get_height() < h) continue;
        if (exactSize && (b.get_width() != w || b.get_height() != h)) continue;
        result = node->bmd;
        // This copy keeps the following node alive when the owning link to the current one is
        // dropped; result already holds the bitmap.
        Ref<VorBitmapDataPoolNode> next = node->next;
        VorBitmapDataPoolNode* prev = node->prev;
        if (next) next->prev = prev;
        else _tail = prev;
        // The node's owner is its predecessor or the head; dropping that link frees it.
        if (prev) prev->next = next;
        else _head = next;
        --length;
        break;
    }
    if (!result) return runtime::make<BitmapData>(w, h, transparent, fillColor.value_or(0xFFFFFFFFu));
    // Without a colour, a reused bitmap keeps its old pixels.
    if (fillColor) {
        _rect.setTo(0, 0, w, h);
        result->fillRect(_rect, *fillColor);
    }
    return result;
}

void VorBitmapDataPool::put(const BitmapRef& bmd) {
    if (!bmd) return;
    // A bitmap listed twice could be handed to two callers at once, so identity is checked before
    // anything is evicted.
    for (VorBitmapDataPoolNode* node = _head.get(); node; node = node->next.get())
        if (node->bmd == bmd) return;
    if (maxLength <= 0) {
        bmd->dispose();
        return;
    }
    while (length >= maxLength && _tail) removeTail();
    // With a maximum of 8 and 8 kept, one eviction leaves 7 and this insertion restores 8.
    auto node = std::make_shared<VorBitmapDataPoolNode>(bmd, nullptr, _head);
    if (_head) _head->prev = node.get();
    else _tail = node.get();
    _head = node;
    ++length;
}

void VorBitmapDataPool::clear() {
    for (VorBitmapDataPoolNode* node = _head.get(); node; node = node->next.get()) node->bmd->dispose();
    // Unlinked from the tail, so no chain of owners is released recursively.
    while (_tail) {
        VorBitmapDataPoolNode* prev = _tail->prev;
        if (prev) prev->next = nullptr;
        _tail = prev;
    }
    _head = nullptr;
    length = 0;
}

int32_t VorBitmapDataPool::set_maxLength(int32_t value) {
    // A negative value stays below length even at 0, so the tail check is what ends the loop.
    if (value != maxLength) {
        while (length > value && _tail) removeTail();
    }
    maxLength = value;
    return value;
}

void VorBitmapDataPool::reset() {
    clear();
    maxLength = 8;
    _rect.setTo(0, 0, 0, 0);
}

// Expects a non-null tail, which its callers check. The bitmap is disposed first because unlinking
// frees the node.
void VorBitmapDataPool::removeTail() {
    VorBitmapDataPoolNode* node = _tail;
    node->bmd->dispose();
    _tail = node->prev;
    if (_tail) _tail->next = nullptr;  // frees the node
    else _head = nullptr;
    --length;
}

runtime::ClassInfo& VorBitmapDataPool::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.VorBitmapDataPool", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticProperty("maxLength", &VorBitmapDataPool::get_maxLength, &VorBitmapDataPool::set_maxLength)
            .staticProperty("length", [] { return VorBitmapDataPool::length; })
            .staticMethod("put", &VorBitmapDataPool::put)
            .staticMethod("clear", &VorBitmapDataPool::clear)
            .staticMethod("set_maxLength", &VorBitmapDataPool::set_maxLength);
        return i;
    }();
    return info;
}

}  // namespace voruda::util
