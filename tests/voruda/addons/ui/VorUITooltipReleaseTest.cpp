// Tooltips live as long as the widgets they were given for: a layout takes out what it
// registered with its screen's manager when it is destroyed, entries and proxy buttons alike,
// and the manager drops an entry (and its proxy) whose widget has gone.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/AnonObject.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "tests/support/Cost.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using runtime::Ref;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUITooltipManager;

namespace {

// Regions with tooltips, a plain region, a check box (hovered through its button) and a
// nested layout with a tooltip of its own: every way a layout registers one.
std::string tooltipReleaseLayout(int regions) {
    std::string text = "<data>";
    for (int i = 0; i < regions; ++i)
        text += "<region id='r" + std::to_string(i) + "' x='" + std::to_string(i * 8) +
                "' width='6' height='6'><tooltip text='tip " + std::to_string(i) + "'/></region>";
    text += "<region id='plain' width='4' height='4'/>";
    text += "<checkbox id='check'><tooltip text='check'/></checkbox>";
    text += "<layout name='inner'><region id='deep' width='5' height='5'><tooltip text='deep'/></region></layout>";
    return text + "</data>";
}
constexpr int kTooltipReleaseRegions = 4;
// The regions, the check box's button and the nested region.
constexpr std::size_t kTooltipReleaseLive = kTooltipReleaseRegions + 2;

class VorUITooltipReleaseTest : public testsupport::LoaderFixture {
protected:
    // Destroys the layout and resets what the layout fuzz target resets after each input.
    void destroyAndReset(VorUI& layout) {
        layout.destroy();
        // What the recording screen keeps of each load is the fixture's, not the layout's.
        screen->events.clear();
        screen->senders.clear();
        if (testsupport::gameLog()) testsupport::gameLog()->clear();
        voruda::addons::ui::U::reset();
        voruda::addons::ui::VorUIAssets::reset();
        voruda::addons::ui::VorUI9SliceSprite::reset();
        if (voruda::VorG::bitmap) voruda::VorG::bitmap->clearCache();
    }
    static std::size_t members(const voruda::VorState& owner) { return static_cast<std::size_t>(owner.length); }
    // Every entry is for a widget of the screen's layout as it stands, each once, and the
    // screen holds a proxy for each entry that needs one and no other.
    void expectEntriesOfTheLiveLayout(voruda::VorState& owner, VorUITooltipManager& manager, VorUI& layout,
                                      std::size_t proxiesBefore) {
        ASSERT_EQ(manager.list.size(), kTooltipReleaseLive);
        std::set<const void*> things;
        std::size_t proxies = 0;
        for (const auto& entry : manager.list) {
            ASSERT_TRUE(entry);
            if (auto obj = entry->get_obj()) {
                ++proxies;
                things.insert(dynamic_cast<const void*>(obj.get()));
                EXPECT_GE(owner.indexOf(std::dynamic_pointer_cast<voruda::VorBasic>(entry->get_btn())), 0)
                    << "its proxy is on the screen";
            } else {
                things.insert(dynamic_cast<const void*>(entry->get_btn().get()));
            }
        }
        EXPECT_EQ(things.size(), kTooltipReleaseLive) << "one entry a widget";
        for (int i = 0; i < kTooltipReleaseRegions; ++i) {
            auto widget = layout.getAsset("r" + std::to_string(i));
            ASSERT_TRUE(widget);
            EXPECT_TRUE(things.count(dynamic_cast<const void*>(widget.get()))) << "r" << i;
        }
        EXPECT_EQ(proxies, kTooltipReleaseRegions + 1u);
        EXPECT_EQ(members(owner), proxiesBefore + proxies) << "no proxy of a layout gone stays on the screen";
    }
};

TEST_F(VorUITooltipReleaseTest, AStateReloadedAHundredTimesKeepsOneEntryAWidgetThatLives) {
    layouts->layouts["assets/xml/tips.xml"] = tooltipReleaseLayout(kTooltipReleaseRegions);
    auto state = show(runtime::make<testsupport::RecordingUIScreen>());
    state->_xml_id = "tips";
    state->reloadUI();
    step();
    const std::size_t before = members(*state) - (kTooltipReleaseRegions + 1);
    for (int i = 0; i < 100; ++i) {
        state->reloadUI();
        step();
    }
    expectEntriesOfTheLiveLayout(*state, *state->tooltips, *state->_ui, before);
}

TEST_F(VorUITooltipReleaseTest, ASubStateReloadedAHundredTimesKeepsOneEntryAWidgetThatLives) {
    layouts->layouts["assets/xml/tips.xml"] = tooltipReleaseLayout(kTooltipReleaseRegions);
    auto popup = runtime::make<testsupport::RecordingUIPopup>();
    popup->_xml_id = "tips";
    screen->openSubState(popup);
    step();
    step();
    ASSERT_TRUE(popup->tooltips);
    const std::size_t before = members(*popup) - (kTooltipReleaseRegions + 1);
    for (int i = 0; i < 100; ++i) {
        popup->reloadUI();
        step();
    }
    expectEntriesOfTheLiveLayout(*popup, *popup->tooltips, *popup->_ui, before);
    screen->closeSubState();
    step();
}

// A widget that goes otherwise than with its layout: its entry and its proxy go at the
// manager's next step; one that lives keeps both.
TEST_F(VorUITooltipReleaseTest, AProxyWhoseWidgetHasGoneLeavesTheScreen) {
    auto& manager = *screen->tooltips;
    auto record = [] {
        auto data = runtime::make<runtime::AnonObject>();
        data->set("title", runtime::Value("t"));
        return data;
    };
    auto kept = runtime::make<VorUIRegion>(0, 0, 10, 10);
    auto dropped = runtime::make<VorUIRegion>(20, 0, 10, 10);
    const std::size_t before = members(*screen);
    manager.add(kept, record());
    manager.add(dropped, record());
    ASSERT_EQ(manager.list.size(), 2u);
    ASSERT_EQ(members(*screen), before + 2);
    auto droppedProxy = std::dynamic_pointer_cast<voruda::VorBasic>(manager.list[1]->get_btn());

    dropped = nullptr;
    step();
    ASSERT_EQ(manager.list.size(), 1u);
    EXPECT_EQ(manager.list[0]->get_obj(), kept);
    EXPECT_EQ(members(*screen), before + 1);
    EXPECT_LT(screen->indexOf(droppedProxy), 0);
    EXPECT_FALSE(droppedProxy->exists) << "destroyed";

    // A widget the layout takes out and destroys goes the same way.
    ui->load(element("<data><region id='gone' width='6' height='6'><tooltip text='gone'/></region></data>"));
    ASSERT_EQ(manager.list.size(), 2u);
    ui->removeAsset("gone");
    step();
    ASSERT_EQ(manager.list.size(), 1u);
    EXPECT_EQ(members(*screen), before + 1);

    // Removing by hand takes the proxy too.
    manager.remove(kept);
    EXPECT_TRUE(manager.list.empty());
    EXPECT_EQ(members(*screen), before);
}

// The showing tooltip stays on its entry while entries in front of it go, and is hidden when
// its own goes.
TEST_F(VorUITooltipReleaseTest, TakingEntriesOutKeepsTheShowingOne) {
    auto& manager = *screen->tooltips;
    std::vector<Ref<VorUIRegion>> regions;
    for (int i = 0; i < 4; ++i) {
        regions.push_back(runtime::make<VorUIRegion>(i * 20, 0, 10, 10));
        auto data = runtime::make<runtime::AnonObject>();
        data->set("title", runtime::Value("t" + std::to_string(i)));
        manager.add(regions.back(), data);
    }
    manager.showTooltipFor(regions[2]);
    ASSERT_EQ(manager.current, 2);
    manager.removeAll({regions[0]});
    EXPECT_EQ(manager.current, 1);
    EXPECT_EQ(manager.list[1]->get_obj(), regions[2]);
    regions[3] = nullptr;
    manager.removeAll({});
    EXPECT_EQ(manager.current, 1);
    EXPECT_EQ(manager.list.size(), 2u);
    manager.removeAll({regions[2], regions[1]});
    EXPECT_EQ(manager.current, -1);
    EXPECT_TRUE(manager.list.empty());
    EXPECT_FALSE(manager.tooltip->visible);
}

// What the layout fuzz target does with each input, one tooltip input replayed: its tooltips
// leave nothing behind, so the live heap grows no more than with the same input without them
// (under AddressSanitizer, which counts it).
TEST_F(VorUITooltipReleaseTest, ReplayingOneTooltipInputKeepsNoMoreThanTheSameWithoutTooltips) {
    const std::string withTooltips =
        "<data><region id='a' width='20' height='8'><tooltip text='A'><title text='T'/>"
        "<body text='B'/></tooltip></region><checkbox id='c'><tooltip text='C'/></checkbox>"
        "<probe id='p' w='3' h='3'><tooltip text='P'/></probe></data>";
    const std::string without = "<data><region id='a' width='20' height='8'/><checkbox id='c'/>"
                                "<probe id='p' w='3' h='3'/></data>";
    auto replay = [&](const std::string& input, int times) {
        for (int i = 0; i < times; ++i) {
            auto layout = runtime::make<VorUI>(nullptr, screen);
            try {
                layout->load(element(input));
                layout->update(voruda::VorG::elapsed);
                layout->draw();
            } catch (const runtime::Exception&) {
            }
            destroyAndReset(*layout);
        }
    };
    constexpr int kReplays = 200;
    replay(withTooltips, 20);  // caches and pools settle
    replay(without, 20);
    const std::size_t before = members(*screen);
    auto plain = testsupport::Cost::of([&] { replay(without, kReplays); });
    auto tipped = testsupport::Cost::of([&] { replay(withTooltips, kReplays); });
    EXPECT_TRUE(screen->tooltips->list.empty());
    EXPECT_EQ(members(*screen), before);
    if (!plain.keptBytes || !tipped.keptBytes) GTEST_SKIP() << "the heap is not watched in this build";
    // A tooltip kept costs kilobytes; one released leaves at most a few bytes a replay.
    EXPECT_LT(*tipped.keptBytes, *plain.keptBytes + kReplays * 64)
        << "bytes kept: " << *tipped.keptBytes << " with tooltips, " << *plain.keptBytes << " without";
}

// A screen that loads and destroys a layout with tooltips again and again, each drawn as a frame
// draws it (the cameras' draw stacks cleared before and rendered after), keeps no more after
// 2N loads than after N: nothing of a layout gone stays, tooltips or otherwise (under
// AddressSanitizer, which counts the live heap).
TEST_F(VorUITooltipReleaseTest, ALayoutLoadedAndDestroyedTwiceAsOftenKeepsNoMore) {
    const std::string input =
        "<data><default id='tooltip' background='0xFF224466' border='2' pad_all='3'><title size='10'/></default>"
        "<region id='a' x='20' y='30' width='40' height='10'><tooltip text='Only text'/></region>"
        "<region id='b' width='10' height='10'><tooltip text='T' pad_left='10'><title text='Child'/>"
        "<body text='B' width='50%'/><anchor x='left' y='bottom' x-flush='right' y-flush='top'/></tooltip></region>"
        "<checkbox id='c'><tooltip text='C'/></checkbox><region id='plain' width='4' height='4'/></data>";
    auto& cameras = *voruda::VorG::cameras;
    auto loadAndDestroy = [&](int times) {
        for (int i = 0; i < times; ++i) {
            auto layout = runtime::make<VorUI>(nullptr, screen);
            layout->load(element(input));
            layout->update(voruda::VorG::elapsed);
            cameras.lock();
            layout->draw();
            cameras.render();
            cameras.unlock();
            destroyAndReset(*layout);
        }
    };
    constexpr int kLoads = 60;
    loadAndDestroy(10);  // caches and pools settle
    const std::size_t members = static_cast<std::size_t>(screen->length);
    auto first = testsupport::Cost::of([&] { loadAndDestroy(kLoads); });
    auto second = testsupport::Cost::of([&] { loadAndDestroy(kLoads); });
    EXPECT_TRUE(screen->tooltips->list.empty());
    EXPECT_EQ(static_cast<std::size_t>(screen->length), members);
    if (!first.keptBytes || !second.keptBytes) GTEST_SKIP() << "the heap is not watched in this build";
    // Kept state of one load costs hundreds of bytes; the second N may keep a few bytes a load.
    EXPECT_LT(*first.keptBytes + *second.keptBytes, kLoads * 16)
        << "bytes kept: " << *first.keptBytes << " by the first " << kLoads << " loads, " << *second.keptBytes
        << " by the next";
}

}  // namespace

