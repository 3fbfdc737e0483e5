/*
 * Turns JSON text into Values by recursive descent, and offers two lookups that tolerate a Value
 * that is no object. A Parser's only state is the text and pos_: value skips white space and picks
 * a reader from the next character, while object and array go through sequence, which leads back
 * into value for each item. The readers value picks start with pos_ on the first character of
 * their token and leave it just past the last. The first mistake they meet throws a ThrownValue
 * through fail, which adds the line and column.
 */
#include "runtime/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"

namespace runtime {

namespace {

class Parser {
public:
    // A UTF-8 byte order mark, as editors write at the start of files, is passed over.
    explicit Parser(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    // depth is the number of objects and arrays already open: 0 at the top, so the outermost one
    // is checked as level 1.
    Value value(int depth) {
        skipSpace();
        if (atEnd()) fail("unexpected end of text");
        char c = text_[pos_];
        switch (c) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            case '"': return Value(string());
            case 't': return literal("true", Value(true));
            case 'f': return literal("false", Value(false));
            case 'n': return literal("null", Value());
            default: break;
        }
        if (c == '-' || isDigit(c)) return number();
        failUnexpected();
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool atEnd() const { return pos_ >= text_.size(); }

    void skipSpace() {
        while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                            text_[pos_] == '\r'))
            ++pos_;
    }

    [[noreturn]] void fail(const std::string& what) const {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw ThrownValue("JSON parse error: " + what + " at line " + std::to_string(line) +
                          ", column " + std::to_string(column));
    }

    [[noreturn]] void failUnexpected() const {
        if (atEnd()) fail("unexpected end of text");
        auto c = static_cast<unsigned char>(text_[pos_]);
        // Only printable ASCII is quoted as it stands; control bytes and parts of UTF-8 sequences
        // are shown in hexadecimal.
        if (c >= 0x20 && c < 0x7F) fail(std::string("unexpected '") + static_cast<char>(c) + "'");
        static const char* hex = "0123456789ABCDEF";
        fail(std::string("unexpected byte 0x") + hex[c >> 4] + hex[c & 15]);
    }

    void expect(char c) {
        skipSpace();
        if (atEnd() || text_[pos_] != c) failUnexpected();
        ++pos_;
    }

    void checkDepth(int depth) const {
        // Nested containers recurse through value, so this limit also bounds the use of the call
        // stack.
        if (depth > Json::kMaxDepth)
            fail("nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels");
    }

    // The items of an object or array, pos_ at its opening mark; readItem reads one item.
    template <class ReadItem>
    void sequence(int depth, char close, ReadItem readItem) {
        checkDepth(depth);
        ++pos_;
        skipSpace();
        if (!atEnd() && text_[pos_] == close) {
            ++pos_;
            return;
        }
        // The empty case has returned above, so an item must follow here and after every comma: in
        // "[1,]" the reader meets "]" and fails.
        for (;;) {
            readItem();
            skipSpace();
            if (atEnd()) failUnexpected();
            if (text_[pos_] == close) break;
            if (text_[pos_] != ',') failUnexpected();
            ++pos_;
        }
        ++pos_;
    }

    Value object(int depth) {
        auto result = AnonObject::make();
        sequence(depth, '}', [&] {
            skipSpace();
            if (atEnd() || text_[pos_] != '"') failUnexpected();
            std::string key = string();
            expect(':');
            result->set(key, value(depth));
        });
        return Value(result);
    }

    Value array(int depth) {
        auto result = Array::make();
        sequence(depth, ']', [&] { result->push(value(depth)); });
        return Value(result);
    }

    Value literal(std::string_view word, Value result) {
        if (text_.substr(pos_, word.size()) != word) failUnexpected();
        pos_ += word.size();
        return result;
    }

    // Reads exactly four digits, highest first: "00e9" gives 14 * 16 + 9 = 233.
    int hex4() {
        int code = 0;
        for (int k = 0; k < 4; ++k) {
            if (atEnd()) fail("unexpected end of text");
            char c = text_[pos_];
            int digit = isDigit(c) ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) fail("bad \\u escape");
            code = code * 16 + digit;
            ++pos_;
        }
        return code;
    }

