/*
 * Checks how the asset helpers turn a bitmap, a class, an id or something unusable into bitmap
 * data and a cache key, and what the embedded logo and virtual input resources hold. A recording
 * library stands behind the platform's assets, so a test can tell a cached answer from a fresh
 * load by counting what reached the library. The fixture installs that library before each test
 * and resets both asset layers afterwards, since their state is static and would otherwise carry
 * over.
 */
#include "voruda/system/VorAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/EmbeddedResources.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "tests/support/FramesFixture.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/system/GraphicLogo.h"
#include "voruda/system/GraphicVirtualInput.h"
#include "voruda/system/VirtualInputData.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::assets::AssetType;
using platform::assets::Assets;
using platform::display::BitmapData;
using platform::display::GraphicsCommand;
using runtime::Ref;
using runtime::Value;
using voruda::system::GraphicLogo;
using voruda::system::GraphicVirtualInput;
using voruda::system::VirtualInputData;
using voruda::system::VorAssets;

namespace {

// Knows one image, "hero.png", and every sound; records what was asked of it.
class RecordingLibrary : public platform::assets::AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<AssetType> type) override {
        if (id == "hero.png") return true;
        // An absent type compares unequal to SOUND, so without a type the hero image is the one id
        // reported as existing.
        return type == AssetType::SOUND;
    }
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        if (id != "hero.png") return nullptr;
        // Counted after the id check, so the number stands for bitmaps really made and not for
        // failed requests.
        ++bitmapLoads;
        return runtime::make<BitmapData>(3, 2, true, 0xFF336699u);
    }
    Ref<platform::media::Sound> getSound(const std::string& id) override {
        soundIds.push_back(id);
        return runtime::make<platform::media::Sound>();
    }
    int bitmapLoads = 0;
    std::vector<std::string> soundIds;
};

class VorAssetsTest : public testsupport::FramesFixture {
protected:
    void SetUp() override {
        FramesFixture::SetUp();
        assets::registerEmbeddedResources();
        library = runtime::make<RecordingLibrary>();
        // The lambda returns the member at the time it is called, so the platform and the test
        // share one library and one set of counts.
        Assets::initialize([this] { return library; });
    }
    void TearDown() override {
        // Both resets run while the base fixture is still up, in the reverse of the order in which
        // `SetUp` built things.
        Assets::reset();
        VorAssets::reset();
        FramesFixture::TearDown();
    }
    Ref<RecordingLibrary> library;
};

TEST_F(VorAssetsTest, DrawLogoFillsTheFivePolygonsInOrder) {
    auto graphics = runtime::make<platform::display::Graphics>();
    VorAssets::drawLogo(graphics);
    // A null target must be accepted, and must not add to the first drawing either: the command
    // list is compared to its very end below.
    VorAssets::drawLogo(nullptr);

    // The order of the polygons is part of the check, and each outline closes by repeating its
    // first vertex. The central one has eight corners and so nine entries, beginning and ending at
    // (50, 13).
    const std::vector<std::pair<uint32_t, std::vector<std::pair<double, double>>>> expected = {
        {0x00B922, {{50, 13}, {51, 13}, {87, 50}, {87, 51}, {51, 87}, {50, 87}, {13, 51}, {13, 50}, {50, 13}}},
        {0xFFC132, {{0, 0}, {25, 0}, {50, 13}, {13, 50}, {0, 25}, {0, 0}}},
        {0xF5274E, {{100, 0}, {75, 0}, {51, 13}, {87, 50}, {100, 25}, {100, 0}}},
        {0x3641FF, {{0, 100}, {25, 100}, {50, 87}, {13, 51}, {0, 75}, {0, 100}}},
        {0x04CDFB, {{100, 100}, {75, 100}, {51, 87}, {87, 51}, {100, 75}, {100, 100}}},
    };
    ASSERT_EQ(graphics->segments().size(), 1u);
    const auto& segment = graphics->segments()[0];
    // A fresh segment opens with the pen's position; the drawing starts at the first fill.
    std::size_t at = 0;
    while (at < segment.commands.size() && segment.commands[at].op != GraphicsCommand::Op::BeginFill) ++at;
    // A polygon is one BeginFill, a MoveTo to the first vertex, a LineTo for each further one and
    // an EndFill, so the nine vertices of the central shape take 11 commands. `at` runs on through
    // the whole list, and a missing or extra command shifts all later comparisons.
    for (const auto& [color, vertices] : expected) {
        ASSERT_LT(at, segment.commands.size());
        const GraphicsCommand& begin = segment.commands[at++];
        ASSERT_EQ(begin.op, GraphicsCommand::Op::BeginFill);
        // The command carries an index into the segment's fills, not the colour itself.
        EXPECT_EQ(segment.fills[std::size_t(begin.style)].color, color);
        EXPECT_EQ(segment.fills[std::size_t(begin.style)].alpha, 1.0);
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            const GraphicsCommand& c = segment.commands[at++];
            EXPECT_EQ(c.op, v == 0 ? GraphicsCommand::Op::MoveTo : GraphicsCommand::Op::LineTo);
            EXPECT_EQ(std::make_pair(c.v[0], c.v[1]), vertices[v]) << std::hex << color << " vertex " << v;
        }
        EXPECT_EQ(segment.commands[at++].op, GraphicsCommand::Op::EndFill);
    }
    // Nothing may follow the last EndFill.
    EXPECT_EQ(at, segment.commands.size());
}

