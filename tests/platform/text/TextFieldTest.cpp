#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/Loop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureBudget.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/headless/HeadlessStage.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"
#include "runtime/Str.h"

using platform::display::BitmapData;
using platform::geom::Matrix;
using platform::geom::Rectangle;
using platform::text::Font;
using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;
using runtime::make;
using runtime::Ref;

namespace {

// The embedded Pixel Small at 12 px: 9 px advances, 14 px lines (ascent 11, descent 3).
constexpr double kMono = 9;
constexpr double kLine = 14;

Ref<TextFormat> format(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                       std::optional<uint32_t> color = std::nullopt) {
    return make<TextFormat>(font, size, color);
}

Ref<TextField> monoField(const std::string& text = "") {
    auto field = make<TextField>();
    field->set_defaultTextFormat(format("Pixel Small", 12, 0x000000));
    field->set_text(text);
    return field;
}

// The bounding box of the pixels whose colour differs from background.
Rectangle inkBounds(const BitmapData& bmp, uint32_t background) {
    int x0 = bmp.get_width(), y0 = bmp.get_height(), x1 = -1, y1 = -1;
    for (int y = 0; y < bmp.get_height(); ++y)
        for (int x = 0; x < bmp.get_width(); ++x)
            if (bmp.getPixel32(x, y) != background) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets::registerEmbeddedResources();  // the fallback font
        Font::registerFont("Pixel Small",
                           runtime::Resources::require("voruda/fonts/pixelsmall.ttf"));
    }
    void TearDown() override {
        TextField::setBandPixels(TextField::kBandPixels);
        Font::reset();
        platform::Loop::reset();
    }
};

}  // namespace

TEST_F(TextFieldTest, DefaultFormatAppliesToTextSetAfterwards) {
    auto field = make<TextField>();
    field->set_text("ab");
    field->set_defaultTextFormat(format("Pixel Small", 12));
    EXPECT_NE(field->getTextFormat()->font, "Pixel Small");  // text already there keeps its own
    field->set_text("abc");
    EXPECT_EQ(field->getTextFormat()->font, "Pixel Small");
    EXPECT_EQ(field->get_textWidth(), 3 * kMono);

    // Absent attributes leave the current ones.
    field->set_defaultTextFormat(format(std::nullopt, 16));
    auto now = field->get_defaultTextFormat();
    EXPECT_EQ(now->font, "Pixel Small");
    EXPECT_EQ(now->size, 16);
    EXPECT_EQ(now->color, 0x000000u);
    EXPECT_EQ(now->align, "left");
    // The getter hands out a copy.
    now->size = 40;
    EXPECT_EQ(field->get_defaultTextFormat()->size, 16);
}

TEST_F(TextFieldTest, SetTextFormatOverRanges) {
    struct Case {
        const char* name;
        int32_t begin, end;
        std::vector<bool> red;  // which of "abcdef" turn red
    } cases[] = {
        {"whole text", -1, -1, {1, 1, 1, 1, 1, 1}},
        {"to the end", 2, -1, {0, 0, 1, 1, 1, 1}},
        {"from the start", -1, 2, {1, 1, 0, 0, 0, 0}},
        {"inside", 1, 3, {0, 1, 1, 0, 0, 0}},
        {"end past the text is clamped", 4, 99, {0, 0, 0, 0, 1, 1}},
        {"empty range", 3, 3, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = monoField("abcdef");
        field->setTextFormat(format(std::nullopt, std::nullopt, 0xFF0000), c.begin, c.end);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(field->getTextFormat(i, i + 1)->color, c.red[std::size_t(i)] ? 0xFF0000u : 0u) << i;
            EXPECT_EQ(field->getTextFormat(i, i + 1)->font, "Pixel Small") << i;  // absent: kept
        }
    }
    // A range of mixed formats reports only what its characters share.
    auto field = monoField("abcdef");
    field->setTextFormat(format(std::nullopt, 16), 0, 2);
    auto mixed = field->getTextFormat(1, 4);
    EXPECT_FALSE(mixed->size.has_value());
    EXPECT_EQ(mixed->font, "Pixel Small");
    EXPECT_EQ(field->get_textWidth(), 2 * 12 + 4 * kMono);  // 12 px advances at 16 px
}

