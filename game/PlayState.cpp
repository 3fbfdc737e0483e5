/*
 * Runs the interrogation: it builds the scene, walks through the dialogue nodes and plays punches,
 * smashes and the swinging lamp. readNext picks the next node or an ending and schedules
 * executeData, which shows a line, opens a choice or plays an action. Clicks on a panel or button,
 * or the action itself, then lead to readNext again. The counters softCount, punchCount and
 * smashCount decide some endings and go into the report. Timers and tweens do most of the work, so
 * their callbacks hold the scene weakly.
 */
#include "game/PlayState.h"

#include <utility>

#include "game/EndingPopup.h"
#include "game/Fade.h"
#include "game/FileOpening.h"
#include "game/Sprites.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/ThrownValue.h"
#include "runtime/Value.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/input/mouse/VorMouse.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/util/VorTimer.h"

namespace game {

using runtime::Ref;
using runtime::Value;
using voruda::VorG;
using voruda::VorSprite;
using voruda::tweens::VorEase;
using voruda::tweens::VorTween;

namespace {

using Entries = std::initializer_list<std::pair<const char*, Value>>;

Value record(Entries entries) {
    auto object = runtime::AnonObject::make();
    for (const auto& [name, value] : entries) object->set(name, value);
    return Value(object);
}

Value ease(double (*fn)(double)) { return Value(runtime::functionOf(fn)); }

// A tween callback that receives the tween that called it.
using TweenStep = std::function<void(const Ref<VorTween>&)>;
Value onTween(TweenStep body) {
    return Value(runtime::Function::make([body = std::move(body)](const runtime::Values& args) {
        // A call without arguments reaches the body as a null tween, so bodies that use the tween
        // test it first.
        body(args.empty() ? nullptr : args[0].as<VorTween>());
        return Value();
    }));
}

// A tween of the named numeric fields of `target`.
Ref<VorTween> tweenOf(const Value& target, Entries values, double duration, Entries options) {
    return VorTween::tween(target, record(values), duration, record(options));
}

// A ping-pong tween's callback that cancels it once `passes` passes are done.
Value cancelAfter(int32_t passes) {
    return onTween([passes](const Ref<VorTween>& tween) {
        // A ping-pong tween never ends by itself. One pass goes out and the next comes back, so an
        // even number of passes leaves the target where it started.
        if (tween && tween->executions >= passes) tween->cancel();
    });
}

const Value kPingPong(VorTween::PINGPONG);

void playSound(const char* path) {
    if (VorG::sound) VorG::sound->play(Value(path));
}

std::optional<std::string> nextEntry(const Ref<DialogData>& node, std::size_t k) {
    // No entry means the dialogue has nowhere to go: readNext returns at once on nullopt.
    if (!node || node->next.size() <= k) return std::nullopt;
    return node->next[k];
}

}  // namespace

// Shared by all PlayStates and read when a scene is created. Without it there is no character and
// no current node.
Ref<ScenarioData> PlayState::data;

void PlayState::reset() { data = nullptr; }

void PlayState::construct(const Ref<voruda::addons::transition::TransitionData>& transIn,
                          const Ref<voruda::addons::transition::TransitionData>& transOut) {
    VorUIState::construct(transIn, transOut);
    isChoiceActive = false;
    isPlayerPanelActive = false;
    isEnemyPanelActive = false;
    isSmashingActive = false;
    isPunchingActive = false;
    blinkCount = 0;
    talkCount = 0;
    swayForce = 3.0;
    hasEnd = false;
}

Ref<runtime::Function> PlayState::step(Step method) {
    // The weak reference keeps timers, buttons and tweens from holding the scene alive, and makes
    // a late call do nothing. Arguments are ignored, so one wrapper fits all three kinds of
    // callback.
    runtime::WeakRef<PlayState> self = selfAs<PlayState>();
    return runtime::Function::make([self, method](const runtime::Values&) {
        if (auto scene = self.lock()) ((*scene).*method)();
        return Value();
    });
}

void PlayState::after(double seconds, Step method) {
    runtime::make<voruda::util::VorTimer>()->start(seconds, step(method));
}

void PlayState::create() {
    VorUIState::create();
    transIn = voruda::addons::transition::VorTransitionableState::defaultTransIn;
    transOut = voruda::addons::transition::VorTransitionableState::defaultTransOut;
    // Music left by the previous screen is stopped before this scene starts its own track below.
    if (VorG::sound && VorG::sound->music) VorG::sound->music->destroy();
    if (VorG::camera) VorG::camera->bgColor = static_cast<int32_t>(0xFFD2DBB5u);
    // The counts belong to one case, so each new scene starts from zero.
    punchCount = smashCount = softCount = 0;

    // Members draw in the order they are added, so the order of the calls below is the layering:
    // wall first, lamp over the shadows.
    auto place = [this](double x, double y, const char* path) {
        auto sprite = Sprites::image(x, y, path);
        add(sprite);
        return sprite;
    };
    bg = place(0, 0, "assets/images/tembok.png");
    chair = place(215, 120, "assets/images/kursi.png");
    // character stays null at other levels or without data, which is why the code that uses it
    // tests it first.
    if (data && data->level == 1) character = place(189, 91, "assets/images/dukun_normal.png");
    table = place(0, 200, "assets/images/meja.png");
    file1 = place(44, 144, "assets/images/file1.png");
    file2 = place(68, 149, "assets/images/file2.png");
    ashtray = place(110, 225, "assets/images/asbak.png");
    mug = place(380, 205, "assets/images/kopi.png");
    // Smoke is placed relative to the mug: with the mug at (380, 205) the three wisps start at
    // (387, 185), (377, 180) and (382, 175).
    addCoffeeSmoke(mug->x + 7, mug->y - 20);
    addCoffeeSmoke(mug->x - 3, mug->y - 25);
    addCoffeeSmoke(mug->x + 2, mug->y - 30);
    gun = place(330, 235, "assets/images/pistol.png");
    cigs = place(105, 250, "assets/images/rokok.png");
    match = place(140, 245, "assets/images/korek.png");
    rightHand = place(280, 222, "assets/images/righthand.png");
    leftHand = place(150, 222, "assets/images/lefthand.png");
    addCigSmoke(leftHand->x + 60, leftHand->y - 10);
    shadow1 = place(0, 0, "assets/images/shadow1.png");
    shadow2 = place(0, 0, "assets/images/shadow2.png");
    shadow3 = place(0, 0, "assets/images/shadow3.png");
    lamp = place(216, -17, "assets/images/lampu.png");

    auto makePanel = [self = selfAs<voruda::group::VorTypedGroup>()](double position) {
        auto panel = runtime::make<DialogPanel>();
        panel->addTo(self);
        panel->setToMiddle(static_cast<int32_t>(position));
        // Hidden at once, so the panel does not flash up before its first line.
        panel->hide(true);
        return panel;
    };
    playerPanel = makePanel(DialogPanel::PLAYER);
    enemyPanel = makePanel(DialogPanel::ENEMY);

    using voruda::addons::ui::VorUIButton;
    auto makeButton = [this](double x, Step onClick, Step onOver, Step onOut) {
        auto button = runtime::make<VorUIButton>(x, 220, std::string(), step(onClick));
        button->onOver->callback = step(onOver);
        button->onOut->callback = step(onOut);
        return button;
    };
    // The first and third buttons mirror each other: 196 is the margin of 160 plus a button width
    // of 36. On a screen 480 wide the buttons stand at 160, 222 and 284.
    button1 = makeButton(160, &PlayState::onClickButton1, &PlayState::onOverButton1, &PlayState::onOutButton1);
    button2 = makeButton((VorG::width - 36) * 0.5, &PlayState::onClickButton2, &PlayState::onOverButton2,
                         &PlayState::onOutButton2);
    button3 = makeButton(VorG::width - 196, &PlayState::onClickButton3, &PlayState::onOverButton3,
                         &PlayState::onOutButton3);
    button1->loadGraphic(Value("assets/images/icon1.png"));
    button2->loadGraphic(Value("assets/images/icon2.png"));
    button3->loadGraphic(Value("assets/images/icon3.png"), false, 36, 36);
    add(button1);
    add(button2);
    add(button3);
    button1Tooltip = runtime::make<Tooltip>();
    button2Tooltip = runtime::make<Tooltip>();
    button3Tooltip = runtime::make<Tooltip>();
    add(button1Tooltip);
    add(button2Tooltip);
    add(button3Tooltip);
    // This only sets alpha to 0. The buttons remain members of the scene, so their handlers test
    // isChoiceActive instead of relying on being invisible.
    hideButtons(true);

    // Added last, so the splash covers the panels and buttons too.
    punchSplash = place(0, 0, "assets/images/splash.png");
    punchSplash->set_visible(false);
    punchSplash->set_alpha(0);

    // The lamp turns about a point on its top edge, so it swings as if hung there. The shadows get
    // a pivot close to the same horizontal position: 240 against 216 + 25 = 241.
    lamp->origin->set(25, 0);
    for (const auto& shadow : {shadow1, shadow2, shadow3}) {
        shadow->origin->set(240, 10);
        shadow->scale->set(1.1, 1.1);
    }
    // Seeds the trail of angles that update shifts along. The shadows' own angle is set only here;
    // afterwards update moves just their x.
    angle1 = angle2 = angle3 = lamp->angle;
    for (const auto& shadow : {shadow1, shadow2, shadow3}) shadow->set_angle(lamp->angle);

    // Starts the lamp's chain: each finished swing starts the next.
    swayLeft();
    hasEnd = false;
    after(1.3, &PlayState::openFile);

    runtime::WeakRef<PlayState> weak = selfAs<PlayState>();
    if (VorG::sound)
        firstSound = VorG::sound->play(Value("assets/music/BGM_game_start.wav"), 1.5, true, nullptr, true, [weak] {
            if (auto scene = weak.lock()) scene->playLoop();
        });
}

Ref<DialogData> PlayState::currentNode() const {
    // The sign is tested before the cast, because a negative index cast to size_t would become a
    // huge number.
    if (!data || currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= data->array.size()) return nullptr;
    return data->array[static_cast<std::size_t>(currentIndex)];
}

void PlayState::clickPanel(bool& active, const Ref<DialogPanel>& panel) {
    // active refers to the scene's own flag for this panel. While the line is typing, a click
    // completes it and the flag stays true; the next click gets false, hides the panel and moves
    // on. A line that has finished typing needs just one click.
    active = panel->clickText();
    if (active) return;
    panel->hide();
    readNext(nextEntry(currentNode(), 0));
}

void PlayState::update(double elapsed) {
    if (VorG::mouse && VorG::mouse->get_justPressed()) {
        // Under the ending report the scene goes on moving and sounds the report's click, but the
        // click is the report's: no line under it moves.
        playSound("assets/sounds/SFX_click.wav");
        if (!VorState::inputCovered()) {
            // At most one panel takes the click. Moving on only starts a timer, so the next line
            // cannot open and take the same click.
            if (isPlayerPanelActive)
                clickPanel(isPlayerPanelActive, playerPanel);
            else if (isEnemyPanelActive)
                clickPanel(isEnemyPanelActive, enemyPanel);
        }
    }

    // Oldest first, or all three would end up equal. If the lamp reads 1, 2 and 3 on successive
    // updates, angle1 is 3, angle2 is 2 and angle3 is 1, so the shadows trail one another by an
    // update.
    angle3 = angle2;
    angle2 = angle1;
    angle1 = lamp->angle;
    shadow1->x = angle1;
    shadow2->x = angle2;
    shadow3->x = angle3;

    // The idle faces stop at the first punch; otherwise they would overwrite the wounded ones set
    // by punchImpact.
    if (punchCount < 1 && character) {
        if (isEnemyPanelActive) {
            // Counted in updates, not seconds: the first talking picture comes at 30, the second
            // at 60, and the count restarts at 61.
            ++talkCount;
            if (talkCount == 30) showFace("assets/images/dukun_ngomong1.png");
            if (talkCount == 60) showFace("assets/images/dukun_ngomong2.png");
            if (talkCount == 61) talkCount = 0;
        } else {
            // dukun_ketip.png shows from 10 to 40 and the normal face for the rest of the 210
            // updates. After a spoken line the talking picture stays until this count reaches one
            // of its marks.
            ++blinkCount;
            if (blinkCount == 10) showFace("assets/images/dukun_ketip.png");
            if (blinkCount == 40) showFace("assets/images/dukun_normal.png");
            if (blinkCount == 210) blinkCount = 0;
        }
    }

    VorUIState::update(elapsed);
}

void PlayState::showFace(const std::string& path) {
    if (character) character->loadGraphic(Value(path));
}

void PlayState::playLoop() {
    // The finished first play is released and forgotten before the same track starts as looping
    // music.
    if (firstSound) firstSound->destroy();
    firstSound = nullptr;
    if (VorG::sound) VorG::sound->playMusic(Value("assets/music/BGM_game_start.wav"), 1.5, true);
}

void PlayState::addAnimated(double x, double y, const std::string& sheet, int32_t size, std::vector<int32_t> frames) {
    auto sprite = runtime::make<VorSprite>(x, y);
    // The sheet is cut into square frames of the given size.
    sprite->loadGraphic(Value(sheet), true, size, size);
    sprite->animation->add("idle", frames, 8, true);
    sprite->animation->play("idle", true, false, -1);
    add(sprite);
}

void PlayState::addCoffeeSmoke(double x, double y) {
    // Frame 6 is repeated to hold the end of the wisp. The loop is 11 entries at 8 a second, about
    // 1.4 s, and the last frame lasts five of them.
    addAnimated(x, y, "assets/images/smokecoffee.png", 28, {0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6});
}

void PlayState::addCigSmoke(double x, double y) {
    // One entry longer than the coffee loop, 12 entries or 1.5 s, so the two kinds of smoke drift
    // out of step.
    addAnimated(x, y, "assets/images/smokecigar.png", 14, {0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6});
}

void PlayState::spawnDizzy(double x, double y) {
    addAnimated(x, y, "assets/images/puyeng.png", 16, {0, 1, 2, 3, 4});
}

void PlayState::onOverButton1() {
    // The pointer can be over a faded-out button, so a bubble shows only while a choice is open.
    // The out handlers need no such test: hiding is right at either time.
    if (isChoiceActive) button1Tooltip->show();
}
void PlayState::onOverButton2() {
    if (isChoiceActive) button2Tooltip->show();
}
void PlayState::onOverButton3() {
    if (isChoiceActive) button3Tooltip->show();
}
void PlayState::onOutButton1() { button1Tooltip->hide(); }
void PlayState::onOutButton2() { button2Tooltip->hide(); }
void PlayState::onOutButton3() { button3Tooltip->hide(); }

// --- The dialogue -------------------------------------------------------------------------

void PlayState::openFile() {
    // An ending may already be on screen when the opening timer fires; the case papers must not
    // open over it.
    if (hasEnd) return;
    auto file = runtime::make<FileOpening>(data ? data->level : 0);
    runtime::WeakRef<PlayState> weak = selfAs<PlayState>();
    // Set before the sub-state opens. The dialogue begins only when the papers close.
    file->closeCallback = [weak] {
        if (auto scene = weak.lock()) scene->readFirst();
    };
    openSubState(file);
}

void PlayState::readFirst() {
    // The first node in the array is the start, whatever its id. With no node the id becomes empty
    // and executeData later does nothing.
    currentIndex = 0;
    auto first = currentNode();
    currentId = first ? first->id : std::string();
    after(0.25, &PlayState::executeData);
}

void PlayState::readNext(const std::optional<std::string>& nextId, double delay,
                         const std::optional<std::string>& prevId, int32_t prevType) {
    if (!nextId) return;
    const std::string& id = *nextId;
    // doPunch and doSmash pass the node they are playing as prevId and prevType; the tests below
    // use those to tell which action led here.
    const std::string prev = prevId.value_or("");
    if (data && data->level == 1) {
        if (id == "Intro 23") {
            // The first play of the start track would otherwise put it back over this music
            // when it ends.
            if (firstSound) firstSound->destroy();
            if (VorG::sound) VorG::sound->playMusic(Value("assets/music/BGM_secret_story.wav"), 1, false);
        }
        // This ending is named directly by a node's next id, whereas the ones below depend on the
        // counters.
        if (id == "ENDING7") return openEnding("ENDING7");
        // doPunch has already counted the current punch. A third punch played from P3 gives
        // ENDING1, while a second one from P3 matches nothing and goes on to the next node.
        if (prevType == DialogData::PUNCH) {
            if (punchCount == 3) {
                if (prev == "P3") return openEnding("ENDING1");
                if (prev == "P4") return openEnding("ENDING2");
                if (prev == "P5") return openEnding("ENDING3");
            }
            if (punchCount < 3 && prev == "P5") {
                // The report waits 5 s before it appears, so the knock-out at 1.5 s is seen first.
                after(1.5, &PlayState::knockOut);
                return openEnding("ENDING4");
            }
        } else if (prevType == DialogData::SMASH) {
            // S5 ends the case only on exactly the fifth smash; S6 ends it on any count up to six.
            // Other counts fall through to the next node.
            if (smashCount == 5 && prev == "S5") return openEnding("ENDING5");
            if (smashCount <= 6 && prev == "S6") return openEnding("ENDING6");
        }
    }
    currentId = id;
    try {
        // Missing data takes the same path as an unknown id. currentIndex keeps its old value in
        // both cases.
        if (!data) throw runtime::ThrownValue("no id:" + id);
        currentIndex = data->getIndex(id);
    } catch (const runtime::ThrownValue&) {
        // An id that names no node: the report says so instead of the dialogue failing.
        return openEnding(id);
    }
    // The index has already moved on; only acting on the node is delayed. Code that runs meanwhile
    // must not expect currentNode to be the node still being played.
    after(delay, &PlayState::executeData);
}

void PlayState::executeData() {
    auto node = currentNode();
    if (!node) return;
    // Lines and choices stop here until a click, but punches and smashes schedule the next node
    // themselves. Other types do nothing.
    switch (node->type) {
        case DialogData::CHOICE:
            // The flag is set after the buttons and bubbles are prepared, and opens both the click
            // and the hover handlers.
            showButtons();
            isChoiceActive = true;
            break;
        case DialogData::TALK_PLAYER:
            playerPanel->show();
            playerPanel->startText(node->text);
            isPlayerPanelActive = true;
            break;
        case DialogData::TALK_ENEMY:
            enemyPanel->show();
            enemyPanel->startText(node->text);
            isEnemyPanelActive = true;
            break;
        case DialogData::PUNCH:
            doPunch();
            break;
        case DialogData::SMASH:
            doSmash();
            break;
        default:
            break;
    }
}

void PlayState::showButtons(bool instant) {
    const Ref<voruda::addons::ui::VorUIButton> buttons[] = {button1, button2, button3};
    // The instant form touches neither the bubbles nor the labels of the current node.
    if (instant) {
        for (const auto& button : buttons) button->set_alpha(1);
        return;
    }
    // Pointers to the members, so that a new bubble replaces the one the hover handlers read.
    Ref<Tooltip>* tooltips[] = {&button1Tooltip, &button2Tooltip, &button3Tooltip};
    auto node = currentNode();
    const DialogData::Labels none;
    // A node without a choice counts as having no labels, so no button fades in.
    const auto& labels = node && node->choice ? *node->choice : none;
    for (std::size_t k = 0; k < 3; ++k) {
        auto& tooltip = *tooltips[k];
        // With two labels the first two buttons get a bubble and fade in; the third keeps its
        // alpha and has its bubble disabled.
        if (labels.size() > k) {
            // The old bubble stays in the member list, destroyed; the new one draws above it.
            tooltip->destroy();
            tooltip = runtime::make<Tooltip>();
            add(tooltip);
            // Half of the 36 wide button is added to x, so the bubble is anchored at the button's
            // middle.
            tooltip->setTooltipText(labels[k], buttons[k]->x + 18, buttons[k]->y);
            Fade::to(Value(buttons[k]), 1, 0.25);
        } else {
            tooltip->disableTooltip();
        }
    }
}

void PlayState::hideButtons(bool instant) {
    const Ref<voruda::addons::ui::VorUIButton> buttons[] = {button1, button2, button3};
    for (const auto& button : buttons) {
        if (instant)
            button->set_alpha(0);
        else
            Fade::to(Value(button), 0, 0.25);
    }
    if (instant) return;
    button1Tooltip->hide();
    button2Tooltip->hide();
    button3Tooltip->hide();
}

void PlayState::onClickButton1() {
    if (!isChoiceActive) return;
    // Only soft questions are counted at the click. Punches and smashes are counted in doPunch and
    // doSmash, when their nodes are played.
    ++softCount;
    // Closed before anything else can happen, so a second click during the fade neither counts
    // again nor skips a node.
    isChoiceActive = false;
    hideButtons();
    readNext(nextEntry(currentNode(), 0));
}

void PlayState::onClickButton2() {
    if (!isChoiceActive) return;
    isChoiceActive = false;
    hideButtons();
    // Button k follows entry k of the node's next list, so the labels and the next ids must keep
    // the same order.
    readNext(nextEntry(currentNode(), 1));
}

void PlayState::onClickButton3() {
    auto node = currentNode();
    // With two labels or fewer the third button is not on offer. The click is ignored before the
    // flag changes, so the choice stays open.
    if (!isChoiceActive || !node || !node->choice || node->choice->size() <= 2) return;
    isChoiceActive = false;
    hideButtons();
    readNext(nextEntry(node, 2));
}

void PlayState::openEnding(const std::string& id) {
    // The counts are passed now, and the action that led here is already included because it was
    // counted before readNext was called.
    auto report = runtime::make<EndingPopup>(id, softCount, punchCount, smashCount);
    hasEnd = true;
    // The scene must keep updating and drawing under the report, because a punch or smash may
    // still be playing out.
    persistentUpdate = true;
    persistentDraw = true;
    openSubState(report);
}

// --- The lamp ------------------------------------------------------------------------------

void PlayState::swing(int32_t direction, double low, double high, Step next) {
    // Remembered so that restartSway can begin again in the same direction.
    swayDirection = direction;
    const double target = VorG::random->float_(low, high);
    const double duration = VorG::random->float_(3, 5);
    // The swing takes 3 to 5 s from the lamp's present angle, and on completion starts the
    // opposite method. The tween is kept so it can be cancelled.
    currentSwayTween = tweenOf(Value(lamp), {{"angle", Value(target)}}, duration,
                               {{"ease", ease(&VorEase::quadInOut)}, {"onComplete", Value(step(next))}});
    // Runs after this swing's target is chosen, so the weaker force applies from the next swing
    // on.
    decrementSway();
}

void PlayState::swayRight() {
    // The target lies between the force and the force plus its SWAY_DICE_PERCENT share, so swings
    // to this side vary a little.
    const double f = swayForce;
    swing(1, f, f + f * SWAY_DICE_PERCENT, &PlayState::swayLeft);
}

void PlayState::swayLeft() {
    const double f = swayForce;
    swing(-1, -f, f - f * SWAY_DICE_PERCENT, &PlayState::swayRight);
}

void PlayState::decrementSway() {
    // A fixed share is taken off each time, so the force can drop just below SWAY_MIN. The next
    // call lifts it to exactly SWAY_MIN, where it stays and the lamp never comes to rest.
    if (swayForce < SWAY_MIN)
        swayForce = SWAY_MIN;
    else if (swayForce > SWAY_MIN)
        swayForce -= swayForce * SWAY_DECREMENT_PERCENT;
}

void PlayState::restartSway(double force) {
    // Cancelled first: if the old tween could finish, its completion would start a second chain of
    // swings beside the new one.
    if (currentSwayTween) currentSwayTween->cancel();
    swayForce = force;
    if (swayDirection == 1)
        swayRight();
    else
        swayLeft();
}

void PlayState::punchSway() { restartSway(SWAY_PUNCH); }
void PlayState::smashSway() { restartSway(SWAY_SMASH); }

// --- The punch -----------------------------------------------------------------------------

void PlayState::doPunch() {
    // Taken before readNext moves the index; the id and type passed on below must be those of the
    // punch itself.
    auto node = currentNode();
    // Counted at the start, because both the ending tests in readNext and the wounds in
    // punchImpact read this number.
    ++punchCount;
    rightHand->loadGraphic(Value("assets/images/memukul.png"));
    // The new picture needs its own pivot, so that the turning below looks like a raised arm.
    rightHand->origin->set(190, 150);
    rightHand->set_angle(10);

    runtime::WeakRef<PlayState> weak = selfAs<PlayState>();
    // The steps are written last to first, since each one captures the step that follows it. They
    // play as a wind-up to 0.5 s, the strike to 1.0 s, and the return to 2.0 s.
    auto handBack = onTween([weak](const Ref<VorTween>&) {
        auto scene = weak.lock();
        if (!scene) return;
        scene->rightHand->loadGraphic(Value("assets/images/righthand.png"));
        scene->rightHand->set_angle(0);
    });
    auto strikeBack = onTween([weak, handBack](const Ref<VorTween>&) {
        auto scene = weak.lock();
        if (!scene) return;
        const auto& hand = scene->rightHand;
        // Adds back exactly what the strike took off: x goes 280, 200, 280 and y goes 222, 152,
        // 222, so repeated punches do not shift the hand.
        tweenOf(Value(hand), {{"x", Value(hand->x + 80)}, {"y", Value(hand->y + 70)}, {"angle", Value(10.0)}}, 1.0,
                {{"ease", ease(&VorEase::quadInOut)}, {"onComplete", handBack}});
    });
    auto strike = onTween([weak, strikeBack](const Ref<VorTween>&) {
        auto scene = weak.lock();
        if (!scene) return;
        const auto& hand = scene->rightHand;
        tweenOf(Value(hand), {{"x", Value(hand->x - 80)}, {"y", Value(hand->y - 70)}, {"angle", Value(10.0)}}, 0.5,
                {{"ease", ease(&VorEase::quartIn)}, {"onComplete", strikeBack}});
    });
    tweenOf(Value(rightHand), {{"angle", Value(30.0)}}, 0.5,
            {{"ease", ease(&VorEase::quadInOut)}, {"onComplete", strike}});

    punchSplash->set_visible(true);
    punchSplash->set_alpha(0);
    // After the 0.8 s delay the splash is full at 1.05 s, just after the strike ends, and that
    // first pass sets off punchImpact. It then holds for 0.5 s and fades in 0.25 s; the second
    // pass, at about 1.8 s, cancels it and hides the sprite.
    tweenOf(Value(punchSplash), {{"alpha", Value(1.0)}}, 0.25,
            {{"startDelay", Value(0.8)},
             {"loopDelay", Value(0.5)},
             {"type", kPingPong},
             {"onComplete", onTween([weak](const Ref<VorTween>& flash) {
                  auto scene = weak.lock();
                  if (!scene || !flash) return;
                  if (flash->executions == 1) {
                      scene->punchImpact();
                  } else if (flash->executions >= 2) {
                      flash->cancel();
                      scene->punchSplash->set_visible(false);
                  }
              })}});

    // The shake starts a tenth of a second before the strike ends and runs for half a second.
    runtime::make<voruda::util::VorTimer>()->start(0.9, runtime::Function::make([](const runtime::Values&) {
        if (VorG::camera) VorG::camera->shake(0.02, 0.5);
        return Value();
    }));

    // The next step is settled when the punch begins. An ending opens its report at once, hidden
    // for its first 5 s; another node waits 4.25 s, well after the hand is back.
    readNext(nextEntry(node, 0), 4.25, node ? std::optional<std::string>(node->id) : std::nullopt,
             node ? node->type : -1);
}

void PlayState::punchImpact() {
    // Either sound is equally likely.
    playSound(VorG::random->float_(0, 100) < 50 ? "assets/sounds/SFX_punch1.wav" : "assets/sounds/SFX_punch2.wav");
    punchSway();
    // Each count has its own face; a later punch keeps the last one.
    if (punchCount == 1) {
        showFace("assets/images/dukun_luka1.png");
        if (firstSound) firstSound->destroy();
        // The sound front end recycles the destroyed sound for the next one played; a kept
        // reference would let "Intro 23" destroy that one (the click that leads there).
        firstSound = nullptr;
        if (VorG::sound) VorG::sound->playMusic(Value("assets/music/BGM_after_hit_loop.wav"), 1, true);
    } else if (punchCount == 2) {
        showFace("assets/images/dukun_luka2.png");
    } else if (punchCount == 3) {
        showFace("assets/images/dukun_mati.png");
        auto mark = addExpression("assets/images/ekspresimati.png");
        if (!mark) return;
        // The mark starts clear and at the 0.6 scale from addExpression. After a second it fades
        // in and grows together, and backOut takes it slightly past full size before it settles.
        mark->set_alpha(0);
        tweenOf(Value(mark), {{"alpha", Value(1.0)}}, 0.25,
                {{"startDelay", Value(1.0)}, {"ease", ease(&VorEase::quadOut)}});
        tweenOf(Value(mark->scale), {{"x", Value(1.0)}, {"y", Value(1.0)}}, 0.25,
                {{"startDelay", Value(1.0)}, {"ease", ease(&VorEase::backOut)}});
    }
}

Ref<VorSprite> PlayState::addExpression(const std::string& path) {
    if (!character) return nullptr;
    // Placed from the character's present position: at (189, 91) the mark lands at (299, 81). It
    // starts small, and callers tween its scale up to 1.
    auto mark = Sprites::image(character->x + 110, character->y - 10, path);
    mark->scale->set(0.6, 0.6);
    add(mark);
    return mark;
}

void PlayState::knockOut() {
    if (!character) return;
    // Five sprites are scattered up to 30 to either side of the character's corner and up to 30
    // below it.
    for (int32_t i = 0; i < 5; ++i) {
        const double dx = VorG::random->float_(-30, 30);
        const double dy = VorG::random->float_(0, 30);
        spawnDizzy(character->x + dx, character->y + dy);
    }
    // Runs 1.5 s after the punch starts, while punchImpact comes at about 1.05 s, so this face
    // replaces the wound and is the one that stays.
    showFace("assets/images/dukun_mati.png");
}

// --- The smash -----------------------------------------------------------------------------

void PlayState::doSmash() {
    auto node = currentNode();
    // Counted before readNext, which compares it with the limits for S5 and S6.
    ++smashCount;
    rightHand->loadGraphic(Value("assets/images/gebrak.png"));
    rightHand->origin->set(150, 123);
    runtime::WeakRef<PlayState> weak = selfAs<PlayState>();
    // Half a second up to 20 degrees and half a second back, so tableHit runs when the hand is
    // down again, at about 1.0 s.
    tweenOf(Value(rightHand), {{"angle", Value(20.0)}}, 0.5,
            {{"ease", ease(&VorEase::quartOut)},
             {"type", kPingPong},
             {"onComplete", onTween([weak](const Ref<VorTween>& slam) {
                  auto scene = weak.lock();
                  if (scene && slam && slam->executions >= 2) scene->tableHit(slam);
              })}});
    // The items jump and the table shakes from 0.8 s, the hand gets its resting picture at 2.0 s,
    // and the next node follows at 3.25 s, when all of this is over.
    after(0.8, &PlayState::launchItems);
    after(0.8, &PlayState::shakeTable);
    after(2.0, &PlayState::releaseHands);
    readNext(nextEntry(node, 0), 3.25, node ? std::optional<std::string>(node->id) : std::nullopt,
             node ? node->type : -1);
}

void PlayState::tableHit(const Ref<VorTween>& slam) {
    // Without this the ping-pong would lift the hand again, and each later pass would count as
    // another hit.
    slam->cancel();
    playSound("assets/sounds/SFX_table_hit.wav");
    smashSway();
    if (!character) return;
    // Up 15 and back down, a quarter of a second each way; the second pass ends it at the starting
    // height.
    tweenOf(Value(character), {{"y", Value(character->y - 15)}}, 0.25,
            {{"ease", ease(&VorEase::quartOut)}, {"type", kPingPong}, {"onComplete", cancelAfter(2)}});
    auto mark = addExpression("assets/images/ekspresikaget.png");
    // The mark grows for 0.25 s, waits 0.5 s, fades for 0.25 s and is then destroyed. The
    // callbacks hold the mark itself, so it lasts through the whole chain.
    auto fadeAway = onTween([mark](const Ref<VorTween>&) { mark->destroy(); });
    auto fadeOut = onTween([mark, fadeAway](const Ref<VorTween>&) {
        tweenOf(Value(mark), {{"alpha", Value(0.0)}}, 0.25,
                {{"startDelay", Value(0.5)}, {"ease", ease(&VorEase::quadOut)}, {"onComplete", fadeAway}});
    });
    tweenOf(Value(mark->scale), {{"x", Value(1.0)}, {"y", Value(1.0)}}, 0.25,
            {{"ease", ease(&VorEase::backOut)}, {"onComplete", fadeOut}});
}

void PlayState::launchItems() {
    // The second number scales the jump: at 7 per unit the mug rises 7, the gun 3.5, the papers
    // 2.1, the cigs 10.5 and the match 14.
    launchItem(mug, 1);
    launchItem(gun, 0.5);
    launchItem(file1, 0.3);
    launchItem(file2, 0.3);
    launchItem(cigs, 1.5);
    launchItem(match, 2);
}

void PlayState::launchItem(const Ref<VorSprite>& item, double height) {
    // The height is taken from where the item is now, so it must be at rest. The jump lasts a
    // second in all, well within the 3.25 s before another node can start a new smash.
    tweenOf(Value(item), {{"y", Value(item->y - height * 7)}}, 0.5,
            {{"ease", ease(&VorEase::quartOut)}, {"type", kPingPong}, {"onComplete", cancelAfter(2)}});
}

void PlayState::shakeTable() {
    // Ten passes of 0.02 s give about 0.2 s of rattling between 0 and 3. The number is even, so
    // the table ends at 0 again.
    tweenOf(Value(table), {{"x", Value(3.0)}}, 0.02,
            {{"ease", ease(&VorEase::quartOut)}, {"type", kPingPong}, {"onComplete", cancelAfter(10)}});
}

void PlayState::releaseHands() { rightHand->loadGraphic(Value("assets/images/righthand.png")); }

runtime::ClassInfo& PlayState::staticClassInfo() {
    // Built once, on the first call. The strings are the names the members are known by at run
    // time, so renaming a C++ member does not change them.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("game.PlayState", &voruda::addons::ui::VorUIState::staticClassInfo());
        runtime::ClassBuilder<PlayState>(i)
            .field("currentIndex", &PlayState::currentIndex)
            .field("currentId", &PlayState::currentId)
            .field("isChoiceActive", &PlayState::isChoiceActive)
            .field("isPlayerPanelActive", &PlayState::isPlayerPanelActive)
            .field("isEnemyPanelActive", &PlayState::isEnemyPanelActive)
            .field("isSmashingActive", &PlayState::isSmashingActive)
            .field("isPunchingActive", &PlayState::isPunchingActive)
            .field("punchCount", &PlayState::punchCount)
            .field("smashCount", &PlayState::smashCount)
            .field("softCount", &PlayState::softCount)
            .field("angle1", &PlayState::angle1)
            .field("angle2", &PlayState::angle2)
            .field("angle3", &PlayState::angle3)
            .field("blinkCount", &PlayState::blinkCount)
            .field("talkCount", &PlayState::talkCount)
            .field("swayForce", &PlayState::swayForce)
            .field("hasEnd", &PlayState::hasEnd)
            .field("swayDirection", &PlayState::swayDirection)
            .method("playLoop", &PlayState::playLoop)
            .method("addCoffeeSmoke", &PlayState::addCoffeeSmoke)
            .method("addCigSmoke", &PlayState::addCigSmoke)
            .method("spawnDizzy", &PlayState::spawnDizzy)
            .method("onOverButton1", &PlayState::onOverButton1)
            .method("onOverButton2", &PlayState::onOverButton2)
            .method("onOverButton3", &PlayState::onOverButton3)
            .method("onOutButton1", &PlayState::onOutButton1)
            .method("onOutButton2", &PlayState::onOutButton2)
            .method("onOutButton3", &PlayState::onOutButton3)
            .method("openFile", &PlayState::openFile)
            .method("readFirst", &PlayState::readFirst)
            .method("executeData", &PlayState::executeData)
            .method("showButtons", &PlayState::showButtons)
            .method("hideButtons", &PlayState::hideButtons)
            .method("onClickButton1", &PlayState::onClickButton1)
            .method("onClickButton2", &PlayState::onClickButton2)
            .method("onClickButton3", &PlayState::onClickButton3)
            .method("openEnding", &PlayState::openEnding)
            .method("swayLeft", &PlayState::swayLeft)
            .method("swayRight", &PlayState::swayRight)
            .method("decrementSway", &PlayState::decrementSway)
            .method("punchSway", &PlayState::punchSway)
            .method("smashSway", &PlayState::smashSway)
            .method("doPunch", &PlayState::doPunch)
            .method("doSmash", &PlayState::doSmash)
            .method("launchItems", &PlayState::launchItems)
            .method("launchItem", &PlayState::launchItem)
            .method("shakeTable", &PlayState::shakeTable)
            .method("releaseHands", &PlayState::releaseHands)
            .method("knockOut", &PlayState::knockOut)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace game
