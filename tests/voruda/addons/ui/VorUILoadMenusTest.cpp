#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/DocumentFixture.h"
#include "runtime/Error.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/text/VorTextBorderStyle.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIAssets;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUINumericStepper;
using voruda::addons::ui::VorUITabMenu;

namespace {

// The composite widgets' elements loaded through whole documents.
class VorUILoadMenusTest : public testsupport::DocumentFixture {
protected:
    template <class T>
    Ref<T> loaded(const std::string& document, const std::string& name = "x") {
        ui = load(document);
        return std::dynamic_pointer_cast<T>(ui->getAsset(name));
    }
    static std::string tabName(const VorUITabMenu::Tab& tab) {
        return std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(tab)->get_name();
    }
    Ref<UI> ui;
};

TEST_F(VorUILoadMenusTest, StepperWordsDefaultsAndStacking) {
    for (const std::string kind : {"num_stepper", "numeric_stepper", "numstepper"}) {
        SCOPED_TRACE(kind);
        auto stepper = loaded<VorUINumericStepper>("<data><" + kind + " id='x'/></data>");
        ASSERT_TRUE(stepper);
        EXPECT_TRUE(ui->hasThis(stepper));
        EXPECT_EQ(stepper->name, "x");
        EXPECT_EQ(stepper->stepSize, 1);
        EXPECT_EQ(stepper->get_value(), 0);
        EXPECT_EQ(stepper->get_min(), 0);
        EXPECT_EQ(stepper->get_max(), 10);
        EXPECT_EQ(stepper->get_decimals(), 0);
        EXPECT_FALSE(stepper->get_isPercent());
        EXPECT_EQ(stepper->get_stack(), VorUINumericStepper::STACK_HORIZONTAL);
        EXPECT_FALSE(stepper->get_params()) << "no param child";
    }
    auto set = loaded<VorUINumericStepper>(
        "<data><num_stepper id='x' step='0.5' value='3' min='-2' max='4' decimals='1' percent='true'/></data>");
    EXPECT_EQ(set->stepSize, 0.5);
    EXPECT_EQ(set->get_value(), 3);
    EXPECT_EQ(set->get_min(), -2);
    EXPECT_EQ(set->get_max(), 4);
    EXPECT_EQ(set->get_decimals(), 1);
    EXPECT_TRUE(set->get_isPercent());

    const std::vector<std::pair<std::string, int32_t>> stacking = {
        {"stack='vertical'", VorUINumericStepper::STACK_VERTICAL},
        {"stack='V'", VorUINumericStepper::STACK_VERTICAL},
        {"stack='' stacking='vert'", VorUINumericStepper::STACK_VERTICAL},
        {"stacking='v'", VorUINumericStepper::STACK_VERTICAL},
        {"stack='horz' stacking='vertical'", VorUINumericStepper::STACK_HORIZONTAL},
        {"stack='sideways'", VorUINumericStepper::STACK_HORIZONTAL},
    };
    for (const auto& [attributes, want] : stacking) {
        SCOPED_TRACE(attributes);
        EXPECT_EQ(loaded<VorUINumericStepper>("<data><num_stepper id='x' " + attributes + "/></data>")->get_stack(),
                  want);
    }
}

TEST_F(VorUILoadMenusTest, StepperNumbersThatAreNoNumbers) {
    // Each shows a number and keeps min <= value <= max.
    struct Case {
        std::string attributes;
        double value, min, max;
        std::string shown;
    };
    const Case cases[] = {
        {"value='x'", 0, 0, 10, "0"},
        {"value=''", 0, 0, 10, "0"},
        {"value='x' min='2'", 2, 2, 10, "2"},
        {"value='5' min='x' max='x'", 5, 0, 10, "5"},
        {"value='4' decimals='400'", 4, 0, 10, "4"},
        {"value='4' step='x'", 4, 0, 10, "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto stepper = loaded<VorUINumericStepper>("<data><num_stepper id='x' " + c.attributes + "/></data>");
        ASSERT_TRUE(stepper);
        EXPECT_EQ(stepper->get_value(), c.value);
        EXPECT_EQ(stepper->get_min(), c.min);
        EXPECT_EQ(stepper->get_max(), c.max);
        EXPECT_EQ(stepper->text_field->text, c.shown);
        EXPECT_LE(stepper->get_decimals(), VorUINumericStepper::MAX_DECIMALS);
        stepper->_onPlus();
        EXPECT_TRUE(stepper->get_min() <= stepper->get_value() && stepper->get_value() <= stepper->get_max());
        EXPECT_FALSE(std::isnan(runtime::Num::parseFloat(stepper->text_field->text)));
    }
}

TEST_F(VorUILoadMenusTest, StepperTextChildAndParameters) {
    auto stepper = loaded<VorUINumericStepper>(
        "<data><definition name='big' size='16'/>"
        "<num_stepper id='x' value='2'><text use_def='big' id='field'/>"
        "<param type='int' value='7'/><param type='String' value='go'/></num_stepper></data>");
    ASSERT_TRUE(stepper);
    auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIText>(stepper->text_field);
    ASSERT_TRUE(field) << "the text child, built by the text loader";
    EXPECT_EQ(field->get_size(), 16) << "merged with its definition";
    EXPECT_EQ(field->get_text(), "2");
    EXPECT_FALSE(ui->getAsset("field")) << "a part, not registered";
    ASSERT_TRUE(stepper->get_params());
    EXPECT_EQ(stepper->get_params()->length(), 2);
    EXPECT_EQ(stepper->get_params()->get(0).asInt(), 7);

    // Without the params flag the list is not handed on.
    auto bare = ui->_loadNumericStepper(testsupport::layoutElement("<num_stepper><param type='int' value='1'/></num_stepper>"),
                                        false);
    EXPECT_FALSE(bare->get_params());
    auto byName = runtime::Reflect::callMethod(
        Value(std::static_pointer_cast<runtime::Object>(ui)), "_loadNumericStepper",
        {runtime::toValue(testsupport::layoutElement("<num_stepper><param type='int' value='1'/></num_stepper>"))});
    ASSERT_TRUE(byName.as<VorUINumericStepper>());
    EXPECT_TRUE(byName.as<VorUINumericStepper>()->get_params());

    // A colour parameter that is no colour leaves the stepper out, named with the error; the
    // rest of the document loads.
    warnings.clear();
    auto rest = load("<data><num_stepper id='x'><param type='color' value='nope'/></num_stepper><probe id='p'/></data>");
    EXPECT_FALSE(rest->getAsset("x"));
    EXPECT_TRUE(rest->getAsset("p"));
    EXPECT_EQ(warnings, std::vector<std::string>{"Warning: VorUI.load leaves out the <num_stepper> \"x\": "
                                                 "U.parseHex() unable to parse hex String nope"});
}

TEST_F(VorUILoadMenusTest, StepperPlusAndMinusChildren) {
    // A sprite-button child, merged with its definition, becomes the stepper's button; a label
    // button is dropped and its side keeps the default mark. Neither child is registered by name.
    auto stepper = loaded<VorUINumericStepper>(
        "<data><definition name='mark'><sprite src='raw:voruda/voruda-ui/img/minus_mark'/></definition>"
        "<num_stepper id='x' value='5' step='2'><plus use_def='mark' id='up'/><minus id='down' label='Less'/>"
        "</num_stepper></data>");
    ASSERT_TRUE(stepper);
    auto plus = std::dynamic_pointer_cast<voruda::addons::ui::VorUISpriteButton>(stepper->button_plus);
    ASSERT_TRUE(plus) << "the plus child, built by the button loader";
    ASSERT_TRUE(plus->label && plus->label->graphic);
    EXPECT_EQ(plus->label->graphic->assetsKey.value_or(""), "voruda/voruda-ui/img/minus_mark.png")
        << "the definition's sprite, not the default plus mark";
    ASSERT_TRUE(stepper->button_minus);
    EXPECT_FALSE(std::dynamic_pointer_cast<voruda::addons::ui::VorUISpriteButton>(stepper->button_minus));
    EXPECT_EQ(stepper->button_minus->label->graphic->assetsKey.value_or(""), "voruda/voruda-ui/img/minus_mark.png")
        << "the default minus button";
    EXPECT_FALSE(ui->getAsset("up"));
    EXPECT_FALSE(ui->getAsset("down"));
    EXPECT_TRUE(stepper->hasThis(stepper->button_plus));
    EXPECT_TRUE(stepper->hasThis(stepper->button_minus));
    EXPECT_FALSE(plus->broadcastToVorUI) << "the stepper reports for its buttons";
    // The loaded button steps the value like the default one.
    plus->onUp->callback.call();
    EXPECT_EQ(stepper->get_value(), 7);
    stepper->button_minus->onUp->callback.call();
    EXPECT_EQ(stepper->get_value(), 5);
}

TEST_F(VorUILoadMenusTest, DropDownWordsItemsAndDefaults) {
    for (const std::string kind : {"dropdown", "dropdown_menu", "pulldown", "pulldown_menu"}) {
        SCOPED_TRACE(kind);
        auto menu = loaded<VorUIDropDownMenu>("<data><" + kind +
                                              " id='x'><data name='A' label='Apple'/><data name='b' label='Banana'/>"
                                              "<asset def='ready' id='r'/></" + kind + "></data>");
        ASSERT_TRUE(menu);
        EXPECT_TRUE(ui->hasThis(menu));
        // The data children win over the asset ones; names are lower-cased, labels as written.
        ASSERT_EQ(menu->list.size(), 2u);
        EXPECT_EQ(menu->list[0]->name, "a");
        EXPECT_EQ(menu->list[1]->label->get_text(), "Banana");
        EXPECT_EQ(menu->get_selectedId(), std::optional<std::string>("a"));
        // The header's defaults.
        EXPECT_EQ(menu->header->background->get_width(), 120);
        EXPECT_TRUE(menu->header->button);
    }
}

TEST_F(VorUILoadMenusTest, DropDownPartsFromDefinitions) {
    // A button definition without a sprite child gives a label button, which is not kept; a
    // definition name that names nothing leaves its part at the default.
    auto menu = loaded<VorUIDropDownMenu>(
        "<data><definition name='plain' label='Go' width='30' height='20'/>"
        "<definition name='words' text='ignored' size='16'/>"
        "<dropdown id='x' button_def='plain' back_def='missing' panel_def='missing' label_def='words' label='Pick'>"
        "<asset def='plain' id='q'/></dropdown></data>");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(std::dynamic_pointer_cast<voruda::addons::ui::VorUISpriteButton>(menu->header->button));
    EXPECT_EQ(menu->header->button->label->graphic->assetsKey.value_or(""), VorUIAssets::IMG_DROPDOWN)
        << "the default arrow";
    EXPECT_EQ(menu->header->background->get_height(), 20) << "the default box";
    ASSERT_TRUE(menu->header->text);
    EXPECT_EQ(menu->header->text->get_size(), 16) << "the text definition's";
    EXPECT_EQ(menu->header->text->get_text(), "Pick") << "the label; ready-made items select nothing";
    // Ready-made items from a button definition, named by the asset child.
    ASSERT_EQ(menu->list.size(), 1u);
    EXPECT_EQ(menu->list[0]->name, "q");
    EXPECT_FALSE(menu->get_selectedId());

    // A sprite button definition is kept as the arrow.
    auto arrow = loaded<VorUIDropDownMenu>(
        "<data><definition name='mark'><sprite src='raw:voruda/voruda-ui/img/plus_mark'/></definition>"
        "<dropdown id='x' button_def='mark'><data name='a' label='A'/></dropdown></data>");
    ASSERT_TRUE(arrow->header->button);
    EXPECT_NE(arrow->header->button->label->graphic->assetsKey.value_or(""), VorUIAssets::IMG_DROPDOWN);

    // The platform's error while building the header text is caught; the part takes its default.
    auto caught = loaded<VorUIDropDownMenu>(
        "<data><definition name='field' input='true'/><dropdown id='x' label_def='field'><data name='a' label='A'/>"
        "</dropdown></data>");
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught->header->text->get_text(), "A");
    // Any other error leaves the drop-down out, named with the error.
    warnings.clear();
    auto left = load("<data><definition name='bad' color='nope'/><dropdown id='x' label_def='bad'/></data>");
    EXPECT_FALSE(left->getAsset("x"));
    EXPECT_EQ(warnings, std::vector<std::string>{"Warning: VorUI.load leaves out the <dropdown> \"x\": "
                                                 "U.parseHex() unable to parse hex String nope"});
}

TEST_F(VorUILoadMenusTest, TabMenuTabsAndPages) {
    // Tabs without a definition and without a width on the first tab stretch anyway.
    auto menu = loaded<VorUITabMenu>(
        "<data><tab_menu id='x' width='150' height='100' stretch_tabs='false'>"
        "<tab name='b' label='Bee'/><tab id='a' label='Ay'/>"
        "<group name='a'><button id='inner' label='in' x='5' y='5'/></group><group name='b'/></tab_menu></data>");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(ui->hasThis(menu));
    ASSERT_EQ(menu->get_numTabs(), 2);
    EXPECT_TRUE(menu->_stretch_tabs);
    EXPECT_EQ(tabName(menu->_tabs[0]), "a");
    EXPECT_EQ(menu->getBack()->get_width(), 150);
    double total = 0;
    for (const auto& t : menu->_tabs) total += std::dynamic_pointer_cast<voruda::VorSprite>(t)->get_width();
    EXPECT_NEAR(total, 150, 1);
    auto tab = std::dynamic_pointer_cast<VorUIButton>(menu->_tabs[0]);
    ASSERT_TRUE(tab && tab->label);
    EXPECT_TRUE(tab->has_toggle);
    EXPECT_EQ(tab->label->get_borderStyle(), voruda::text::VorTextBorderStyle::OUTLINE);
    // Pages: nested layouts below the tab row, the first selected. The loader moves each page
    // down by the first tab's height, and adding it to the menu places it at the panel's top,
    // the first tab's height less the 2-pixel overlap below the tabs' top.
    auto page = std::dynamic_pointer_cast<UI>(menu->getTabGroup(std::string("a")));
    ASSERT_TRUE(page);
    const double tabHeight = tab->get_height();
    EXPECT_EQ(page->y, menu->getBack()->y);
    EXPECT_EQ(page->y, tab->y + tabHeight - 2);
    auto inner = std::dynamic_pointer_cast<voruda::VorSprite>(page->getAsset("inner"));
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->y, page->y + 5);
    EXPECT_TRUE(page->visible);
    EXPECT_FALSE(menu->getTabGroup(std::string("b"))->visible);
    EXPECT_EQ(menu->get_selected_tab_id(), "a");
    // The pages' own events stay in the menu: the owner hears the root's finish_load alone.
    EXPECT_EQ(owner->events, (std::vector<std::string>{"finish_load"}));

    // A tab without name and id is skipped, but the first tab still serves as the definition:
    // with its width the tabs are not stretched.
    auto fixed = loaded<VorUITabMenu>(
        "<data><tab_menu id='x' spacing='3'><tab width='40' height='20' label='none'/><tab name='p' label='P'/>"
        "<tab name='q' label='Q'/><stacking toggled='back' untoggled='front'/></tab_menu></data>");
    ASSERT_EQ(fixed->get_numTabs(), 2);
    EXPECT_FALSE(fixed->_stretch_tabs);
    auto p = std::dynamic_pointer_cast<voruda::VorSprite>(fixed->_tabs[0]);
    auto q = std::dynamic_pointer_cast<voruda::VorSprite>(fixed->_tabs[1]);
    EXPECT_EQ(p->get_width(), 40);
    EXPECT_EQ(q->x - p->x, 43);
    EXPECT_EQ(*fixed->_tab_stacking, (std::vector<std::string>{"back", "front"}));
}

}  // namespace