TEST_F(VorAssetsTest, ResolveBitmapDataBySourceKind) {
    auto bitmap = runtime::make<BitmapData>(2, 2);
    // A bitmap comes back as the same object, not as a copy.
    EXPECT_EQ(VorAssets::resolveBitmapData(Value(bitmap)), bitmap);

    // A class is turned into an instance, so the caller gets a real bitmap of the class's own
    // size.
    auto logo = VorAssets::resolveBitmapData(Value(&GraphicLogo::staticClassInfo()));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->get_width(), 100);
    EXPECT_EQ(logo->get_height(), 100);

    auto hero = VorAssets::resolveBitmapData(Value("hero.png"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getPixel32(0, 0), 0xFF336699u);

    // An unknown id, a number and null are no errors here; they simply give no bitmap.
    for (const Value& nothing : {Value("missing.png"), Value(42), Value()})
        EXPECT_FALSE(VorAssets::resolveBitmapData(nothing)) << nothing.toString();
    // A class whose instances are not bitmaps gives none either.
    EXPECT_FALSE(VorAssets::resolveBitmapData(Value(&VirtualInputData::staticClassInfo())));
}

TEST_F(VorAssetsTest, GetBitmapDataBypassesThePlatformCache) {
    auto first = VorAssets::getBitmapData("hero.png");
    auto second = VorAssets::getBitmapData("hero.png");
    ASSERT_TRUE(first && second);
    // Two requests give two objects and two loads, so a caller that changes the first bitmap does
    // not affect the second.
    EXPECT_NE(first, second);
    EXPECT_EQ(library->bitmapLoads, 2);
    // A later cached request still loads: nothing was kept.
    Assets::getBitmapData("hero.png");
    EXPECT_EQ(library->bitmapLoads, 3);
}

