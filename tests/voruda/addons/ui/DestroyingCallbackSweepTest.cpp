// The toolkit's callbacks that hand control to outside code, swept: in small seeded scenes a
// button's click, over, out or down callback, the screen's layout event or tooltip hook, or a
// transition's finish destroys, removes or replaces one of the things in play (the widget, its
// layout, its group, the screen's layout or the screen itself by a switch or a pop-up, the
// transition, the tooltips), every hook with every deed, and the frames go on with the pointer
// moving and pressing. Nothing may read what the callback let go of (the sanitizers would say
// so) and every later step runs to its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/transition/Transition.h"
#include "voruda/addons/transition/TransitionData.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorSignal0.h"

using runtime::Ref;
using voruda::addons::transition::Transition;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionStatus;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUIGroup;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUIState;

namespace {

// Game steps that ran to their end.
int sweepFrames = 0;

// A screen whose layout events and tooltip hook run what the scene armed.
class SweepScreen : public VorUIState {
    RUNTIME_CLASS(SweepScreen)

public:
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const Ref<runtime::Array>& params) override {
        VorUIState::getEvent(name, sender, data, params);
        if (onEvent) {
            auto run = onEvent;
            run();
        }
    }
    void onShowTooltip(const Ref<voruda::addons::ui::VorUITooltip>& tooltip) override {
        VorUIState::onShowTooltip(tooltip);
        if (onTooltip) {
            auto run = onTooltip;
            run();
        }
    }
    std::function<void()> onEvent;
    std::function<void()> onTooltip;
};

runtime::ClassInfo& SweepScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.SweepScreen", &VorUIState::staticClassInfo());
        runtime::ClassBuilder<SweepScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// Three buttons with tooltips (one in a group, one in a nested layout), a region and a check box
// with one, and a radio group.
constexpr const char* kSweepLayout =
    "<data><group id='g'/>"
    "<button id='b0' x='20' y='20' width='60' height='20' label='A'><tooltip text='a'/></button>"
    "<button id='b1' x='100' y='20' width='60' height='20' label='B' group='g'><tooltip text='b'/></button>"
    "<region id='r' x='180' y='20' width='40' height='20'><tooltip text='r'/></region>"
    "<checkbox id='k' x='20' y='140' label='K'><tooltip text='k'/></checkbox>"
    "<radio_group id='rg' x='200' y='140'><radio id='ra' label='A'/><radio id='rb' label='B'/></radio_group>"
    "<layout name='inner'><button id='c0' x='20' y='80' width='60' height='20' label='C'><tooltip text='c'/>"
    "</button></layout></data>";

// Where each button lies, and which layout holds it.
struct SweepButton {
    const char* key;
    double x, y;
    bool nested;
};
constexpr SweepButton kSweepButtons[] = {{"b0", 50, 30, false}, {"b1", 130, 30, false}, {"c0", 50, 90, true}};

enum class Hook { Click, Down, Over, Out, LayoutEvent, TooltipHook, TransitionFinish, kCount };
enum class Deed {
    DestroyWidget,
    RemoveAsset,
    ReplaceAsset,
    GiveBack,
    DestroyLayout,
    ReloadScreen,
    DestroyGroup,
    SwitchState,
    OpenPopup,
    CloseTransition,
    DestroyTransition,
    ClearTooltips,
    DropTooltips,
    kCount
};

class DestroyingCallbackSweepTest : public testsupport::UIStateFixture {
protected:
    void SetUp() override {
        UIStateFixture::SetUp();
        layouts->layouts["assets/xml/sweep.xml"] = kSweepLayout;
        voruda::VorG::signals->postUpdate->add(runtime::Function::make([](const runtime::Values&) {
            ++sweepFrames;
            return runtime::Value();
        }));
    }

    Ref<SweepScreen> newScreen() {
        auto made = runtime::make<SweepScreen>();
        made->_xml_id = "sweep";
        return made;
    }

    // The layout that holds the button, and the button (null once gone).
    Ref<VorUI> layoutOf(const Ref<SweepScreen>& screen, const SweepButton& b) {
        if (!screen || !screen->_ui) return nullptr;
        if (!b.nested) return screen->_ui;
        return std::dynamic_pointer_cast<VorUI>(screen->_ui->getAsset("inner", false));
    }
    Ref<VorUIButton> buttonOf(const Ref<SweepScreen>& screen, const SweepButton& b) {
        auto layout = layoutOf(screen, b);
        return layout ? std::dynamic_pointer_cast<VorUIButton>(layout->getAsset(b.key, false)) : nullptr;
    }

    // Scenes whose hook ran at least once.
    int scenesActed = 0;

