// Tilemaps through the whole engine, over the tests' concrete tilemap (GridTilemap):
//  - loading a 1,000 × 1,000-cell map of 16 × 16 tiles with 30 % seeded walls from its map text
//    and from an array;
//  - a 960 × 540 game whose one camera scrolls across the map, with VorG.worldBounds on the
//    map's area, and N moving 16 × 16 sprites collided every step with the map
//    (VorG.collide(objects, map)) and with each other (VorG.collide(objects)); the visible tiles
//    and sprites are drawn and rendered by the CPU rasteriser and by the GL renderer;
//  - findPath corner to corner on the open map and on a maze.
// Prints milliseconds per phase (update without collision, collision, engine draw, render) and
// frames per second.
//
//   TilemapBench [--renderer cpu|gl|both] [--counts 0,1000,10000] [--seconds 2] [--snapshot f.png]
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/EngineBench.h"
#include "platform/Lib.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/CpuRenderer.h"
#include "platform/window/Window.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"
#include "tests/support/GridTilemap.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/util/VorPath.h"

namespace {

// The map is 1000 * 16 = 16,000 px on a side, while the view shows 60 columns and 33.75 rows of
// it.
constexpr int32_t kViewWidth = 960;
constexpr int32_t kViewHeight = 540;
constexpr int32_t kCells = 1000;
constexpr int32_t kTile = 16;

using bench::Clock;
using bench::millisSince;

uint32_t g_seed = 12345;
// The state wraps modulo 2^32. The low 8 bits are dropped because the low bits of such a generator
// repeat with short periods. The result lies in 0 to range - 1, so range must be positive.
int32_t nextInt(int32_t range) {
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((g_seed >> 8) % static_cast<uint32_t>(range));
}

// 30 % walls, seeded; the corners open.
std::vector<int32_t> makeCells() {
    // Reseeding here gives every caller the same map, so load times and all game runs work on
    // identical cells.
    g_seed = 4242;
    std::vector<int32_t> cells(size_t{kCells} * kCells);
    for (auto& c : cells) c = nextInt(100) < 30 ? 1 : 0;
    cells.front() = cells.back() = 0;
    return cells;
}

// Each cell must be a single digit. A row is then 1,000 digits, 999 commas and a newline, so the
// reserve of two bytes per cell is exact: 2,000,000 bytes.
std::string csvOf(const std::vector<int32_t>& cells) {
    std::string text;
    text.reserve(cells.size() * 2);
    for (int32_t r = 0; r < kCells; ++r) {
        for (int32_t c = 0; c < kCells; ++c) {
            if (c) text += ',';
            text += char('0' + cells[size_t(r) * kCells + c]);
        }
        text += '\n';
    }
    return text;
}

// Frame 0 a dark floor (not drawn: the draw index is 1), frame 1 a framed wall block.
runtime::Ref<platform::display::BitmapData> makeSheet() {
    auto sheet = runtime::make<platform::display::BitmapData>(kTile * 2, kTile, true, 0xFF202020u);
    for (int32_t y = 0; y < kTile; ++y)
        for (int32_t x = 0; x < kTile; ++x) {
            // The x offset of kTile puts the block in the right half of the 32 x 16 sheet, leaving
            // frame 0 in its fill colour.
            bool edge = x == 0 || y == 0 || x == kTile - 1 || y == kTile - 1;
            sheet->setPixel32(kTile + x, y, edge ? 0xFF303850u : 0xFF6878A0u);
        }
    return sheet;
}

// The state is built from its class info without arguments, so the sprite count reaches create()
// through this global, and the collision time comes back to runFrames through the next one.
int32_t g_objectCount = 1000;
double g_collideMs = 0;

class BenchState : public voruda::VorState {
    RUNTIME_CLASS(BenchState)

public:
    void create() override {
        using voruda::VorG;
        sheet = runtime::make<voruda::graphics::VorGraphic>(std::string("bench_tiles"), makeSheet());
        map = runtime::make<testsupport::GridTilemap>();
        map->loadMapFromArray(makeCells(), kCells, kCells, runtime::Value(sheet), kTile, kTile);
        add(map);
        VorG::worldBounds->set(0, 0, map->width, map->height);
        objects = runtime::make<voruda::group::VorTypedGroup>();
        // makeCells has advanced the generator, so it is seeded again for the sprites. Both
        // renderers thus get the same sprites, and the run with 1,000 starts out with the first
        // 1,000 of the run with 10,000.
        g_seed = 777;
        for (int32_t i = 0; i < g_objectCount; ++i) {
            // Spread over the area the camera crosses, on open cells.
            int32_t c, r;
            // Columns 0 to 249 and rows 0 to 32 give a strip 4,000 px wide and 528 px high. Walls
            // are redrawn, about 1.4 tries per sprite. Cells may repeat, and at 10,000 sprites
            // they must, as the strip has only 8,250 cells.
            do {
                c = nextInt(kCells / 4);
                r = nextInt(kViewHeight / kTile);
            } while (map->getTile(c, r) != 0);
            auto sprite = runtime::make<voruda::VorSprite>(c * kTile, r * kTile);
            sprite->makeGraphic(kTile, kTile, voruda::util::VorColor(0xFFE0A040u));
            // Each axis gets a whole speed from -60 to 60 px/s.
            sprite->velocity->set(nextInt(121) - 60, nextInt(121) - 60);
            sprite->elasticity = 1;
            objects->add(sprite);
        }
        add(objects);
    }
    void update(double elapsed) override {
        voruda::VorState::update(elapsed);
        // Only the two collide calls are timed. They run inside game.update(), so runFrames later
        // takes this sum out of the update time.
        auto start = Clock::now();
        voruda::VorG::collide(objects, map);
        voruda::VorG::collide(objects);
        g_collideMs += millisSince(start);
        // The camera crosses the map at 240 px/s.
        auto camera = voruda::VorG::camera;
        // The step follows elapsed: at 1/60 s it is 4 px. The view's right edge reaches the end of
        // the sprites' strip at scroll 3,040, after about 12.7 s of game time.
        camera->scroll->set_x(camera->scroll->x + 240 * elapsed);
    }
    runtime::Ref<voruda::graphics::VorGraphic> sheet;
    runtime::Ref<testsupport::GridTilemap> map;
    runtime::Ref<voruda::group::VorTypedGroup> objects;
};

runtime::ClassInfo& BenchState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("bench.TilemapBenchState", &voruda::VorState::staticClassInfo());
        // Registers the constructor without arguments, since startGame hands the game only this
        // class info and no state object.
        runtime::ClassBuilder<BenchState>(i).constructor<>();
        return i;
    }();
    return info;
}

