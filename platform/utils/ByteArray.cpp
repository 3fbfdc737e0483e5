/*
 * Stores bytes in one vector with a single position that reads and writes share. Numeric reads go
 * through need and readUnsigned, which check the remaining bytes before the position moves;
 * numeric and text writes end in writeRaw, which grows the vector and advances the position.
 * Operations that can lengthen the array ask allow first, so a refusal leaves the bytes as they
 * were. Compression and decompression work on the whole array through zlib, building the result in
 * a separate vector and swapping it in once it has succeeded.
 */
#include "platform/utils/ByteArray.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/sys/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"

namespace platform::utils {

using runtime::Error;
using runtime::Ref;

runtime::ClassInfo& ByteArray::staticClassInfo() {
    // Built once, on the first call. The lambda around readFile exposes the path alone, leaving
    // its two output pointers at their null defaults.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.utils.ByteArray", &Object::staticClassInfo());
        runtime::ClassBuilder<ByteArray>(i)
            .property("length", &ByteArray::get_length, &ByteArray::set_length)
            .property("position", &ByteArray::get_position, &ByteArray::set_position)
            .property("bytesAvailable", &ByteArray::get_bytesAvailable)
            .property("endian", &ByteArray::get_endian, &ByteArray::set_endian)
            .method("readBoolean", &ByteArray::readBoolean)
            .method("readByte", &ByteArray::readByte)
            .method("readUnsignedByte", &ByteArray::readUnsignedByte)
            .method("readShort", &ByteArray::readShort)
            .method("readUnsignedShort", &ByteArray::readUnsignedShort)
            .method("readInt", &ByteArray::readInt)
            .method("readFloat", &ByteArray::readFloat)
            .method("readDouble", &ByteArray::readDouble)
            .method("readUTFBytes", &ByteArray::readUTFBytes)
            .method("readUTF", &ByteArray::readUTF)
            .method("writeBoolean", &ByteArray::writeBoolean)
            .method("writeByte", &ByteArray::writeByte)
            .method("writeShort", &ByteArray::writeShort)
            .method("writeInt", &ByteArray::writeInt)
            .method("writeFloat", &ByteArray::writeFloat)
            .method("writeDouble", &ByteArray::writeDouble)
            .method("writeUTFBytes", &ByteArray::writeUTFBytes)
            .method("writeUTF", &ByteArray::writeUTF)
            .method("compress", &ByteArray::compress)
            .method("uncompress", &ByteArray::uncompress)
            .method("clear", &ByteArray::clear)
            .method("toString", &ByteArray::toString)
            .staticMethod("readFile", +[](const std::string& path) { return ByteArray::readFile(path); })
            .constructor<int32_t>();
        return i;
    }();
    return info;
}

// Takes 64 bits so that callers can pass a sum before narrowing it. A length of exactly 67108864
// passes and 67108865 throws; callers must ask before they resize.
void ByteArray::allow(uint64_t length, const char* operation) {
    if (length > static_cast<uint64_t>(kMaxLength))
        throw Error(std::string("ByteArray.") + operation + ": " + std::to_string(length) +
                    " bytes exceed the maximum length of " + std::to_string(kMaxLength));
}

void ByteArray::construct(int32_t length) {
    allow(static_cast<uint64_t>(std::max(length, 0)), "length");
    // A negative length counts as 0 and gives an empty array.
    data_.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
    position_ = 0;
}

Ref<ByteArray> ByteArray::fromBytes(std::span<const uint8_t> bytes) {
    allow(bytes.size(), "fromBytes");
    auto array = runtime::make<ByteArray>();
    array->data_.assign(bytes.begin(), bytes.end());
    return array;
}

