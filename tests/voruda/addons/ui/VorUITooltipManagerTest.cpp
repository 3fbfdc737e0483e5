#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "tests/voruda/addons/ui/TooltipFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::addons::ui::Anchor;
using voruda::addons::ui::TooltipStyle;

namespace {

// A layout as the manager reaches it by name: a "default:tooltip" definition when asked to
// have one, and its record with a style of border size 3.
class FakeTooltipLayout : public runtime::Object {
    RUNTIME_CLASS(FakeTooltipLayout)

public:
    Value getDefinition(const std::string& key, bool) { return hasDefault && key == "default:tooltip" ? Value("def") : Value(); }
    Ref<runtime::AnonObject> _loadTooltipData(const Value&) {
        auto style = make<TooltipStyle>();
        style->borderSize = Value(3);
        auto data = runtime::AnonObject::make();
        data->set("style", Value(style));
        loaded = style;
        return data;
    }
    bool hasDefault = true;
    Ref<TooltipStyle> loaded;
};

runtime::ClassInfo& FakeTooltipLayout::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.FakeTooltipLayout", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<FakeTooltipLayout>(i)
            .method("getDefinition", &FakeTooltipLayout::getDefinition)
            .method("_loadTooltipData", &FakeTooltipLayout::_loadTooltipData);
        return i;
    }();
    return info;
}

// A screen with a layout in its by-name field "_ui".
class LayoutOwnerState : public voruda::VorState {
    RUNTIME_CLASS(LayoutOwnerState)

public:
    Ref<FakeTooltipLayout> _ui;
};

runtime::ClassInfo& LayoutOwnerState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.LayoutOwnerState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<LayoutOwnerState>(i).field("_ui", &LayoutOwnerState::_ui);
        return i;
    }();
    return info;
}

class VorUITooltipManagerTest : public testsupport::TooltipFixture {
protected:
    // Steps of hovering until the tooltip shows; 0 when it has not shown after `limit`.
    int stepsUntilShown(const Ref<Button>& b, int limit = 40) {
        for (int n = 1; n <= limit; ++n) {
            hover(b, true);
            tick();
            if (manager->isVisible()) return n;
        }
        return 0;
    }
    static Ref<VorSprite> thing(double x, double y, int w, int h) {
        auto s = make<VorSprite>(x, y);
        s->makeGraphic(w, h, voruda::util::VorColor(0xFF336699u));
        return s;
    }
};

TEST_F(VorUITooltipManagerTest, ANewManagerBuildsItsTooltipAndAnIdleOneCleansUp) {
    auto tip = manager->tooltip;
    ASSERT_TRUE(tip && tip->_bkg && tip->_bkg->graphic);
    auto bkg = tip->_bkg->graphic;
    EXPECT_EQ(bkg->key, "100,50,0x00FFFFCA,1,0xFF000000");
    const auto& box = *bkg->bitmap;
    ASSERT_EQ(box.get_width(), 100);
    ASSERT_EQ(box.get_height(), 50);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{99, 49}, std::pair{50, 0}, std::pair{0, 25}})
        EXPECT_EQ(box.getPixel32(x, y), 0xFF000000u) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 1}, std::pair{98, 48}, std::pair{50, 25}})
        EXPECT_EQ(box.getPixel32(x, y), 0xFFFFFFCAu) << x << "," << y;
    ASSERT_TRUE(tip->_arrowBkg && tip->_arrowBkg->graphic);
    EXPECT_TRUE(tip->hasThis(tip->_arrowBkg));
    EXPECT_EQ(tip->_arrowBkg->graphic->key, "arrowBkg:16777162,1,-16777216,right");

    // The defaults are copies: an anchor of the same placement, a style sharing nothing.
    ASSERT_TRUE(manager->defaultAnchor);
    EXPECT_NE(manager->defaultAnchor, tip->anchor);
    EXPECT_EQ(manager->defaultAnchor->x->side, "left");
    EXPECT_EQ(manager->defaultAnchor->x->flush, "right");
    EXPECT_EQ(manager->defaultAnchor->y->side, "top");
    auto mine = manager->defaultStyle, its = tip->style;
    for (const auto& k : TooltipStyle::keys()) {
        const Value &a = (*mine).*k.slot, &b = (*its).*k.slot;
        ASSERT_FALSE(a.isNull()) << k.name;
        if (a.isObject())
            EXPECT_NE(a.asObject(), b.asObject()) << k.name;
        else
            EXPECT_TRUE(a == b) << k.name;
    }

    // Idle: an update changes nothing, and destroy takes the never-shown widget's graphics out
    // of use, so the next state switch drops them.
    const auto members = owner->length;
    tick();
    EXPECT_EQ(manager->current, -1);
    EXPECT_EQ(owner->length, members);
    manager->destroy();
    EXPECT_FALSE(manager->tooltip);
    EXPECT_FALSE(tip->_bkg);
    VorG::switchState(make<testsupport::RecordingToolkitState>());
    step();
    EXPECT_FALSE(VorG::bitmap->get(std::string("100,50,0x00FFFFCA,1,0xFF000000")));
    EXPECT_FALSE(VorG::bitmap->get(std::string("arrowBkg:16777162,1,-16777216,right")));
}

