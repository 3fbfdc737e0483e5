/*
 * Checks how a layout resolves names to widgets, groups, modes, definitions and tags, using a
 * chain of three layouts: ui at the root, nested under it, and deeper under nested with nothing
 * registered of its own. The fixture writes most names straight into the layouts' index maps, so a
 * lookup is tested against known map contents. A recursive lookup starts at the layout asked and
 * climbs to its parents, while key lists, tags and the search for a widget's group stay with that
 * layout. The same lookups are also made on layouts without maps and by method name through
 * reflection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/LayoutFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIText.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIGroup;

namespace {

// A root layout with widgets, a group, a mode and tags, and a nested layout of its own.
class VorUILookupsTest : public testsupport::LayoutFixture {
protected:
    // The base SetUp has to run first, because every later step builds on the ui it provides.
    void SetUp() override {
        LayoutFixture::SetUp();
        back = solid("back", 0, 0, 10, 10);
        text = runtime::make<voruda::addons::ui::VorUIText>(0, 0, 50, std::string("hi"));
        ui->add(text);
        // Adding a widget and naming it are separate steps here: add makes it a member, the map
        // entry makes it findable by key.
        ui->_asset_index->set("txt", text);
        group = runtime::make<VorUIGroup>();
        inner = runtime::make<testsupport::LayoutSolidWidget>();
        inner->paint(4, 4);
        group->add(inner);
        ui->add(group);
        ui->_group_index->set("grp", group);
        // inner is a member of group, not of ui, yet ui knows its name. That lets
        // getAssetGroup("inner") find the widget by key and then the group that holds it.
        ui->_asset_index->set("inner", inner);
        mode = element("<mode name='m'/>");
        ui->_mode_index->set("m", mode);
        // "ghost" is registered nowhere. So "buttons" lists three names of which two resolve,
        // "empty" lists none, and "gone" lists one that resolves to nothing.
        ui->_tag_index->set("buttons", {"back", "ghost", "txt"});
        ui->_tag_index->set("empty", {});
        ui->_tag_index->set("gone", {"ghost"});

        nested = layout(ui);
        ui->add(nested);
        own = solid("own", 0, 0, 5, 5, nested);
        ownGroup = runtime::make<VorUIGroup>();
        nested->add(ownGroup);
        nested->_group_index->set("own_grp", ownGroup);
        ownMode = element("<mode name='own'/>");
        nested->_mode_index->set("own_mode", ownMode);
        // One name from nested itself and one that only ui has, so resolving the tag needs the
        // parent.
        nested->_tag_index->set("mine", {"own", "back"});
        deeper = layout(nested);
    }
    Ref<testsupport::LayoutSolidWidget> back, inner, own;
    Ref<voruda::addons::ui::VorUIText> text;
    Ref<VorUIGroup> group, ownGroup;
    Element mode, ownMode;
    Ref<UI> nested, deeper;
};

TEST_F(VorUILookupsTest, LookupsReachIntoParentsWhenRecursive) {
    // The table compares bare addresses, and an object with several bases can have a different
    // address for each. Both the expected and the found widget are therefore taken as
    // runtime::Object pointers.
    auto* backObject = static_cast<runtime::Object*>(back.get());
    auto* textObject = static_cast<runtime::Object*>(text.get());
    auto* ownObject = static_cast<runtime::Object*>(own.get());
    struct Case {
        const char* lookup;
        const char* key;
        bool recursive;
        const void* expected;
    };
    // The expected values are those seen from nested. "back" and "own" do exist as assets, but as
    // text lookups they give null because neither is a text widget.
    const Case cases[] = {
        {"asset", "own", true, ownObject},      {"asset", "own", false, ownObject},
        {"asset", "back", true, backObject},    {"asset", "back", false, nullptr},
        {"asset", "ghost", true, nullptr},      {"asset", "", true, nullptr},
        {"group", "grp", true, group.get()},    {"group", "grp", false, nullptr},
        {"group", "own_grp", false, ownGroup.get()},
        {"mode", "m", true, mode.get()},        {"mode", "m", false, nullptr},
        {"mode", "own_mode", false, ownMode.get()},
        {"text", "txt", true, textObject},      {"text", "txt", false, nullptr},
        {"text", "back", true, nullptr},        {"text", "own", true, nullptr},
    };
    // Each case runs twice. For example, asset "own" without recursion gives the widget from
    // nested but null from deeper; with recursion both find it.
    for (const Ref<UI>& from : {nested, deeper}) {
        for (const Case& c : cases) {
            // The deeper layout has nothing of its own: without recursion it finds nothing.
            const void* expected = from == deeper && !c.recursive ? nullptr : c.expected;
            SCOPED_TRACE(std::string(c.lookup) + " " + c.key + (c.recursive ? "" : " here only") +
                         (from == deeper ? " two levels down" : ""));
            const std::string lookup = c.lookup;
            const void* found = nullptr;
            if (lookup == "asset") {
                // The cast of a null result stays null, so a miss compares equal to an expected
                // nullptr. hasAsset must agree with getAsset in every asset case.
                found = dynamic_cast<runtime::Object*>(from->getAsset(c.key, c.recursive).get());
                EXPECT_EQ(from->hasAsset(c.key, c.recursive), expected != nullptr);
            } else if (lookup == "group") {
                found = from->getGroup(c.key, c.recursive).get();
            } else if (lookup == "mode") {
                found = from->getMode(c.key, c.recursive).get();
            } else {
                found = static_cast<runtime::Object*>(from->getVorText(c.key, c.recursive).get());
            }
            EXPECT_EQ(found, expected);
        }
    }
}

TEST_F(VorUILookupsTest, ListsTagsAndGroups) {
    // Own map only, in the order of registration.
    EXPECT_EQ(ui->getAssetKeys(), (std::vector<std::string>{"back", "txt", "inner"}));
    EXPECT_EQ(nested->getAssetKeys(), std::vector<std::string>{"own"});
    EXPECT_TRUE(deeper->getAssetKeys().empty());
    auto all = ui->getAllAssets();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], back);
    EXPECT_EQ(all[1], text);
    EXPECT_EQ(all[2], inner);
    EXPECT_TRUE(deeper->getAllAssets().empty());

    auto tagged = ui->getAssetsWithTag("buttons");
    ASSERT_TRUE(tagged);
    ASSERT_EQ(tagged->size(), 2u) << "a name that no longer resolves is skipped";
    EXPECT_EQ((*tagged)[0], back);
    EXPECT_EQ((*tagged)[1], text);
    // Null and empty differ: an unknown tag and a tag without names both give null, while a tag
    // whose names all fail to resolve gives a list with no entries.
    EXPECT_FALSE(ui->getAssetsWithTag("unknown"));
    EXPECT_FALSE(ui->getAssetsWithTag("empty"));
    ASSERT_TRUE(ui->getAssetsWithTag("gone"));
    EXPECT_TRUE(ui->getAssetsWithTag("gone")->empty());
    // The tag is this layout's; its names resolve through the parents.
    auto mine = nested->getAssetsWithTag("mine");
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->size(), 2u);
    EXPECT_EQ((*mine)[1], back);
    // Tags themselves are not inherited: ui has "buttons", but nested does not see it.
    EXPECT_FALSE(nested->getAssetsWithTag("buttons"));

    EXPECT_EQ(ui->getAssetGroup("inner"), group);
    EXPECT_EQ(ui->getAssetGroup("", inner), group);
    EXPECT_EQ(ui->getAssetGroup("back", inner), group) << "a thing given wins over the key";
    EXPECT_EQ(ui->getAssetGroup("back"), nullptr) << "a member of the layout itself is in no group";
    EXPECT_EQ(ui->getAssetGroup("ghost"), nullptr);
    EXPECT_EQ(ui->getAssetGroup(), nullptr);
    // The widget is found through the parent, but only this layout's groups are searched.
    EXPECT_EQ(nested->getAssetGroup("inner"), nullptr);
    // Now the widget comes from ui by name and the group from nested, so the search succeeds where
    // "inner" failed. The membership is undone afterwards.
    ownGroup->add(back);
    EXPECT_EQ(nested->getAssetGroup("back"), ownGroup);
    ownGroup->remove(back, true);
}

TEST_F(VorUILookupsTest, ALayoutWithoutMapsFindsNothing) {
    // One layout is made but never loaded; the other is given a widget, a group and a tag first,
    // so that its lookups have something to lose when it is destroyed.
    auto never = runtime::make<UI>();
    auto destroyed = layout();
    solid("x", 0, 0, 1, 1, destroyed);
    destroyed->_group_index->set("g", runtime::make<VorUIGroup>());
    destroyed->_tag_index->set("t", {"x"});
    destroyed->destroy();
    for (const Ref<UI>& l : {never, destroyed}) {
        SCOPED_TRACE(l == never ? "never loaded" : "destroyed");
        EXPECT_EQ(l->getAsset("x"), nullptr);
        EXPECT_FALSE(l->hasAsset("x"));
        EXPECT_EQ(l->getGroup("g"), nullptr);
        EXPECT_EQ(l->getMode("m"), nullptr);
        EXPECT_EQ(l->getVorText("x"), nullptr);
        EXPECT_TRUE(l->getAssetKeys().empty());
        EXPECT_TRUE(l->getAllAssets().empty());
        EXPECT_FALSE(l->getAssetsWithTag("t"));
        EXPECT_EQ(l->getAssetGroup("x"), nullptr);
        EXPECT_EQ(l->screenWidth(), 480);
    }
    // A layout not yet loaded still sees its parent's.
    auto child = runtime::make<UI>(nullptr, nullptr, ui);
    EXPECT_EQ(child->getAsset("back"), back);
    never->destroy();
    child->destroy();
}

TEST_F(VorUILookupsTest, LookupsAreReachableByName) {
    using runtime::Reflect;
    Value self(std::static_pointer_cast<runtime::Object>(nested));
    // With the second argument left out the lookup must still climb to ui, so the recursive
    // default has to hold for calls by name too; passing false turns it off.
    EXPECT_EQ(Reflect::callMethod(self, "getAsset", {"back"}).asObject(), back);
    EXPECT_TRUE(Reflect::callMethod(self, "getAsset", {"back", false}).isNull());
    EXPECT_TRUE(Reflect::callMethod(self, "hasAsset", {"back"}).asBool());
    EXPECT_EQ(Reflect::callMethod(self, "getGroup", {"grp"}).asObject(), group);
    EXPECT_EQ(Reflect::callMethod(self, "getMode", {"m"}).asObject(), mode);
    auto definition = element("<definition/>");
    // Registered on ui only, so nested finds it by recursion and gets null without it.
    ui->_definition_index->set("d", definition);
    EXPECT_EQ(Reflect::callMethod(self, "getDefinition", {"d"}).asObject(), definition);
    EXPECT_TRUE(Reflect::callMethod(self, "getDefinition", {"d", false}).isNull());
    EXPECT_EQ(Reflect::callMethod(self, "getVorText", {"txt"}).asObject(), text);
    EXPECT_EQ(Reflect::callMethod(self, "getAssetKeys").asArray()->items.size(), 1u);
    EXPECT_EQ(Reflect::callMethod(self, "getAllAssets").asArray()->items[0].asObject(), own);
    EXPECT_EQ(Reflect::callMethod(self, "getAssetsWithTag", {"mine"}).asArray()->items.size(), 2u);
    // A null list has to arrive as a null Value, not as an empty array.
    EXPECT_TRUE(Reflect::callMethod(self, "getAssetsWithTag", {"unknown"}).isNull());
    Value root(std::static_pointer_cast<runtime::Object>(ui));
    EXPECT_EQ(Reflect::callMethod(root, "getAssetGroup", {"inner"}).asObject(), group);
    // A null Value stands in for the omitted key, leaving the widget passed second to decide the
    // group.
    EXPECT_EQ(Reflect::callMethod(root, "getAssetGroup", {Value(), Value(Ref<runtime::Object>(inner))}).asObject(), group);
}

}  // namespace
