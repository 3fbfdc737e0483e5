#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "runtime/FunctionId.h"
#include "runtime/Ref.h"

namespace platform::display {
class BitmapData;
}

namespace voruda::addons::ui {

// The images a layout load reads from the asset library, decoded once for the length of the
// load: a skin named by a hundred buttons is read and decoded once, not a hundred times. Outside
// a load every request goes to the asset library, as before.
//
// A load holds a Scope for as long as it runs; scopes nest (a layout loaded from inside a load)
// and the images are let go when the outermost one ends, or at once when the asset library
// announces a change. Each request gets a copy of its own, so a caller that draws into or
// disposes what it got changes nothing for the next one. An id the library has no image for is
// asked again each time.
class LoadImageCache {
public:
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The asset library's image for the id (read without its own cache), or null.
    static runtime::Ref<platform::display::BitmapData> get(const std::string& id);
    // Whether a load is running.
    static bool active() { return depth_ > 0; }
    // Images read from the asset library so far: a count of work for the tests; never reset.
    static uint64_t libraryReads() { return libraryReads_; }
    // Images kept now.
    static std::size_t kept() { return images_.size(); }

private:
    static void clear() { images_.clear(); }

    static inline int32_t depth_ = 0;
    static inline uint64_t libraryReads_ = 0;
    static inline runtime::FunctionId changeListener_;
    static inline std::unordered_map<std::string, runtime::Ref<platform::display::BitmapData>> images_;
};

}  // namespace voruda::addons::ui