Ref<ByteArray> ByteArray::fromString(std::string_view text) {
    return fromBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// readFile moves the file's bytes in without calling allow, so the reader's limit has to match
// kMaxLength; this stops the build if the two drift apart.
static_assert(sys::FileSystem::maxBytesOf(sys::FileSystem::FileKind::BYTES) == ByteArray::kMaxLength,
              "a byte array's file is read whole into one array");

Ref<ByteArray> ByteArray::readFile(const std::string& path, std::string* reason,
                                   std::optional<sys::FileSystem::FileStamp>* stamp) {
    using Read = sys::FileSystem::RegularRead;
    Read read = sys::FileSystem::readRegularFile(path, sys::FileSystem::FileKind::BYTES);
    // Handed out before the outcome is tested, so a caller gets the stamp of a refused file too.
    if (stamp) *stamp = read.stamp;
    if (read.outcome != Read::Outcome::READ) {
        if (reason) *reason = read.refusal();
        return nullptr;
    }
    auto array = runtime::make<ByteArray>();
    array->data_ = std::move(read.bytes);
    return array;
}

Ref<ByteArray> ByteArray::fromResource(const std::string& name) {
    bool found = false;
    auto bytes = runtime::Resources::find(name, &found);
    // The flag tells a missing block from one that exists but is empty.
    if (!found) return nullptr;
    return fromBytes(bytes);
}

int32_t ByteArray::set_length(int32_t length) {
    allow(static_cast<uint64_t>(std::max(length, 0)), "length");
    data_.resize(static_cast<std::size_t>(std::max(length, 0)), 0);
    // Runs after the resize, because get_length reads the new size: with position 8, cutting 10
    // bytes to 4 moves the position to 4.
    position_ = std::min(position_, get_length());
    return get_length();
}

int32_t ByteArray::set_position(int32_t position) {
    // Only negative values are corrected. A position past the end is kept: numeric reads there
    // fail in need, and a write fills the gap with zeros.
    position_ = std::max(position, 0);
    return position_;
}

// The position may lie past the end, where the difference would be negative; need relies on this
// being at least 0 before its cast to an unsigned type.
int32_t ByteArray::get_bytesAvailable() const { return std::max(get_length() - position_, 0); }

std::string ByteArray::set_endian(const std::string& endian) {
    if (endian == ENDIAN_BIG) {
        bigEndian_ = true;
    } else if (endian == ENDIAN_LITTLE) {
        bigEndian_ = false;
    } else {
        throw Error("Invalid endian: " + endian);
    }
    return endian;
}

int32_t ByteArray::get(int32_t index) const {
    if (index < 0 || index >= get_length()) return 0;
    return data_[static_cast<std::size_t>(index)];
}

void ByteArray::set(int32_t index, int32_t value) {
    if (index < 0) return;
    auto i = static_cast<std::size_t>(index);
    if (i >= data_.size()) {
        // Writing index 9 of a 4-byte array asks for 10 bytes, and indices 4 to 8 become 0.
        allow(uint64_t{i} + 1, "set");
        data_.resize(i + 1, 0);
    }
    // The cast keeps the low 8 bits: 300 is stored as 44 and -1 as 255.
    data_[i] = static_cast<uint8_t>(value);
}

// Must run before a read touches data_ or moves position_; that order is what leaves the position
// alone when a read fails.
void ByteArray::need(std::size_t count) const {
    if (static_cast<std::size_t>(get_bytesAvailable()) < count)
        throw Error("End of file was encountered", 2030);
}

uint64_t ByteArray::readUnsigned(int bytes) {
    need(static_cast<std::size_t>(bytes));
    uint64_t value = 0;
    const uint8_t* p = data_.data() + position_;
    for (int k = 0; k < bytes; ++k) {
        // Takes the most significant byte first in either order and shifts it up. Bytes 01 02 give
        // 0x0102 (258) as big endian and 0x0201 (513) as little endian.
        uint64_t b = bigEndian_ ? p[k] : p[bytes - 1 - k];
        value = (value << 8) | b;
    }
    position_ += bytes;
    return value;
}

void ByteArray::writeUnsigned(uint64_t value, int bytes) {
    // Room for the widest value, a double, so bytes must not exceed 8.
    uint8_t buf[8];
    for (int k = 0; k < bytes; ++k) {
        uint8_t b = static_cast<uint8_t>(value >> (8 * k));
        // k counts from the least significant byte, which goes last in big endian: 258 in two
        // bytes becomes 01 02, or 02 01 in little endian.
        buf[bigEndian_ ? bytes - 1 - k : k] = b;
    }
    writeRaw({buf, static_cast<std::size_t>(bytes)});
}

bool ByteArray::readBoolean() { return readUnsigned(1) != 0; }
// The signed cast extends the sign: byte 0xFF reads as -1 here and as 255 from readUnsignedByte.
// readShort and readUnsignedShort differ in the same way.
int32_t ByteArray::readByte() { return static_cast<int8_t>(readUnsigned(1)); }
int32_t ByteArray::readUnsignedByte() { return static_cast<int32_t>(readUnsigned(1)); }
int32_t ByteArray::readShort() { return static_cast<int16_t>(readUnsigned(2)); }
int32_t ByteArray::readUnsignedShort() { return static_cast<int32_t>(readUnsigned(2)); }
int32_t ByteArray::readInt() { return static_cast<int32_t>(static_cast<uint32_t>(readUnsigned(4))); }
uint32_t ByteArray::readUnsignedInt() { return static_cast<uint32_t>(readUnsigned(4)); }
// The four bytes are taken as a float's bit pattern and then widened to double, which loses
// nothing.
double ByteArray::readFloat() { return std::bit_cast<float>(static_cast<uint32_t>(readUnsigned(4))); }
double ByteArray::readDouble() { return std::bit_cast<double>(readUnsigned(8)); }

std::string ByteArray::readUTFBytes(int32_t length) {
    // A zero or negative length returns before any check, with the position unmoved.
    if (length <= 0) return {};
    need(static_cast<std::size_t>(length));
    std::string text(reinterpret_cast<const char*>(data_.data()) + position_,
                     static_cast<std::size_t>(length));
    position_ += length;
    return text;
}

std::string ByteArray::readUTF() {
    // If the prefix says 10 bytes but 3 remain, readUTFBytes throws with the position already past
    // the prefix, so it is put back here. A failure in reading the prefix itself has moved nothing
    // and needs no undoing.
    int32_t start = position_;
    auto length = static_cast<int32_t>(readUnsigned(2));
    try {
        return readUTFBytes(length);
    } catch (...) {
        position_ = start;
        throw;
    }
}

void ByteArray::readBytes(ByteArray& target, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0) throw Error("The supplied index is out of bounds.", 2006);
    if (length == 0) length = get_bytesAvailable();
    need(static_cast<std::size_t>(length));
    // Added as std::size_t, since two large int32_t values could overflow their own type.
    auto end = static_cast<std::size_t>(offset) + static_cast<std::size_t>(length);
    allow(end, "readBytes");
    // Copy first: the target may be this array.
    std::vector<uint8_t> chunk(data_.begin() + position_, data_.begin() + position_ + length);
    position_ += length;
    // The target grows only if it is too short: offset 5 and length 3 need 8 bytes. Its own
    // position stays put.
    if (target.data_.size() < end) target.data_.resize(end, 0);
    std::copy(chunk.begin(), chunk.end(), target.data_.begin() + offset);
}

