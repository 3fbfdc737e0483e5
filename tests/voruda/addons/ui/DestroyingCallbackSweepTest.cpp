// The toolkit's calls that hand control to outside code, swept. Every hook the toolkit has (a
// button's four events, a sprite button's click, the check box, the radio group, the drop-down,
// the tab menu and its pages' setters, the stepper, the scrolling list's arrows, the input field's change and focus
// callbacks, the focus cursor, the layout's events and requests, the text fallback, the
// tooltip hook, the fade and tiles transitions' finish, the transitionable state's exit, a
// pop-up's layout events) is armed with a deed on its own object, its owner (the layout), its
// manager (the tooltips) or the screen (built again, switched, covered by a pop-up, its pop-up
// closed), with clearing itself, or with making its own call again from inside it (a drop-down
// opened from its item's callback, a click or a tab chosen again). A button's or a check box's
// scene may instead keep the widget out of its layout, in a field of the screen alone, which
// updates and draws it; the deed lets go of that field. The handler goes on using its
// captures after its deed, as game code does, the widget it belongs to among them, and the
// frames go on with the pointer, the keys and typed text. First every hook with every deed, then
// random scenes of several hooks fired in a seeded order. Nothing may read what a deed let go of
// (the sanitizers would say so), every later step runs to its end, and after each deed the
// tooltips and the layouts' indexes name only widgets that live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
#include "voruda/addons/ui/VorInputText.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUICursor.h"
#include "voruda/addons/ui/VorUIDropDownHeader.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUIList.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUITooltipEntry.h"
#include "voruda/addons/ui/VorUITooltipManager.h"
#include "voruda/addons/ui/interfaces/IVorUIButton.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/ui/VorButtonEvent.h"
#include "voruda/util/VorCallbackSlot.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorSignal0.h"

using runtime::Ref;
using runtime::Value;
using voruda::VorObject;
using voruda::addons::transition::Transition;
using voruda::addons::transition::TransitionData;
using voruda::addons::transition::TransitionStatus;
using voruda::addons::ui::VorInputText;
using voruda::addons::ui::VorUI;
using voruda::addons::ui::VorUIButton;
using voruda::addons::ui::VorUICheckBox;
using voruda::addons::ui::VorUIDropDownMenu;
using voruda::addons::ui::VorUIList;
using voruda::addons::ui::VorUINumericStepper;
using voruda::addons::ui::VorUIRadioGroup;
using voruda::addons::ui::VorUIRegion;
using voruda::addons::ui::VorUISpriteButton;
using voruda::addons::ui::VorUIState;
using voruda::addons::ui::VorUISubState;
using voruda::addons::ui::VorUITabMenu;
using voruda::util::VorCallbackSlot;

namespace {

// Game steps that ran to their end.
int sweepFrames = 0;

// What a screen's own hooks run: the game's handlers, kept as game code keeps them.
struct ScreenHooks {
    VorCallbackSlot<void(const std::string& name)> onEvent;
    VorCallbackSlot<void(const std::string& name)> onRequest;
    VorCallbackSlot<void()> onTooltip;
    VorCallbackSlot<void()> onCursor;
};

// A screen whose layout events and requests, tooltip hook and cursor events run what the scene
// armed.
class SweepScreen : public VorUIState {
    RUNTIME_CLASS(SweepScreen)

public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        VorUIState::getEvent(name, sender, data, params);
        if (hooks.onEvent) hooks.onEvent.call(name);
        // The game's screen goes on with its own state after the handler.
        ++eventsHeard;
    }
    Value getRequest(const std::string& name, const Value& sender, const Value& data,
                     const Ref<runtime::Array>& params) override {
        if (hooks.onRequest) hooks.onRequest.call(name);
        return VorUIState::getRequest(name, sender, data, params);
    }
    void onShowTooltip(const Ref<voruda::addons::ui::VorUITooltip>& tooltip) override {
        VorUIState::onShowTooltip(tooltip);
        if (hooks.onTooltip) hooks.onTooltip.call();
    }
    void onCursorEvent(const std::string& code, const Ref<voruda::addons::ui::interfaces::IVorUIWidget>& widget) override {
        VorUIState::onCursorEvent(code, widget);
        if (hooks.onCursor) hooks.onCursor.call();
    }
    // A widget of the game's own, out of the layout, that only this field holds.
    void update(double elapsed) override {
        VorUIState::update(elapsed);
        if (held) held->update(elapsed);
    }
    void draw() override {
        VorUIState::draw();
        if (held) held->draw();
    }
    Ref<voruda::VorBasic> held;
    ScreenHooks hooks;
    int eventsHeard = 0;
};

runtime::ClassInfo& SweepScreen::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.SweepScreen", &VorUIState::staticClassInfo());
        runtime::ClassBuilder<SweepScreen>(i).constructor<>();
        return i;
    }();
    return info;
}

// A pop-up with a layout of its own, whose events run what the scene armed.
class SweepPopup : public VorUISubState {
    RUNTIME_CLASS(SweepPopup)

public:
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        VorUISubState::getEvent(name, sender, data, params);
        if (onEvent) onEvent.call(name);
        ++eventsHeard;
    }
    VorCallbackSlot<void(const std::string& name)> onEvent;
    int eventsHeard = 0;
};

runtime::ClassInfo& SweepPopup::staticClassInfo() {
    static runtime::ClassInfo info("tests.SweepPopup", &VorUISubState::staticClassInfo());
    return info;
}

// A widget whose visibility setter is the game's: a list's scroll calls its members', a tab menu's
// choice of a tab its pages'.
template <class Base>
class SetterHooked : public Base {
public:
    bool set_visible(bool value) override {
        const bool was = Base::set_visible(value);
        if (onSetVisible) onSetVisible.call();
        return was;
    }
    VorCallbackSlot<void()> onSetVisible;
};
using SweepMember = SetterHooked<VorUIRegion>;
using SweepPage = SetterHooked<voruda::addons::ui::VorUIGroup>;

// A button with a tooltip, a sprite button, a check box, a radio group, an input field, a
// stepper, a drop-down, a tab menu, an element the screen is asked for, a nested layout; the
// scrolling list is added by the scene.
constexpr const char* kSweepLayout =
    "<data><group id='g'/>"
    "<button id='b0' x='20' y='20' width='60' height='20' label='A' group='g' tags='t'><tooltip text='a'/></button>"
    "<button id='sb' x='20' y='50'><sprite src='raw:voruda/voruda-ui/img/plus_mark'/></button>"
    "<checkbox id='k' x='20' y='80' label='K'><tooltip text='k'/></checkbox>"
    "<radio_group id='rg' x='20' y='110'><radio id='ra' label='A'/><radio id='rb' label='B'/></radio_group>"
    "<input_text id='f' x='120' y='20' width='80' text='ab'/>"
    "<numeric_stepper id='s' x='120' y='60'/>"
    "<dropdown id='d' x='240' y='20'><data name='a' label='Apple'/><data name='b' label='Banana'/></dropdown>"
    "<tab_menu id='t' x='240' y='150' width='120' height='60'><tab name='p' label='P'/><tab name='q' label='Q'/>"
    "</tab_menu>"
    "<probe id='p'/>"
    "<layout name='inner'><button id='c0' x='20' y='200' width='60' height='20' label='C'/></layout></data>";
