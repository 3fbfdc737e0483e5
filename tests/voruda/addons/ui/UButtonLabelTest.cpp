/*
 * Settles which objects the toolkit's label setter changes and which it leaves alone. A table
 * pairs each candidate with a check that runs right after the call, and the same function is then
 * called by name through reflection. All objects live through the whole test, so later rows and
 * the by-name calls see the texts that earlier calls left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/text/VorText.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::U;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUISpriteButton;
using voruda::group::VorTypedSpriteGroup;
using voruda::text::VorText;

namespace {

class UButtonLabelTest : public testsupport::ToolkitButtonFixture {
protected:
    static Ref<VorText> caption(const std::string& text) { return make<VorText>(0, 0, 0, text); }
    static Ref<VorSprite> picture() {
        auto s = make<VorSprite>();
        s->makeGraphic(6, 6);
        return s;
    }
};

TEST_F(UButtonLabelTest, OnlyAButtonsOwnTextLabelChanges) {
    auto image = picture();
    auto firstText = caption("one");
    auto secondText = caption("two");
    auto group = make<VorTypedSpriteGroup>();
    // The picture goes in before the texts, so the setter has to pass over a member that is no
    // text to reach the first one.
    group->add(image);
    group->add(firstText);
    group->add(secondText);
    auto textOnlyGroup = make<VorTypedSpriteGroup>();
    // Holds only a picture, so there is no text to find in this group.
    textOnlyGroup->add(picture());
    auto engineFormGroup = make<VorTypedSpriteGroup>();
    auto engineFormText = caption("kept");
    engineFormGroup->add(engineFormText);

    auto textButton = make<VorUIButton>(0, 0, std::string("old"));
    auto groupButton = make<VorUISpriteButton>(0, 0, group);
    auto plainLabelButton = make<VorUISpriteButton>(0, 0, picture());
    auto noLabelButton = make<VorUISpriteButton>(0, 0);
    auto imagesOnlyButton = make<VorUISpriteButton>(0, 0, textOnlyGroup);
    // Without a caption the button has no label object at all, and its row checks that the setter
    // does not make one.
    auto textlessTextButton = make<VorUIButton>(0, 0, std::nullopt);
    // The plain toolkit form over a sprite label is neither of the two kinds.
    auto plainToolkitButton = make<voruda::addons::ui::VorUITypedButton<VorSprite>>(0, 0);
    // The group does hold a text, so finding "kept" unchanged shows that the button's type
    // decides, not what its label contains.
    plainToolkitButton->set_label(engineFormGroup);

    struct Case {
        std::string what;
        // Typed as the runtime's base object so that null and a bare text can stand in the table
        // beside the buttons.
        Ref<runtime::Object> button;
        std::function<void()> check;
    };
    // Rows with an empty check pass when the call simply returns. Order matters for the text
    // sprite row: it expects the "Hi" that the group row has already put into the same text.
    const std::vector<Case> cases = {
        {"a text button", textButton, [&] { EXPECT_EQ(textButton->label->text, "Hi"); }},
        {"a group label: its first text only", groupButton,
         [&] {
             EXPECT_EQ(firstText->text, "Hi");
             EXPECT_EQ(secondText->text, "two");
         }},
        {"a plain sprite label", plainLabelButton, [] {}},
        {"a sprite button without a label", noLabelButton, [&] { EXPECT_FALSE(noLabelButton->label); }},
        {"a group without text", imagesOnlyButton, [] {}},
        {"no button", nullptr, [] {}},
        {"a text button without a label", textlessTextButton, [&] { EXPECT_FALSE(textlessTextButton->label); }},
        {"another object", plainToolkitButton, [&] { EXPECT_EQ(engineFormText->text, "kept"); }},
        {"a text sprite", firstText, [&] { EXPECT_EQ(firstText->text, "Hi"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        U::setButtonLabel(c.button, "Hi");
        c.check();
    }

    // By name.
    voruda::addons::registerToolkitClasses();
    // The class lookup needs the registration above, and wrapping the class itself in a Value lets
    // its static function be called by name.
    Value u(runtime::ClassRegistry::find("voruda.addons.ui.U"));
    runtime::Reflect::callMethod(u, "setButtonLabel",
                                 {Value(std::static_pointer_cast<runtime::Object>(groupButton)), Value("Named")});
    // "Named" differs from the "Hi" left by the table, so this call must have made the change. The
    // second text is untouched again.
    EXPECT_EQ(firstText->text, "Named");
    EXPECT_EQ(secondText->text, "two");
    // An empty Value stands for no button and must be accepted here just as null is in the direct
    // call.
    runtime::Reflect::callMethod(u, "setButtonLabel", {Value(), Value("x")});

    // The buttons go last because the by-name calls above still use one of them and its texts.
    for (auto& b : std::vector<Ref<VorSprite>>{textButton, groupButton, plainLabelButton, noLabelButton,
                                                imagesOnlyButton, textlessTextButton, plainToolkitButton})
        b->destroy();
}

}  // namespace