// Sums in milliseconds over all timed frames; printRow divides them by frames.
struct Split {
    double update = 0, collide = 0, draw = 0, render = 0;
    int32_t frames = 0;
};

// Runs one untimed frame first, so that what the first frame sets up stays out of the sums, then
// times update, draw and render separately for each frame.
template <class Render>
Split runFrames(voruda::VorGame& game, double seconds, Render&& render) {
    game.update();
    game.draw();
    render();
    Split split;
    // The untimed update may already have added collision time, which would otherwise be
    // subtracted from the timed frames.
    g_collideMs = 0;
    auto start = Clock::now();
    // At least three frames are timed even when one takes longer than the whole budget. The time
    // is checked between frames, so a run can overshoot by one frame.
    while (split.frames < 3 || millisSince(start) < seconds * 1000) {
        auto t0 = Clock::now();
        game.update();
        auto t1 = Clock::now();
        game.draw();
        auto t2 = Clock::now();
        render();
        auto t3 = Clock::now();
        split.update += std::chrono::duration<double, std::milli>(t1 - t0).count();
        split.draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        split.render += std::chrono::duration<double, std::milli>(t3 - t2).count();
        ++split.frames;
    }
    split.collide = g_collideMs;
    // Makes the phases disjoint: with 12 ms in game.update() and 5 ms of it in collisions, 7 ms
    // remain as update.
    split.update -= g_collideMs;
    return split;
}

std::string g_snapshot;

runtime::Ref<voruda::VorGame> startGame() {
    voruda::VorObject::initStatics();
    voruda::VorG::initStatics();
    voruda::util::VorPath::initStatics();
    voruda::system::VorQuadTree::initStatics();
    auto game = runtime::make<voruda::VorGame>(kViewWidth, kViewHeight, &BenchState::staticClassInfo(), 1.0, 60, 60,
                                               true, false);
    // The game's timer stays at 0, so it passes no wall-clock time on to the game.
    game->getTimer = [] { return 0; };
    platform::Lib::get_current()->addChild(game);
    return game;
}

// Ends a run so that the next count starts from fresh statics. The state is destroyed first, while
// the globals it was built with are still in place.
void stopGame(const runtime::Ref<voruda::VorGame>& game) {
    if (game->_state) game->_state->destroy();
    voruda::VorG::initStatics();
    voruda::system::VorQuadTree::initStatics();
    platform::assets::Assets::reset();
    platform::Lib::reset();
}

// Frame time is the sum of the four averages, and the rate derives from it: 2 + 3 + 1 + 4 ms gives
// 10.00 ms and 100.0 frames/s. runFrames guarantees at least three frames, so n is not zero.
void printRow(const char* renderer, int32_t count, const Split& s) {
    double n = s.frames;
    double u = s.update / n, c = s.collide / n, d = s.draw / n, r = s.render / n;
    std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.1f | %d |\n", renderer, count, u, c, d, r,
                u + c + d + r, 1000 / (u + c + d + r), s.frames);
    std::fflush(stdout);
}

