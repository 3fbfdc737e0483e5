#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/DocumentFixture.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIText.h"

using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUINumericStepper;

namespace {

// The composite widgets' elements loaded through whole documents.
class VorUILoadMenusTest : public testsupport::DocumentFixture {
protected:
    template <class T>
    Ref<T> loaded(const std::string& document, const std::string& name = "x") {
        ui = load(document);
        return std::dynamic_pointer_cast<T>(ui->getAsset(name));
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

    // A colour parameter that is no colour reaches the caller.
    try {
        load("<data><num_stepper id='x'><param type='color' value='nope'/></num_stepper></data>");
        ADD_FAILURE() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), "U.parseHex() unable to parse hex String nope");
    }
}

}  // namespace
