/*
 * Decodes a PNG in two stages. The walk over the chunks checks their bounds, order and checksums
 * and collects views of the image data, palette and transparency, without copying them. Then the
 * collected data is inflated as one stream, a row at a time; each row has its filter undone
 * against the row above, is converted to ARGB32 and is placed in the image at the position its
 * interlace pass gives it. Failures travel up as a text, where an empty optional means success.
 * The input must already have passed PngCodec's header and size checks.
 */
#include "platform/display/PngReader.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace platform::display {

namespace {

// A pass covers the pixels at x0, x0 + dx and so on, in the rows y0, y0 + dy and so on. An image
// without interlacing is a single pass with steps of 1, so both kinds share one loop.
struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};
// The order is that of the rows in the stream. Together the passes visit each pixel once: an 8 x 8
// image gives 1, 1, 2, 4, 8, 16 and 32 pixels, 64 in all.
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Rounds up, and gives 0 when the image ends before the pass begins. The second pass starts at
// column 4: a width of 5 gives (1 + 7) / 8 = 1 column, a width of 4 none.
uint64_t passColumns(uint64_t width, const Pass& p) { return width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0; }
uint64_t passRows(uint64_t height, const Pass& p) { return height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0; }

// The chunks the decoder needs, found by the walk.
struct Chunks {
    std::vector<std::span<const uint8_t>> data;  // the IDAT chunks, in order
    // Views into the file's bytes, so they are valid only as long as the input is.
    std::span<const uint8_t> palette, transparency;
};

// A chunk type as text, letters only.
std::string nameOf(const uint8_t* type) {
    std::string name;
    for (int i = 0; i < 4; ++i)
        name += (type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z') ? char(type[i]) : '?';
    return name;
}

// From the signature to IEND: each chunk inside the file with its checksum, the header once and
// first, no critical chunk this reader does not know, a transparency chunk after the palette.
std::optional<std::string> walkChunks(std::span<const uint8_t> b, Chunks& chunks) {
    std::size_t at = 8;
    bool sawTransparency = false;
    for (;;) {
        if (at == b.size()) return "it is cut short: it ends before its end chunk";
        // 12 is what a chunk takes without its data: length, type and checksum, 4 bytes each. The
        // position never passes the end, so the subtraction cannot wrap.
        if (b.size() - at < 12) return "it is cut short: a chunk runs past the end of the file";
        const uint32_t length = PngReader::bigEndian32(&b[at]);
        if (length > 0x7FFFFFFFu) return "it is damaged: a chunk states a length PNG does not allow";
        // Compared by subtraction from what is left, so a huge length cannot overflow a sum. It
        // must come before the checksum, which reads the whole chunk.
        if (length > b.size() - at - 12) return "it is cut short: a chunk runs past the end of the file";
        const uint8_t* type = &b[at + 4];
        const uint8_t* data = type + 4;
        auto is = [type](const char* name) { return std::memcmp(type, name, 4) == 0; };
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, 4 + length);
        if (crc != PngReader::bigEndian32(data + length))
            return "it is damaged: its " + nameOf(type) + " chunk fails its checksum";
        // The end chunk has had its checksum tested by now. Bytes after it are not looked at.
        if (is("IEND")) return std::nullopt;
        // readPngHeader has found an IHDR at position 8, so one at another position is a second.
        if (is("IHDR") && at != 8) return std::string("it is damaged: it holds a second IHDR chunk");
        if (is("IDAT")) chunks.data.emplace_back(data, length);
        if (is("PLTE")) {
            if (sawTransparency) return std::string("it is damaged: its tRNS chunk stands before its PLTE chunk");
            // The first palette with data is kept and later ones are passed over, as with the
            // transparency chunk below.
            if (chunks.palette.empty()) chunks.palette = {data, length};
        }
        if (is("tRNS")) {
            sawTransparency = true;
            if (chunks.transparency.empty()) chunks.transparency = {data, length};
        }
        // A chunk whose type begins with a capital letter is critical: a reader that does not
        // know it cannot show the image.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && !is("IHDR") && !is("PLTE") && !is("IDAT"))
            return "it is damaged: it holds a critical chunk " + nameOf(type) + " this reader does not know";
        at += 12 + length;
    }
}