TEST_F(TextFieldTest, ParagraphAttributesReachTheWholeParagraph) {
    auto field = monoField("ab\ncd");
    field->set_width(100);
    auto centre = make<TextFormat>();
    centre->align = "center";
    field->setTextFormat(centre, 4, 5);  // the 'd' only
    EXPECT_EQ(field->getTextFormat(3, 5)->align, "center");
    EXPECT_EQ(field->getTextFormat(0, 2)->align, "left");
    EXPECT_EQ(field->getLineMetrics(1).x, 2 + 39);  // (96 − 18) / 2
}

TEST_F(TextFieldTest, AppendTextMeasuresPrefixes) {
    // The toolkit measures a text by appending it a character at a time: each growth of
    // textWidth is that character's advance, kerning with its predecessor included.
    auto field = make<TextField>();
    field->set_defaultTextFormat(format("Debug Sans", 12));  // the fallback, which kerns "To"
    std::vector<double> widths;
    for (const char* c : {"T", "o", " ", "b"}) {
        field->appendText(c);
        widths.push_back(field->get_textWidth());
    }
    EXPECT_EQ(widths, (std::vector<double>{7, 13, 17, 25}));
    EXPECT_EQ(field->get_text(), "To b");
    EXPECT_EQ(field->get_textHeight(), 14);
    EXPECT_EQ(field->get_numLines(), 1);

    field->set_text("");
    EXPECT_EQ(field->get_textWidth(), 0);
    EXPECT_EQ(field->get_textHeight(), 0);
    EXPECT_EQ(field->get_numLines(), 1);
    field->appendText("\u00e9\u2019");  // counted in characters, not bytes
    EXPECT_EQ(field->get_length(), 2);
}

TEST_F(TextFieldTest, WordWrapAndLineMetrics) {
    auto field = monoField("abc def ghi");
    field->set_width(4 + 7 * kMono);
    EXPECT_EQ(field->get_numLines(), 1);
    field->set_wordWrap(true);
    EXPECT_EQ(field->get_numLines(), 2);  // "abc def " / "ghi"
    EXPECT_EQ(field->get_textHeight(), 2 * kLine);
    auto m = field->getLineMetrics(1);
    EXPECT_EQ(m.x, 2);
    EXPECT_EQ(m.width, 3 * kMono);
    EXPECT_EQ(m.ascent, 11);
    EXPECT_EQ(m.descent, 3);
    EXPECT_EQ(m.height, kLine);
    EXPECT_EQ(field->getLineIndexOfChar(8), 1);
    EXPECT_THROW(field->getLineMetrics(2), runtime::Error);
    auto box = field->getCharBoundaries(9);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, Rectangle(2 + kMono, 2 + kLine, kMono, kLine));
    EXPECT_FALSE(field->getCharBoundaries(11).has_value());
}

TEST_F(TextFieldTest, AutoSize) {
    struct Case {
        TextFieldAutoSize mode;
        double x;  // the field starts at x = 100, 100 px wide; "abc" needs 31 px
    } cases[] = {
        {TextFieldAutoSize::NONE, 100},
        {TextFieldAutoSize::LEFT, 100},
        {TextFieldAutoSize::CENTER, 100 + 34.5},
        {TextFieldAutoSize::RIGHT, 100 + 69},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto field = monoField("abc");
        field->set_x(100);
        field->set_autoSize(c.mode);
        bool fits = c.mode != TextFieldAutoSize::NONE;
        EXPECT_EQ(field->get_width(), fits ? 3 * kMono + 4 : 100);
        EXPECT_EQ(field->get_height(), fits ? kLine + 4 : 100);
        EXPECT_EQ(field->get_x(), c.x);
    }
    // With word wrap only the height follows the text.
    auto wrapped = monoField("abc def");
    wrapped->set_width(39);
    wrapped->set_wordWrap(true);
    wrapped->set_autoSize(TextFieldAutoSize::LEFT);
    EXPECT_EQ(wrapped->get_width(), 39);
    EXPECT_EQ(wrapped->get_height(), 2 * kLine + 4);
    wrapped->appendText("\nx");
    EXPECT_EQ(wrapped->get_height(), 3 * kLine + 4);
}

