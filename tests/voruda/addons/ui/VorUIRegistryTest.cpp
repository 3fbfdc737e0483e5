/*
 * Exercises a VorUI layout's registry, which maps names to widgets, groups and tags, and the
 * member lists that hold the widgets. One test runs a table of cases, each on a layout tree built
 * just before it. Another makes such calls by name through runtime::Reflect, and the last measures
 * a group after replaceAsset has changed a member. Registration and membership are separate state:
 * a widget can be registered with a layout and be a member of one of its groups, so many checks
 * look at both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/math/VorRect.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIGroup;

namespace {

// Each case gets a fresh tree: a parent layout with "top"; its nested layout `ui` with the
// widgets a (30 × 10 at 100, 50) and b, and the group "grp" holding g1 and g2; the nested
// layout `inner` of `ui` with a widget of its own.
class VorUIRegistryTest : public testsupport::LayoutFixture {
public:
    using Widget = testsupport::LayoutSolidWidget;
    // The references keep a widget alive after the layout has let go of it, so a case can still
    // read or compare t.a once it has been removed.
    struct Tree {
        Ref<UI> parent, ui, inner;
        Ref<Widget> top, a, b, g1, g2, deep;
        Ref<VorUIGroup> grp;
    };
    // The order of the calls fixes the member order that the cases count on: in `ui` it is a, b,
    // grp, inner, so slot 0 starts out as a.
    Tree tree() {
        Tree t;
        t.parent = layout();
        t.top = solid("top", 0, 0, 5, 5, t.parent);
        t.ui = layout(t.parent);
        t.parent->add(t.ui);
        t.a = solid("a", 100, 50, 30, 10, t.ui);
        t.b = solid("b", 0, 0, 8, 8, t.ui);
        t.grp = runtime::make<VorUIGroup>();
        t.ui->add(t.grp);
        t.ui->_group_index->set("grp", t.grp);
        t.g1 = widget(4, 4);
        t.g2 = widget(4, 4);
        t.grp->add(t.g1);
        t.grp->add(t.g2);
        // g1 and g2 are registered with `ui` but are members of grp: the layout finds them by
        // name, while a change of order or slot happens in the group's list.
        t.ui->_asset_index->set("g1", t.g1);
        t.ui->_asset_index->set("g2", t.g2);
        t.inner = layout(t.ui);
        t.ui->add(t.inner);
        t.ui->_asset_index->set("inner", t.inner);
        t.deep = solid("deep", 0, 0, 3, 3, t.inner);
        return t;
    }
    static Ref<Widget> widget(double w, double h) {
        auto made = runtime::make<Widget>();
        made->paint(w, h);
        return made;
    }
    // Raw pointers in slot order, with an empty slot as null, so one comparison covers identity,
    // order and gaps. They own nothing: the widgets must be held elsewhere, as Tree does.
    static std::vector<voruda::VorBasic*> members(VorUIGroup& group) {
        std::vector<voruda::VorBasic*> out;
        for (const auto& member : *group.get_members()) out.push_back(member.get());
        return out;
    }
};

struct VorUIRegistryCase {
    const char* name;
    std::function<void(VorUIRegistryTest&, VorUIRegistryTest::Tree&)> run;
};

TEST_F(VorUIRegistryTest, TheRegistryOperationsOnTheirEdgeCases) {
    using T = VorUIRegistryTest::Tree;
    auto& self = *this;
    const std::vector<VorUIRegistryCase> cases = {
        {"addAsset with a key of this layout adds nothing",
         [](VorUIRegistryTest&, T& t) {
             auto other = widget(2, 2);
             auto before = t.ui->get_members()->size();
             EXPECT_FALSE(t.ui->addAsset(other, "a"));
             EXPECT_EQ(t.ui->getAsset("a"), UI::WidgetRef(t.a));
             EXPECT_EQ(t.ui->get_members()->size(), before);
         }},
        {"addAsset with a key of the parent only, into a named group, keeps the name",
         [](VorUIRegistryTest&, T& t) {
             auto other = widget(2, 2);
             other->name = "own name";
             // A key counts as taken only when this layout has it, so the parent's "top" does not
             // block the call. The getAsset below passes false to leave the parent out.
             EXPECT_TRUE(t.ui->addAsset(other, "top", "grp"));
             EXPECT_EQ(t.ui->getAsset("top", false), UI::WidgetRef(other));
             EXPECT_TRUE(t.grp->hasThis(other));
             EXPECT_EQ(other->name, "own name");
         }},
        {"addAsset with a group name that names none adds to the layout",
         [](VorUIRegistryTest&, T& t) {
             auto other = widget(2, 2);
             EXPECT_TRUE(t.ui->addAsset(other, "c", "nothing"));
             EXPECT_TRUE(t.ui->hasThis(other));
             EXPECT_FALSE(t.grp->hasThis(other));
         }},
        {"removeAsset from a group splices the slot and destroys",
         [](VorUIRegistryTest&, T& t) {
             // Destroying is the default and gives null, and so does a name that is not found: the
             // result does not tell the two apart. The list closes up to g2 alone, with no null
             // left in it.
             EXPECT_EQ(t.ui->removeAsset("g1"), nullptr);
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{t.g2.get()}));
             EXPECT_FALSE(t.ui->hasAsset("g1", false));
             EXPECT_EQ(t.ui->removeAsset("missing"), nullptr);
             EXPECT_EQ(t.ui->removeAsset("top"), nullptr);  // the parent's: this layout only
             EXPECT_TRUE(t.parent->hasAsset("top"));
         }},
        {"removeAsset without destroy returns the widget, which can go elsewhere, tags kept",
         [](VorUIRegistryTest&, T& t) {
             t.ui->_addTags({"x"}, "a");
             auto out = t.ui->removeAsset("a", false);
             ASSERT_EQ(out, UI::WidgetRef(t.a));
             EXPECT_FALSE(t.ui->hasThis(t.a));
             EXPECT_TRUE(t.parent->addAsset(out, "moved"));
             EXPECT_TRUE(t.parent->hasThis(t.a));
             // The tag index holds names, not widgets, so "a" stays under "x" although the widget
             // now belongs to the parent as "moved".
             EXPECT_EQ(*t.ui->_tag_index->find("x"), (std::vector<std::string>{"a"}));
         }},
        {"replaceAsset centres a 10-wide replacement and keeps the old one",
         [](VorUIRegistryTest&, T& t) {
             auto other = widget(10, 4);
             // Centred on both axes: x = 100 + (30 − 10) / 2 = 110 and y = 50 + (10 − 4) / 2 = 53.
             // The last false keeps the old widget, which is why it is returned.
             auto old = t.ui->replaceAsset("a", other, true, true, false);
             EXPECT_EQ(old, UI::WidgetRef(t.a));
             EXPECT_DOUBLE_EQ(other->x, 110);
             EXPECT_DOUBLE_EQ(other->y, 53);
             EXPECT_EQ(members(*t.ui)[0], other.get());
             EXPECT_EQ(t.ui->getAsset("a"), UI::WidgetRef(other));
             EXPECT_TRUE(t.a->exists);
         }},
        {"replaceAsset without centring destroys the old one",
         [](VorUIRegistryTest&, T& t) {
             auto other = widget(10, 4);
             // Without centring the replacement takes the old corner, 100, 50. The destroy
             // argument is left out and defaults to true, hence the null result.
             EXPECT_EQ(t.ui->replaceAsset("a", other, false, false), nullptr);
             EXPECT_DOUBLE_EQ(other->x, 100);
             EXPECT_DOUBLE_EQ(other->y, 50);
             EXPECT_FALSE(t.ui->hasThis(t.a));
             EXPECT_EQ(t.ui->replaceAsset("missing", widget(1, 1)), nullptr);
         }},
        {"replaceInGroup passes over empty slots, groups first, nothing for a sprite in neither",
         [](VorUIRegistryTest&, T& t) {
             t.grp->get_members()->insert(t.grp->get_members()->begin(), nullptr);
             t.ui->add(t.g2);  // also a member of the layout itself: the group wins
             auto other = widget(1, 1);
             t.ui->replaceInGroup(t.g2, other);
             // The list was null, g1, g2 and becomes null, g1, other: the empty slot is stepped
             // over and keeps its place. The layout's own entry for g2 is left alone because the
             // group was served first.
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{nullptr, t.g1.get(), other.get()}));
             EXPECT_TRUE(t.ui->hasThis(t.g2));
             auto before = members(*t.ui);
             t.ui->replaceInGroup(widget(1, 1), other);
             EXPECT_EQ(members(*t.ui), before);
         }},
        {"_sendTo in a group, in the layout, and another direction",
         [](VorUIRegistryTest&, T& t) {
             // 1 moves a widget to the end of the list that holds it, -1 to the start, so g1, g2
             // becomes g2, g1.
             t.ui->_sendTo(t.g1, 1);
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{t.g2.get(), t.g1.get()}));
             t.ui->_sendTo(t.b, -1);
             EXPECT_EQ(members(*t.ui)[0], t.b.get());
             auto before = members(*t.ui);
             t.ui->_sendTo(t.a, 2);
             t.ui->_sendTo(t.top, 1);  // neither in a group of this layout nor a member
             EXPECT_EQ(members(*t.ui), before);
         }},
        {"sendToFront and sendToBack by name through a parent",
         [](VorUIRegistryTest&, T& t) {
             // Found through the parent, moved only where this layout holds it.
             auto before = members(*t.ui);
             t.inner->sendToFront("a");
             EXPECT_EQ(members(*t.ui), before);
             t.parent->_asset_index->set("p1", t.g1);
             t.parent->_asset_index->set("p2", t.g2);
             // With grp in its group index, `inner` can reorder the group although the group is a
             // member of `ui`. The name "p1" itself is found two layouts up, in t.parent.
             t.inner->_group_index->set("grp", t.grp);
             t.inner->sendToFront("p1");
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{t.g2.get(), t.g1.get()}));
             t.ui->sendToBack("p1");
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{t.g1.get(), t.g2.get()}));
             // false keeps the search inside `ui`, where "p1" is not registered, so nothing moves;
             // an unknown name has no effect either.
             t.ui->sendToFront("p1", false);
             t.ui->sendToFront("missing");
             EXPECT_EQ(members(*t.grp), (std::vector<voruda::VorBasic*>{t.g1.get(), t.g2.get()}));
         }},
        {"_addTags twice with one name lists it once",
         [](VorUIRegistryTest&, T& t) {
             t.ui->_addTags({"t1", "t2"}, "a");
             t.ui->_addTags({"t1"}, "a");
             t.ui->_addTags({"t1"}, "b");
             EXPECT_EQ(*t.ui->_tag_index->find("t1"), (std::vector<std::string>{"a", "b"}));
             EXPECT_EQ(*t.ui->_tag_index->find("t2"), (std::vector<std::string>{"a"}));
         }},
        {"showThing by one name, a list, a group name, with and without active",
         [](VorUIRegistryTest&, T& t) {
             // When the last argument is left out, active stays as it is; when given, as in the
             // next call, it is written to the listed widgets. In showAsset, by contrast, active
             // follows show by default.
             t.ui->showThing("a", false);
             EXPECT_FALSE(t.a->visible);
             EXPECT_TRUE(t.a->active);
             t.ui->showThing("a,b", false, false);
             EXPECT_FALSE(t.b->visible);
             EXPECT_FALSE(t.a->active);
             EXPECT_FALSE(t.b->active);
             t.ui->showThing("grp", false);
             EXPECT_FALSE(t.grp->visible);
             t.ui->showThing("top,missing", false);
             EXPECT_FALSE(t.top->visible);
         }},
        {"showThing of * covers this layout's widgets only",
         [](VorUIRegistryTest&, T& t) {
             // The nested layout is a member here but not registered: its own widgets are
             // not this layout's.
             t.ui->_asset_index->remove("inner");
             t.ui->showThing("*", false);
             for (auto* w : {t.a.get(), t.b.get(), t.g1.get(), t.g2.get()}) EXPECT_FALSE(w->visible);
             EXPECT_TRUE(t.inner->visible);
             EXPECT_TRUE(t.deep->visible);
             EXPECT_TRUE(t.top->visible);
         }},
        {"showAsset and showGroup without active follow show",
         [](VorUIRegistryTest&, T& t) {
             t.ui->showAsset("a", false);
             EXPECT_FALSE(t.a->visible);
             EXPECT_FALSE(t.a->active);
             // The explicit false wins over the default: had active followed show, a would have
             // become active again here.
             t.ui->showAsset("a", true, false);
             EXPECT_TRUE(t.a->visible);
             EXPECT_FALSE(t.a->active);
             t.ui->showGroup("grp", false);
             EXPECT_FALSE(t.grp->visible);
             EXPECT_FALSE(t.grp->active);
             t.ui->showAsset("top", false);  // this layout only
             EXPECT_TRUE(t.top->visible);
         }},
        {"toggleShow of a widget, a group and neither",
         [](VorUIRegistryTest&, T& t) {
             // The result is the new visibility, so a gives false and then true. An unknown name
             // also gives false, the same answer as something just hidden.
             EXPECT_FALSE(t.ui->toggleShow("a"));
             EXPECT_FALSE(t.a->visible);
             EXPECT_TRUE(t.ui->toggleShow("a"));
             EXPECT_FALSE(t.ui->toggleShow("grp"));
             EXPECT_FALSE(t.grp->visible);
             EXPECT_FALSE(t.ui->toggleShow("missing"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole table, so the tree is built inside the loop; otherwise a
        // case would start with widgets that an earlier one had destroyed, hidden or moved.
        auto t = tree();
        c.run(self, t);
    }
}

// Arguments left out take the same defaults as in the typed calls. The steps depend on their
// order: the widget "c" is added, hidden, made inactive, shown, moved and destroyed.
TEST_F(VorUIRegistryTest, TheRegistryIsReachableByName) {
    auto t = tree();
    Value ui(std::static_pointer_cast<runtime::Object>(t.ui));
    auto other = widget(2, 2);
    Value otherValue(std::static_pointer_cast<runtime::Object>(other));
    EXPECT_TRUE(runtime::Reflect::callMethod(ui, "addAsset", {otherValue, Value("c"), Value("grp")}).asBool());
    EXPECT_TRUE(t.grp->hasThis(other));
    runtime::Reflect::callMethod(ui, "showThing", {Value("c"), Value(false)});
    EXPECT_FALSE(other->visible);
    EXPECT_TRUE(other->active);
    runtime::Reflect::callMethod(ui, "showAsset", {Value("c"), Value(false)});
    EXPECT_FALSE(other->active);
    EXPECT_TRUE(runtime::Reflect::callMethod(ui, "toggleShow", {Value("c")}).asBool());
    runtime::Reflect::callMethod(ui, "sendToBack", {Value("c")});
    EXPECT_EQ(members(*t.grp)[0], other.get());
    EXPECT_TRUE(runtime::Reflect::callMethod(ui, "removeAsset", {Value("c")}).isNull());
    EXPECT_FALSE(t.grp->hasThis(other));
    runtime::Reflect::callMethod(ui, "_addTags", {runtime::toValue(std::vector<std::string>{"k"}), Value("a")});
    EXPECT_EQ(t.ui->getAssetsWithTag("k")->size(), 1u);
}

// replaceAsset puts the replacement into the group's slot through the group: the group
// measures the replacement where it goes, and never reads the old widget after it is freed,
// whether or not the old one moved since the last measure.
TEST_F(VorUIRegistryTest, AReplacedWidgetInAGroupIsMeasuredAsItsReplacement) {
    for (const bool movedSinceMeasure : {false, true}) {
        SCOPED_TRACE(movedSinceMeasure ? "the old widget moved since the last measure" : "not moved since");
        auto group = runtime::make<VorUIGroup>();
        ui->add(group);
        ui->_group_index->set("grp", group);
        // A weak reference keeps nothing alive, so expired() after the replacement shows that
        // neither the group nor the registry still holds the old widget.
        std::weak_ptr<Widget> old;
        {
            auto a = widget(30, 10);
            a->setPosition(100, 50);
            group->add(a);
            ui->_asset_index->set("a", a);
            // A fixed member at the origin pins the left and top of the bounds at 0, so width and
            // height show how far the other member reaches.
            group->add(runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, 5, 5));
            group->calcBounds();
            if (movedSinceMeasure) a->set_x(110);
            old = a;
        }
        auto other = widget(10, 4);
        EXPECT_EQ(ui->replaceAsset("a", other, false, false, true), nullptr);
        EXPECT_TRUE(old.expired());
        EXPECT_TRUE(group->hasThis(other));
        // The replacement took over y = 50 from the old widget. At x = 300 it reaches 300 + 10 =
        // 310 to the right and 50 + 4 = 54 down; with the region at the origin the bounds are 0,
        // 0, 310, 54.
        other->set_x(300);
        auto rect = runtime::make<voruda::math::VorRect>();
        group->calcBounds(rect);
        EXPECT_EQ(std::vector<double>({rect->x, rect->y, rect->width, rect->height}),
                  std::vector<double>({0, 0, 310, 54}));
    }
}

}  // namespace
