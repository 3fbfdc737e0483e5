/*
 * Exercises the graphic cache: how keys are made, how graphics are stored, replaced, removed and
 * swept, and how the look-up by bitmap keeps in step with the entries. The cache is reached
 * through VorG, whose statics are made again around each test so that keys and the number counter
 * start afresh. Later tests bracket additions with beginRecord() and endRecord() and hand the
 * result to giveBack() to undo them. One test runs thousands of seeded random changes and compares
 * the look-up with a plain walk.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRect.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::graphics::VorGraphic;
using voruda::math::VorPoint;
using voruda::math::VorRect;
using voruda::system::frontEnds::BitmapFrontEnd;

namespace {

class BitmapFrontEndTest : public testing::Test {
protected:
    void SetUp() override { VorG::initStatics(); }
    void TearDown() override { VorG::initStatics(); }

    BitmapFrontEnd& cache() { return *VorG::bitmap; }
    // createGraphic() stores the graphic under the key, so the result is already cached. A second
    // call with a key in use replaces the entry and leaves the first graphic to whoever holds it,
    // which the removal tests rely on.
    static Ref<VorGraphic> stored(const std::string& key, bool persist = false) {
        auto g = VorGraphic::createGraphic(make<BitmapData>(2, 2, true, 0xFF00FF00), key);
        g->persist = persist;
        return g;
    }
};

TEST_F(BitmapFrontEndTest, UniqueKeysShareOneCounterAndAppendNoSeparator) {
    // A free base key comes back bare and takes no number. A call that finds its base taken uses
    // the next number, which gives pixels1, pixels2, text3 and pixels4 in this test.
    EXPECT_EQ(cache().getUniqueKey(), "pixels");
    stored("pixels");
    EXPECT_EQ(cache().getUniqueKey(), "pixels1");
    stored("pixels1");
    EXPECT_EQ(cache().getUniqueKey(std::nullopt), "pixels2");
    stored("text");
    EXPECT_EQ(cache().getUniqueKey("text"), "text3");  // not text1: the counter is shared
    cache().reset();
    stored("pixels");
    EXPECT_EQ(cache().getUniqueKey(), "pixels4");  // reset keeps the counter
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheUserKeyAndMakesItUniqueOnlyWhenAsked) {
    stored("mine");
    // Without the unique flag a taken key comes back as it is, so storing under it would replace
    // the graphic already there.
    EXPECT_EQ(cache().generateKey("sys", "mine"), "mine");
    EXPECT_EQ(cache().generateKey("sys", std::nullopt), "sys");
    EXPECT_EQ(cache().generateKey("sys", "free", true), "free");
    EXPECT_EQ(cache().generateKey("sys", "mine", true), "mine1");
    // With neither key given, the result falls back to the base of getUniqueKey(), even though no
    // unique key was asked for.
    EXPECT_EQ(cache().generateKey(std::nullopt, std::nullopt), "pixels");
}

TEST_F(BitmapFrontEndTest, KeysWithSpacesAndBordersInFixedOrderAndNumberText) {
    auto size = VorPoint::get(16, 16), spacing = VorPoint::get(2, 2), border = VorPoint::get(1, 0.5);
    auto region = VorRect::get(0, 0, 32, 8.5);
    // A part is appended only when its object is given. Whole numbers print without a decimal
    // point, as in 16, while 8.5 and 0.5 keep their fraction.
    EXPECT_EQ(cache().getKeyWithSpacesAndBorders("k", size, spacing), "k_FrameSize:16_16_Spaces:2_2");
    EXPECT_EQ(cache().getKeyWithSpacesAndBorders("k", nullptr, nullptr, nullptr, region), "k_Region:0_0_32_8.5");
    // The region is the last argument but comes first in the key. The order is part of the key:
    // text put together in another order would not find the same entry.
    EXPECT_EQ(cache().getKeyWithSpacesAndBorders("k", size, spacing, border, region),
              "k_Region:0_0_32_8.5_FrameSize:16_16_Spaces:2_2_Border:1_0.5");
    EXPECT_EQ(cache().getKeyWithSpacesAndBorders("k"), "k");
}

TEST_F(BitmapFrontEndTest, AddGraphicReplacesWithoutDestroyingAndLookUpsFindIt) {
    auto first = stored("a");
    // Made directly, this graphic isn't cached yet, though it already carries the key that the
    // first one is stored under.
    auto second = make<VorGraphic>(std::string("a"), make<BitmapData>(3, 3, true, 0));
    EXPECT_EQ(cache().addGraphic(second), second);
    EXPECT_EQ(cache().get("a"), second);
    EXPECT_TRUE(cache().checkCache("a"));
    EXPECT_FALSE(cache().checkCache("b"));
    EXPECT_EQ(first->bitmap->get_width(), 2);  // not disposed
    EXPECT_EQ(cache().findKeyForBitmap(second->bitmap), "a");
    // The replaced graphic still holds its bitmap, but it has no entry any more, so the look-up
    // must not answer with its old key.
    EXPECT_EQ(cache().findKeyForBitmap(first->bitmap), std::nullopt);
}

TEST_F(BitmapFrontEndTest, RemovingByGraphicSparesANewerGraphicUnderTheSameKey) {
    auto old = stored("k");
    auto newer = stored("k");
    // The old graphic still carries the key k while the entry holds the newer one. Removal has to
    // compare the graphic as well as the key, or it would destroy the wrong picture.
    cache().remove(old);
    EXPECT_EQ(cache().get("k"), newer);
    EXPECT_EQ(newer->bitmap->get_width(), 2);
    cache().remove(newer);
    EXPECT_EQ(cache().get("k"), nullptr);
    // Removal destroys the graphic as well as its entry: the bitmap is disposed and the key
    // becomes null, even while the test still holds a reference.
    EXPECT_TRUE(newer->bitmap->disposed());
    EXPECT_EQ(newer->key, std::nullopt);
    // An absent key, a null key and a null graphic are accepted and do nothing.
    cache().removeByKey("absent");
    cache().removeByKey(std::nullopt);
    cache().remove(Ref<VorGraphic>());
}

TEST_F(BitmapFrontEndTest, SweepsKeepWhatTheirRulesProtect) {
    struct Case {
        bool persist;
        int useCount;
        bool destroyOnNoUse;
        bool survivesClearCache;
        bool survivesClearUnused;
    };
    // The second row tells the sweeps apart: with no uses and destroyOnNoUse false, clearCache()
    // removes it and clearUnused() spares it. The last row has a count of -1 and goes in both, so
    // a use means a count above zero, not merely a nonzero one.
    const Case cases[] = {
        {false, 0, true, false, false},  {false, 0, false, false, true}, {true, 0, true, true, true},
        {false, 1, true, true, true},    {false, -1, true, false, false},
    };
    // The graphics are stored again for the second sweep, since the first one has removed some of
    // them.
    for (bool unused : {false, true}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            auto g = stored("g" + std::to_string(i), cases[i].persist);
            g->_useCount = cases[i].useCount;
            g->_destroyOnNoUse = cases[i].destroyOnNoUse;
        }
        unused ? cache().clearUnused() : cache().clearCache();
        for (size_t i = 0; i < std::size(cases); ++i) {
            bool expected = unused ? cases[i].survivesClearUnused : cases[i].survivesClearCache;
            EXPECT_EQ(cache().checkCache("g" + std::to_string(i)), expected) << "case " << i << " unused " << unused;
        }
        // reset() takes the persistent graphic too, so the next round starts from an empty cache.
        cache().reset();
        EXPECT_EQ(cache().size(), 0u);
    }
}

TEST_F(BitmapFrontEndTest, RemoveIfNoUseNeedsExactlyZeroAndNoPersistence) {
    auto idle = stored("idle");
    auto kept = stored("kept", true);
    auto negative = stored("negative");
    // A count of -1 isn't zero, so removeIfNoUse() leaves this graphic alone, whereas both sweeps
    // above remove one with the same count.
    negative->_useCount = -1;
    for (auto& g : {idle, kept, negative}) cache().removeIfNoUse(g);
    EXPECT_FALSE(cache().checkCache("idle"));
    EXPECT_TRUE(cache().checkCache("kept"));
    EXPECT_TRUE(cache().checkCache("negative"));
}

TEST_F(BitmapFrontEndTest, AddDispatchesOnTheKindOfSource) {
    auto bmd = make<BitmapData>(4, 4, true, 0);
    auto g = cache().add(bmd);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->key, "pixels");
    EXPECT_EQ(cache().add(bmd), g);  // the graphic that already holds it
    EXPECT_EQ(cache().add(g), g);
    // The second argument asks for a new graphic with a bitmap of its own, so the source isn't
    // handed back as it is in the call before.
    auto copy = cache().add(g, true);
    EXPECT_NE(copy, g);
    EXPECT_NE(copy->bitmap, g->bitmap);
    // An asset that can't be found gives null, so a caller has to test the result before using it.
    EXPECT_EQ(cache().add("no/such/asset.png"), nullptr);
    // The colour enters the key as a signed 32-bit number, so 0xFFFFFFFF reads as -1.
    EXPECT_EQ(cache().create(16, 16, 0xFFFFFFFF)->key, "16x16:-1");
}

TEST_F(BitmapFrontEndTest, WhitePixelIsPersistentAndMadeAnewAfterReset) {
    auto white = cache().get_whitePixel();
    ASSERT_TRUE(white);
    EXPECT_EQ(cache().get_whitePixel(), white);
    auto graphic = cache().get("whitePixels");
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->persist);
    // An opaque white pixel at (9, 9) shows that the bitmap is at least 10 by 10, as reading
    // outside a bitmap gives 0.
    EXPECT_EQ(graphic->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
    EXPECT_EQ(white->get_parent(), graphic);
    cache().clearCache();
    EXPECT_EQ(cache().get("whitePixels"), graphic);
    // The front end keeps the white frame between calls, so reset() must drop that frame along
    // with its graphic. Otherwise get_whitePixel() would go on returning a frame whose parent has
    // left the cache.
    cache().reset();
    EXPECT_FALSE(cache().checkCache("whitePixels"));
    auto fresh = cache().get_whitePixel();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, white);
    EXPECT_EQ(fresh->get_parent(), cache().get("whitePixels"));
}

TEST_F(BitmapFrontEndTest, MaxTextureSizeWithoutContextIsTheDefault) {
    EXPECT_EQ(cache().get_maxTextureSize(), BitmapFrontEnd::kDefaultMaxTextureSize);
}

// The look-up by bitmap answers from an index kept beside the map; a seeded sweep of every way
// an entry or a cached graphic's bitmap changes (stored, stored again under a key taken or a
// second key, removed by key or by graphic, given another bitmap, the sweeps and reset, a
// record given back) holds it to a fresh walk of the entries after each change: the least key
// whose graphic holds that very bitmap. Bitmaps are shared between graphics, let go of and
// made anew (so a new one may take a freed one's address), and some graphics are given a
// bitmap while not cached, or have none when stored.
TEST_F(BitmapFrontEndTest, TheLookUpByBitmapIsAWalkOfTheEntries) {
    // The fixed seed lets a failing step be repeated with the same standard library. Another
    // library may map the numbers differently, as the algorithm of uniform_int_distribution isn't
    // laid down by the standard.
    std::mt19937 random(4711);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Six shared bitmaps against twelve keys, k0 to k11, make it common for one bitmap to sit
    // under several keys, which is where choosing the least key matters.
    std::vector<Ref<BitmapData>> bitmaps(6);
    for (auto& b : bitmaps) b = make<BitmapData>(2, 2, true, 0);
    std::vector<Ref<VorGraphic>> graphics;
    // One pick in five makes a bitmap that no other graphic holds yet; the others come from the
    // shared six.
    auto anyBitmap = [&]() -> Ref<BitmapData> {
        return pick(0, 4) == 0 ? make<BitmapData>(1, 1, true, 0) : bitmaps[static_cast<std::size_t>(pick(0, 5))];
    };
    auto anyKey = [&] { return "k" + std::to_string(pick(0, 11)); };
    auto anyGraphic = [&]() -> Ref<VorGraphic> {
        if (graphics.empty()) return nullptr;
        return graphics[static_cast<std::size_t>(pick(0, static_cast<int>(graphics.size()) - 1))];
    };
    // The reference answer uses no index. Keys compare as text, so k10 comes before k2, and the
    // least is kept whatever order the entries come in.
    auto walk = [&](const BitmapData* bitmap) -> std::optional<std::string> {
        std::optional<std::string> least;
        for (const auto& [key, graphic] : cache().entries())
            if (graphic && graphic->bitmap.get() == bitmap && (!least || key < *least)) least = key;
        return least;
    };
    for (int step = 0; step < 4000; ++step) {
        // The ranges set the weights out of sixteen: 0 to 3 store, 7 to 9 set a bitmap, 14 and 15
        // make a record, and the other deeds have one number each.
        const int deed = pick(0, 15);
        std::string did;
        if (deed <= 3) {
            did = "store";
            auto g = make<VorGraphic>(anyKey(), pick(0, 6) == 0 ? Ref<BitmapData>() : anyBitmap());
            cache().addGraphic(g);
            graphics.push_back(g);
        } else if (deed == 4) {
            did = "store under a second key";
            if (auto g = anyGraphic()) {
                // The graphic may still be cached under its former key, so its own key and that of
                // the older entry come apart. The look-up has to go by the key of the entry.
                g->key = anyKey();
                cache().addGraphic(g);
            }
        } else if (deed == 5) {
            did = "remove by key";
            cache().removeByKey(anyKey());
        } else if (deed == 6) {
            did = "remove by graphic";
            if (auto g = anyGraphic()) cache().remove(g);
        } else if (deed <= 9) {
            did = "set_bitmap";
            if (auto g = anyGraphic()) g->set_bitmap(anyBitmap());
        } else if (deed == 10) {
            did = "a bitmap let go of and another made";
            bitmaps[static_cast<std::size_t>(pick(0, 5))] = make<BitmapData>(2, 2, true, 0);
        } else if (deed == 11) {
            did = "a graphic let go of";
            // This drops the test's reference alone; a graphic that is still cached lives on
            // through its entry.
            if (!graphics.empty()) graphics.erase(graphics.begin() + pick(0, static_cast<int>(graphics.size()) - 1));
        } else if (deed == 12) {
            did = "uses and persistence";
            if (auto g = anyGraphic()) {
                // Uses and persistence change no entry by themselves, but they decide what the
                // later sweeps and give-backs take.
                g->_useCount = pick(0, 1);
                g->persist = pick(0, 3) == 0;
            }
        } else if (deed == 13) {
            const int sweep = pick(0, 9);
            did = sweep < 4 ? "clearCache" : sweep < 8 ? "clearUnused" : "reset";
            sweep < 4 ? cache().clearCache() : sweep < 8 ? cache().clearUnused() : cache().reset();
        } else {
            did = "a record given back";
            const std::size_t mark = cache().beginRecord();
            for (int n = pick(0, 3); n > 0; --n) {
                auto g = make<VorGraphic>(anyKey(), anyBitmap());
                cache().addGraphic(g);
                graphics.push_back(g);
            }
            const auto additions = cache().endRecord(mark);
            // Half of the records are ended without being given back, so additions that stay are
            // covered as well.
            if (pick(0, 1) == 0) cache().giveBack(additions);
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + did);
        // Asks for the shared bitmaps, those of graphics the test holds whether cached or not,
        // those in the entries, and a new one that must have no key. Holding them here keeps their
        // addresses from being reused during the comparison. Null bitmaps are skipped below.
        std::vector<Ref<BitmapData>> asked(bitmaps);
        for (const auto& g : graphics) asked.push_back(g->bitmap);
        for (const auto& [key, graphic] : cache().entries()) asked.push_back(graphic->bitmap);
        asked.push_back(make<BitmapData>(1, 1, true, 0));
        bool same = true;
        for (const auto& b : asked) {
            if (!b) continue;
            same = cache().findKeyForBitmap(b) == walk(b.get());
            if (!same) {
                ADD_FAILURE() << "the index answers " << cache().findKeyForBitmap(b).value_or("none") << ", the walk "
                              << walk(b.get()).value_or("none");
                break;
            }
        }
        // The first mismatch ends the run, since later steps would build on a state already known
        // to be wrong.
        if (!same) break;
        // Letting the oldest twenty go at 41 keeps the picks among recent graphics and allows
        // uncached ones to be freed.
        if (graphics.size() > 40) graphics.erase(graphics.begin(), graphics.begin() + 20);
    }
}

// A step given up gives back what it stored: when its element is left out, a graphic that came
// to the cache with it goes whatever uses it still count, unless persistent; otherwise, and for
// one cached before under another key, only when nothing uses it; what was stored before the
// record stays.
TEST_F(BitmapFrontEndTest, AStepGivenUpGivesBackWhatCameWithIt) {
    {
        const std::size_t mark = cache().beginRecord();
        auto used = stored("staying");
        used->_useCount = 1;
        auto idle = stored("idle");
        // With false, a use count of 1 protects the graphic, so just the idle one goes. The
        // default used further down removes a graphic in spite of its count.
        cache().giveBack(cache().endRecord(mark), false);
        EXPECT_TRUE(cache().checkCache("staying")) << "a widget that stays keeps its picture";
        EXPECT_FALSE(cache().checkCache("idle"));
        used->_useCount = 0;
    }
    auto before = stored("before");
    auto earlier = stored("earlier");
    earlier->_useCount = 1;
    const std::size_t mark = cache().beginRecord();
    auto used = stored("used");
    used->_useCount = 1;
    auto kept = stored("kept", true);
    auto idle = stored("idle");
    // The graphic was cached before the mark, so its count of 1 belongs to a user from before the
    // step. Storing it under a second key is an addition, yet that count must still protect it.
    earlier->key = "second";
    cache().addGraphic(earlier);
    const auto additions = cache().endRecord(mark);
    // The four are used, kept, idle and second; before and earlier were stored ahead of the mark.
    EXPECT_EQ(additions.size(), 4u);
    cache().giveBack(additions);
    EXPECT_TRUE(cache().checkCache("before"));
    EXPECT_FALSE(cache().checkCache("used"));
    EXPECT_TRUE(used->bitmap->disposed());
    EXPECT_TRUE(cache().checkCache("kept"));
    EXPECT_FALSE(cache().checkCache("idle"));
    EXPECT_TRUE(cache().checkCache("second")) << "a graphic in use from before the step stays";
    EXPECT_TRUE(cache().checkCache("earlier"));
}

// A graphic cached under a key that leaves the cache, or a cache that goes, tells nothing more:
// the graphic's list of where it is cached holds only what is.
TEST_F(BitmapFrontEndTest, AGraphicKnowsWhereItIsCached) {
    auto g = stored("a");
    g->key = "b";
    cache().addGraphic(g);
    // The list has one item for each cache and key, so a graphic stored under both a and b counts
    // twice. Replacing the entry under a then takes away that item alone.
    ASSERT_EQ(g->_cachedIn.size(), 2u);
    cache().addGraphic(make<VorGraphic>(std::string("a"), make<BitmapData>(1, 1, true, 0)));
    ASSERT_EQ(g->_cachedIn.size(), 1u);
    EXPECT_EQ(g->_cachedIn[0].key, "b");
    {
        // This cache goes at the end of the block with its entry c still in it. Its item must
        // leave the graphic's list then, or the set_bitmap() below would reach a cache that no
        // longer exists.
        auto other = make<BitmapFrontEnd>();
        g->key = "c";
        other->addGraphic(g);
        EXPECT_EQ(g->_cachedIn.size(), 2u);
    }
    ASSERT_EQ(g->_cachedIn.size(), 1u) << "a cache that goes leaves no word of itself";
    g->set_bitmap(make<BitmapData>(3, 3, true, 0));
    EXPECT_EQ(cache().findKeyForBitmap(g->bitmap), "b");
    cache().removeByKey("b");
    EXPECT_TRUE(g->_cachedIn.empty());
}

}  // namespace
