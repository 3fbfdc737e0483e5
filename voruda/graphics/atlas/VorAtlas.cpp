/*
 * Packs many images into one growing bitmap and remembers where each one went. Free space is a
 * binary tree of rectangles: addNode looks for a fitting free region, or grows the root to the
 * right or downwards, and divideNode splits the chosen region, paints the pixels and records the
 * node under its key. Old images keep their coordinates, because the previous tree stays at the
 * top left of a larger root. The bitmap follows the root's size when an image is stored, and the
 * cached graphic and its frames follow the bitmap. A queue can collect images first, so that
 * larger ones are placed before smaller ones.
 */
#include "voruda/graphics/atlas/VorAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/display/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/StableSort.h"
#include "voruda/VorG.h"
#include "voruda/VorState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/AtlasQueueEntry.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/util/VorBitmapDataUtil.h"
#include "voruda/util/VorDestroyUtil.h"
#include "voruda/util/VorSignal1.h"

namespace voruda::graphics::atlas {

using math::VorPoint;
using math::VorRect;
using platform::display::BitmapData;
using runtime::Num;
using runtime::Ref;
using system::VorAssets;

// Both stay null until reset fills them. construct calls reset when either one is missing, which
// overwrites the other too, so custom defaults have to be set as a pair.
VorAtlas::PointRef VorAtlas::defaultMinSize;
VorAtlas::PointRef VorAtlas::defaultMaxSize;

namespace {

// The size of the sheet VorBitmapDataUtil::addSpacesAndBorders would prepare, worked out as it
// does it but in double precision; nothing when a spacing, a border or a side lies outside the
// integer range (or a side is negative), so that such a sheet is never made.
std::optional<std::pair<int64_t, int64_t>> atlasPreparedSheetSize(const BitmapData& data,
                                                                  const Ref<VorPoint>& tileSize,
                                                                  const Ref<VorPoint>& spacing,
                                                                  const Ref<VorPoint>& border,
                                                                  const Ref<VorRect>& region) {
    // Tests for a finite value within the 32-bit range, not for a value without a fraction; it
    // keeps the integer conversions below in range.
    auto whole = [](double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<int32_t>::max(); };
    const double areaW = region ? region->width : data.get_width(), areaH = region ? region->height : data.get_height();
    const double sx = spacing ? spacing->x : 0, sy = spacing ? spacing->y : 0;
    const double bx = border ? border->x : 0, by = border ? border->y : 0;
    if (!whole(areaW) || !whole(areaH) || !whole(tileSize->x) || !whole(tileSize->y) || !whole(sx) || !whole(sy) ||
        !whole(bx) || !whole(by))
        return std::nullopt;
    const int32_t frameW = Num::toInt(tileSize->x), frameH = Num::toInt(tileSize->y);
    // Leaves before the divisions below, which need a tile side of at least 1.
    if (frameW <= 0 || frameH <= 0) return std::pair<int64_t, int64_t>{0, 0};
    const double across = Num::toInt(areaW / frameW), down = Num::toInt(areaH / frameH);
    // Spacing lies between tiles and border on both sides of each tile. An area 32 wide with tiles
    // of 16, spacing 2 and border 1 has 2 tiles across: 32 + 1 * 2 + 2 * 1 * 2 = 38.
    const double w = areaW + (across - 1) * Num::toInt(sx) + across * Num::toInt(bx) * 2.0;
    const double h = areaH + (down - 1) * Num::toInt(sy) + down * Num::toInt(by) * 2.0;
    // With no whole tile across, the spacing term is subtracted, so an area 1 wide with spacing 2
    // comes to -1 and is refused here.
    if (!(w >= 0 && h >= 0 && whole(w) && whole(h))) return std::nullopt;
    return std::pair<int64_t, int64_t>{Num::toInt(w), Num::toInt(h)};
}

}  // namespace

void VorAtlas::reset() {
    defaultMinSize = VorPoint::get(128, 128);
    defaultMaxSize = VorPoint::get(1024, 1024);
    point().x = point().y = 0;
    matrix().identity();
}

// One scratch point shared by every atlas. Its value lasts until the next use, so callers set both
// coordinates right before passing it on.
platform::geom::Point& VorAtlas::point() {
    static platform::geom::Point p;
    return p;
}

// Shared scratch matrix as well; divideNode resets it to identity before composing a turn.
platform::geom::Matrix& VorAtlas::matrix() {
    static platform::geom::Matrix m;
    return m;
}

// The order matters: the power-of-two flag and the minimum sizes must be in place before initRoot,
// which derives the root's size from them. The setters run while root is still null, so they store
// limits without growing anything.
void VorAtlas::construct(std::string atlasName, bool powerOfTwoFlag, int32_t atlasBorder, bool rotate,
                         PointRef minSize, PointRef maxSize) {
    name = std::move(atlasName);
    set_powerOfTwo(powerOfTwoFlag);
    border = atlasBorder;
    if (!defaultMinSize || !defaultMaxSize) reset();
    if (!minSize) minSize = defaultMinSize;
    if (!maxSize) maxSize = defaultMaxSize;
    set_minWidth(Num::toInt(minSize->x));
    set_minHeight(Num::toInt(minSize->y));
    // A maximum that is not above the minimum falls back to the minimum: with 256 as minimum and
    // 128 as maximum, minWidth is used for both.
    set_maxWidth(maxSize->x > minSize->x ? Num::toInt(maxSize->x) : minWidth);
    set_maxHeight(maxSize->y > minSize->y ? Num::toInt(maxSize->y) : minHeight);
    allowRotation = rotate;
    initRoot();
    if (VorG::signals && VorG::signals->preStateCreate) VorG::signals->preStateCreate->add(clearListener());
}

// construct adds this listener and destroy removes it. Both build it here, so the two calls
// describe the same object, method and name.
Ref<runtime::Function> VorAtlas::clearListener() {
    return runtime::methodOf(selfAs<VorAtlas>(), &VorAtlas::onClear, "onClear");
}

// A limit of 0 or less means no limit on that side, but the bitmap's own side and pixel limits
// still apply. The sides are compared before the product, so the 64-bit multiplication is reached
// with sides already bounded.
bool VorAtlas::tooLarge(int64_t w, int64_t h) const {
    if (maxWidth > 0 && w > maxWidth) return true;
    if (maxHeight > 0 && h > maxHeight) return true;
    return w > BitmapData::maxSide() || h > BitmapData::maxSide() || w * h > BitmapData::maxPixels();
}

// Applies the power-of-two rule to a side when it is switched on and otherwise returns the size
// unchanged, so callers need not test the flag.
int64_t VorAtlas::raise(int64_t size) const {
    return powerOfTwo ? getNextPowerOfTwo(static_cast<double>(size)) : size;
}

// Gives the smallest power of two not below the number: 100 becomes 128, 128 stays 128, and zero
// or a negative number gives 1.
int32_t VorAtlas::getNextPowerOfTwo(double number) {
    int64_t n = Num::toInt(number);
    if (n > 0 && (n & (n - 1)) == 0) return static_cast<int32_t>(n);
    int64_t result = 1;
    while (result < n) result *= 2;
    // Above 1073741824 the loop reaches 2147483648, which does not fit the return type, so the
    // result is capped at 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(result, std::numeric_limits<int32_t>::max()));
}

// Replaces root with a single empty region of the minimum size and allocates no pixels. The
// previous tree is not destroyed here; clear does that before calling.
void VorAtlas::initRoot() {
    int64_t w = raise(minWidth), h = raise(minHeight);
    root = runtime::make<VorNode>(VorRect::get(0, 0, double(w), double(h)), selfAs<VorAtlas>());
}

// Puts the whole tree under a new root of equal size whose right side is empty. expand refuses a
// root with a right child, so a tree without a fitting gap is wrapped before it can grow.
void VorAtlas::wrapRoot() {
    auto old = root;
    root = runtime::make<VorNode>(VorRect::get(0, 0, old->get_width(), old->get_height()), selfAs<VorAtlas>());
    root->left = old;
}

// Compares the space left beside the cell with the space left below it, so that the larger
// remainder becomes one undivided region. A 100 by 50 cell in a 128 by 128 node leaves 28 and 78,
// so the node is cut into an upper and a lower part.
bool VorAtlas::needToDivideHorizontally(const NodeRef& node, int32_t insertWidth, int32_t insertHeight) const {
    return int64_t{node->get_width()} - insertWidth > int64_t{node->get_height()} - insertHeight;
}

// Returns the node for the key, storing the image if needed, or null when the key or pixels cannot
// be resolved or the image does not fit within the limits.
VorAtlas::NodeRef VorAtlas::addNode(const runtime::Value& graphic, std::optional<std::string> key) {
    if (!root) return nullptr;
    auto resolved = VorAssets::resolveKey(graphic, key);
    if (!resolved) return nullptr;
    // A known key wins before the pixels are even resolved: passing a different image under the
    // same key returns the old node and leaves the stored pixels alone.
    if (auto found = nodes.find(*resolved); found != nodes.end()) return found->second;
    auto data = VorAssets::resolveBitmapData(graphic);
    if (!data) return nullptr;
    // The state of the root picks the path. No left child means nothing has been placed, no right
    // child means the root can be expanded directly, and with both present a free gap is tried
    // first.
    if (!root->left) return insertFirstNodeInRoot(data, *resolved);
    if (!root->right) return expand(data, *resolved);
    if (auto node = tryInsert(data, *resolved)) return node;
    // A refused image must leave the tree as it was, or later images would skip the free
    // space of the old root.
    auto previous = root;
    wrapRoot();
    if (auto node = expand(data, *resolved)) return node;
    // The old tree is detached before the wrapper is destroyed, so the wrapper no longer links to
    // the tree that becomes root again.
    root->left = nullptr;
    root->destroy();
    root = previous;
    return nullptr;
}

// Resizes the childless root to suit the first image, then splits it. Changing the size in place
// works because no child rectangle depends on it yet.
VorAtlas::NodeRef VorAtlas::insertFirstNodeInRoot(const BitmapRef& data, const std::string& key) {
    if (!root || root->left || !data) return nullptr;
    int64_t cellW = int64_t{data->get_width()} + border, cellH = int64_t{data->get_height()} + border;
    // Raising happens again after the minimum is applied, since the minimum need not be a power of
    // two. With powerOfTwo on, a cell of 60 becomes 64, a minimum of 100 lifts it to 100, and the
    // second raise gives 128.
    int64_t w = std::max(raise(cellW), int64_t{minWidth}), h = std::max(raise(cellH), int64_t{minHeight});
    w = raise(w);
    h = raise(h);
    if (tooLarge(w, h) || cellW < 0 || cellH < 0) return nullptr;
    root->set_width(static_cast<int32_t>(w));
    root->set_height(static_cast<int32_t>(h));
    auto cw = static_cast<int32_t>(cellW), ch = static_cast<int32_t>(cellH);
    return divideNode(root, cw, ch, needToDivideHorizontally(root, cw, ch), data, key, false);
}

// Finds the smallest free region that can hold the cell. Branches whose rectangle cannot hold it
// are skipped, and an explicit stack keeps the right branches still to visit. Among equal areas
// the first one found stays, with left branches visited before right ones.
VorAtlas::NodeRef VorAtlas::findNodeToInsert(int32_t insertWidth, int32_t insertHeight) const {
    if (!root) return nullptr;
    // Without a limit on either side no free region is too large to be chosen.
    int64_t bestArea = maxWidth > 0 && maxHeight > 0 ? int64_t{maxWidth} * maxHeight + 1
                                                     : std::numeric_limits<int64_t>::max();
    NodeRef best;
    NodeRef current = root;
    std::vector<NodeRef> stack;
    while (current) {
        if (current->get_isEmpty() && current->canPlace(insertWidth, insertHeight)) {
            int64_t area = int64_t{current->get_width()} * current->get_height();
            if (area < bestArea) {
                best = current;
                bestArea = area;
            }
        }
        bool canRight = current->right && current->right->canPlace(insertWidth, insertHeight);
        bool canLeft = current->left && current->left->canPlace(insertWidth, insertHeight);
        if (canRight && canLeft) {
            stack.push_back(current->right);
            current = current->left;
        } else if (canLeft) {
            current = current->left;
        } else if (canRight) {
            current = current->right;
        } else if (stack.empty()) {
            current = nullptr;
        } else {
            current = stack.back();
            stack.pop_back();
        }
    }
    return best;
}

// Places an image into existing free space without growing the root, and returns null when neither
// orientation fits.
VorAtlas::NodeRef VorAtlas::tryInsert(const BitmapRef& data, const std::string& key) {
    if (!data) return nullptr;
    int32_t cellW = data->get_width() + border, cellH = data->get_height() + border;
    bool turned = false;
    auto node = findNodeToInsert(cellW, cellH);
    if (allowRotation) {
        auto other = findNodeToInsert(cellH, cellW);
        auto area = [](const NodeRef& n) { return int64_t{n->get_width()} * n->get_height(); };
        // The turned position must be strictly smaller to win, so a tie stays upright. A 40 by 10
        // cell that fits a 50 by 50 gap (2500) or, turned, a 12 by 45 gap (540) takes the second.
        if (other && (!node || area(node) > area(other))) {
            node = other;
            // From here on the sizes describe the cell as it lies in the sheet, which is what
            // divideNode expects.
            std::swap(cellW, cellH);
            turned = true;
        }
    }
    if (!node) return nullptr;
    return divideNode(node, cellW, cellH, needToDivideHorizontally(node, cellW, cellH), data, key, turned);
}

// Cuts a region in two steps and returns the cell at its top left. The first cut makes a strip
// (left) and the remainder (right), the second splits the strip into the cell and what is left of
// it. Without a key the cell is an unfilled placeholder, which expandRoot and set_powerOfTwo then
// replace with the old tree.
VorAtlas::NodeRef VorAtlas::divideNode(const NodeRef& node, int32_t insertWidth, int32_t insertHeight,
                                       bool divideHorizontally, const BitmapRef& data,
                                       const std::optional<std::string>& key, bool rotated) {
    if (!node) return nullptr;
    auto self = selfAs<VorAtlas>();
    bool filled = key.has_value();
    double x = node->get_x(), y = node->get_y(), w = node->get_width(), h = node->get_height();
    NodeRef firstChild, secondChild, firstGrandChild, secondGrandChild;
    auto empty = [&](double rx, double ry, double rw, double rh) {
        return runtime::make<VorNode>(VorRect::get(rx, ry, rw, rh), self);
    };
    if (divideHorizontally) {
        firstChild = empty(x, y, insertWidth, h);
        // A remainder of zero gets no node, so a null child means there is no space on that side.
        if (w - insertWidth > 0) secondChild = empty(x + insertWidth, y, w - insertWidth, h);
        firstGrandChild =
            runtime::make<VorNode>(VorRect::get(x, y, insertWidth, insertHeight), self, filled, key, rotated);
        if (h - insertHeight > 0) secondGrandChild = empty(x, y + insertHeight, insertWidth, h - insertHeight);
    } else {
        firstChild = empty(x, y, w, insertHeight);
        if (h - insertHeight > 0) secondChild = empty(x, y + insertHeight, w, h - insertHeight);
        firstGrandChild =
            runtime::make<VorNode>(VorRect::get(x, y, insertWidth, insertHeight), self, filled, key, rotated);
        if (w - insertWidth > 0) secondGrandChild = empty(x + insertWidth, y, w - insertWidth, insertHeight);
    }
    firstChild->left = firstGrandChild;
    firstChild->right = secondGrandChild;
    node->left = firstChild;
    node->right = secondChild;

    if (key && data) {
        // The bitmap must have the root's size before anything is painted. This call also resets
        // the shared point while copying old pixels, so it has to come before the point is set
        // below.
        expandBitmapData();
        if (rotated) {
            // A quarter turn counter-clockwise: the image's right edge becomes the cell's top.
            auto& m = matrix();
            m.identity();
            m.rotate(-std::numbers::pi / 2);
            // The turn maps a pixel (px, py) to (py, -px), so the shift down by the image's width
            // brings it back into the cell. For a 30 by 10 image at (5, 7), the corner (30, 0)
            // lands on (5, 7) and (0, 0) on (5, 37).
            m.translate(x, y + data->get_width());
            bitmapData->draw(*data, m, nullptr, platform::display::BlendMode::NORMAL, nullptr, false);
        } else {
            // The image starts at the cell's top left corner, so a positive border remains as a
            // gap to its right and below it.
            point().x = x;
            point().y = y;
            bitmapData->copyPixels(*data, data->get_rect(), point());
        }
        // Does nothing until a graphic exists; getAtlasFrames later adds the nodes stored before
        // that.
        addNodeToAtlasFrames(firstGrandChild);
        nodes[*key] = firstGrandChild;
    }
    return firstGrandChild;
}

// Grows the sheet to the right or downwards, whichever gives the smaller area, and places the
// image in the new strip. The limits are checked before the tree is touched, so a refusal changes
// nothing.
VorAtlas::NodeRef VorAtlas::expand(const BitmapRef& data, const std::string& key) {
    if (!root || root->right || !data) return nullptr;
    int64_t cellW = int64_t{data->get_width()} + border, cellH = int64_t{data->get_height()} + border;
    int64_t W = root->get_width(), H = root->get_height();

    // For a 128 by 128 root and a 40 by 60 cell, growing right gives 168 by 128 = 21504 and
    // growing down 128 by 188 = 24064, so right wins. With powerOfTwo both come to 32768, and the
    // tie also goes right.
    int64_t rw = W + cellW, rh = std::max(H, cellH);
    int64_t bw = std::max(W, cellW), bh = H + cellH;
    int64_t rtw = rw, rth = rh, btw = bw, bth = bh;
    if (allowRotation) {
        rtw = W + cellH;
        rth = std::max(H, cellW);
        btw = std::max(W, cellH);
        bth = H + cellW;
    }
    if (powerOfTwo) {
        rw = raise(rw);
        rh = raise(rh);
        bw = raise(bw);
        bh = raise(bh);
        // With powerOfTwo the turned sizes equal the upright ones, so neither turned case below
        // can win and the image is placed upright.
        rtw = rw;
        rth = rh;
        btw = bw;
        bth = bh;
    }
    bool canRight = !tooLarge(rw, rh), canBottom = !tooLarge(bw, bh);
    bool canRightTurned = allowRotation && !tooLarge(rtw, rth);
    bool canBottomTurned = allowRotation && !tooLarge(btw, bth);
    if (!canRight && !canBottom && !canRightTurned && !canBottomTurned) return nullptr;

    int64_t rightArea = rw * rh, bottomArea = bw * bh;
    int64_t rightTurnedArea = rtw * rth, bottomTurnedArea = btw * bth;
    bool turnRight = false, turnBottom = false;
    // The turned size replaces the upright one when it is smaller or the upright one is not
    // allowed. A 20 by 100 cell under a 128 by 64 root needs 128 by 164 upright but 128 by 84
    // turned.
    if ((canRight && canRightTurned && rightArea > rightTurnedArea) || (!canRight && canRightTurned)) {
        rw = rtw;
        rh = rth;
        rightArea = rightTurnedArea;
        canRight = true;
        turnRight = true;
    }
    if ((canBottom && canBottomTurned && bottomArea > bottomTurnedArea) || (!canBottom && canBottomTurned)) {
        bw = btw;
        bh = bth;
        bottomArea = bottomTurnedArea;
        canBottom = true;
        turnBottom = true;
    }
    // A direction that is not allowed is given an area one larger than the other, so the
    // comparison below cannot choose it.
    if (!canRight)
        rightArea = bottomArea + 1;
    else if (!canBottom)
        bottomArea = rightArea + 1;

    NodeRef node;
    if (bottomArea >= rightArea) {
        if (turnRight) std::swap(cellW, cellH);
        // The root first grows by exactly the cell, making root->right the new strip, and the
        // image is placed there. The second expandRoot then adds the space gained by rounding up;
        // it builds another root, so it must come last, and it does nothing when the sizes already
        // match.
        expandRoot(double(W + cellW), double(std::max(H, cellH)), true);
        node = divideNode(root->right, int32_t(cellW), int32_t(cellH), true, data, key, turnRight);
        expandRoot(double(rw), double(rh), false, true);
    } else {
        if (turnBottom) std::swap(cellW, cellH);
        expandRoot(double(std::max(W, cellW)), double(H + cellH), false);
        node = divideNode(root->right, int32_t(cellW), int32_t(cellH), true, data, key, turnBottom);
        expandRoot(double(bw), double(bh), false, true);
    }
    return node;
}

// Builds a larger root at the same origin and hangs the old tree at its top left, so existing
// coordinates stay valid. Sizes that exceed the root on neither side are ignored. The pixels are
// left alone here; expandBitmapData brings them to the root's size when an image is stored.
void VorAtlas::expandRoot(double newWidth, double newHeight, bool divideHorizontally, bool decideHowToDivide) {
    if (!root || !(newWidth > root->get_width() || newHeight > root->get_height())) return;
    auto old = root;
    root = runtime::make<VorNode>(VorRect::get(0, 0, newWidth, newHeight), selfAs<VorAtlas>());
    if (decideHowToDivide) divideHorizontally = needToDivideHorizontally(root, old->get_width(), old->get_height());
    divideNode(root, old->get_width(), old->get_height(), divideHorizontally);
    // The placeholder cell made by divideNode has the old root's size and position, so the old
    // tree can take its place.
    root->left->left = old;
}

// Replaces the bitmap by a transparent one of the root's size when the two differ, copying the old
// pixels to the same coordinates.
void VorAtlas::expandBitmapData() {
    if (!root) return;
    int32_t w = root->get_width(), h = root->get_height();
    if (bitmapData && bitmapData->get_width() == w && bitmapData->get_height() == h) return;
    auto fresh = runtime::make<BitmapData>(w, h, true, 0u);
    if (bitmapData) {
        point().x = point().y = 0;
        fresh->copyPixels(*bitmapData, bitmapData->get_rect(), point());
        // The old bitmap is disposed after its pixels have been copied; set_bitmapData then hands
        // the new one to the graphic.
        util::VorDestroyUtil::dispose(bitmapData);
    }
    set_bitmapData(fresh);
}

// Passes a new bitmap on to the cached graphic, so that graphic does not keep the one just
// disposed. A null value leaves the graphic as it is.
VorAtlas::BitmapRef VorAtlas::set_bitmapData(BitmapRef value) {
    if (value && _graphic) _graphic->set_bitmap(value);
    bitmapData = std::move(value);
    return bitmapData;
}

Ref<VorGraphic> VorAtlas::get_graphic() {
    // Nothing to cache before the first image is stored.
    if (!_graphic && bitmapData && VorG::bitmap) {
        std::string key = name;
        auto held = VorG::bitmap->get(key);
        // Another bitmap may already be cached under the atlas's name; a unique key then avoids
        // sharing its entry.
        if (held && held->bitmap != bitmapData) key = VorG::bitmap->getUniqueKey(name);
        _graphic = VorG::bitmap->add(runtime::Value(bitmapData), false, key);
        if (_graphic) {
            _graphic->persist = persist;
            // The pixels are the atlas's: the last sprite letting go of them must not dispose
            // them. The atlas takes its graphic out of the cache itself.
            _graphic->set_destroyOnNoUse(false);
        }
    }
    return _graphic;
}

bool VorAtlas::set_persist(bool value) {
    if (_graphic) _graphic->persist = value;
    persist = value;
    return persist;
}

// Creates the frame collection on first use and adds the stored nodes. Returns null while there is
// no graphic, as before the first image.
Ref<frames::VorAtlasFrames> VorAtlas::getAtlasFrames() {
    auto graphic = get_graphic();
    if (!graphic) return nullptr;
    auto frames = graphic->get_atlasFrames();
    if (!frames) frames = runtime::make<frames::VorAtlasFrames>(graphic);
    for (auto& [key, node] : nodes) addNodeToAtlasFrames(node);
    return frames;
}

// Turns a filled node into a named frame on the cached graphic. A key that already has a frame is
// skipped, so getAtlasFrames can run again without adding duplicates.
void VorAtlas::addNodeToAtlasFrames(const NodeRef& node) {
    if (!_graphic || !node || !node->filled) return;
    auto frames = _graphic->get_atlasFrames();
    if (!frames || frames->framesHash.count(node->key)) return;
    // The border belongs to the cell but not to the frame. A 30 by 10 image stored turned with
    // border 2 has a 12 by 32 cell, a 10 by 30 region, and a source size of 30 by 10 with angle
    // 90.
    int32_t w = node->get_width() - border, h = node->get_height() - border;
    auto region = VorRect::get(node->get_x(), node->get_y(), w, h);
    auto sourceSize = node->rotated ? VorPoint::get(h, w) : VorPoint::get(w, h);
    frames->addAtlasFrame(region, sourceSize, VorPoint::get(0, 0), node->key, node->rotated ? 90 : 0);
}

bool VorAtlas::hasNodeWithName(const std::string& key) const { return nodes.count(key) > 0; }

VorAtlas::NodeRef VorAtlas::getNode(const std::string& key) const {
    auto found = nodes.find(key);
    return found == nodes.end() ? nullptr : found->second;
}

// Runs on the preStateCreate signal. A persistent atlas is kept unless its graphic exists and has
// no users; one whose graphic was never requested stays.
void VorAtlas::onClear(const Ref<VorState>&) {
    if (!persist || (_graphic && _graphic->get_useCount() < 1)) destroy();
}

// Empties the atlas for reuse: the tree returns to the minimum size and the pixels, nodes and
// graphic are dropped, while the limits, queue and signal listener remain. After destroy it does
// nothing, as it would otherwise create a new root.
void VorAtlas::clear() {
    if (destroyed_) return;
    deleteSubtree(root);
    initRoot();
    if (_graphic && VorG::bitmap) VorG::bitmap->remove(_graphic);
    bitmapData = nullptr;
    nodes.clear();
    _graphic = nullptr;
}

void VorAtlas::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a nested or repeated call returns at once.
    destroyed_ = true;
    _tempStorage.reset();
    deleteSubtree(root);
    // With root null, addNode and addNodeWithSpacesAndBorders return null from now on.
    root = nullptr;
    if (_graphic && VorG::bitmap) VorG::bitmap->remove(_graphic);
    bitmapData = nullptr;
    nodes.clear();
    _graphic = nullptr;
    if (VorG::signals && VorG::signals->preStateCreate) VorG::signals->preStateCreate->remove(clearListener());
}