// The image data as one inflated stream over its chunks, taken a row at a time.
class Inflation {
public:
    // The list is held by reference and must outlive this object.
    explicit Inflation(const std::vector<std::span<const uint8_t>>& data) : data_(data) {}
    ~Inflation() {
        if (started_) inflateEnd(&z_);
    }
    // A copy would share zlib's internal state, and both destructors would then release it.
    Inflation(const Inflation&) = delete;
    Inflation& operator=(const Inflation&) = delete;

    std::optional<std::string> start() {
        // z_ was zeroed at its declaration, which gives zlib its default allocators and no input
        // yet, as inflateInit expects.
        if (inflateInit(&z_) != Z_OK) return "there is no memory to decode it";
        started_ = true;
        return std::nullopt;
    }
    // Fills `out` whole; a reason when the stream cannot.
    std::optional<std::string> fill(uint8_t* out, std::size_t n) {
        std::size_t filled = 0;
        while (filled < n) {
            // Reached only with bytes still wanted. A stream that ends exactly with the row leaves
            // the loop normally, and finish sees ended_ set.
            if (ended_) return "it is cut short: its image data ends before its last row";
            if (z_.avail_in == 0 && !nextChunk()) return "it is cut short: its image data ends before its last row";
            z_.next_out = out + filled;
            z_.avail_out = static_cast<uInt>(n - filled);
            const int status = inflate(&z_, Z_NO_FLUSH);
            // A row may take several turns, as its compressed bytes can be split between chunks.
            // What was written before the input ran out is kept, and the next turn goes on behind
            // it.
            filled = n - z_.avail_out;
            if (auto error = judge(status)) return error;
        }
        return std::nullopt;
    }
    // After the last row: the stream must end there, with nothing after it.
    std::optional<std::string> finish() {
        while (!ended_) {
            if (z_.avail_in == 0 && !nextChunk()) return "it is cut short: its image data ends before its last row";
            // One byte of room lets zlib reach the stream's end and test its checksum. If that
            // byte gets filled, there was more data than the rows needed.
            uint8_t extra = 0;
            z_.next_out = &extra;
            z_.avail_out = 1;
            const int status = inflate(&z_, Z_NO_FLUSH);
            if (z_.avail_out == 0) return "it is damaged: its image data holds more rows than its header states";
            if (auto error = judge(status)) return error;
        }
        // An empty chunk after the stream's end adds no data.
        while (next_ < data_.size() && data_[next_].empty()) ++next_;
        // Left over is either the unread rest of the current chunk or a later chunk that is not
        // empty.
        if (z_.avail_in > 0 || next_ < data_.size())
            return "it is damaged: image data follows the end of its compressed stream";
        return std::nullopt;
    }

private:
    bool nextChunk() {
        if (next_ == data_.size()) return false;
        // zlib's input pointer is not const by default, but inflate does not write through it.
        z_.next_in = const_cast<Bytef*>(data_[next_].data());
        z_.avail_in = static_cast<uInt>(data_[next_].size());
        ++next_;
        return true;
    }
    // Z_BUF_ERROR only says that no progress was possible, as after an empty chunk; the callers'
    // loops then fetch the next one. Other codes are failures, told in zlib's own message when it
    // has one.
    std::optional<std::string> judge(int status) {
        if (status == Z_STREAM_END) ended_ = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return std::string("it is damaged: its image data does not inflate (") +
                   (z_.msg ? z_.msg : "zlib error " + std::to_string(status)) + ")";
        return std::nullopt;
    }

    const std::vector<std::span<const uint8_t>>& data_;
    std::size_t next_ = 0;
    z_stream z_{};
    bool started_ = false;
    bool ended_ = false;
};

