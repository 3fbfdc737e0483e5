/*
 * Writes a dynamic value as compact text by recursive descent: write picks a one-letter tag by
 * type, and containers call it again for their contents. Strings and, with useCache, objects are
 * numbered as they first appear, and repeats are written as references to those numbers. These
 * tables, the limit counters and out_ belong to one Serializer, so everything written through it
 * forms a single text. Cycles, functions, classes and exceeded limits throw.
 */
#include "runtime/Serializer.h"

#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Base64.h"
#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/CustomSerializable.h"
#include "runtime/Date.h"
#include "runtime/EnumInfo.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/Num.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/ThrownValue.h"

namespace runtime {

namespace {

// encodeURIComponent's unreserved set; every other byte is written as %XX.
bool unreserved(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '_': case '.': case '!': case '~': case '*': case '\'': case '(': case ')':
            return true;
        default: return false;
    }
}

// Works byte by byte on the UTF-8 text, so "é" becomes "%C3%A9" and a space "%20".
std::string urlEncode(const std::string& s) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string Serializer::run(const Value& value, Options options) {
    Serializer s(options);
    s.serialize(value);
    return s.out_;
}

// Repeated calls append to the same text and share its numbering and limits.
void Serializer::serialize(const Value& value) { write(value); }

void Serializer::beyond(const std::string& what, std::size_t limit) const {
    throw ThrownValue("Cannot serialize: more than " + std::to_string(limit) + " " + what);
}

// The reader takes lengths of up to int32's maximum.
void Serializer::checkLength(std::size_t length) const {
    if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        beyond("bytes in one string", static_cast<std::size_t>(std::numeric_limits<int32_t>::max()));
}

void Serializer::countValue() {
    // The limit itself is still allowed: with the default, value 262144 passes and the next one
    // throws.
    if (++values_ > options_.limits.maxValues) beyond("values", options_.limits.maxValues);
}

void Serializer::write(const Value& value) {
    using T = Value::Type;
    const SerialLimits& limits = options_.limits;
    // Plain values count as a level too, so with the default limit a number inside 512 nested
    // arrays is refused.
    if (depth_ >= limits.maxDepth)
        throw ThrownValue("Cannot serialize: nesting deeper than " + std::to_string(limits.maxDepth));
    countValue();
    ++depth_;
    // Lowers the depth on each way out, the early returns below as well as exceptions.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};

    switch (value.type()) {
        case T::Null: out_ += 'n'; return;
        case T::Bool: out_ += value.asBool() ? 't' : 'f'; return;
        case T::Int:
            if (value.asInt() == 0) {
                out_ += 'z';
            } else {
                out_ += 'i';
                out_ += std::to_string(value.asInt());
            }
            return;
        case T::Float: writeFloat(value.asFloat()); return;
        case T::String: writeString(value.asString()); return;
        case T::Array:
        case T::AnonObject:
        case T::Object: {
            // Has to come before the insertion into open_, or each object would find itself there
            // and be reported as cyclic.
            if (writeReference(value)) return;
            const void* id = value.identity();
            open_.insert(id);
            struct Close {
                std::unordered_set<const void*>& open;
                const void* id;
                // Only objects still being written stay in open_. Once closed, the same object may
                // appear again beside itself, as in an array holding it twice, without counting as
                // a cycle.
                ~Close() { open.erase(id); }
            } close{open_, id};
            if (auto array = value.asArray()) {
                writeArray(array->items);
            } else if (auto anon = value.asAnonObject()) {
                out_ += 'o';
                for (const auto& [k, v] : anon->fields) {
                    writeString(k);
                    write(v);
                }
                out_ += 'g';
            } else {
                writeObject(value.asObject());
            }
            return;
        }
        case T::Enum: writeEnum(value); return;
        case T::Function: throw ThrownValue("Cannot serialize a function");
        case T::Class: throw ThrownValue("Cannot serialize class " + value.asClass()->name());
    }
}

// Returns true when a reference was written and nothing more is needed. The cycle check comes
// first, so an object inside itself throws even with the cache on. Without the cache, a shared
// object is written out in full each time.
bool Serializer::writeReference(const Value& value) {
    const void* id = value.identity();
    if (open_.count(id)) throw ThrownValue("Cannot serialize a cyclic structure");
    if (!options_.useCache) return false;
    auto it = objects_.find(id);
    if (it != objects_.end()) {
        out_ += 'r';
        out_ += std::to_string(it->second);
        return true;
    }
    // The number is the table's size before the insertion, so the first object gets 0.
    objects_.emplace(id, static_cast<int32_t>(objects_.size()));
    // Identities are addresses, and one could be reused by a new object if the first were freed
    // while its entry remained; the value is therefore retained with the entry.
    kept_.push_back(value);
    return false;
}

// Text, field names, class names and enum names share one numbering, separate from that of
// objects. The first "ab" is written as "y2:ab" and, if it was the first string, later ones as
// "R0".
void Serializer::writeString(const std::string& s) {
    auto it = strings_.find(s);
    if (it != strings_.end()) {
        // Counts the unencoded size, since a short reference can stand for a long string.
        stringBytesCopied_ += s.size();
        if (stringBytesCopied_ > options_.limits.maxCopiedStringBytes)
            beyond("bytes of repeated strings", options_.limits.maxCopiedStringBytes);
        out_ += 'R';
        out_ += std::to_string(it->second);
        return;
    }
    strings_.emplace(s, static_cast<int32_t>(strings_.size()));
    std::string encoded = urlEncode(s);
    // The length prefix counts encoded bytes, so the check does as well: "é" is written as
    // "y6:%C3%A9".
    checkLength(encoded.size());
    out_ += 'y';
    out_ += std::to_string(encoded.size());
    out_ += ':';
    out_ += encoded;
}

void Serializer::writeFloat(double d) {
    // NaN must be tested first: it is not finite either, and since it does not compare below zero
    // it would be written as 'p'.
    if (Num::isNaN(d)) {
        out_ += 'k';
    } else if (!Num::isFinite(d)) {
        out_ += d < 0 ? 'm' : 'p';
    } else {
        out_ += 'd';
        out_ += Num::shortest(d);
    }
}

// Gathers neighbouring nulls into runs: 1, null, null, 2 becomes "ai1u2i2h", while a single null
// stays "n".
void Serializer::writeArray(const Values& items) {
    out_ += 'a';
    std::size_t nulls = 0;
    auto flush = [&] {
        if (nulls == 1) {
            // This null does not pass through write, so it is counted here; longer runs count
            // against maxNullRun instead.
            countValue();
            out_ += 'n';
        } else if (nulls > 1) {
            nullsInRuns_ += nulls;
            if (nullsInRuns_ > options_.limits.maxNullRun) beyond("nulls in runs", options_.limits.maxNullRun);
            out_ += 'u';
            out_ += std::to_string(nulls);
        }
        nulls = 0;
    };
    for (const Value& v : items) {
        if (v.isNull()) {
            ++nulls;
            continue;
        }
        flush();
        write(v);
    }
    // Writes trailing nulls, which would otherwise be lost and shorten the array.
    flush();
    out_ += 'h';
}

// Enums bypass writeReference, so they take no object number and are written out each time. The
// argument count stands in front, so no end tag is needed. With both names new, "Red" of "Color"
// without arguments gives "wy5:Colory3:Red:0"; with index 0 it is "jy5:Color:0:0".
void Serializer::writeEnum(const Value& value) {
    auto e = value.asEnum();
    if (options_.useEnumIndex) {
        out_ += 'j';
        writeString(e->info().name());
        out_ += ':';
        out_ += std::to_string(e->index());
    } else {
        out_ += 'w';
        writeString(e->info().name());
        writeString(e->name());
    }
    out_ += ':';
    out_ += std::to_string(e->args().size());
    for (const Value& a : e->args()) write(a);
}

// The cases are tried in order: built-in containers, dates and bytes first, then classes with
// their own format, and the field-by-field form for what remains.
void Serializer::writeObject(const Ref<Object>& object) {
    if (auto list = cast<List>(object)) {
        out_ += 'l';
        // Unlike in writeArray, nulls are not gathered into runs here; each is written as "n" and
        // counted as a value.
        for (const Value& v : *list) write(v);
        out_ += 'h';
    } else if (auto map = cast<StringMap>(object)) {
        out_ += 'b';
        for (const auto& [k, v] : *map) {
            writeString(k);
            write(v);
        }
        out_ += 'h';
    } else if (auto imap = cast<IntMap>(object)) {
        out_ += 'q';
        for (const auto& [k, v] : *imap) {
            // The colon marks each key and separates it from digits that end the previous value: 3
            // to 1 and 4 to true gives "q:3i1:4th".
            out_ += ':';
            out_ += std::to_string(k);
            write(v);
        }
        out_ += 'h';
    } else if (auto omap = cast<ObjectMap>(object)) {
        out_ += 'M';
        for (const auto& [k, v] : *omap) {
            write(k.value);
            write(v);
        }
        out_ += 'h';
    } else if (auto date = cast<Date>(object)) {
        // The text form has room for four-digit years only.
        int32_t year = date->getFullYear();
        if (year < 0 || year > 9999) throw ThrownValue("Cannot serialize date " + date->toString());
        std::string text = date->toString();
        out_ += 'v';
        out_ += text;
    } else if (auto bytes = cast<Bytes>(object)) {
        std::string encoded = Base64::encode(bytes->data(), Base64::kSerializer);
        checkLength(encoded.size());
        out_ += 's';
        out_ += std::to_string(encoded.size());
        out_ += ':';
        out_ += encoded;
    } else if (auto* custom = dynamic_cast<const CustomSerializable*>(object.get())) {
        out_ += 'C';
        writeString(object->classInfo().name());
        // The object writes its content through this same Serializer, so its strings and objects
        // join the shared numbering and limits. The closing 'g' is added here.
        custom->serializeTo(*this);
        out_ += 'g';
    } else {
        const ClassInfo& info = object->classInfo();
        out_ += 'c';
        writeString(info.name());
        // Each field is a name followed by its value, up to the closing 'g'. A "Point" whose only
        // field x is 0 gives "cy5:Pointy1:xzg" when both names are new.
        for (const std::string& field : info.storedFieldNames()) {
            writeString(field);
            write(object->getField(field));
        }
        out_ += 'g';
    }
}

}  // namespace runtime