constexpr const char* kPopupLayout =
    "<data><button id='pb' x='300' y='200' width='50' height='20' label='P'><tooltip text='p'/></button></data>";

enum class Hook {
    Click,
    Down,
    Over,
    Out,
    SpriteClick,
    CheckBox,
    Radio,
    DropDown,
    TabMenu,
    TabPage,
    Stepper,
    ListArrow,
    FieldTyped,
    FieldEnter,
    FocusGained,
    FocusLost,
    Cursor,
    LayoutEvent,
    LayoutRequest,
    TextFallback,
    Tooltip,
    FadeFinish,
    TilesFinish,
    Exit,
    PopupEvent,
    kCount
};
const char* const kHookNames[] = {"click",        "down",          "over",           "out",           "sprite click",
                                  "check box",    "radio",         "drop-down",      "tab menu",      "tab page",
                                  "stepper",      "list arrow",    "field typed",    "field enter",   "focus gained",
                                  "focus lost",   "cursor",        "layout event",   "layout request", "text fallback",
                                  "tooltip",      "fade finish",   "tiles finish",   "exit",          "pop-up event"};

enum class Deed {
    DestroySelf,
    ClearHook,
    RemoveAsset,
    GiveBack,
    DestroyLayout,
    ReloadScreen,
    DropTooltips,
    SwitchState,
    OpenPopup,
    ClosePopup,
    Again,
    LetGoOfField,
    kCount
};
const char* const kDeedNames[] = {"destroy itself", "clear the hook", "remove from the layout", "give back",
                                  "destroy the layout", "reload the screen", "drop the tooltips", "switch state",
                                  "open a pop-up", "close the pop-up", "its call again",
                                  "let go of its field"};

constexpr int kHooks = static_cast<int>(Hook::kCount), kDeeds = static_cast<int>(Deed::kCount);
static_assert(std::size(kHookNames) == kHooks && std::size(kDeedNames) == kDeeds);

// The widget a hook belongs to, by key in the screen's layout (or the pop-up's).
const char* hookKey(Hook hook) {
    switch (hook) {
        case Hook::Click:
        case Hook::Down:
        case Hook::Over:
        case Hook::Out:
        case Hook::Tooltip:
        case Hook::LayoutEvent:
        case Hook::LayoutRequest:
        case Hook::TextFallback:
        case Hook::Cursor: return "b0";
        case Hook::SpriteClick: return "sb";
        case Hook::CheckBox: return "k";
        case Hook::Radio: return "rg";
        case Hook::DropDown: return "d";
        case Hook::TabMenu:
        case Hook::TabPage: return "t";
        case Hook::Stepper: return "s";
        case Hook::ListArrow: return "l";
        case Hook::FieldTyped:
        case Hook::FieldEnter:
        case Hook::FocusGained:
        case Hook::FocusLost: return "f";
        case Hook::PopupEvent: return "pb";
        default: return "b0";
    }
}

// The hooks whose widget a screen can hold in a field of its own, out of the layout: it is updated
// and drawn there, and its callbacks are its own.
bool fieldHook(Hook hook) {
    switch (hook) {
        case Hook::Click:
        case Hook::Down:
        case Hook::Over:
        case Hook::Out:
        case Hook::SpriteClick:
        case Hook::CheckBox: return true;
        default: return false;
    }
}
// The scenes the sweep plays: a field deed only where the hook's widget can be held in a field.
bool playable(Hook hook, Deed deed) { return deed != Deed::LetGoOfField || fieldHook(hook); }

// The hooks whose own object is the layout, the transition or the screen rather than a widget.
bool layoutHook(Hook hook) {
    return hook == Hook::LayoutEvent || hook == Hook::LayoutRequest || hook == Hook::TextFallback;
}

class DestroyingCallbackSweepTest : public testsupport::UIStateFixture {
protected:
    void SetUp() override {
        UIStateFixture::SetUp();
        layouts->layouts["assets/xml/sweep.xml"] = kSweepLayout;
        layouts->layouts["assets/xml/sweep_popup.xml"] = kPopupLayout;
        voruda::VorG::signals->postUpdate->add(runtime::Function::make([](const runtime::Values&) {
            ++sweepFrames;
            return Value();
        }));
    }

    // What a scene's handler reaches, shared with it: a handler may outlive its scene.
    struct Reach {
        Hook hook = Hook::Click;
        Deed deed = Deed::DestroySelf;
        runtime::WeakRef<SweepScreen> screen;
        runtime::WeakRef<SweepPopup> popup;
        runtime::WeakRef<Transition> transition;
        // Empties the slot the hook was armed in.
        std::function<void()> clear;
        int runs = 0;
        int depth = 0;
        std::vector<std::string> trail;
        // The widget the hook belongs to, as the game's handler captures it.
        runtime::WeakRef<VorObject> widget;
        // Deeds done since the indexes were last checked.
        int deeds = 0;
    };

    Ref<SweepScreen> newScreen(bool withCursor = false) {
        auto made = runtime::make<SweepScreen>();
        made->_xml_id = "sweep";
        made->_makeCursor = withCursor;
        return made;
    }

    static Ref<VorUI> layoutOf(const Reach& r) {
        if (r.hook == Hook::PopupEvent) {
            auto popup = r.popup.lock();
            return popup ? popup->_ui : nullptr;
        }
        auto screen = r.screen.lock();
        return screen ? screen->_ui : nullptr;
    }
    template <class T>
    static Ref<T> widget(const Ref<VorUI>& layout, const std::string& key) {
        return layout ? std::dynamic_pointer_cast<T>(layout->getAsset(key, false)) : nullptr;
    }