void VorAtlas::deleteSubtree(const NodeRef& node) {
    if (!node) return;
    // Iterative, children before their parent: a tall tree must not exhaust the stack.
    std::vector<NodeRef> pending{node}, order;
    while (!pending.empty()) {
        auto n = pending.back();
        pending.pop_back();
        order.push_back(n);
        if (n->left) pending.push_back(n->left);
        if (n->right) pending.push_back(n->right);
    }
    // A parent enters the list before its descendants, so walking it backwards destroys children
    // first. The references in the list keep the nodes alive meanwhile.
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->destroy();
}

int32_t VorAtlas::get_width() const { return root ? root->get_width() : 0; }
int32_t VorAtlas::get_height() const { return root ? root->get_height() : 0; }

// Only grows. The result is the requested width, rounded up under powerOfTwo, even when a limit
// leaves the root unchanged, so get_width tells the real size.
int32_t VorAtlas::set_width(int32_t value) {
    if (value <= get_width()) return value;
    value = static_cast<int32_t>(raise(value));
    if (value > maxWidth || !root || root->get_width() >= value) return value;
    if (tooLarge(value, root->get_height())) return value;
    expandRoot(value, root->get_height(), false);
    return value;
}

// Mirrors set_width. Growing a 128 by 128 root to a height of 256 leaves the old tree at
// left->left and makes the lower 128 by 128 part root->right.
int32_t VorAtlas::set_height(int32_t value) {
    if (value <= get_height()) return value;
    value = static_cast<int32_t>(raise(value));
    if (value > maxHeight || !root || root->get_height() >= value) return value;
    if (tooLarge(root->get_width(), value)) return value;
    expandRoot(root->get_width(), value, false);
    return value;
}

