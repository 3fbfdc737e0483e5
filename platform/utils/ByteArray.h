#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/FileSystem.h"
#include "runtime/Object.h"

namespace platform::utils {

// A growable array of bytes with a read/write position. Multi-byte values use the array's
// endian ("bigEndian" by default). Reading past the end throws runtime::Error
// ("End of file was encountered", 2030) and leaves the position where it was; writing past the
// end grows the array, zero-filling any gap. No array grows beyond kMaxLength: whatever would
// make it longer (a length, a write, a copy, an uncompressed result) fails with a
// runtime::Error and changes nothing.
class ByteArray : public runtime::Object {
    RUNTIME_CLASS(ByteArray)
public:
    static constexpr const char* ENDIAN_BIG = "bigEndian";
    static constexpr const char* ENDIAN_LITTLE = "littleEndian";
    static constexpr int32_t kMaxLength = int32_t{1} << 26;  // 64 MiB

    // `length` zero bytes, position 0.
    void construct(int32_t length = 0);

    // A copy of the given bytes, position 0.
    static runtime::Ref<ByteArray> fromBytes(std::span<const uint8_t> bytes);
    static runtime::Ref<ByteArray> fromString(std::string_view text);
    // The whole file, read as a BYTES file (FileSystem::readRegularFile), or null when it cannot
    // be read (a file longer than kMaxLength among them, refused unread), and `reason`, when
    // given, then receives why; `stamp`, when given, receives what the reader examined.
    static runtime::Ref<ByteArray> readFile(const std::string& path, std::string* reason = nullptr,
                                            std::optional<sys::FileSystem::FileStamp>* stamp = nullptr);
    // A copy of the named embedded block (runtime::Resources), or null when there is none.
    static runtime::Ref<ByteArray> fromResource(const std::string& name);

    int32_t get_length() const { return static_cast<int32_t>(data_.size()); }
    // Truncates or zero-extends; the position is clamped to the new length.
    int32_t set_length(int32_t length);
    int32_t get_position() const { return position_; }
    int32_t set_position(int32_t position);
    int32_t get_bytesAvailable() const;
    std::string get_endian() const { return bigEndian_ ? ENDIAN_BIG : ENDIAN_LITTLE; }
    // Accepts only ENDIAN_BIG and ENDIAN_LITTLE; anything else is a runtime::Error.
    std::string set_endian(const std::string& endian);

    // Indexed access: a read outside the array gives 0, a write grows it. Stores the low 8 bits.
    int32_t get(int32_t index) const;
    void set(int32_t index, int32_t value);

    bool readBoolean();
    int32_t readByte();
    int32_t readUnsignedByte();
    int32_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    // `length` bytes taken as UTF-8 text.
    std::string readUTFBytes(int32_t length);
    // A 16-bit length, then that many bytes of UTF-8 text.
    std::string readUTF();
    // Copies `length` bytes (0: all that are available) into `target` at `offset`.
    void readBytes(ByteArray& target, int32_t offset = 0, int32_t length = 0);

    void writeBoolean(bool value);
    void writeByte(int32_t value);
    void writeShort(int32_t value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    void writeFloat(double value);
    void writeDouble(double value);
    void writeUTFBytes(const std::string& text);
    // Fails with a runtime::Error when the text is longer than 65535 bytes.
    void writeUTF(const std::string& text);
    // Writes `length` bytes (0: to the end) of `source` starting at `offset`.
    void writeBytes(const ByteArray& source, int32_t offset = 0, int32_t length = 0);
    void writeRaw(std::span<const uint8_t> bytes);

    // zlib ("zlib", the default) or raw deflate ("deflate") over the whole array; afterwards the
    // position is at the end. Any other algorithm is a runtime::Error.
    void compress(const std::string& algorithm = "zlib");
    // The inverse; the position becomes 0. Corrupt or truncated data, or a result longer than
    // kMaxLength, throws runtime::Error and leaves the array unchanged.
    void uncompress(const std::string& algorithm = "zlib");

    void clear();

    // The whole array as UTF-8 text (a leading byte-order mark is skipped).
    std::string toString() const override;

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }

private:
    void need(std::size_t count) const;
    // Fails unless an array of `length` bytes is allowed.
    static void allow(uint64_t length, const char* operation);
    uint64_t readUnsigned(int bytes);
    void writeUnsigned(uint64_t value, int bytes);

    std::vector<uint8_t> data_;
    int32_t position_ = 0;
    bool bigEndian_ = true;
};

}  // namespace platform::utils
