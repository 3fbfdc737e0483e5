/*
 * Checks how a font definition keeps its name, file and text format in step. The style rule that
 * rewrites the file name comes first, then the lookup of fonts among registered assets, which
 * needs the fixture's in-memory library. Later tests send a definition into a text field or text
 * sprite, copy it back, clone it and read it from XML. The last one reaches the class by name
 * through the runtime registry.
 */
#include "voruda/addons/ui/FontDef.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "runtime/ThrownValue.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "tests/support/CameraFixture.h"
#include "tests/support/MemoryAssetLibrary.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/system/VorAssets.h"
#include "voruda/text/VorText.h"

using platform::assets::Assets;
using platform::assets::AssetType;
using platform::text::TextField;
using platform::text::TextFormat;
using runtime::make;
using runtime::Ref;
using voruda::addons::ui::BorderDef;
using voruda::addons::ui::FontDef;
using voruda::text::VorText;
using voruda::text::VorTextBorderStyle;

namespace {

// Gives each test a game and a default asset library holding just the fonts that test adds, so
// lookups by path have a known answer.
class FontDefTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        Assets::reset();
        library = make<testsupport::MemoryAssetLibrary>();
        Assets::registerLibrary("default", library);
    }
    // These registries are shared by the whole process, so fonts left in them would reach later
    // tests.
    void TearDown() override {
        testsupport::endCameraGame();
        Assets::reset();
        platform::text::FontRegistry::reset();
        voruda::system::VorAssets::reset();
    }
    void font(const std::string& id) { library->add(id, AssetType::FONT); }

    Ref<testsupport::MemoryAssetLibrary> library;
};

