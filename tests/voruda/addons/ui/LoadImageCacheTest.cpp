// The images a layout load reads, decoded once for the length of the load: what each request
// gets is the library's image as it stands, and a load of many buttons on one skin reads each
// image once.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/LoadImageCache.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using platform::display::BitmapData;
using runtime::Ref;
using voruda::addons::ui::LoadImageCache;
using voruda::addons::ui::U;

namespace {

class LoadImageCacheTest : public testsupport::LoaderFixture {
protected:
    static bool samePixels(const BitmapData& a, const BitmapData& b) {
        if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return false;
        for (int32_t y = 0; y < a.get_height(); ++y)
            for (int32_t x = 0; x < a.get_width(); ++x)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
        return true;
    }
};

// A seeded sweep of requests, nested loads, changes to what a request got, and images replaced
// in the library with its "change" announced, each request held against the library's image as
// it stands; the library is read only for an id not read since the outermost load began or the
// last change (or outside a load, every time).
TEST_F(LoadImageCacheTest, EveryRequestGetsTheLibrarysImageAndReadsItOncePerLoad) {
    const std::vector<std::string> ids = {"assets/gfx/a.png", "assets/gfx/b.png", "assets/gfx/c.png",
                                          "assets/gfx/missing.png"};
    std::mt19937 random(870);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto paint = [&](const std::string& id) {
        auto bitmap = runtime::make<BitmapData>(pick(1, 9), pick(1, 9), true, 0u);
        for (int32_t y = 0; y < bitmap->get_height(); ++y)
            for (int32_t x = 0; x < bitmap->get_width(); ++x) bitmap->setPixel32(x, y, static_cast<uint32_t>(random()));
        layouts->extra[id] = bitmap;
    };
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) paint(ids[i]);

    std::vector<std::unique_ptr<LoadImageCache::Scope>> scopes;
    std::set<std::string> readThisLoad;
    Ref<BitmapData> last;
    int requests = 0, kept = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int what = pick(0, 9);
        if (what <= 4) {
            const std::string& id = ids[static_cast<std::size_t>(pick(0, 3))];
            const bool expectRead = scopes.empty() || !readThisLoad.count(id);
            const uint64_t reads = LoadImageCache::libraryReads();
            auto got = U::getBmp(runtime::Value(id));
            ASSERT_EQ(LoadImageCache::libraryReads() - reads, expectRead ? 1u : 0u) << id;
            auto truth = layouts->extra.find(id);
            if (truth == layouts->extra.end()) {
                ASSERT_FALSE(got) << id;
                continue;
            }
            ASSERT_TRUE(got) << id;
            ASSERT_TRUE(samePixels(*got, *truth->second)) << id;
            if (!scopes.empty()) readThisLoad.insert(id);
            last = got;
            ++requests;
            kept += expectRead ? 0 : 1;
        } else if (what == 5 && last) {
            // The caller draws into what it got, or lets it go.
            if (pick(0, 1))
                last->fillRect(platform::geom::Rectangle(0, 0, 2, 2), static_cast<uint32_t>(random()));
            else
                last->dispose();
            last = nullptr;
        } else if (what == 6 && scopes.size() < 3) {
            scopes.push_back(std::make_unique<LoadImageCache::Scope>());
        } else if (what == 7 && !scopes.empty()) {
            scopes.pop_back();
            if (scopes.empty()) {
                readThisLoad.clear();
                ASSERT_EQ(LoadImageCache::kept(), 0u);
            }
        } else if (what == 8) {
            paint(ids[static_cast<std::size_t>(pick(0, 2))]);
            platform::events::Event change("change");
            platform::assets::Assets::dispatchEvent(change);
            readThisLoad.clear();
        }
    }
    scopes.clear();
    EXPECT_EQ(LoadImageCache::kept(), 0u);
    EXPECT_FALSE(LoadImageCache::active());
    // The sweep reached both sides: requests answered from the library and from what was kept.
    EXPECT_GT(kept, 20);
    EXPECT_GT(requests - kept, 20);
}

// Forty buttons on one three-image skin, with the bitmap cache emptied between their loads as a
// reload after it was cleared would: each image is read once, and none is kept once the load is
// over.
TEST_F(LoadImageCacheTest, ALoadOfManyButtonsOnOneSkinReadsEachImageOnce) {
    image("up", 24, 24, 0xFF204060u);
    image("over", 24, 24, 0xFF406080u);
    image("down", 24, 24, 0xFF6080A0u);
    std::string text = "<data><definition name='skin' width='80' height='20'>"
                       "<graphic name='up' image='up' slice9='6,6,18,18'/>"
                       "<graphic name='over' image='over' slice9='6,6,18,18'/>"
                       "<graphic name='down' image='down' slice9='6,6,18,18'/></definition>";
    for (int i = 0; i < 40; ++i)
        text += "<button id='b" + std::to_string(i) + "' use_def='skin' label='B" + std::to_string(i) + "' width='" +
                std::to_string(60 + i % 4 * 10) + "'><text size='" + std::to_string(8 + i % 3) + "'/></button>";
    voruda::VorG::bitmap->clearCache();
    const uint64_t reads = LoadImageCache::libraryReads();
    auto layout = runtime::make<voruda::addons::ui::VorUI>(nullptr, screen);
    layout->load(element(text + "</data>"));
    EXPECT_EQ(LoadImageCache::libraryReads() - reads, 3u);
    EXPECT_EQ(LoadImageCache::kept(), 0u);
    for (int i = 0; i < 40; ++i) {
        auto button = std::dynamic_pointer_cast<voruda::addons::ui::VorUIButton>(layout->getAsset("b" + std::to_string(i)));
        ASSERT_TRUE(button && button->graphic && button->graphic->bitmap) << i;
        EXPECT_EQ(button->get_width(), 60 + i % 4 * 10) << i;
        // The up frame's middle is the up image's colour.
        EXPECT_EQ(button->graphic->bitmap->getPixel32(30, 10), 0xFF204060u) << i;
    }
    layout->destroy();
}

}  // namespace