// A minimum above the maximum is refused and the old value returned. An accepted one also asks the
// current root to grow to it.
int32_t VorAtlas::set_minWidth(int32_t value) {
    if (value > maxWidth) return minWidth;
    minWidth = value;
    if (get_width() < value) set_width(value);
    return minWidth;
}

int32_t VorAtlas::set_minHeight(int32_t value) {
    if (value > maxHeight) return minHeight;
    minHeight = value;
    if (get_height() < value) set_height(value);
    return minHeight;
}

// A maximum below the minimum or below the root's present width is refused, since the root is not
// shrunk to meet a limit.
int32_t VorAtlas::set_maxWidth(int32_t value) {
    if (value < minWidth || (root && root->get_width() > value)) return maxWidth;
    maxWidth = value;
    return maxWidth;
}

int32_t VorAtlas::set_maxHeight(int32_t value) {
    if (value < minHeight || (root && root->get_height() > value)) return maxHeight;
    maxHeight = value;
    return maxHeight;
}

// Switching on rounds the existing root up, and returns false with the flag unchanged if that
// would exceed a limit. Switching off keeps the present size.
bool VorAtlas::set_powerOfTwo(bool value) {
    if (value && value != powerOfTwo && root) {
        int32_t oldW = root->get_width(), oldH = root->get_height();
        int64_t w = getNextPowerOfTwo(oldW), h = getNextPowerOfTwo(oldH);
        if (w != oldW || h != oldH) {
            if (tooLarge(w, h)) return false;
            auto old = root;
            root = runtime::make<VorNode>(VorRect::get(0, 0, double(w), double(h)), selfAs<VorAtlas>());
            // An empty root needs no split. Otherwise a 300 by 200 tree in a new 512 by 256 root
            // leaves 212 beside it and 56 below, so the free part becomes a 212 by 256 column on
            // the right.
            if (old->left) {
                divideNode(root, oldW, oldH, needToDivideHorizontally(root, oldW, oldH));
                root->left->left = old;
            }
        }
    }
    powerOfTwo = value;
    return value;
}

