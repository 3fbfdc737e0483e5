/*
 * Fills, copies, merges and compares sets of optional text attributes. Merging is the central
 * operation: clone() is a merge into an empty format, so an attribute left out of mergeFrom()
 * would be lost from copies too. A new attribute therefore has to be added both there and in
 * operator==.
 */
#include "platform/text/TextFormat.h"

#include "runtime/ClassInfo.h"

namespace platform::text {

runtime::ClassInfo& TextFormat::staticClassInfo() {
    // The parent's info is an argument here, so it exists before this one is built.
    static runtime::ClassInfo info("platform.text.TextFormat", &runtime::Object::staticClassInfo());
    return info;
}

void TextFormat::construct(std::optional<std::string> font_, std::optional<double> size_,
                           std::optional<uint32_t> color_, std::optional<bool> bold_,
                           std::optional<bool> italic_, std::optional<bool> underline_,
                           std::optional<std::string> url_, std::optional<std::string> target_,
                           std::optional<std::string> align_, std::optional<double> leftMargin_,
                           std::optional<double> rightMargin_, std::optional<double> indent_,
                           std::optional<double> leading_) {
    // Unlike a merge, this assigns absent arguments too, clearing those fields. Letter spacing,
    // block indent, kerning, bullet and tab stops have no argument and stay as they are.
    font = std::move(font_);
    size = size_;
    color = color_;
    bold = bold_;
    italic = italic_;
    underline = underline_;
    url = std::move(url_);
    target = std::move(target_);
    align = std::move(align_);
    leftMargin = leftMargin_;
    rightMargin = rightMargin_;
    indent = indent_;
    leading = leading_;
}

runtime::Ref<TextFormat> TextFormat::clone() const {
    auto copy = runtime::make<TextFormat>();
    copy->mergeFrom(*this);
    return copy;
}

namespace {

template <class T>
void take(std::optional<T>& to, const std::optional<T>& from) {
    // Tests presence, not value: a held false, 0 or empty string still overwrites, so bold = false
    // turns bold off.
    if (from) to = from;
}

}  // namespace

void TextFormat::mergeFrom(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(url, o.url);
    take(target, o.target);
    take(align, o.align);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
    take(indent, o.indent);
    take(leading, o.leading);
    take(letterSpacing, o.letterSpacing);
    take(blockIndent, o.blockIndent);
    take(kerning, o.kerning);
    take(bullet, o.bullet);
    take(tabStops, o.tabStops);
}

bool TextFormat::operator==(const TextFormat& o) const {
    // Absent equals only absent: a format without bold differs from one with bold = false. Colours
    // compare in all 32 bits.
    return font == o.font && size == o.size && color == o.color && bold == o.bold &&
           italic == o.italic && underline == o.underline && url == o.url && target == o.target &&
           align == o.align && leftMargin == o.leftMargin && rightMargin == o.rightMargin &&
           indent == o.indent && leading == o.leading && letterSpacing == o.letterSpacing &&
           blockIndent == o.blockIndent && kerning == o.kerning &&
           bullet == o.bullet && tabStops == o.tabStops;
}

}  // namespace platform::text
