/*
 * Tests the pass a layout runs once its document has loaded: placing and sizing widgets, applying
 * the default mode, reordering for send_to, evaluating failure checks and passing on "post_load".
 * Most tests load a small XML string through the fixture, which runs the pass as part of loading,
 * and then read the resulting widgets, the layout's flags and the owner's recorded events. Two
 * tests also call _postLoad directly on a layout that is already loaded, to give it a separate
 * list of moves. The counting layout and its owner serve the last test, where an empty layout has
 * to sit inside the one being loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "tests/support/Cost.h"
#include "tests/voruda/addons/ui/DocumentFixture.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/math/VorRect.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using testsupport::LayoutSolidWidget;
using voruda::addons::ui::VorUI;

namespace {

// A layout that counts the "post_load" events reaching it.
class PostLoadCountingLayout : public VorUI {
    RUNTIME_CLASS(PostLoadCountingLayout)

public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        // Counted before the base class handles the event, so a delivery counts whatever the base
        // then does with it.
        if (name == "post_load") ++postLoads;
        VorUI::getEvent(name, sender, data, params);
    }
    int postLoads = 0;
};

runtime::ClassInfo& PostLoadCountingLayout::staticClassInfo() {
    // A function-local static is built on the first call, and its initializer calls the parent's
    // staticClassInfo, so the parent's info exists first whatever the order of static
    // initialization.
    static runtime::ClassInfo info("tests.PostLoadCountingLayout", &VorUI::staticClassInfo());
    return info;
}

// An owner that also answers "ui_get:empty_layout" with a counting layout loaded with nothing,
// nested in the layout that asks.
class PostLoadOwner : public testsupport::DocumentOwner {
    RUNTIME_CLASS(PostLoadOwner)

public:
    Value getRequest(const std::string& name, const Value& sender, const Value& data,
                     const Ref<runtime::Array>& params) override {
        if (name != "ui_get:empty_layout") return DocumentOwner::getRequest(name, sender, data, params);
        // The asking layout is passed on as the parent of the new one, so the sender of this
        // request has to be a VorUI.
        auto parent = sender.as<VorUI>();
        auto made = make<PostLoadCountingLayout>(nullptr, parent, parent);
        made->load(nullptr);
        // Holding a reference here keeps the layout reachable for the test's checks, whatever the
        // tree does with it.
        answered.push_back(made);
        return Value(made);
    }
    std::vector<Ref<PostLoadCountingLayout>> answered;
};

runtime::ClassInfo& PostLoadOwner::staticClassInfo() {
    static runtime::ClassInfo info("tests.PostLoadOwner", &testsupport::DocumentOwner::staticClassInfo());
    return info;
}

class VorUIPostLoadTest : public testsupport::DocumentFixture {
protected:
    // Gives null both for a missing name and for an asset of another type, which is why callers
    // assert the result before reading it.
    static Ref<LayoutSolidWidget> solid(const Ref<VorUI>& ui, const std::string& name) {
        return std::dynamic_pointer_cast<LayoutSolidWidget>(ui->getAsset(name));
    }
    static int count(const std::vector<std::string>& events, const std::string& name) {
        int n = 0;
        for (const auto& e : events) n += e == name;
        return n;
    }
};

TEST_F(VorUIPostLoadTest, TheSecondPassPlacesWithTheFinalSizesThenTheModeThenTheChecks) {
    // The anchor puts a at b.right = 100 + 30 = 130 and b.bottom = 50 + 20 = 70. Had the mode's
    // width of 60 come first, x would be 160. Element a names b before b is declared, so its place
    // can only be settled once all the elements exist.
    auto ui = load(
        "<data>"
        "<solid id='a' w='20' h='10'><anchor x='b.right' x-flush='left' y='b.bottom' y-flush='top'/></solid>"
        "<solid id='b' x='100' y='50' w='30' h='20'/>"
        "<mode id='wide' is_default='true'><hide name='a'/><change name='b' width='60'/></mode>"
        "<failure target='b' property='width' compare='=' value='30'/>"
        "<failure target='b' property='width' compare='=' value='60'/>"
        "</data>");
    auto a = solid(ui, "a");
    ASSERT_TRUE(a);
    // Placed against b, loaded after it, with b's size before the mode changed it.
    EXPECT_EQ(std::vector<double>({a->x, a->y}), std::vector<double>({130, 70}));
    EXPECT_FALSE(a->visible) << "the default mode, applied after the elements";
    EXPECT_EQ(solid(ui, "b")->get_width(), 60);
    EXPECT_TRUE(ui->failed) << "the checks come after the mode";
    // With b 60 wide, the check that matches compares 60 with 60, so the failure is by 0. That is
    // why failed has to be read as well: the amount alone can't tell a match from no match.
    EXPECT_EQ(ui->failed_by, 0);
    // The checks are let go once evaluated.
    EXPECT_FALSE(ui->_failure_checks);
    EXPECT_EQ(owner->events, std::vector<std::string>{"finish_load"});

    // The pass has run once; it stays run across later loads, with or without a document.
    ui->load(nullptr);
    EXPECT_TRUE(ui->_postLoaded);
    ui->load(testsupport::layoutElement("<data/>"));
    EXPECT_TRUE(ui->_postLoaded);
}

TEST_F(VorUIPostLoadTest, WidgetsAreResizedOnlyWithinBoundsTheyDeclare) {
    struct Case {
        const char* element;
        double w, h;
        std::size_t resizes;
    };
    // Here w and h are the starting size, while width and height ask for a new one that counts
    // only beside a size element. A max_size of 100 cuts 200 to 100 but leaves 60 alone; a maximum
    // of 0 sets no cap; exact_size 70 wins over min_size 90; a minimum of 40 by 20 raises both
    // sides in one resize. When the outcome equals the present size, as in the last row, no resize
    // is made.
    const std::vector<Case> cases = {
        {"<solid id='s' w='30' h='10' width='50'/>", 30, 10, 0},
        {"<solid id='s' w='30' h='10' width='50'><exact_size width='80' height='10'/></solid>", 80, 10, 1},
        {"<solid id='s' w='30' h='10' width='30'><min_size width='40'/></solid>", 40, 10, 1},
        {"<solid id='s' w='30' h='10' width='60'><max_size width='100'/></solid>", 60, 10, 1},
        {"<solid id='s' w='30' h='10' width='200'><max_size width='100'/></solid>", 100, 10, 1},
        {"<solid id='s' w='30' h='10' width='60'><max_size width='0'/></solid>", 60, 10, 1},
        {"<solid id='s' w='30' h='10'><exact_size width='70'/><min_size width='90'/></solid>", 70, 10, 1},
        {"<solid id='s' w='30' h='10'><min_size width='40' height='20'/></solid>", 40, 20, 1},
        {"<solid id='s' w='30' h='10' width='30' height='10'><max_size width='100'/></solid>", 30, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        auto s = solid(load(std::string("<data>") + c.element + "</data>"), "s");
        ASSERT_TRUE(s);
        EXPECT_EQ(std::vector<double>({s->get_width(), s->get_height()}), std::vector<double>({c.w, c.h}));
        EXPECT_EQ(s->resizes.size(), c.resizes);
    }
}

TEST_F(VorUIPostLoadTest, SendToMovesWithinTheWidgetsOwnMemberList) {
    // Direction names are matched without regard to case, and "bottom" acts as "back". The start
    // of the member list is the back and its end the front.
    auto ui = load(
        "<data><group id='g'/><solid id='one' group='g'/><solid id='two' group='g' send_to='BACK'/>"
        "<solid id='three' send_to='bottom'/><solid id='four' send_to='front'/><solid id='five'/></data>");
    auto names = [](voruda::addons::ui::VorUIGroup& group) {
        std::vector<std::string> out;
        for (const auto& m : *group.get_members())
            out.push_back(std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(m)->get_name());
        return out;
    };
    EXPECT_EQ(names(*ui->getGroup("g")), (std::vector<std::string>{"two", "one"}));
    // "screen" is a member the layout has besides those in the document. It starts ahead of them,
    // so a widget sent to the back passes it too.
    EXPECT_EQ(names(*ui), (std::vector<std::string>{"three", "screen", "g", "five", "four"}));
}

// The moves to the back the pass holds end as they would one by one, among moves to the front
// and in groups.
TEST_F(VorUIPostLoadTest, SendToBackAmongOtherMovesEndsAsOneByOne) {
    const std::string elements =
        "<group id='g'/><solid id='a' group='g' w='4' h='4'/><solid id='b' group='g' x='10' w='4' h='4'/>"
        "<solid id='c' group='g' x='20' w='4' h='4'/><solid id='d' w='4' h='4'/><solid id='e' w='4' h='4'/>"
        "<solid id='f' w='4' h='4'/>";
    // Within g the order goes a b c, c a b, b c a, b a c, a b c. At the top level it goes from
    // screen g d e f to e screen g d f, d e screen g f, d screen g f e, f d screen g e, and last d
    // f screen g e. Repeated and opposing moves of d, e and c make the latest move decide.
    const std::string moves =
        "<solid id='c' send_to='back'/><solid id='e' send_to='back'/><solid id='b' send_to='back'/>"
        "<solid id='d' send_to='back'/><solid id='e' send_to='front'/><solid id='f' send_to='back'/>"
        "<solid id='d' send_to='back'/><solid id='c' send_to='front'/><solid id='a' send_to='back'/>";
    auto names = [](voruda::addons::ui::VorUIGroup& group) {
        std::string out;
        for (const auto& m : *group.get_members())
            out += std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(m)->get_name() + " ";
        return out;
    };
    auto held = load("<data>" + elements + "</data>");
    // The elements already exist, so the second document only names them by id and the pass
    // applies its moves to those widgets.
    held->_postLoad(testsupport::layoutElement("<data>" + moves + "</data>"));
    // The same moves one at a time, outside the pass.
    auto inTurn = load("<data>" + elements + "</data>");
    // -1 sends to the back and 1 to the front, in the same order as the moves above.
    for (const auto& [name, direction] : std::vector<std::pair<std::string, int>>{
             {"c", -1}, {"e", -1}, {"b", -1}, {"d", -1}, {"e", 1}, {"f", -1}, {"d", -1}, {"c", 1}, {"a", -1}})
        inTurn->_sendTo(inTurn->getAsset(name), direction);
    EXPECT_EQ(names(*held->getGroup("g")), "a b c ");
    EXPECT_EQ(names(*held->getGroup("g")), names(*inTurn->getGroup("g")));
    EXPECT_EQ(names(*held), names(*inTurn));
    EXPECT_EQ(names(*held), "d f screen g e ");
}

// Each widget sent to the back moves to the start of its list: n of them, made one by one,
// would shift the whole list and make its index again n times. Counted: the changes made to
// the list (each one a pass over all of it, its revision moves once for each), and the heap
// blocks taken.
TEST_F(VorUIPostLoadTest, WidgetsSentToTheBackCostTheirNumber) {
    struct Work {
        uint64_t listChanges;
        std::optional<int64_t> allocations;
    };
    // Builds n regions, measures one pass that sends them all to the back, and checks the order
    // and bounds before returning the counts, so a cheap but wrong pass doesn't go through.
    auto costFor = [this](int n) {
        auto ui = load("<data/>");
        std::string moves = "<data>";
        for (int i = 0; i < n; ++i) {
            auto region = make<voruda::addons::ui::VorUIRegion>(i, 0, 4, 4);
            ui->add(region);
            // The pass looks widgets up by id, and these were not built from a document, so they
            // are entered in the index by hand.
            ui->_asset_index->set("r" + std::to_string(i), region);
            moves += "<region id='r" + std::to_string(i) + "' x='" + std::to_string(i) + "' send_to='back'/>";
        }
        // Parsed before the measurement starts, so the document's own allocations stay out of the
        // count.
        auto element = testsupport::layoutElement(moves + "</data>");
        const uint64_t before = ui->group->revision();
        const auto cost = testsupport::Cost::of([&] { ui->_postLoad(element); });
        const Work work{ui->group->revision() - before, cost.allocations};
        // The last sent stands first; the bounds are those of every member.
        auto first = std::dynamic_pointer_cast<voruda::addons::ui::VorUIRegion>(ui->get_members()->front());
        // Region i has x = i and they are sent in rising order, so the one in front of the list
        // has x = n - 1. The -1 makes a first member of another type fail the check.
        EXPECT_EQ(first ? first->x : -1, n - 1);
        // The expected bounds are worked out from the members themselves, starting from extremes
        // that any real position replaces.
        double left = 1e9, right = -1e9;
        for (const auto& m : *ui->get_members()) {
            auto* widget = dynamic_cast<voruda::addons::ui::interfaces::IVorUIWidget*>(m.get());
            auto* object = dynamic_cast<voruda::VorObject*>(m.get());
            if (!object) continue;
            left = std::min(left, object->x);
            // A member that has a position but isn't a widget counts as a point, with no width.
            right = std::max(right, object->x + (widget ? widget->get_width() : 0));
        }
        auto rect = make<voruda::math::VorRect>();
        ui->calcBounds(rect);
        EXPECT_EQ(rect->x, left);
        EXPECT_EQ(ui->get_width(), right - left);
        return work;
    };
    // The result is dropped; this run lets one-time allocations happen before the measured ones.
    costFor(500);  // warm
    const Work small = costFor(3000), large = costFor(6000);
    // Twice the widgets must not mean more changes to the list: the count has to stay flat, and
    // below it is also held to a small constant.
    EXPECT_LE(large.listChanges, small.listChanges) << small.listChanges << " for 3,000 widgets, " << large.listChanges;
    EXPECT_LE(large.listChanges, 4u);
    // The allocation count is optional, so the comparison is made only when both runs have one.
    if (small.allocations && large.allocations) {
        // Twice the widgets at linear cost takes about 2 times the blocks, and quadratic cost
        // about 4. The limit of 2.6 leaves room for fixed costs and container growth while still
        // telling the two apart.
        EXPECT_LT(*large.allocations, 2.6 * double(*small.allocations))
            << *small.allocations << " blocks for 3,000 widgets, " << *large.allocations << " for 6,000";
    }
}

TEST_F(VorUIPostLoadTest, ATopLevelChangeIsAppliedAgainAndTheWidgetItNamesStaysWhereItIs) {
    // The change to w follows its widget, so it applies during loading, 30 + 10 = 40, and again in
    // the pass, 40 + 10 = 50. The change to v comes before its widget exists, so only the pass can
    // apply it, giving 40.
    auto ui = load(
        "<data><solid id='w' x='40' w='30'/><change name='w' width='w.width+10'/>"
        "<change name='v' width='v.width+10'/><solid id='v' x='50' w='30'/></data>");
    auto w = solid(ui, "w");
    auto v = solid(ui, "v");
    EXPECT_EQ(w->resizes, (std::vector<std::vector<double>>{{40, 10}, {50, 10}}));
    EXPECT_EQ(v->resizes, (std::vector<std::vector<double>>{{40, 10}})) << "before its widget: only once";
    // Only the width was changed; the pass must not move the widgets from the x they were given.
    EXPECT_EQ(w->x, 40);
    EXPECT_EQ(v->x, 50);
}

TEST_F(VorUIPostLoadTest, FailureChecks) {
    struct Case {
        const char* checks;
        bool failed;
        double by;
    };
    // The solid is 300 by 10. Half the width comes to 240, so "greater than 50%" fails by 300 -
    // 240 = 60, and a tenth of the height to 27, so "at most 10%" fails by 27 - 10 = 17: the
    // amount is a distance, never negative here. The first check that matches sets it, so 60
    // stands although the next would give 200. An unknown target, a value that isn't a number or
    // an unknown operator makes no failure.
    const std::vector<Case> cases = {
        {"<failure target='s' property='width' compare='&gt;' value='50%'/>", true, 60},
        {"<failure target='s' property='width' compare='&lt;' value='50%'/>", false, 0},
        {"<failure target='s' property='W' compare='&gt;' value='50%'/>"
         "<failure target='s' property='w' compare='&gt;=' value='100'/>",
         true, 60},
        {"<failure target='s' property='w' compare='&lt;' value='50%'/>"
         "<failure target='s' property='w' compare='&gt;=' value='100'/>",
         true, 200},
        {"<failure target='nobody' property='w' compare='&gt;' value='1'/>", false, 0},
        {"<failure target='s' property='w' compare='&gt;' value='wide'/>", false, 0},
        {"<failure target='s' property='height' compare='&lt;=' value='10%'/>", true, 17},
        {"<failure target='s' property='h' compare='==' value='12'/>", false, 0},
        {"<failure target='s' property='h' compare='=' value='10'/>", true, 0},
        {"<failure target='s' property='h' compare='~' value='10'/>", false, 0},
        {"<failure target='S' property='depth' compare='&gt;=' value='0'/>", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checks);
        auto ui = load(std::string("<data><solid id='s' w='300' h='10'/>") + c.checks + "</data>");
        EXPECT_EQ(ui->failed, c.failed);
        EXPECT_EQ(ui->failed_by, c.by);
        EXPECT_FALSE(ui->_failure_checks);
    }
}

TEST_F(VorUIPostLoadTest, PostLoadReachesNestedLayoutsThatHaveNotPostLoadedOncePerSending) {
    // A nested layout built from the document has post-loaded already.
    auto ui = load("<data><layout name='n'><solid id='s'/></layout></data>");
    // One finish_load comes from the nested layout and one from the outer. No post_load follows,
    // since no nested layout is left waiting for it.
    EXPECT_EQ(owner->events, (std::vector<std::string>{"finish_load", "finish_load"}));

    for (bool threeLevels : {false, true}) {
        SCOPED_TRACE(threeLevels ? "three levels" : "two levels");
        auto nesting = make<PostLoadOwner>();
        auto root = make<PostLoadCountingLayout>(nullptr, nesting);
        // The empty_layout element makes the layout around it ask for "ui_get:empty_layout", which
        // the owner answers. With three levels the asker is the middle layout, so the event has to
        // travel through it to reach the empty one.
        root->load(testsupport::layoutElement(threeLevels ? "<data><ui name='middle'><empty_layout id='e'/></ui></data>"
                                                          : "<data><empty_layout id='e'/></data>"));
        ASSERT_EQ(nesting->answered.size(), 1u);
        auto empty = nesting->answered[0];
        EXPECT_FALSE(empty->_postLoaded) << "an empty load runs no pass";
        EXPECT_EQ(count(nesting->events, "post_load"), 1) << "the screen hears it once";
        // One for each layout, the empty one included: loading nothing still reports finish_load
        // though it runs no pass.
        EXPECT_EQ(count(nesting->events, "finish_load"), threeLevels ? 3 : 2);
        EXPECT_GE(empty->postLoads, 1);
        // More than one layout above it may send the event, so the empty layout can hear it twice,
        // but not more often.
        EXPECT_LE(empty->postLoads, 2);
        EXPECT_EQ(root->postLoads, 1);
        root->destroy();
    }
}

}  // namespace