int paeth(int a, int b, int c) {
    // Picks the neighbour nearest to left + above - corner. With a = 50, b = 60 and c = 40, p is
    // 70 and the distances are 20, 10 and 30, so b is taken. Ties go to a, then b, then c; another
    // order would decode differently from what the encoder assumed.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place against the row above (zeros for the first row of a pass).
bool unfilter(uint8_t filter, uint8_t* row, const uint8_t* above, std::size_t n, std::size_t bpp) {
    switch (filter) {
        case 0: return true;
        case 1:
            // Going upwards in place, row[i - bpp] is already restored, which is the value the
            // filter refers to. The first pixel has no left neighbour and stays as it is.
            for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                // The sum is made in int, so it does not wrap before it is halved: 200 and 100
                // give 150. Only the final result wraps to a byte.
                row[i] = static_cast<uint8_t>(row[i] + ((left + above[i]) >> 1));
            }
            return true;
        case 4:
            for (std::size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0, corner = i >= bpp ? above[i - bpp] : 0;
                row[i] = static_cast<uint8_t>(row[i] + paeth(left, above[i], corner));
            }
            return true;
        default: return false;
    }
}

// Turns an unfiltered row's samples into ARGB32 pixels.
class Pixels {
public:
    Pixels(uint8_t colourType, uint8_t depth, const Chunks& chunks) : colour_(colourType), depth_(depth) {
        if (colourType == 3) {
            // Entries the file does not supply stay opaque black, so an index past its palette
            // still finds a colour. An index has at most 8 bits and cannot leave the table.
            for (std::size_t i = 0; i < 256; ++i) palette_[i] = 0xFF000000u;
            const std::size_t entries = std::min<std::size_t>(chunks.palette.size() / 3, 256);
            for (std::size_t i = 0; i < entries; ++i) {
                const uint8_t* p = &chunks.palette[3 * i];
                palette_[i] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
            }
            // A transparency chunk longer than the palette is not one.
            if (chunks.transparency.size() <= entries)
                for (std::size_t i = 0; i < chunks.transparency.size(); ++i)
                    palette_[i] = (palette_[i] & 0x00FFFFFFu) | uint32_t{chunks.transparency[i]} << 24;
        } else if (colourType == 0 && chunks.transparency.size() == 2) {
            // The key keeps its full 16 bits, because row compares it with samples before they are
            // reduced. Colour types 4 and 6 carry their own alpha and take no key.
            key_ = {PngReader::bigEndian16(chunks.transparency.data()), 0, 0};
            keyed_ = true;
        } else if (colourType == 2 && chunks.transparency.size() == 6) {
            const uint8_t* t = chunks.transparency.data();
            key_ = {PngReader::bigEndian16(t), PngReader::bigEndian16(t + 2), PngReader::bigEndian16(t + 4)};
            keyed_ = true;
        }
    }

