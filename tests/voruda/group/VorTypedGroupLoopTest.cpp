#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "voruda/VorBasic.h"
#include "voruda/group/VorGroup.h"

using runtime::make;
using runtime::Ref;
using voruda::VorBasic;
using voruda::group::VorGroup;
using voruda::group::VorTypedGroup;

// The group's update and draw loops call their members without a counted reference each; the
// group holds a member whose call is running only when one of its own calls lets go of it.
// Held here against the loop that holds every member for its call, in a seeded sweep whose
// members change the groups in their calls.
namespace {

struct World;

// A member that logs its calls and, in them, changes the groups as the world's dice say.
struct Actor : VorBasic {
    RUNTIME_CLASS(Actor)
    ~Actor() override;
    void update(double) override;
    void draw() override;
    int id = 0;
    World* world = nullptr;
};

// A group that logs its loops, run by the group's own loop or, for the reference, by the loop
// that holds each member by a counted reference for its call.
struct Crowd : VorGroup {
    RUNTIME_CLASS(Crowd)
    ~Crowd() override;
    void update(double elapsed) override;
    void draw() override;
    int id = 0;
    World* world = nullptr;
};

runtime::ClassInfo& Actor::staticClassInfo() {
    static runtime::ClassInfo info("test.LoopActor", &VorBasic::staticClassInfo());
    return info;
}

runtime::ClassInfo& Crowd::staticClassInfo() {
    static runtime::ClassInfo info("test.LoopCrowd", &VorGroup::staticClassInfo());
    return info;
}

// The loop as it was: each member held for its call.
template <class Test, class Call>
void plainLoop(VorTypedGroup& group, Test test, Call call) {
    for (int32_t i = 0; i < group.length; ++i) {
        VorTypedGroup::Member m;
        if (group.members && static_cast<std::size_t>(i) < group.members->size())
            m = (*group.members)[static_cast<std::size_t>(i)];
        if (m && test(*m)) call(*m);
    }
}

struct World {
    World(bool plain, uint32_t seed) : plain(plain), seed(seed) {}

    uint32_t next(uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    }

    Ref<Actor> actor() {
        auto a = make<Actor>();
        a->id = static_cast<int>(things.size());
        a->world = this;
        things.push_back(a);
        return a;
    }

    Ref<Crowd> crowd(int members) {
        auto c = make<Crowd>();
        c->id = static_cast<int>(things.size());
        c->world = this;
        things.push_back(c);
        crowds.push_back(c);
        for (int k = 0; k < members; ++k) c->add(actor());
        return c;
    }

    Ref<VorBasic> thing(bool actorsOnly) {
        const auto& w = things[next(static_cast<uint32_t>(things.size()))];
        auto t = w.lock();
        if (actorsOnly && std::dynamic_pointer_cast<Crowd>(t)) return nullptr;
        return t;
    }

    Ref<Crowd> someCrowd() {
        // The crowd whose loop called the member, mostly.
        if (!running.empty() && next(3) != 0)
            if (auto c = running.back().lock()) return c;
        return crowds[next(static_cast<uint32_t>(crowds.size()))].lock();
    }

    // One change, as the dice say; `self` is the calling member, not held here.
    void change(VorBasic& self) {
        const bool room = things.size() < 160;
        auto group = someCrowd();
        if (!group) return;
        const int32_t length = group->length;
        switch (next(19)) {
            case 0:
            case 1:
                group->remove(things[static_cast<std::size_t>(idOf(self))].lock(), next(2) == 0);
                break;
            case 2:
                group->remove(thing(false), next(2) == 0);
                break;
            case 3:
                if (room) group->replace(things[static_cast<std::size_t>(idOf(self))].lock(), actor());
                break;
            case 4:
                if (auto t = thing(false)) group->replace(t, room ? Ref<VorBasic>(actor()) : thing(true));
                break;
            case 5:
                if (room) group->add(next(4) == 0 ? Ref<VorBasic>(crowd(2)) : Ref<VorBasic>(actor()));
                break;
            case 6:
                group->add(thing(true));
                break;
            case 7:
                if (room) group->insert(static_cast<int32_t>(next(static_cast<uint32_t>(length) + 2)) - 1, actor());
                break;
            case 8:
                if (next(6) == 0) group->clear();
                break;
            case 9:
                if (next(8) == 0) group->destroy();
                break;
            case 10:
                self.destroy();
                break;
            case 11:
                if (length > 1 && next(3) == 0) {
                    group->set_maxSize(static_cast<int32_t>(next(static_cast<uint32_t>(length))) + 1);
                    group->set_maxSize(0);
                }
                break;
            case 12:
                if (auto t = thing(false)) next(2) == 0 ? t->kill() : t->revive();
                break;
            case 13:
                if (depth < 3) {
                    ++depth;
                    next(2) == 0 ? group->update(0) : group->draw();
                    --depth;
                }
                break;
            case 14:
                // Held from outside, or let go of there.
                if (!kept.empty() && next(2) == 0)
                    kept.erase(kept.begin() + next(static_cast<uint32_t>(kept.size())));
                else if (auto t = thing(false))
                    kept.push_back(t);
                break;
            case 15:
                // The storage moved behind the group, nothing let go of.
                if (group->members) group->members->push_back(nullptr);
                break;
            case 16:
                group->sort([](int32_t, const Ref<VorBasic>& a, const Ref<VorBasic>& b) {
                    return (b ? idOf(*b) : -1) - (a ? idOf(*a) : -1);
                });
                break;
            case 17:
                // A free slot at the end taken off behind the group: the list is then shorter
                // than `length`, nothing let go of.
                if (group->members && !group->members->empty() && !group->members->back())
                    group->members->pop_back();
                break;
            default:
                if (auto t = thing(false)) group->moveMembers({{t, next(2) == 0 ? -1 : 1}});
                break;
        }
    }

