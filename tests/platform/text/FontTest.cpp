#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphFont.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"
#include "tests/support/BitmapFixture.h"
#include "tests/support/TestDir.h"

using platform::text::Font;
using platform::text::FontRegistry;
using platform::text::FontStyle;
using platform::text::FontType;
using platform::text::TextField;
using platform::text::TextFieldAutoSize;
using platform::text::TextFormat;
using runtime::make;
using runtime::Ref;

namespace {

// The program's embedded fonts: Pixel Small (monospaced, 9 px advances at 12 px) and the
// fallback Debug Sans (proportional).
constexpr const char* kPixelSmall = "voruda/fonts/pixelsmall.ttf";
constexpr double kFontMono = 9;

std::vector<uint8_t> embedded(const char* block) {
    auto bytes = runtime::Resources::require(block);
    return {bytes.begin(), bytes.end()};
}

// The font with the style its name table states (subfamily and typographic subfamily) replaced
// by another of the same length: a stand-in for another variant of the family, as the program
// embeds a single variant of each font.
std::vector<uint8_t> restyled(std::vector<uint8_t> font, const std::string& from,
                              const std::string& to) {
    EXPECT_EQ(from.size(), to.size());
    auto u16 = [&](std::size_t at) { return std::size_t(font.at(at)) << 8 | font.at(at + 1); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    int replaced = 0;
    for (std::size_t t = 0; t < u16(4); ++t) {
        const std::size_t record = 12 + 16 * t;
        auto tag = font.begin() + long(record);
        if (std::string(tag, tag + 4) != "name") continue;
        const std::size_t table = u32(record + 8), strings = table + u16(table + 4);
        for (std::size_t n = 0; n < u16(table + 2); ++n) {
            const std::size_t name = table + 6 + 12 * n;
            if (u16(name + 6) != 2 && u16(name + 6) != 17) continue;
            // Macintosh names have a byte a character, the others UTF-16 (ASCII here).
            const std::size_t step = u16(name) == 1 ? 1 : 2;
            const std::size_t at = strings + u16(name + 10) + step - 1;
            const std::size_t length = u16(name + 8) / step;
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += char(font.at(at + i * step));
            if (text != from) continue;
            for (std::size_t i = 0; i < length; ++i) font.at(at + i * step) = uint8_t(to.at(i));
            ++replaced;
        }
    }
    EXPECT_GT(replaced, 0) << "no style named " << from;
    return font;
}

// An embedded font class as the application declares them: its bytes are a resource.
class EmbeddedMono : public Font {
    RUNTIME_CLASS(EmbeddedMono)
public:
    static std::string resourceName;
};
std::string EmbeddedMono::resourceName = "NATIVE_font_EmbeddedMono";

runtime::ClassInfo& EmbeddedMono::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.EmbeddedMono", &Font::staticClassInfo());
        runtime::ClassBuilder<EmbeddedMono>(i).staticField("resourceName", &resourceName).constructor<>();
        return i;
    }();
    return info;
}

// The same bytes under the name the game asks for, whatever the file calls itself.
class EmbeddedTypewriter : public EmbeddedMono {
    RUNTIME_CLASS(EmbeddedTypewriter)
public:
    void construct() {
        EmbeddedMono::construct();
        set_fontName("Typewriter");
    }
};

runtime::ClassInfo& EmbeddedTypewriter::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.EmbeddedTypewriter", &EmbeddedMono::staticClassInfo());
        runtime::ClassBuilder<EmbeddedTypewriter>(i).constructor<>();
        return i;
    }();
    return info;
}

Ref<TextField> field(const std::string& font, const std::string& text, bool bold = false) {
    auto f = make<TextField>();
    auto format = make<TextFormat>(font, 12.0, 0x000000u, bold);
    f->set_defaultTextFormat(format);
    f->set_autoSize(TextFieldAutoSize::LEFT);
    f->set_text(text);
    return f;
}

