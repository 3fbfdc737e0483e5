/*
 * Reads values by recursive descent: read takes a one-character tag and hands over to the reader
 * for that form, which calls read again for nested values. All of them share the cursor pos_, the
 * tables of strings and objects that back-references index, and the running totals checked against
 * the limits. Entries must join the tables in the order the text introduces them, or later
 * references would name the wrong item. Bad input ends in a ThrownValue, mostly with the position
 * where the faulty part starts.
 */
#include "runtime/Unserializer.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Base64.h"
#include "runtime/Bytes.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/CustomSerializable.h"
#include "runtime/Date.h"
#include "runtime/EnumInfo.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/Object.h"
#include "runtime/ObjectMap.h"
#include "runtime/StringMap.h"
#include "runtime/ThrownValue.h"

namespace runtime {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr std::size_t kDateLength = 19;  // "YYYY-MM-DD hh:mm:ss"

}  // namespace

// Demands that one value fills the whole text. unserialize alone stops after a value, so it can be
// called again for the next one with the same tables and totals.
Value Unserializer::run(std::string_view text, Limits limits) {
    Unserializer u{InPlace{}, text, limits};
    Value v = u.unserialize();
    if (!u.atEnd()) u.invalidChar(u.pos_);
    return v;
}

Value Unserializer::unserialize() { return read(); }

void Unserializer::fail(const std::string& what, std::size_t at) const {
    throw ThrownValue(what + " at position " + std::to_string(at));
}

// at must be inside the text. Printable ASCII is shown as itself, other bytes in hex, so a line
// feed reads as 0x0A. The unsigned cast keeps the index into hex from going negative.
void Unserializer::invalidChar(std::size_t at) const {
    auto c = static_cast<unsigned char>(text_[at]);
    if (c >= 0x20 && c < 0x7F) fail(std::string("Invalid char '") + text_[at] + "'", at);
    static constexpr char hex[] = "0123456789ABCDEF";
    fail(std::string("Invalid char 0x") + hex[c >> 4] + hex[c & 15], at);
}

char Unserializer::next() {
    if (atEnd()) throw ThrownValue("Unexpected end of input");
    return text_[pos_++];
}

char Unserializer::peek() const {
    if (atEnd()) throw ThrownValue("Unexpected end of input");
    return text_[pos_];
}

// Peeks first, so on a mismatch pos_ still points at the offending character.
void Unserializer::expect(char c) {
    if (peek() != c) invalidChar(pos_);
    ++pos_;
}