    void row(const uint8_t* s, uint64_t columns, uint32_t* out, std::size_t step) const {
        const bool wide = depth_ == 16;
        // The index counts samples, not bytes, so the same positions serve 8 and 16 bits.
        auto sample = [&](uint64_t i) -> uint32_t { return wide ? PngReader::bigEndian16(s + 2 * i) : s[i]; };
        auto high = [&](uint32_t v) -> uint32_t { return wide ? v >> 8 : v; };
        for (uint64_t x = 0; x < columns; ++x, out += step) {
            switch (colour_) {
                case 0: {
                    uint32_t v;
                    if (depth_ < 8) {
                        const uint64_t bit = x * depth_;
                        const uint32_t max = (1u << depth_) - 1;
                        // Pixels are packed from the high bits down. At depth 2, pixel 1 starts at
                        // bit 2, so the shift is 8 - 2 - 2 = 4 and the byte 0x20 gives 2, which
                        // scales to 2 * 255 / 3 = 170.
                        v = (s[bit / 8] >> (8 - depth_ - bit % 8)) & max;
                        const uint32_t grey = v * 255 / max;
                        *out = (keyed_ && v == key_[0] ? 0u : 0xFF000000u) | grey * 0x010101u;
                        break;
                    }
                    v = sample(x);
                    *out = (keyed_ && v == key_[0] ? 0u : 0xFF000000u) | high(v) * 0x010101u;
                    break;
                }
                case 2: {
                    const uint32_t r = sample(3 * x), g = sample(3 * x + 1), b = sample(3 * x + 2);
                    // Compared at full width: 0x1234 and 0x1235 share a high byte, yet only an
                    // exact match is transparent. The colour itself is kept with alpha 0.
                    const bool clear = keyed_ && r == key_[0] && g == key_[1] && b == key_[2];
                    *out = (clear ? 0u : 0xFF000000u) | high(r) << 16 | high(g) << 8 | high(b);
                    break;
                }
                case 3: {
                    const uint64_t bit = x * depth_;
                    const uint32_t index = depth_ == 8 ? s[x] : (s[bit / 8] >> (8 - depth_ - bit % 8)) & ((1u << depth_) - 1);
                    *out = palette_[index];
                    break;
                }
                case 4: {
                    const uint32_t g = high(sample(2 * x)), a = high(sample(2 * x + 1));
                    *out = a << 24 | g * 0x010101u;
                    break;
                }
                // Colour type 6, the one left after bitsPerPixel has ruled out the rest. Alpha
                // comes last in the file but goes to the top of the pixel.
                default: {
                    *out = high(sample(4 * x + 3)) << 24 | high(sample(4 * x)) << 16 | high(sample(4 * x + 1)) << 8 |
                           high(sample(4 * x + 2));
                    break;
                }
            }
        }
    }

private:
    uint8_t colour_, depth_;
    uint32_t palette_[256] = {};
    std::array<uint32_t, 3> key_ = {};
    bool keyed_ = false;
};

}  // namespace

// The result doubles as a validity test, since a valid combination has at least 1 bit; the largest
// is 4 * 16 = 64.
int PngReader::bitsPerPixel(uint8_t colourType, uint8_t depth) {
    auto depthIn = [&](std::initializer_list<int> allowed) {
        for (int d : allowed)
            if (d == depth) return true;
        return false;
    };
    switch (colourType) {
        case 0: return depthIn({1, 2, 4, 8, 16}) ? depth : 0;   // grey
        case 2: return depthIn({8, 16}) ? 3 * depth : 0;        // RGB
        case 3: return depthIn({1, 2, 4, 8}) ? depth : 0;       // palette
        case 4: return depthIn({8, 16}) ? 2 * depth : 0;        // grey and alpha
        case 6: return depthIn({8, 16}) ? 4 * depth : 0;        // RGBA
        default: return 0;
    }
}

uint64_t PngReader::rawBytes(uint64_t width, uint64_t height, int bits, bool interlaced) {
    uint64_t total = 0;
    for (const Pass& p : interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
        const uint64_t columns = passColumns(width, p), rows = passRows(height, p);
        // A pass without pixels has no filter bytes either. An 8 x 8 RGBA image at 8 bits takes
        // 256 bytes of pixels and 15 filter bytes interlaced, 271 in all, against 264 as a single
        // pass.
        if (columns > 0 && rows > 0) total += rows * ((columns * static_cast<uint64_t>(bits) + 7) / 8 + 1);
    }
    return total;
}