TEST_F(TextFieldTest, ScrollHStaysWithinTheText) {
    auto field = monoField("abcdefghij");  // 90 px of text
    field->set_width(50);
    EXPECT_EQ(field->get_maxScrollH(), 90 + 4 - 50);
    field->set_scrollH(10);
    EXPECT_EQ(field->get_scrollH(), 10);
    EXPECT_EQ(field->getCharBoundaries(2)->x, 2 + 2 * kMono - 10);
    field->set_scrollH(500);
    EXPECT_EQ(field->get_scrollH(), 44);
    field->set_scrollH(-3);
    EXPECT_EQ(field->get_scrollH(), 0);
    field->set_scrollH(20);
    field->set_text("ab");
    EXPECT_EQ(field->get_scrollH(), 0);
}

TEST_F(TextFieldTest, DrawsOnTheDisplayListWhereItsTextIs) {
    platform::headless::HeadlessStage headless(80, 40, 0xFFFFFF);
    auto field = monoField("abc");
    field->set_x(10);
    field->set_y(5);
    field->set_autoSize(TextFieldAutoSize::LEFT);
    headless.stage()->addChild(field);
    auto frame = headless.render();
    Rectangle ink = inkBounds(*frame, 0xFFFFFFFF);
    // Inside the text's cells: from x 12 (field + gutter) over 27 px, y 7 over 14 px.
    EXPECT_GE(ink.x, 12);
    EXPECT_LE(ink.x + ink.width, 12 + 3 * kMono);
    EXPECT_GE(ink.y, 7);
    EXPECT_LE(ink.y + ink.height, 7 + kLine);
    EXPECT_GT(ink.width, 2 * kMono);  // all three letters inked
    EXPECT_GT(ink.height, 5);
    EXPECT_EQ(frame->getPixel32(6, 20), 0xFFFFFFFFu);

    // A change shows on the next frame; alpha comes from the display list.
    field->set_textColor(0xFF0000);
    field->set_alpha(0.5);
    frame = headless.render();
    uint32_t darkest = 0xFFFFFFFF;
    for (int y = 7; y < 7 + int(kLine); ++y)
        for (int x = 12; x < 12 + 3 * int(kMono); ++x)
            if ((frame->getPixel32(x, y) & 0xFF) < (darkest & 0xFF)) darkest = frame->getPixel32(x, y);
    EXPECT_EQ(darkest >> 16 & 0xFF, 0xFFu);  // red over white stays full red
    EXPECT_NEAR(double(darkest & 0xFF), 128, 8);
}

TEST_F(TextFieldTest, DrawsIntoABitmapThroughATranslation) {
    auto field = monoField("ab");
    field->set_autoSize(TextFieldAutoSize::LEFT);
    field->set_background(true);
    field->set_backgroundColor(0x0000FF);
    field->set_border(true);
    field->set_borderColor(0x00FF00);
    auto target = make<BitmapData>(40, 30, true, 0u);
    target->draw(*field, Matrix(1, 0, 0, 1, 5, 3), nullptr, platform::display::BlendMode::NORMAL, nullptr, true);
    // The box is 22 × 18 at (5, 3): green border, blue inside, black text.
    EXPECT_EQ(target->getPixel32(5, 3), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(5 + 21, 3 + 17), 0xFF00FF00u);
    EXPECT_EQ(target->getPixel32(6, 4), 0xFF0000FFu);
    EXPECT_EQ(target->getPixel32(5 + 22, 3), 0u);
    EXPECT_EQ(target->getPixel32(4, 3), 0u);
    // The text's ink (dark in every channel) lies in its cells: x 7 over 18 px, y 5 over 14 px.
    int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            uint32_t p = target->getPixel32(x, y);
            if (p >> 24 == 0xFF && (p & 0xFF) < 0x80 && (p >> 8 & 0xFF) < 0x80)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    EXPECT_GE(x0, 7);
    EXPECT_LT(x1, 7 + 2 * kMono);
    EXPECT_GE(y0, 5);
    EXPECT_LT(y1, 5 + kLine);
    EXPECT_GT(x1 - x0, int(kMono));

    // Same picture again: nothing re-rendered when nothing changed.
    auto first = field->renderedBitmap();
    uint64_t version = first->version();
    EXPECT_EQ(field->renderedBitmap(), first);
    EXPECT_EQ(first->version(), version);
}