    // The deed, done to what the handler finds when it runs, as game code would find it.
    static void doDeed(Reach& r) {
        auto screen = r.screen.lock();
        auto popup = r.popup.lock();
        auto layout = layoutOf(r);
        const std::string key = hookKey(r.hook);
        switch (r.deed) {
            case Deed::DestroySelf:
                if (r.hook == Hook::FadeFinish || r.hook == Hook::TilesFinish) {
                    if (auto t = r.transition.lock()) t->destroy();
                } else if (r.hook == Hook::Exit) {
                    // The exit's own object is the transition it waited for (a game ends its
                    // running screen by a switch, below).
                    if (screen && screen->subState) screen->subState->destroy();
                } else if (r.hook == Hook::Cursor) {
                    if (screen && screen->cursor) screen->cursor->destroy();
                } else if (layoutHook(r.hook)) {
                    if (layout) layout->destroy();
                } else if (auto own = widget<voruda::VorBasic>(layout, key)) {
                    own->destroy();
                }
                break;
            case Deed::ClearHook:
                if (r.clear) {
                    auto clear = r.clear;
                    clear();
                }
                break;
            case Deed::RemoveAsset:
                if (layout) layout->removeAsset(key);
                break;
            case Deed::GiveBack:
                // Taken out without destroy, and dropped.
                if (layout) layout->removeAsset(key, false);
                break;
            case Deed::DestroyLayout:
                if (layout) layout->destroy();
                break;
            case Deed::ReloadScreen:
                if (r.hook == Hook::PopupEvent && popup)
                    popup->reloadUI();
                else if (screen)
                    screen->reloadUI();
                break;
            case Deed::DropTooltips:
                // Destroyed and let go, as the screen's destroy does.
                if (r.hook == Hook::PopupEvent && popup && popup->tooltips) {
                    popup->tooltips->destroy();
                    popup->tooltips = nullptr;
                } else if (screen && screen->tooltips) {
                    screen->tooltips->destroy();
                    screen->tooltips = nullptr;
                }
                break;
            case Deed::SwitchState: {
                auto next = runtime::make<SweepScreen>();
                next->_xml_id = "sweep";
                voruda::VorG::switchState(next);
                break;
            }
            case Deed::OpenPopup:
                // A pop-up in front: the screen is no longer the leaf its widgets report to.
                if (screen) screen->openSubState(runtime::make<VorUISubState>());
                break;
            case Deed::ClosePopup:
                if (screen) screen->closeSubState();
                break;
            case Deed::Again:
                // The hook's own call made again from inside it.
                if (r.hook == Hook::DropDown) {
                    if (auto d = widget<VorUIDropDownMenu>(layout, key)) d->showList(true);
                } else if (r.hook == Hook::CheckBox) {
                    if (auto k = widget<VorUICheckBox>(layout, key)) k->_clickCheck();
                } else if (r.hook == Hook::TabMenu || r.hook == Hook::TabPage) {
                    if (auto t = widget<VorUITabMenu>(layout, key)) t->_onTabEvent("p");
                } else if (r.hook == Hook::Click || r.hook == Hook::SpriteClick || r.hook == Hook::PopupEvent) {
                    if (auto b = widget<voruda::addons::ui::interfaces::IVorUIButton>(layout, key))
                        b->forceStateHandler(VorUIButton::CLICK_EVENT);
                } else if (r.hook == Hook::Stepper) {
                    if (auto s = widget<VorUINumericStepper>(layout, key))
                        if (auto plus = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIButton>(s->button_plus))
                            plus->forceStateHandler(VorUIButton::CLICK_EVENT);
                }
                break;
            case Deed::LetGoOfField:
                // The screen's field was the widget's only holder.
                if (screen) screen->held = nullptr;
                break;
            case Deed::kCount: break;
        }
        ++r.deeds;
    }

    // The widget's own calls a game's handler makes on it after the deed (a destroyed widget
    // stays callable).
    static void useAfterDeed(const Ref<VorObject>& w) {
        if (w) useAfterDeed(*w);
    }
    static void useAfterDeed(VorObject& w) {
        w.set_x(w.x);
        (void)w.get_width();
        (void)w.exists;
        if (auto* widget = dynamic_cast<voruda::addons::ui::interfaces::IVorUIWidget*>(&w)) (void)widget->get_name();
    }

    // The handler: the deed at most three times, at most once from inside itself (a reload's
    // own events would reload for ever), and after the deed its captures in use.
    static std::function<void()> handler(const std::shared_ptr<Reach>& reach) {
        const std::string tag = std::string(kHookNames[static_cast<int>(reach->hook)]) + " / " +
                                kDeedNames[static_cast<int>(reach->deed)];
        return [reach, tag] {
            if (reach->depth >= 2 || reach->runs >= 3) return;
            ++reach->runs;
            ++reach->depth;
            // A game's widget that lets go of its own field goes on with itself.
            VorObject* self = reach->deed == Deed::LetGoOfField ? reach->widget.lock().get() : nullptr;
            doDeed(*reach);
            // Captured weakly, as holding it would keep alive what the deed lets go of.
            if (self)
                useAfterDeed(*self);
            else
                useAfterDeed(reach->widget.lock());
            --reach->depth;
            reach->trail.push_back(tag);
        };
    }
    static Ref<runtime::Function> handlerValue(const std::shared_ptr<Reach>& reach) {
        const std::function<void()> act = handler(reach);
        const std::string tag = std::string(kHookNames[static_cast<int>(reach->hook)]);
        return runtime::Function::make([reach, act, tag](const runtime::Values&) {
            act();
            reach->trail.push_back(tag);
            return Value();
        });
    }

    // ---- Input ----

    int steps = 0;
    void frames(int n) {
        for (int i = 0; i < n; ++i, ++steps) step();
    }
    void clickAt(double x, double y) {
        pointer(x, y);
        frames(1);
        press(x, y);
        frames(1);
        release(x, y);
        frames(1);
    }
    template <class T>
    static bool centre(const Ref<T>& given, double& x, double& y) {
        auto o = std::dynamic_pointer_cast<VorObject>(given);
        if (!o || !o->exists) return false;
        x = o->x + o->get_width() / 2;
        y = o->y + o->get_height() / 2;
        return true;
    }
    template <class T>
    void clickObject(const Ref<T>& o) {
        double x = 0, y = 0;
        if (centre(o, x, y)) clickAt(x, y);
    }
    void key(int32_t code) {
        headless->keyDown(code);
        frames(1);
        headless->keyUp(code);
        frames(1);
    }

