/*
 * Feeds small atlas descriptions to the readers for TexturePacker JSON and XML, Sparrow, LibGdx
 * and SpriteSheetPacker text, and compares the frames they build. Most tests go through the
 * fixture's read, which supplies a new graphic for each description, because a graphic keeps the
 * first atlas registered on it. The later tests cover that registration itself: failed reads must
 * leave nothing behind, repeated reads return the stored atlas, and bordered atlases are found by
 * their border. One test also registers a text library to show that a description may be an asset
 * id.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "runtime/Exception.h"
#include "tests/support/FramesFixture.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"

using runtime::Ref;
using runtime::Value;
using testsupport::Values;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorAtlasFrames;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFrameCollectionType;
using voruda::math::VorPoint;

namespace {

// Serves one text asset.
class TextLibrary : public platform::assets::AssetLibrary {
public:
    // The asset type is ignored, so the id is found whatever type is asked for.
    bool exists(const std::string& id, std::optional<platform::assets::AssetType>) override { return id == "hero.txt"; }
    std::optional<std::string> getText(const std::string& id) override {
        if (id != "hero.txt") return std::nullopt;
        return std::string("hero = 1 2 3 4");
    }
};

using Reader = std::function<Ref<VorAtlasFrames>(const Value&, const std::optional<std::string>&)>;

// Gives the tests a shared graphic for registration checks, a reader call on a fresh graphic, and
// one comparison for all the geometry of a frame.
class VorAtlasFramesTest : public testsupport::FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        g = graphic(64, 48, "atlas");
    }
    // Region, source size, offset and angle of a frame.
    static void expectFrame(const Ref<VorFrame>& f, Values region, Values sourceSize, Values offset, int angle) {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on with
        // its next line after a null frame.
        ASSERT_TRUE(f);
        EXPECT_EQ(values(f->frame), region) << *f->name;
        EXPECT_EQ(values(f->sourceSize), sourceSize) << *f->name;
        EXPECT_EQ(values(f->offset), offset) << *f->name;
        EXPECT_EQ(f->angle, angle) << *f->name;
    }
    // Each test reads into a graphic of its own, since the first atlas of a graphic wins.
    Ref<VorAtlasFrames> read(const Reader& reader, const std::string& text) {
        // The count is raised before use, so the keys run sheet1, sheet2 and so on, and no two
        // reads in a test share a key.
        return reader(Value(graphic(64, 48, "sheet" + std::to_string(++count))), text);
    }
    Ref<VorGraphic> g;
    int count = 0;
};

TEST_F(VorAtlasFramesTest, TexturePackerJsonBothForms) {
    // Frame a is stored turned: its 10x20 becomes a 20x10 region with angle -90. The offset comes
    // from x and y of spriteSourceSize, while its w and h of 5 show up nowhere in the result.
    auto array = read(VorAtlasFrames::fromTexturePackerJson, R"({"frames": [
        {"filename": "a", "frame": {"x": 2, "y": 4, "w": 10, "h": 20}, "rotated": true,
         "sourceSize": {"w": 24, "h": 12}, "spriteSourceSize": {"x": 1, "y": 2, "w": 5, "h": 5}},
        {"filename": "b", "frame": {"x": 30, "y": 0, "w": 8}, "sourceSize": {}, "spriteSourceSize": {}}]})");
    expectFrame(array->getByName("a"), {2, 4, 20, 10}, {24, 12}, {1, 2}, -90);
    // Number fields that are absent read as 0: the missing h gives height 0, and the empty objects
    // give a zero source size and offset.
    expectFrame(array->getByName("b"), {30, 0, 8, 0}, {0, 0}, {0, 0}, 0);

    auto object = read(VorAtlasFrames::fromTexturePackerJson, R"({"frames": {
        "b": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {}},
        "c": {"frame": {"x": 4, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {}}}})");
    // In the object form there is no filename, and the property name becomes the frame name.
    ASSERT_EQ(object->get_numFrames(), 2);
    EXPECT_EQ(object->frames[0]->name, "b");
    EXPECT_EQ(object->frames[1]->name, "c");

    // A description without frames is no error; it gives an atlas with no frames, not null.
    auto none = read(VorAtlasFrames::fromTexturePackerJson, R"({"meta": {}})");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->get_numFrames(), 0);
}

TEST_F(VorAtlasFramesTest, TexturePackerXml) {
    // The element name does not matter here, so <other> yields a frame as well. Only a lowercase y
    // in r turns a frame: s gets -90, while u with Y stays at 0.
    auto atlas = read(VorAtlasFrames::fromTexturePackerXml, R"(<TextureAtlas imagePath="x.png">
        <sprite n="s" x="1" y="2" w="3" h="4" r="y"/>
        <other n="t" x="5" y="0" w="3" h="4" oX="1"/>
        <sprite n="u" x="10" y="0" w="3" h="4" r="Y" oX="1" oY="2" oW="8" oH="9"/>
        <sprite x="20" y="0" w="zz" h="4"/>
    </TextureAtlas>)");
    ASSERT_EQ(atlas->get_numFrames(), 4);
    expectFrame(atlas->getByName("s"), {1, 2, 3, 4}, {3, 4}, {0, 0}, -90);
    // With no trim attributes, as in s, the source size is the region's size. Here oX alone marks
    // the frame as trimmed, so the absent oW and oH count as 0 and the source size is 0x0.
    expectFrame(atlas->getByName("t"), {5, 0, 3, 4}, {0, 0}, {1, 0}, 0);
    expectFrame(atlas->getByName("u"), {10, 0, 3, 4}, {8, 9}, {1, 2}, 0);
    // The unreadable width zz becomes 0, and an element without n still gives a frame, only
    // without a name.
    EXPECT_EQ(values(atlas->frames[3]->frame), (Values{20, 0, 0, 4}));
    EXPECT_EQ(atlas->frames[3]->name, std::nullopt);
}

TEST_F(VorAtlasFramesTest, Sparrow) {
    // Unlike the TexturePacker XML reader, this one takes only SubTexture elements, so <Other>
    // adds no frame. The flags count only as the exact text true: TRUE does not rotate and yes
    // does not flip.
    auto atlas = read(VorAtlasFrames::fromSparrow, R"(<?xml version="1.0"?><TextureAtlas>
        <SubTexture name="t" x="0" y="0" width="10" height="20" rotated="true"/>
        <SubTexture name="trim" x="10" y="0" width="10" height="20" rotated="true"
                    frameX="-2" frameY="-3" frameWidth="14" frameHeight="26"/>
        <SubTexture name="caps" x="20.5" y="0" width="10" height="20" rotated="TRUE" flipX="true" flipY="yes"/>
        <Other name="skipped" x="0" y="0" width="1" height="1"/>
    </TextureAtlas>)");
    ASSERT_EQ(atlas->get_numFrames(), 3);
    // The region keeps its stored 10x20, but the source size of an untrimmed rotated frame is
    // swapped to 20x10.
    expectFrame(atlas->getByName("t"), {0, 0, 10, 20}, {20, 10}, {0, 0}, -90);
    // A trimmed frame takes its source size from frameWidth and frameHeight unswapped, and its
    // offset is the negated frameX and frameY: -2 and -3 become 2 and 3.
    expectFrame(atlas->getByName("trim"), {10, 0, 10, 20}, {14, 26}, {2, 3}, -90);
    expectFrame(atlas->getByName("caps"), {20.5, 0, 10, 20}, {10, 20}, {0, 0}, 0);
    EXPECT_TRUE(atlas->getByName("caps")->flipX);
    EXPECT_FALSE(atlas->getByName("caps")->flipY);
}

TEST_F(VorAtlasFramesTest, LibGdxHeadersAndRecords) {
    const std::string records =
        "hero\n  rotate: false\n  xy: 2, 4\n  size: 10, 20\n  orig: 16, 24\n  offset: 3, 1\n  index: -1\n"
        "turned\n  rotate: true\n  xy: 30, 4\n  size: 10, 20\n  orig: 10, 20\n  offset: 0, 0\n  index: -1\n"
        "partial\n  rotate: false\n";
    // The leading blank line is skipped and this header has no size line. The last record,
    // partial, stops after two of its seven lines and is dropped without an error.
    auto four = read(VorAtlasFrames::fromLibGdx,
                     "\nsheet.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + records);
    ASSERT_EQ(four->get_numFrames(), 2);
    // The file's y offset counts from the bottom, the frame's from the top: 24 - 20 - 1 = 3. The x
    // offset of 3 is taken as it is.
    expectFrame(four->getByName("hero"), {2, 4, 10, 20}, {16, 24}, {3, 3}, 0);
    // A rotated record swaps its size to 20x10 and gets angle 90, where the other formats above
    // give -90.
    expectFrame(four->getByName("turned"), {30, 4, 20, 10}, {10, 20}, {0, 0}, 90);

    // A five-line header (with its size line), then 13 lines: one record and six lines left over.
    const std::string thirteen = records.substr(0, records.find("  index: -1\npartial"));
    auto five = read(VorAtlasFrames::fromLibGdx,
                     "sheet.png\nsize: 64,48\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + thirteen);
    ASSERT_EQ(five->get_numFrames(), 1);
    EXPECT_EQ(five->frames[0]->name, "hero");

    // The same array serves all the cases, so a number that a call failed to write would show as a
    // leftover 7 or as the previous case's value.
    std::array<int32_t, 2> size{7, 7};
    struct Case {
        const char* line;
        int32_t a, b;
    };
    // Hexadecimal is understood, so 0x10 gives 16. A line without a comma sets both numbers to 0,
    // while an unreadable number becomes 0 on its own and leaves its neighbour 9 intact.
    for (const Case& k : {Case{"  xy: 2, 4", 2, 4}, Case{"size:0x10,-3", 16, -3}, Case{"orig: 5", 0, 0},
                          Case{"offset: x, 9", 0, 9}}) {
        // The result is the caller's own array, filled in place, not a copy.
        EXPECT_EQ(&VorAtlasFrames::getDimensions(k.line, size), &size);
        EXPECT_EQ(size[0], k.a) << k.line;
        EXPECT_EQ(size[1], k.b) << k.line;
    }
}

TEST_F(VorAtlasFramesTest, SpriteSheetPacker) {
    // Spaces around a line, a carriage return and blank lines are all tolerated.
    auto atlas = read(VorAtlasFrames::fromSpriteSheetPacker,
                      "run0 = 0 0 16 16\n   run1 = 16 0 16 16   \r\nodd = 1  2 3 4\n\nshort = 5 6\n");
    ASSERT_EQ(atlas->get_numFrames(), 4);
    expectFrame(atlas->getByName("run0"), {0, 0, 16, 16}, {16, 16}, {0, 0}, 0);
    expectFrame(atlas->getByName("run1"), {16, 0, 16, 16}, {16, 16}, {0, 0}, 0);
    // Fields are split at every single space, so the double space makes an empty second field that
    // reads as 0. The fields are then 1, 0, 2, 3, and the 4 is left over.
    expectFrame(atlas->getByName("odd"), {1, 0, 2, 3}, {2, 3}, {0, 0}, 0);
    // Missing fields count as 0, which gives a frame without area.
    expectFrame(atlas->getByName("short"), {5, 6, 0, 0}, {0, 0}, {0, 0}, 0);
}

TEST_F(VorAtlasFramesTest, MalformedDescriptionsFailClearlyAndLeaveNothingRegistered) {
    struct Case {
        Reader reader;
        const char* text;
        const char* error;
        const char* good;  // a description the reader accepts
    };
    // One frame past the atlas's bound.
    std::string tooMany;
    // Counting from 0 up to and including the bound makes one frame too many: with 16384, the
    // names run from f0 to f16384, which is 16385 lines.
    for (std::size_t k = 0; k <= voruda::graphics::frames::VorFramesCollection::kMaxAtlasFrames; ++k)
        tooMany += "f" + std::to_string(k) + " = 0 0 1 1\n";
    // The cases hold bare character pointers, one of them into tooMany, so that string must stay
    // alive and unchanged until the loop is over.
    const Case cases[] = {
        {VorAtlasFrames::fromTexturePackerJson, R"({"frames": [)", "JSON parse error", "{}"},
        {VorAtlasFrames::fromSpriteSheetPacker, tooMany.c_str(), "more than the bound of 16384 frames", "a = 0 0 1 1"},
        {VorAtlasFrames::fromTexturePackerJson,
         R"({"frames": [{"filename": "a", "frame": {}, "sourceSize": {}, "spriteSourceSize": {}},
                        {"filename": "b", "sourceSize": {}, "spriteSourceSize": {}}]})",
         "TexturePacker JSON frame b has no object frame", "{}"},
        {VorAtlasFrames::fromTexturePackerJson, R"({"frames": 3})", "neither an array nor an object", "{}"},
        {VorAtlasFrames::fromTexturePackerXml, "<a><b x='1'>", "", "<a/>"},
        {VorAtlasFrames::fromTexturePackerXml, "just text", "has no element", "<a/>"},
        {VorAtlasFrames::fromSparrow,
         R"(<TextureAtlas><SubTexture name="ok" x="0" y="0" width="1" height="1"/>
            <SubTexture name="t" x="0" y="0" height="20"/></TextureAtlas>)",
         "SubTexture is missing attribute width", "<a/>"},
        {VorAtlasFrames::fromSparrow,
         R"(<TextureAtlas><SubTexture name="t" x="0" y="0" width="1" height="1" frameX="0"/></TextureAtlas>)",
         "SubTexture is missing attribute frameY", "<a/>"},
        {VorAtlasFrames::fromSpriteSheetPacker, "a = 0 0 1 1\nbroken line", "without '='", "a = 0 0 1 1"},
    };
    for (const Case& k : cases) {
        auto sheet = graphic(64, 48, "bad");
        try {
            k.reader(Value(sheet), std::string(k.text));
            ADD_FAILURE() << "no error for " << k.text;
        } catch (const runtime::Exception& e) {
            EXPECT_NE(e.text().find(k.error), std::string::npos) << e.text();
        }
        // Some descriptions fail only after a valid first frame, such as the Sparrow one with the
        // frame ok. Even then the half-read atlas must be gone from the graphic, or the next
        // request would be answered with it.
        EXPECT_EQ(registered(sheet, VorFrameCollectionType::ATLAS()), 0u) << k.text;
        EXPECT_EQ(VorAtlasFrames::findFrame(sheet), nullptr);
        // The next request reads its own description.
        auto good = k.reader(Value(sheet), std::string(k.good));
        ASSERT_TRUE(good);
        // Every case uses the key bad, so the good atlas is taken off its graphic before the next
        // case starts.
        good->destroy();
    }
}

TEST_F(VorAtlasFramesTest, TheFirstAtlasOfAGraphicWins) {
    auto first = VorAtlasFrames::fromSparrow(Value(g), std::string(
        R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="8" height="8"/></TextureAtlas>)"));
    auto second = VorAtlasFrames::fromSparrow(Value(g), std::string(
        R"(<TextureAtlas><SubTexture name="b" x="0" y="0" width="8" height="8"/></TextureAtlas>)"));
    // The second description is dropped whole: the atlas still has one frame, a, and b is not
    // added to it.
    EXPECT_EQ(second, first);
    // The stored atlas is returned whichever reader asks, and before the text is parsed.
    EXPECT_EQ(VorAtlasFrames::fromLibGdx(Value(g), std::string("not even read")), first);
    EXPECT_EQ(first->get_numFrames(), 1);
    EXPECT_EQ(g->get_atlasFrames(), first);

    // A missing description or a missing graphic gives null instead of an exception.
    EXPECT_EQ(VorAtlasFrames::fromSparrow(Value(graphic(8, 8, "fresh")), std::nullopt), nullptr);
    EXPECT_EQ(VorAtlasFrames::fromSparrow(Value(), std::string("<a/>")), nullptr);
}

TEST_F(VorAtlasFramesTest, DescriptionsAreReadAsAssetIdsFirst) {
    platform::assets::Assets::registerLibrary("texts", runtime::make<TextLibrary>());
    // The part before the colon names the library and the rest is the id passed to it, so
    // TextLibrary is asked for hero.txt.
    auto byId = read(VorAtlasFrames::fromSpriteSheetPacker, "texts:hero.txt");
    // The registered libraries are global, so they are dropped before the checks, where a failure
    // could otherwise leave them to later tests.
    platform::assets::Assets::reset();
    expectFrame(byId->getByName("hero"), {1, 2, 3, 4}, {3, 4}, {0, 0}, 0);
    // No asset has this id, so the whole string is parsed as the description, and everything
    // before the equals sign becomes the name.
    auto asText = read(VorAtlasFrames::fromSpriteSheetPacker, "texts:hero.txt = 5 6 7 8");
    expectFrame(asText->getByName("texts:hero.txt"), {5, 6, 7, 8}, {7, 8}, {0, 0}, 0);
}

TEST_F(VorAtlasFramesTest, BordersFindOnlyTheirTotal) {
    auto atlas = VorAtlasFrames::fromSpriteSheetPacker(Value(g), std::string("a = 0 0 16 16"));
    // The bordered atlas is a separate one on the same graphic, with each frame cut by 1 on every
    // side: 16 - 2 = 14. The first atlas stays findable without a border.
    auto inset = runtime::cast<VorAtlasFrames>(atlas->addBorder(VorPoint::get(1, 1)));
    ASSERT_TRUE(inset);
    EXPECT_EQ(values(inset->getByName("a")->frame), (Values{1, 1, 14, 14}));
    EXPECT_EQ(VorAtlasFrames::findFrame(g, VorPoint::get(1, 1)), inset);
    EXPECT_EQ(VorAtlasFrames::findFrame(g), atlas);
    // The border must match exactly; a near one such as 1, 0 finds nothing.
    EXPECT_EQ(VorAtlasFrames::findFrame(g, VorPoint::get(1, 0)), nullptr);
    // Asking again for the same border returns the existing atlas, not a second one.
    EXPECT_EQ(atlas->addBorder(VorPoint::get(1, 1)), inset);
}

}  // namespace
