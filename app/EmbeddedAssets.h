#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetType.h"

namespace runtime {
class ClassInfo;
}

namespace app {

// The engine's and the toolkit's default assets carried inside the program: 36 runtime
// classes, one per embedded file, each named "__ASSET__" + the id with "/", "-" and "."
// turned into "_", with one static, "resourceName", naming its block in runtime::Resources.
// Creating a class with an empty argument list decodes the block anew:
//   ".xml" a ByteArray of the whole file, position 0;
//   ".png" a BitmapData of the image's own size (width, height, transparent, fill colour are
//          accepted and the decoded image replaces them);
//   ".ttf" a Font named by the family the engine asks for ("Pixel Small", "Debug Sans"); a
//          file name given as the first argument reads that file instead;
//   ".ogg" a Sound decoded from the block (a URLRequest and a context are accepted and not
//          used; the third argument is the music flag, false by default).
// The kinds differ only by these rules, so the classes are made from one table rather than
// written out one by one.
class EmbeddedAssets {
public:
    struct Entry {
        std::string id;
        platform::assets::AssetType type;
        std::string className;
        const runtime::ClassInfo* classInfo;
    };

    // The 36 assets in the order the asset library registers them.
    static const std::vector<Entry>& entries();
    // The entry of an embedded id, or null.
    static const Entry* find(const std::string& id);
    // "__ASSET__" + id with "/", "-", "." as "_".
    static std::string classNameOf(const std::string& id);

    // Fills runtime::Resources with the embedded blocks, each of the 36 also under its class's
    // resourceName. Safe to call again.
    static void registerResources();
    // Adds the 36 classes to runtime::ClassRegistry, in table order, and the AssetType
    // enumeration, which a manifest record may hold as its type. Safe to call again.
    static void registerClasses();
};

}  // namespace app