    // Fires the hook through the input that reaches it (nothing when its widget is gone).
    void trigger(Hook hook, const std::shared_ptr<Reach>& reach) {
        if (hook == reach->hook && reach->deed == Deed::LetGoOfField && fieldHook(hook)) {
            triggerHeld(hook, reach);
            return;
        }
        auto screen = reach->screen.lock();
        auto layout = layoutOf(*reach);
        auto object = [&](const std::string& key) { return widget<VorObject>(layout, key); };
        switch (hook) {
            case Hook::Click:
            case Hook::Down:
                clickObject(object("b0"));
                break;
            case Hook::Over:
            case Hook::Out:
            case Hook::Tooltip: {
                // Over the button and away; resting there long enough for the tooltip.
                double x = 0, y = 0;
                if (!centre(object("b0"), x, y)) break;
                pointer(x, y);
                frames(hook == Hook::Tooltip ? 12 : 2);
                pointer(400, 250);
                frames(2);
                break;
            }
            case Hook::SpriteClick: clickObject(object("sb")); break;
            case Hook::CheckBox:
                if (auto k = widget<VorUICheckBox>(layout, "k")) clickObject(k->box);
                break;
            case Hook::Radio:
                if (auto rg = widget<VorUIRadioGroup>(layout, "rg"); rg && rg->get_numRadios() > 1)
                    if (auto radio = rg->getRadios()->get(1).as<VorUICheckBox>()) clickObject(radio->box);
                break;
            case Hook::DropDown:
                if (auto d = widget<VorUIDropDownMenu>(layout, "d"); d && d->header) {
                    clickObject(d->header->button);
                    if (auto item = d->getBtnByIndex(1)) clickObject(item);
                }
                break;
            case Hook::TabMenu:
            case Hook::TabPage:
                if (auto t = widget<VorUITabMenu>(layout, "t"); t && t->get_numTabs() > 1)
                    clickObject(t->_tabs[1]);
                break;
            case Hook::Stepper:
                if (auto s = widget<VorUINumericStepper>(layout, "s")) clickObject(s->button_plus);
                break;
            case Hook::ListArrow:
                if (auto l = widget<VorUIList>(layout, "l")) {
                    clickObject(l->nextButton);
                    clickObject(l->prevButton);
                }
                break;
            case Hook::FieldTyped:
            case Hook::FieldEnter:
                // Focused first, then typed into or entered.
                if (auto f = widget<VorInputText>(layout, "f"); f && !f->hasFocus) clickObject(f);
                if (hook == Hook::FieldTyped) {
                    headless->textInput("c");
                    frames(1);
                } else {
                    key(13);
                }
                break;
            case Hook::FocusGained:
            case Hook::FocusLost:
                if (auto f = widget<VorInputText>(layout, "f")) {
                    clickObject(f);
                    clickAt(400, 250);
                }
                break;
            case Hook::Cursor:
                key(9);
                key(9);
                break;
            case Hook::LayoutEvent:
            case Hook::LayoutRequest:
            case Hook::TextFallback:
                if (screen) screen->reloadUI();
                frames(1);
                break;
            case Hook::FadeFinish:
            case Hook::TilesFinish:
            case Hook::Exit:
                // The transition runs to its end.
                for (int i = 0; i < 40 && reach->runs == 0 && hook == reach->hook; ++i) frames(1);
                break;
            case Hook::PopupEvent:
                if (screen) {
                    auto popup = runtime::make<SweepPopup>();
                    popup->_xml_id = "sweep_popup";
                    arm(popup, reach);
                    reach->popup = popup;
                    screen->openSubState(popup);
                    // Only the screen holds it, as a game's pop-up.
                    popup = nullptr;
                    frames(2);
                    clickObject(widget<VorObject>(layoutOf(*reach), "pb"));
                }
                break;
            case Hook::kCount: break;
        }
    }

    // The input that reaches a widget only the screen's field holds; nothing here holds it.
    void triggerHeld(Hook hook, const std::shared_ptr<Reach>& reach) {
        double x = 0, y = 0;
        {
            auto held = reach->widget.lock();
            if (auto k = std::dynamic_pointer_cast<VorUICheckBox>(held)) held = std::dynamic_pointer_cast<VorObject>(k->box);
            if (!centre(held, x, y)) return;
        }
        if (hook == Hook::Over || hook == Hook::Out) {
            pointer(x, y);
            frames(2);
            pointer(400, 250);
            frames(2);
        } else {
            clickAt(x, y);
        }
    }

    // A button's event for the hook: down, over, out, else up (the click).
    static Ref<voruda::ui::VorButtonEvent> buttonEvent(const Ref<VorObject>& b, Hook which) {
        auto pick = [which](auto& button) {
            switch (which) {
                case Hook::Down: return button.onDown;
                case Hook::Over: return button.onOver;
                case Hook::Out: return button.onOut;
                default: return button.onUp;
            }
        };
        if (auto sprite = std::dynamic_pointer_cast<VorUISpriteButton>(b)) return pick(*sprite);
        if (auto text = std::dynamic_pointer_cast<VorUIButton>(b)) return pick(*text);
        return nullptr;
    }

    // A pop-up's hook, armed when the pop-up is made.
    void arm(const Ref<SweepPopup>& popup, const std::shared_ptr<Reach>& reach) {
        if (reach->hook != Hook::PopupEvent) return;
        const std::function<void()> act = handler(reach);
        popup->onEvent = [act, reach](const std::string& name) {
            if (name != "finish_load" && name != "post_load" && name != VorUIButton::CLICK_EVENT) return;
            act();
            reach->trail.push_back(name);
        };
        runtime::WeakRef<SweepPopup> weak = popup;
        reach->clear = [weak] {
            if (auto p = weak.lock()) p->onEvent = nullptr;
        };
    }