// Drawn into a bitmap under a whole-pixel move, a field is painted a band of rows at a time
// straight into the target, never making its picture: the same pixels as its picture drawn
// there. A seeded sweep of fields (texts over several lines, sizes, borders, backgrounds, ranges
// of other sizes, colours and underlines, scrolled) drawn at offsets that put them partly or
// wholly past the target's edges, with and without clip rectangles, colour transforms and blend
// modes, over targets of random pixels; the fields reach several bands (a few dozen rows each when
// wide), glyphs and lines ending on every row of a band.
TEST_F(TextFieldTest, DrawnBandByBandItGivesThePixelsOfItsPicture) {
    std::mt19937 random(4711);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const char* words[] = {"ab", "Wide", "g", "jqy", "\n", " ", "MMMM", "i", "\u00e9t\u00e9", "x\ny"};
    const platform::display::BlendMode blends[] = {platform::display::BlendMode::NORMAL,
                                                   platform::display::BlendMode::ADD,
                                                   platform::display::BlendMode::MULTIPLY,
                                                   platform::display::BlendMode::ERASE};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto field = make<TextField>();
        field->set_multiline(true);
        field->set_wordWrap(pick(0, 1) == 1);
        field->set_defaultTextFormat(format(pick(0, 1) ? "Pixel Small" : "_sans", pick(6, 90), uint32_t(random()) & 0xFFFFFF));
        std::string text;
        for (int k = pick(0, 14); k > 0; --k) text += words[pick(0, 9)];
        field->set_text(text);
        if (pick(0, 2) == 0) field->set_autoSize(TextFieldAutoSize::LEFT);
        field->set_width(pick(1, 1400));
        field->set_height(pick(1, 700));
        field->set_border(pick(0, 1) == 1);
        field->set_borderColor(uint32_t(random()) & 0xFFFFFF);
        field->set_background(pick(0, 1) == 1);
        field->set_backgroundColor(uint32_t(random()) & 0xFFFFFF);
        const int length = int(field->get_text().size());
        for (int k = pick(0, 3); k > 0 && length > 0; --k) {
            auto other = make<TextFormat>(std::nullopt, double(pick(6, 120)), uint32_t(random()) & 0xFFFFFF, std::nullopt,
                                          std::nullopt, pick(0, 1) == 1);
            const int begin = pick(0, length - 1);
            field->setTextFormat(other, begin, pick(begin + 1, length));
        }
        if (pick(0, 3) == 0) field->set_scrollH(pick(0, 200));

        const int tw = pick(1, 1500), th = pick(1, 700);
        auto reference = make<BitmapData>(tw, th, true, 0u);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) reference->setPixel32(x, y, uint32_t(random()) & (pick(0, 3) ? 0xFFFFFFFFu : 0u));
        auto banded = reference->clone();
        const Matrix at(1, 0, 0, 1, pick(-900, 900), pick(-700, 700));
        std::optional<Rectangle> clip;
        if (pick(0, 1)) clip = Rectangle(pick(-100, tw), pick(-100, th), pick(0, tw + 200), pick(0, th + 200));
        std::optional<platform::geom::ColorTransform> color;
        if (pick(0, 2) == 0) color = platform::geom::ColorTransform(0.5, 1, 0.25, pick(0, 4) / 4.0, pick(-40, 40), 0, 10, 0);
        const auto blend = blends[pick(0, 3)];

        // Through the picture, as a renderer draws the field at a whole-pixel place.
        if (auto picture = field->renderedBitmap())
            reference->draw(*picture, at, color ? &*color : nullptr, blend, clip ? &*clip : nullptr, false);
        field->releasePicture();
        // Bands of the default size, or of a few rows, so that every line ends on a band's edge.
        TextField::setBandPixels(pick(0, 2) ? TextField::kBandPixels : pick(1, 6) * tw);
        // Counted: the bands are all the drawing makes.
        auto account = std::make_shared<platform::display::PictureBudget::Account>(std::size_t{1} << 40);
        {
            const platform::display::PictureBudget::Scope scope(account);
            banded->draw(*field, at, color ? &*color : nullptr, blend, clip ? &*clip : nullptr, pick(0, 1) == 1);
        }
        EXPECT_LE(account->peak(), std::size_t(std::max<int64_t>(TextField::bandPixels(), tw)) * 4);
        int differ = 0;
        for (int y = 0; y < th && differ < 3; ++y)
            for (int x = 0; x < tw && differ < 3; ++x)
                if (reference->getPixel32(x, y) != banded->getPixel32(x, y)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " of a " << tw << " x " << th << " target, field "
                                  << field->boxWidth() << " x " << field->boxHeight() << " at " << at.tx << ","
                                  << at.ty;
                    ++differ;
                }
    }
}

