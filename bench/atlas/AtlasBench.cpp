// The runtime atlas's packer: N seeded images of 4 to 64 pixels a side stored into an atlas
// without size limit, one by one (addNode) and all at once, largest first (generateFromQueue),
// with and without rotation and power-of-two sizes. Prints the total milliseconds, the
// microseconds per image, the final atlas size and the fill ratio (stored image pixels over
// atlas pixels). Plain timing program; the images are made before the clock starts.
//
//   AtlasBench [--counts 100,1000,5000] [--seed 7]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Value.h"
#include "voruda/VorG.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/math/VorPoint.h"

using platform::display::BitmapData;
using voruda::graphics::atlas::VorAtlas;

namespace {

struct Images {
    std::vector<runtime::Ref<BitmapData>> bitmaps;
    std::vector<std::string> keys;
    int64_t pixels = 0;
};

Images makeImages(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> side(4, 64);
    Images out;
    for (int i = 0; i < count; ++i) {
        int w = side(rng), h = side(rng);
        out.bitmaps.push_back(runtime::make<BitmapData>(w, h, true, 0xFF000000u | uint32_t(rng() & 0xFFFFFF)));
        out.keys.push_back("img" + std::to_string(i));
        out.pixels += int64_t{w} * h;
    }
    return out;
}

void run(const Images& images, bool rotate, bool powerOfTwo, bool queued) {
    auto none = voruda::math::VorPoint::get(0, 0);
    auto atlas = runtime::make<VorAtlas>(std::string("bench"), powerOfTwo, 1, rotate, none, none);
    auto start = std::chrono::steady_clock::now();
    if (queued) {
        for (std::size_t i = 0; i < images.bitmaps.size(); ++i) atlas->addToQueue(images.bitmaps[i], images.keys[i]);
        atlas->generateFromQueue();
    } else {
        for (std::size_t i = 0; i < images.bitmaps.size(); ++i)
            atlas->addNode(runtime::Value(images.bitmaps[i]), images.keys[i]);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::size_t stored = atlas->nodes.size();
    double area = double(atlas->get_width()) * atlas->get_height();
    std::printf("%6zu  %-6s %-5s %-5s %10.2f %10.2f  %5d x %-5d %6.3f  %zu stored\n", images.bitmaps.size(),
                queued ? "queue" : "single", rotate ? "yes" : "no", powerOfTwo ? "yes" : "no", ms,
                ms * 1000 / double(images.bitmaps.size()), atlas->get_width(), atlas->get_height(),
                area > 0 ? double(images.pixels) / area : 0.0, stored);
    atlas->destroy();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {100, 1000, 5000};
    uint32_t seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--counts") == 0) {
            counts.clear();
            for (char* p = argv[i + 1]; *p;) {
                counts.push_back(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p == ',') ++p;
            }
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    voruda::VorG::initStatics();
    VorAtlas::reset();
    std::printf("images  store  turn  pow2    total ms  us/image   atlas size    fill\n");
    for (int count : counts) {
        Images images = makeImages(count, seed);
        for (bool queued : {false, true})
            for (bool rotate : {false, true})
                for (bool powerOfTwo : {false, true}) run(images, rotate, powerOfTwo, queued);
    }
    return 0;
}
