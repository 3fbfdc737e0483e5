#pragma once

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace testsupport {

// How libjpeg's encoder writes a picture.
struct JpegSettings {
    int components = 3;          // 1 grey, 3 colour (RGB in), 4 CMYK as given
    int sampling = 22;           // the first colour component's factors: 22 is 4:2:0, 21 4:2:2, 11 4:4:4
    bool progressive = false;
    bool optimised = false;
    int restartRows = 0;         // a restart marker every that many MCU rows
    unsigned restartBlocks = 0;  // or every that many MCUs
    bool arithmetic = false;
    int quality = 90;
};

// A JPEG of width x height whose component c at x, y is `sample(x, y, c)` (header-only, for the
// tests, the benchmarks and the fuzz seeds alike; the caller links libjpeg).
inline std::vector<uint8_t> encodeJpeg(const JpegSettings& settings, int width, int height,
                                       const std::function<uint8_t(int x, int y, int c)>& sample) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = settings.components;
    info.in_color_space = settings.components == 1 ? JCS_GRAYSCALE : settings.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    if (settings.components == 3) {
        info.comp_info[0].h_samp_factor = settings.sampling / 10;
        info.comp_info[0].v_samp_factor = settings.sampling % 10;
    }
    if (settings.progressive) jpeg_simple_progression(&info);
    info.optimize_coding = settings.optimised ? TRUE : FALSE;
    info.restart_in_rows = settings.restartRows;
    info.restart_interval = settings.restartBlocks;
    info.arith_code = settings.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(settings.components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < settings.components; ++c)
                row[static_cast<std::size_t>(x * settings.components + c)] = sample(x, static_cast<int>(info.next_scanline), c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

}  // namespace testsupport