TEST_F(TextFieldTest, PasswordAndEmptyBox) {
    auto field = monoField("secret");
    field->set_displayAsPassword(true);
    EXPECT_EQ(field->get_text(), "secret");
    EXPECT_EQ(field->get_textWidth(), 6 * kMono);
    for (const auto& g : field->layout().glyphs()) EXPECT_EQ(g.code, U'*');

    field->set_width(0);
    EXPECT_EQ(field->renderedBitmap(), nullptr);
    field->set_width(-5);
    EXPECT_EQ(field->get_width(), 0);
}

TEST_F(TextFieldTest, ReachedByName) {
    auto field = monoField("x");
    field->setProperty("text", runtime::Value(std::string("abcd")));
    EXPECT_EQ(field->getProperty("textWidth").asFloat(), 4 * kMono);
    field->setProperty("width", runtime::Value(50.0));
    EXPECT_EQ(field->get_width(), 50);
    EXPECT_EQ(field->get_scaleX(), 1);
}

TEST_F(TextFieldTest, ManyChangesInARowAreLaidOutOnceAtTheNextMeasure) {
    // Laying the whole text out at each append made this quadratic (minutes for 20,000): the
    // appends and the measure lay out the text's characters about once.
    const uint64_t before = platform::text::TextLayout::charactersLaidOut();
    auto appended = monoField();
    std::string whole;
    for (int i = 0; i < 20000; ++i) {
        appended->appendText(i % 100 == 99 ? "\n" : "ab");
        whole += i % 100 == 99 ? "\n" : "ab";
    }
    appended->set_width(300);
    EXPECT_EQ(appended->get_numLines(), 201);
    const uint64_t appending = platform::text::TextLayout::charactersLaidOut() - before;
    EXPECT_GT(appending, 0u);
    EXPECT_LE(appending, 2 * whole.size()) << appending << " characters laid out for " << whole.size();
    auto once = monoField(whole);
    once->set_width(300);
    EXPECT_EQ(appended->get_textWidth(), once->get_textWidth());
    EXPECT_EQ(appended->get_textHeight(), once->get_textHeight());
    EXPECT_EQ(appended->get_textWidth(), 99 * 2 * kMono);
}

// Each case starts from "hello" with nothing selected. The caret is the end a selection grows
// from; every index counts code points and stays within the text.
TEST_F(TextFieldTest, SelectionAndCaretStayWithinTheText) {
    struct Case {
        const char* what;
        std::function<void(TextField&)> change;
        std::string text;
        int32_t begin, end, caret;
    };
    const std::vector<Case> cases = {
        {"nothing selected at first", [](TextField&) {}, "hello", 0, 0, 0},
        {"forwards", [](TextField& f) { f.setSelection(1, 3); }, "hello", 1, 3, 3},
        {"backwards", [](TextField& f) { f.setSelection(4, 1); }, "hello", 1, 4, 1},
        {"out of range", [](TextField& f) { f.setSelection(-5, 99); }, "hello", 0, 5, 5},
        {"out of range backwards", [](TextField& f) { f.setSelection(99, -1); }, "hello", 0, 5, 0},
        {"replace the selection",
         [](TextField& f) { f.setSelection(1, 3); f.replaceSelectedText("XYZ"); }, "hXYZlo", 4, 4, 4},
        {"delete a backwards selection",
         [](TextField& f) { f.setSelection(3, 1); f.replaceSelectedText(""); }, "hlo", 1, 1, 1},
        {"insert at the caret, in code points",
         [](TextField& f) { f.setSelection(5, 5); f.replaceSelectedText("\xC3\xA9!"); }, "hello\xC3\xA9!", 7, 7, 7},
        {"malformed inserted bytes",
         [](TextField& f) { f.setSelection(0, 0); f.replaceSelectedText("\xFF"); }, "\xEF\xBF\xBDhello", 1, 1, 1},
        {"replace before the selection",
         [](TextField& f) { f.setSelection(2, 4); f.replaceText(0, 1, "JJ"); }, "JJello", 3, 5, 5},
        {"insert at its start leaves the start",
         [](TextField& f) { f.setSelection(1, 3); f.replaceText(1, 1, "--"); }, "h--ello", 1, 5, 5},
        {"a reversed range over the anchor",
         [](TextField& f) { f.setSelection(2, 5); f.replaceText(4, 1, ""); }, "ho", 1, 2, 2},
        {"a range beyond the text",
         [](TextField& f) { f.setSelection(1, 2); f.replaceText(-3, 99, "new"); }, "new", 3, 3, 3},
        {"set_text shortens", [](TextField& f) { f.setSelection(1, 5); f.set_text("hi"); }, "hi", 1, 2, 2},
        {"appendText lengthens",
         [](TextField& f) { f.setSelection(5, 1); f.appendText(" there"); }, "hello there", 1, 5, 1},
    };
    for (const Case& c : cases) {
        auto field = monoField("hello");
        c.change(*field);
        EXPECT_EQ(field->get_text(), c.text) << c.what;
        EXPECT_EQ(field->get_length(), runtime::Str::length(c.text)) << c.what;
        EXPECT_EQ(field->get_selectionBeginIndex(), c.begin) << c.what;
        EXPECT_EQ(field->get_selectionEndIndex(), c.end) << c.what;
        EXPECT_EQ(field->get_caretIndex(), c.caret) << c.what;
    }
}

