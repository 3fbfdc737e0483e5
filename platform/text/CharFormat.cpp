/*
 * Converts between complete character formats and partial ones whose attributes may be absent.
 * Applying a partial format overwrites just what it holds; going the other way, a range is
 * summarised by folding its characters' formats into one TextFormat, which keeps the values they
 * share.
 */
#include "platform/text/CharFormat.h"

#include <optional>

#include "platform/text/TextFormat.h"

namespace platform::text {

namespace {

template <class T, class U>
void take(T& to, const std::optional<U>& from) {
    if (from) to = *from;
}

// The first value seeds the result and later ones can only remove it. Sizes 12, 14, 12 give 12,
// then absent, and the last 12 does not bring it back, since an absent attribute already means the
// range is mixed.
template <class T, class U>
void intersect(std::optional<T>& into, const U& value, bool first) {
    if (first)
        into = value;
    else if (into && !(*into == value))
        into.reset();
}

}  // namespace

CharFormat CharFormat::with(const TextFormat& f) const {
    CharFormat c = *this;
    take(c.font, f.font);
    take(c.size, f.size);
    // Only the low 24 bits are kept, so 0xFF112233 is stored as 0x112233 and equal RGB values
    // compare equal.
    if (f.color) c.color = *f.color & 0xFFFFFF;
    take(c.bold, f.bold);
    take(c.italic, f.italic);
    take(c.underline, f.underline);
    take(c.url, f.url);
    take(c.target, f.target);
    take(c.align, f.align);
    take(c.leftMargin, f.leftMargin);
    take(c.rightMargin, f.rightMargin);
    take(c.indent, f.indent);
    take(c.leading, f.leading);
    take(c.letterSpacing, f.letterSpacing);
    take(c.blockIndent, f.blockIndent);
    take(c.kerning, f.kerning);
    return c;
}

runtime::Ref<TextFormat> CharFormat::toTextFormat() const {
    auto f = runtime::make<TextFormat>();
    intersectInto(*f, true);
    return f;
}

// Pass first as true for exactly the first format of a range: a later true would overwrite what
// was gathered, and without one absent attributes stay absent.
void CharFormat::intersectInto(TextFormat& f, bool first) const {
    intersect(f.font, font, first);
    intersect(f.size, size, first);
    intersect(f.color, color, first);
    intersect(f.bold, bold, first);
    intersect(f.italic, italic, first);
    intersect(f.underline, underline, first);
    intersect(f.url, url, first);
    intersect(f.target, target, first);
    intersect(f.align, align, first);
    intersect(f.leftMargin, leftMargin, first);
    intersect(f.rightMargin, rightMargin, first);
    intersect(f.indent, indent, first);
    intersect(f.leading, leading, first);
    intersect(f.letterSpacing, letterSpacing, first);
    intersect(f.blockIndent, blockIndent, first);
    intersect(f.kerning, kerning, first);
}

}  // namespace platform::text
