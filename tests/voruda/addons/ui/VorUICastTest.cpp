/*
 * Checks that VorUICast::to gives the answers of dynamic_cast and dynamic_pointer_cast, for raw
 * pointers and for shared references. Regions and groups, held through the widget interface, are
 * cast to base classes, to a sibling interface and to a class they do not derive from. The last
 * lines look at ownership and at an empty reference.
 */
#include "voruda/addons/ui/VorUICast.h"

#include <gtest/gtest.h>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/VorBasic.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

using runtime::make;
using voruda::addons::ui::VorUICast;
using voruda::addons::ui::interfaces::IVorUIWidget;

namespace {

class VorUICastTest : public testsupport::ToolkitImageFixture {};

// Each cast is taken twice over two objects of each type, so the second answer comes from
// what the first one learned; every answer must be the library cast's.
TEST_F(VorUICastTest, AnswersAsTheLibraryCastOnFirstAndLaterCasts) {
    using voruda::addons::ui::VorUIGroup;
    using voruda::addons::ui::VorUIRegion;
    // The two types alternate, so each lookup follows one for a different dynamic type; an answer
    // remembered without regard to the object's type would show up here.
    const runtime::Ref<IVorUIWidget> widgets[] = {
        make<VorUIRegion>(1, 2, 30.0, 40.0), make<VorUIGroup>(), make<VorUIRegion>(5, 6, 7.0, 8.0),
        make<VorUIGroup>()};
    for (int round = 0; round < 2; ++round) {
        for (const auto& widget : widgets) {
            EXPECT_EQ(VorUICast::to<runtime::Object>(widget), std::dynamic_pointer_cast<runtime::Object>(widget));
            EXPECT_EQ(VorUICast::to<voruda::VorSprite>(widget), std::dynamic_pointer_cast<voruda::VorSprite>(widget));
            // Neither type is a VorUI. The second round repeats the question, so a failed cast
            // must stay null as well.
            EXPECT_EQ(VorUICast::to<voruda::addons::ui::VorUI>(widget), nullptr);
            EXPECT_EQ(VorUICast::to<voruda::addons::ui::interfaces::IResizable>(widget.get()),
                      dynamic_cast<voruda::addons::ui::interfaces::IResizable*>(widget.get()));
            // A second static source type for the same objects. A pointer to the VorBasic part can
            // differ from one to the interface part, so an adjustment learned for one source must
            // not be applied to the other.
            auto* basic = dynamic_cast<voruda::VorBasic*>(widget.get());
            ASSERT_NE(basic, nullptr);
            EXPECT_EQ(VorUICast::to<voruda::VorObject>(basic), dynamic_cast<voruda::VorObject*>(basic));
            EXPECT_EQ(VorUICast::to<IVorUIWidget>(basic), widget.get());
        }
    }
    // The object shares the widget's ownership, as the library cast's does.
    auto object = VorUICast::to<runtime::Object>(widgets[0]);
    EXPECT_EQ(object.use_count(), widgets[0].use_count());
    // An empty reference has no dynamic type to look up and must come back as null.
    EXPECT_EQ(VorUICast::to<runtime::Object>(runtime::Ref<IVorUIWidget>()), nullptr);
}

}  // namespace