// Steps of 1/60 s add up in double precision: six make 0.09999999999999999, so the strict test
// against the default 0.1 passes in the seventh; three make exactly 0.05.
TEST_F(VorUITooltipManagerTest, HoverTimingInSixtiethsOfASecond) {
    struct Case {
        Value delay;
        int step;
    };
    for (const Case& c : {Case{Value(), 7}, Case{Value(0.05), 4}, Case{Value(0.5), 7}, Case{Value(-1), 7}}) {
        SCOPED_TRACE(c.delay.toString());
        auto b = button();
        auto data = record("t");
        if (!c.delay.isNull()) data->set("delay", c.delay);
        manager->add(b, data);
        EXPECT_EQ(stepsUntilShown(b), c.step);
        manager->remove(b);
        EXPECT_FALSE(manager->isVisible());
    }
}

TEST_F(VorUITooltipManagerTest, TheStagesPointerOverAButtonShowsTheTooltipOnTheSeventhStep) {
    auto b = add(make<Button>(200, 100, std::string("b")));
    manager->add(b, record("Hint"));
    pointer(20, 20);
    step();
    pointer(210, 105);
    for (int n = 0; n < 30 && !manager->isVisible(); ++n) {
        step();
        const double count = manager->list[0]->count;
        EXPECT_EQ(manager->isVisible(), count > 0.1) << count;
    }
    ASSERT_TRUE(manager->isVisible());
    EXPECT_NEAR(manager->list[0]->count, 7.0 / 60, 1e-12);
    EXPECT_EQ(owner->shown, 1);
    EXPECT_TRUE(held(manager->tooltip));
    EXPECT_EQ(manager->tooltip->_titleText->text, "Hint");
    // Left of the button by the default anchor, tops aligned: the arrow's tip touches it.
    EXPECT_EQ(manager->tooltip->_arrow->x + manager->tooltip->_arrow->get_width(), 200);
    EXPECT_EQ(manager->tooltip->y, 100);
    pointer(20, 20);
    step();
    step();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(held(manager->tooltip));
    EXPECT_FALSE(manager->tooltip->visible);
}

TEST_F(VorUITooltipManagerTest, StickyAndDisabledEntries) {
    auto b = button(300, 100), a = button();
    manager->add(b, record("b"));
    manager->add(a, record("a"));
    manager->stickyTooltipFor(a);
    ASSERT_EQ(stepsUntilShown(a), 7);
    EXPECT_EQ(manager->current, 1);
    // Away from a, over b: a keeps its count, and once b passes too, a takes the tooltip back
    // in every step (b shows first, then a).
    hover(a, false);
    const int before = owner->shown;
    for (int n = 1; n <= 10; ++n) {
        hover(b, true);
        tick();
        EXPECT_EQ(manager->current, 1) << n;
        EXPECT_EQ(owner->shown - before, n < 7 ? 0 : 2 * (n - 6)) << n;
    }
    EXPECT_GT(manager->list[1]->count, 0.1);
    // Disabled: hidden at the next update, its count gone.
    EXPECT_TRUE(manager->enableTooltipFor(a, false));
    tick();
    EXPECT_EQ(manager->list[1]->count, 0);
    EXPECT_EQ(manager->current, 0);
    EXPECT_TRUE(manager->enableTooltipFor(b, false));
    tick();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(manager->tooltip->visible);
}

