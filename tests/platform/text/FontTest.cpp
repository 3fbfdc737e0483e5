#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Resources.h"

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

const std::string kDir = "/usr/share/fonts/truetype/dejavu/";

std::vector<uint8_t> fileBytes(const std::string& name) {
    auto bytes = FontRegistry::readFile(kDir + name);
    return bytes ? *bytes : std::vector<uint8_t>{};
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
class EmbeddedPixelSmall : public EmbeddedMono {
    RUNTIME_CLASS(EmbeddedPixelSmall)
public:
    void construct() {
        EmbeddedMono::construct();
        set_fontName("Pixel Small");
    }
};

runtime::ClassInfo& EmbeddedPixelSmall::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.EmbeddedPixelSmall", &EmbeddedMono::staticClassInfo());
        runtime::ClassBuilder<EmbeddedPixelSmall>(i).constructor<>();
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
        mono_ = fileBytes("DejaVuSansMono.ttf");
        ASSERT_FALSE(mono_.empty()) << "fonts-dejavu-core is needed";
        runtime::Resources::add(EmbeddedMono::resourceName, mono_.data(), mono_.size());
        assets::registerEmbeddedResources();  // the fallback font
    }
    void TearDown() override {
        Font::reset();
        runtime::Resources::reset();
    }
    std::vector<uint8_t> mono_;
};

}  // namespace

TEST_F(FontTest, ReachedByItsRegisteredFamilyName) {
    EXPECT_NE(field("Pixel Small", "iiWW")->get_textWidth(), 28);  // not registered: the fallback
    Font::registerFont("Pixel Small", mono_);
    EXPECT_EQ(field("Pixel Small", "iiWW")->get_textWidth(), 28);
    EXPECT_EQ(field("pixel small", "iiWW")->get_textWidth(), 28);  // case does not matter
    EXPECT_THROW(Font::registerFont("Broken", std::vector<uint8_t>{1, 2, 3}), runtime::Error);
}

TEST_F(FontTest, EmbeddedClassesRegisterUnderTheirFontName) {
    auto plain = make<EmbeddedMono>();
    EXPECT_EQ(plain->get_fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(plain->get_fontStyle(), FontStyle::REGULAR);
    EXPECT_EQ(plain->get_fontType(), FontType::EMBEDDED);
    EXPECT_TRUE(plain->hasGlyphs("abc\u2019"));
    EXPECT_FALSE(plain->hasGlyphs("a\u05D0"));

    Font::registerFont(EmbeddedPixelSmall::staticClassInfo());
    Font::registerFont(EmbeddedPixelSmall::staticClassInfo());  // again, as each getFont does
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->get_fontName(), "Pixel Small");
    EXPECT_EQ(field("Pixel Small", "iiWW")->get_textWidth(), 28);

    EXPECT_THROW(Font::registerFont(TextFormat::staticClassInfo()), runtime::Error);
}

TEST_F(FontTest, FontFromAFile) {
    auto bold = make<Font>(kDir + "DejaVuSansMono-Bold.ttf");
    EXPECT_EQ(bold->get_fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(bold->get_fontStyle(), FontStyle::BOLD);
    // Reachable by its path as well.
    EXPECT_TRUE(FontRegistry::registered(kDir + "DejaVuSansMono-Bold.ttf", FontStyle::BOLD) != nullptr);

    auto missing = make<Font>("/no/such/font.ttf");
    EXPECT_EQ(missing->get_fontName(), "");
    EXPECT_EQ(missing->get_fontType(), FontType::DEVICE);
    EXPECT_FALSE(missing->hasGlyphs("a"));
    EXPECT_EQ(missing->bytes(), nullptr);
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
    auto sansBold = fileBytes("DejaVuSans-Bold.ttf");
    Font::registerFont("Face", mono_);
    Font::registerFont("Face", sansBold);  // the data says bold: the family's bold variant
    auto viaVariant = field("Face", "iW", true);
    auto realBold = field("DejaVu Sans", "iW", true);
    EXPECT_EQ(viaVariant->get_textWidth(), realBold->get_textWidth());
    EXPECT_NE(viaVariant->get_textWidth(), 14);

    // Without a bold variant the regular face is emboldened: still monospaced, more ink.
    Font::registerFont("Plain Face", mono_);
    auto synthetic = field("Plain Face", "iW", true);
    auto regular = field("Plain Face", "iW", false);
    EXPECT_EQ(synthetic->get_textWidth(), field("Plain Face", "WW", true)->get_textWidth());
    EXPECT_GT(ink(*synthetic), ink(*regular));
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
