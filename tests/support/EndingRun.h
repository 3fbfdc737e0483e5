#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/headless/HeadlessStage.h"
#include "runtime/Ref.h"

namespace voruda {
class VorState;
}
namespace voruda::tweens {
class VorTween;
}
namespace voruda::util {
class VorTimer;
}
namespace game {
class PlayState;
}
namespace platform::media {
class Sound;
}

namespace testsupport {

class ScopedEnv;

// The whole program played with the left mouse button alone, from its start to the reports
// and back to the title, the way a player does it: the pointer moved to a spot, then a press
// and a release in different frames, through the stage's own input entry points. The program
// starts as main starts it, less the window, on the stage of a host (the headless stage, or a
// real window), with the fake sound back end on the platform clock, the save store in a folder
// of the run's own and VorG::random seeded once the game object exists.
//
// The run keeps what a player would notice and a few things a player would not: the screens in
// order, the dialogue ids visited, every sound started (by asset id), the music slot at the
// moments that matter, every press, and the lifetime problems it saw at the switches (a left
// screen still alive, a timer or tween of it still in a manager). Checkpoints are named moments
// at which a hook may look at the stage; the run itself never draws.
class EndingRun {
public:
    // Where the program runs: a stage whose loop the host turns one frame at a time.
    class Host {
    public:
        virtual ~Host() = default;
        virtual runtime::Ref<platform::display::Stage> stage() = 0;
        // Lets the platform clock run until the stage's loop has run one more frame.
        virtual void frame() = 0;
    };
    // The 960 × 540 headless stage, whose loop draws nothing: render() draws on demand.
    class HeadlessHost final : public Host {
    public:
        HeadlessHost();
        runtime::Ref<platform::display::Stage> stage() override { return headless.stage(); }
        void frame() override { headless.runFrames(1); }
        runtime::Ref<platform::display::BitmapData> render() { return headless.render(); }

        platform::headless::HeadlessStage headless;
    };

    // One choice per choice point: 1 soft, 2 smash, 3 punch.
    using Script = std::vector<int32_t>;
    // A named moment of the run and the stage it plays on.
    using Checkpoint = std::function<void(const std::string& name, platform::display::Stage& stage)>;

    // A voice started, known by the asset id of its sound ("?" for none of the game's files);
    // a paused sound resumes with a voice that starts where it stopped.
    struct SoundStart {
        int64_t frame = 0;
        std::string id;
        int32_t loops = 0;
        bool resumed = false;
        uint32_t voice = 0;
        // The frame its voice was stopped in (-1: never stopped; it ended or plays on).
        int64_t stopped = -1;
    };
    // A press of the left button and the screen it fell on ("disclaimer", "title", "case file",
    // "scene", "report").
    struct Press {
        int64_t frame = 0;
        std::string screen;
    };
    // The music slot and the sounds playing, by asset id, at a moment of the run.
    struct Music {
        std::string moment;
        int64_t frame = 0;
        std::string slot;  // empty: no music, or one that no longer plays
        bool slotLooped = false;
        std::vector<std::string> playing;
        // The scene's firstSound still plays the start track (a destroyed sound is recycled
        // for others while the scene keeps its reference).
        bool firstSoundPlaying = false;
    };
    // A punch (type 4) or smash (5) started at a node.
    struct Action {
        int64_t frame = 0;
        int32_t type = 0;
        std::string node;
    };
    // One case played to its report.
    struct Report {
        std::string id;
        int32_t soft = 0, punch = 0, smash = 0;
        std::string text;
        // The report's icons counted band by band.
        int32_t softIcons = 0, smashIcons = 0, punchIcons = 0;
        int64_t openedAt = 0;
        std::vector<std::string> path;
        // Choices made; the script's length when the case ended on its last choice.
        int32_t choices = 0;
        // The face and the dizziness stars 2 s after the report opened.
        std::string face;
        int32_t stars = 0;
    };

    explicit EndingRun(Host& host, int32_t seed = 4242);
    ~EndingRun();
    EndingRun(const EndingRun&) = delete;
    EndingRun& operator=(const EndingRun&) = delete;