    // After "\u" at pos_: one code point, pairing a high surrogate with a following low one.
    int32_t unicodeEscape() {
        int32_t code = hex4();
        // A low surrogate with no high one before it is no character, so the replacement character
        // stands in for it instead of an error.
        if (code >= 0xDC00 && code <= 0xDFFF) return 0xFFFD;
        if (code < 0xD800 || code > 0xDBFF) return code;
        if (text_.substr(pos_, 2) != "\\u") return 0xFFFD;
        std::size_t mark = pos_;
        pos_ += 2;
        int32_t low = hex4();
        if (low < 0xDC00 || low > 0xDFFF) {
            pos_ = mark;  // the second escape stands on its own
            return 0xFFFD;
        }
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }

    std::string string() {
        ++pos_;
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                // Bytes outside escapes are copied unchanged, so UTF-8 sequences pass through
                // whole.
                out += c;
                continue;
            }
            if (atEnd()) fail("unterminated string");
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': Str::encode(out, unicodeEscape()); break;
                default:
                    // Steps back so that the error points at the character after the backslash.
                    --pos_;
                    fail("bad escape");
            }
        }
    }

    std::size_t digits() {
        std::size_t start = pos_;
        while (!atEnd() && isDigit(text_[pos_])) ++pos_;
        return pos_ - start;
    }

    Value number() {
        std::size_t start = pos_;
        bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        std::size_t intStart = pos_;
        // A leading zero is the whole integer part, so "01" stops after the 0.
        if (!atEnd() && text_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            failUnexpected();
        }
        std::size_t intEnd = pos_;
        std::size_t fracStart = pos_;
        std::size_t fracEnd = pos_;
        // A point or an exponent makes the result a double even when its value is whole, as in
        // 1e2.
        bool integral = true;
        if (!atEnd() && text_[pos_] == '.') {
            ++pos_;
            fracStart = pos_;
            if (digits() == 0) failUnexpected();
            fracEnd = pos_;
            integral = false;
        }
        int64_t exponent = 0;
        if (!atEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            bool expNegative = false;
            if (!atEnd() && (text_[pos_] == '+' || text_[pos_] == '-')) expNegative = text_[pos_++] == '-';
            std::size_t expStart = pos_;
            if (digits() == 0) failUnexpected();
            // Capped at each digit, so that an exponent of any length cannot overflow.
            for (std::size_t i = expStart; i < pos_; ++i)
                exponent = std::min<int64_t>(exponent * 10 + (text_[i] - '0'), 1000000000);
            if (expNegative) exponent = -exponent;
            integral = false;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        // Whole numbers outside 32 bits go on to the double below: 2147483647 stays an integer,
        // 2147483648 becomes a double.
        if (integral) {
            int64_t whole = 0;
            auto [ptr, ec] = std::from_chars(first, last, whole);
            if (ec == std::errc() && ptr == last && whole >= INT32_MIN && whole <= INT32_MAX)
                return Value(static_cast<int32_t>(whole));
        }
        double result = 0;
        auto [ptr, ec] = std::from_chars(first, last, result);
        // from_chars reports overflow and underflow with the same code and leaves result
        // untouched, so the direction is worked out from the digits.
        if (ec == std::errc::result_out_of_range) {
            // Past the double range: the place of the first significant digit tells which way.
            int64_t magnitude = exponent;
            std::size_t i = intStart;
            while (i < intEnd && text_[i] == '0') ++i;
            if (i < intEnd) {
                // For 1e400 the magnitude is 400 + 1 = 401, which gives infinity.
                magnitude += static_cast<int64_t>(intEnd - i);
            } else {
                std::size_t j = fracStart;
                while (j < fracEnd && text_[j] == '0') ++j;
                // For 0.001e-400 two zeros follow the point, so the magnitude is -400 - 2 = -402,
                // which gives zero.
                magnitude -= static_cast<int64_t>(j - fracStart);
            }
            result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
            if (negative) result = -result;
        } else if (ec != std::errc()) {
            failUnexpected();
        }
        return Value(result);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

Value Json::parse(std::string_view text) { return Parser(text).value(0); }

Value Json::field(const Value& object, const std::string& name) {
    // A null pointer here means the Value holds no such object; the caller then gets a null Value
    // and need not check first.
    Ref<AnonObject> o = object.asAnonObject();
    return o ? o->get(name) : Value();
}

std::vector<std::string> Json::keys(const Value& object) {
    Ref<AnonObject> o = object.asAnonObject();
    return o ? o->fields.keys() : std::vector<std::string>{};
}

}  // namespace runtime
