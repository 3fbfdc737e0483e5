#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/DeferredRelease.h"
#include "tests/voruda/addons/ui/SizeRecordingGroup.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::VorObject;
using voruda::VorSprite;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIGroup;
using voruda::addons::ui::VorUIList;
using voruda::addons::ui::VorUIRegion;

namespace {

// The bounds as the widget group's measure gives them, computed afresh from its member list:
// a widget by its box, any other object by its position, empty slots skipped.
struct PlainBounds {
    bool any = false;
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
};

PlainBounds plainBounds(VorUIGroup& group) {
    PlainBounds b;
    const auto members = group.get_members();
    for (const auto& member : *members) {
        auto* object = dynamic_cast<VorObject*>(member.get());
        if (!object) continue;
        b.any = true;
        double right = object->x, bottom = object->y;
        if (auto* widget = dynamic_cast<voruda::addons::ui::interfaces::IVorUIWidget*>(object)) {
            right += widget->get_width();
            bottom += widget->get_height();
        }
        b.left = std::min(b.left, object->x);
        b.top = std::min(b.top, object->y);
        b.right = std::max(b.right, right);
        b.bottom = std::max(b.bottom, bottom);
    }
    return b;
}

// What a sweep does besides the changes every sweep makes.
struct GroupBoundsSchedule {
    bool someGroups = false;     // measure a random few after each step, at times the outermost only
    bool behindTheBack = false;  // write group lists directly, past the groups' own calls
};

class VorUIGroupBoundsSweepTest : public testsupport::ToolkitButtonFixture {
protected:
    void TearDown() override {
        for (auto& g : groups) g->destroy();
        groups.clear();
        lists.clear();
        if (ui) ui->destroy();
        ui = nullptr;
        ToolkitButtonFixture::TearDown();
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    double coordinate() { return std::uniform_int_distribution<int>(-60, 300)(random); }
    double size() { return std::uniform_int_distribution<int>(0, 60)(random); }

    Ref<VorSprite> newMember() {
        if (pick(4) == 0) return make<VorSprite>(coordinate(), coordinate());
        return make<VorUIRegion>(coordinate(), coordinate(), size(), size());
    }
    Ref<testsupport::SizeRecordingGroup> newGroup() {
        auto g = make<testsupport::SizeRecordingGroup>(coordinate(), coordinate());
        if (pick(3) == 0) g->autoBounds = false;
        for (int i = pick(3); i > 0; --i) g->add(newMember());
        groups.push_back(g);
        return g;
    }
    // Any present member of the group, or null.
    static Ref<VorSprite> memberOf(VorUIGroup& group, int choice) {
        auto members = group.get_members();
        std::vector<Ref<VorSprite>> present;
        for (const auto& m : *members)
            if (auto s = std::dynamic_pointer_cast<VorSprite>(m)) present.push_back(s);
        if (present.empty()) return nullptr;
        return present[static_cast<std::size_t>(choice) % present.size()];
    }
    // Whether the group holds the candidate anywhere below it (so that adding the candidate
    // to the group makes no loop).
    static bool contains(VorUIGroup& candidate, const VorUIGroup& group) {
        if (&candidate == &group) return true;
        const auto members = candidate.get_members();
        for (const auto& m : *members)
            if (auto inner = std::dynamic_pointer_cast<VorUIGroup>(m); inner && contains(*inner, group)) return true;
        return false;
    }
    // The lists place their own members: they are changed through their own calls alone.
    VorUIGroup& anyGroup() { return *groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))]; }

    // One random change; its description goes into the log.
    void step(std::ostringstream& log, const GroupBoundsSchedule& schedule) {
        auto& g = anyGroup();
        const int choice = pick(1000);
        auto member = memberOf(g, choice);
        switch (schedule.someGroups || schedule.behindTheBack ? pick(17) : pick(15)) {
            case 0:
            case 1:
                if (member) {
                    log << "move;";
                    member->setPosition(coordinate(), coordinate());
                }
                break;
            case 2:
                if (member) {
                    log << "move x;";
                    member->set_x(coordinate());
                }
                break;
            case 3:
                if (auto region = std::dynamic_pointer_cast<VorUIRegion>(member)) {
                    log << "resize;";
                    region->set_width(size());
                    region->set_height(size());
                }
                break;
            case 4:
                log << "add;";
                g.add(newMember());
                break;
            case 5:
                if (member) {
                    log << "remove;";
                    g.remove(member, pick(2) == 0);
                }
                break;
            case 6:
                if (member) {
                    // A fresh member, another of the same group (two slots) or one of another group.
                    const int kind = pick(3);
                    log << "replace " << kind << ";";
                    auto by = kind == 0 ? newMember() : kind == 1 ? memberOf(g, pick(1000)) : memberOf(anyGroup(), pick(1000));
                    if (auto inner = std::dynamic_pointer_cast<VorUIGroup>(by); inner && contains(*inner, g)) by = nullptr;
                    g.replace(member, by ? by : newMember());
                }
                break;
            case 7: {
                log << "recycle;";
                g.recycle(nullptr, [this] { return Ref<VorBasic>(newMember()); });
                break;
            }
            case 8: {
                const int size = pick(g.get_length() + 2);
                log << "maxSize " << size << ";";
                g.set_maxSize(size);
                break;
            }
            case 9:
                log << "move group;";
                g.setPosition(coordinate(), coordinate());
                break;
            case 10: {
                // A group nested: a fresh one, or one already made that holds no loop.
                Ref<VorUIGroup> inner;
                if (pick(2) == 0) {
                    inner = newGroup();
                } else {
                    inner = groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))];
                    if (contains(*inner, g) || !inner->exists) inner = nullptr;
                }
                if (inner) {
                    log << "nest;";
                    g.add(inner);
                }
                break;
            }
            case 11: {
                // The layout's asset replaced in whichever group holds it.
                auto key = "w" + std::to_string(pick(assetCount));
                if (ui->getAsset(key, false)) {
                    log << "replaceAsset " << key << ";";
                    ui->replaceAsset(key, make<VorUIRegion>(0, 0, size(), size()), pick(2) == 0, pick(2) == 0,
                                     pick(2) == 0);
                }
                break;
            }
            case 12: {
                auto& list = *lists[static_cast<std::size_t>(pick(static_cast<int>(lists.size())))];
                const int what = pick(3);
                log << "list " << what << ";";
                if (what == 0) list.add(make<VorUIRegion>(0, 0, size(), size()));
                if (what == 1) list.set_width(size() + 20);
                if (what == 2) list.set_scrollIndex(pick(3));
                break;
            }
            case 13:
                log << "autoBounds;";
                g.autoBounds = !g.autoBounds;
                break;
            case 14:
                if (pick(8) == 0) {
                    log << "clear;";
                    g.clear();
                }
                break;
            case 15:
                // A member of a nested group moved twice before anything is measured.
                if (schedule.someGroups && member && outerOf(g)) {
                    log << "move nested twice;";
                    member->setPosition(coordinate(), coordinate());
                    member->setPosition(coordinate(), coordinate());
                }
                break;
            case 16:
                if (schedule.behindTheBack && g.group) writeBehind(g, log);
                break;
        }
    }

    // The group of the sweep that holds g, or null.
    VorUIGroup* outerOf(const VorUIGroup& g) {
        for (const auto& outer : groups) {
            const auto members = outer->get_members();
            for (const auto& m : *members)
                if (m.get() == static_cast<const VorBasic*>(&g)) return outer.get();
        }
        return nullptr;
    }

    // The group's list written as a caller holding it may: a member pushed, a slot erased, or
    // the list swapped for a copy of the same size in other storage (turned round by one, a
    // fresh member in one slot).
    void writeBehind(VorUIGroup& g, std::ostringstream& log) {
        auto& list = *g.group->members;
        const int how = pick(3);
        log << "behind " << how << ";";
        if (how == 0) {
            list.push_back(newMember());
        } else if (how == 1 && !list.empty()) {
            list.erase(list.begin() + pick(static_cast<int>(list.size())));
        } else if (how == 2 && !list.empty()) {
            std::vector<Ref<VorBasic>> copy(list.begin() + 1, list.end());
            copy.push_back(list.front());
            copy[static_cast<std::size_t>(pick(static_cast<int>(copy.size())))] = newMember();
            list.swap(copy);
        }
        g.group->length = static_cast<int32_t>(list.size());
    }

    // Every group measured, in a random order, against its bounds computed afresh; with some,
    // a random few of them, or at times only those no group of the sweep holds.
    void compareAll(const std::string& where, bool some = false) {
        std::vector<Ref<testsupport::SizeRecordingGroup>> order;
        const bool outermost = some && pick(3) == 0;
        for (const auto& g : groups)
            if (!some || (outermost ? !outerOf(*g) : pick(2) == 0)) order.push_back(g);
        std::shuffle(order.begin(), order.end(), random);
        for (const auto& g : order) {
            const PlainBounds plain = plainBounds(*g);
            auto rect = make<voruda::math::VorRect>(-1, -1, -1, -1);
            g->calcBounds(rect);
            ASSERT_FALSE(g->widths.empty() || g->heights.empty()) << where;
            if (!plain.any) {
                ASSERT_EQ(g->widths.back(), 0) << where;
                ASSERT_EQ(g->heights.back(), 0) << where;
                continue;
            }
            ASSERT_EQ(rect->x, plain.left) << where;
            ASSERT_EQ(rect->y, plain.top) << where;
            ASSERT_EQ(g->widths.back(), plain.right - plain.left) << where;
            ASSERT_EQ(g->heights.back(), plain.bottom - plain.top) << where;
        }
    }

    void sweep(uint32_t seed, int steps, const GroupBoundsSchedule& schedule = {}) {
        random.seed(seed);
        ui = make<VorUI>(nullptr, nullptr, nullptr);
        ui->load(nullptr);
        // Named groups of the layout, with registered widgets to replace.
        for (int i = 0; i < 3; ++i) {
            auto g = newGroup();
            ui->add(g);
            ui->_group_index->set("g" + std::to_string(i), g);
        }
        for (int i = 0; i < assetCount; ++i) {
            auto w = make<VorUIRegion>(coordinate(), coordinate(), size(), size());
            groups[static_cast<std::size_t>(pick(3))]->add(w);
            ui->_asset_index->set("w" + std::to_string(i), w);
        }
        // Scrolling lists (their members placed by the list, their size kept), each in a group.
        for (int i = 0; i < 2; ++i) {
            std::vector<Ref<VorSprite>> items;
            for (int k = 0; k < 3; ++k) items.push_back(make<VorUIRegion>(0, 0, 20, 10 + 5 * k));
            auto list = make<VorUIList>(coordinate(), coordinate(), items, 0, 30);
            lists.push_back(list);
            groups[static_cast<std::size_t>(pick(3))]->add(list);
        }
        newGroup();
        std::ostringstream log;
        for (int i = 0; i < steps; ++i) {
            step(log, schedule);
            // Each step stands for an event: a member it let go of tells its group it is gone
            // from its destructor, when the event ends.
            runtime::DeferredRelease::drain();
            compareAll("seed " + std::to_string(seed) + ", step " + std::to_string(i) + ": " + log.str(),
                       schedule.someGroups);
            if (HasFatalFailure()) return;
            if (i % 40 == 39) log.str("");
        }
    }

    // A sweep of 400 steps from each seed, each over a layout of its own.
    void sweepSeeds(std::initializer_list<uint32_t> seeds, const GroupBoundsSchedule& schedule = {}) {
        for (uint32_t seed : seeds) {
            SCOPED_TRACE(seed);
            sweep(seed, 400, schedule);
            if (HasFatalFailure()) return;
            for (auto& g : groups) g->destroy();
            groups.clear();
            lists.clear();
            ui->destroy();
            ui = nullptr;
        }
    }

    std::mt19937 random;
    static constexpr int assetCount = 6;
    Ref<VorUI> ui;
    std::vector<Ref<testsupport::SizeRecordingGroup>> groups;
    std::vector<Ref<VorUIList>> lists;
};

// Random moves, resizes, adds, removes, replaces (two slots too), recycles, smaller and larger
// maxima, nested groups, scrolling lists and replaced layout assets: after each, every group's
// kept measure equals the union of its members' boxes read afresh.
TEST_F(VorUIGroupBoundsSweepTest, KeptBoundsEqualTheBoundsComputedAfresh) {
    sweepSeeds({1u, 7u, 2026u, 69u});
}


// The same changes, each group measured only now and then (at times only the outermost), and
// members of nested groups moved twice between two measures: a change a group passes on to the
// group that holds it must reach it whenever it is read, not only when first marked.
TEST_F(VorUIGroupBoundsSweepTest, KeptBoundsHoldWhenOnlySomeGroupsAreMeasured) {
    sweepSeeds({3u, 11u, 2027u}, {.someGroups = true});
}

// The same changes among writes to the groups' lists behind their backs (a push, an erase, a
// swap for a same-size copy): a group whose kept members are not those of its list measures
// them afresh.
TEST_F(VorUIGroupBoundsSweepTest, KeptBoundsFollowListsWrittenBehindTheGroupsBacks) {
    sweepSeeds({5u, 13u, 2028u}, {.behindTheBack = true});
}

}  // namespace
