#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/addons/ui/StrNameLabel.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/input/keyboard/VorKey.h"

using runtime::make;
using runtime::Ref;
using voruda::addons::ui::VorUICursor;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUITabMenu;

namespace {

// A recording screen whose layout gets its members from `fill` as it is made, before the
// layout loads and the cursor registers its widgets.
class MenusCursorScreen : public testsupport::RecordingUIScreen {
    RUNTIME_CLASS(MenusCursorScreen)

public:
    using Fill = std::function<void(const Ref<voruda::addons::ui::VorUI>&)>;
    Ref<voruda::addons::ui::VorUI> createUI(const Element& data,
                                            const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
                                            const Ref<voruda::addons::ui::VorUI>& superIndex,
                                            const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
                                            const std::string& liveFilePath) override {
        auto ui = testsupport::RecordingUIScreen::createUI(data, owner, superIndex, tongue, liveFilePath);
        if (fill) fill(ui);
        return ui;
    }
    Fill fill;
};

runtime::ClassInfo& MenusCursorScreen::staticClassInfo() {
    static runtime::ClassInfo info("tests.MenusCursorScreen", &testsupport::RecordingUIScreen::staticClassInfo());
    return info;
}

class VorUIMenusCursorTest : public testsupport::UIStateFixture {
protected:
    void tapTab() {
        headless->keyDown(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
        headless->keyUp(voruda::input::keyboard::VorKey::TAB, '\t');
        step();
    }
};

// A tab menu at (20, 20) of the tabs "a" and "b", each page holding one button, page "a" shown;
// a closed drop-down of two items at (260, 150).
TEST_F(VorUIMenusCursorTest, TheCursorVisitsTheShownPartsOfTheMenusFirst) {
    Ref<VorUITabMenu> tabs;
    Ref<VorUIDropDownMenu> menu;
    Ref<voruda::addons::ui::VorUIButton> onA, onB;
    auto screen = make<MenusCursorScreen>();
    screen->_makeCursor = true;
    screen->fill = [&](const Ref<voruda::addons::ui::VorUI>& ui) {
        auto names = runtime::Array::make();
        for (const char* n : {"a", "b"})
            names->push(runtime::Value(std::static_pointer_cast<runtime::Object>(
                make<voruda::addons::ui::StrNameLabel>(n, n))));
        tabs = make<VorUITabMenu>(nullptr, std::nullopt, names);
        for (const char* n : {"a", "b"}) {
            auto page = make<voruda::addons::ui::VorUIGroup>(0, 0);
            page->name = n;
            auto button = make<voruda::addons::ui::VorUIButton>(10, 10, std::string(n));
            page->add(button);
            (std::string(n) == "a" ? onA : onB) = button;
            tabs->addGroup(page);
        }
        tabs->set_x(20);
        tabs->set_y(20);
        menu = make<VorUIDropDownMenu>(260, 150, VorUIDropDownMenu::makeStrIdLabelArray({"one", "two"}));
        ui->add(tabs);
        ui->add(menu);
    };
    show(screen);
    auto cursor = screen->cursor;
    ASSERT_TRUE(cursor);
    ASSERT_EQ(tabs->get_selected_tab_id(), "a");
    auto widget = [](const auto& thing) { return std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(thing); };
    const std::vector<VorUICursor::WidgetRef> expected{
        widget(tabs->_tabs[0]), widget(tabs->_tabs[1]), onA,       widget(menu->header->button),
        onB,                    menu->list[0],          menu->list[1]};
    ASSERT_TRUE(cursor->widgets());
    EXPECT_EQ(*cursor->widgets(), expected);
    EXPECT_EQ(cursor->getCurrentWidget(), expected[0]);
    // Tab visits the shown ones in that order and comes round again.
    for (std::size_t k = 1; k <= 4; ++k) {
        tapTab();
        EXPECT_EQ(cursor->getCurrentWidget(), expected[k % 4]) << k;
    }
}

}  // namespace