// The queue, tile sheets and the text export.

Ref<VorAtlas> VorAtlas::createQueue() {
    // Starts an empty queue and discards entries still waiting in an earlier one.
    _tempStorage.emplace();
    return selfAs<VorAtlas>();
}

Ref<VorAtlas> VorAtlas::addToQueue(const BitmapRef& data, const std::string& key) {
    if (!_tempStorage) _tempStorage.emplace();
    _tempStorage->push_back(runtime::make<AtlasQueueEntry>(key, data));
    return selfAs<VorAtlas>();
}

Ref<VorAtlas> VorAtlas::generateFromQueue() {
    if (_tempStorage) addFromAtlasObjects(*_tempStorage);
    return selfAs<VorAtlas>();
}

// Stores bitmaps and keys paired by index. Lists of different length give null before anything
// changes; otherwise a queue still waiting is replaced.
Ref<VorAtlas> VorAtlas::addNodes(const std::vector<BitmapRef>& bitmaps, const std::vector<std::string>& keys) {
    if (bitmaps.size() != keys.size()) return nullptr;
    _tempStorage.emplace();
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        _tempStorage->push_back(runtime::make<AtlasQueueEntry>(keys[i], bitmaps[i]));
    addFromAtlasObjects(*_tempStorage);
    return selfAs<VorAtlas>();
}