    // Arms the hook on the screen as it is now: the handler in the slot the game would use.
    void arm(const Ref<SweepScreen>& screen, const std::shared_ptr<Reach>& reach) {
        auto layout = screen->_ui;
        const Hook hook = reach->hook;
        const std::string key = hookKey(hook);
        runtime::WeakRef<SweepScreen> weakScreen = screen;
        reach->widget = widget<VorObject>(layout, key);
        // A button's event: its callback slot takes the handler.
        auto onButton = [&](Hook which) {
            auto event = buttonEvent(widget<VorObject>(layout, key), which);
            if (!event) return;
            event->callback = handlerValue(reach);
            runtime::WeakRef<voruda::ui::VorButtonEvent> weak = event;
            reach->clear = [weak] {
                if (auto e = weak.lock()) e->callback = nullptr;
            };
        };
        // A widget's own callback slot takes the handler.
        auto onCallback = [&](const auto& owner) {
            if (!owner) return;
            owner->callback = handlerValue(reach);
            runtime::WeakRef<typename std::decay_t<decltype(owner)>::element_type> weak = owner;
            reach->clear = [weak] {
                if (auto w = weak.lock()) w->callback = nullptr;
            };
        };
        // A game's setter: the handler, once the pointer is in play (the widget's own set-up is
        // no scroll or choice of a tab).
        auto onSetter = [&]() -> std::function<void()> {
            const std::function<void()> act = handler(reach);
            return [act, reach] {
                if (!armed) return;
                act();
                reach->trail.push_back("set_visible");
            };
        };
        // A screen hook that runs for the events named.
        auto onScreenEvent = [&](std::vector<std::string> names) {
            const std::function<void()> act = handler(reach);
            screen->hooks.onEvent = [act, reach, names](const std::string& name) {
                for (const auto& n : names)
                    if (n == name) {
                        act();
                        reach->trail.push_back(name);
                        return;
                    }
            };
            reach->clear = [weakScreen] {
                if (auto s = weakScreen.lock()) s->hooks.onEvent = nullptr;
            };
        };
        switch (hook) {
            case Hook::Click:
            case Hook::Down:
            case Hook::Over:
            case Hook::Out:
            case Hook::SpriteClick: onButton(hook); break;
            case Hook::CheckBox: onCallback(widget<VorUICheckBox>(layout, key)); break;
            case Hook::Radio: onCallback(widget<VorUIRadioGroup>(layout, key)); break;
            case Hook::DropDown: onCallback(widget<VorUIDropDownMenu>(layout, key)); break;
            case Hook::TabMenu: onScreenEvent({VorUITabMenu::CLICK_EVENT}); break;
            case Hook::TabPage:
                // The second tab's page, the game's setter on it, and the first tab's after it.
                if (auto menu = widget<VorUITabMenu>(layout, key)) {
                    auto page = runtime::make<SweepPage>();
                    page->name = "q";
                    menu->addGroup(page);
                    auto other = runtime::make<voruda::addons::ui::VorUIGroup>();
                    other->name = "p";
                    menu->addGroup(other);
                    page->onSetVisible = onSetter();
                    runtime::WeakRef<SweepPage> weak = page;
                    reach->clear = [weak] {
                        if (auto p = weak.lock()) p->onSetVisible = nullptr;
                    };
                }
                break;
            case Hook::Stepper:
                onScreenEvent({VorUINumericStepper::CLICK_EVENT, VorUINumericStepper::EDIT_EVENT,
                               VorUINumericStepper::CHANGE_EVENT});
                break;
            case Hook::ListArrow: {
                // Three members, one shown at a time, the game's setter on each.
                std::vector<Ref<voruda::VorSprite>> members;
                std::vector<Ref<SweepMember>> made;
                for (int i = 0; i < 3; ++i) {
                    auto m = runtime::make<SweepMember>(0, 0, 40, 20);
                    made.push_back(m);
                    members.push_back(m);
                }
                auto list = runtime::make<VorUIList>(380, 60, members, 40, 20);
                if (layout) layout->addAsset(list, key);
                const std::function<void()> act = onSetter();
                for (const auto& m : made) m->onSetVisible = act;
                runtime::WeakRef<VorUIList> weak = list;
                reach->clear = [weak] {
                    auto l = weak.lock();
                    auto members = l ? l->get_members() : nullptr;
                    if (!members) return;
                    for (const auto& m : *members)
                        if (auto s = std::dynamic_pointer_cast<SweepMember>(m)) s->onSetVisible = nullptr;
                };
                break;
            }
            case Hook::FieldTyped:
            case Hook::FieldEnter:
            case Hook::FocusGained:
            case Hook::FocusLost:
                if (auto f = widget<VorInputText>(layout, key)) {
                    auto fn = handlerValue(reach);
                    if (hook == Hook::FocusGained)
                        f->focusGained = fn;
                    else if (hook == Hook::FocusLost)
                        f->focusLost = fn;
                    else
                        f->callback = fn;
                    runtime::WeakRef<VorInputText> weak = f;
                    reach->clear = [weak, hook] {
                        if (auto w = weak.lock()) {
                            if (hook == Hook::FocusGained)
                                w->focusGained = nullptr;
                            else if (hook == Hook::FocusLost)
                                w->focusLost = nullptr;
                            else
                                w->callback = nullptr;
                        }
                    };
                }
                break;
            case Hook::Cursor:
                // The game's own function in the cursor's slot, in place of the screen's.
                if (auto cursor = screen->cursor) {
                    cursor->callback = handlerValue(reach);
                    runtime::WeakRef<voruda::addons::ui::VorUICursor> weak = cursor;
                    reach->clear = [weak] {
                        if (auto c = weak.lock()) c->callback = nullptr;
                    };
                }
                break;
            case Hook::LayoutEvent: onScreenEvent({"finish_load", "post_load"}); break;
            case Hook::LayoutRequest: {
                const std::function<void()> act = handler(reach);
                screen->hooks.onRequest = [act, reach](const std::string& name) {
                    if (name != "ui_get:probe") return;
                    act();
                    reach->trail.push_back(name);
                };
                reach->clear = [weakScreen] {
                    if (auto s = weakScreen.lock()) s->hooks.onRequest = nullptr;
                };
                break;
            }
            case Hook::TextFallback: {
                const std::function<void()> act = handler(reach);
                auto fallback = [act, reach](const std::string& flag, const std::string&, bool) {
                    act();
                    reach->trail.push_back(flag);
                    return flag;
                };
                screen->getTextFallback = fallback;
                reach->clear = [weakScreen] {
                    if (auto s = weakScreen.lock()) {
                        s->getTextFallback = nullptr;
                        if (s->_ui) s->_ui->getTextFallback = nullptr;
                    }
                };
                break;
            }
            case Hook::Tooltip:
                screen->hooks.onTooltip = handler(reach);
                reach->clear = [weakScreen] {
                    if (auto s = weakScreen.lock()) s->hooks.onTooltip = nullptr;
                };
                break;
            case Hook::FadeFinish:
            case Hook::TilesFinish: {
                auto made = runtime::make<Transition>(runtime::make<TransitionData>(
                    hook == Hook::FadeFinish ? "fade" : "tiles", voruda::util::VorColor(0xFF000000u), 0.05));
                made->setStatus(TransitionStatus::FULL);
                screen->openSubState(made);
                made->set_finishCallback(handler(reach));
                made->start(TransitionStatus::OUT);
                reach->transition = made;
                runtime::WeakRef<Transition> weak = made;
                reach->clear = [weak] {
                    if (auto t = weak.lock()) t->set_finishCallback(nullptr);
                };
                break;
            }
            case Hook::Exit:
                screen->transOut = runtime::make<TransitionData>("fade", voruda::util::VorColor(0xFF000000u), 0.05);
                screen->transitionOut(handler(reach));
                reach->clear = [weakScreen] {
                    if (auto s = weakScreen.lock()) s->_onExit = nullptr;
                };
                break;
            case Hook::PopupEvent:
            case Hook::kCount: break;
        }
    }

    // ---- What may name a widget after a deed ----

