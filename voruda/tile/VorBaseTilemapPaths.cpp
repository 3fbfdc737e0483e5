// Path finding over the tilemap's open cells: a breadth-first distance field walked back from the
// end, then simplified.
#include "voruda/tile/VorBaseTilemap.h"

#include <cmath>

#include "runtime/ArrayAccess.h"
#include "voruda/math/VorPoint.h"

namespace voruda::tile {

using math::VorPoint;
using runtime::ArrayAccess;
using runtime::Ref;

// Finds a path by filling a distance field outward from the start cell and then walking from the
// end cell down to distance 0. The points therefore run from end to start while they are
// simplified, and are reversed at the very end. The simplifying steps only set entries to null,
// which keeps positions stable until that final copy drops them. computePathDistance and walkPath
// share the field's convention: negative for walls and unreached cells, otherwise steps from the
// start.
VorBaseTilemap::PointList VorBaseTilemap::findPath(const Ref<VorPoint>& start, const Ref<VorPoint>& end,
                                                   bool simplify, bool raySimplify, int32_t diagonal) {
    if (!start || !end) return nullptr;
    // The two points are read here and copied below; weak ones go back to the pool either way.
    auto release = [&start, &end] {
        start->putWeak();
        end->putWeak();
    };
    // The weak marks are saved and lowered so that the index lookups cannot give the points back
    // to the pool, then restored. Both are read before either is cleared, which also holds when
    // start and end are the same point.
    bool startWeak = start->_weak, endWeak = end->_weak;
    start->_weak = end->_weak = false;
    int32_t startIndex = getTileIndexByCoords(start);
    int32_t endIndex = getTileIndexByCoords(end);
    start->_weak = startWeak;
    end->_weak = endWeak;
    const int32_t cells = cellCount();
    // The range tests come first because cell gives 0 for an index outside the grid, which would
    // be judged as tile 0.
    if (startIndex < 0 || startIndex >= cells || endIndex < 0 || endIndex >= cells ||
        getTileCollisions(cell(startIndex)) > 0 || getTileCollisions(cell(endIndex)) > 0) {
        release();
        return nullptr;
    }
    Grid distances = computePathDistance(startIndex, endIndex, diagonal, true);
    if (!distances) {
        release();
        return nullptr;
    }
    std::vector<Ref<VorPoint>> points;
    walkPath(*distances, endIndex, points);
    // The walk gives cell midpoints, and the two outer ones are replaced by the exact points asked
    // for. When both lie in one cell there is a single entry, and it ends up holding the end
    // point.
    points.back()->copyFrom(start);
    points.front()->copyFrom(end);
    if (simplify) simplifyPath(points);
    if (raySimplify) raySimplifyPath(points);
    auto path = std::make_shared<std::vector<Ref<VorPoint>>>();
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it) path->push_back(*it);
    return path;
}

VorBaseTilemap::Grid VorBaseTilemap::computePathDistance(int32_t startIndex, int32_t endIndex, int32_t diagonal,
                                                         bool stopOnEnd) {
    const int64_t w = widthInTiles;
    const int64_t h = heightInTiles;
    const int64_t cells = w * h;
    if (startIndex < 0 || startIndex >= cells) return nullptr;
    auto field = std::make_shared<std::vector<int32_t>>(static_cast<std::size_t>(cells));
    std::vector<int32_t>& d = *field;
    // Any collision flag makes a cell a wall, even one that blocks a single side.
    for (int64_t i = 0; i < cells; ++i)
        d[static_cast<std::size_t>(i)] = getTileCollisions(cell(i)) != VorObject::NONE ? -2 : -1;
    d[static_cast<std::size_t>(startIndex)] = 0;
    auto at = [&d](int64_t i) -> int32_t& { return d[static_cast<std::size_t>(i)]; };

    int32_t distance = 1;
    std::vector<int32_t> current{startIndex};
    std::vector<int32_t> next;
    bool found = false;
    // Each round expands the cells at distance - 1 and collects those at distance, so the first
    // value a cell gets is its smallest.
    while (!current.empty()) {
        next.clear();
        for (int32_t c : current) {
            // The end is noticed when it is expanded, one round after it got its distance.
            // Emptying next ends the search at once; without stopOnEnd the rest of the reachable
            // area is filled too.
            if (c == endIndex) {
                found = true;
                if (stopOnEnd) {
                    next.clear();
                    break;
                }
            }
            const int64_t column = c % w;
            const int64_t row = c / w;
            // The edge tests keep a step from wrapping into another row: in a map 5 wide, cell 4
            // plus 1 is the first cell of the next row.
            const bool left = column > 0, right = column < w - 1, up = row > 0, down = row < h - 1;
            auto reach = [&](int64_t i) {
                // The distance is written before the cell is queued, so no cell is queued twice.
                at(i) = distance;
                next.push_back(static_cast<int32_t>(i));
            };
            if (up && at(c - w) == -1) reach(c - w);
            if (right && at(c + 1) == -1) reach(c + 1);
            if (down && at(c + w) == -1) reach(c + w);
            if (left && at(c - 1) == -1) reach(c - 1);
            if (diagonal == 0) continue;
            // Rule 2 steps diagonally only between two cells that are not walls.
            auto diagonalStep = [&](bool exists, int64_t i, int64_t side1, int64_t side2) {
                if (!exists || at(i) != -1) return;
                // Walls are -2, so below -1 means a wall; a side cell that is merely unreached
                // does not block the step. A diagonal step costs 1, like a straight one.
                if (diagonal == 2 && (at(side1) < -1 || at(side2) < -1)) return;
                reach(i);
            };
            diagonalStep(up && right, c - w + 1, c - w, c + 1);
            diagonalStep(right && down, c + w + 1, c + 1, c + w);
            diagonalStep(left && down, c + w - 1, c - 1, c + w);
            diagonalStep(up && left, c - w - 1, c - w, c - 1);
        }
        ++distance;
        current.swap(next);
    }
    return found ? field : nullptr;
}