    static int idOf(const VorBasic& o) {
        if (auto a = dynamic_cast<const Actor*>(&o)) return a->id;
        return static_cast<const Crowd&>(o).id;
    }

    // A member's call: logged on the way in and, reading the member again, on the way out.
    void call(VorBasic& self, int id, char phase) {
        log.push_back(std::string(1, phase) + std::to_string(id));
        for (uint32_t n = next(4); n > 0; --n) change(self);
        log.push_back("/" + std::string(1, phase) + std::to_string(idOf(self)) + (self.exists ? "" : " gone"));
    }

    // The groups as they stand, from the root down.
    std::string describe(const VorTypedGroup& group, int levels = 0) const {
        if (levels > 8 || !group.members) return "-";
        std::string text = "[" + std::to_string(group.length) + ":";
        for (const auto& m : *group.members) {
            if (!m) {
                text += "_ ";
            } else if (auto c = std::dynamic_pointer_cast<Crowd>(m)) {
                text += "g" + std::to_string(c->id) + describe(*c, levels + 1) + " ";
            } else {
                text += std::to_string(idOf(*m)) + (m->exists ? "" : "x") + (m->alive ? "" : "d") + " ";
            }
        }
        return text + "]";
    }

    bool plain;
    uint32_t seed;
    std::vector<std::string> log;
    std::vector<std::weak_ptr<VorBasic>> things;
    std::vector<std::weak_ptr<Crowd>> crowds;
    std::vector<std::weak_ptr<Crowd>> running;
    std::vector<Ref<VorBasic>> kept;
    int depth = 0;
};

Actor::~Actor() { world->log.push_back("~" + std::to_string(id)); }
void Actor::update(double) { world->call(*this, id, 'u'); }
void Actor::draw() { world->call(*this, id, 'd'); }

Crowd::~Crowd() { world->log.push_back("~g" + std::to_string(id)); }

void Crowd::update(double elapsed) {
    world->running.push_back(selfAs<Crowd>());
    if (world->plain)
        plainLoop(*this, [](const VorBasic& m) { return m.exists && m.active; },
                  [elapsed](VorBasic& m) { m.update(elapsed); });
    else
        VorGroup::update(elapsed);
    world->running.pop_back();
}

void Crowd::draw() {
    world->running.push_back(selfAs<Crowd>());
    if (world->plain)
        plainLoop(*this, [](const VorBasic& m) { return m.exists && m.visible; }, [](VorBasic& m) { m.draw(); });
    else
        VorGroup::draw();
    world->running.pop_back();
}

// A run of a few frames from the seed: the log of calls, lists and destructions.
std::vector<std::string> run(bool plain, uint32_t seed) {
    World world(plain, seed);
    {
        Ref<Crowd> root = world.crowd(6);
        root->add(world.crowd(3));
        root->add(world.actor());
        for (int frame = 0; frame < 5; ++frame) {
            root->update(1.0 / 60);
            root->draw();
            world.log.push_back(world.describe(*root));
        }
        world.kept.clear();
        world.log.push_back("end");
    }
    return world.log;
}

}  // namespace

TEST(VorGroupLoopTest, TheLoopsCallAndReleaseAsTheLoopHoldingEachMember) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const auto expected = run(true, seed);
        const auto got = run(false, seed);
        std::size_t k = 0;
        while (k < expected.size() && k < got.size() && expected[k] == got[k]) ++k;
        if (k < expected.size() || k < got.size()) {
            ADD_FAILURE() << "first difference at entry " << k << ": expected "
                          << (k < expected.size() ? expected[k] : "(end)") << ", got "
                          << (k < got.size() ? got[k] : "(end)");
            return;
        }
    }
}
