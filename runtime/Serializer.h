#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "runtime/SerialLimits.h"
#include "runtime/Value.h"

namespace runtime {

class Object;

// Writes Values in the runtime's one-line text form (read back by Unserializer). Strings are
// numbered in order of first appearance and written once; objects, arrays, anonymous objects,
// lists, maps, dates and bytes likewise when back-references are on. Values that have no text
// form (functions, class values, a structure that contains itself, a date outside the years 0
// to 9999) throw ThrownValue, and so does a text beyond the limits that Unserializer reads
// (SerialLimits: nesting, values, nulls in runs, bytes of repeated strings), so whatever is
// written can be read back.
class Serializer {
public:
    struct Options {
        bool useEnumIndex = false;  // enums by constructor index instead of by name
        bool useCache = true;       // repeated objects as back-references
        SerialLimits limits = {};
    };
    static constexpr int kMaxDepth = SerialLimits{}.maxDepth;

    Serializer() = default;
    explicit Serializer(Options options) : options_(options) {}

    // Appends one value; several values can follow one another in one text.
    void serialize(const Value& value);
    const std::string& text() const { return out_; }

    static std::string run(const Value& value, Options options);
    static std::string run(const Value& value) { return run(value, Options{}); }

private:
    void write(const Value& value);
    [[noreturn]] void beyond(const std::string& what, std::size_t limit) const;
    void countValue();
    void checkLength(std::size_t length) const;
    void writeString(const std::string& s);
    void writeFloat(double d);
    void writeArray(const Values& items);
    void writeEnum(const Value& value);
    void writeObject(const Ref<Object>& object);
    // True when the value was already written (a back-reference went out instead).
    bool writeReference(const Value& value);

    Options options_;
    std::string out_;
    std::unordered_map<std::string, int32_t> strings_;
    std::unordered_map<const void*, int32_t> objects_;
    std::unordered_set<const void*> open_;  // containers being written, to refuse cycles
    Values kept_;  // cached references stay alive so their addresses stay unique
    int depth_ = 0;
    std::size_t values_ = 0;
    std::size_t nullsInRuns_ = 0;
    std::size_t stringBytesCopied_ = 0;
};

}  // namespace runtime