    // Whether a widget lives: not gone and not destroyed.
    template <class T>
    static bool lives(const Ref<T>& given) {
        auto basic = std::dynamic_pointer_cast<voruda::VorBasic>(given);
        return basic && basic->exists;
    }
    // The layout and the layouts nested in it (assets of it).
    static std::vector<Ref<VorUI>> layoutTree(const Ref<VorUI>& root) {
        std::vector<Ref<VorUI>> out;
        if (root) out.push_back(root);
        for (std::size_t i = 0; i < out.size() && i < 16; ++i)
            if (out[i]->_asset_index)
                for (const auto& [key, asset] : *out[i]->_asset_index)
                    if (auto nested = std::dynamic_pointer_cast<VorUI>(asset); nested && nested != out[i])
                        out.push_back(nested);
        return out;
    }
    // A screen's (or pop-up's) tooltip entries: each names a widget that lives, or none (one
    // gone, which the manager's next update takes out).
    static void expectTooltipsNameLiveWidgets(const Ref<voruda::addons::ui::VorUITooltipManager>& tooltips,
                                              const std::string& whose, bool destroyedByHand) {
        if (!tooltips) return;
        for (const auto& entry : tooltips->list) {
            ASSERT_TRUE(entry) << whose;
            // A widget the game destroyed by hand keeps its tooltip, as its layout keeps it.
            if (entry->gone() || destroyedByHand) continue;
            if (entry->forObject) {
                EXPECT_TRUE(lives(entry->get_obj())) << whose << ": a tooltip of a dead object";
            } else if (entry->hasButton) {
                EXPECT_TRUE(lives(entry->get_btn())) << whose << ": a tooltip of a dead button";
            }
        }
    }
    // A layout's indexes: every asset and group there and alive, and what a tag answers too (the
    // tag index keeps names, which a later asset of the name answers to).
    static void expectIndexesNameLiveWidgets(const Ref<VorUI>& root, const std::string& whose, bool destroyedByHand) {
        for (const auto& layout : layoutTree(root)) {
            if (!layout->_asset_index) continue;
            for (const auto& [key, asset] : *layout->_asset_index) {
                ASSERT_TRUE(asset) << whose << ": " << key;
                // A widget the game destroyed by hand stays listed, destroyed, as it was put.
                if (!destroyedByHand) {
                    EXPECT_TRUE(lives(asset)) << whose << ": the index names a dead " << key;
                }
            }
            if (layout->_group_index)
                for (const auto& [key, group] : *layout->_group_index) {
                    ASSERT_TRUE(group) << whose << ": group " << key;
                    if (!destroyedByHand) {
                        EXPECT_TRUE(lives(group)) << whose << ": the index names a dead group " << key;
                    }
                }
            if (!layout->_tag_index || destroyedByHand) continue;
            for (const auto& [tag, names] : *layout->_tag_index)
                if (const auto tagged = layout->getAssetsWithTag(tag))
                    for (const auto& w : *tagged) {
                        EXPECT_TRUE(lives(w)) << whose << ": tag " << tag << " answers a dead widget";
                    }
        }
    }
    // The focus cursor's lists: every widget there lives.
    template <class Screen>
    static void expectCursorNamesLiveWidgets(const Ref<Screen>& screen, const char* whose) {
        if (!screen || !screen->cursor) return;
        for (const auto& list : screen->cursor->_lists)
            for (const auto& w : list->widgets) {
                EXPECT_TRUE(lives(w)) << whose << ": the cursor names a dead " << w->get_name();
            }
    }
    // Checks the tooltips and the indexes after a deed, once the step after it has run.
    void expectOnlyLiveWidgets(Reach& r) {
        if (r.deeds == 0) return;
        r.deeds = 0;
        frames(1);
        const bool byHand = r.deed == Deed::DestroySelf;
        if (auto screen = r.screen.lock()) {
            expectTooltipsNameLiveWidgets(screen->tooltips, "screen", byHand);
            expectIndexesNameLiveWidgets(screen->_ui, "screen", byHand);
            expectCursorNamesLiveWidgets(screen, "screen");
        }
        if (auto popup = r.popup.lock()) {
            expectTooltipsNameLiveWidgets(popup->tooltips, "pop-up", byHand);
            expectIndexesNameLiveWidgets(popup->_ui, "pop-up", byHand);
            expectCursorNamesLiveWidgets(popup, "pop-up");
        }
    }

    // Scenes whose hook ran at least once.
    int scenesActed = 0;
    static inline bool armed = false;

    // One scene: the hook armed with the deed, then fired (with `extra` more hooks' inputs in a
    // seeded order), then the pointer, keys and typed text over everything; every step runs to
    // its end and the game goes on to a fresh screen.
    void runScene(Hook hook, Deed deed, uint32_t seed, int extra) {
        std::mt19937 random(seed);
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + kHookNames[static_cast<int>(hook)] + " / " +
                     kDeedNames[static_cast<int>(deed)]);
        auto reach = std::make_shared<Reach>();
        reach->hook = hook;
        reach->deed = deed;
        armed = false;
        auto screen = newScreen(hook == Hook::Cursor);
        reach->screen = screen;
        // The text fallback runs from the first load on.
        if (hook == Hook::TextFallback) arm(screen, reach);
        screen = show(screen);
        // The text fallback's deed came during the first load (which a switch may have ended).
        if (hook != Hook::TextFallback) {
            ASSERT_TRUE(screen->_ui);
            // The field's own hooks need the focus taken or not yet taken first.
            if (hook == Hook::FocusLost || hook == Hook::FieldTyped || hook == Hook::FieldEnter)
                if (auto f = widget<VorObject>(screen->_ui, "f")) clickObject(f);
            arm(screen, reach);
            if (deed == Deed::LetGoOfField) {
                // Out of its layout (given back, not destroyed), into the screen's field alone.
                screen->held = widget<voruda::VorBasic>(screen->_ui, hookKey(hook));
                ASSERT_TRUE(screen->held);
                screen->_ui->removeAsset(hookKey(hook), false);
            }
        }
        armed = true;
        screen = nullptr;
        const int before = sweepFrames;
        steps = 0;