namespace {

class VorUITooltipOwnershipTest : public VorUITooltipReleaseTest {
protected:
    // n nested layouts, each a region with a tooltip.
    static std::string nestedTooltipLayouts(int n) {
        std::string text = "<data>";
        for (int i = 0; i < n; ++i)
            text += "<layout name='n" + std::to_string(i) + "'><region id='r' width='5' height='5'><tooltip text='t" +
                    std::to_string(i) + "'/></region></layout>";
        return text + "</data>";
    }
    static constexpr const char* kTippedButton =
        "<data><button id='b' x='100' y='100' width='60' height='20' label='B'><tooltip text='layout tip'/></button>"
        "<region id='stay' x='300' y='10' width='6' height='6'><tooltip text='stays'/></region></data>";
    static Ref<runtime::AnonObject> gameRecord() {
        auto data = runtime::make<runtime::AnonObject>();
        data->set("title", runtime::Value("the game's"));
        return data;
    }
};

// A button whose click takes it out of its layout and destroys it leaves the manager with it:
// with the pointer resting where it was, no tooltip shows, however long it rests.
TEST_F(VorUITooltipOwnershipTest, AButtonItsOwnClickDestroysTakesItsTooltipWithIt) {
    const std::vector<std::pair<std::string, std::function<void(VorUI&)>>> removals = {
        {"removeAsset", [](VorUI& layout) { layout.removeAsset("b"); }},
        {"replaceAsset", [](VorUI& layout) {
             layout.replaceAsset("b", runtime::make<VorUIRegion>(0, 0, 60, 20));
         }},
    };
    for (const auto& [name, removal] : removals) {
        SCOPED_TRACE(name);
        auto& manager = *screen->tooltips;
        manager.clear();
        auto layout = runtime::make<VorUI>(nullptr, screen);
        screen->add(layout);
        layout->load(element(kTippedButton));
        auto button = std::dynamic_pointer_cast<voruda::addons::ui::VorUIButton>(layout->getAsset("b"));
        ASSERT_TRUE(button);
        ASSERT_NE(manager.findThing(button), -1);
        int clicks = 0;
        button->onUp->callback = runtime::Function::make([held = layout.get(), &removal, &clicks](const runtime::Values&) {
            ++clicks;
            removal(*held);
            return runtime::Value();
        });
        button = nullptr;
        const std::size_t shownBefore = screen->shownTooltips.size();
        pointer(110, 105);
        step();
        press(110, 105);
        step();
        release(110, 105);
        step();
        ASSERT_EQ(clicks, 1);
        EXPECT_FALSE(std::dynamic_pointer_cast<voruda::addons::ui::VorUIButton>(layout->getAsset("b", false)));
        for (int i = 0; i < 30; ++i) step();
        EXPECT_EQ(manager.list.size(), 1u) << "the region's entry alone";
        EXPECT_FALSE(manager.isVisible());
        EXPECT_EQ(screen->shownTooltips.size(), shownBefore) << "a tooltip showed over nothing";
        pointer(400, 250);
        step();
        screen->remove(layout, true);
        layout->destroy();
    }
}

// What a layout gives back is no longer the layout's: the tooltip the game then gives the widget
// survives the layout's destroy, and the layout still takes out what it owns.
TEST_F(VorUITooltipOwnershipTest, DestroyingALayoutLeavesTheTooltipsOfWidgetsItGaveBack) {
    const std::vector<std::pair<std::string, std::function<VorUI::WidgetRef(VorUI&)>>> givings = {
        {"replaceAsset keeping the old one",
         [](VorUI& layout) {
             return layout.replaceAsset("b", runtime::make<VorUIRegion>(0, 0, 60, 20), true, true, false);
         }},
        {"removeAsset without destroy", [](VorUI& layout) { return layout.removeAsset("b", false); }},
    };
    for (const auto& [name, giveBack] : givings) {
        SCOPED_TRACE(name);
        auto& manager = *screen->tooltips;
        manager.clear();
        auto layout = runtime::make<VorUI>(nullptr, screen);
        layout->load(element(kTippedButton));
        auto widget = giveBack(*layout);
        auto given = std::dynamic_pointer_cast<voruda::addons::ui::VorUIButton>(widget);
        ASSERT_TRUE(given);
        screen->add(given);
        manager.add(given, gameRecord());
        layout->destroy();
        const int32_t at = manager.findThing(given);
        ASSERT_NE(at, -1) << "the game's tooltip was taken out with the layout";
        EXPECT_EQ(manager.list[static_cast<std::size_t>(at)]->data->get("title").asString(), "the game's");
        EXPECT_EQ(manager.list.size(), 1u) << "the layout's own region left";
        screen->remove(given, true);
        manager.remove(given);
    }
}

// Destroying a layout of n nested layouts, each with a tooltip, reads the manager's entries in
// proportion to n: 2n cost about twice n's, not four times.
TEST_F(VorUITooltipOwnershipTest, DestroyingNestedLayoutsCostsTheirNumberNotItsSquare) {
    auto& manager = *screen->tooltips;
    auto readsFor = [&](int n) {
        manager.clear();
        auto layout = runtime::make<VorUI>(nullptr, screen);
        layout->load(element(nestedTooltipLayouts(n)));
        EXPECT_EQ(manager.list.size(), static_cast<std::size_t>(n));
        const std::size_t before = manager.entriesRead();
        layout->destroy();
        EXPECT_TRUE(manager.list.empty());
        return manager.entriesRead() - before;
    };
    const std::size_t small = readsFor(150), large = readsFor(300);
    EXPECT_GT(small, 0u);
    EXPECT_LE(double(large), 2.2 * double(small)) << small << " entries read for 150 layouts, " << large << " for 300";
}

// The same destroy's real work grows as the layouts do: the screen's member index entries the
// proxies' removals move (a removal from the front of the screen moves every member behind it)
// and the stage's listener entries the buttons' removals search and move.
TEST_F(VorUITooltipOwnershipTest, DestroyingNestedLayoutsMovesAndSearchesInProportion) {
    auto root = platform::Lib::get_current();
    auto stage = root ? root->get_stage() : nullptr;
    ASSERT_TRUE(stage);
    auto& manager = *screen->tooltips;
    struct Work {
        uint64_t members = 0, listeners = 0;
    };
    auto workFor = [&](int n) {
        manager.clear();
        auto layout = runtime::make<VorUI>(nullptr, screen);
        layout->load(element(nestedTooltipLayouts(n)));
        screen->add(layout);
        EXPECT_EQ(manager.list.size(), static_cast<std::size_t>(n));
        EXPECT_GE(members(*screen), static_cast<std::size_t>(n));
        const Work before{screen->indexWork(), stage->listWork()};
        screen->remove(layout, true);
        layout->destroy();
        EXPECT_TRUE(manager.list.empty());
        return Work{screen->indexWork() - before.members, stage->listWork() - before.listeners};
    };
    const Work small = workFor(150), large = workFor(300);
    EXPECT_GT(small.members, 0u);
    EXPECT_GT(small.listeners, 0u);
    EXPECT_LE(double(large.members), 2.2 * double(small.members))
        << small.members << " member entries moved for 150 layouts, " << large.members << " for 300";
    EXPECT_LE(double(large.listeners), 2.2 * double(small.listeners))
        << small.listeners << " listener entries visited for 150 layouts, " << large.listeners << " for 300";
}

}  // namespace
