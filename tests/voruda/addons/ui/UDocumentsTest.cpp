/*
 * Checks how U turns short ids into asset paths, loads JSON and XML through them, reads and writes
 * XML files by path, and copies, formats and detaches elements. Asset tests add entries to an
 * in-memory library registered as "default" and then ask U for them. File tests work on disk in a
 * directory of their own. Assets, FileSystem and Trace are global state, so the fixture resets
 * them after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/sys/FileSystem.h"
#include "platform/utils/ByteArray.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/XmlAccess.h"
#include "runtime/XmlError.h"
#include "runtime/ClassInfo.h"
#include "tests/support/Cost.h"
#include "tests/support/MemoryAssetLibrary.h"
#include "tests/support/TestDir.h"
#include "voruda/addons/ui/U.h"

using platform::assets::AssetType;
using platform::assets::Assets;
using platform::sys::FileSystem;
using runtime::Xml;
using voruda::addons::ui::U;

namespace {

using MemoryLibrary = testsupport::MemoryAssetLibrary;

class UDocumentsTest : public ::testing::Test {
protected:
    // The library is registered while still empty, and the member keeps hold of it so that a test
    // can add entries at any point. The trace handler discards messages; a test that checks
    // warnings installs its own in its place.
    void SetUp() override {
        Assets::reset();
        library = runtime::make<MemoryLibrary>();
        Assets::registerLibrary("default", library);
        runtime::Trace::setHandler([](const runtime::Value&, const runtime::PosInfos&) {});
    }
    void TearDown() override {
        Assets::reset();
        FileSystem::reset();
        runtime::Trace::reset();
    }

    // Runs f and returns the text of the runtime::Exception it throws, or an empty string when it
    // throws nothing. Tests therefore check for a text that isn't empty. An exception of another
    // type passes through and fails the test.
    template <class F>
    static std::string thrownText(F f) {
        try {
            f();
        } catch (const runtime::Exception& e) {
            return e.text();
        }
        return "";
    }

    runtime::Ref<MemoryLibrary> library;
};

TEST_F(UDocumentsTest, ImageAndSoundPaths) {
    // An id without an extension gets ".png", and one that already begins with the image folder
    // doesn't get it twice. A "raw:" prefix, in small or capital letters, is removed and leaves
    // the path outside that folder. Letter case and hyphens are kept.
    const std::pair<const char*, const char*> images[] = {
        {"button", "assets/gfx/button.png"},
        {"button.png", "assets/gfx/button.png"},
        {"photo.jpg", "assets/gfx/photo.jpg"},
        {"ui/button", "assets/gfx/ui/button.png"},
        {"assets/gfx/a.png", "assets/gfx/a.png"},
        {"raw:img/x.png", "img/x.png"},
        {"RAW:data/pic.jpg", "data/pic.jpg"},
        {"map.stitch.txt", "assets/gfx/map.stitch.txt"},
        {"a.jpg.b", "assets/gfx/a.j.jpg"},  // ".jpg" anywhere: the last four characters go
        {".png", "assets/gfx/.png.png"},  // not longer than four: nothing is cut
        {"Caps-Kept", "assets/gfx/Caps-Kept.png"},
    };
    for (const auto& [id, path] : images) EXPECT_EQ(U::get_gfx(id), path) << id;

    // Unlike get_gfx, gfx puts the file name in lower case and turns hyphens into underscores.
    EXPECT_EQ(U::gfx("My-Icon"), "assets/gfx/my_icon.png");
    EXPECT_EQ(U::gfx("Bg-Main", "ui"), "assets/gfx/ui/bg_main.png");
    EXPECT_EQ(U::gfx("x", "a", "", "c"), "assets/gfx/a/x.png");  // a folder after an empty one is ignored
    EXPECT_EQ(U::gfx("x", "A", "b", "c", "d"), "assets/gfx/A/b/c/d/x.png");  // folders keep their case
    // Behind a leading raw prefix the hyphens stay, in the folder and in the name.
    EXPECT_EQ(U::gfx("RAW:my-dir/a-b"), "my-dir/a-b.png");
    EXPECT_EQ(U::gfx("raw:a-b", "ui"), "assets/gfx/ui/raw:a_b.png");  // the folder goes before the prefix

    // The extension is added even when the id already has one, and only the prefix in capitals is
    // recognised.
    EXPECT_EQ(U::sfx("click"), "assets/sfx/click.ogg");
    EXPECT_EQ(U::sfx("Click.ogg"), "assets/sfx/Click.ogg.ogg");
    EXPECT_EQ(U::sfx("RAW:snd/x"), "snd/x.ogg");
    EXPECT_EQ(U::sfx("raw:x"), "assets/sfx/raw:x.ogg");
}

TEST_F(UDocumentsTest, FontPaths) {
    // Styles are matched without regard to case. Bold and italic together give "z" in either
    // order, and an unknown style such as "odd" gives no letter, like "normal".
    const std::pair<const char*, const char*> styles[] = {
        {"", ""},       {"none", ""},         {"normal", ""},       {"regular", ""},     {"odd", ""},
        {"b", "b"},     {"Bold", "b"},        {"i", "i"},           {"ITALIC", "i"},     {"bi", "z"},
        {"bold-italic", "z"}, {"boldi", "z"}, {"bolditalic", "z"},  {"ib", "z"},         {"ibold", "z"},
        {"italic-bold", "z"}, {"italicbold", "z"}, {"Z", "z"},
    };
    for (const auto& [style, letter] : styles) {
        EXPECT_EQ(U::fontStr("Vera", style), std::string("assets/fonts/Vera") + letter) << style;
        EXPECT_EQ(U::_font("Vera", style), U::fontStr("Vera", style));
    }
    EXPECT_EQ(U::fontStr("assets/fonts/vera", "b"), "assets/fonts/verab");

    // The order of the steps matters from here on, since each entry added changes what the next
    // lookup finds. With no font registered the answer is still the ".ttf" path.
    EXPECT_EQ(U::font("vera", "Bold"), "assets/fonts/verab.ttf");  // nothing registered
    library->add("assets/fonts/verab.otf", AssetType::FONT);
    EXPECT_EQ(U::font("vera", "Bold"), "assets/fonts/verab.otf");
    library->add("assets/fonts/verab.ttf", AssetType::FONT);
    EXPECT_EQ(U::font("vera", "Bold"), "assets/fonts/verab.ttf");  // ".ttf" first when both exist
    library->add("assets/fonts/veraz.ttf", AssetType::FONT);
    EXPECT_EQ(U::font("vera", "italic-bold"), "assets/fonts/veraz.ttf");
    EXPECT_EQ(U::font("assets/fonts/vera.ttf"), "assets/fonts/vera.ttf");
    library->add("assets/fonts/vera.otf", AssetType::FONT);
    // An ".otf" of this name was just registered, yet the requested extension is kept although no
    // such file exists.
    EXPECT_EQ(U::font("vera", "", ".woff"), "assets/fonts/vera.woff");  // only ".ttf" falls back
    library->add("assets/fonts/plain.otf", AssetType::TEXT);
    EXPECT_EQ(U::font("plain"), "assets/fonts/plain.ttf");  // the fallback must be a font
}

TEST_F(UDocumentsTest, JsonAndXmlAssets) {
    // The space before the object and the words after it must not stop the parse: the value ends
    // at its closing brace.
    library->add("assets/json/cfg.json", AssetType::TEXT, R"( {"a": [1, 2]} trailing text)");
    library->add("assets/json/empty.json", AssetType::TEXT, "");
    library->add("assets/json/bad.json", AssetType::TEXT, "{\"a\": }");
    library->add("mods/menu.xml", AssetType::TEXT, R"(<menu id="m"><b/></menu>)");
    library->add("assets/xml/menu.xml", AssetType::TEXT, R"(<!-- first --><menu id="main"/>)");
    library->add("assets/xml/sub/page.xml", AssetType::TEXT, R"(<page/>)");
    library->add("assets/xml/bad.xml", AssetType::TEXT, "<a><b></a>");
    // Holds well-formed XML but is registered as an image, so the lookup must go by asset type and
    // not by content.
    library->add("assets/xml/image.xml", AssetType::IMAGE, "<image/>");

    auto cfg = U::json("cfg");
    EXPECT_EQ(runtime::Json::field(cfg, "a").asArray()->get(1).asInt(), 2);
    // An empty file and a missing one both give null, whereas malformed text throws.
    EXPECT_TRUE(U::json("empty").isNull());
    EXPECT_TRUE(U::json("missing").isNull());
    EXPECT_TRUE(U::json("cfg.json", "", "assets/json/").isNull());  // "cfg.json." is not registered
    EXPECT_FALSE(thrownText([] { U::json("bad"); }).empty());

    // The result carries the element and, unless the third argument is false, an access object
    // wrapping that same element.
    auto menu = U::xml("menu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu.access);
    EXPECT_EQ(menu.access->att("id"), "main");
    EXPECT_EQ(menu.access->x(), menu.element);
    auto plain = U::xml("menu", "xml", false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.access, nullptr);
    EXPECT_EQ(plain.element.get("id"), "main");
    // The two menu files have different ids, so "m" proves that the raw path was read and not the
    // one under assets/xml.
    EXPECT_EQ(U::xml("raw:mods/menu").element.get("id"), "m");
    EXPECT_EQ(U::xml("RAW:mods/menu").element.get("id"), "m");
    EXPECT_FALSE(U::xml("missing"));
    EXPECT_FALSE(U::xml("image"));  // not a text asset
    EXPECT_FALSE(thrownText([] { U::xml("bad"); }).empty());

    // The second argument is a folder under assets/xml. Without it "page" isn't found, as it
    // exists only in "sub".
    EXPECT_EQ(U::getXML("page", "sub")->name(), "page");
    EXPECT_EQ(U::getXML("menu")->att("id"), "main");
    EXPECT_EQ(U::getXML("page"), nullptr);
}

TEST_F(UDocumentsTest, AMalformedLayoutThrowsTheReadersErrorWithItsPath) {
    library->add("assets/xml/malformed.xml", AssetType::TEXT, "<data><probe></data>");
    library->add("raw/malformed.xml", AssetType::TEXT, "<data>");
    // The parser's own message is taken first, so the test doesn't depend on its wording. If
    // parsing threw nothing, this would stay empty and the assertion below would end the test.
    std::string reader;
    try {
        Xml::parse("<data><probe></data>");
    } catch (const runtime::XmlError& e) {
        reader = e.text();
    }
    ASSERT_FALSE(reader.empty());
    for (const auto& [id, path] : {std::pair<std::string, std::string>{"malformed", "assets/xml/malformed.xml"},
                                   {"raw:raw/malformed", "raw/malformed.xml"}}) {
        SCOPED_TRACE(id);
        try {
            U::xml(id);
            ADD_FAILURE() << "no error";
        } catch (const runtime::XmlError& e) {
            // Searching backwards from position 0 can match only at the start, so this tests that
            // the message begins with the path.
            EXPECT_EQ(e.text().rfind(path + ": ", 0), 0u) << e.text();
            // Only this file has the same text as the one parsed above; the raw one is malformed
            // in another way, so only its prefix is checked.
            if (id == "malformed") {
                EXPECT_EQ(e.text(), path + ": " + reader);
            }
        }
    }
}

TEST_F(UDocumentsTest, AByteOrderMarkIsNoPartOfTheText) {
    // The three bytes of the UTF-8 byte order mark. Left in the text, they would stand before the
    // first brace or angle bracket.
    const std::string bom = "\xEF\xBB\xBF";
    library->add("assets/json/marked.json", AssetType::TEXT, bom + R"({"a": 1})");
    library->add("assets/xml/marked.xml", AssetType::TEXT, bom + R"(<marked a="1"/>)");
    EXPECT_EQ(runtime::Json::field(U::json("marked"), "a").asInt(), 1);
    auto marked = U::xml("marked");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked.access->att("a"), "1");
}

TEST_F(UDocumentsTest, ReadingFiles) {
    std::string dir = testsupport::makeTestDir("UDocumentsTest.ReadingFiles");
    FileSystem::saveContent(dir + "/a.xml", R"(<?xml version="1.0"?><data><item n="1"/></data>)");
    FileSystem::saveContent(dir + "/bad.xml", "<data>");
    // The result is the root element and not the document around it, so the declaration at the top
    // of the file doesn't show.
    Xml read = U::readXml(dir + "/a.xml");
    ASSERT_TRUE(read);
    EXPECT_EQ(read.nodeName(), "data");
    EXPECT_EQ(U::readFast(dir + "/a.xml")->node("item")->att("n"), "1");
    // A missing file gives an empty result, while a malformed one throws.
    EXPECT_FALSE(U::readXml(dir + "/missing.xml"));
    EXPECT_EQ(U::readFast(dir + "/missing.xml"), nullptr);
    EXPECT_FALSE(thrownText([&] { U::readXml(dir + "/bad.xml"); }).empty());
}

// A layout document read by its path keeps the bounds of one read as an asset, by its C++ name
// and by name alike: a file of more elements than the bound, or longer than the layout bound
// (refused before it is read), gives nothing and one warning naming the path and the bound.
TEST_F(UDocumentsTest, AFileReadByItsPathKeepsTheBoundsOfALayoutDocument) {
    std::vector<std::string> warnings;
    // Replaces the fixture's silent handler. It refers to a vector local to this test, so it must
    // not outlive the test; TearDown resets the trace.
    runtime::Trace::setHandler([&](const runtime::Value& v, const runtime::PosInfos&) { warnings.push_back(v.toString()); });
    const std::string dir = testsupport::makeTestDir("UDocumentsTest.Bounds");
    // Makes a document of exactly n elements, counting the root: the loop starts at 1 and adds n -
    // 1 children. So full.xml sits right on the bound and must still be read.
    auto elements = [](std::size_t n) {
        std::string text = "<data>";
        for (std::size_t i = 1; i < n; ++i) text += "<x/>";
        return text + "</data>";
    };
    FileSystem::saveContent(dir + "/full.xml", elements(U::kMaxDocumentElements));
    FileSystem::saveContent(dir + "/many.xml", elements(60000));
    // Over 9 MiB of text but a single element, so only the length can get it refused.
    FileSystem::saveContent(dir + "/long.xml", "<data><!--" + std::string(9 << 20, '-') + "--></data>");
    // 59999 children of 4 bytes and 13 bytes of root tags make 240009 bytes. Being below the
    // length bound, the file can be refused only for its number of elements.
    ASSERT_LT(std::filesystem::file_size(dir + "/many.xml"), U::kMaxDocumentBytes);
    // The same function found through the class info, as a call by name reaches it.
    const auto& readFast = *U::staticClassInfo().findStaticMethod("readFast");
    struct Case {
        std::string file, warning;  // no warning: read
    };
    const std::vector<Case> cases = {
        {"full.xml", ""},
        {"many.xml", "it holds more than the bound of 50000 elements"},
        {"long.xml", "it is larger than 8 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + "/" + c.file;
        const std::string warning = "Warning: the layout document " + path + " is refused: " + c.warning;
        // The three ways are readXml, readFast, and readFast called by name. The warnings are
        // cleared for each, so each must give its own single warning.
        for (int way = 0; way < 3; ++way) {
            warnings.clear();
            bool read = false;
            auto cost = testsupport::Cost::of([&] {
                if (way == 0) read = bool(U::readXml(path));
                if (way == 1) read = U::readFast(path) != nullptr;
                if (way == 2) read = !readFast({runtime::Value(path)}).isNull();
            });
            EXPECT_EQ(read, c.warning.empty()) << way;
            EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{warning}) << way;
            // The peak is optional and is checked only where it was measured. Staying below 1 MiB
            // shows that the 9 MiB file was never loaded.
            if (c.file == "long.xml" && cost.peakBytes) {
                EXPECT_LT(*cost.peakBytes, std::size_t{1} << 20) << way;
            }
        }
    }
}

TEST_F(UDocumentsTest, WritingFiles) {
    std::string dir = testsupport::makeTestDir("UDocumentsTest.WritingFiles");
    // Parsing gives a document, and writeXml is handed the element inside it.
    Xml data = Xml::parse(R"(<item n="1"><sub/></item>)").firstElement();
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    ASSERT_EQ(declaration.size(), 40u);  // the 39 characters and the line feed
    struct Case {
        bool dataTag, declaration;
        std::string expected;
    };
    // The data tag adds a line feed after its opening tag but none before its closing one.
    const Case cases[] = {
        {true, true, declaration + "<data>\n<item n=\"1\"><sub/></item></data>"},
        {true, false, "<data>\n<item n=\"1\"><sub/></item></data>"},
        {false, true, declaration + "<item n=\"1\"><sub/></item>"},
        {false, false, "<item n=\"1\"><sub/></item>"},
    };
    std::string path = dir + "/out.xml";
    // Each pass overwrites the same file. The last case, without tag or declaration, is what stays
    // on disk, and the checks below rely on it.
    for (const auto& c : cases) {
        U::writeXml(data, path, c.dataTag, c.declaration);
        EXPECT_EQ(FileSystem::getContent(path), c.expected) << c.dataTag << c.declaration;
    }
    EXPECT_EQ(U::readXml(path).nodeName(), "item");

    // A write that fails part-way keeps the old file whole.
    FileSystem::failWritesAfter(10);
    EXPECT_FALSE(thrownText([&] { U::writeXml(data, path); }).empty());
    // Lifted before the final check, so that the missing folder and not this limit causes the
    // error there.
    FileSystem::failWritesAfter(std::nullopt);
    EXPECT_EQ(FileSystem::getContent(path), cases[3].expected);
    EXPECT_FALSE(thrownText([&] { U::writeXml(data, dir + "/no/such/folder/out.xml"); }).empty());
}

TEST_F(UDocumentsTest, CopiesFormattingAndParents) {
    Xml doc = Xml::parse("<root><a k=\"v\">  <b>text</b>\n\t<!-- note --></a></root>");
    Xml a = doc.firstElement().firstElement();
    Xml copy = U::copyXml(a);
    EXPECT_EQ(copy.toString(), a.toString());  // white-space-only text and comments included
    EXPECT_EQ(copy.toString(), a.copy().toString());
    // The copy stands on its own: the original's parent element isn't carried over.
    EXPECT_FALSE(copy.parent().isElement());
    // Changing an attribute and removing a child of the copy must leave the original as it was,
    // which shows that the copy is deep.
    copy.set("k", "changed");
    copy.firstElement().detach();
    EXPECT_EQ(a.get("k"), "v");
    EXPECT_TRUE(a.firstElementNamed("b"));

    auto fast = runtime::make<runtime::XmlAccess>(a);
    auto fastCopy = U::copyFast(fast);
    EXPECT_NE(fastCopy->x(), a);
    EXPECT_EQ(fastCopy->x().toString(), a.toString());
    EXPECT_EQ(U::copyFast(nullptr), nullptr);

    // Each tag goes on its own line with one tab per level. Ordinary text is dropped, so "hello"
    // vanishes and leaves an opening and a closing tag. Comments and attributes stay.
    const std::pair<const char*, const char*> formats[] = {
        {"<a><b/></a>", "<a>\n\t<b/>\n</a>\n"},
        {"<c>hello</c>", "<c>\n</c>\n"},
        {"<a/>", "<a/>\n"},
        {"<a><b><c x=\"1\"/></b><!-- n --><d>t</d></a>",
         "<a>\n\t<b>\n\t\t<c x=\"1\"/>\n\t</b>\n\t<!-- n -->\n\t<d>\n\t</d>\n</a>\n"},
        // A backtick keeps the text, and its piece then counts as an opening tag.
        {"<a><b>`kept`</b></a>", "<a>\n\t<b>`kept`</b>\n\t</a>\n"},
    };
    for (const auto& [text, expected] : formats)
        EXPECT_EQ(U::formatXml(Xml::parse(text).firstElement()), expected) << text;

    auto child = runtime::make<runtime::XmlAccess>(doc.firstElement().firstElement());
    // Detaching changes the tree in place and returns the same access object. The root had only
    // this child, so it has no element left afterwards.
    EXPECT_EQ(U::unparentXML(child), child);
    EXPECT_FALSE(doc.firstElement().firstElement());
    EXPECT_FALSE(child->x().parent().isElement());
    EXPECT_EQ(U::unparentXML(child), child);  // nothing left to leave
    EXPECT_EQ(U::unparentXML(nullptr), nullptr);
    // Passes if it throws nothing; no result is checked.
    U::disposeXML(runtime::Value(child));

    EXPECT_EQ(U::fixSlash("a\\b\\c/d"), "a/b/c/d");
    EXPECT_EQ(U::slash(), "/");
    EXPECT_EQ(U::endline(), "\n");
}

}  // namespace
