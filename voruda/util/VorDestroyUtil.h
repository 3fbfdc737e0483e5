#pragma once

#include <cstddef>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/IVorPooled.h"

namespace voruda::util {

// Release helpers that tolerate absent arguments. Each returns null so that one statement both
// releases an object and drops the field that held it:
//   sprite = VorDestroyUtil::destroy(sprite);
class VorDestroyUtil {
public:
    // The object is held for its destroy: the argument is often the field the destroy lets go
    // of again (a member's destroy that destroys its owner), which would free it under the call.
    template <class T>
    static std::nullptr_t destroy(const runtime::Ref<T>& object) {
        if (const runtime::Ref<T> held = object) held->destroy();
        return nullptr;
    }
    static std::nullptr_t destroy(IVorDestroyable* object) {
        if (object) object->destroy();
        return nullptr;
    }

    // Destroys each present element, first to last, then empties the same array. The length is
    // read again before every step, so elements a destroy appends are destroyed too.
    template <class T>
    static std::nullptr_t destroyArray(std::vector<runtime::Ref<T>>* array) {
        if (!array) return nullptr;
        for (std::size_t i = 0; i < array->size(); ++i)
            if (auto& e = (*array)[i]) e->destroy();
        array->clear();
        return nullptr;
    }
    // The dynamic form: elements that are not destroyable objects are skipped.
    static std::nullptr_t destroyArray(const runtime::Ref<runtime::Array>& array);

    template <class T>
    static std::nullptr_t put(const runtime::Ref<T>& object) {
        if (object) object->put();
        return nullptr;
    }
    static std::nullptr_t put(IVorPooled* object) {
        if (object) object->put();
        return nullptr;
    }

    template <class T>
    static std::nullptr_t putArray(std::vector<runtime::Ref<T>>* array) {
        if (!array) return nullptr;
        for (std::size_t i = 0; i < array->size(); ++i)
            if (auto& e = (*array)[i]) e->put();
        array->clear();
        return nullptr;
    }
    static std::nullptr_t putArray(const runtime::Ref<runtime::Array>& array);

    // B is the platform's BitmapData (dispose, get_width, get_height).
    template <class B>
    static std::nullptr_t dispose(const runtime::Ref<B>& bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }

    // Keeps a bitmap of exactly the given size; any other bitmap is disposed and dropped.
    template <class B>
    static runtime::Ref<B> disposeIfNotEqual(const runtime::Ref<B>& bitmap, double width, double height) {
        if (!bitmap) return nullptr;
        if (static_cast<double>(bitmap->get_width()) == width &&
            static_cast<double>(bitmap->get_height()) == height)
            return bitmap;
        bitmap->dispose();
        return nullptr;
    }

    // P is a display container (contains, removeChild), C a display object.
    template <class P, class C>
    static std::nullptr_t removeChild(const runtime::Ref<P>& parent, const runtime::Ref<C>& child) {
        if (parent && child && parent->contains(child)) parent->removeChild(child);
        return nullptr;
    }
};

}  // namespace voruda::util
