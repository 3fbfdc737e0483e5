#pragma once

#include <cstdint>
#include <string>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"

namespace voruda::system {

// A bitmap whose pixels come from an image embedded in the program (runtime::Resources): the
// size and fill asked for are made first and then replaced by the decoded image, so every
// instance is the whole image. A missing or undecodable resource leaves the plain bitmap.
class VorEmbeddedBitmap : public platform::display::BitmapData {
    RUNTIME_CLASS(VorEmbeddedBitmap)

public:
    void construct(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);

    // The embedded resource's name; each image class answers with its own static.
    virtual const std::string& embeddedResourceName() const = 0;

    // By-name creation for an image class T (width, height, transparent, fill colour, with
    // the defaults of the platform bitmap), and its writable static "resourceName".
    template <class T>
    static void describe(runtime::ClassInfo& info);

private:
    struct Arguments {
        int32_t width;
        int32_t height;
        bool transparent;
        uint32_t fillColor;
    };
    static Arguments argumentsOf(const runtime::Values& args);
};

template <class T>
void VorEmbeddedBitmap::describe(runtime::ClassInfo& info) {
    runtime::ClassBuilder<T>(info).staticField("resourceName", &T::resourceName);
    info.setFactory([](const runtime::Values& args) -> runtime::Ref<runtime::Object> {
        Arguments a = argumentsOf(args);
        return runtime::make<T>(a.width, a.height, a.transparent, a.fillColor);
    });
}

}  // namespace voruda::system
