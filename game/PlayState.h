#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/DialogData.h"
#include "game/DialogPanel.h"
#include "game/ScenarioData.h"
#include "game/Tooltip.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/system/VorSound.h"
#include "voruda/tweens/VorTween.h"

namespace game {

// The interrogation: the room with the suspect behind the table, the interrogator's hands, a
// swinging lamp whose three shadows lag behind it, two speech panels and three choice buttons
// (soft, smash, punch) with speech bubbles. It walks the scenario in `data` node by node; the
// punch and the table smash play their timed effects, and one of seven reports ends the case.
// The progress lives in the flags and counters below.
class PlayState : public voruda::addons::ui::VorUIState {
    RUNTIME_CLASS(PlayState)

public:
    // The scenario being played; the title menu sets it before switching here.
    static runtime::Ref<ScenarioData> data;
    static constexpr double SWAY_MIN = 3.0;
    static constexpr double SWAY_DECREMENT_PERCENT = 0.3;
    static constexpr double SWAY_PUNCH = 30.0;
    static constexpr double SWAY_SMASH = 20.0;
    static constexpr double SWAY_DICE_PERCENT = 0.3;
    // Drops the scenario (test fixtures).
    static void reset();

    void construct(const runtime::Ref<voruda::addons::transition::TransitionData>& transIn = nullptr,
                   const runtime::Ref<voruda::addons::transition::TransitionData>& transOut = nullptr);

    void create() override;
    void update(double elapsed) override;

    // The start track's first play has ended: the same track loops in the music slot.
    void playLoop();
    void addCoffeeSmoke(double x, double y);
    void addCigSmoke(double x, double y);
    void spawnDizzy(double x, double y);
    void onOverButton1();
    void onOverButton2();
    void onOverButton3();
    void onOutButton1();
    void onOutButton2();
    void onOutButton3();

    // The dialogue.
    void openFile();
    void readFirst();
    void readNext(const std::optional<std::string>& nextId, double delay = 0.25,
                  const std::optional<std::string>& prevId = std::nullopt, int32_t prevType = -1);
    void executeData();
    void showButtons(bool instant = false);
    void hideButtons(bool instant = false);
    void onClickButton1();
    void onClickButton2();
    void onClickButton3();
    void openEnding(const std::string& id);

    // The lamp and the two violent actions.
    void swayLeft();
    void swayRight();
    void decrementSway();
    void punchSway();
    void smashSway();
    void doPunch();
    void doSmash();
    void launchItems();
    void launchItem(const runtime::Ref<voruda::VorSprite>& item, double height);
    void shakeTable();
    void releaseHands();
    // The suspect knocked out: dizziness stars around his head and the dead face.
    void knockOut();

    runtime::Ref<voruda::VorSprite> bg, lamp, shadow1, shadow2, shadow3, file1, file2, mug, gun, ashtray, table, cigs,
        chair, match, leftHand, rightHand, punchSplash;
    runtime::Ref<voruda::addons::ui::VorUIButton> button1, button2, button3;
    runtime::Ref<DialogPanel> playerPanel, enemyPanel;
    int32_t currentIndex = 0;
    std::string currentId;
    bool isChoiceActive = false;
    bool isPlayerPanelActive = false;
    bool isEnemyPanelActive = false;
    bool isSmashingActive = false;
    bool isPunchingActive = false;
    runtime::Ref<Tooltip> button1Tooltip, button2Tooltip, button3Tooltip;
    int32_t punchCount = 0;
    int32_t smashCount = 0;
    int32_t softCount = 0;
    runtime::Ref<voruda::VorSprite> character;
    double angle1 = 0, angle2 = 0, angle3 = 0;
    int32_t blinkCount = 0;
    int32_t talkCount = 0;
    runtime::Ref<voruda::system::VorSound> firstSound;
    double swayForce = 3.0;
    bool hasEnd = false;
    int32_t swayDirection = 1;
    runtime::Ref<voruda::tweens::VorTween> currentSwayTween;

private:
    using Step = void (PlayState::*)();
    // A callback running one of this scene's steps, as long as the scene lives.
    runtime::Ref<runtime::Function> step(Step method);
    void after(double seconds, Step method);
    runtime::Ref<DialogData> currentNode() const;
    void clickPanel(bool& active, const runtime::Ref<DialogPanel>& panel);
    void swing(int32_t direction, double low, double high, Step next);
    void restartSway(double force);
    void punchImpact();
    void tableHit(const runtime::Ref<voruda::tweens::VorTween>& slam);
    void showFace(const std::string& path);
    void addAnimated(double x, double y, const std::string& sheet, int32_t size, std::vector<int32_t> frames);
    runtime::Ref<voruda::VorSprite> addExpression(const std::string& path);
};

}  // namespace game
