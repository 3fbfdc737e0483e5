// The tooltip manager's index against the plain list: a seeded sweep of registrations,
// removals, widgets dropped and layouts loaded and destroyed, after every step the entries in
// the order a plain list kept step by step would hold them, each find as a walk of the list
// answers it, and the proxies on the screen in the entries' order. And what registering costs:
// the entries read grow with the number of tooltips, not with its square.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/LoaderFixture.h"
#include "voruda/VorBasic.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUITooltip.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"

using runtime::Ref;
using voruda::VorObject;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUITooltipEntry;
using voruda::addons::ui::VorUITooltipManager;
using voruda::addons::ui::interfaces::IVorUIButton;

namespace {

template <class T>
const void* identityOf(const T* p) {
    return p ? dynamic_cast<const void*>(p) : nullptr;
}

Ref<VorUIButton> blankButton() { return runtime::make<VorUIButton>(0, 0, std::string(), nullptr, false, true); }

Ref<runtime::AnonObject> tooltipRecord(const std::string& title) {
    auto data = runtime::make<runtime::AnonObject>();
    data->set("title", runtime::Value(title));
    return data;
}

// One entry as the plain list keeps it: for an object or for a button registered directly, each
// held weakly, as the manager does.
struct PlainEntry {
    runtime::WeakRef<VorObject> object;
    const void* button = nullptr;
    runtime::WeakRef<VorObject> buttonHeld;
    bool forObject = false;
    std::string title;

    bool sameObject(const runtime::WeakRef<VorObject>& other) const {
        return !object.owner_before(other) && !other.owner_before(object);
    }
};

// The manager's list as a plain list keeps it: every find a walk from the front, every entry of
// a widget that has gone taken out where the manager sweeps.
class PlainTooltipList {
public:
    int32_t find(const Ref<VorObject>& thing) const {
        auto button = std::dynamic_pointer_cast<IVorUIButton>(thing);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& e = entries[i];
            if (button ? (!e.forObject && e.button == identityOf(button.get()))
                       : (e.forObject && e.object.lock() == thing))
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    void add(const Ref<VorObject>& thing, const std::string& title) {
        const int32_t at = find(thing);
        if (at != -1) {
            entries[static_cast<std::size_t>(at)].title = title;
            return;
        }
        PlainEntry e;
        e.title = title;
        if (auto button = std::dynamic_pointer_cast<IVorUIButton>(thing)) {
            e.button = identityOf(button.get());
            e.buttonHeld = thing;
        } else {
            e.object = thing;
            e.forObject = true;
        }
        entries.push_back(e);
    }
    void remove(const Ref<VorObject>& thing) {
        const int32_t at = find(thing);
        if (at != -1) entries.erase(entries.begin() + at);
    }
    // What removeAll and each update take out: the things given, and every entry whose widget
    // has gone.
    void sweep(const std::vector<Ref<VorObject>>& things = {}) {
        std::vector<PlainEntry> kept;
        for (const auto& e : entries) {
            if (e.forObject ? e.object.expired() : e.buttonHeld.expired()) continue;
            bool given = false;
            for (const auto& thing : things) {
                auto button = std::dynamic_pointer_cast<IVorUIButton>(thing);
                if (e.forObject ? (!button && e.object.lock() == thing)
                                : (button && e.button == identityOf(button.get())))
                    given = true;
            }
            if (!given) kept.push_back(e);
        }
        entries = std::move(kept);
    }

    std::vector<PlainEntry> entries;
};

// The finds as the manager answered them before it kept an index: walks of its list.
int32_t walkedFindObj(const VorUITooltipManager& manager, const Ref<VorObject>& object) {
    for (std::size_t i = 0; i < manager.list.size(); ++i)
        if (manager.list[i] && manager.list[i]->get_obj() == object) return static_cast<int32_t>(i);
    return -1;
}
int32_t walkedFindBtn(const VorUITooltipManager& manager, const void* button) {
    for (std::size_t i = 0; i < manager.list.size(); ++i)
        if (manager.list[i] && identityOf(manager.list[i]->get_btn().get()) == button) return static_cast<int32_t>(i);
    return -1;
}

class VorUITooltipIndexTest : public testsupport::LoaderFixture {
protected:
    // The manager's entries against the plain list, the finds of every thing held against walks
    // of the manager's list, and the proxies on the screen against the entries.
    void expectLikeThePlainList(const VorUITooltipManager& manager, const PlainTooltipList& plain,
                                const std::vector<Ref<VorObject>>& held, int32_t membersBefore,
                                const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(manager.list.size(), plain.entries.size());
        std::vector<const void*> proxies;
        for (std::size_t i = 0; i < plain.entries.size(); ++i) {
            const auto& entry = manager.list[i];
            const auto& want = plain.entries[i];
            ASSERT_TRUE(entry);
            ASSERT_EQ(entry->forObject, want.forObject) << "entry " << i;
            if (want.forObject) {
                EXPECT_TRUE(want.sameObject(entry->obj)) << "entry " << i;
                proxies.push_back(identityOf(entry->get_btn().get()));
            } else {
                EXPECT_EQ(identityOf(entry->get_btn().get()), want.button) << "entry " << i;
            }
            EXPECT_EQ(entry->data->get("title").asString(), want.title) << "entry " << i;
        }
        for (const auto& thing : held) {
            auto button = std::dynamic_pointer_cast<IVorUIButton>(thing);
            const int32_t byObject = walkedFindObj(manager, thing);
            const int32_t byButton = button ? walkedFindBtn(manager, identityOf(button.get())) : -1;
            EXPECT_EQ(manager.findObj(thing), byObject);
            if (button) {
                EXPECT_EQ(manager.findBtn(button), byButton);
            }
            int32_t either = byObject;
            if (byButton != -1 && (either == -1 || byButton < either)) either = byButton;
            EXPECT_EQ(manager.findThing(thing), either);
            EXPECT_EQ(manager.findThing(thing), plain.find(thing));
        }
        // The proxies stand on the screen in the order of their entries, and no other does.
        std::vector<const void*> onScreen;
        for (const auto& member : *screen->members) {
            if (!member) continue;
            const void* id = identityOf(member.get());
            for (const void* proxy : proxies)
                if (proxy == id) onScreen.push_back(id);
        }
        EXPECT_EQ(onScreen, proxies);
        // Beside them only the tooltip, while one shows (a step may find the pointer over one).
        const int32_t showing = screen->indexOf(std::static_pointer_cast<voruda::VorBasic>(manager.tooltip)) >= 0 ? 1 : 0;
        EXPECT_EQ(screen->length, membersBefore + static_cast<int32_t>(proxies.size()) + showing)
            << "a proxy of an entry gone stays on the screen";
    }