    // The start-up sequence, the package, the ready callback on the host's stage, the seed.
    void start();
    // A click at 2 s (ignored), the "disclaimer" checkpoint at 7.5 s, a click, the title once
    // its in-transition has closed.
    void passDisclaimer();
    // The pointer over sheet 1 until its label shows ("title"), a click, the scene.
    void enterCase();
    // The case file ("case file" once shown), then the dialogue by the script until the
    // report opens and has been shown 8 s ("report").
    Report play(const Script& script);
    // The report's click from 10 s, and the title menu again ("title again").
    void backToTitle();
    // All of the above from the start (or from the title, when a case was played before).
    Report playEnding(const Script& script);

    // Frames, each one engine step.
    void frame();
    void runFor(double seconds);
    // Frames until `done`; false (and a problem noted) when `limit` seconds pass first.
    bool runUntil(const std::function<bool()>& done, double limit, const std::string& what);
    // Pointer and button in game pixels, placed on the stage through the engine's scale mode.
    void moveTo(double x, double y);
    void press();
    void release();
    // Moved there (a frame), pressed (a frame), released (a frame).
    void click(double x, double y);
    // A key down (a frame) and up again (a frame).
    void key(int32_t keyCode);
    // The window's focus, as the window reports it.
    void focus(bool focused);

    int64_t frames() const { return frame_; }
    double seconds() const { return double(frame_) / 60.0; }
    runtime::Ref<voruda::VorState> state() const;
    // The current state as the scene, or null.
    runtime::Ref<game::PlayState> scene() const;
    // The name of a state's class, as the screens list gives it.
    std::string screen() const;
    Host& host() { return host_; }

    // How many sounds of that id started (resumed ones apart), from `from` on.
    int32_t started(const std::string& id, int64_t from = 0) const;
    // The asset id of a platform sound ("?" when it is none of the game's files).
    static std::string soundId(const platform::media::Sound* sound);
    // The reference image that each checkpoint of an ENDING1 run (script 1, 3, 3, 3) is compared
    // with, by checkpoint name: the headless run and the window run check the same frames.
    static std::map<std::string, std::string> ending1References();

    Checkpoint onCheckpoint;
    std::vector<std::string> checkpoints;
    std::vector<std::string> screens;
    std::vector<SoundStart> soundLog;
    std::vector<Press> pressLog;
    std::vector<Music> musicLog;
    std::vector<Action> actions;
    std::vector<Report> reports;
    // Lifetime problems and the run's own failures (a wait that timed out, a script too short).
    std::vector<std::string> problems;
    std::vector<std::string> traces;
    // Every id the program asked its asset library for.
    std::set<std::string> assetsAsked;
    // Ids of the manifest whose file the program's library reads from another path instead (a
    // file missing or broken); set before the run starts.
    std::map<std::string, std::string> filesInstead;

private:
    void observe();
    void observeSwitch();
    void observeScene();
    void recordMusic(const std::string& moment);
    void checkpointAt(int64_t frame, const std::string& name);
    void fire(const std::string& name);
    std::string pressScreen() const;
    void clickChoice(int32_t button, bool look);

    Host& host_;
    int32_t seed_;
    int64_t frame_ = 0;
    bool started_ = false;
    // The pointer in game pixels and where that put it on the stage.
    double pointerGameX_ = -1, pointerGameY_ = -1;
    double pointerX_ = 0, pointerY_ = 0;
    std::unique_ptr<ScopedEnv> storage_;
    std::filesystem::path previousDir_;

    // What the switch check compares.
    runtime::WeakRef<voruda::VorState> state_;
    const void* statePtr_ = nullptr;
    std::string stateName_;
    std::vector<runtime::WeakRef<voruda::util::VorTimer>> timersBefore_;
    std::vector<runtime::WeakRef<voruda::tweens::VorTween>> tweensBefore_;

    // The pop-up last seen over the scene, which must go once closed.
    runtime::WeakRef<voruda::VorState> popup_;
    const void* popupPtr_ = nullptr;
    std::string popupName_;

    // What the scene check compares.
    std::string lastId_;
    int32_t punches_ = 0, smashes_ = 0;
    bool ended_ = false;
    std::vector<std::string> path_;
    std::multimap<int64_t, std::string> due_;
};

}  // namespace testsupport