std::optional<std::vector<uint32_t>> PngReader::decode(std::span<const uint8_t> png, std::string& reason) {
    auto refuse = [&reason](std::string why) -> std::optional<std::vector<uint32_t>> {
        reason = std::move(why);
        return std::nullopt;
    };
    // Skips the signature, then the chunk's length and type. The reads up to ihdr[12] need 29
    // bytes, which readPngHeader has required.
    const uint8_t* ihdr = png.data() + 8 + 8;
    const uint32_t width = PngReader::bigEndian32(ihdr), height = PngReader::bigEndian32(ihdr + 4);
    const uint8_t depth = ihdr[8], colour = ihdr[9];
    const bool interlaced = ihdr[12] != 0;
    const int bits = bitsPerPixel(colour, depth);
    if (ihdr[10] != 0) return refuse("it is damaged: its header states a compression method PNG does not have");
    if (ihdr[11] != 0) return refuse("it is damaged: its header states a filter method PNG does not have");
    if (ihdr[12] > 1) return refuse("it is damaged: its header states an interlace method PNG does not have");
    Chunks chunks;
    if (auto damage = walkChunks(png, chunks)) return refuse(*damage);
    if (chunks.data.empty()) return refuse("it holds no image data");
    if (colour == 3 && (chunks.palette.empty() || chunks.palette.size() % 3 != 0))
        return refuse("it is damaged: its palette is missing or not whole");
    if (colour == 3 && chunks.palette.size() > 3 * 256) return refuse("it is damaged: its palette has more than 256 entries");

    // Declared after chunks, so it is destroyed first and its reference to the data list stays
    // valid.
    Inflation stream(chunks.data);
    if (auto error = stream.start()) return refuse(*error);
    const Pixels pixels(colour, depth, chunks);
    // The pixels grow with the rows the data gives (doubling, up to the whole image), so data cut
    // short holds memory after what it holds, not after what its header states.
    const std::size_t total = static_cast<std::size_t>(width) * height;
    std::vector<uint32_t> image;
    auto rowAt = [&](uint64_t row) {
        const std::size_t needed = static_cast<std::size_t>(row + 1) * width;
        if (needed > image.size()) {
            // needed is at most total, so the cap cannot make the reservation too small. With 100
            // columns and 100 rows the capacity asked for goes 100, 200, 400 and so on, and stops
            // at 10000.
            if (needed > image.capacity()) image.reserve(std::min(total, std::max(2 * image.capacity(), needed)));
            image.resize(needed);
        }
        // A later growth may move the pixels, so this pointer is good only until the next call and
        // is fetched anew for each row.
        return &image[static_cast<std::size_t>(row) * width];
    };
    // Filters work on bytes, not pixels: the left neighbour is one whole pixel back, 6 bytes for
    // 16-bit RGB, or 1 byte when pixels are smaller than that.
    const std::size_t bpp = static_cast<std::size_t>(bits < 8 ? 1 : bits / 8);
    std::vector<uint8_t> rows;
    for (const Pass& p : interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
        const uint64_t columns = passColumns(width, p), passHeight = passRows(height, p);
        if (columns == 0 || passHeight == 0) continue;
        const std::size_t length = static_cast<std::size_t>((columns * static_cast<uint64_t>(bits) + 7) / 8);
        // The row above (zeros above the first) and the row being read, each with its filter byte.
        rows.assign(2 * (length + 1), 0);
        uint8_t* above = rows.data();
        uint8_t* current = rows.data() + length + 1;
        for (uint64_t y = 0; y < passHeight; ++y) {
            if (auto error = stream.fill(current, length + 1)) return refuse(*error);
            if (!unfilter(current[0], current + 1, above + 1, length, bpp))
                return refuse("it is damaged: a row states a filter PNG does not have");
            // Maps the pass's row and first column to the image: row 1 of the last pass lands on
            // image row 0 + 1 + 1 * 2 = 3.
            pixels.row(current + 1, columns, rowAt(p.y0 + y * p.dy) + p.x0, p.dx);
            // The restored row becomes the one above, and the older buffer is overwritten next.
            // Swapping pointers avoids a copy.
            std::swap(above, current);
        }
    }
    if (auto error = stream.finish()) return refuse(*error);
    image.resize(total);  // every row has been written by now; this only keeps the size certain
    return image;
}

}  // namespace platform::display
