// Writes the JPEG seeds of the image fuzz target (fuzz/corpus/png_header/seed-*.jpg) with
// libjpeg's encoder: baseline 4:2:0, 4:4:4 with a restart every MCU, grey, progressive,
// progressive 4:2:2 with restarts, and arithmetic-coded, each 19 x 13 of noise. Run by hand
// after changing it; its output is committed:
//   g++ -std=c++20 -I. -o /tmp/make_jpeg_seeds fuzz/make_jpeg_seeds.cpp -ljpeg && /tmp/make_jpeg_seeds fuzz/corpus/png_header
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/JpegEncode.h"

namespace {

void write(const std::string& path, int components, int sampling, bool progressive, unsigned restart, bool arithmetic) {
    testsupport::JpegSettings settings{components, sampling, progressive};
    settings.restartBlocks = restart;
    settings.arithmetic = arithmetic;
    settings.quality = 80;
    unsigned noise = 1;
    const std::vector<uint8_t> jpeg = testsupport::encodeJpeg(settings, 19, 13, [&](int, int, int) {
        noise = noise * 1103515245u + 12345u;
        return static_cast<uint8_t>(noise >> 24);
    });
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(jpeg.data(), 1, jpeg.size(), file);
        std::fclose(file);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    write(folder + "/seed-baseline-420.jpg", 3, 22, false, 0, false);
    write(folder + "/seed-444-restarts.jpg", 3, 11, false, 1, false);
    write(folder + "/seed-grey.jpg", 1, 11, false, 0, false);
    write(folder + "/seed-progressive.jpg", 3, 22, true, 0, false);
    write(folder + "/seed-progressive-422-restarts.jpg", 3, 21, true, 2, false);
    write(folder + "/seed-arithmetic.jpg", 3, 22, false, 0, true);
    return 0;
}
