/*
 * Checks the images, sounds, fonts, layouts and other data that assets::registerEmbeddedResources
 * puts under names in runtime::Resources. The fixture registers them once, before its first test,
 * and the tests then fetch bytes by name through bytesOf, textOf or fontBytes. Those bytes are
 * checked for the marks of their format, or decoded and measured against values written here. A
 * table of expected sizes drives the image check, while the pixel font, the pad description, the
 * transition strips and the fade gradient have their contents checked as well.
 */
#include "assets/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/GlyphFont.h"
#include "runtime/Resources.h"

namespace {

using platform::display::BitmapData;

// An image's expected size in pixels. In the finished table the name is the whole resource name;
// in the skins and icons lists it is only the tail, which a prefix completes.
struct ImageCase {
    std::string name;
    int width;
    int height;
};

const std::string kUi = "voruda/voruda-ui/img/";
const std::string kDebug = "__ASSET__:bitmap_voruda_system_debug_";

// The table is built on the first call and the same one is returned afterwards, so the reference
// stays good between calls.
const std::vector<ImageCase>& images() {
    static const std::vector<ImageCase> cases = [] {
        std::vector<ImageCase> c = {
            {"voruda/images/ui/button.png", 80, 60},
            {"voruda/images/logo/default.png", 16, 16},
        };
        const std::vector<ImageCase> skins = {
            {"box.png", 16, 16},           {"button.png", 18, 54},
            {"button_arrow_down.png", 18, 54}, {"button_arrow_left.png", 18, 54},
            {"button_arrow_right.png", 18, 54}, {"button_arrow_up.png", 18, 54},
            {"button_thin.png", 18, 54},   {"button_toggle.png", 18, 108},
            {"check_box.png", 16, 16},     {"check_mark.png", 16, 16},
            {"chrome.png", 18, 18},        {"chrome_flat.png", 12, 12},
            {"chrome_inset.png", 12, 12},  {"chrome_light.png", 18, 18},
            {"dropdown_mark.png", 10, 6},  {"finger_big.png", 32, 32},
            {"finger_small.png", 16, 16},  {"hilight.png", 5, 5},
            {"invis.png", 5, 5},           {"minus_mark.png", 6, 6},
            {"plus_mark.png", 6, 6},       {"radio.png", 11, 11},
            {"radio_dot.png", 11, 11},     {"swatch.png", 16, 16},
            {"tab.png", 18, 18},           {"tab_back.png", 18, 18},
            {"tooltip_arrow.png", 60, 15},
        };
        for (const auto& s : skins) c.push_back({kUi + s.name, s.width, s.height});
        c.insert(c.end(), {
            {"__ASSET__:bitmap_voruda_input_mouse__VorMouse_GraphicCursor", 24, 32},
            {"__ASSET__:bitmap_voruda_system_GraphicLogo", 100, 100},
            {"__ASSET__:bitmap_voruda_system_GraphicVirtualInput", 399, 183},
            {"__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileSquare", 544, 32},
            {"__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileDiamond", 544, 32},
            {"__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileCircle", 544, 32},
            {"__ASSET__:bitmap_voruda_addons_transition__TransitionFade_GraphicDiagonalGradient",
             128, 128},
        });
        const std::vector<ImageCase> icons = {
            {"stats__Stats_GraphicMaximizeButton", 10, 10},
            {"stats__Stats_GraphicMinimizeButton", 10, 10},
            {"interaction_tools_GraphicCursorCross", 11, 11},
            {"interaction_tools_GraphicMoverTool", 11, 11},
            {"interaction_tools_GraphicEraserTool", 11, 11},
            {"_Window_GraphicWindowHandle", 10, 10},
            {"GraphicInteractive", 11, 11},
            {"GraphicCloseButton", 8, 8},
            {"GraphicArrowRight", 11, 11},
            {"GraphicArrowLeft", 11, 11},
            {"GraphicConsole", 11, 11},
            {"GraphicBitmapLog", 11, 11},
            {"GraphicWatch", 11, 11},
            {"GraphicStats", 11, 11},
            {"GraphicLog", 11, 11},
            {"_VorDebugger_GraphicDrawDebug", 11, 11},
            {"_VorDebugger_GraphicVoruda", 12, 12},
        };
        // The prefix ends in an underscore, so a tail with one of its own, such as
        // _Window_GraphicWindowHandle, gives two in a row, and both belong to the name.
        for (const auto& i : icons) c.push_back({kDebug + i.name, i.width, i.height});
        return c;
    }();
    return cases;
}

// The span owns nothing: it is a view for reading, and fontBytes makes the copy where an owner is
// needed.
std::span<const unsigned char> bytesOf(const std::string& name) {
    return runtime::Resources::require(name);
}

// The length comes from the resource, so the text needs no terminating zero and a zero byte inside
// would not cut it short.
std::string_view textOf(const std::string& name) {
    auto b = bytesOf(name);
    return {reinterpret_cast<const char*>(b.data()), b.size()};
}

class EmbeddedResources : public ::testing::Test {
protected:
    // Runs once for the whole suite, not before each test, so the tests share one registration.
    static void SetUpTestSuite() { assets::registerEmbeddedResources(); }
};

TEST_F(EmbeddedResources, EveryImageIsRegisteredAndDecodesToItsSize) {
    // The terms are the direct paths, the skins, the named assets and the debug icons, 53 in all.
    // A row dropped from the table would otherwise just go unchecked; a new row needs its term
    // raised here.
    EXPECT_EQ(images().size(), 2u + 27u + 7u + 17u);
    for (const auto& c : images()) {
        SCOPED_TRACE(c.name);
        // A missing or undecodable image ends the test, as there is nothing to measure. A wrong
        // size is only recorded, and the loop goes on to the next image.
        ASSERT_TRUE(runtime::Resources::has(c.name));
        auto bmp = BitmapData::fromBytes(bytesOf(c.name));
        ASSERT_TRUE(bmp);
        EXPECT_EQ(bmp->get_width(), c.width);
        EXPECT_EQ(bmp->get_height(), c.height);
    }
}

TEST_F(EmbeddedResources, SoundsAreOggAndFontsAreTrueType) {
    for (const char* id : {"voruda/sounds/beep.ogg", "voruda/sounds/voruda.ogg"}) {
        SCOPED_TRACE(id);
        auto b = bytesOf(id);
        // Guards the four-byte view below, which would read past the end of a shorter resource.
        ASSERT_GT(b.size(), 4u);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(b.data()), 4), "OggS");
    }
    for (const char* id : {"voruda/fonts/pixelsmall.ttf", "voruda/fonts/debugsans.ttf"}) {
        SCOPED_TRACE(id);
        auto b = bytesOf(id);
        ASSERT_GT(b.size(), 4u);
        std::string_view tag(reinterpret_cast<const char*>(b.data()), 4);
        // A TrueType file opens with the version 1.0 as four bytes, or with the tag "true". The
        // explicit length matters: the first byte is zero, so a view made from the literal alone
        // would be empty.
        EXPECT_TRUE(tag == std::string_view("\0\1\0\0", 4) || tag == "true");
    }
}