// The rule drops a trailing style letter from the file's base name, then puts the new one before
// the extension: b for bold, i for italic, z for both, none for plain.
TEST_F(FontDefTest, StyleWordsSetBoldAndItalicAndRebuildTheFile) {
    struct Case {
        const char* style;
        bool bold, italic;
        const char* file;
    };
    // Words match whatever their case: "BOLD" and "b" both give sansb.ttf. A word outside the list
    // counts as plain.
    const Case cases[] = {
        {"BOLD", true, false, "fonts/sansb.ttf"},   {"b", true, false, "fonts/sansb.ttf"},
        {"italic", false, true, "fonts/sansi.ttf"}, {"I", false, true, "fonts/sansi.ttf"},
        {"both", true, true, "fonts/sansz.ttf"},    {"all", true, true, "fonts/sansz.ttf"},
        {"bi", true, true, "fonts/sansz.ttf"},      {"ib", true, true, "fonts/sansz.ttf"},
        {"Bold-Italic", true, true, "fonts/sansz.ttf"}, {"bolditalic", true, true, "fonts/sansz.ttf"},
        {"italicbold", true, true, "fonts/sansz.ttf"}, {"z", true, true, "fonts/sansz.ttf"},
        // Not this class's words (U::font knows "boldi"): plain.
        {"boldi", false, false, "fonts/sans.ttf"},  {"", false, false, "fonts/sans.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto def = make<FontDef>("sans", ".ttf", "fonts/sans.ttf");
        def->setFontStyle(c.style);
        EXPECT_EQ(def->format->bold, c.bold);
        EXPECT_EQ(def->format->italic, c.italic);
        EXPECT_EQ(def->file, c.file);
    }
    // Each change starts from the styled file it finds.
    auto def = make<FontDef>("sans", ".ttf", "fonts/sans.ttf");
    for (auto [style, file] : {std::pair{"bold", "fonts/sansb.ttf"}, {"italic", "fonts/sansi.ttf"},
                               {"both", "fonts/sansz.ttf"}, {"", "fonts/sans.ttf"}}) {
        // After "bold" the file is fonts/sansb.ttf; "italic" removes that b before adding its i,
        // giving sansi.ttf and not sansbi.ttf. The closing "" takes the z off again.
        def->setFontStyle(style);
        EXPECT_EQ(def->file, file);
    }
}

TEST_F(FontDefTest, NameRoutines) {
    // A base that happens to end in a style letter loses it.
    auto arab = make<FontDef>("arab", ".ttf", "fonts/arab.ttf");
    // The rule sees only the last letter and can't tell a style from a spelling; the empty style
    // then adds nothing back.
    arab->setFontStyle("");
    EXPECT_EQ(arab->file, "fonts/ara.ttf");
    auto otf = make<FontDef>("serif", ".otf", "serif.otf");
    otf->setFontStyle("i");
    EXPECT_EQ(otf->file, "serifi.otf");

    EXPECT_EQ(FontDef::getFontStyle("x.otf"), "");
    // The letter is looked for in front of the extension, and an upper-case Z comes back as z.
    EXPECT_EQ(FontDef::getFontStyle("fooZ.ttf"), "z");
    EXPECT_EQ(FontDef::getFontStyle(".ttf"), "");
    EXPECT_EQ(FontDef::getFontStyle(std::nullopt), "");
    EXPECT_EQ(FontDef::getFontExtension("a.otf.ttf"), ".ttf");  // searched in EXTENSIONS order
    EXPECT_EQ(FontDef::getFontExtension("a.otf"), ".otf");
    EXPECT_EQ(FontDef::getFontExtension("a.woff"), "");
    EXPECT_EQ(FontDef::getFontExtension(std::nullopt), "");
    // All three endings go, not just the last one.
    EXPECT_EQ(FontDef::stripFontExtensions("a.ttf.otf.ttf"), "a");
    // Null stays null here, while the two getters above turn it into an empty string.
    EXPECT_EQ(FontDef::stripFontExtensions(std::nullopt), std::nullopt);
}

TEST_F(FontDefTest, FromStrResolvesAgainstTheFontAssets) {
    // A styled file resolves to its family's plain file when both exist.
    font("fonts/sansb.ttf");
    font("fonts/sans.ttf");
    auto both = make<FontDef>("");
    both->fromStr("fonts/sansb.ttf");
    EXPECT_EQ(both->name, "fonts/sans");
    EXPECT_EQ(both->file, "fonts/sans.ttf");
    EXPECT_EQ(both->format->bold, false);

    // Only the styled file: the name stays, the file is rebuilt by the style rule.
    library->assets.erase("fonts/sans.ttf");
    auto styled = make<FontDef>("");
    // The plain style takes the b off the file, while the name keeps the path as it was given.
    styled->fromStr("fonts/sansb.ttf");
    EXPECT_EQ(styled->name, "fonts/sansb.ttf");
    EXPECT_EQ(styled->file, "fonts/sans.ttf");
    EXPECT_EQ(styled->format->bold, false);

    // A path without extension finds the first extension that exists.
    font("fonts/mono.otf");
    auto bare = make<FontDef>("");
    bare->fromStr("fonts/mono");
    EXPECT_EQ(bare->name, "fonts/mono");
    EXPECT_EQ(bare->file, "fonts/mono.otf");

    // Nothing found: only the style changes.
    auto missing = make<FontDef>("keep", ".ttf", "keep.ttf");
    // The trailing b of serifb still counts as bold, and the style is applied to the definition's
    // own file: keep.ttf becomes keepb.ttf.
    missing->fromStr("nowhere/serifb");
    EXPECT_EQ(missing->name, "keep");
    EXPECT_EQ(missing->file, "keepb.ttf");
    EXPECT_EQ(missing->format->bold, true);

    // Above the recursion limit nothing happens at all.
    auto deep = make<FontDef>("keep", ".ttf", "keep.ttf");
    // The second argument is the recursion depth; at 4 even the trailing b is ignored.
    deep->fromStr("fonts/sansb.ttf", 4);
    EXPECT_EQ(deep->name, "keep");
    EXPECT_EQ(deep->file, "keep.ttf");
    EXPECT_FALSE(deep->format->bold);
}

// While there is a format, it holds the size that counts; _size is the whole-number copy used
// without one.
TEST_F(FontDefTest, SizeFollowsTheFormat) {
    auto def = make<FontDef>("sans");
    EXPECT_EQ(def->get_size(), 0);
    def->format->size = 20.7;
    // The fraction is cut, not rounded. The line above wrote past set_size, so _size is checked
    // only after get_size has read the format.
    EXPECT_EQ(def->get_size(), 20);
    EXPECT_EQ(def->_size, 20);
    def->set_size(9);
    EXPECT_EQ(def->format->size, 9);
    // Without a format the stored size stands.
    def->format = nullptr;
    def->set_size(5);
    EXPECT_EQ(def->get_size(), 5);
}

// What the definition lacks is handled per attribute: a missing alignment leaves the text's own, a
// missing file gives the default font, and a missing colour gives white.
TEST_F(FontDefTest, ApplyVorSetsTheTextsFormat) {
    auto text = make<VorText>(0, 0, 0, std::string("hello"));
    text->set_alignment(std::string("right"));
    auto def = make<FontDef>("sans");
    def->format->size = 12;
    def->format->color = 0x112233u;
    def->border->style = VorTextBorderStyle::OUTLINE;
    // The colour is stored as a signed 32-bit number, and 0xFF445566 lies beyond its positive
    // range, so the later check compares both sides as unsigned.
    def->border->color = static_cast<int32_t>(0xFF445566u);
    EXPECT_EQ(def->applyVor(text), text);
    EXPECT_EQ(text->get_size(), 12);
    EXPECT_EQ(text->color & 0xFFFFFF, 0x112233);
    EXPECT_EQ(text->get_alignment(), "right");  // the format has no alignment
    EXPECT_EQ(text->get_font(), voruda::system::VorAssets::FONT_DEFAULT);  // no file
    EXPECT_EQ(text->get_borderStyle(), VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(text->get_borderColor())), 0xFF445566u);

    // "middle" is no known alignment and gives left; as it follows "justify", that left must come
    // from the call and not from the round before.
    for (auto [align, expected] : {std::pair{"center", "center"}, {"justify", "justify"}, {"middle", "left"}}) {
        def->format->align = align;
        def->applyVor(text);
        EXPECT_EQ(text->get_alignment(), expected);
    }
    // No colour: setFormat's white.
    def->format->color.reset();
    // The text still holds 0x112233 from the earlier calls, so white shows that a missing colour
    // overwrites the old one.
    def->applyVor(text);
    EXPECT_EQ(text->color & 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(def->applyVor(nullptr), nullptr);
}

// One apply call serves both targets, and either may be absent.
TEST_F(FontDefTest, ApplyReachesTheFieldThenTheText) {
    auto field = make<TextField>();
    field->set_text("abc");
    auto text = make<VorText>();
    auto def = make<FontDef>("sans");
    def->format->size = 15;
    def->format->bold = true;
    def->apply(field, text);
    EXPECT_EQ(field->getTextFormat()->size, 15);
    EXPECT_EQ(field->getTextFormat()->bold, true);
    EXPECT_EQ(text->get_size(), 15);
    def->apply();  // nothing given, nothing done
    EXPECT_EQ(def->applyTxt(nullptr), nullptr);
}

TEST_F(FontDefTest, CloneCopiesTheConstructorAttributesAndLetterSpacing) {
    auto format = make<TextFormat>(std::string("Sans"), 14.0, 0x102030u, true, false, true, std::string("u"),
                                   std::string("t"), std::string("center"), 1.0, 2.0, 3.0, 4.0);
    // These three are set outside the constructor; clone carries over letterSpacing alone, so
    // blockIndent and kerning come back absent.
    format->letterSpacing = 1.5;
    format->blockIndent = 7;
    format->kerning = true;
    auto def = make<FontDef>("sans", ".otf", "fonts/sansb.otf", format,
                             make<BorderDef>(VorTextBorderStyle::SHADOW, 0x55, 2, 0.5));
    auto copy = def->clone();
    EXPECT_EQ(copy->name, "sans");
    EXPECT_EQ(copy->extension, ".otf");
    EXPECT_EQ(copy->file, "fonts/sansb.otf");
    EXPECT_EQ(copy->get_size(), 14);
    // Refs compare by identity, so a format shared with the source fails here, before the checks
    // that change the copy and expect the source to keep its values.
    ASSERT_NE(copy->format, format);
    EXPECT_EQ(copy->format->font, "Sans");
    EXPECT_EQ(copy->format->color, 0x102030u);
    EXPECT_EQ(copy->format->underline, true);
    EXPECT_EQ(copy->format->target, "t");
    EXPECT_EQ(copy->format->align, "center");
    EXPECT_EQ(copy->format->leading, 4.0);
    EXPECT_EQ(copy->format->letterSpacing, 1.5);
    EXPECT_EQ(copy->format->blockIndent, std::nullopt);
    EXPECT_EQ(copy->format->kerning, std::nullopt);
    ASSERT_NE(copy->border, def->border);
    EXPECT_EQ(copy->border->style, VorTextBorderStyle::SHADOW);
    EXPECT_EQ(copy->border->quality, 0.5);
    copy->format->size = 30;
    copy->border->color = 1;
    EXPECT_EQ(def->get_size(), 14);
    EXPECT_EQ(def->border->color, 0x55);

    // Absent parts stay absent in the copy.
    def->format = nullptr;
    def->border = nullptr;
    auto bare = def->clone();
    EXPECT_EQ(bare->format, nullptr);
    EXPECT_EQ(bare->border, nullptr);
}

TEST_F(FontDefTest, CopiesReadTheFieldAndTheTextBack) {
    // The field's font is registered under the same id, so the copy can tell the name fonts/sans
    // from its file.
    font("fonts/sans.ttf");
    auto field = make<TextField>();
    auto dtf = make<TextFormat>(std::string("fonts/sans.ttf"), 14.0, 0x334455u, false, true, false);
    dtf->align = "right";
    dtf->letterSpacing = 2;
    dtf->leading = 3;
    dtf->leftMargin = 9;  // not one of the copied attributes
    field->set_defaultTextFormat(dtf);
    auto def = FontDef::copyFromTextField(field);
    EXPECT_EQ(def->name, "fonts/sans");
    EXPECT_EQ(def->file, "fonts/sans.ttf");
    EXPECT_EQ(def->format->font, "fonts/sans.ttf");
    EXPECT_EQ(def->get_size(), 14);
    EXPECT_EQ(def->format->color, 0x334455u);
    EXPECT_EQ(def->format->italic, true);
    EXPECT_EQ(def->format->align, "right");
    EXPECT_EQ(def->format->letterSpacing, 2);
    EXPECT_EQ(def->format->leading, 3);
    EXPECT_EQ(def->format->leftMargin, std::nullopt);
    // A null field gives a definition with an empty name, not a null result.
    EXPECT_EQ(FontDef::copyFromTextField(nullptr)->name, "");

    auto text = make<VorText>(0, 0, 0, std::string("x"), 11);
    text->setBorderStyle(VorTextBorderStyle::OUTLINE_FAST, voruda::util::VorColor(0xFF00FF00u), 2, 0.25);
    // The border comes back too; its size and quality differ, so swapping them would fail.
    auto fromText = FontDef::copyFromVorText(text);
    EXPECT_EQ(fromText->get_size(), 11);
    EXPECT_EQ(fromText->border->style, VorTextBorderStyle::OUTLINE_FAST);
    EXPECT_EQ(static_cast<uint32_t>(fromText->border->color), 0xFF00FF00u);
    EXPECT_EQ(fromText->border->size, 2);
    EXPECT_EQ(fromText->border->quality, 0.25);
}

TEST_F(FontDefTest, FromXmlReadsALayoutElement) {
    struct Case {
        const char* xml;
        const char* name;
        const char* file;
        int32_t size;
        uint32_t color;
        const char* align;
        bool bold, italic;
    };
    // A missing size gives 8, an unreadable one 0. A missing or empty colour gives opaque white,
    // and 0x00ff00 gains full alpha to become 0xFF00FF00. The file is assets/fonts/, the name, the
    // style letter and .ttf, so sans in bold gives assets/fonts/sansb.ttf; without a font it stays
    // empty.
    const Case cases[] = {
        {"<t font='sans' style='bold' size='12'/>", "sans", "assets/fonts/sansb.ttf", 12, 0xFFFFFFFFu, "left", true,
         false},
        {"<t size='9'/>", "", "", 9, 0xFFFFFFFFu, "left", false, false},
        {"<t font='serif' style='Italic' align='CENTER' color='0x00ff00'/>", "serif", "assets/fonts/serifi.ttf", 8,
         0xFF00FF00u, "center", false, true},
        {"<t align='Middle' color=''/>", "", "", 8, 0xFFFFFFFFu, "left", false, false},
        {"<t align='justify' size='many'/>", "", "", 0, 0xFFFFFFFFu, "justify", false, false},
        {"<t font='mono' style='bi' align='right'/>", "mono", "assets/fonts/monoz.ttf", 8, 0xFFFFFFFFu, "right", true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        auto def = FontDef::fromXML(runtime::Xml::parse(c.xml).firstElement());
        ASSERT_TRUE(def);
        EXPECT_EQ(def->name, c.name);
        EXPECT_EQ(def->file, c.file);
        EXPECT_EQ(def->extension, ".ttf");
        EXPECT_EQ(def->get_size(), c.size);
        EXPECT_EQ(def->format->color, c.color);
        EXPECT_EQ(def->format->align, c.align);
        EXPECT_EQ(def->format->bold, c.bold);
        EXPECT_EQ(def->format->italic, c.italic);
        ASSERT_TRUE(def->border);
        EXPECT_EQ(def->border->style, VorTextBorderStyle::NONE);
    }
    // The border as BorderDef::fromXML reads it.
    auto bordered = FontDef::fromXML(
        runtime::Xml::parse("<t outline='0xFF0000FF' border_size='3' border_quality='0.5'/>").firstElement());
    EXPECT_EQ(bordered->border->style, VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(static_cast<uint32_t>(bordered->border->color), 0xFF0000FFu);
    EXPECT_EQ(bordered->border->size, 3);
    EXPECT_EQ(bordered->border->quality, 0.5);
    // An empty colour fell back to white above, but text that is no hex number throws. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        FontDef::fromXML(runtime::Xml::parse("<t color='nope'/>").firstElement());
        ADD_FAILURE() << "no colour accepted";
    } catch (const runtime::ThrownValue& e) {
        EXPECT_EQ(e.text(), "U.parseHex() unable to parse hex String nope");
    }
    // By name the element is its access object.
    auto access = make<runtime::XmlAccess>(runtime::Xml::parse("<t font='sans' size='14'/>").firstElement());
    // A call by name passes dynamic values, so the element travels as an XmlAccess object. The
    // method is static, so the class info stands where an instance would.
    auto byName = runtime::Reflect::callMethod(runtime::Value(&FontDef::staticClassInfo()), "fromXML",
                                               {runtime::Value(std::static_pointer_cast<runtime::Object>(access))})
                      .as<FontDef>();
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->get_size(), 14);
    EXPECT_EQ(byName->file, "assets/fonts/sans.ttf");
}

TEST_F(FontDefTest, ReachedAndMadeByName) {
    // Emptied first, so the class found below comes from this registration.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    auto object = runtime::ClassRegistry::require("voruda.addons.ui.FontDef").create({"sans"});
    auto def = std::dynamic_pointer_cast<FontDef>(object);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->extension, ".ttf");
    runtime::Value v(object);
    // Setting the property must reach the format, not just a field of the definition; the read
    // below then picks up a change made in the format directly.
    runtime::Reflect::setProperty(v, "size", 16);
    EXPECT_EQ(def->format->size, 16);
    def->format->size = 17;
    EXPECT_EQ(runtime::Reflect::getProperty(v, "size").asInt(), 17);
    // The definition was made without a file, so bold leaves just its letter there, the file:b in
    // the printed text below.
    runtime::Reflect::callMethod(v, "setFontStyle", {"bold"});
    EXPECT_EQ(def->format->bold, true);
    auto extensions = runtime::Reflect::field(runtime::Value(&FontDef::staticClassInfo()), "EXTENSIONS").asArray();
    ASSERT_TRUE(extensions);
    EXPECT_EQ(extensions->length(), 2);
    EXPECT_NE(def->toString().find("{name:sans,size:17,file:b,extension:.ttf,format:{"), std::string::npos);
    runtime::ClassRegistry::reset();
}

}  // namespace
