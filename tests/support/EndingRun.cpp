/*
 * Plays the program through synthetic pointer input and checks it after every frame. Each wait and
 * click ends in frame(), which notes the live timers and tweens, lets the host run one frame and
 * calls observe() to compare the program with what the frame before left. Sound callbacks fill
 * soundLog in mid-frame, and observeScene reads it at the end of that same frame. The phases run
 * in a fixed order: start, passDisclaimer, enterCase, play, backToTitle. A failed expectation is
 * added to problems and does not throw. Local references to a screen must be dropped before a
 * frame runs, or the lifetime checks report them.
 */
#include "tests/support/EndingRun.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/ApplicationMain.h"
#include "app/DefaultAssetLibrary.h"
#include "game/AssetPaths.h"
#include "game/DisclaimerState.h"
#include "game/EndingPopup.h"
#include "game/FileOpening.h"
#include "game/PlayState.h"
#include "game/PopupParts.h"
#include "game/TitleState.h"
#include "platform/Lib.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/display/Sprite.h"
#include "platform/media/FakeSoundBackend.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundBackend.h"
#include "platform/sys/Args.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"
#include "tests/app/ProgramStart.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestDir.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorState.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/frontEnds/SoundFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/text/VorText.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

namespace testsupport {

namespace {

using runtime::Ref;
using voruda::VorG;

// The program's asset library, noting every id asked for.
class EndingRunLibrary : public app::DefaultAssetLibrary {
    RUNTIME_CLASS(EndingRunLibrary)

public:
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        // The id is noted before the load is tried, so one whose asset cannot be loaded is in the
        // set too.
        if (asked) asked->insert(id);
        return DefaultAssetLibrary::getBitmapData(id);
    }
    runtime::Ref<platform::media::Sound> getSound(const std::string& id) override {
        if (asked) asked->insert(id);
        return DefaultAssetLibrary::getSound(id);
    }
    runtime::Ref<platform::media::Sound> getMusic(const std::string& id) override {
        if (asked) asked->insert(id);
        return DefaultAssetLibrary::getMusic(id);
    }
    // Only the path is redirected: an id found in the map yields the replacement file, and the id
    // itself is still what the other getters see and record.
    std::optional<std::string> getPath(const std::string& id) override {
        if (instead)
            if (auto it = instead->find(id); it != instead->end()) return it->second;
        return DefaultAssetLibrary::getPath(id);
    }
    // Both pointers are borrowed from the run's own members and may be null, in which case nothing
    // is recorded or redirected.
    std::set<std::string>* asked = nullptr;
    const std::map<std::string, std::string>* instead = nullptr;
};

// The fake back end, telling the run of every voice started.
class EndingRunSounds : public platform::media::FakeSoundBackend {
public:
    using Started = std::function<void(const std::shared_ptr<const platform::media::SoundBuffer>&, int64_t startFrame,
                                       int32_t loops, uint32_t voice)>;
    using Stopped = std::function<void(uint32_t voice)>;
    EndingRunSounds(Clock clock, Started started, Stopped stopped)
        : FakeSoundBackend(std::move(clock)), started_(std::move(started)), stopped_(std::move(stopped)) {}
    uint32_t startVoice(std::shared_ptr<const platform::media::SoundBuffer> buffer, int64_t startFrame, int32_t loops,
                        const VoiceSettings& settings) override {
        // The base class goes first because it hands out the voice number that the callback needs.
        // The buffer is passed as a copy, not moved, since the callback reads it afterwards.
        const uint32_t voice = FakeSoundBackend::startVoice(buffer, startFrame, loops, settings);
        if (started_) started_(buffer, startFrame, loops, voice);
        return voice;
    }
    void stopVoice(uint32_t voice) override {
        // The callback hears of each stop request, even for a voice that has already ended; the
        // handler in start() sorts out which log entry it belongs to.
        if (stopped_) stopped_(voice);
        FakeSoundBackend::stopVoice(voice);
    }

private:
    Started started_;
    Stopped stopped_;
};

bool isSoundPath(std::string_view path) {
    return path.starts_with("assets/music/") || path.starts_with("assets/sounds/");
}

// Finds a sound's id backwards, by comparing buffer addresses with those the asset cache gives for
// each sound path of the manifest. The match is by identity, so an equal copy of the samples in
// another buffer gives "?".
std::string soundIdOfBuffer(const platform::media::SoundBuffer* buffer) {
    for (const auto& entry : game::AssetPaths::all()) {
        if (!isSoundPath(entry.path)) continue;
        auto sound = platform::assets::Assets::cache().getSound(std::string(entry.path));
        if (sound && sound->buffer().get() == buffer) return std::string(entry.path);
    }
    return "?";
}

// Keeps what follows the last dot of the class name, so "testsupport.EndingRunLibrary" becomes
// "EndingRunLibrary". A name without a dot is returned whole, and no state at all gives "none".
std::string shortName(const Ref<voruda::VorState>& state) {
    if (!state) return "none";
    const std::string& name = state->classInfo().name();
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Gives the asset key of the sprite's graphic. A null sprite, a missing graphic and a graphic
// without a key all give an empty string, so callers can pass a failed cast straight in.
std::string faceOf(const Ref<voruda::VorSprite>& sprite) {
    if (!sprite || !sprite->get_graphic()) return "";
    return sprite->get_graphic()->assetsKey.value_or("");
}

// Where panel clicks go: the middle of the room, clear of the choice buttons.
constexpr double kPanelX = 240, kPanelY = 150;
// The choice buttons' centres.
constexpr double kChoiceX[] = {178, 240, 302};
constexpr double kChoiceY = 238;
// Frames per second of game time.
constexpr double kRate = 60;

}  // namespace

inline runtime::ClassInfo& EndingRunLibrary::staticClassInfo() {
    static runtime::ClassInfo info("testsupport.EndingRunLibrary", &app::DefaultAssetLibrary::staticClassInfo());
    return info;
}

EndingRun::HeadlessHost::HeadlessHost() : headless(960, 540) {
    // A CPU frame at every step would make a whole case too slow under the sanitizers.
    headless.loop().setRenderFunction([](platform::display::Stage&) {});
}

// Nothing is started here, which leaves the caller time to set filesInstead and onCheckpoint
// before start() runs.
EndingRun::EndingRun(Host& host, int32_t seed) : host_(host), seed_(seed) {}

EndingRun::~EndingRun() {
    if (!started_) return;
    // The program is reset while the storage variable and the run's log members still exist,
    // because the trace and sound callbacks hold a pointer to this run.
    resetProgram();
    std::error_code ignored;
    // The overload with an error code is used so that a folder that has vanished cannot make the
    // destructor throw.
    std::filesystem::current_path(previousDir_, ignored);
    storage_.reset();
}

void EndingRun::start() {
    started_ = true;
    // The storage folder is set before any of the program's start-up runs, so that the start-up
    // already finds the run's own folder.
    storage_ = std::make_unique<ScopedEnv>("VORUDA_STORAGE_DIR", makeTestDir("ending-run"));
    // Remembered before start-up, so the destructor can put the working directory back whatever
    // the program changes it to.
    previousDir_ = std::filesystem::current_path();
    runtime::Trace::setHandler(
        [this](const runtime::Value& v, const runtime::PosInfos&) { traces.push_back(v.toString()); });
    // The back end is installed ahead of the start-up sequence, so the first sound the program
    // starts is logged as well.
    platform::media::SoundBackend::install(std::make_shared<EndingRunSounds>(
        [] { return platform::Loop::now(); },
        [this](const std::shared_ptr<const platform::media::SoundBuffer>& buffer, int64_t startFrame, int32_t loops,
               uint32_t voice) {
            // A start frame above zero is what marks a voice as resumed: a fresh sound begins at
            // 0, and a paused one goes on from where it stopped.
            soundLog.push_back({frame_, soundIdOfBuffer(buffer.get()), loops, startFrame > 0, voice});
        },
        [this](uint32_t voice) {
            // Searched from the newest entry back, so if a voice number occurs twice the latest
            // sound with it is the one marked.
            for (auto it = soundLog.rbegin(); it != soundLog.rend(); ++it)
                if (it->voice == voice) {
                    // Only the first stop counts; a repeated stop of the same voice leaves the
                    // recorded frame alone.
                    if (it->stopped < 0) it->stopped = frame_;
                    break;
                }
        }));
    platform::sys::Args::set(std::vector<std::string>{});

    // The start-up sequence, the package and the ready callback, as main runs them.
    startUpAsTheEntryPoint();
    platform::Lib::attach(host_.stage());
    app::ApplicationMain::onReady();

    // The same library, noting what the screens ask for.
    auto library = runtime::make<EndingRunLibrary>();
    // Both pointers are set before the library is registered, so no request reaches it without
    // them.
    library->asked = &assetsAsked;
    library->instead = &filesInstead;
    platform::assets::Assets::registerLibrary("default", library);
    VorG::random->set_initialSeed(seed_);
    // Observes once at frame 0, so the first screen is in the list before any frame has run.
    observe();
}

// --- Frames and the pointer ------------------------------------------------------------------

void EndingRun::frame() {
    // The managers' entries before the frame: a switch in it must leave none of them.
    timersBefore_.clear();
    // The snapshots hold weak references: strong ones would themselves keep alive the timers and
    // tweens whose release is being checked.
    tweensBefore_.clear();
    if (auto timers = voruda::util::VorTimer::globalManager)
        for (const auto& timer : timers->timers()) timersBefore_.push_back(timer);
    if (auto tweens = voruda::tweens::VorTween::globalManager)
        for (const auto& tween : tweens->tweens()) tweensBefore_.push_back(tween);
    // Counted up before the host runs, so that sounds started inside the frame carry its number.
    // observeScene relies on this when it looks for entries with the current frame.
    ++frame_;
    host_.frame();
    observe();
}

// Seconds are rounded to whole frames at 60 per second: 0.5 runs 30 frames, and zero or less runs
// none.
void EndingRun::runFor(double seconds) {
    const int64_t end = frame_ + std::llround(seconds * kRate);
    while (frame_ < end) frame();
}

// The condition is tested before each frame, so one that already holds costs no frame. The limit
// counts from the current frame: 5 seconds allows 300 frames. On a time-out the caller may carry
// on, since the problem is already noted.
bool EndingRun::runUntil(const std::function<bool()>& done, double limit, const std::string& what) {
    const int64_t end = frame_ + std::llround(limit * kRate);
    while (!done()) {
        if (frame_ >= end) {
            problems.push_back("waited " + std::to_string(limit) + " s for " + what + " at frame " +
                               std::to_string(frame_) + " on " + screen());
            return false;
        }
        frame();
    }
    return true;
}

// Converts game pixels to stage pixels by scale and offset. With the fallback scale of 2, used
// until a scale mode exists, (240, 135) lands on (480, 270), the middle of the 960 × 540 stage. No
// frame is run here, so the caller must run one for the program to take the move in.
void EndingRun::moveTo(double x, double y) {
    double sx = 2, sy = 2, ox = 0, oy = 0;
    if (auto mode = VorG::scaleMode) {
        sx = mode->scale->x;
        sy = mode->scale->y;
        ox = mode->offset->x;
        oy = mode->offset->y;
    }
    // Both forms are kept: press() and release() reuse the stage position, and play() compares the
    // game position to skip needless moves.
    pointerGameX_ = x;
    pointerGameY_ = y;
    pointerX_ = ox + x * sx;
    pointerY_ = oy + y * sy;
    host_.stage()->onMouseMove(pointerX_, pointerY_);
}

void EndingRun::press() {
    // The screen is logged before the event is delivered, so the entry names what the press fell
    // on even if the handler changes the screen at once.
    pressLog.push_back({frame_, pressScreen()});
    host_.stage()->onMouseButton(platform::display::Stage::MouseButton::Left, true, pointerX_, pointerY_);
}

void EndingRun::release() {
    host_.stage()->onMouseButton(platform::display::Stage::MouseButton::Left, false, pointerX_, pointerY_);
}

void EndingRun::click(double x, double y) {
    moveTo(x, y);
    frame();
    press();
    frame();
    release();
    frame();
}

void EndingRun::key(int32_t keyCode) {
    host_.stage()->onKey(true, keyCode, 0);
    frame();
    host_.stage()->onKey(false, keyCode, 0);
    frame();
}

void EndingRun::focus(bool focused) { host_.stage()->onWindowFocus(focused); }

// --- What the run looks at -----------------------------------------------------------------

Ref<voruda::VorState> EndingRun::state() const { return VorG::game ? VorG::game->_state : nullptr; }

// The returned reference is a strong one. Holding it across a frame in which the scene is left
// keeps the scene alive and makes observeSwitch report it.
Ref<game::PlayState> EndingRun::scene() const { return runtime::cast<game::PlayState>(state()); }

std::string EndingRun::screen() const { return shortName(state()); }

// Names the topmost thing a press would meet, so the sub-state is looked at before the scene
// counts as "scene". A sub-state over the title, or one over the scene that is neither the case
// file nor the report, gives "transition".
std::string EndingRun::pressScreen() const {
    auto current = state();
    if (runtime::cast<game::DisclaimerState>(current)) return "disclaimer";
    if (runtime::cast<game::TitleState>(current)) return current->subState ? "transition" : "title";
    if (runtime::cast<game::PlayState>(current)) {
        if (!current->subState) return "scene";
        if (runtime::cast<game::FileOpening>(current->subState)) return "case file";
        if (runtime::cast<game::EndingPopup>(current->subState)) return "report";
        return "transition";
    }
    return shortName(current);
}

int32_t EndingRun::started(const std::string& id, int64_t from) const {
    int32_t n = 0;
    // The starting frame is included, and each matching entry adds one through the conversion from
    // bool.
    for (const auto& sound : soundLog) n += sound.frame >= from && sound.id == id && !sound.resumed;
    return n;
}

std::map<std::string, std::string> EndingRun::ending1References() {
    return {{"disclaimer", "disclaimer"},         {"title", "title"},
            {"case file", "case-file"},           {"first line", "first-line"},
            {"choice point 2", "choice-point-2"}, {"punch 1 peak", "punch-peak"},
            {"punch 1 2.5 s", "punch-2.5s"},      {"report", "report-ENDING1"},
            {"title again", "title-again"}};
}

// A null sound gives an empty string, which keeps "no sound" apart from the "?" of an unknown one.
std::string EndingRun::soundId(const platform::media::Sound* sound) {
    return sound ? soundIdOfBuffer(sound->buffer().get()) : "";
}

void EndingRun::recordMusic(const std::string& moment) {
    Music music;
    music.moment = moment;
    music.frame = frame_;
    if (VorG::sound) {
        // A slot that holds a sound which no longer plays is left empty in the record, the same as
        // no slot.
        if (auto slot = VorG::sound->music; slot && slot->get_playing()) {
            music.slot = soundId(slot->_sound.get());
            music.slotLooped = slot->looped;
        }
        // The list is walked apart from the slot, and members that are not sounds or are silent
        // are skipped.
        VorG::sound->list->forEach([&music](const Ref<voruda::VorBasic>& member) {
            auto sound = runtime::cast<voruda::system::VorSound>(member);
            if (sound && sound->get_playing()) music.playing.push_back(soundId(sound->_sound.get()));
        });
    }
    // The id is compared as well as the playing flag, because the object may by now be playing
    // some other sound.
    if (auto s = scene(); s && s->firstSound && s->firstSound->get_playing())
        music.firstSoundPlaying = soundId(s->firstSound->_sound.get()) == game::AssetPaths::BGM_game_start__wav;
    musicLog.push_back(std::move(music));
}

// Several names may fall due on one frame; the multimap keeps them all and gives them back in the
// order of their frames.
void EndingRun::checkpointAt(int64_t frame, const std::string& name) { due_.emplace(frame, name); }

void EndingRun::fire(const std::string& name) {
    checkpoints.push_back(name);
    if (onCheckpoint) onCheckpoint(name, *host_.stage());
}

void EndingRun::observe() {
    // The switch comes first because it resets the counters for a new scene, which observeScene
    // then compares with that scene.
    observeSwitch();
    observeScene();
    while (!due_.empty() && due_.begin()->first <= frame_) {
        auto name = due_.begin()->second;
        // The name is copied and the entry removed before the hook runs, so the queue is already
        // up to date if the hook steps the run further.
        due_.erase(due_.begin());
        fire(name);
    }
}

void EndingRun::observeSwitch() {
    auto current = state();
    // The stored pointer serves for comparison only and is never followed, since the screen it
    // came from may be gone.
    if (current.get() == statePtr_) return;
    const std::string name = shortName(current);
    screens.push_back(name);
    // The very first screen replaces nothing, so there is nothing to check for leaks.
    if (statePtr_) {
        const std::string where = " after the switch to " + name + " at frame " + std::to_string(frame_);
        if (!state_.expired()) problems.push_back("the " + stateName_ + " was still alive" + where);
        // Only timers already present before this frame are looked for, so those the new screen
        // created during the switch are not blamed. A timer that has died locks to null and
        // matches nothing.
        if (auto timers = voruda::util::VorTimer::globalManager)
            for (const auto& timer : timers->timers())
                for (const auto& before : timersBefore_)
                    if (before.lock() == timer) problems.push_back("a timer of the left screen was kept" + where);
        if (auto tweens = voruda::tweens::VorTween::globalManager)
            for (const auto& tween : tweens->tweens())
                for (const auto& before : tweensBefore_)
                    if (before.lock() == tween) problems.push_back("a tween of the left screen was kept" + where);
    }
    stateName_ = name;
    state_ = current;
    statePtr_ = current.get();
    if (runtime::cast<game::PlayState>(current)) {
        // Each scene counts afresh. If punches_ stayed at 3 from the case before, the new scene's
        // punches would go unseen until its count passed 3.
        path_.clear();
        lastId_.clear();
        punches_ = smashes_ = 0;
        ended_ = false;
        popup_.reset();
        popupPtr_ = nullptr;
        recordMusic("scene");
    }
}

void EndingRun::observeScene() {
    auto s = scene();
    if (!s) return;
    // Any change of sub-state is caught here, opening, closing or replacement. The check concerns
    // the one seen before, which must have been released by the end of this frame.
    if (s->subState.get() != popupPtr_) {
        // A pop-up closed over the scene is released with it.
        if (popupPtr_ && !popup_.expired())
            problems.push_back("the " + popupName_ + " was still alive after it closed, at frame " +
                               std::to_string(frame_));
        popup_ = s->subState;
        popupPtr_ = s->subState.get();
        popupName_ = shortName(s->subState);
    }
    bool moved = false;
    // Staying on an id adds nothing to the path, while coming back to it after another one adds it
    // again.
    if (!s->currentId.empty() && s->currentId != lastId_) {
        lastId_ = s->currentId;
        path_.push_back(lastId_);
        moved = true;
        if (lastId_ == "Intro 23") recordMusic("Intro 23");
    }
    // An action moves on to its next node in the frame it starts.
    auto actionNode = [this, moved] {
        // If the path grew in this frame, the action belongs to the entry before the last: with A
        // then B and B just added, the answer is A. Without a move it is the last entry. A path
        // too short gives an empty name.
        const std::size_t back = moved ? 2 : 1;
        return path_.size() >= back ? path_[path_.size() - back] : std::string();
    };
    if (s->punchCount > punches_) {
        punches_ = s->punchCount;
        actions.push_back({frame_, game::DialogData::PUNCH, actionNode()});
        // Due 150 frames after the punch is seen; observe() fires it when that frame comes.
        checkpointAt(frame_ + std::llround(2.5 * kRate), "punch " + std::to_string(punches_) + " 2.5 s");
    }
    if (s->smashCount > smashes_) {
        smashes_ = s->smashCount;
        actions.push_back({frame_, game::DialogData::SMASH, actionNode()});
        checkpointAt(frame_ + std::llround(1.2 * kRate), "smash " + std::to_string(smashes_) + " 1.2 s");
    }
    // The impacts, at the frame their sound starts.
    for (auto it = soundLog.rbegin(); it != soundLog.rend() && it->frame == frame_; ++it) {
        // Entries are appended in frame order, so the loop can stop at the first one from another
        // frame. The number in the name is the latest punch counted, as punches_ was brought up to
        // date above.
        if (it->id == game::AssetPaths::SFX_punch1__wav || it->id == game::AssetPaths::SFX_punch2__wav) {
            recordMusic("punch " + std::to_string(punches_));
            fire("punch " + std::to_string(punches_) + " peak");
        } else if (it->id == game::AssetPaths::SFX_table_hit__wav) {
            recordMusic("smash " + std::to_string(smashes_));
        }
    }
    if (s->hasEnd && !ended_) ended_ = true;
}

// --- The play --------------------------------------------------------------------------------

void EndingRun::passDisclaimer() {
    if (!started_) start();
    runFor(2.0);
    // Too early: ignored, and not remembered at 5 s.
    click(240, 135);
    runUntil([this] { return seconds() >= 7.5; }, 10, "7.5 s");
    fire("disclaimer");
    // Proves that the early click had no delayed effect: the disclaimer must still be up before
    // the second click is made.
    if (!runtime::cast<game::DisclaimerState>(state()))
        problems.push_back("the disclaimer was left before 7.5 s, on " + screen());
    click(240, 135);
    // The title counts as reached only once it has no sub-state, so the next click cannot fall on
    // the transition.
    runUntil(
        [this] {
            auto title = runtime::cast<game::TitleState>(state());
            return title && !title->subState;
        },
        5, "the title");
}

void EndingRun::enterCase() {
    auto title = runtime::cast<game::TitleState>(state());
    if (!title) {
        problems.push_back("no title to enter a case from, on " + screen());
        return;
    }
    // On sheet 1, left of the sheets laid over it.
    const double x = title->btn1->x + 12, y = title->btn1->y + title->btn1->get_height() * 0.5;
    // The title is about to be left; this local reference would keep it alive past the switch and
    // be reported as a leak.
    title = nullptr;
    moveTo(x, y);
    runFor(0.5);
    fire("title");
    press();
    frame();
    release();
    frame();
    runUntil([this] { return scene() != nullptr; }, 5, "the scene");
}

void EndingRun::clickChoice(int32_t button, bool look) {
    // A number outside 1 to 3 is pulled to the nearest button, so the index stays in the array: 3
    // gives x 302, and 0 would give 178.
    const double x = kChoiceX[std::clamp(button, 1, 3) - 1];
    // Off the buttons first, so the button sees the pointer come over it.
    moveTo(kPanelX, kPanelY);
    frame();
    moveTo(x, kChoiceY);
    frame();
    if (look) {
        // Half a second lets the button settle in its hovered look before the checkpoint shows it.
        runFor(0.5);
        fire("choice point 2");
    }
    press();
    frame();
    release();
    frame();
}

// Each turn of the loop looks at the scene afresh and does one thing: click a panel away, make a
// choice or wait a frame. An early return gives what was gathered so far and adds nothing to
// reports.
EndingRun::Report EndingRun::play(const Script& script) {
    Report report;
    runUntil(
        [this] {
            auto s = scene();
            auto file = s ? runtime::cast<game::FileOpening>(s->subState) : nullptr;
            return file && !file->isAnimating;
        },
        5, "the case file");
    fire("case file");
    click(kPanelX, kPanelY);

    bool firstLine = false;
    // The dialogue as a whole gets 10800 frames, so a scene that stops moving on ends the loop
    // instead of hanging the run.
    const int64_t limit = frame_ + std::llround(180 * kRate);
    while (frame_ < limit) {
        auto s = scene();
        if (!s) {
            problems.push_back("the scene was left before its report, on " + screen());
            return report;
        }
        if (s->hasEnd) break;
        if (s->isEnemyPanelActive && !firstLine) {
            // The suspect's first line types itself out before it is clicked away.
            firstLine = true;
            auto panel = s->enemyPanel;
            // The scene is let go during the wait; only the panel is held, and it is dropped as
            // well before the loop goes on.
            s = nullptr;
            runUntil([&panel] { return panel->isFinishedAnimating; }, 10, "the first line typed out");
            panel = nullptr;
            fire("first line");
            continue;
        }
        if (s->isPlayerPanelActive || s->isEnemyPanelActive) {
            s = nullptr;
            // After a choice the pointer still rests on a button, so it is brought back to the
            // panel spot once; later clicks here need no move.
            if (pointerGameX_ != kPanelX || pointerGameY_ != kPanelY) moveTo(kPanelX, kPanelY);
            press();
            frame();
            release();
            frame();
            continue;
        }
        if (s->isChoiceActive) {
            s = nullptr;
            // The number of choices made is also the index of the next one. With a script of four,
            // a fifth choice point ends the case with "the script ran out at choice 5".
            if (static_cast<std::size_t>(report.choices) >= script.size()) {
                problems.push_back("the script ran out at choice " + std::to_string(report.choices + 1));
                return report;
            }
            const int32_t button = script[static_cast<std::size_t>(report.choices)];
            ++report.choices;
            // The count has already gone up, so this is true for the second choice point alone.
            clickChoice(button, report.choices == 2);
            continue;
        }
        s = nullptr;
        frame();
    }
    auto s = scene();
    if (!s || !s->hasEnd) {
        problems.push_back("no report within 180 s");
        return report;
    }
    report.openedAt = frame_;
    report.soft = s->softCount;
    report.punch = s->punchCount;
    report.smash = s->smashCount;
    report.path = path_;
    // Ending at node P5 is not enough: with 2 punches the checkpoint fires, with 3 it does not.
    const bool knockOut = report.path.size() > 0 && report.path.back() == "P5" && report.punch < 3;
    s = nullptr;

    // Measured from the report's opening, 120 frames, not from now. The limit is a second longer
    // than the wait, so it does not cut it short.
    runUntil([this, &report] { return frame_ >= report.openedAt + std::llround(2 * kRate); }, 3, "2 s of report");
    if (knockOut) fire("knock-out");
    if (auto scene2 = scene()) {
        report.face = faceOf(scene2->character);
        scene2->forEach([&report](const Ref<voruda::VorBasic>& member) {
            // Looks at the scene's direct members only; one that is not a sprite casts to null,
            // has an empty face and is not counted.
            if (faceOf(runtime::cast<voruda::VorSprite>(member)) == "assets/images/puyeng.png") ++report.stars;
        });
    }
    runUntil([this, &report] { return frame_ >= report.openedAt + std::llround(8 * kRate); }, 7, "8 s of report");
    fire("report");
    if (auto scene2 = scene()) {
        // If the pop-up is no longer there, the text stays empty and the icon counts stay at zero.
        if (auto popup = runtime::cast<game::EndingPopup>(scene2->subState)) {
            report.text = popup->text ? popup->text->get_text() : "";
            for (const auto& icon : popup->iconArray) {
                // An icon's kind is told by its distance below the top of the box: 10 for soft, 40
                // for smash, 70 for punch. The comparison is exact, so an icon at any other height
                // is counted nowhere.
                const double band = icon->y - game::PopupParts::BOX_Y;
                report.softIcons += band == 10;
                report.smashIcons += band == 40;
                report.punchIcons += band == 70;
            }
        }
    }
    reports.push_back(report);
    return report;
}

void EndingRun::backToTitle() {
    // The wait is for the pop-up's flag, not for a fixed time, since play() returns before the
    // report takes a click.
    runUntil(
        [this] {
            auto s = scene();
            auto popup = s ? runtime::cast<game::EndingPopup>(s->subState) : nullptr;
            return popup && popup->flag;
        },
        5, "the report to take its click");
    click(kPanelX, kPanelY);
    runUntil(
        [this] {
            auto title = runtime::cast<game::TitleState>(state());
            return title && !title->subState;
        },
        5, "the title again");
    recordMusic("title again");
    fire("title again");
}

EndingRun::Report EndingRun::playEnding(const Script& script) {
    // Only a run not yet started passes the disclaimer here. One already started must be on the
    // title, where backToTitle() leaves it.
    if (!started_) passDisclaimer();
    enterCase();
    auto report = play(script);
    backToTitle();
    return report;
}

}  // namespace testsupport
