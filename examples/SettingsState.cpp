#include "examples/SettingsState.h"

#include "examples/ExampleAssetLibrary.h"
#include "examples/LoadProblem.h"
#include "examples/MazeState.h"
#include "platform/window/Window.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Exception.h"
#include "runtime/Function.h"
#include "voruda/VorG.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorSave.h"

namespace examples {

using voruda::VorG;

void SettingsState::construct() {
    VorUIState::construct();
    // The layout file's id: "assets/xml/" + id + ".xml" in the asset library.
    _xml_id = "settings";
    _makeCursor = true;
}

void SettingsState::create() {
    set_bgColor(voruda::util::VorColor(0xFF202830u));
    makeTransitions();
    VorUIState::create();
    // A layout that cannot be loaded leaves the screen empty: it says why instead, and the
    // program goes on (closing the window ends it, as ever).
    if (!_ui->getAsset("play")) {
        showLayoutProblem();
        return;
    }
    // A name saved by an earlier visit fills the field and picks the layout's other mode.
    const runtime::Value saved =
        VorG::save && VorG::save->data ? VorG::save->data->get("playerName") : runtime::Value();
    if (saved.isString()) {
        playerName = saved.asString();
        if (auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(
                _ui->getAsset("name")))
            field->set_text(playerName);
        _ui->setMode("again");
    }

    // No layout element makes a scrolling list: it is made here, after the layout, beside the
    // layout's label. Five buttons, three shown at a time, with an arrow at either end while
    // there is more to scroll to (an empty more-string: no count beside them); the left arrow
    // needs 20 pixels.
    using namespace voruda::addons::ui;
    auto label = std::dynamic_pointer_cast<voruda::VorSprite>(_ui->getAsset("enemies_label"));
    auto field = std::dynamic_pointer_cast<voruda::VorSprite>(_ui->getAsset("name"));
    const double x = field ? field->x + 24 : 0, y = label ? label->y : 0;
    runtime::WeakRef<SettingsState> self = selfAs<SettingsState>();
    std::vector<VorUIList::Sprite> choices;
    for (int32_t count = 0; count <= MazeState::MAX_ENEMIES; ++count) {
        auto choose = runtime::Function::make([self, count](const runtime::Values&) {
            if (auto settings = self.lock()) settings->chooseEnemies(count);
            return runtime::Value();
        });
        auto button = runtime::make<VorUIButton>(0, 0, std::to_string(count), choose);
        button->resize(24, 16);
        choices.push_back(button);
    }
    enemyList = runtime::make<VorUIList>(x, y, choices, 3 * 24 + 2 * 2, 0, std::string(),
                                         VorUIList::STACK_HORIZONTAL, 2);
    _ui->addAsset(enemyList, "enemies");
    // The cursor took the layout's widgets in create; the list's buttons join them here.
    if (cursor) {
        auto current = cursor->getCurrentWidget();
        cursor->addWidget(enemyList);
        cursor->jumpTo(current);
    }
    chooseEnemies(enemies);
}

void SettingsState::makeTransitions() {
    // Every screen constructed from here on leaves with a fade to black and enters with tiles.
    // Made here, once the game exists: the tiles cover the game area as it is when their data
    // is made (before the game, it is 0 × 0 and the entry shows nothing).
    using voruda::addons::transition::TransitionData;
    using voruda::addons::transition::VorTransitionableState;
    if (!VorTransitionableState::defaultTransIn) {
        VorTransitionableState::defaultTransOut =
            runtime::make<TransitionData>("fade", voruda::util::VorColor(0xFF000000u), 0.5);
        VorTransitionableState::defaultTransIn = runtime::make<TransitionData>(
            "tiles", voruda::util::VorColor(0xFF000000u), 0.5, voruda::math::VorPoint::get(0, -1));
    }
    // The first screen was constructed before the defaults existed: it takes them itself.
    if (!transIn) transIn = VorTransitionableState::defaultTransIn;
    if (!transOut) transOut = VorTransitionableState::defaultTransOut;
}

void SettingsState::showLayoutProblem() {
    const std::string id = "assets/xml/" + _xml_id + ".xml";
    std::string why;
    try {
        if (const auto text = ExampleAssetLibrary::readText(id, why))
            why = text->empty() ? "it is empty" : "it holds no settings layout";
    } catch (const runtime::Exception& error) {
        why = error.text();
    }
    problem = LoadProblem::show(*this, "The settings layout", id, why,
                                "Close the window to end the program.");
}

void SettingsState::chooseEnemies(int32_t count) {
    enemies = count;
    if (auto label = std::dynamic_pointer_cast<voruda::addons::ui::VorUIText>(
            _ui->getAsset("enemies_label")))
        label->set_text("Enemies: " + std::to_string(count));
}

void SettingsState::getEvent(const std::string& name, const runtime::Value& /*sender*/,
                             const runtime::Value& data,
                             const runtime::Ref<runtime::Array>& params) {
    using namespace voruda::addons::ui;
    heard.push_back(data.isNull() ? name : name + ":" + data.toString());
    if (name == VorUIInputText::CHANGE_EVENT) {
        playerName = data.asString();
    } else if (name == VorUIDropDownMenu::CLICK_EVENT) {
        colour = data.asString();
    } else if (name == VorUINumericStepper::CHANGE_EVENT) {
        speed = data.asFloat();
        if (auto bar = std::dynamic_pointer_cast<VorUIBar>(_ui->getAsset("speed_bar")))
            bar->set_value(speed);
    } else if (name == VorUICheckBox::CLICK_EVENT) {
        beep = data.asBool();
    } else if (name == VorUIRadioGroup::CLICK_EVENT) {
        running = data.isString() && data.asString() == "run";
    } else if (name == VorUIButton::CLICK_EVENT && params && params->length() > 0 &&
               params->get(0).toString() == "play") {
        play();
    } else if (name == VorUIButton::CLICK_EVENT && params && params->length() > 0 &&
               params->get(0).toString() == "quit") {
        quit();
    }
}

void SettingsState::play() {
    if (VorG::save && VorG::save->data) {
        VorG::save->data->set("playerName", runtime::Value(playerName));
        VorG::save->flush();
    }
    auto maze = runtime::make<MazeState>();
    maze->playerName = playerName;
    maze->speed = speed * (running ? 80 : 40);
    maze->playerColor = colourOf(colour);
    maze->beep = beep;
    maze->enemyCount = enemies;
    // The switch waits for this screen's fade out, then the maze fades in with its tiles.
    VorG::switchState(maze);
}

void SettingsState::quit() {
    // The loop ends after this pass as it does when the window is closed: run returns, the stage
    // says "exiting" (the engine saves a volume change the tray has not saved yet), and
    // Lib::create returns to main. Without a window (a headless test) nothing happens.
    if (auto* window = platform::window::Window::current()) window->close();
}

voruda::util::VorColor SettingsState::colourOf(const std::string& id) {
    if (id == "sky") return voruda::util::VorColor(0xFF7FC8FFu);
    if (id == "moss") return voruda::util::VorColor(0xFF9BD66Bu);
    return voruda::util::VorColor(0xFFFFD23Fu);
}

runtime::ClassInfo& SettingsState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("examples.SettingsState",
                             &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<SettingsState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace examples
