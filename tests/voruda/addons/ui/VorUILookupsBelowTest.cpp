#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIRegion.h"

using runtime::Ref;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIRegion;

namespace {

class VorUILookupsBelowTest : public testsupport::LayoutFixture {
protected:
    // The plain lookup: this layout's index, those of the layouts above, then those below,
    // breadth-first, each looked at afresh.
    static VorUI::WidgetRef plainLookup(VorUI& from, const std::string& key) {
        auto own = [&key](VorUI& ui) -> VorUI::WidgetRef {
            if (!ui._asset_index) return nullptr;
            const auto* found = ui._asset_index->find(key);
            return found ? *found : nullptr;
        };
        if (auto found = own(from)) return found;
        for (auto up = from.superIndex(); up; up = up->superIndex())
            if (auto found = own(*up)) return found;
        if (!from._asset_index || key.empty()) return nullptr;
        for (const auto& below : from.nestedLayouts())
            if (auto found = own(*below)) return found;
        return nullptr;
    }
};

// What a layout keeps of the names below it, against the plain lookup made afresh: a seeded
// sweep of trees of layouts that are made, destroyed and dropped, names added, given up,
// replaced and looked up from every layout between the changes.
TEST_F(VorUILookupsBelowTest, TheNamesKeptBelowALayoutMatchThePlainLookupStepByStep) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        std::vector<Ref<VorUI>> live{layout()};
        const std::vector<std::string> names{"a", "b", "c", "d", "e", ""};
        for (int stepNo = 0; stepNo < 150; ++stepNo) {
            const auto at = live[pick(live.size())];
            const std::string& name = names[pick(names.size())];
            switch (pick(9)) {
                case 0:
                    if (live.size() < 12) live.push_back(layout(at));
                    break;
                case 1:
                    if (at != live.front()) {
                        at->destroy();
                        std::erase(live, at);
                    }
                    break;
                case 2:
                    // Dropped without destroy: held only weakly above.
                    if (at != live.front()) {
                        std::erase(live, at);
                        std::erase(layouts, at);
                    }
                    break;
                case 3:
                    at->removeAsset(name, pick(2) == 0);
                    break;
                case 4:
                    at->replaceAsset(name, runtime::make<VorUIRegion>(0, 0, 2, 2));
                    break;
                case 5: {
                    // Moved under another layout that is not below it.
                    const auto to = live[pick(live.size())];
                    const auto below = at->nestedLayouts();
                    if (at != live.front() && to != at && std::find(below.begin(), below.end(), to) == below.end())
                        at->setSuperIndex(to);
                    break;
                }
                default:
                    at->addAsset(runtime::make<VorUIRegion>(0, 0, 1, 1), name);
                    break;
            }
            // Each step stands for an event: what it let go of leaves the names kept above when
            // it is freed, as the event ends.
            runtime::DeferredRelease::drain();
            for (const auto& from : live)
                for (const auto& key : names)
                    ASSERT_EQ(from->getAsset(key), plainLookup(*from, key))
                        << "seed " << seed << ", step " << stepNo << ", key \"" << key << "\"";
        }
    }
}

// Filling a page with names, each looked up from the layout above it as it comes: what the
// layout knows of the names below it grows with them, and is not made again each time.
TEST_F(VorUILookupsBelowTest, NamesGivenOneByOneBelowALayoutCostInProportion) {
    auto work = [this](int n) {
        auto root = layout();
        auto page = layout(root);
        root->getAsset("none");
        const auto start = VorUI::belowWork();
        for (int i = 0; i < n; ++i) {
            const std::string name = "w" + std::to_string(i);
            page->addAsset(runtime::make<VorUIRegion>(0, 0, 1, 1), name);
            EXPECT_TRUE(root->getAsset(name));
        }
        for (int i = 0; i < n; i += 2) page->removeAsset("w" + std::to_string(i), true);
        for (int i = 0; i < n; ++i) EXPECT_EQ(root->getAsset("w" + std::to_string(i)) != nullptr, i % 2 == 1);
        return VorUI::belowWork() - start;
    };
    const auto small = work(500), large = work(1000);
    EXPECT_LE(large, 2 * small + 8) << small << " then " << large;
}

}  // namespace
