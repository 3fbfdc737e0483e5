#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "voruda/util/IVorDestroyable.h"

namespace runtime {
class Function;
}

namespace platform::display {
class BitmapData;
}

namespace platform::geom {
class Matrix;
class Point;
}  // namespace platform::geom

namespace voruda {
class VorState;
}

namespace voruda::math {
class VorPoint;
class VorRect;
}  // namespace voruda::math

namespace voruda::graphics {
class VorGraphic;
namespace frames {
class VorAtlasFrames;
class VorTileFrames;
}  // namespace frames
}  // namespace voruda::graphics

namespace voruda::graphics::atlas {

class AtlasQueueEntry;
class VorNode;

// Packs bitmaps into one bitmap at run time, so everything drawn from them shares a texture.
// A binary tree of VorNodes covers the atlas: each new image goes into the smallest free leaf
// that holds its cell (image plus `border` to the right and below), or the atlas grows by one
// cell to the right or at the bottom, whichever gives the smaller area. Every stored image is a
// named frame of the atlas graphic's atlas frame collection.
//
// A maximum width or height of 0 or less means no limit; growth never goes beyond what a
// BitmapData can be. A failed store leaves the atlas as it was. The atlas owns its graphic: it
// is cached under `name`, or under a unique key made from it when another graphic holds the
// name, and only that graphic is ever removed from the cache. Unless persistent, the atlas
// destroys itself when the next state is about to be created.
class VorAtlas : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(VorAtlas)

public:
    using BitmapRef = runtime::Ref<platform::display::BitmapData>;
    using NodeRef = runtime::Ref<VorNode>;
    using PointRef = runtime::Ref<math::VorPoint>;
    using EntryRef = runtime::Ref<AtlasQueueEntry>;

    // Null sizes are defaultMinSize and defaultMaxSize. The minimum is checked against the
    // start maximum of 1024 before the maximum is set.
    void construct(std::string name, bool powerOfTwo = false, int32_t border = 1, bool rotate = false,
                   PointRef minSize = nullptr, PointRef maxSize = nullptr);

    // The stored image's node (the one already stored under the key, when there is one), or
    // null: no key (a BitmapData needs one), no bitmap, or no room.
    NodeRef addNode(const runtime::Value& graphic, std::optional<std::string> key = std::nullopt);
    // Null while no image is stored.
    runtime::Ref<frames::VorAtlasFrames> getAtlasFrames();
    bool hasNodeWithName(const std::string& key) const;
    NodeRef getNode(const std::string& key) const;
    // Empties the atlas back to its minimum size; settings, queue and listener stay.
    void clear();
    void destroy() override;

    // The queue: images packed together, largest first.
    runtime::Ref<VorAtlas> createQueue();
    runtime::Ref<VorAtlas> addToQueue(const BitmapRef& data, const std::string& key);
    runtime::Ref<VorAtlas> generateFromQueue();
    // Null, with queue and atlas unchanged, when the lists differ in length.
    runtime::Ref<VorAtlas> addNodes(const std::vector<BitmapRef>& bitmaps, const std::vector<std::string>& keys);
    // Entries without bitmap are dropped; the rest are stored by a stable sort with
    // bitmapSorter. Ends the queue.
    void addFromAtlasObjects(std::vector<EntryRef>& objects);
    // By name the list arrives as a copy; the caller's array keeps its order.
    void addFromAtlasObjectsCopy(std::vector<EntryRef> objects) { addFromAtlasObjects(objects); }
    int32_t bitmapSorter(const EntryRef& obj1, const EntryRef& obj2) const;
    // Stores a tile sheet with spacing and borders added around every tile and gives its tiles
    // with the border trimmed. The caller's points are only read.
    runtime::Ref<frames::VorTileFrames> addNodeWithSpacesAndBorders(const runtime::Value& graphic,
                                                                    std::optional<std::string> key,
                                                                    const PointRef& tileSize,
                                                                    const PointRef& tileSpacing = nullptr,
                                                                    const PointRef& tileBorder = nullptr,
                                                                    const runtime::Ref<math::VorRect>& region = nullptr);
    // The contents as a libGDX atlas text, one page named `name`. Throws when a key holds a
    // line break.
    std::string getLibGdxData() const;

    // Internals of the packer.
    void initRoot();
    void wrapRoot();
    NodeRef tryInsert(const BitmapRef& data, const std::string& key);
    bool needToDivideHorizontally(const NodeRef& nodeToDivide, int32_t insertWidth, int32_t insertHeight) const;
    NodeRef findNodeToInsert(int32_t insertWidth, int32_t insertHeight) const;
    NodeRef divideNode(const NodeRef& node, int32_t insertWidth, int32_t insertHeight, bool divideHorizontally,
                       const BitmapRef& firstGrandChildData = nullptr,
                       const std::optional<std::string>& firstGrandChildKey = std::nullopt,
                       bool firstGrandChildRotated = false);
    NodeRef insertFirstNodeInRoot(const BitmapRef& data, const std::string& key);
    NodeRef expand(const BitmapRef& data, const std::string& key);
    void expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide = false);
    void expandBitmapData();
    // Saturates at the largest Int.
    static int32_t getNextPowerOfTwo(double number);
    void addNodeToAtlasFrames(const NodeRef& node);
    void onClear(const runtime::Ref<VorState>& state);
    void deleteSubtree(const NodeRef& node);

    BitmapRef get_bitmapData() const { return bitmapData; }
    BitmapRef set_bitmapData(BitmapRef value);
    bool get_persist() const { return persist; }
    int32_t get_minWidth() const { return minWidth; }
    int32_t get_minHeight() const { return minHeight; }
    int32_t get_maxWidth() const { return maxWidth; }
    int32_t get_maxHeight() const { return maxHeight; }
    bool get_powerOfTwo() const { return powerOfTwo; }
    runtime::Ref<VorGraphic> get_graphic();
    bool set_persist(bool value);
    int32_t get_width() const;
    int32_t set_width(int32_t value);
    int32_t get_height() const;
    int32_t set_height(int32_t value);
    int32_t set_minWidth(int32_t value);
    int32_t set_minHeight(int32_t value);
    int32_t set_maxWidth(int32_t value);
    int32_t set_maxHeight(int32_t value);
    bool set_powerOfTwo(bool value);

    // The four statics back to their start values.
    static void reset();

    static platform::geom::Point& point();
    static platform::geom::Matrix& matrix();
    static PointRef defaultMinSize;
    static PointRef defaultMaxSize;

    NodeRef root;
    std::string name;
    std::map<std::string, NodeRef> nodes;
    BitmapRef bitmapData;
    bool persist = false;
    int32_t border = 1;
    int32_t minWidth = 128;
    int32_t minHeight = 128;
    int32_t maxWidth = 1024;
    int32_t maxHeight = 1024;
    bool allowRotation = false;
    bool powerOfTwo = false;
    runtime::Ref<VorGraphic> _graphic;
    std::optional<std::vector<EntryRef>> _tempStorage;

private:
    // Growth to w × h goes beyond a maximum or beyond what a bitmap can be.
    bool tooLarge(int64_t w, int64_t h) const;
    int64_t raise(int64_t size) const;
    runtime::Ref<runtime::Function> clearListener();
    bool destroyed_ = false;
};

}  // namespace voruda::graphics::atlas