// Sum of the text's coverage in its picture (black text on transparent: the alpha).
int64_t ink(TextField& f) {
    auto picture = f.renderedBitmap();
    int64_t sum = 0;
    for (int y = 0; y < picture->get_height(); ++y)
        for (int x = 0; x < picture->get_width(); ++x) sum += picture->getPixel32(x, y) >> 24;
    return sum;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets::registerEmbeddedResources();  // the fallback font
        mono_ = embedded(kPixelSmall);
        runtime::Resources::add(EmbeddedMono::resourceName, mono_.data(), mono_.size());
    }
    void TearDown() override {
        Font::reset();
        runtime::Resources::reset();
    }
    std::vector<uint8_t> mono_;
};

}  // namespace

TEST_F(FontTest, ReachedByItsRegisteredFamilyName) {
    // Not registered: the fallback.
    EXPECT_NE(field("Mono Face", "iiWW")->get_textWidth(), 4 * kFontMono);
    Font::registerFont("Mono Face", mono_);
    EXPECT_EQ(field("Mono Face", "iiWW")->get_textWidth(), 4 * kFontMono);
    EXPECT_EQ(field("mono face", "iiWW")->get_textWidth(), 4 * kFontMono);  // case does not matter
    EXPECT_THROW(Font::registerFont("Broken", std::vector<uint8_t>{1, 2, 3}), runtime::Error);
}

TEST_F(FontTest, EmbeddedClassesRegisterUnderTheirFontName) {
    auto plain = make<EmbeddedMono>();
    EXPECT_EQ(plain->get_fontName(), "Pixel Small");
    EXPECT_EQ(plain->get_fontStyle(), FontStyle::REGULAR);
    EXPECT_EQ(plain->get_fontType(), FontType::EMBEDDED);
    EXPECT_TRUE(plain->hasGlyphs("abc\u2019"));
    EXPECT_FALSE(plain->hasGlyphs("a\u05D0"));

    Font::registerFont(EmbeddedTypewriter::staticClassInfo());
    Font::registerFont(EmbeddedTypewriter::staticClassInfo());  // again, as each getFont does
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->get_fontName(), "Typewriter");
    EXPECT_EQ(field("Typewriter", "iiWW")->get_textWidth(), 4 * kFontMono);

    EXPECT_THROW(Font::registerFont(TextFormat::staticClassInfo()), runtime::Error);
}

TEST_F(FontTest, FontFromAFile) {
    // Debug Sans calls itself "DejaVu Sans"; this copy says its style is bold.
    const std::string path = testsupport::makeTestDir("fonts") + "/SansBold.ttf";
    auto boldBytes = restyled(embedded(FontRegistry::kFallbackBlock), "Book", "Bold");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(boldBytes.data()),
                                                std::streamsize(boldBytes.size()));
    auto bold = make<Font>(path);
    EXPECT_EQ(bold->get_fontName(), "DejaVu Sans");
    EXPECT_EQ(bold->get_fontStyle(), FontStyle::BOLD);
    // Reachable by its path as well.
    EXPECT_TRUE(FontRegistry::registered(path, FontStyle::BOLD) != nullptr);

    auto missing = make<Font>("/no/such/font.ttf");
    EXPECT_EQ(missing->get_fontName(), "");
    EXPECT_EQ(missing->get_fontType(), FontType::DEVICE);
    EXPECT_FALSE(missing->hasGlyphs("a"));
    EXPECT_EQ(missing->bytes(), nullptr);
}