TEST_F(TextFieldTest, ReplacedTextTakesTheDefaultFormatAndIsMeasured) {
    auto field = monoField("abcd");
    field->setTextFormat(format(std::nullopt, std::nullopt, 0xFF0000), 0, 4);
    field->replaceText(1, 3, "xyz");
    EXPECT_EQ(field->get_textWidth(), 5 * kMono);
    EXPECT_EQ(*field->getTextFormat(0, 1)->color, 0xFF0000u);
    EXPECT_EQ(*field->getTextFormat(1, 4)->color, 0x000000u);
    EXPECT_EQ(*field->getTextFormat(4, 5)->color, 0xFF0000u);
    // By name, as the toolkit's field reaches them.
    field->callMethod("setSelection", {runtime::Value(4), runtime::Value(2)});
    field->callMethod("replaceSelectedText", {runtime::Value(std::string("-"))});
    EXPECT_EQ(field->get_text(), "ax-d");
    EXPECT_EQ(field->getProperty("caretIndex").asInt(), 3);
    EXPECT_EQ(field->getProperty("selectionBeginIndex").asInt(), 3);
    EXPECT_EQ(field->getProperty("selectionEndIndex").asInt(), 3);
}

// A measure kept across edits holds only while the family's font stays: every change of what a
// family name resolves to moves the measure generation, and a text set afterwards measures with
// the font it now draws with.
TEST_F(TextFieldTest, TheMeasureGenerationFollowsWhatAFamilyResolvesTo) {
    const auto pixelSmall = runtime::Resources::require("voruda/fonts/pixelsmall.ttf");
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(pixelSmall.begin(), pixelSmall.end());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool mono;  // the family drawn with Pixel Small afterwards
    };
    const std::vector<Case> cases = {
        {"registerFont", [&] { Font::registerFont("Late Family", pixelSmall); }, true},
        {"FontRegistry::add", [&] { platform::text::FontRegistry::add("Late Family", bytes, platform::text::FontStyle::REGULAR); }, true},
        {"Font::reset", [] { Font::reset(); }, false},
        {"another family", [&] { Font::registerFont("Other Family", pixelSmall); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Font::reset();
        auto field = make<TextField>();
        field->set_defaultTextFormat(format("Late Family", 12, 0x000000));
        field->set_text("WWWW");
        const double fallbackWidth = field->get_textWidth();
        ASSERT_NE(fallbackWidth, 4 * kMono) << "drawn with the fallback before";
        const uint64_t before = field->measureGeneration();
        c.change();
        // Any registration or reset may change a resolution: the generation moves for each.
        EXPECT_NE(field->measureGeneration(), before);
        field->set_text("WWWW");
        EXPECT_EQ(field->get_textWidth() == 4 * kMono, c.mono);
        // Nothing else changed: the generation stays.
        const uint64_t after = field->measureGeneration();
        field->set_text("WWWWW");
        EXPECT_EQ(field->measureGeneration(), after);
    }
}
