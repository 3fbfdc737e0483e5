#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SerialLimits.h"
#include "runtime/Value.h"

namespace runtime {

class ClassInfo;

// Reads the text form written by Serializer. Malformed, truncated or hostile input throws
// ThrownValue with the position of the fault; nothing it reads can make it allocate beyond the
// limits (SerialLimits) or recurse deeper than `maxDepth`. A back-reference to a container still being
// read (a cycle) is refused. Class instances are made only of registered classes that have an
// empty constructor (member defaults, no construct), then their fields are set.
class Unserializer {
public:
    using Limits = SerialLimits;

    explicit Unserializer(std::string text) : owned_(std::move(text)), text_(owned_) {}
    Unserializer(std::string text, Limits limits) : owned_(std::move(text)), text_(owned_), limits_(limits) {}
    Unserializer(const Unserializer&) = delete;
    Unserializer& operator=(const Unserializer&) = delete;

    // Reads the next value.
    Value unserialize();
    bool atEnd() const { return pos_ >= text_.size(); }
    std::size_t position() const { return pos_; }

    // Reads the one value that the whole text holds; trailing characters are an error.
    static Value run(std::string_view text, Limits limits);
    static Value run(std::string_view text) { return run(text, Limits{}); }

private:
    struct Slot {
        Value value;
        bool done = false;
    };

    struct InPlace {};
    // Reads `text` where it is; it must outlive the reader.
    Unserializer(InPlace, std::string_view text, Limits limits) : text_(text), limits_(limits) {}

    Value read();
    [[noreturn]] void fail(const std::string& what, std::size_t at) const;
    [[noreturn]] void invalidChar(std::size_t at) const;
    char next();
    char peek() const;
    void expect(char c);
    int64_t readDigits(bool allowSign);
    int32_t readInt();
    std::size_t readCount();
    std::size_t remaining() const { return text_.size() - pos_; }
    double readFloat();
    std::string readStringBody();
    std::string readStringRef();
    std::string readKey();
    std::size_t openSlot(Value value);
    Value closeSlot(std::size_t slot);
    // Numbers the container, reads entries with `readEntry` up to the closing `end` character,
    // then marks the container finished (back-references to it become valid).
    template <class ReadEntry>
    Value readEntries(Value container, char end, ReadEntry readEntry);
    const ClassInfo& dataClass(const std::string& name) const;

    Value readArray();
    Value readAnonObject();
    Value readInstance();
    Value readEnum(bool byIndex);
    Value readList();
    Value readStringMap();
    Value readIntMap();
    Value readObjectMap();
    Value readDate();
    Value readBytes();
    Value readCustom();
    Value readObjectRef();

    std::string owned_;
    std::string_view text_;
    Limits limits_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::size_t nullsMade_ = 0;
    std::size_t valuesMade_ = 0;
    std::size_t stringBytesCopied_ = 0;
    std::vector<std::string> strings_;
    std::vector<Slot> objects_;
};

}  // namespace runtime
