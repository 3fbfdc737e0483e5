/*
 * Gathers drawing requests into batches and renders them in the order they were started. A request
 * joins the batch in progress when kind, graphic and render states agree; otherwise a batch is
 * taken from the free list of its kind, set up and linked at the end. Clearing the stack hands its
 * batches back to those lists, which are static and so shared by all stacks, while destroying a
 * stack lets its batches go.
 */
#include "voruda/graphics/tile/VorDrawStack.h"

#include <utility>

#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTilesRecord.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"

namespace voruda::graphics::tile {

using runtime::Ref;

// Free batches are chained through nextTyped, the link a stack uses for its batches of one kind,
// so a batch must leave one chain before it enters the other.
Ref<VorDrawTilesItem> VorDrawStack::_storageTilesHead;
Ref<VorDrawTrianglesItem> VorDrawStack::_storageTrianglesHead;

namespace {

// The head of a free list, reset, or a new item when the list is empty.
template <class Item>
Ref<Item> take(Ref<Item>& storage) {
    if (!storage) return runtime::make<Item>();
    Ref<Item> item = storage;
    // The list moves on before reset, which clears nextTyped and would lose the rest of it. The
    // cast holds because each list takes batches of one kind.
    storage = std::static_pointer_cast<Item>(item->nextTyped);
    item->reset();
    return item;
}

// Moves a whole chain to the free list and leaves head null. The order turns round: a stack that
// started A, B, C has the chain C, B, A, and the list ends up as A, B, C, so the next take yields
// A again, the first batch of the last round.
template <class Item>
void giveBack(Ref<Item>& head, Ref<Item>& storage) {
    while (head) {
        Ref<Item> rest = std::static_pointer_cast<Item>(head->nextTyped);
        // Reset comes between reading the old link and writing the new one, since it clears
        // nextTyped; it also cuts next, which breaks the cycles between the two chains.
        head->reset();
        head->nextTyped = storage;
        storage = head;
        head = rest;
    }
}

}  // namespace

// Empties the free lists only; batches linked in a stack are not touched.
void VorDrawStack::resetStorage() {
    // Unchained one by one: a long chain released at once would recurse once per item.
    auto unchain = [](Ref<VorDrawBaseItem> item) {
        while (item) item = std::exchange(item->nextTyped, nullptr);
    };
    unchain(std::exchange(_storageTilesHead, nullptr));
    unchain(std::exchange(_storageTrianglesHead, nullptr));
}

// Lets the batches go without returning them to the free lists. The other heads are dropped first,
// so the walk along next meets every batch with just the chains holding it.
VorDrawStack::~VorDrawStack() {
    _currentDrawItem = nullptr;
    _headTiles = nullptr;
    _headTriangles = nullptr;
    Ref<VorDrawBaseItem> item = std::exchange(_headOfDrawStack, nullptr);
    while (item) {
        // With A followed by B of the same kind, A's next holds B and B's nextTyped holds A.
        // Cutting both links at each step frees A once B is reached, one batch at a time and
        // without deep recursion.
        item->nextTyped = nullptr;
        item = std::exchange(item->next, nullptr);
    }
}

void VorDrawStack::link(const Ref<VorDrawBaseItem>& item) {
    // A new batch in progress is keyed by the one who linked it, if at all.
    _keyedBatch = nullptr;
    _keyedState = kNoKey;
    // Only the first batch becomes the head; later ones hang on the batch in progress, which is
    // the last link. After A and B, the head is A, A's next is B and B is in progress.
    if (!_headOfDrawStack) _headOfDrawStack = item;
    if (_currentDrawItem) _currentDrawItem->next = item;
    _currentDrawItem = item;
}

// Looking at the newest quad batch is enough, because when the batch in progress is of kind TILES
// it is that one. Quads, triangles and quads again with the same graphic make three batches, which
// keeps the drawing order.
Ref<VorDrawTilesItem> VorDrawStack::startQuadBatch(const Ref<VorGraphic>& graphic, bool colored,
                                                   bool hasColorOffsets, Blend blend, bool smooth,
                                                   const Ref<runtime::Object>& shader) {
    // States are compared by flag, not by mode, so no blend mode and a mode without a tile flag
    // can share a batch.
    int32_t blending = VorDrawBaseItem::blendToInt(blend);
    if (_currentDrawItem && _currentDrawItem->type == VorDrawItemType::TILES && _headTiles &&
        _headTiles->graphics == graphic && _headTiles->colored == colored &&
        _headTiles->hasColorOffsets == hasColorOffsets && _headTiles->blending == blending &&
        _headTiles->antialiasing == smooth && _headTiles->shader == shader)
        return _headTiles;

    Ref<VorDrawTilesItem> item = take(_storageTilesHead);
    item->graphics = graphic;
    item->antialiasing = smooth;
    // A reused batch still carries the colour and blend flags of its last use, since reset keeps
    // them, so each must be written here.
    item->colored = colored;
    item->hasColorOffsets = hasColorOffsets;
    item->blending = blending;
    item->shader = shader;
    item->nextTyped = _headTiles;
    _headTiles = item;
    link(item);
    // Set after link, which clears the key. The key can tell whether there is a shader but not
    // which one, so a batch with a shader gets kNoKey and is matched by the full comparison above.
    _keyedBatch = item.get();
    _keyedState = shader ? kNoKey : quadKey(colored, hasColorOffsets, blending, smooth, false);
    return item;
}

Ref<VorDrawTrianglesItem> VorDrawStack::startTrianglesBatch(const Ref<VorGraphic>& graphic, bool smoothing,
                                                            bool colored, Blend blend) {
    int32_t blending = VorDrawBaseItem::blendToInt(blend);
    if (_currentDrawItem && _currentDrawItem->type == VorDrawItemType::TRIANGLES && _headTriangles &&
        _headTriangles->graphics == graphic && _headTriangles->antialiasing == smoothing &&
        _headTriangles->colored == colored && _headTriangles->blending == blending)
        return _headTriangles;
    return getNewDrawTrianglesItem(graphic, smoothing, colored, blend);
}

// Starts a new batch without looking at the one in progress, so calling it directly splits
// triangles that could have shared one. The stack stays unkeyed, as link left it, because keys
// describe quad batches.
Ref<VorDrawTrianglesItem> VorDrawStack::getNewDrawTrianglesItem(const Ref<VorGraphic>& graphic, bool smooth,
                                                                bool colored, Blend blend) {
    Ref<VorDrawTrianglesItem> item = take(_storageTrianglesHead);
    item->graphics = graphic;
    item->antialiasing = smooth;
    item->colored = colored;
    item->blending = VorDrawBaseItem::blendToInt(blend);
    item->nextTyped = _headTriangles;
    _headTriangles = item;
    link(item);
    return item;
}

void VorDrawStack::drawPixels(const Ref<frames::VorFrame>& frame, const math::VorMatrix& matrix,
                              const platform::geom::ColorTransform* transform, Blend blend, bool smoothing,
                              const Ref<runtime::Object>& shader) {
    if (!frame) return;
    // Without a transform both flags stay false, and the quad goes to a plain batch.
    bool colored = false;
    bool hasColorOffsets = false;
    if (transform) record::colourFlags(*transform, colored, hasColorOffsets);
    // The batch in progress takes the quad when it matches; the record is written there while
    // the list has room, growth goes through the batch.
    if (VorDrawTilesItem* head = record::currentBatchFor(
            *this, *frame,
            quadKey(colored, hasColorOffsets, VorDrawBaseItem::blendToInt(blend), smoothing, shader != nullptr))) {
        // A frame without a region adds nothing to the matching batch, and the request ends there.
        const math::VorRect* region = frame->frame.get();
        if (region && !record::appendInPlace(*head, *region, matrix, transform))
            head->appendQuad(*frame, matrix, transform);
        return;
    }
    drawPixelsNewBatch(*frame, matrix, transform, colored, hasColorOffsets, blend, smoothing, shader);
}

// Kept out of drawPixels: the hold taken on the graphic here would cost the common path (the
// batch in progress taking the quad) the saving and restoring of registers on every call.
[[gnu::noinline]] void VorDrawStack::drawPixelsNewBatch(const frames::VorFrame& frame, const math::VorMatrix& matrix,
                                                        const platform::geom::ColorTransform* transform, bool colored,
                                                        bool hasColorOffsets, Blend blend, bool smoothing,
                                                        const Ref<runtime::Object>& shader) {
    // A frame whose graphic is gone draws nothing and starts no batch.
    Ref<VorGraphic> graphic = frame.get_parent();
    if (!graphic) return;
    startQuadBatch(graphic, colored, hasColorOffsets, blend, smoothing, shader)->appendQuad(frame, matrix, transform);
}

void VorDrawStack::drawTriangles(const Ref<VorGraphic>& graphic, std::span<const double> vertices,
                                 std::span<const int32_t> indices, std::span<const double> uvtData,
                                 std::span<const int32_t> colors, const Ref<math::VorPoint>& position,
                                 Blend blend, bool smoothing, const Ref<math::VorRect>& view) {
    // Having colours or not is part of the batch's state, so coloured and plain triangles of one
    // graphic land in separate batches.
    bool colored = !colors.empty();
    startTrianglesBatch(graphic, smoothing, colored, blend)
        ->addTriangles(vertices, indices, uvtData, colors, position, view);
}

// The batches go to the free lists first, each with its next link cut, so dropping the head
// afterwards releases no chain. The keyed batch is a bare pointer and must be forgotten too, as
// another stack may take that batch next.
void VorDrawStack::clearDrawStack() {
    giveBack(_headTiles, _storageTilesHead);
    giveBack(_headTriangles, _storageTrianglesHead);
    _currentDrawItem = nullptr;
    _headOfDrawStack = nullptr;
    _keyedBatch = nullptr;
    _keyedState = kNoKey;
}

// Leaves the stack as it is, so the same batches can be rendered again until it is cleared. The
// walk uses bare pointers because the head and the next links keep each batch alive.
void VorDrawStack::render(platform::display::Graphics& canvas, bool antialiasing) const {
    for (VorDrawBaseItem* item = _headOfDrawStack.get(); item; item = item->next.get())
        item->render(canvas, antialiasing);
}

}  // namespace voruda::graphics::tile