TEST_F(VorUITooltipManagerTest, TheLaterOfTwoEntriesPassingInOneStepOwnsTheTooltip) {
    auto a = button(), b = button(300, 100);
    manager->add(a, record("a"));
    manager->add(b, record("b"));
    for (int n = 0; n < 7; ++n) {
        hover(a, true);
        hover(b, true);
        tick();
    }
    EXPECT_EQ(manager->current, 1);
    EXPECT_EQ(manager->tooltip->_titleText->text, "b");
    EXPECT_EQ(owner->shown, 2);
}

TEST_F(VorUITooltipManagerTest, AThingThatIsNoButtonGetsAProxyThatFollowsIt) {
    auto s = thing(40, 60, 30, 12);
    s->scrollFactor->set(0.5, 0.25);
    const auto members = owner->length;
    manager->add(s, record("s"));
    ASSERT_EQ(manager->list.size(), 1u);
    auto entry = manager->list[0];
    EXPECT_EQ(entry->get_obj(), s);
    auto proxy = std::dynamic_pointer_cast<Button>(entry->get_btn());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(owner->length, members + 1);
    EXPECT_TRUE(held(proxy));
    EXPECT_EQ(proxy->x, 40);
    EXPECT_EQ(proxy->y, 60);
    EXPECT_EQ(proxy->get_width(), 30);
    EXPECT_EQ(proxy->get_height(), 12);
    EXPECT_EQ(proxy->scrollFactor->x, 0.5);
    EXPECT_EQ(proxy->scrollFactor->y, 0.25);
    // Transparent: every pixel of its skin.
    ASSERT_TRUE(proxy->graphic);
    EXPECT_EQ(proxy->graphic->bitmap->getPixel32(15, 6), 0u);
    EXPECT_EQ(entry->data->get("delay").asInt(), -1);
    EXPECT_FALSE(entry->data->get("moving").asBool());

    s->set_x(70);
    s->setGraphicSize(40, 20);
    s->updateHitbox();
    s->set_visible(false);
    tick();
    EXPECT_EQ(proxy->x, 70);
    EXPECT_EQ(proxy->get_width(), 40);
    EXPECT_EQ(proxy->get_height(), 20);
    EXPECT_FALSE(proxy->visible);
    s->set_visible(true);
    tick();
    EXPECT_TRUE(proxy->visible);

    // Hovering the proxy shows the thing's tooltip; re-adding replaces the record, resets the
    // count and makes no second proxy.
    for (int n = 0; n < 5; ++n) {
        hover(proxy, true);
        tick();
    }
    EXPECT_GT(entry->count, 0);
    auto next = record("again");
    manager->add(s, next);
    EXPECT_EQ(manager->list.size(), 1u);
    EXPECT_EQ(entry->data, next);
    EXPECT_EQ(entry->count, 0);
    EXPECT_EQ(owner->length, members + 1);
    EXPECT_TRUE(next->get("delay").isNull());  // a record given again gets no defaults

    // A button gets no proxy, and re-adding it works through the button lookup.
    auto b = button();
    manager->add(b, record("b"));
    EXPECT_EQ(owner->length, members + 1);
    EXPECT_FALSE(manager->list[1]->get_obj());
    manager->add(b, record("b2"));
    EXPECT_EQ(manager->list.size(), 2u);
    manager->remove(b);
    EXPECT_EQ(manager->list.size(), 1u);
    manager->remove(s);
    EXPECT_TRUE(manager->list.empty());
    EXPECT_FALSE(held(proxy)) << "the proxy is the manager's: it leaves with its entry";
    EXPECT_EQ(owner->length, members);
    EXPECT_FALSE(proxy->exists) << "destroyed";
}