void runCpu(int32_t count, double seconds) {
    // Must be set before startGame, because create() reads it.
    g_objectCount = count;
    bench::onCpuStage(kViewWidth, kViewHeight, [&](auto render, platform::display::BitmapData& target) {
        auto game = startGame();
        printRow("CPU", count, runFrames(*game, seconds, render));
        // Shows the last timed frame. Every count uses the same path, and the GL run writes no
        // picture.
        if (!g_snapshot.empty()) bench::writePng(target, g_snapshot);
        stopGame(game);
    });
}

void runGl(int32_t count, double seconds) {
    g_objectCount = count;
    bench::onGlWindow(kViewWidth, kViewHeight, "TilemapBench", [&](auto render, platform::window::Window&) {
        auto game = startGame();
        printRow("GL", count, runFrames(*game, seconds, render));
        stopGame(game);
    });
}

// Needs no game or stage. One map object is reloaded throughout, and text and array hold the same
// cells, so their times compare directly. The text is built before the clock starts.
void runLoadsAndPaths() {
    voruda::VorObject::initStatics();
    voruda::VorG::initStatics();
    std::vector<int32_t> cells = makeCells();
    std::string text = csvOf(cells);
    auto map = runtime::make<testsupport::GridTilemap>();
    auto t0 = Clock::now();
    map->loadMapFromCSV(text, {}, kTile, kTile);
    double csvMs = millisSince(t0);
    t0 = Clock::now();
    map->loadMapFromArray(cells, kCells, kCells, {}, kTile, kTile);
    double arrayMs = millisSince(t0);
    std::printf("| load from map text (%zu bytes) | %.1f ms |\n| load from array | %.1f ms |\n", text.size(), csvMs,
                arrayMs);

    using voruda::math::VorPoint;
    // The last pixel inside the map: 15,999 / 16 falls in cell 999.
    const double far = kCells * kTile - 1;
    auto timePath = [&](const char* name) {
        t0 = Clock::now();
        int calls = 0;
        size_t length = 0;
        // Repeats for at least three calls and about a second, then prints the mean. A search
        // without a path counts as 0 points.
        while (calls < 3 || millisSince(t0) < 1000) {
            auto path = map->findPath(VorPoint::get(1, 1), VorPoint::get(far, far));
            length = path ? path->size() : 0;
            ++calls;
        }
        std::printf("| findPath corner to corner, %s (%zu points) | %.1f ms |\n", name, length,
                    millisSince(t0) / calls);
    };
    map->loadMapFromArray(std::vector<int32_t>(cells.size(), 0), kCells, kCells, {}, kTile, kTile);
    timePath("open map");
    // Every other row a wall with one gap, alternating ends.
    std::vector<int32_t> maze(cells.size(), 0);
    // Row 1 has its gap at column 999, row 3 at column 0, and so on, which forces the path across
    // the full width of each even row from 0 to 996.
    for (int32_t r = 1; r < kCells; r += 2)
        for (int32_t c = 0; c < kCells; ++c) maze[size_t(r) * kCells + c] = c == ((r / 2) % 2 ? 0 : kCells - 1) ? 0 : 1;
    // Row 999 is a wall with its gap at column 0, so the goal corner has to be opened. It is
    // entered from row 998 directly above.
    maze.back() = 0;
    map->loadMapFromArray(maze, kCells, kCells, {}, kTile, kTile);
    timePath("serpentine maze");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bench::Options options;
    // Defaults, set before parse so that the command line can replace them.
    options.counts = {0, 1000, 10000};
    if (!options.parse(argc, argv)) return 2;
    g_snapshot = options.snapshot;
    const std::string& which = options.renderer;
    const std::vector<int32_t>& counts = options.counts;
    const double seconds = options.seconds;
    try {
        std::printf("| step | time |\n|---|---|\n");
        runLoadsAndPaths();
        std::printf("\n| renderer | objects | update ms | collide ms | draw ms | render ms | frame ms | frames/s | "
                    "frames timed |\n|---|---|---|---|---|---|---|---|---|\n");
        if (which == "cpu" || which == "both")
            for (int32_t n : counts) runCpu(n, seconds);
        if (which == "gl" || which == "both") {
            // Without a display the GL rows are left out and the exit code stays 0. The note goes
            // to stderr, apart from the table.
            if (!platform::window::Window::displayAvailable()) std::fprintf(stderr, "no display: GL run skipped\n");
            else
                for (int32_t n : counts) runGl(n, seconds);
        }
    } catch (const runtime::Exception& e) {
        std::fprintf(stderr, "%s\n", e.text().c_str());
        return 1;
    }
    return 0;
}