void ByteArray::writeBoolean(bool value) { writeUnsigned(value ? 1 : 0, 1); }
// Negative values wrap to unsigned and writeUnsigned keeps the low bytes, so -1 is written as
// 0xFF, and as 0xFFFF by writeShort.
void ByteArray::writeByte(int32_t value) { writeUnsigned(static_cast<uint32_t>(value), 1); }
void ByteArray::writeShort(int32_t value) { writeUnsigned(static_cast<uint32_t>(value), 2); }
void ByteArray::writeInt(int32_t value) { writeUnsigned(static_cast<uint32_t>(value), 4); }
void ByteArray::writeUnsignedInt(uint32_t value) { writeUnsigned(value, 4); }
void ByteArray::writeFloat(double value) {
    // Narrowed to single precision first, so a double that a float cannot hold exactly reads back
    // rounded.
    writeUnsigned(std::bit_cast<uint32_t>(static_cast<float>(value)), 4);
}
void ByteArray::writeDouble(double value) { writeUnsigned(std::bit_cast<uint64_t>(value), 8); }

void ByteArray::writeUTFBytes(const std::string& text) {
    writeRaw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void ByteArray::writeUTF(const std::string& text) {
    // The prefix has 16 bits, so a longer text would have its length cut; refused before anything
    // is written.
    if (text.size() > 0xFFFF) throw Error("Text too long for writeUTF: " + std::to_string(text.size()) + " bytes");
    writeUnsigned(text.size(), 2);
    writeUTFBytes(text);
}

void ByteArray::writeBytes(const ByteArray& source, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || offset > source.get_length())
        throw Error("The supplied index is out of bounds.", 2006);
    int32_t available = source.get_length() - offset;
    // A length beyond the source is shortened: offset 8 and length 5 on a 10-byte source write 2
    // bytes. An offset equal to the source's length writes none.
    if (length == 0 || length > available) length = available;
    // Copied because the source may be this array, whose storage writeRaw can move when it grows.
    std::vector<uint8_t> chunk(source.data_.begin() + offset, source.data_.begin() + offset + length);
    writeRaw(chunk);
}

// Overwrites from the position and grows only past the end: 2 bytes written at position 6 of a
// 4-byte array make 8, with bytes 4 and 5 zero. The span must not point into this array, as the
// resize may move its storage.
void ByteArray::writeRaw(std::span<const uint8_t> bytes) {
    auto end = static_cast<std::size_t>(position_) + bytes.size();
    allow(end, "write");
    if (data_.size() < end) data_.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), data_.begin() + position_);
    position_ = static_cast<int32_t>(end);
}