// Copies the resource into a shared, constant vector, so the font data has an owner of its own and
// one copy can serve several calls.
platform::text::GlyphFont::Bytes fontBytes(const std::string& id) {
    auto b = bytesOf(id);
    return std::make_shared<const std::vector<uint8_t>>(b.begin(), b.end());
}

TEST_F(EmbeddedResources, FontsRegisterUnderTheEngineFamilyNames) {
    using platform::text::FontRegistry;
    using platform::text::FontStyle;
    EXPECT_TRUE(FontRegistry::add("Pixel Small", fontBytes("voruda/fonts/pixelsmall.ttf"),
                                  FontStyle::REGULAR));
    EXPECT_TRUE(FontRegistry::add("Debug Sans", fontBytes("voruda/fonts/debugsans.ttf"),
                                  FontStyle::REGULAR));
    EXPECT_TRUE(FontRegistry::has("Pixel Small"));
    EXPECT_TRUE(FontRegistry::has("Debug Sans"));
    // Takes both families out again for whatever test runs next. The checks above are EXPECT,
    // which do not return on failure, so this line is still reached.
    FontRegistry::reset();
}

// The game's texts are plain ASCII drawn at size 8; the text engine's fallback is for what
// lies beyond it.
TEST_F(EmbeddedResources, PixelFontCoversPrintableAsciiAtSizeEight) {
    auto face = platform::text::GlyphFont::open(fontBytes("voruda/fonts/pixelsmall.ttf"), 8,
                                                false, false);
    ASSERT_TRUE(face);
    // Starts after the space, 0x20, which need not have ink: every glyph here must have a coverage
    // that is not empty.
    for (char32_t code = 0x21; code <= 0x7E; ++code) {
        SCOPED_TRACE(int(code));
        ASSERT_TRUE(face->hasGlyph(code));
        EXPECT_GT(face->metrics(code).advance, 0);
        EXPECT_FALSE(face->coverage(code).alpha.empty());
    }
}

