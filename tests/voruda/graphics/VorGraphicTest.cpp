/*
 * Checks how graphics are made, shared and dropped through the bitmap cache, with an in-memory
 * asset library in place of real files. Each factory derives a key from its source, and asking
 * again with the same key returns the cached graphic, while a unique request copies the bitmap
 * under a key of its own. The later tests cover use counting, dumping and reloading from the
 * source, and the frame collections a graphic owns. The cache and several defaults are static, so
 * the fixture sets them up before each test and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/assets/AssetLibrary.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassInfo.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::assets::AssetLibrary;
using platform::assets::AssetType;
using platform::assets::Assets;
using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::graphics::VorGraphic;
using voruda::graphics::frames::VorFrame;
using voruda::graphics::frames::VorFrameCollectionType;
using voruda::graphics::frames::VorFrameType;
using voruda::graphics::frames::VorImageFrame;
using voruda::math::VorPoint;
using voruda::math::VorRect;

namespace {

// Images by id, a fresh bitmap for every load, counting the loads.
class MemoryLibrary : public AssetLibrary {
public:
    bool exists(const std::string& id, std::optional<AssetType>) override { return colors.count(id) > 0; }
    // An unknown id gives null and is not counted. The colour is read at each load, so a test can
    // change it and recognise a reloaded bitmap by its pixels.
    Ref<BitmapData> getBitmapData(const std::string& id) override {
        if (!colors.count(id)) return nullptr;
        ++loads;
        return make<BitmapData>(4, 2, true, colors[id]);
    }
    std::map<std::string, uint32_t> colors;
    int loads = 0;
};

// The info is a function static, so its address stays the same and can be compared with
// assetsClass. Its factory makes a new 3 × 5 bitmap on each call, a size that differs from the
// library's 4 × 2.
const runtime::ClassInfo& heroClass() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.HeroImage", &BitmapData::staticClassInfo());
        i.setFactory([](const runtime::Values&) -> Ref<runtime::Object> {
            return make<BitmapData>(3, 5, true, 0xFF123456);
        });
        return i;
    }();
    return info;
}

class VorGraphicTest : public testing::Test {
protected:
    void SetUp() override {
        VorG::initStatics();
        VorG::renderTile = true;
        library = make<MemoryLibrary>();
        library->colors["hero.png"] = 0xFFAA0000;
        // The callback reads the fixture's library through this, so TearDown resets Assets before
        // the fixture is gone.
        Assets::initialize([this] { return library; });
    }
    void TearDown() override {
        VorG::initStatics();
        Assets::reset();
        // A static that one test sets to true; left on, it would keep the graphics of later tests
        // from being removed when they are no longer used.
        VorGraphic::defaultPersist = false;
    }
    voruda::system::frontEnds::BitmapFrontEnd& cache() { return *VorG::bitmap; }

    Ref<MemoryLibrary> library;
};

// The second request is answered from the cache, so the library has loaded only once. The unique
// one gets the key with a 1 appended, because "hero.png" is taken. With caching off, the graphic
// carries neither a key nor an asset key.
TEST_F(VorGraphicTest, FromAssetKeyLoadsOncePerKeyAndUniqueCopies) {
    auto g = VorGraphic::fromAssetKey("hero.png");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, "hero.png");
    EXPECT_EQ(g->assetsKey, "hero.png");
    EXPECT_EQ(g->width, 4);
    EXPECT_EQ(VorGraphic::fromAssetKey("hero.png"), g);
    EXPECT_EQ(library->loads, 1);

    auto u = VorGraphic::fromAssetKey("hero.png", true);
    ASSERT_TRUE(u);
    EXPECT_NE(u, g);
    EXPECT_EQ(u->key, "hero.png1");
    EXPECT_TRUE(u->unique);
    EXPECT_NE(u->bitmap, g->bitmap);

    auto loose = VorGraphic::fromAssetKey("hero.png", false, std::nullopt, false);
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->key, std::nullopt);
    EXPECT_EQ(loose->assetsKey, std::nullopt);

    EXPECT_EQ(VorGraphic::fromAssetKey("missing.png"), nullptr);
    EXPECT_EQ(VorGraphic::fromAssetKey("missing.png", false, std::nullopt, false), nullptr);
    // A failed load must not leave an entry under the missing key.
    EXPECT_FALSE(cache().checkCache("missing.png"));
}

TEST_F(VorGraphicTest, FromClassKeysByClassNameAndReloadsFromIt) {
    auto g = VorGraphic::fromClass(&heroClass());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, "test.HeroImage");
    EXPECT_EQ(g->assetsClass, &heroClass());
    EXPECT_EQ(g->height, 5);
    EXPECT_EQ(VorGraphic::fromClass(&heroClass()), g);
    EXPECT_TRUE(g->get_canBeDumped());
    // Holding the old bitmap keeps it alive, so the new one cannot have the same address by
    // chance.
    auto before = g->bitmap;
    g->onAssetsReload();
    EXPECT_NE(g->bitmap, before);
    EXPECT_EQ(g->bitmap->getPixel32(0, 0), 0xFF123456u);
}

// A bitmap that a cached graphic already holds leads back to that graphic. A unique copy has its
// own bitmap and key but keeps the asset key, so it can still be loaded from the source; a bitmap
// made by hand has none.
TEST_F(VorGraphicTest, FromBitmapDataReusesTheHolderAndUniqueCarriesItsSource) {
    auto asset = VorGraphic::fromAssetKey("hero.png");
    EXPECT_EQ(VorGraphic::fromBitmapData(asset->bitmap), asset);
    auto u = VorGraphic::fromBitmapData(asset->bitmap, true);
    EXPECT_NE(u, asset);
    EXPECT_EQ(u->key, "hero.png1");
    EXPECT_EQ(u->assetsKey, "hero.png");
    EXPECT_NE(u->bitmap, asset->bitmap);
    auto own = make<BitmapData>(2, 2, true, 0);
    EXPECT_EQ(VorGraphic::fromBitmapData(own)->assetsKey, std::nullopt);
}

TEST_F(VorGraphicTest, FromRectangleAndFromGraphicKeys) {
    auto white = VorGraphic::fromRectangle(16, 16, 0xFFFFFFFF);
    // The key is width, height and the colour as a signed 32-bit number, so 0xFFFFFFFF appears as
    // -1. The unique request below appends a 1 to that, which is why its key ends in -11.
    EXPECT_EQ(white->key, "16x16:-1");
    EXPECT_EQ(VorGraphic::fromRectangle(16, 16, 0xFFFFFFFF), white);
    auto u = VorGraphic::fromRectangle(16, 16, 0xFFFFFFFF, true);
    EXPECT_EQ(u->key, "16x16:-11");
    EXPECT_FALSE(u->unique);
    // With the top bit set the colour is negative here too: 0x80FF0000 is written as -2130771968.
    EXPECT_EQ(VorGraphic::fromRectangle(2, 3, 0x80FF0000)->key, "2x3:" + std::to_string(int32_t(0x80FF0000)));

    EXPECT_EQ(VorGraphic::fromGraphic(white), white);
    auto copy = VorGraphic::fromGraphic(white, true);
    EXPECT_NE(copy->bitmap, white->bitmap);
    EXPECT_TRUE(copy->unique);
    EXPECT_EQ(cache().get(copy->key), copy);
}

TEST_F(VorGraphicTest, FromFrameKeysByParentAndNameAndLooksUpEvenWithoutCache) {
    auto hero = VorGraphic::fromAssetKey("hero.png");
    auto frame = hero->get_imageFrame()->get_frame();
    frame->name = "walk";
    auto g = VorGraphic::fromFrame(frame);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, "hero.png:walk");
    // The last pixel of the 4 × 2 bitmap, so the whole frame must have been copied.
    EXPECT_EQ(g->bitmap->getPixel32(3, 1), 0xFFAA0000u);
    EXPECT_EQ(g->get_imageFrame()->get_frame()->name, "walk");
    // Turning caching off affects only storing: a graphic already cached under the frame's key is
    // still returned.
    EXPECT_EQ(VorGraphic::fromFrame(frame, false, std::nullopt, false), g);

    // Without a name, the frame's rectangle takes its place in the key.
    frame->name.reset();
    EXPECT_EQ(VorGraphic::fromFrame(frame)->key, "hero.png:" + frame->frame->toString());
}

// A graphic leaves the cache when its use count returns to 0, unless it is persistent or
// destroyOnNoUse is off. The three cases change one condition at a time.
TEST_F(VorGraphicTest, UseCountRemovesAtOnceUnlessPersistentOrKept) {
    struct Case {
        bool persist;
        bool destroyOnNoUse;
        bool removed;
    };
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}}) {
        auto g = VorGraphic::fromRectangle(1, 1, 0);
        g->persist = c.persist;
        // Written to the field directly, because the setter itself removes an unused graphic when
        // it is given true, before the count has been tried.
        g->_destroyOnNoUse = c.destroyOnNoUse;
        g->set_useCount(1);
        g->set_useCount(0);
        EXPECT_EQ(!cache().checkCache("1x1:0"), c.removed) << c.persist << c.destroyOnNoUse;
        EXPECT_EQ(g->get_useCount(), 0);
        // Clears away a graphic that was kept, so the next case makes a new one instead of getting
        // this one from the cache.
        cache().reset();
    }
    // This graphic was never cached and has no key, so its count reaching 0 must not remove the
    // cached 1 × 1 graphic.
    auto loose = VorGraphic::createGraphic(make<BitmapData>(1, 1, true, 0), std::nullopt, false, false);
    auto namesake = VorGraphic::fromRectangle(1, 1, 0);
    loose->set_useCount(0);
    EXPECT_EQ(cache().get("1x1:0"), namesake);
}

TEST_F(VorGraphicTest, DestroyOnNoUseRemovesAnIdleGraphicAtOnce) {
    auto g = VorGraphic::fromRectangle(1, 1, 0);
    g->set_destroyOnNoUse(false);
    EXPECT_TRUE(cache().checkCache("1x1:0"));
    g->set_destroyOnNoUse(true);
    EXPECT_FALSE(cache().checkCache("1x1:0"));
    EXPECT_TRUE(g->bitmap->disposed());
}

// The tilesheet is kept until the bitmap is replaced. A null bitmap leaves the last size in place,
// which is why the height is still 6. A rectangle has no asset to load from again, so dump()
// leaves it alone.
TEST_F(VorGraphicTest, TilesheetFollowsTheBitmapAndDumpNeedsASource) {
    auto g = VorGraphic::fromRectangle(2, 2, 0);
    auto sheet = g->get_tilesheet();
    EXPECT_EQ(g->get_tilesheet(), sheet);
    g->set_bitmap(make<BitmapData>(5, 6, true, 0));
    EXPECT_NE(g->get_tilesheet(), sheet);
    EXPECT_EQ(g->width, 5);
    g->set_bitmap(nullptr);
    EXPECT_EQ(g->height, 6);
    g->dump();
    EXPECT_FALSE(g->isDumped);
    auto asset = VorGraphic::fromAssetKey("hero.png");
    asset->dump();
    EXPECT_TRUE(asset->isDumped);
    asset->onContext();
    EXPECT_TRUE(asset->isDumped);
    // One load for creating the graphic and one more by the end of onContext, which leaves it
    // dumped again.
    EXPECT_EQ(library->loads, 2);
    asset->undump();
    EXPECT_FALSE(asset->isDumped);
}

// Sends each event through the cache instead of to a single graphic. The rectangle has nothing to
// reload from, so it is never dumped and keeps the same bitmap.
TEST_F(VorGraphicTest, CacheRelaysReachOnlyGraphicsWithASource) {
    auto asset = VorGraphic::fromAssetKey("hero.png");
    auto plain = VorGraphic::fromRectangle(2, 2, 0);
    cache().dumpCache();
    EXPECT_TRUE(asset->isDumped);
    EXPECT_FALSE(plain->isDumped);
    cache().onContext();
    EXPECT_EQ(library->loads, 2);
    EXPECT_TRUE(asset->isDumped);
    cache().undumpCache();
    EXPECT_FALSE(asset->isDumped);
    // Changed after the undump, so the new colour can come only from the reload.
    library->colors["hero.png"] = 0xFF0000AA;
    auto before = plain->bitmap;
    cache().onAssetsReload();
    EXPECT_EQ(asset->bitmap->getPixel32(0, 0), 0xFF0000AAu);
    EXPECT_EQ(plain->bitmap, before);
}

TEST_F(VorGraphicTest, CollectionRegistryAndDestroy) {
    auto g = VorGraphic::fromRectangle(32, 16, 0xFF00FF00);
    // The first request for a type creates its empty list and later ones return the same list by
    // reference. Two separately built USER("x") values count as one type.
    auto& users = g->getFramesCollections(VorFrameCollectionType::USER("x"));
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(&g->getFramesCollections(VorFrameCollectionType::USER("x")), &users);
    EXPECT_EQ(g->frameCollectionTypes.size(), 1u);

    auto image = g->get_imageFrame();
    EXPECT_EQ(g->get_imageFrame(), image);
    auto tiles = voruda::graphics::frames::VorTileFrames::fromGraphic(g, VorPoint::get(16, 16));
    ASSERT_TRUE(tiles);
    auto tileFrame = tiles->frames.at(0);
    // Two calls of get_imageFrame have registered a single collection, and the tile frames are not
    // listed under this type.
    EXPECT_EQ(g->getFramesCollections(VorFrameCollectionType::IMAGE()).size(), 1u);

    auto empty = g->getEmptyFrame(VorPoint::weak(7, 8));
    EXPECT_EQ(empty->type, VorFrameType::EMPTY);
    EXPECT_EQ(empty->sourceSize->x, 7);

    // Destroying the graphic also takes the frames out of the collections it owns, so image and
    // tileFrame, still held here, end up empty. A second destroy has to be harmless.
    g->destroy();
    EXPECT_TRUE(g->frameCollectionTypes.empty());
    EXPECT_EQ(image->get_frame(), nullptr);
    EXPECT_EQ(tileFrame->frame, nullptr);
    EXPECT_TRUE(g->bitmap->disposed());
    g->destroy();
}

TEST_F(VorGraphicTest, DefaultPersistAppliesToNewGraphics) {
    VorGraphic::defaultPersist = true;
    EXPECT_TRUE(VorGraphic::fromRectangle(1, 1, 0)->persist);
    // Passing false to the constructor directly gives a graphic that is not persistent, even while
    // the default is true.
    EXPECT_FALSE(make<VorGraphic>(std::nullopt, make<BitmapData>(1, 1, true, 0), false)->persist);
}

}  // namespace