namespace {

// zlib's window bits: positive for the zlib wrapper, negative for raw deflate.
int windowBitsFor(const std::string& algorithm, const char* operation) {
    if (algorithm == "zlib") return MAX_WBITS;
    if (algorithm == "deflate") return -MAX_WBITS;
    throw Error(std::string("ByteArray.") + operation + ": unsupported algorithm \"" + algorithm + "\"");
}

}  // namespace

void ByteArray::compress(const std::string& algorithm) {
    // Checked before zlib allocates its state, so an unknown name throws with nothing to release.
    int windowBits = windowBitsFor(algorithm, "compress");
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("ByteArray.compress: zlib could not start");
    // deflateBound gives the largest size the output can need, which lets a single deflate call
    // with Z_FINISH complete the stream.
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(data_.size())));
    zs.next_in = data_.data();
    zs.avail_in = static_cast<uInt>(data_.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    // Trims the buffer from that upper bound to the bytes produced.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw Error("ByteArray.compress: zlib failed");
    // Data that does not compress comes out slightly longer than it went in, so a result can pass
    // the maximum even when its input did not.
    allow(out.size(), "compress");
    data_ = std::move(out);
    position_ = get_length();
}

namespace {

// Inflates `in`, handing each piece of output to `take`, which returns false to stop early.
// Fails with runtime::Error on corrupt or cut-short data; true when the stream ended.
template <class Take>
bool inflateAll(const std::vector<uint8_t>& in, int windowBits, const std::string& algorithm, Take take) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK) throw Error("ByteArray.uncompress: zlib could not start");
    // zlib's field is not const by default, but inflate does not write to its input.
    zs.next_in = const_cast<uint8_t*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    int rc = Z_OK;
    uint8_t chunk[16384];
    while (rc == Z_OK) {
        // The same buffer is offered afresh on each pass: 40000 bytes of output arrive as 16384,
        // 16384 and 7232.
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if ((rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR) &&
            !take(chunk, sizeof chunk - zs.avail_out)) {
            inflateEnd(&zs);
            return false;
        }
        // Z_BUF_ERROR with input left over cannot happen here (the output chunk is drained
        // each pass); with no input left it means the stream was cut short.
    }
    // Copied before inflateEnd releases the stream, for use in the error below.
    std::string detail = zs.msg ? zs.msg : "";
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        // Tells data that stops too early from data that is malformed; the latter adds zlib's own
        // message when there is one.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0))
            throw Error("ByteArray.uncompress: the compressed data ends before its stream does");
        throw Error("ByteArray.uncompress: the data is not valid " + algorithm + " data" +
                    (detail.empty() ? "" : " (" + detail + ")"));
    }
    return true;
}

}  // namespace

void ByteArray::uncompress(const std::string& algorithm) {
    int windowBits = windowBitsFor(algorithm, "uncompress");
    // Measured first without keeping anything, so data that would grow past the maximum is
    // refused before it takes any memory; then inflated once more into an array of its size.
    uint64_t size = 0;
    inflateAll(data_, windowBits, algorithm, [&](const uint8_t*, std::size_t n) {
        size += n;
        // Stops at the first piece that takes the total over the maximum; allow below then throws.
        return size <= static_cast<uint64_t>(kMaxLength);
    });
    allow(size, "uncompress");
    std::vector<uint8_t> out;
    // The measured size is reserved at once, so the second pass appends without reallocating.
    out.reserve(static_cast<std::size_t>(size));
    inflateAll(data_, windowBits, algorithm, [&](const uint8_t* p, std::size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    });
    // Both passes read data_, so it is replaced only after they finish; an error in either leaves
    // it and the position as they were.
    data_ = std::move(out);
    position_ = 0;
}

void ByteArray::clear() {
    // The endian setting survives a clear.
    data_.clear();
    position_ = 0;
}

std::string ByteArray::toString() const {
    std::size_t skip = 0;
    // The size test comes first so that shorter arrays are not indexed out of range. The mark is
    // left out of the text but stays in the array.
    if (data_.size() >= 3 && data_[0] == 0xEF && data_[1] == 0xBB && data_[2] == 0xBF) skip = 3;
    return std::string(reinterpret_cast<const char*>(data_.data()) + skip, data_.size() - skip);
}

}  // namespace platform::utils