// Our own pixel font: monospaced at 6 pixels, glyphs within 5 columns, capitals 7 high,
// descenders 2, a line of 9; drawn on whole pixels, every pixel fully inked or empty at size 8
// and at its double.
TEST_F(EmbeddedResources, PixelFontIsSixPixelsAdvanceOnWholePixels) {
    auto bytes = fontBytes("voruda/fonts/pixelsmall.ttf");
    auto face = platform::text::GlyphFont::open(bytes, 8, false, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->ascent(), 7);
    EXPECT_EQ(face->descent(), 2);
    auto described = platform::text::GlyphFont::describe(bytes);
    ASSERT_TRUE(described);
    EXPECT_EQ(described->family, "Pixel");
    EXPECT_EQ(described->style, "Small");
    for (int32_t size : {8, 16}) {
        auto sized = platform::text::GlyphFont::open(bytes, size, false, false);
        ASSERT_TRUE(sized);
        // The pixels that one design pixel takes: 1 at size 8 and 2 at size 16. The limits below
        // are multiplied by it.
        const int32_t px = size / 8;
        // The four curly quotation marks are checked along with the 95 codes from space to tilde,
        // 99 glyphs at each size.
        std::u32string codes = U"\u2018\u2019\u201C\u201D";
        for (char32_t c = 0x20; c <= 0x7E; ++c) codes += c;
        for (char32_t code : codes) {
            SCOPED_TRACE(std::to_string(size) + " " + std::to_string(int(code)));
            ASSERT_TRUE(sized->hasGlyph(code));
            auto m = sized->metrics(code);
            EXPECT_EQ(m.advance, 6 * px);
            auto cov = sized->coverage(code);
            for (int32_t i = 0; i < int32_t(cov.alpha.size()); ++i) {
                uint8_t a = cov.alpha[std::size_t(i)];
                // A value in between would mean a smoothed edge, a glyph outline off the pixel
                // grid.
                ASSERT_TRUE(a == 0 || a == 255) << int(a);
                if (a == 0) continue;
                // The coverage is stored row by row: with a width of 5, index 12 is column 2 of
                // row 2. Rows count downwards from the baseline, so those above it are negative;
                // at size 16 ink may lie in columns 0 to 9 and rows -14 to 3. An empty coverage
                // never enters the loop, so the width is not divided by when there are no pixels.
                int32_t x = cov.left + i % cov.width, y = cov.top + i / cov.width;
                ASSERT_TRUE(x >= 0 && x < 5 * px && y >= -7 * px && y < 2 * px) << x << "," << y;
            }
        }
    }
    // The rows that hold ink, relative to the baseline.
    auto inkRows = [&](char32_t code) {
        auto cov = face->coverage(code);
        // The limits start reversed so that the first inked pixel sets both; a glyph without ink
        // would return them as they are.
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        for (int32_t i = 0; i < int32_t(cov.alpha.size()); ++i) {
            if (!cov.alpha[std::size_t(i)]) continue;
            top = std::min(top, cov.top + i / cov.width);
            bottom = std::max(bottom, cov.top + i / cov.width);
        }
        return std::make_pair(top, bottom);
    };
    // Both ends are inclusive: -7 to -1 is seven rows, standing on the baseline. The descender of
    // g reaches row 1, the second row below it.
    EXPECT_EQ(inkRows(U'H'), std::make_pair(-7, -1));
    EXPECT_EQ(inkRows(U'g').second, 1);
}