// A family named by a font file's path that is missing or damaged when first asked for is drawn
// with the fallback, and with its own face once the file is mended, however it is mended: made
// anew, written again in place with its time set back, replaced by a rename of a copy that
// keeps the damaged file's time; then it is not read again at later asks.
TEST_F(FontTest, AFontFileThatFailedIsReadAgainOnceMended) {
    const std::string dir = testsupport::makeTestDir("fontfiles");
    auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const auto sameTime = std::filesystem::file_time_type(std::chrono::seconds(1700000000));
    std::vector<uint8_t> damaged = mono_;
    std::fill(damaged.begin(), damaged.begin() + 64, uint8_t{0x5A});
    struct Way {
        std::string name;
        std::function<void(const std::string&)> damage, mend;
    };
    const std::vector<Way> ways = {
        {"missing, then made", [](const std::string&) {}, [&](const std::string& path) { write(path, mono_); }},
        {"damaged, mended in place with its time set back",
         [&](const std::string& path) {
             write(path, damaged);
             std::filesystem::last_write_time(path, sameTime);
         },
         [&](const std::string& path) {
             write(path, mono_);
             std::filesystem::last_write_time(path, sameTime);
         }},
        {"damaged, replaced by a copy with its time",
         [&](const std::string& path) {
             write(path, damaged);
             std::filesystem::last_write_time(path, sameTime);
         },
         [&](const std::string& path) {
             write(path + ".copy", mono_);
             std::filesystem::last_write_time(path + ".copy", sameTime);
             std::filesystem::rename(path + ".copy", path);
         }},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const std::string path = dir + "/Mono" + std::to_string(n++) + ".ttf";
        way.damage(path);
        EXPECT_NE(field(path, "iiWW")->get_textWidth(), 4 * kFontMono);
        EXPECT_NE(field(path, "iiWW")->get_textWidth(), 4 * kFontMono);  // still failed, unchanged
        const uint64_t revision = FontRegistry::revision();
        way.mend(path);
        EXPECT_EQ(field(path, "iiWW")->get_textWidth(), 4 * kFontMono);
        EXPECT_GT(FontRegistry::revision(), revision);  // what the family resolves to changed
        // Read once after its mend: later asks neither read it nor move the revision, even with
        // the file gone.
        const uint64_t mended = FontRegistry::revision();
        std::filesystem::remove(path);
        for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(field(path, "iiWW")->get_textWidth(), 4 * kFontMono);
        EXPECT_EQ(FontRegistry::revision(), mended);
    }
}

// The glyph images' budget lets go of the image used longest ago first: with room for three,
// one asked for again before a fourth is drawn stays, and the one behind it is drawn again.
TEST_F(FontTest, TheGlyphImagesLetGoOfTheLeastRecentlyUsedFirst) {
    using platform::text::GlyphFont;
    auto face = FontRegistry::face("_sans", 40, false, false);
    ASSERT_TRUE(face);
    GlyphFont::setCoverageBudget(std::size_t{1} << 20);
    // Four glyphs of about one size; room for three of the largest, not four of the smallest.
    const std::vector<char32_t> codes = {U'H', U'N', U'U', U'O'};
    std::size_t smallest = SIZE_MAX, largest = 0;
    for (char32_t code : codes) {
        const std::size_t bytes = face->drawnAfresh(code).alpha.size() + GlyphFont::kEntryBytes;
        smallest = std::min(smallest, bytes);
        largest = std::max(largest, bytes);
    }
    ASSERT_LT(3 * largest, 4 * smallest);
    GlyphFont::setCoverageBudget(0);
    GlyphFont::setCoverageBudget(3 * largest);
    auto drawsFor = [&](char32_t code) {
        const uint64_t before = GlyphFont::glyphsDrawn();
        face->coverage(code);
        return GlyphFont::glyphsDrawn() - before;
    };
    for (char32_t code : {U'H', U'N', U'U'}) EXPECT_EQ(drawsFor(code), 1u);
    EXPECT_EQ(drawsFor(U'H'), 0u) << "kept, and now the most recently used";
    EXPECT_EQ(drawsFor(U'O'), 1u);
    EXPECT_EQ(drawsFor(U'H'), 0u) << "the most recently used stays";
    EXPECT_EQ(drawsFor(U'U'), 0u);
    EXPECT_EQ(drawsFor(U'N'), 1u) << "the least recently used went first";
    GlyphFont::setCoverageBudget(GlyphFont::kDefaultCoverageBudget);
}

TEST_F(FontTest, FullNames) {
    struct Case {
        const char* family;
        const char* style;
        const char* full;
    } cases[] = {
        {"Pixel", "Small", "Pixel Small"},
        {"DejaVu Sans", "Book", "DejaVu Sans"},
        {"DejaVu Sans", "Bold Oblique", "DejaVu Sans"},
        {"DejaVu Sans", "ExtraLight", "DejaVu Sans ExtraLight"},
        {"Debug Sans", "Regular", "Debug Sans"},
        {"", "Small", "Small"},
    };
    for (const auto& c : cases) EXPECT_EQ(FontRegistry::fullName({c.family, c.style}), c.full) << c.full;
}

TEST_F(FontTest, BoldUsesTheRegisteredVariantElseSynthesises) {
    auto sans = embedded(FontRegistry::kFallbackBlock);
    Font::registerFont("Face", mono_);
    // The data says bold: the family's bold variant.
    Font::registerFont("Face", restyled(sans, "Book", "Bold"));
    Font::registerFont("Sans", sans);
    auto viaVariant = field("Face", "iW", true);
    auto variantAsDrawn = field("Sans", "iW", false);  // the same outlines, not emboldened
    EXPECT_EQ(viaVariant->get_textWidth(), variantAsDrawn->get_textWidth());
    EXPECT_EQ(ink(*viaVariant), ink(*variantAsDrawn));
    EXPECT_NE(viaVariant->get_textWidth(), 2 * kFontMono);

    // Without a bold variant the regular face is emboldened: still monospaced, more ink.
    Font::registerFont("Plain Face", mono_);
    auto synthetic = field("Plain Face", "iW", true);
    auto regular = field("Plain Face", "iW", false);
    EXPECT_EQ(synthetic->get_textWidth(), field("Plain Face", "WW", true)->get_textWidth());
    EXPECT_GT(ink(*synthetic), ink(*regular));
}

TEST_F(FontTest, FacesLiveWhileATextDrawsWithThemOrWhileAmongTheRecentOnes) {
    Font::registerFont("Pixel Small", mono_);
    auto shown = field("Pixel Small", "Shown");
    const auto pixels = testsupport::pixelsOf(*shown->renderedBitmap());
    auto held = FontRegistry::face("Pixel Small", 12, false, false);
    EXPECT_EQ(FontRegistry::face("Pixel Small", 12, false, false), held);
    std::weak_ptr<platform::text::GlyphFont> passing = FontRegistry::face("Pixel Small", 13, false, false);

    // Faces of sizes no text draws with: only the last ones asked for stay, beside the two the
    // text holds (its own and the fallback at its size).
    const int32_t sizes = 3 * int32_t(FontRegistry::kRecentFaces);
    for (int32_t px = 20; px < 20 + sizes; ++px) EXPECT_TRUE(FontRegistry::face("Pixel Small", px, false, false));
    EXPECT_TRUE(passing.expired());
    EXPECT_LE(FontRegistry::openFaces(), FontRegistry::kRecentFaces + 2);
    EXPECT_EQ(FontRegistry::face("Pixel Small", 12, false, false), held);

    // Once no text holds it, a face goes; the text made again draws the same pixels.
    std::weak_ptr<platform::text::GlyphFont> gone = held;
    held.reset();
    shown.reset();
    for (int32_t px = 20; px < 20 + sizes; ++px) FontRegistry::face("Pixel Small", px, false, false);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(testsupport::pixelsOf(*field("Pixel Small", "Shown")->renderedBitmap()), pixels);
}

TEST_F(FontTest, TheFallbackIsTheEmbeddedDebugSans) {
    auto fallback = FontRegistry::fallback(12, false, false);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(fallback->hasGlyph(0x05D0));
    // Without the block there is no fallback, whatever fonts the system has.
    runtime::Resources::reset();
    Font::reset();
    EXPECT_EQ(FontRegistry::fallback(12, false, false), nullptr);
}

TEST_F(FontTest, MissingGlyphsAreDrawnFromTheFallback) {
    Font::registerFont("Pixel Small", mono_);
    // The mono face has no Hebrew (the fallback has) and nobody has Thai (U+FFFD instead):
    // neither shows as an empty box or nothing.
    for (const char* text : {"\u05D0", "\u0E01", "\u2019"}) {
        auto f = field("Pixel Small", text);
        EXPECT_GT(f->get_textWidth(), 0) << text;
        EXPECT_GT(ink(*f), 255) << text;
    }
}