TEST_F(VorAssetsTest, ResolveKey) {
    auto bitmap = runtime::make<BitmapData>(1, 1);
    struct Case {
        Value graphic;
        std::optional<std::string> key;
        std::optional<std::string> expected;
    };
    // A given key wins whatever the graphic is, even a number or null. Without one, a class gives
    // its full name and a string gives itself, while a bitmap has no name to offer and the result
    // stays empty, as it does for a number or null.
    const std::vector<Case> cases = {
        {Value(bitmap), "mine", "mine"},
        {Value(42), "mine", "mine"},
        {Value(), "mine", "mine"},
        {Value(bitmap), std::nullopt, std::nullopt},
        {Value(&GraphicVirtualInput::staticClassInfo()), std::nullopt, "voruda.system.GraphicVirtualInput"},
        {Value("images/hero.png"), std::nullopt, "images/hero.png"},
        {Value(42), std::nullopt, std::nullopt},
        {Value(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VorAssets::resolveKey(c.graphic, c.key), c.expected)
            << c.graphic.toString() << " / " << c.key.value_or("(none)");
}

TEST_F(VorAssetsTest, GetSoundAppendsOgg) {
    // The caller leaves the extension out; the id that reaches the library has `.ogg` added.
    EXPECT_TRUE(VorAssets::getSound("voruda/sounds/beep"));
    EXPECT_TRUE(VorAssets::getSound("voruda/sounds/beep"));
    // The second request is answered by the platform's cache.
    EXPECT_EQ(library->soundIds, std::vector<std::string>{"voruda/sounds/beep.ogg"});
}

TEST_F(VorAssetsTest, VirtualInputFramesAreTheElevenRegions) {
    auto frames = VorAssets::getVirtualInputFrames();
    ASSERT_TRUE(frames);
    std::vector<std::string> names;
    for (const auto& f : frames->frames) names.push_back(f->name.value_or(""));
    // The names are compared in order, so reordering the regions fails the test even if each of
    // them is still present.
    EXPECT_EQ(names, (std::vector<std::string>{"base", "thumb", "a", "b", "c", "down", "left", "right", "up", "x",
                                               "y"}));
    // Position comes first, then size: the region for x starts at (266, 0) and is 132 wide and 45
    // high, which ends at 398 and fits the width of 399.
    EXPECT_EQ(values(frames->getByName("x")->frame), (testsupport::Values{266, 0, 132, 45}));
    EXPECT_EQ(values(frames->getByName("thumb")->frame), (testsupport::Values{266, 131, 52, 52}));
    EXPECT_EQ(values(frames->getByName("base")->frame), (testsupport::Values{266, 46, 84, 84}));

    // The sheet is cached under its class name, the same key `resolveKey` gives for that class.
    auto cached = voruda::VorG::bitmap->get(std::string("voruda.system.GraphicVirtualInput"));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->width, 399);
    EXPECT_EQ(cached->height, 183);
    // A second request returns the very same frames object instead of building a new one over the
    // cached graphic.
    EXPECT_EQ(VorAssets::getVirtualInputFrames(), frames);
}

TEST_F(VorAssetsTest, EmbeddedDataWholeWhateverSizeIsAsked) {
    // The size comes from the embedded image, so asking for 5 by 7 still gives 399 by 183.
    auto pad = runtime::make<GraphicVirtualInput>(5, 7, false, 0u);
    EXPECT_EQ(pad->get_width(), 399);
    EXPECT_EQ(pad->get_height(), 183);

    auto byName = runtime::cast<BitmapData>(GraphicLogo::staticClassInfo().create({Value(0), Value(0)}));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->get_width(), 100);
    // Creating through the class info must give the subclass itself, not a plain bitmap with the
    // logo's size.
    EXPECT_EQ(&byName->classInfo(), &GraphicLogo::staticClassInfo());

    auto data = runtime::make<VirtualInputData>();
    EXPECT_EQ(data->get_length(), 217);
    // The position is back at 0, so a reader can start at once without rewinding.
    EXPECT_EQ(data->get_position(), 0);
    std::string text = data->toString();
    // The first line is 19 characters plus the carriage return and line feed. Its numbers are
    // those of the "base" frame tested above, which ties the text to the parsed region.
    EXPECT_EQ(text.substr(0, 21), "base = 266 46 84 84\r\n");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(VorAssetsTest, StaticsReachableByName) {
    const auto& info = VorAssets::staticClassInfo();
    EXPECT_EQ(info.findStatic("FONT_DEFAULT")->get(), Value("Pixel Small"));
    EXPECT_EQ(info.findStatic("FONT_DEBUGGER")->get(), Value("Debug Sans"));
    info.findStatic("FONT_DEFAULT")->set(Value("Other"));
    // Setting the static by name must change the C++ variable itself, not a copy held by the class
    // info.
    EXPECT_EQ(VorAssets::FONT_DEFAULT, "Other");

    // The key argument is left out, which must behave like having no key, so the class name is
    // returned.
    Value key = (*info.findStaticMethod("resolveKey"))({Value(&GraphicLogo::staticClassInfo())});
    EXPECT_EQ(key, Value("voruda.system.GraphicLogo"));
    Value logo = (*info.findStaticMethod("getBitmapFromClass"))({Value(&GraphicLogo::staticClassInfo())});
    ASSERT_TRUE(logo.as<BitmapData>());
    EXPECT_EQ(logo.as<BitmapData>()->get_height(), 100);

    EXPECT_EQ(GraphicLogo::staticClassInfo().findStatic("resourceName")->get(),
              Value("__ASSET__:bitmap_voruda_system_GraphicLogo"));
    EXPECT_EQ(VirtualInputData::staticClassInfo().findStatic("resourceName")->get(),
              Value("__ASSET__:file_voruda_system_VirtualInputData"));
}

}  // namespace