TEST_F(VorUITooltipManagerTest, ShowEnableStickyAndBelongingByThing) {
    auto b = button();
    auto s = thing(20, 20, 10, 10);
    auto group = make<voruda::addons::ui::VorUIGroup>();
    auto member = button(300, 200);
    group->add(member);
    manager->add(b, record("b"));
    manager->add(s, record("s"));
    manager->add(member, record("m"));

    manager->showTooltipFor(s);
    EXPECT_EQ(manager->current, 1);
    EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(s));
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(b));
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(group));
    manager->showTooltipFor(member);
    EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(group));
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(group, false));
    EXPECT_TRUE(manager->doesCurrentTooltipBelongTo(member));
    manager->showTooltipFor(b, false);  // not b's: stays
    EXPECT_EQ(manager->current, 2);
    manager->showTooltipFor(member, false);
    EXPECT_FALSE(manager->isVisible());
    // Shown afresh even when it already shows.
    manager->showTooltipFor(b);
    manager->showTooltipFor(b);
    EXPECT_EQ(owner->shown, 4);
    manager->hideCurrent();
    EXPECT_FALSE(manager->isVisible());

    manager->stickyTooltipFor(b);
    EXPECT_TRUE(manager->list[0]->sticky);
    manager->stickyTooltipFor(b, false);
    EXPECT_FALSE(manager->list[0]->sticky);
}

TEST_F(VorUITooltipManagerTest, AbsentThingsRecordsAndEntriesDoNothing) {
    auto b = button();
    manager->add(nullptr, record());
    manager->add(b, nullptr);
    EXPECT_TRUE(manager->list.empty());
    EXPECT_FALSE(manager->enableTooltipFor(b, false));
    manager->stickyTooltipFor(b);
    manager->showTooltipFor(b);
    manager->remove(b);
    manager->remove(nullptr);
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(b));
    EXPECT_FALSE(manager->doesCurrentTooltipBelongTo(nullptr));
    EXPECT_EQ(manager->findThing(nullptr), -1);
    manager->show(0);
    manager->show(-1);
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(owner->shown, 0);
}

// Removing, clearing and hooks that change the list keep `current` true to what shows.
TEST_F(VorUITooltipManagerTest, TheListKeepsTheShowingEntry) {
    auto a = button(), b = button(300, 100);
    manager->add(a, record("a"));
    manager->add(b, record("b"));
    ASSERT_EQ(stepsUntilShown(b), 7);
    ASSERT_EQ(manager->current, 1);
    // a goes; b moves up and keeps the tooltip, so b leaving hides it.
    hover(a, false);
    tick();
    manager->remove(a);
    EXPECT_EQ(manager->current, 0);
    EXPECT_TRUE(manager->isVisible());
    hover(b, false);
    tick();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(held(manager->tooltip));

    // Removing the showing entry hides its tooltip.
    ASSERT_EQ(stepsUntilShown(b), 7);
    manager->remove(b);
    EXPECT_EQ(manager->current, -1);
    EXPECT_FALSE(manager->tooltip->visible);

    // clear hides.
    manager->add(a, record("a"));
    manager->showTooltipFor(a);
    ASSERT_TRUE(held(manager->tooltip));
    manager->clear();
    EXPECT_TRUE(manager->list.empty());
    EXPECT_FALSE(manager->isVisible());
    EXPECT_FALSE(held(manager->tooltip));

    // A hook that empties the list while update walks it.
    manager->add(a, record("a"));
    manager->add(b, record("b"));
    const int before = owner->shown;
    owner->onShow = [this] { manager->clear(); };
    for (int n = 0; n < 8; ++n) {
        hover(a, true);
        hover(b, true);
        tick();
    }
    EXPECT_EQ(owner->shown - before, 1);
    EXPECT_TRUE(manager->list.empty());
}

