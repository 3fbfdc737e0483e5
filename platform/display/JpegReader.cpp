#include "platform/display/JpegReader.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <utility>

#include "platform/display/PngReader.h"

namespace platform::display {

namespace {
// Kept in a namespace of its own: in a unity build the platform's other files share this one's
// anonymous namespace.
namespace jpeg {

bool isFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Frames 0xC9 to 0xCF (but 0xCC, which defines arithmetic conditioning) are arithmetic-coded.
bool isArithmeticFrame(uint8_t marker) { return isFrame(marker) && marker >= 0xC9; }

// The walk before the decoder (see the class). Nothing when the file is sound.
std::optional<std::string> shortfall(std::span<const uint8_t> b) {
    std::size_t i = 2;
    uint64_t blocks = 0;  // of the frame's components, each over its own sampled size
    bool sawFrame = false, sawScan = false, progressive = false;
    // The frame's components by identifier, and the coefficients of each that a scan has given
    // whole (the last approximation, low bit 0); a file cut between scans lacks some.
    std::vector<std::pair<uint8_t, uint64_t>> coverage;
    uint64_t scanBytes = 0;  // entropy-coded data, markers left out
    for (;;) {
        if (i >= b.size()) return "it is cut short: it ends before its end marker";
        if (b[i] != 0xFF) return "it is damaged: a segment does not begin with a marker";
        if (i + 1 >= b.size()) return "it is cut short: it ends before its end marker";
        const uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD8) return "it is damaged: a second start marker stands inside it";
        if (i + 4 > b.size()) return "it is cut short: a segment runs past the end of the file";
        const std::size_t length = PngReader::bigEndian16(&b[i + 2]);
        if (length < 2) return "it is damaged: a segment states a length JPEG does not allow";
        if (length > b.size() - i - 2) return "it is cut short: a segment runs past the end of the file";
        const uint8_t* segment = &b[i + 4];
        if (isFrame(marker) && !sawFrame) {
            if (isArithmeticFrame(marker)) return "it is arithmetic-coded, which is not read";
            // Precision, height, width, the components (identifier, sampling factors, table).
            if (length < 8) return "it is damaged: its frame header is too short";
            const uint64_t height = PngReader::bigEndian16(segment + 1), width = PngReader::bigEndian16(segment + 3);
            const std::size_t components = segment[5];
            if (components == 0 || length < 8 + 3 * components) return "it is damaged: its frame header is too short";
            uint64_t maxH = 1, maxV = 1;
            for (std::size_t c = 0; c < components; ++c) {
                coverage.emplace_back(segment[6 + 3 * c], 0);
                maxH = std::max<uint64_t>(maxH, segment[6 + 3 * c + 1] >> 4);
                maxV = std::max<uint64_t>(maxV, segment[6 + 3 * c + 1] & 15);
            }
            for (std::size_t c = 0; c < components; ++c) {
                const uint64_t h = std::max<uint64_t>(1, segment[6 + 3 * c + 1] >> 4);
                const uint64_t v = std::max<uint64_t>(1, segment[6 + 3 * c + 1] & 15);
                const uint64_t columns = (width * h + maxH - 1) / maxH, rows = (height * v + maxV - 1) / maxV;
                blocks += ((columns + 7) / 8) * ((rows + 7) / 8);
            }
            progressive = marker == 0xC2 || marker == 0xC6;
            sawFrame = true;
        } else if (isArithmeticFrame(marker)) {
            return "it is arithmetic-coded, which is not read";
        }
        i += 2 + length;
        if (marker != 0xDA) continue;
        // The scan's header: its components, then the first and last coefficient and the
        // approximation bits (those of a sequential frame give every coefficient).
        const std::size_t scanComponents = length >= 3 ? segment[0] : 0;
        if (length < 6 + 2 * scanComponents) return "it is damaged: a scan header is too short";
        const uint8_t first = segment[1 + 2 * scanComponents], last = segment[2 + 2 * scanComponents];
        const uint8_t low = segment[3 + 2 * scanComponents] & 15;
        uint64_t given = ~uint64_t{0};
        if (progressive) {
            given = 0;
            if (low == 0 && first <= last && last < 64)
                for (unsigned k = first; k <= last; ++k) given |= uint64_t{1} << k;
        }
        for (std::size_t c = 0; c < scanComponents; ++c)
            for (auto& [id, mask] : coverage)
                if (id == segment[1 + 2 * c]) mask |= given;
        // The scan's entropy-coded data runs to the next marker other than a restart; 0xFF 0x00
        // is a stuffed 0xFF of the data.
        sawScan = true;
        for (;;) {
            if (i >= b.size()) return "it is cut short: it ends inside a scan";
            if (b[i] != 0xFF) {
                ++scanBytes;
                ++i;
                continue;
            }
            if (i + 1 >= b.size()) return "it is cut short: it ends inside a scan";
            const uint8_t next = b[i + 1];
            if (next == 0x00) {
                ++scanBytes;
                i += 2;
            } else if (next == 0xFF) {
                ++i;
            } else if (next >= 0xD0 && next <= 0xD7) {
                i += 2;
            } else {
                break;
            }
        }
    }
    if (!sawFrame) return "it holds no frame header";
    if (!sawScan) return "it holds no scan";
    for (const auto& entry : coverage)
        if (entry.second != ~uint64_t{0})
            return std::string("it is cut short: its scans do not give every coefficient of every component");
    if (scanBytes * 8 < blocks)
        return "it is cut short: its scans hold " + std::to_string(scanBytes) + " bytes, too few for the " +
               std::to_string(blocks) + " blocks of the size its header states";
    return std::nullopt;
}

// libjpeg's error manager, which leaves through `jump` on an error and on any warning alike,
// keeping the library's words; it prints nothing.
struct Failure {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void leave(j_common_ptr info) {
    Failure* failure = reinterpret_cast<Failure*>(info->err);
    info->err->format_message(info, failure->message);
    std::longjmp(failure->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    if (level < 0) leave(info);  // a warning; trace messages (level 0 and above) are dropped
}

void printNothing(j_common_ptr) {}

// What a decode fills; held outside the frame that may be left by longjmp, so nothing with a
// destructor lives there.
struct Decoding {
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> cmyk;  // a row of four-component output
    const char* refusal = nullptr;
};

// Adobe's four-component files store their samples inverted: each is 255 less the ink.
uint32_t fromInvertedCmyk(const uint8_t* s) {
    const uint32_t k = s[3];
    const uint32_t r = (s[0] * k + 127) / 255, g = (s[1] * k + 127) / 255, b = (s[2] * k + 127) / 255;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// Returns false with `failure.message` or `decoding.refusal` set. Only plain data lives in this
// frame between setjmp and a longjmp out of libjpeg.
bool run(jpeg_decompress_struct& info, Failure& failure, Decoding& decoding, std::span<const uint8_t> jpeg,
         uint32_t width, uint32_t height) {
    if (setjmp(failure.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width != width || info.image_height != height) {
        decoding.refusal = "it is damaged: the decoder reads another size than its header states";
        return false;
    }
    const bool fourComponents = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (fourComponents) info.out_color_space = JCS_CMYK;
    else info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    if (info.output_width != width || info.output_height != height) {
        decoding.refusal = "it is damaged: the decoder reads another size than its header states";
        return false;
    }
    decoding.pixels.resize(static_cast<std::size_t>(width) * height);
    if (fourComponents) decoding.cmyk.resize(static_cast<std::size_t>(width) * 4);
    while (info.output_scanline < height) {
        uint32_t* out = decoding.pixels.data() + static_cast<std::size_t>(info.output_scanline) * width;
        JSAMPROW row = fourComponents ? decoding.cmyk.data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            decoding.refusal = "it is cut short: its data ends before its last row";
            return false;
        }
        if (fourComponents)
            for (uint32_t x = 0; x < width; ++x) out[x] = fromInvertedCmyk(&decoding.cmyk[4 * std::size_t{x}]);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace jpeg
}  // namespace

std::optional<std::vector<uint32_t>> JpegReader::decode(std::span<const uint8_t> jpeg, int64_t width, int64_t height,
                                                        std::string& reason) {
    if (auto damage = jpeg::shortfall(jpeg)) {
        reason = std::move(*damage);
        return std::nullopt;
    }
    jpeg_decompress_struct info{};
    jpeg::Failure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg::leave;
    failure.manager.emit_message = jpeg::onMessage;
    failure.manager.output_message = jpeg::printNothing;
    jpeg::Decoding decoding;
    const bool ok = jpeg::run(info, failure, decoding, jpeg, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    jpeg_destroy_decompress(&info);
    if (!ok) {
        reason = decoding.refusal ? std::string(decoding.refusal)
                                  : std::string("it is damaged: the decoder refused it (") + failure.message + ")";
        return std::nullopt;
    }
    return std::move(decoding.pixels);
}

}  // namespace platform::display
