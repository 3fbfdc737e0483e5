/*
 * Exercises a growable byte buffer: typed reads and writes, growth, its length limit, compression,
 * loading from files and resources, and access by name. Reads and writes share one position, which
 * is why tests rewind between writing and reading. The failure tests check more than the error:
 * the bytes, and mostly the position too, must be as they were before the call. Where a huge size
 * is asked for, the cost of refusing it is measured as well.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>

#include "platform/sys/FileSystem.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"
#include "tests/support/Cost.h"
#include "tests/support/TestDir.h"

using platform::utils::ByteArray;
using runtime::make;

namespace {

std::vector<uint8_t> bytesOf(const ByteArray& a) { return a.data(); }

TEST(ByteArray, WritesAndReadsInBothEndians) {
    // Reading back in the same order would pass even if both orders were swapped, so the bytes
    // themselves are checked for big endian below.
    for (const char* endian : {ByteArray::ENDIAN_BIG, ByteArray::ENDIAN_LITTLE}) {
        SCOPED_TRACE(endian);
        auto a = make<ByteArray>();
        a->set_endian(endian);
        a->writeByte(-2);
        a->writeShort(-300);
        a->writeInt(-70000);
        a->writeUnsignedInt(0xDEADBEEF);
        // 1.5 is exact in 32 bits and compares equal after the round trip; a value like 0.1 would
        // not.
        a->writeFloat(1.5);
        a->writeDouble(-0.1);
        a->writeBoolean(true);
        a->writeUTF("h\xC3\xA9");
        // The last two terms are the string: a two-byte length, then three bytes, because "é"
        // takes two in UTF-8. The total is 29.
        EXPECT_EQ(a->get_length(), 1 + 2 + 4 + 4 + 4 + 8 + 1 + 2 + 3);
        EXPECT_EQ(a->get_position(), a->get_length());
        a->set_position(0);
        EXPECT_EQ(a->readByte(), -2);
        EXPECT_EQ(a->readShort(), -300);
        EXPECT_EQ(a->readInt(), -70000);
        EXPECT_EQ(a->readUnsignedInt(), 0xDEADBEEFu);
        EXPECT_EQ(a->readFloat(), 1.5);
        EXPECT_EQ(a->readDouble(), -0.1);
        EXPECT_TRUE(a->readBoolean());
        EXPECT_EQ(a->readUTF(), "h\xC3\xA9");
        EXPECT_EQ(a->get_bytesAvailable(), 0);
    }
    auto big = make<ByteArray>();
    big->writeShort(0x1234);
    // No byte order was set on this array, so big endian is the default.
    EXPECT_EQ(bytesOf(*big), (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_THROW(big->set_endian("middle"), runtime::Error);
}

TEST(ByteArray, ReadingPastTheEndFailsAndKeepsThePosition) {
    auto a = ByteArray::fromBytes(std::vector<uint8_t>{0xFF, 0x01, 0x02});
    EXPECT_EQ(a->readUnsignedByte(), 255);
    try {
        // Four bytes are needed and two are left. The failed read must not consume them, so the
        // short read afterwards still gets 01 02.
        a->readInt();
        FAIL() << "no error";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.message(), "End of file was encountered");
        EXPECT_EQ(e.errorID(), 2030);
    }
    EXPECT_EQ(a->get_position(), 1);
    EXPECT_EQ(a->readUnsignedShort(), 0x0102);
    EXPECT_THROW(a->readUnsignedByte(), runtime::Error);
    // A length prefix promising more than there is leaves the position before the prefix.
    auto utf = ByteArray::fromBytes(std::vector<uint8_t>{0x00, 0x05, 'a'});
    EXPECT_THROW(utf->readUTF(), runtime::Error);
    EXPECT_EQ(utf->get_position(), 0);
}

TEST(ByteArray, IndexingLengthAndGrowth) {
    auto a = make<ByteArray>(2);
    EXPECT_EQ(a->get_length(), 2);
    // Reading an index past the end gives 0 and does not grow the array.
    EXPECT_EQ(a->get(5), 0);
    // Writing past the end does grow it, here from 2 to 5 bytes, and only the low eight bits of
    // the value are kept: 0x1FF becomes 0xFF.
    a->set(4, 0x1FF);
    EXPECT_EQ(bytesOf(*a), (std::vector<uint8_t>{0, 0, 0, 0, 0xFF}));
    // The position may lie beyond the end; the length changes only when something is written
    // there.
    a->set_position(7);
    a->writeByte(9);  // writing past the end zero-fills the gap
    EXPECT_EQ(a->get_length(), 8);
    EXPECT_EQ(a->get(6), 0);
    a->set_length(3);
    // Shortening the array pulls the position back from 8 to the new end.
    EXPECT_EQ(a->get_position(), 3);
    a->set_position(0);
    auto b = make<ByteArray>();
    // The offset 1 applies to the target, while the source is read from its own position. Two
    // bytes land at indices 1 and 2, so the empty target grows to 3.
    a->readBytes(*b, 1, 2);
    EXPECT_EQ(bytesOf(*b), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(a->get_position(), 2);
    b->set_position(b->get_length());
    // Here the offset applies to the source. With no count given, the rest after it is written,
    // "yz".
    b->writeBytes(*ByteArray::fromString("xyz"), 1);
    // The length is given because a plain literal would end at its first zero byte.
    EXPECT_EQ(b->toString(), std::string("\0\0\0yz", 5));
}

TEST(ByteArray, LengthsBeyondTheMaximumFailAndChangeNothing) {
    constexpr int32_t max = ByteArray::kMaxLength;
    auto source = ByteArray::fromString("0123456789");
    auto target = ByteArray::fromString("abc");
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // The cases share source and target, so each must leave both as it found them. Some miss the
    // limit narrowly: offset max − 4 with 5 bytes would need max + 1, and ten bytes written at max
    // − 2 would need max + 8.
    const std::vector<Case> cases = {
        {"make", [] { make<ByteArray>(max + 1); }},
        {"length", [&] { target->set_length(max + 1); }},
        {"indexed write", [&] { target->set(max, 1); }},
        {"readBytes far out", [&] { source->readBytes(*target, 2147483000, 10); }},
        {"readBytes just past", [&] { source->readBytes(*target, max - 4, 5); }},
        {"write far out", [&] {
             target->set_position(max);
             target->writeByte(1);
         }},
        {"writeBytes far out", [&] {
             target->set_position(max - 2);
             target->writeBytes(*source);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expectation sits inside the measured call, so the cost covers the refusal itself and
        // the exception is caught there.
        auto cost = testsupport::Cost::of([&] { EXPECT_THROW(c.run(), runtime::Error); });
        EXPECT_TRUE(cost.refusesCheaply(0));
        EXPECT_EQ(target->toString(), "abc");
        EXPECT_EQ(source->get_position(), 0);
        EXPECT_EQ(source->get_length(), 10);
        // The two write cases move the position close to the maximum before they fail, so it is
        // put back for the next case.
        target->set_position(0);
    }
    // Up to the maximum is fine.
    source->readBytes(*target, 1000, 4);
    EXPECT_EQ(target->get_length(), 1004);
}

// A zlib stream of `megabytes` MB of zeros, built from one repeated flushed block so that it
// takes no time to make (its checksum is wrong, which matters only at its very end).
std::vector<uint8_t> zeroBomb(int megabytes) {
    // Zeroed fields make zlib use its default allocator.
    z_stream zs{};
    deflateInit(&zs, 9);
    std::vector<uint8_t> zeros(1 << 20), out, buffer(1 << 16);
    auto pump = [&](int flush, bool feed) {
        zs.next_in = feed ? zeros.data() : nullptr;
        zs.avail_in = feed ? static_cast<uInt>(zeros.size()) : 0;
        // A full output buffer may mean that more is pending, so deflate() is called again until
        // it leaves room.
        do {
            zs.next_out = buffer.data();
            zs.avail_out = static_cast<uInt>(buffer.size());
            deflate(&zs, flush);
            out.insert(out.end(), buffer.data(), buffer.data() + buffer.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    };
    // A full flush ends on a byte boundary and forgets earlier data. The second block therefore
    // depends on nothing before it and can be repeated; the first cannot, as it follows the stream
    // header.
    pump(Z_FULL_FLUSH, true);
    std::size_t first = out.size();
    pump(Z_FULL_FLUSH, true);
    // A separate copy is needed, since growing a vector invalidates iterators into itself.
    std::vector<uint8_t> again(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    // Starts at 2 because two blocks are already written.
    for (int i = 2; i < megabytes; ++i) out.insert(out.end(), again.begin(), again.end());
    pump(Z_FINISH, false);
    deflateEnd(&zs);
    return out;
}

TEST(ByteArray, UncompressingPastTheMaximumIsRefusedBeforeItTakesMemory) {
    // 2200 blocks of 2^20 bytes expand to 2,306,867,200, more than a signed 32-bit length can
    // hold.
    auto bomb = ByteArray::fromBytes(zeroBomb(2200));
    const std::vector<uint8_t> before = bomb->data();
    auto cost = testsupport::Cost::of([&] { EXPECT_THROW(bomb->uncompress(), runtime::Error); });
    EXPECT_TRUE(cost.refusesCheaply(before.size()));
    EXPECT_EQ(bomb->data(), before);
    EXPECT_GE(bomb->get_length(), 0);
}

TEST(ByteArray, TextSkipsAByteOrderMark) {
    EXPECT_EQ(ByteArray::fromString("\xEF\xBB\xBFhi")->toString(), "hi");
    auto a = ByteArray::fromString("abc");
    EXPECT_EQ(a->readUTFBytes(2), "ab");
    // A count of zero reads nothing, even though "c" is still left.
    EXPECT_EQ(a->readUTFBytes(0), "");
}

TEST(ByteArray, CompressRoundTrip) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 17) + "\n";
    for (const char* algorithm : {"zlib", "deflate"}) {
        SCOPED_TRACE(algorithm);
        auto a = ByteArray::fromString(text);
        a->compress(algorithm);
        EXPECT_LT(a->get_length(), static_cast<int32_t>(text.size()) / 4);
        EXPECT_EQ(a->get_position(), a->get_length());
        // compress() leaves the position at the end, and no rewind is needed here: uncompress()
        // takes the whole array, not the part after the position.
        a->uncompress(algorithm);
        EXPECT_EQ(a->get_position(), 0);
        EXPECT_EQ(a->toString(), text);
    }
    auto empty = make<ByteArray>();
    empty->compress();
    // Even empty input compresses to a few bytes of stream framing, which is what lets it be
    // uncompressed again.
    EXPECT_GT(empty->get_length(), 0);
    empty->uncompress();
    EXPECT_EQ(empty->get_length(), 0);
    EXPECT_THROW(empty->compress("lzma"), runtime::Error);
}

TEST(ByteArray, CorruptOrTruncatedInputIsAClearErrorAndChangesNothing) {
    auto good = ByteArray::fromString(std::string(500, 'q'));
    good->compress();
    std::vector<uint8_t> compressed = good->data();

    struct Case {
        const char* name;
        std::vector<uint8_t> input;
        const char* expected;
    };
    std::vector<uint8_t> truncated(compressed.begin(), compressed.begin() + compressed.size() / 2);
    std::vector<uint8_t> flipped = compressed;
    // XOR with a nonzero value always changes the byte, whatever it was.
    flipped[compressed.size() / 2] ^= 0x55;
    const Case cases[] = {
        {"not zlib at all", {'h', 'e', 'l', 'l', 'o'}, "not valid zlib data"},
        {"cut in half", truncated, "ends before"},
        {"empty", {}, "ends before"},
        {"damaged body", flipped, "not valid zlib data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = ByteArray::fromBytes(c.input);
        // A position of 1 tells an untouched array from one that was reset, since a successful
        // uncompress() leaves 0.
        a->set_position(1);
        try {
            a->uncompress();
            FAIL() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_NE(e.message().find(c.expected), std::string::npos) << e.message();
        }
        EXPECT_EQ(a->data(), c.input);
        EXPECT_EQ(a->get_position(), 1);
    }
}

TEST(ByteArray, FromFileAndFromEmbeddedBlock) {
    std::string dir = testsupport::makeTestDir("bytearray");
    platform::sys::FileSystem::saveContent(dir + "/data.bin", std::string("\x01\x02\x03", 3));
    auto file = ByteArray::readFile(dir + "/data.bin");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->get_length(), 3);
    EXPECT_EQ(file->get_position(), 0);
    EXPECT_EQ(ByteArray::readFile(dir + "/missing.bin"), nullptr);
    // A directory gives null like a missing file, not an error.
    EXPECT_EQ(ByteArray::readFile(dir), nullptr);

    static const unsigned char block[] = {'<', 'x', '/', '>'};
    // The size is passed along because the block has no terminating zero.
    runtime::Resources::add("test/block.xml", block, sizeof block);
    auto embedded = ByteArray::fromResource("test/block.xml");
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->toString(), "<x/>");
    EXPECT_EQ(embedded->get_position(), 0);
    EXPECT_EQ(ByteArray::fromResource("test/none"), nullptr);
    runtime::Resources::reset();
}

// Setting the position by name must act on the same state that the method uses: from position 1
// the next byte is 8, not 7.
TEST(ByteArray, ReachedByName) {
    auto a = ByteArray::fromBytes(std::vector<uint8_t>{7, 8});
    EXPECT_EQ(a->getProperty("length").asInt(), 2);
    a->setProperty("position", runtime::Value(1));
    EXPECT_EQ(a->callMethod("readUnsignedByte").asInt(), 8);
}

}  // namespace