TEST_F(VorUITooltipManagerTest, PlacementFlipsAtTheEdgeAndFollowsAFixedPosition) {
    auto b = button(430, 100);
    auto data = record("right");
    auto anchor = make<Anchor>(0, 0, "right", "top", "left", "top");
    data->set("anchor", Value(anchor));
    manager->add(b, data);
    manager->showTooltipFor(b);
    auto tip = manager->tooltip;
    // Mirrored: now left of the button, and the record's anchor object stays mirrored.
    EXPECT_EQ(anchor->x->side, "left");
    EXPECT_EQ(anchor->x->flush, "right");
    EXPECT_EQ(tip->anchor, anchor);
    EXPECT_EQ(tip->_bkg->x + tip->_bkg->get_width(), 430);
    EXPECT_GE(tip->x, 0);
    // Shown again with the manager's arrow switch (off by default).
    EXPECT_FALSE(tip->_arrow->visible);
    manager->showTooltipFor(b);
    EXPECT_EQ(anchor->x->side, "left");

    auto spot = thing(10, 200, 4, 4);
    auto at = runtime::AnonObject::make();
    at->set("object", Value(spot));
    at->set("anchor", Value(make<Anchor>(0, 0, "left", "top", "left", "top")));
    // Set while showing: the tooltip only follows its button; the next showing goes there.
    const double x0 = tip->x;
    manager->set_fixedPosition(at);
    EXPECT_EQ(tip->x, x0);
    manager->showTooltipFor(b);
    EXPECT_EQ(tip->x, 10);
    EXPECT_EQ(tip->y, 200);

    manager->set_showTooltipArrow(true);
    EXPECT_TRUE(tip->_arrow->visible);
    manager->set_showTooltipArrow(false);
    EXPECT_FALSE(tip->_arrow->visible);
    EXPECT_FALSE(tip->_arrowBkg->visible);
}

TEST_F(VorUITooltipManagerTest, AMovingRecordIsShownAgainAndFollowsItsButton) {
    auto b = button(200, 100);
    auto data = record("m");
    data->set("moving", true);
    manager->add(b, data);
    ASSERT_EQ(stepsUntilShown(b), 7);
    const double x0 = manager->tooltip->x;
    b->set_x(190);
    hover(b, true);
    tick();
    EXPECT_EQ(manager->tooltip->x, x0 - 10);
    EXPECT_EQ(owner->shown, 1);
}

TEST_F(VorUITooltipManagerTest, AStyleCompletedOnceAtTheFirstShowing) {
    auto b = button();
    auto style = make<TooltipStyle>();
    style->borderSize = Value(2);
    auto data = record("s");
    data->set("style", Value(style));
    manager->add(b, data);
    EXPECT_TRUE(style->titleFormat.isNull());
    manager->showTooltipFor(b);
    EXPECT_TRUE(data->get("init").asBool());
    EXPECT_EQ(data->get("style").as<TooltipStyle>(), style);
    EXPECT_EQ(style->titleFormat.asObject(), manager->defaultStyle->titleFormat.asObject());
    EXPECT_EQ(style->borderSize.asInt(), 2);
    EXPECT_EQ(manager->tooltip->style, style);
    // With _init set, add completes the style at once.
    manager->_init = true;
    auto other = record("o");
    manager->add(button(), other);
    EXPECT_TRUE(other->get("style").as<TooltipStyle>());
    // init with an owner that has no layout changes nothing.
    auto before = manager->defaultStyle;
    manager->init();
    EXPECT_EQ(manager->defaultStyle, before);
}

// init takes the default look from the owner's layout, reached by name, when it defines one.
TEST_F(VorUITooltipManagerTest, InitTakesTheDefaultStyleFromTheOwnersLayout) {
    auto screen = make<LayoutOwnerState>();
    auto m = make<Manager>(screen);
    const auto before = m->defaultStyle;
    m->init();  // no layout yet
    EXPECT_EQ(m->defaultStyle, before);
    screen->_ui = make<FakeTooltipLayout>();
    screen->_ui->hasDefault = false;
    m->init();  // a layout without the definition
    EXPECT_EQ(m->defaultStyle, before);
    screen->_ui->hasDefault = true;
    m->init();
    ASSERT_NE(m->defaultStyle, before);
    EXPECT_NE(m->defaultStyle, screen->_ui->loaded);  // a copy
    EXPECT_EQ(m->defaultStyle->borderSize.asInt(), 3);
    EXPECT_EQ(m->tooltip->style, m->defaultStyle);
    EXPECT_FALSE(m->_init);
    m->destroy();
    screen->destroy();
}

}  // namespace