// Stops at the first non-digit without consuming it; at least one digit is required, even after a
// minus sign.
int64_t Unserializer::readDigits(bool allowSign) {
    std::size_t start = pos_;
    bool negative = false;
    if (allowSign && !atEnd() && text_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    int64_t v = 0;
    std::size_t digits = 0;
    while (!atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
        v = v * 10 + (text_[pos_] - '0');
        // Checked at every digit, so v is at most 2^32 before the next multiplication and int64_t
        // cannot overflow. Callers narrow the range further.
        if (v > int64_t{1} << 32) fail("Number too large", start);
        ++pos_;
        ++digits;
    }
    if (digits == 0) {
        if (atEnd()) throw ThrownValue("Unexpected end of input");
        invalidChar(pos_);
    }
    return negative ? -v : v;
}

int32_t Unserializer::readInt() {
    std::size_t start = pos_;
    // The sign is applied in 64 bits, so -2147483648 is accepted although its digits alone exceed
    // the int32_t maximum.
    int64_t v = readDigits(true);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        fail("Number too large", start);
    return static_cast<int32_t>(v);
}

std::size_t Unserializer::readCount() {
    std::size_t start = pos_;
    // With no sign allowed, "-1" fails at the minus and a count cannot be negative.
    int64_t v = readDigits(false);
    if (v > std::numeric_limits<int32_t>::max()) fail("Number too large", start);
    return static_cast<std::size_t>(v);
}

// Gathers every character that could belong to a number, then requires from_chars to use them all:
// "1.5e3" gives 1500, while "1-2" fails because parsing stops after the 1. A value out of range
// for double fails too.
double Unserializer::readFloat() {
    std::size_t start = pos_;
    while (!atEnd()) {
        char c = text_[pos_];
        if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')
            ++pos_;
        else
            break;
    }
    double d = 0;
    const char* first = text_.data() + start;
    const char* last = text_.data() + pos_;
    auto r = std::from_chars(first, last, d);
    if (start == pos_ || r.ec != std::errc() || r.ptr != last) fail("Invalid float", start);
    return d;
}

// The length counts the bytes as written, with an escape as three: after the tag, "5:a%20b" gives
// the three characters "a b".
std::string Unserializer::readStringBody() {
    std::size_t start = pos_;
    std::size_t len = readCount();
    expect(':');
    // Tested before reserve, so a false length cannot ask for more memory than the text has bytes.
    if (len > remaining()) fail("Invalid string length", start);
    std::string out;
    out.reserve(len);
    std::size_t end = pos_ + len;
    while (pos_ < end) {
        char c = text_[pos_];
        if (c != '%') {
            out += c;
            ++pos_;
            continue;
        }
        // An escape must end within the declared length, even if more text follows; otherwise hi
        // and then lo become -1 and the escape is refused.
        int hi = pos_ + 3 <= end ? hexDigit(text_[pos_ + 1]) : -1;
        int lo = hi >= 0 ? hexDigit(text_[pos_ + 2]) : -1;
        if (lo < 0) fail("Invalid string escape", pos_);
        out += static_cast<char>(hi << 4 | lo);
        pos_ += 3;
    }
    // Stores the unescaped text; its place in strings_ is the number later references use. Keys,
    // class names and enum names pass through here as well and take numbers too.
    strings_.push_back(out);
    return out;
}

std::string Unserializer::readStringRef() {
    std::size_t start = pos_;
    std::size_t index = readCount();
    if (index >= strings_.size()) fail("Invalid string reference", start);
    const std::string& s = strings_[index];
    // A few characters of reference can copy a long string, so the total of copied bytes is
    // limited over the reader's whole life, and tested before the copy is returned.
    stringBytesCopied_ += s.size();
    if (stringBytesCopied_ > limits_.maxCopiedStringBytes) fail("Too many string references", start);
    return s;
}

std::string Unserializer::readKey() {
    std::size_t at = pos_;
    char c = next();
    if (c == 'y') return readStringBody();
    if (c == 'R') return readStringRef();
    fail("Expected a string", at);
}

// Reserves the container's number before its contents are read, so an outer container comes before
// those nested in it. The slot is not done yet, which is how readObjectRef recognizes a cycle.
std::size_t Unserializer::openSlot(Value value) {
    objects_.push_back(Slot{std::move(value), false});
    return objects_.size() - 1;
}

Value Unserializer::closeSlot(std::size_t slot) {
    // Reached by index, because nested values may have grown objects_ and moved its elements since
    // openSlot.
    objects_[slot].done = true;
    return objects_[slot].value;
}

// The name comes from the text, so it must be registered and its class must allow an empty
// instance before anything is created.
const ClassInfo& Unserializer::dataClass(const std::string& name) const {
    const ClassInfo* info = ClassRegistry::find(name);
    if (!info) throw ThrownValue("Class not found " + name);
    if (!info->canCreateEmpty()) throw ThrownValue("Class " + name + " cannot be unserialized");
    return *info;
}

Value Unserializer::read() {
    if (depth_ >= limits_.maxDepth) fail("Nesting too deep", pos_);
    // Counts each call and never goes down, unlike depth_, so it bounds the whole text and not
    // just one branch.
    if (++valuesMade_ > limits_.maxValues) fail("Too many values", pos_);
    ++depth_;
    // Restores depth_ on every return and also when a nested read throws. It is set up after the
    // increment, so the two failures above leave depth_ unchanged.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};

    std::size_t at = pos_;
    switch (next()) {
        case 'n': return Value();
        case 't': return Value(true);
        case 'f': return Value(false);
        case 'z': return Value(int32_t{0});
        case 'i': return Value(readInt());
        case 'd': return Value(readFloat());
        case 'k': return Value(std::numeric_limits<double>::quiet_NaN());
        case 'm': return Value(-std::numeric_limits<double>::infinity());
        case 'p': return Value(std::numeric_limits<double>::infinity());
        case 'y': return Value(readStringBody());
        case 'R': return Value(readStringRef());
        case 'r': return readObjectRef();
        case 'a': return readArray();
        case 'o': return readAnonObject();
        case 'c': return readInstance();
        case 'w': return readEnum(false);
        case 'j': return readEnum(true);
        case 'l': return readList();
        case 'b': return readStringMap();
        case 'q': return readIntMap();
        case 'M': return readObjectMap();
        case 'v': return readDate();
        case 's': return readBytes();
        case 'C': return readCustom();
        default: invalidChar(at);
    }
}

Value Unserializer::readObjectRef() {
    std::size_t start = pos_;
    std::size_t index = readCount();
    if (index >= objects_.size()) fail("Invalid object reference", start);
    // The container is still being filled, so the reference would make it contain itself.
    if (!objects_[index].done) fail("Cyclic object reference", start);
    return objects_[index].value;
}

template <class ReadEntry>
Value Unserializer::readEntries(Value container, char end, ReadEntry readEntry) {
    // The slot opens before the first entry and closes after the end character. If an entry
    // throws, the slot stays unfinished and cannot be referenced.
    std::size_t slot = openSlot(std::move(container));
    while (peek() != end) readEntry();
    ++pos_;
    return closeSlot(slot);
}

Value Unserializer::readArray() {
    auto array = Array::make();
    return readEntries(Value(array), 'h', [&] {
        // A null run is not a value of its own, so it is caught before read, which has no tag for
        // it. After the opening tag, "i1u2i3h" gives 1, null, null, 3.
        if (peek() != 'u') return array->items.push_back(read());
        ++pos_;
        std::size_t start = pos_;
        std::size_t count = readCount();
        if (count == 0) fail("Invalid null run", start);
        // nullsMade_ never exceeds maxNullRun, so the subtraction cannot wrap. These nulls bypass
        // read and its value count, hence the separate total across all arrays.
        if (count > limits_.maxNullRun - nullsMade_) fail("Too many nulls", start);
        nullsMade_ += count;
        array->items.resize(array->items.size() + count);
    });
}

Value Unserializer::readAnonObject() {
    auto object = AnonObject::make();
    return readEntries(Value(object), 'g', [&] {
        // The key is read in its own statement because C++ does not fix the order in which the
        // arguments of one call are evaluated.
        std::string key = readKey();
        object->set(key, read());
    });
}

Value Unserializer::readInstance() {
    std::string name = readKey();
    const ClassInfo& info = dataClass(name);
    Ref<Object> object = info.createEmpty();
    return readEntries(Value(object), 'g', [&] {
        std::size_t at = pos_;
        std::string field = readKey();
        const ClassInfo::Member* member = info.findMember(field);
        // Checked before the value is read, so an unknown or unsettable field is reported at its
        // name.
        if (!member || !(member->fieldSet || member->set))
            fail("Unknown field " + field + " of class " + name, at);
        object->setField(field, read());
    });
}

// By name the constructor follows as a string, by index as ':' and a number; both then have ':'
// and the argument count. Enums open no slot, so they take no number among the object references.
Value Unserializer::readEnum(bool byIndex) {
    std::string name = readKey();
    const EnumInfo* info = ClassRegistry::findEnum(name);
    if (!info) throw ThrownValue("Enum not found " + name);
    std::string constructor;
    int32_t index = 0;
    if (byIndex) {
        expect(':');
        index = readInt();
    } else {
        constructor = readKey();
    }
    expect(':');
    std::size_t start = pos_;
    std::size_t count = readCount();
    // Each argument takes at least one character, so a larger count cannot be met; this also
    // bounds the reserve.
    if (count > remaining()) fail("Invalid enum argument count", start);
    Values args;
    args.reserve(count);
    for (std::size_t i = 0; i < count; ++i) args.push_back(read());
    return Value(byIndex ? info->createByIndex(index, args) : info->create(constructor, args));
}

Value Unserializer::readList() {
    auto list = make<List>();
    return readEntries(Value(list), 'h', [&] { list->push(read()); });
}

Value Unserializer::readStringMap() {
    auto map = make<StringMap>();
    return readEntries(Value(map), 'h', [&] {
        std::string key = readKey();
        map->set(key, read());
    });
}

Value Unserializer::readIntMap() {
    auto map = make<IntMap>();
    return readEntries(Value(map), 'h', [&] {
        // Integer keys have ':' in front instead of a value tag, and the value follows the digits
        // directly.
        expect(':');
        int32_t key = readInt();
        map->set(key, read());
    });
}

Value Unserializer::readObjectMap() {
    auto map = make<ObjectMap>();
    return readEntries(Value(map), 'h', [&] {
        // Keys are full values here: they count towards the limits and may be references or
        // containers with slots of their own.
        Value key = read();
        map->set(key, read());
    });
}

Value Unserializer::readDate() {
    std::size_t start = pos_;
    // The form has a fixed length and no end mark, so the text must hold all 19 characters before
    // the view is made.
    if (remaining() < kDateLength) throw ThrownValue("Unexpected end of input");
    std::string_view text(text_.data() + pos_, kDateLength);
    Ref<Date> date;
    try {
        date = Date::fromString(text);
    } catch (const ThrownValue&) {
        // Replaces the parser's error with one that gives the position.
        fail("Invalid date", start);
    }
    pos_ += kDateLength;
    // Opened and closed at once, since a date holds no nested values, but it still takes a number
    // that later references count on.
    std::size_t slot = openSlot(Value(date));
    return closeSlot(slot);
}

Value Unserializer::readBytes() {
    std::size_t start = pos_;
    // The length is that of the Base64 text, not of the decoded bytes.
    std::size_t len = readCount();
    expect(':');
    if (len > remaining()) fail("Invalid bytes length", start);
    auto data = Base64::decode(std::string_view(text_.data() + pos_, len), Base64::kSerializer);
    if (!data) fail("Invalid bytes", pos_);
    pos_ += len;
    std::size_t slot = openSlot(Value(Bytes::ofData(std::move(*data))));
    return closeSlot(slot);
}

Value Unserializer::readCustom() {
    std::string name = readKey();
    const ClassInfo& info = dataClass(name);
    Ref<Object> object = info.createEmpty();
    auto* custom = dynamic_cast<CustomSerializable*>(object.get());
    if (!custom) throw ThrownValue("Class " + name + " has no custom form");
    // Opened before the object reads its own data, so values nested there get later numbers and
    // cannot refer back to the unfinished object.
    std::size_t slot = openSlot(Value(object));
    custom->unserializeFrom(*this);
    // The object reads from this same reader and must stop exactly before the closing 'g'; reading
    // too little or too much fails here or earlier.
    expect('g');
    return closeSlot(slot);
}

}  // namespace runtime