void VorBaseTilemap::walkPath(const std::vector<int32_t>& distances, int32_t startIndex,
                              std::vector<Ref<VorPoint>>& points) {
    const int64_t w = widthInTiles;
    const int64_t h = heightInTiles;
    int64_t i = startIndex;
    while (true) {
        points.push_back(getTileCoordsByIndex(static_cast<int32_t>(i), true));
        // An unreached or wall cell has no neighbour with a lower valid distance, so a walk begun
        // there adds its own point and stops.
        const int32_t here = ArrayAccess::get(distances, i);
        if (here == 0) return;
        const int64_t column = w > 0 ? i % w : 0;
        const int64_t row = w > 0 ? i / w : 0;
        const bool left = column > 0, right = column < w - 1, up = row > 0, down = row < h - 1;
        // The straight neighbours come first and the first closer one is taken. In a field built
        // with rule 0 a straight one always exists, so the walk makes no diagonal steps there.
        const struct {
            bool exists;
            int64_t index;
        } neighbours[] = {{up, i - w},         {right, i + 1},      {down, i + w},       {left, i - 1},
                          {up && right, i - w + 1}, {right && down, i + w + 1}, {left && down, i + w - 1},
                          {up && left, i - w - 1}};
        int64_t closer = -1;
        for (const auto& n : neighbours) {
            if (!n.exists || n.index < 0) continue;
            const int32_t there = ArrayAccess::get(distances, n.index);
            // The distance must fall strictly at each step, which guarantees that the walk ends.
            if (there >= 0 && there < here) {
                closer = n.index;
                break;
            }
        }
        if (closer < 0) return;
        i = closer;
    }
}

void VorBaseTilemap::simplifyPath(std::vector<Ref<VorPoint>>& points) {
    if (points.size() < 3) return;
    Ref<VorPoint> last = points[0];
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const Ref<VorPoint>& node = points[i];
        const Ref<VorPoint>& next = points[i + 1];
        if (!node || !next || !last) continue;
        // Slopes as run over rise: a zero rise gives an infinity, or NaN for no move at all.
        const double backward = (node->x - last->x) / (node->y - last->y);
        const double forward = (node->x - next->x) / (node->y - next->y);
        // A node goes only when it lies on the straight run from the last kept node to the next:
        // a shared x or y is the node's too, else the slopes agree.
        const bool column = last->x == node->x && node->x == next->x;
        // Slopes alone miss a level run: x of 8, 24 and 40 at one y gives plus infinity backward
        // and minus infinity forward. On a diagonal through (8,8), (24,24) and (40,40) both slopes
        // are 1 and the middle node goes.
        const bool row = last->y == node->y && node->y == next->y;
        if (column || row || backward == forward) points[i] = nullptr;
        else last = node;
    }
}

void VorBaseTilemap::raySimplifyPath(std::vector<Ref<VorPoint>>& points) {
    if (points.empty()) return;
    std::size_t source = 0;
    std::optional<std::size_t> lastClear;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (!points[i]) continue;
        if (ray(points[source], points[i], nullptr, 1)) {
            // The new entry is in clear sight of the source too, so the one reached before it is
            // no longer needed.
            if (lastClear) points[*lastClear] = nullptr;
            lastClear = i;
            continue;
        }
        // Blocked: the last entry reached clear becomes the source, and the entry is tried again
        // from there.
        if (lastClear) {
            source = *lastClear;
            lastClear.reset();
            if (ray(points[source], points[i], nullptr, 1)) {
                lastClear = i;
                continue;
            }
        }
        // Not even the nearest kept entry sees this one, so it stays and the search goes on from
        // it.
        source = i;
    }
}

}  // namespace voruda::tile
