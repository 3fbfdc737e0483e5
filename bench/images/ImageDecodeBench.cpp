// The image decode over files: every PNG under a folder (the game's and the engine's assets),
// or JPEGs libjpeg writes here of a 256 x 256 picture in several kinds (baseline 4:2:0 and
// 4:4:4, grey, progressive, restart intervals). Each file is decoded `--runs` times; count the
// decode's instructions with
//   valgrind --tool=callgrind --toggle-collect='platform::display::PngCodec::decode*'
//       bench/ImageDecodeBench --png <folder>     (or --jpeg), on one line
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/PngCodec.h"
#include "tests/support/JpegEncode.h"

using platform::display::PngCodec;

namespace {

std::vector<uint8_t> jpegOf(int components, int sampling, bool progressive, unsigned restart) {
    testsupport::JpegSettings settings{components, sampling, progressive};
    settings.restartBlocks = restart;
    settings.quality = 85;
    uint32_t noise = 1;
    return testsupport::encodeJpeg(settings, 256, 256, [&](int x, int y, int) {
        noise = noise * 1103515245u + 12345u;
        return static_cast<uint8_t>((x + y) / 2 + (noise >> 27));
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> files;
    int runs = 1;
    bool png = false;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (arg == "--png" && i + 1 < argc) png = true, folder = argv[++i];
        else if (arg == "--jpeg") png = false;
    }
    if (png) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".png") {
                std::ifstream in(entry.path(), std::ios::binary);
                files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
    } else {
        files = {jpegOf(3, 22, false, 0), jpegOf(3, 11, false, 0), jpegOf(1, 11, false, 0), jpegOf(3, 22, true, 0),
                 jpegOf(3, 22, false, 4)};
    }
    std::size_t decoded = 0, pixels = 0;
    for (int run = 0; run < runs; ++run)
        for (const auto& file : files)
            if (auto image = PngCodec::decode(file)) {
                ++decoded;
                pixels += image->pixels.size();
            }
    std::cout << decoded << " decodes of " << files.size() * static_cast<std::size_t>(runs) << ", " << pixels
              << " pixels\n";
    return decoded == files.size() * static_cast<std::size_t>(runs) ? 0 : 1;
}