    // One scene: what the hook does to what, then the pointer's moves, chosen by the seed.
    void runScene(Hook hook, Deed deed, uint32_t seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        auto screen = show(newScreen());
        ASSERT_TRUE(screen->_ui);
        const SweepButton& target = kSweepButtons[pick(3)];
        SCOPED_TRACE("seed " + std::to_string(seed) + ": hook " + std::to_string(static_cast<int>(hook)) + ", deed " +
                     std::to_string(static_cast<int>(deed)) + ", button " + target.key);

        // What the hook reaches, shared with it: the hook may outlive this scene in a callback.
        struct Reach {
            runtime::WeakRef<SweepScreen> screen;
            runtime::WeakRef<Transition> transition;
            int runs = 0;
            int depth = 0;
        };
        auto reach = std::make_shared<Reach>(Reach{screen, {}});
        // Each piece found when the hook runs, as game code would find it. At most three times,
        // and at most once from inside itself (a reload's own events would reload for ever).
        std::function<void()> act = [this, reach, deed, &target] {
            if (reach->depth >= 2 || reach->runs >= 3) return;
            ++reach->runs;
            ++reach->depth;
            struct Done {
                Reach& r;
                ~Done() { --r.depth; }
            } done{*reach};
            auto at = reach->screen.lock();
            auto layout = layoutOf(at, target);
            auto button = buttonOf(at, target);
            switch (deed) {
                case Deed::DestroyWidget:
                    if (button) button->destroy();
                    break;
                case Deed::RemoveAsset:
                    if (layout) layout->removeAsset(target.key);
                    break;
                case Deed::ReplaceAsset:
                    if (layout) layout->replaceAsset(target.key, runtime::make<VorUIRegion>(0, 0, 60, 20));
                    break;
                case Deed::GiveBack:
                    // Given back and dropped.
                    if (layout) layout->replaceAsset(target.key, runtime::make<VorUIRegion>(0, 0, 60, 20), true, true, false);
                    break;
                case Deed::DestroyLayout:
                    if (layout) {
                        if (target.nested && at && at->_ui)
                            at->_ui->removeAsset("inner");
                        else
                            layout->destroy();
                    }
                    break;
                case Deed::ReloadScreen:
                    if (at) at->reloadUI();
                    break;
                case Deed::DestroyGroup:
                    if (layout) {
                        if (auto group = layout->getAssetGroup(target.key))
                            group->destroy();
                        else
                            layout->destroy();
                    }
                    break;
                case Deed::SwitchState:
                    voruda::VorG::switchState(newScreen());
                    break;
                case Deed::OpenPopup:
                    // A pop-up in front: the screen is no longer the leaf its widgets report to.
                    if (at) at->openSubState(runtime::make<voruda::addons::ui::VorUISubState>());
                    break;
                case Deed::CloseTransition:
                    if (at) at->closeSubState();
                    break;
                case Deed::DestroyTransition:
                    if (auto t = reach->transition.lock()) t->destroy();
                    break;
                case Deed::ClearTooltips:
                    if (at && at->tooltips) at->tooltips->clear();
                    break;
                case Deed::DropTooltips:
                    // Destroyed and let go, as the screen's destroy does.
                    if (at && at->tooltips) {
                        at->tooltips->destroy();
                        at->tooltips = nullptr;
                    }
                    break;
                case Deed::kCount:
                    break;
            }
        };
        auto callback = runtime::Function::make([act](const runtime::Values&) {
            auto run = act;
            run();
            return runtime::Value();
        });
        if (auto button = buttonOf(screen, target)) {
            switch (hook) {
                case Hook::Click: button->onUp->callback = callback; break;
                case Hook::Down: button->onDown->callback = callback; break;
                case Hook::Over: button->onOver->callback = callback; break;
                case Hook::Out: button->onOut->callback = callback; break;
                default: break;
            }
        }
        if (hook == Hook::LayoutEvent) screen->onEvent = act;
        if (hook == Hook::TooltipHook) screen->onTooltip = act;
        if (hook == Hook::TransitionFinish || deed == Deed::CloseTransition || deed == Deed::DestroyTransition) {
            auto made = runtime::make<Transition>(runtime::make<TransitionData>("fade", voruda::util::VorColor(0xFF000000u), 0.05));
            made->setStatus(TransitionStatus::FULL);
            screen->openSubState(made);
            if (hook == Hook::TransitionFinish) made->set_finishCallback(act);
            made->start(TransitionStatus::OUT);
            reach->transition = made;
        }
        screen = nullptr;

        // The pointer over the target, resting (the tooltip's delay), pressing, releasing, away,
        // over another button; a few random steps between.
        const double tx = target.x, ty = target.y;
        const SweepButton& other = kSweepButtons[pick(3)];
        const int before = sweepFrames;
        int steps = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i, ++steps) step();
        };
        frames(2 + pick(3));
        pointer(tx, ty);
        frames(4 + pick(12));
        press(tx, ty);
        frames(1 + pick(2));
        release(tx, ty);
        frames(1 + pick(3));
        pointer(other.x, other.y);
        frames(1 + pick(3));
        press(other.x, other.y);
        frames(1);
        release(other.x, other.y);
        frames(2);
        // The check box and the first radio, clicked.
        for (auto [x, y] : {std::pair{25.0, 145.0}, std::pair{205.0, 145.0}}) {
            pointer(x, y);
            frames(1);
            press(x, y);
            frames(1);
            release(x, y);
            frames(1);
        }
        pointer(400, 250);
        frames(10);
        if (reach->runs > 0) ++scenesActed;
        // Every step ran to its end, and the game goes on to a fresh screen.
        EXPECT_EQ(sweepFrames - before, steps);
        auto fresh = newScreen();
        voruda::VorG::switchState(fresh);
        frames(2);
        EXPECT_EQ(sweepFrames - before, steps);
        EXPECT_TRUE(fresh->_ui) << "the next screen was made";
    }
};

TEST_F(DestroyingCallbackSweepTest, CallbacksThatDestroyWhatIsInPlayLeaveTheFramesRunning) {
    // Every hook with every deed, the button and the moves from the scene's seed.
    constexpr int kHooks = static_cast<int>(Hook::kCount), kDeeds = static_cast<int>(Deed::kCount);
    for (int scene = 0; scene < kHooks * kDeeds; ++scene) {
        runScene(static_cast<Hook>(scene % kHooks), static_cast<Deed>(scene / kHooks), 1000u + static_cast<uint32_t>(scene));
        if (HasFatalFailure()) return;
    }
    // The pointer's moves reach the hooks in most scenes (a hook on a button the scene never
    // presses again, or a transition closed first, may not run).
    EXPECT_GT(scenesActed, kHooks * kDeeds * 2 / 3);
}

}  // namespace