        std::vector<Hook> order{hook};
        for (int i = 0; i < extra; ++i) order.push_back(static_cast<Hook>(pick(kHooks)));
        std::shuffle(order.begin(), order.end(), random);
        for (Hook h : order) {
            // The others' inputs only: their hooks are not armed.
            if (h == Hook::PopupEvent && h != hook) continue;
            trigger(h, reach);
            frames(pick(3));
            expectOnlyLiveWidgets(*reach);
        }
        // The hook's input again; in the random scenes the pointer over every widget. Then the
        // keys and some text.
        trigger(hook, reach);
        if (extra > 0) {
            for (const char* k : {"b0", "sb", "f", "s", "d", "t", "c0"})
                if (auto o = widget<VorObject>(layoutOf(*reach), k)) clickObject(o);
        }
        expectOnlyLiveWidgets(*reach);
        headless->textInput("z");
        key(13);
        key(9);
        pointer(400, 250);
        frames(5);
        expectOnlyLiveWidgets(*reach);
        if (reach->runs > 0) ++scenesActed;
        if (extra == 0) {
            EXPECT_GT(reach->runs, 0) << "the hook ran";
        }
        // The handler went on after each deed with its captures.
        EXPECT_GE(static_cast<int>(reach->trail.size()), reach->runs);
        if (deed == Deed::LetGoOfField && reach->runs > 0) {
            EXPECT_TRUE(reach->widget.expired()) << "the field was the widget's only holder";
        }
        // Every step ran to its end; the next scene's screen is made by a switch.
        EXPECT_EQ(sweepFrames - before, steps);
        armed = false;
    }

    // After the scenes the game goes on to a fresh screen.
    void expectAFreshScreen() {
        const int before = sweepFrames;
        steps = 0;
        auto fresh = newScreen();
        voruda::VorG::switchState(fresh);
        frames(2);
        EXPECT_EQ(sweepFrames - before, steps);
        EXPECT_TRUE(fresh->_ui) << "the next screen was made";
    }
};