    // After one entry's removal every find reads at most two entries: the index followed the
    // entries that moved up, so none is found stale and no find walks the list. Run before the
    // comparison, whose finds would make a stale index again.
    void expectFindsReadAtMostTwo(const VorUITooltipManager& manager, const std::vector<Ref<VorObject>>& held,
                                  const std::string& step) {
        SCOPED_TRACE(step);
        for (const auto& thing : held) {
            auto reads = [&manager](auto find) {
                const std::size_t before = manager.entriesRead();
                find();
                return manager.entriesRead() - before;
            };
            EXPECT_LE(reads([&] { manager.findObj(thing); }), 2u) << "a find after a removal walked the list";
            if (auto button = std::dynamic_pointer_cast<IVorUIButton>(thing)) {
                EXPECT_LE(reads([&] { manager.findBtn(button); }), 2u) << "a find after a removal walked the list";
            }
        }
    }

    // A layout of regions with tooltips, registered in document order.
    Ref<VorUI> loadTooltipLayout(int32_t regions, int32_t serial, std::vector<Ref<VorObject>>& made) {
        std::string text = "<data>";
        for (int32_t i = 0; i < regions; ++i)
            text += "<region id='r" + std::to_string(i) + "' width='7' height='5'><tooltip text='L" +
                    std::to_string(serial) + "." + std::to_string(i) + "'/></region>";
        auto layout = runtime::make<VorUI>(nullptr, screen);
        layout->load(element(text + "</data>"));
        for (int32_t i = 0; i < regions; ++i)
            made.push_back(std::dynamic_pointer_cast<VorObject>(layout->getAsset("r" + std::to_string(i))));
        return layout;
    }
};

TEST_F(VorUITooltipIndexTest, ASeededSweepKeepsTheEntriesOfThePlainList) {
    for (uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto& manager = *screen->tooltips;
        manager.clear();
        const int32_t membersBefore = screen->length;
        std::mt19937 random(seed);
        auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
        PlainTooltipList plain;
        std::vector<Ref<VorObject>> held;
        struct Layout {
            Ref<VorUI> ui;
            std::vector<Ref<VorObject>> regions;
        };
        std::vector<Layout> layouts;
        int32_t serial = 0;
        auto allHeld = [&] {
            std::vector<Ref<VorObject>> all = held;
            for (const auto& l : layouts) all.insert(all.end(), l.regions.begin(), l.regions.end());
            return all;
        };
        auto addBoth = [&](const Ref<VorObject>& thing, const std::string& title) {
            manager.add(thing, tooltipRecord(title));
            plain.add(thing, title);
        };
        for (int32_t step = 0; step < 160; ++step) {
            std::string what;
            const std::size_t op = pick(12);
            if (op <= 2 || held.empty()) {
                // A new thing (one of three a button), at once registered.
                Ref<VorObject> thing;
                if (pick(3) == 0)
                    thing = blankButton();
                else
                    thing = runtime::make<VorUIRegion>(double(pick(400)), double(pick(200)), 7, 5);
                held.push_back(thing);
                addBoth(thing, "t" + std::to_string(step));
                what = "add new";
            } else if (op <= 4) {
                // A thing held registered again, or for the first time after its removal.
                addBoth(held[pick(held.size())], "again" + std::to_string(step));
                what = "add again";
            } else if (op <= 6) {
                auto thing = held[pick(held.size())];
                manager.remove(thing);
                plain.remove(thing);
                what = "remove";
                expectFindsReadAtMostTwo(manager, allHeld(), "step " + std::to_string(step) + ": " + what);
            } else if (op == 7) {
                // Dropped: its entry goes at the manager's next step.
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(pick(held.size())));
                this->step();
                plain.sweep();
                what = "drop and step";
            } else if (op == 8) {
                std::vector<Ref<VorObject>> some;
                for (const auto& thing : held)
                    if (pick(3) == 0) some.push_back(thing);
                manager.removeAll(some);
                plain.sweep(some);
                what = "remove some at once";
            } else if (op <= 10) {
                Layout l;
                l.ui = loadTooltipLayout(static_cast<int32_t>(1 + pick(4)), ++serial, l.regions);
                for (std::size_t i = 0; i < l.regions.size(); ++i)
                    plain.add(l.regions[i], "L" + std::to_string(serial) + "." + std::to_string(i));
                layouts.push_back(std::move(l));
                what = "load a layout";
            } else if (!layouts.empty()) {
                const std::size_t at = pick(layouts.size());
                layouts[at].ui->destroy();
                plain.sweep(layouts[at].regions);
                layouts.erase(layouts.begin() + static_cast<std::ptrdiff_t>(at));
                what = "destroy a layout";
            }
            expectLikeThePlainList(manager, plain, allHeld(), membersBefore, "step " + std::to_string(step) + ": " + what);
            if (HasFatalFailure()) return;
        }
        for (auto& l : layouts) l.ui->destroy();
    }
}

// An index written behind the manager's back (the list replaced through its by-name field) is
// made again from the list at the next find.
TEST_F(VorUITooltipIndexTest, AListWrittenBehindTheManagersBackIsFoundAgain) {
    auto& manager = *screen->tooltips;
    auto a = runtime::make<VorUIRegion>(0, 0, 7, 5);
    auto b = runtime::make<VorUIRegion>(10, 0, 7, 5);
    auto button = blankButton();
    manager.add(a, tooltipRecord("a"));
    manager.add(b, tooltipRecord("b"));
    manager.add(button, tooltipRecord("button"));
    ASSERT_EQ(manager.findThing(b), 1);
    std::swap(manager.list[0], manager.list[1]);
    EXPECT_EQ(manager.findObj(a), 1);
    EXPECT_EQ(manager.findObj(b), 0);
    manager.list.erase(manager.list.begin());
    EXPECT_EQ(manager.findObj(b), -1);
    EXPECT_EQ(manager.findBtn(button), 1);
    manager.add(b, tooltipRecord("b again"));
    ASSERT_EQ(manager.list.size(), 3u);
    EXPECT_EQ(manager.findThing(b), 2);
    manager.clear();
    EXPECT_EQ(manager.findThing(a), -1);
}

// Registering n tooltips reads each entry a constant number of times: 4n of them cost about four
// times n's, not sixteen. Taking a layout's out is one walk.
TEST_F(VorUITooltipIndexTest, RegisteringTooltipsCostsTheirNumberNotItsSquare) {
    auto& manager = *screen->tooltips;
    auto readsFor = [&](int32_t n) {
        manager.clear();
        std::vector<Ref<VorObject>> things;
        for (int32_t i = 0; i < n; ++i) {
            if (i % 4 == 0)
                things.push_back(blankButton());
            else
                things.push_back(runtime::make<VorUIRegion>(double(i % 400), 0, 7, 5));
        }
        const std::size_t before = manager.entriesRead();
        for (const auto& thing : things) manager.add(thing, tooltipRecord("t"));
        // Each registered again (the record replaced) and looked for.
        for (const auto& thing : things) manager.add(thing, tooltipRecord("u"));
        for (const auto& thing : things) EXPECT_NE(manager.findThing(thing), -1);
        manager.removeAll(things);
        EXPECT_TRUE(manager.list.empty());
        return manager.entriesRead() - before;
    };
    const std::size_t small = readsFor(200), large = readsFor(800);
    EXPECT_GT(small, 0u);
    EXPECT_LE(large, 5 * small) << small << " entries read for 200 tooltips, " << large << " for 800";
}

}  // namespace