void VorAtlas::addFromAtlasObjects(std::vector<EntryRef>& objects) {
    // An entry without pixels has no size to sort by and nothing to store.
    std::erase_if(objects, [](const EntryRef& e) { return !e || !e->bmd; });
    runtime::StableSort::sort(objects, [this](const EntryRef& a, const EntryRef& b) { return bitmapSorter(a, b); });
    auto entries = objects;  // addNode may end the queue the list lives in
    // The nodes returned are not kept, so a refused image is passed over and the rest still go in;
    // hasNodeWithName shows which keys were stored.
    for (auto& entry : entries) addNode(runtime::Value(entry->bmd), entry->keyStr);
    // When called for the queue, objects refers to the vector destroyed here, so it must not be
    // used after this line.
    _tempStorage.reset();
}

// Positive when obj2 is the larger, so that large images come before small ones. With rotation
// allowed the area counts, otherwise the width and then the height: for 64 by 64 against 100 by 20
// the result is -2096 with rotation and 36 without.
int32_t VorAtlas::bitmapSorter(const EntryRef& obj1, const EntryRef& obj2) const {
    if (!obj1 || !obj2 || !obj1->bmd || !obj2->bmd) return 0;
    const auto& a = *obj1->bmd;
    const auto& b = *obj2->bmd;
    int64_t diff;
    if (allowRotation)
        diff = int64_t{b.get_width()} * b.get_height() - int64_t{a.get_width()} * a.get_height();
    else if (a.get_width() == b.get_width())
        diff = int64_t{b.get_height()} - a.get_height();
    else
        diff = int64_t{b.get_width()} - a.get_width();
    // Clamping keeps the sign of a large difference, which a plain narrowing to 32 bits could
    // reverse.
    return static_cast<int32_t>(std::clamp<int64_t>(diff, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Stores a tile sheet with spacing and borders worked in, then returns its tile frames. The layout
// is part of the key, so one image can be stored in several layouts, and a repeated request reuses
// the stored sheet.
Ref<frames::VorTileFrames> VorAtlas::addNodeWithSpacesAndBorders(const runtime::Value& graphic,
                                                                 std::optional<std::string> key,
                                                                 const PointRef& tileSize, const PointRef& tileSpacing,
                                                                 const PointRef& tileBorder,
                                                                 const Ref<VorRect>& region) {
    // Written as !(x > 0) so that a NaN tile size is refused too.
    if (!root || !tileSize || !(tileSize->x > 0) || !(tileSize->y > 0) || !VorG::bitmap) return nullptr;
    auto resolved = VorAssets::resolveKey(graphic, key);
    if (!resolved) return nullptr;
    std::string sheetKey = VorG::bitmap->getKeyWithSpacesAndBorders(*resolved, tileSize, tileSpacing, tileBorder,
                                                                     region);
    // The stored sheet is laid out with every tile grown by twice the border; both paths cut it
    // with that size, and the caller's point stays as it was.
    double bx = tileBorder ? tileBorder->x : 0, by = tileBorder ? tileBorder->y : 0;
    // A tile 16 wide with border 1 is cut as 18.
    auto cutSize = VorPoint::get(tileSize->x + 2 * bx, tileSize->y + 2 * by);
    NodeRef node = getNode(sheetKey);
    if (!node) {
        auto data = VorAssets::resolveBitmapData(graphic);
        // A sheet that could never be stored is not made: null, as for every other refusal.
        auto size = data ? atlasPreparedSheetSize(*data, tileSize, tileSpacing, tileBorder, region) : std::nullopt;
        if (!size || tooLarge(size->first + border, size->second + border)) data = nullptr;
        if (data) {
            auto prepared = util::VorBitmapDataUtil::addSpacesAndBorders(data, tileSize, tileSpacing, tileBorder,
                                                                        region);
            node = addNode(runtime::Value(prepared), sheetKey);
        }
    }
    Ref<frames::VorTileFrames> tiles = node ? node->getTileFrames(cutSize, tileSpacing, tileBorder) : nullptr;
    // Returns the temporary point to its pool after the last use; no return stands between taking
    // it and this line.
    cutSize->put();
    return tiles;
}

// Writes the atlas as text, with one block of lines for each stored node.
std::string VorAtlas::getLibGdxData() const {
    std::string data = "\n" + name + "\n";
    data += "format: RGBA8888\n";
    data += "filter: Linear,Linear\n";
    data += "repeat: none\n";
    for (const auto& [key, node] : nodes) {
        // The format is split by lines, so a key with a line break would read as extra entries.
        // The error leaves the method before any text is returned.
        if (key.find_first_of("\r\n") != std::string::npos)
            throw runtime::Error("VorAtlas.getLibGdxData: the key \"" + key +
                                 "\" holds a line break and cannot be written");
        int32_t w = node->get_width() - border, h = node->get_height() - border;
        // A turned cell has its sides exchanged, so they are swapped back to give the image's
        // upright size.
        if (node->rotated) std::swap(w, h);
        std::string size = std::to_string(w) + ", " + std::to_string(h) + "\n";
        data += key + "\n";
        data += std::string("  rotate: ") + (node->rotated ? "true" : "false") + "\n";
        data += "  xy: " + std::to_string(node->get_x()) + ", " + std::to_string(node->get_y()) + "\n";
        data += "size: " + size;
        data += "orig: " + size;
        data += "  offset: 0, 0\n";
        data += "  index: -1\n";
    }
    return data;
}

runtime::ClassInfo& VorAtlas::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        using A = VorAtlas;
        runtime::ClassInfo i("voruda.graphics.atlas.VorAtlas", &runtime::Object::staticClassInfo());
        // The strings are the names under which the runtime finds these members. Properties go
        // through their getters and setters, so writing a width by name keeps the same checks, and
        // addFromAtlasObjects is bound to addFromAtlasObjectsCopy instead of the method of that
        // name.
        runtime::ClassBuilder<A>(i)
            .field("root", &A::root)
            .field("name", &A::name)
            .property("bitmapData", &A::get_bitmapData, &A::set_bitmapData)
            .property("graphic", &A::get_graphic)
            .property("persist", &A::get_persist, &A::set_persist)
            .field("border", &A::border)
            .property("width", &A::get_width, &A::set_width)
            .property("height", &A::get_height, &A::set_height)
            .property("minWidth", &A::get_minWidth, &A::set_minWidth)
            .property("minHeight", &A::get_minHeight, &A::set_minHeight)
            .property("maxWidth", &A::get_maxWidth, &A::set_maxWidth)
            .property("maxHeight", &A::get_maxHeight, &A::set_maxHeight)
            .field("allowRotation", &A::allowRotation)
            .property("powerOfTwo", &A::get_powerOfTwo, &A::set_powerOfTwo)
            .field("_graphic", &A::_graphic)
            .method("addNode", &A::addNode)
            .method("getAtlasFrames", &A::getAtlasFrames)
            .method("hasNodeWithName", &A::hasNodeWithName)
            .method("getNode", &A::getNode)
            .method("clear", &A::clear)
            .method("destroy", &A::destroy)
            .method("createQueue", &A::createQueue)
            .method("addToQueue", &A::addToQueue)
            .method("generateFromQueue", &A::generateFromQueue)
            .method("addNodes", &A::addNodes)
            .method("addFromAtlasObjects", &A::addFromAtlasObjectsCopy)
            .method("bitmapSorter", &A::bitmapSorter)
            .method("addNodeWithSpacesAndBorders", &A::addNodeWithSpacesAndBorders)
            .method("getLibGdxData", &A::getLibGdxData)
            .method("initRoot", &A::initRoot)
            .method("wrapRoot", &A::wrapRoot)
            .method("tryInsert", &A::tryInsert)
            .method("needToDivideHorizontally", &A::needToDivideHorizontally)
            .method("findNodeToInsert", &A::findNodeToInsert)
            .method("divideNode", &A::divideNode)
            .method("insertFirstNodeInRoot", &A::insertFirstNodeInRoot)
            .method("expand", &A::expand)
            .method("expandRoot", &A::expandRoot)
            .method("expandBitmapData", &A::expandBitmapData)
            .method("addNodeToAtlasFrames", &A::addNodeToAtlasFrames)
            .method("onClear", &A::onClear)
            .method("deleteSubtree", &A::deleteSubtree)
            .staticMethod("getNextPowerOfTwo", &A::getNextPowerOfTwo)
            .staticField("defaultMinSize", &A::defaultMinSize)
            .staticField("defaultMaxSize", &A::defaultMaxSize)
            .constructor<std::string, bool, int32_t, bool, PointRef, PointRef>();
        return i;
    }();
    return info;
}

}  // namespace voruda::graphics::atlas