TEST_F(DestroyingCallbackSweepTest, EveryHookWithEveryDeedLeavesTheFramesRunning) {
    int played = 0;
    // VORUDA_SWEEP_ONLY plays one scene (hook + deed × the hooks) when hunting by hand.
    const char* only = std::getenv("VORUDA_SWEEP_ONLY");
    for (int scene = 0; scene < kHooks * kDeeds; ++scene) {
        const auto hook = static_cast<Hook>(scene % kHooks);
        const auto deed = static_cast<Deed>(scene / kHooks);
        if (!playable(hook, deed) || (only && std::atoi(only) != scene)) continue;
        ++played;
        runScene(hook, deed, 1000u + static_cast<uint32_t>(scene), 0);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(scenesActed, played);
    expectAFreshScreen();
}

TEST_F(DestroyingCallbackSweepTest, RandomScenesOfSeveralHooksLeaveTheFramesRunning) {
    constexpr int kScenes = 40;
    std::mt19937 random(84);
    // The deeds before the field's, drawn as they were before it came.
    constexpr int kFormerDeeds = static_cast<int>(Deed::LetGoOfField);
    for (int scene = 0; scene < kScenes; ++scene) {
        const auto hook = static_cast<Hook>(std::uniform_int_distribution<int>(0, kHooks - 1)(random));
        const auto deed = static_cast<Deed>(std::uniform_int_distribution<int>(0, kFormerDeeds - 1)(random));
        runScene(hook, deed, 5000u + static_cast<uint32_t>(scene), 3);
        if (HasFatalFailure()) return;
    }
    // Then widgets held by the screen's field alone, among the other hooks' inputs.
    const Hook held[] = {Hook::Click, Hook::Down, Hook::Over, Hook::Out, Hook::SpriteClick, Hook::CheckBox};
    for (int scene = 0; scene < 12; ++scene) {
        const Hook hook = held[std::uniform_int_distribution<int>(0, static_cast<int>(std::size(held)) - 1)(random)];
        runScene(hook, Deed::LetGoOfField, 7000u + static_cast<uint32_t>(scene), 3);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(scenesActed, (kScenes + 12) / 2);
    expectAFreshScreen();
}

// A layout its screen builds again from inside the layout's load (the answer to an element's
// request, to a nested layout's finish) loads no more elements (asks for no more texts) and
// reports no finish: the screen hears the first load up to the deed, then the new layout's load
// alone.
TEST_F(DestroyingCallbackSweepTest, ALayoutBuiltAgainDuringItsLoadLoadsNoMore) {
    layouts->layouts["assets/xml/again.xml"] =
        "<data><button id='a' x='500' y='400' label='A'/><probe id='p'/>"
        "<layout name='n'><button id='b' x='500' y='400' label='B'/></layout>"
        "<button id='c' x='500' y='400' label='C'/></data>";
    for (const char* at : {"ui_get:probe", "finish_load"}) {
        SCOPED_TRACE(at);
        auto trail = std::make_shared<std::vector<std::string>>();
        auto done = std::make_shared<bool>(false);
        auto screen = newScreen();
        screen->_xml_id = "again";
        runtime::WeakRef<SweepScreen> weak = screen;
        auto hear = [trail, done, weak, name = std::string(at)](const std::string& heard) {
            trail->push_back(heard);
            if (heard != name || *done) return;
            *done = true;
            if (auto s = weak.lock()) s->reloadUI();
            trail->push_back("built again");
        };
        screen->hooks.onEvent = hear;
        screen->hooks.onRequest = hear;
        screen->getTextFallback = [trail](const std::string& flag, const std::string&, bool) {
            trail->push_back("text " + flag);
            return flag;
        };
        screen = show(screen);
        const std::vector<std::string> heard = *trail;
        trail->clear();
        screen->reloadUI();
        const std::vector<std::string>& load = *trail;
        const auto first = std::find(load.begin(), load.end(), std::string(at));
        ASSERT_NE(first, load.end());
        std::vector<std::string> expected(load.begin(), first + 1);
        expected.insert(expected.end(), load.begin(), load.end());
        expected.push_back("built again");
        EXPECT_EQ(heard, expected);
    }
}

// A pop-up's button reports its click to the pop-up, the leaf screen, whose handler closes it at
// once (the close carried out, not only asked for) before the pop-up goes on with its own state:
// the report holds the leaf.
TEST_F(DestroyingCallbackSweepTest, ALeafClosedAtOnceFromItsEventIsHeld) {
    auto screen = show(newScreen());
    auto popup = runtime::make<SweepPopup>();
    popup->_xml_id = "sweep_popup";
    screen->openSubState(popup);
    frames(2);
    ASSERT_EQ(screen->subState, popup);
    runtime::WeakRef<SweepScreen> weakScreen = screen;
    auto closed = std::make_shared<int>(0);
    popup->onEvent = [weakScreen, closed](const std::string& name) {
        if (name != VorUIButton::CLICK_EVENT) return;
        if (auto s = weakScreen.lock()) {
            s->closeSubState();
            s->resetSubState();
        }
        ++*closed;
    };
    auto button = widget<VorUIButton>(popup->_ui, "pb");
    ASSERT_TRUE(button);
    popup = nullptr;
    button->forceStateHandler(VorUIButton::CLICK_EVENT);
    EXPECT_EQ(*closed, 1);
    EXPECT_FALSE(screen->subState) << "closed";
}

// A button whose click asks for the next screen and destroys its own at once: the switch goes
// through, though the screen it leaves can no longer update.
TEST_F(DestroyingCallbackSweepTest, AClickThatSwitchesAndDestroysItsScreenGetsTheSwitch) {
    auto screen = show(newScreen());
    auto next = newScreen();
    auto event = buttonEvent(widget<VorObject>(screen->_ui, "b0"), Hook::Click);
    ASSERT_TRUE(event);
    runtime::WeakRef<SweepScreen> weak = screen;
    int clicks = 0;
    event->callback = runtime::Function::make([weak, next, &clicks](const runtime::Values&) {
        voruda::VorG::switchState(next);
        if (auto s = weak.lock()) s->destroy();
        ++clicks;
        return Value();
    });
    auto button = widget<VorObject>(screen->_ui, "b0");
    screen = nullptr;
    clickObject(button);
    button = nullptr;
    frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(voruda::VorG::get_state(), next);
    EXPECT_TRUE(next->_ui) << "the next screen was made";
}

// A click of a widget's own button forced by the game: the button is held, the widget only by
// its layout.
template <class T>
void pressPart(const Ref<T>& part) {
    auto button = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIButton>(part);
    ASSERT_TRUE(button);
    button->forceStateHandler(VorUIButton::CLICK_EVENT);
}

// A call made through a plain reference (as a walk over a list or the focus cursor makes it) on
// a widget only its layout holds: the callback or the screen's event takes the widget out of the
// layout and goes on with its captures, and the call holds the widget for what it reads after.
TEST_F(DestroyingCallbackSweepTest, CallsThroughAPlainReferenceHoldTheirWidget) {
    using Call = void (*)(VorObject&);
    struct Case {
        Hook hook;
        Hook event;  // the button event armed, for a sprite button's
        Call call;
        const char* name;
        // Whether the handler runs once; else at least once (every event or setter after the
        // deed runs it again).
        bool once = true;
        // Done to the widget (taken out of its layout), or to the screen (its layout, the object
        // called, built again).
        Deed deed = Deed::RemoveAsset;
    };
    const Case cases[] = {
        {Hook::Click, Hook::Click, [](VorObject& o) { static_cast<VorUIButton&>(o).onUpHandler(); }, "text up"},
        {Hook::Down, Hook::Down, [](VorObject& o) { static_cast<VorUIButton&>(o).onDownHandler(); }, "text down"},
        {Hook::Over, Hook::Over, [](VorObject& o) { static_cast<VorUIButton&>(o).onOverHandler(); }, "text over"},
        {Hook::Out, Hook::Out, [](VorObject& o) { static_cast<VorUIButton&>(o).onOutHandler(); }, "text out"},
        {Hook::SpriteClick, Hook::Click, [](VorObject& o) { static_cast<VorUISpriteButton&>(o).onUpHandler(); },
         "sprite up"},
        {Hook::SpriteClick, Hook::Down, [](VorObject& o) { static_cast<VorUISpriteButton&>(o).onDownHandler(); },
         "sprite down"},
        {Hook::SpriteClick, Hook::Over, [](VorObject& o) { static_cast<VorUISpriteButton&>(o).onOverHandler(); },
         "sprite over"},
        {Hook::SpriteClick, Hook::Out, [](VorObject& o) { static_cast<VorUISpriteButton&>(o).onOutHandler(); },
         "sprite out"},
        {Hook::CheckBox, Hook::CheckBox, [](VorObject& o) { static_cast<VorUICheckBox&>(o)._clickCheck(); },
         "check box"},
        {Hook::Radio, Hook::Radio,
         [](VorObject& o) {
             auto& group = static_cast<VorUIRadioGroup&>(o);
             group._onClick(group.getRadios()->get(1).as<VorUICheckBox>(), true);
         },
         "radio group"},
        {Hook::DropDown, Hook::DropDown, [](VorObject& o) { static_cast<VorUIDropDownMenu&>(o).onClickItem(1); },
         "drop-down"},
        {Hook::TabMenu, Hook::TabMenu, [](VorObject& o) { static_cast<VorUITabMenu&>(o)._onTabEvent("q"); },
         "tab menu"},
        {Hook::TabPage, Hook::TabPage, [](VorObject& o) { static_cast<VorUITabMenu&>(o)._onTabEvent("q"); },
         "tab page", false},
        {Hook::Stepper, Hook::Stepper, [](VorObject& o) { pressPart(static_cast<VorUINumericStepper&>(o).button_plus); },
         "stepper plus", false},
        {Hook::Stepper, Hook::Stepper, [](VorObject& o) { pressPart(static_cast<VorUINumericStepper&>(o).button_minus); },
         "stepper minus", false},
        {Hook::Stepper, Hook::Stepper,
         [](VorObject& o) {
             auto field = std::dynamic_pointer_cast<voruda::addons::ui::VorUIInputText>(
                 static_cast<VorUINumericStepper&>(o).text_field);
             ASSERT_TRUE(field);
             field->onChange(VorInputText::ENTER_ACTION);
         },
         "stepper field", false},
        {Hook::ListArrow, Hook::ListArrow, [](VorObject& o) { pressPart(static_cast<VorUIList&>(o).nextButton); },
         "list arrow", false},
        {Hook::LayoutEvent, Hook::LayoutEvent,
         [](VorObject& o) { static_cast<VorUI&>(o).callEvent("post_load", Value(), Value(), nullptr); }, "post_load",
         false, Deed::ReloadScreen},
        {Hook::FieldEnter, Hook::FieldEnter,
         [](VorObject& o) { static_cast<voruda::addons::ui::VorUIInputText&>(o).onChange(VorInputText::ENTER_ACTION); },
         "field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reach = std::make_shared<Reach>();
        reach->hook = c.hook;
        reach->deed = c.deed;
        auto screen = show(newScreen());
        reach->screen = screen;
        if (c.hook == Hook::SpriteClick) {
            auto event = buttonEvent(widget<VorObject>(screen->_ui, "sb"), c.event);
            ASSERT_TRUE(event);
            event->callback = handlerValue(reach);
        } else {
            arm(screen, reach);
        }
        armed = true;
        // No reference of the test's own, strong or weak, keeps the object or its memory.
        const bool onLayout = c.deed == Deed::ReloadScreen;
        VorObject* raw = onLayout ? screen->_ui.get() : widget<VorObject>(screen->_ui, hookKey(c.hook)).get();
        ASSERT_TRUE(raw);
        c.call(*raw);
        if (c.once)
            EXPECT_EQ(reach->runs, 1);
        else
            EXPECT_GE(reach->runs, 1);
        EXPECT_FALSE(reach->trail.empty());
        if (onLayout)
            EXPECT_NE(screen->_ui.get(), raw) << "built again";
        else
            EXPECT_FALSE(widget<VorObject>(screen->_ui, hookKey(c.hook))) << "taken out";
        armed = false;
    }
}

}  // namespace