// The glyph images kept within their budget against the same images drawn afresh: a seeded
// sweep asks faces of several sizes and styles (closing some and opening them again) for
// glyphs, under budgets from none to a few hundred glyphs', changed on the way, and compares
// every image it is given, and now and then a text's whole picture, with what a fresh drawing
// gives; the kept images never pass the budget by more than the glyph drawn last.
TEST_F(FontTest, KeptGlyphImagesMatchImagesDrawnAfreshWithinTheirBudget) {
    using platform::text::GlyphFont;
    Font::registerFont("Pixel Small", mono_);
    const std::u32string codes = U" AaWgjQ@%&\u00e9\u00df\u20ac\u4e2d\u0416";
    const std::vector<int32_t> sizes = {6, 12, 17, 40, 96};
    const std::vector<std::size_t> budgets = {0, 4000, 20000, 120000, 600000};
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
        std::vector<std::shared_ptr<GlyphFont>> faces(6);
        // Glyphs asked for before on a face still open, and how many of them had to be drawn
        // again.
        std::set<std::pair<const GlyphFont*, char32_t>> seen;
        auto forget = [&](const std::shared_ptr<GlyphFont>& face) {
            std::erase_if(seen, [&](const auto& entry) { return entry.first == face.get(); });
        };
        int redrawn = 0;
        // What the image drawn last takes, which the budget keeps whatever its size.
        std::size_t lastDrawn = 0;
        for (int step = 0; step < 500; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            const std::size_t which = pick(faces.size());
            const std::size_t roll = pick(20);
            if (roll == 0) {
                GlyphFont::setCoverageBudget(budgets[pick(budgets.size())]);
                lastDrawn = 0;
            } else if (roll == 1 || !faces[which]) {
                forget(faces[which]);
                const bool bold = pick(3) == 0, italic = pick(3) == 0;
                faces[which] = FontRegistry::face(pick(2) ? "Pixel Small" : "_sans", sizes[pick(sizes.size())], bold, italic);
                ASSERT_TRUE(faces[which]);
            } else if (roll == 2) {
                // A text's picture drawn with the images kept now and with all of them afresh.
                auto shown = field(pick(2) ? "Pixel Small" : "_sans", "Wg\u00e9 Aj\u20ac%");
                const auto kept = testsupport::pixelsOf(*shown->renderedBitmap());
                const std::size_t budget = GlyphFont::coverageBudget();
                FontRegistry::reset();
                Font::registerFont("Pixel Small", mono_);
                std::fill(faces.begin(), faces.end(), nullptr);
                seen.clear();
                GlyphFont::setCoverageBudget(budget);
                lastDrawn = 0;
                auto fresh = field(shown->get_defaultTextFormat()->font.value_or(""), shown->get_text());
                ASSERT_EQ(testsupport::pixelsOf(*fresh->renderedBitmap()), kept);
                continue;
            } else {
                GlyphFont& face = *faces[which];
                const char32_t code = codes[pick(codes.size())];
                const uint64_t drawn = GlyphFont::glyphsDrawn();
                const GlyphFont::Coverage& kept = face.coverage(code);
                if (!seen.insert({&face, code}).second && GlyphFont::glyphsDrawn() > drawn) ++redrawn;
                if (GlyphFont::glyphsDrawn() > drawn && !kept.alpha.empty())
                    lastDrawn = kept.alpha.size() + GlyphFont::kEntryBytes;
                const GlyphFont::Coverage fresh = face.drawnAfresh(code);
                ASSERT_EQ(kept.left, fresh.left);
                ASSERT_EQ(kept.top, fresh.top);
                ASSERT_EQ(kept.width, fresh.width);
                ASSERT_EQ(kept.height, fresh.height);
                ASSERT_EQ(kept.alpha, fresh.alpha);
                ASSERT_LE(GlyphFont::coverageBytes(), GlyphFont::coverageBudget() + lastDrawn);
            }
            if (roll == 3) {  // closed: its images leave the budget
                forget(faces[which]);
                faces[which].reset();
            }
        }
        // The small budgets let images go, and those asked for again were drawn again.
        EXPECT_GT(redrawn, 0);
        faces.clear();
        FontRegistry::reset();
        Font::registerFont("Pixel Small", mono_);
        EXPECT_EQ(GlyphFont::coverageBytes(), 0u);
    }
}