TEST_F(EmbeddedResources, LayoutsAreWholeXmlDocuments) {
    for (const char* id : {"voruda/voruda-ui/xml/defaults.xml",
                           "voruda/voruda-ui/xml/default_loading_screen.xml",
                           "voruda/voruda-ui/xml/default_popup.xml"}) {
        SCOPED_TRACE(id);
        auto text = textOf(id);
        // The beginning and the end are both checked, so a layout cut short at either side fails;
        // the XML itself is not parsed.
        EXPECT_TRUE(text.starts_with("<?xml"));
        EXPECT_NE(text.find("<data>"), std::string_view::npos);
        EXPECT_TRUE(text.ends_with("</data>\n"));
    }
}

// The pad sheet's description must match the rectangles drawn on the sheet.
TEST_F(EmbeddedResources, VirtualPadDescriptionListsElevenFramesInCrLfLines) {
    auto text = textOf("__ASSET__:file_voruda_system_VirtualInputData");
    EXPECT_TRUE(text.starts_with("base = 266 46 84 84\r\n"));
    // The leading line break ties the key to the start of a line, so a longer key that ends in x
    // cannot match.
    EXPECT_NE(text.find("\r\nx = 266 0 132 45\r\n"), std::string_view::npos);
    EXPECT_NE(text.find("\r\nthumb = 266 131 52 52\r\n"), std::string_view::npos);
    std::size_t lines = 0;
    // Each search resumes two characters on, past the pair just found. This counts line ends,
    // which equals the number of lines because the text must also finish with one.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string_view::npos; at += 2)
        ++lines;
    EXPECT_EQ(lines, 11u);
    EXPECT_TRUE(text.ends_with("\r\n"));
}

// Counts the fully opaque pixels of one 32 × 32 cell; partly transparent ones are left out. Frame
// k starts at column 32k, so a strip 544 wide holds frames 0 to 16.
int opaqueIn(const BitmapData& strip, int frame) {
    int n = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((strip.getPixel32(frame * 32 + x, y) >> 24) == 0xFF) ++n;
    return n;
}

// Transitions step through the frames by coverage, so each frame must cover more than the one
// before it, from empty to the whole cell.
TEST_F(EmbeddedResources, TransitionTilesGrowFromEmptyToFull) {
    for (const char* shape : {"Square", "Diamond", "Circle"}) {
        SCOPED_TRACE(shape);
        auto strip = BitmapData::fromBytes(bytesOf(
            std::string("__ASSET__:bitmap_voruda_addons_transition_GraphicTransTile") + shape));
        ASSERT_TRUE(strip);
        EXPECT_EQ(opaqueIn(*strip, 0), 0);
        // 1024 is 32 × 32, every pixel of the cell.
        EXPECT_EQ(opaqueIn(*strip, 16), 1024);
        for (int k = 1; k <= 16; ++k) EXPECT_GT(opaqueIn(*strip, k), opaqueIn(*strip, k - 1));
    }
    auto square = BitmapData::fromBytes(
        bytesOf("__ASSET__:bitmap_voruda_addons_transition_GraphicTransTileSquare"));
    // A square of side 2k fits all the counts asked of this strip: 0 at frame 0, 10 × 10 = 100 at
    // frame 5 and 32 × 32 at frame 16.
    EXPECT_EQ(opaqueIn(*square, 5), 100);
}

TEST_F(EmbeddedResources, FadeGradientDependsOnlyOnTheDiagonal) {
    auto g = BitmapData::fromBytes(bytesOf(
        "__ASSET__:bitmap_voruda_addons_transition__TransitionFade_GraphicDiagonalGradient"));
    ASSERT_TRUE(g);
    // What counts is x + y. The points checked are white at sums 0 and 84, black at 170 and 254,
    // and mid-grey at 127, halfway between 84 and 170.
    EXPECT_EQ(g->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(g->getPixel32(84, 0), 0xFFFFFFFFu);
    EXPECT_EQ(g->getPixel32(127, 127), 0xFF000000u);
    EXPECT_EQ(g->getPixel32(100, 70), 0xFF000000u);
    EXPECT_EQ(g->getPixel32(127, 0) & 0xFF, 128u);
    EXPECT_EQ(g->getPixel32(60, 67), g->getPixel32(67, 60));
    // The sum here is 120, between the white and black points above, where unequal red, green and
    // blue would show as a tint.
    const uint32_t p = g->getPixel32(100, 20);
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF);
    EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace
