#pragma once

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "runtime/ThrownValue.h"
#include "runtime/Value.h"
#include "tests/support/GameFixture.h"
#include "tests/voruda/addons/ui/DocumentOwner.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/transition/VorTransitionableState.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"

namespace testsupport {

// The toolkit's images plus layout files: `layouts` holds texts by path, `unreadable` the
// value reading that path throws. Every ".xml" path asked about is kept in `lookups`.
class LayoutLibrary : public ToolkitButtonLibrary {
public:
    bool exists(const std::string& id, std::optional<AssetType> type) override {
        if (id.ends_with(".xml")) {
            // The asset store asks again before it reads a file it found.
            if (lookups.empty() || lookups.back() != id) lookups.push_back(id);
            if (layouts.count(id) || unreadable.count(id)) return !type || *type == AssetType::TEXT;
        }
        return ToolkitButtonLibrary::exists(id, type);
    }
    std::optional<std::string> getText(const std::string& id) override {
        if (auto it = unreadable.find(id); it != unreadable.end()) throw runtime::ThrownValue(it->second);
        if (auto it = layouts.find(id); it != layouts.end()) return it->second;
        return ToolkitButtonLibrary::getText(id);
    }
    std::map<std::string, std::string> layouts;
    std::map<std::string, runtime::Value> unreadable;
    std::vector<std::string> lookups;
};

// A layout that records its destruction, and whether its screen still had its tooltip manager
// then, and the variables set on it.
class RecordingLayout : public voruda::addons::ui::VorUI {
    RUNTIME_CLASS(RecordingLayout)

public:
    void setVariable(const std::string& name, const std::string& value) override {
        record("layout setVariable " + name + "=" + value);
        VorUI::setVariable(name, value);
    }
    void destroy() override {
        auto screen = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIState>(owner());
        if (screen) record(screen->get_tooltips() ? "layout destroyed, manager still there" : "layout destroyed, manager gone");
        VorUI::destroy();
    }
};

inline runtime::ClassInfo& RecordingLayout::staticClassInfo() {
    static runtime::ClassInfo info("tests.RecordingLayout", &voruda::addons::ui::VorUI::staticClassInfo());
    return info;
}

// A member that records its update steps, moving by `stride` in each.
class RecordingMember : public voruda::VorSprite {
    RUNTIME_CLASS(RecordingMember)

public:
    void update(double elapsed) override {
        record("member update");
        set_x(x + stride);
        VorSprite::update(elapsed);
    }
    double stride = 0;
};

inline runtime::ClassInfo& RecordingMember::staticClassInfo() {
    static runtime::ClassInfo info("tests.RecordingMember", &voruda::VorSprite::staticClassInfo());
    return info;
}

// A translation service that marks what it translates.
class MarkingTongue : public runtime::Object, public voruda::addons::ui::interfaces::IFireTongue {
    RUNTIME_CLASS(MarkingTongue)

public:
    std::string get(const std::string& flag, const std::string& context, bool safe) override {
        return "<" + flag + "|" + context + "|" + (safe ? "safe" : "unsafe") + ">";
    }
    std::string getFont(const std::string& font) override { return font; }
    int32_t getFontSize(const std::string&, int32_t size) override { return size; }
    std::string get_locale() const override { return "en-US"; }
};

inline runtime::ClassInfo& MarkingTongue::staticClassInfo() {
    static runtime::ClassInfo info("tests.MarkingTongue", &runtime::Object::staticClassInfo());
    return info;
}

// A screen of either kind that records its events, the layouts it makes (as recording
// layouts) and, for a state, its sub-state requests; it answers a layout's requests for
// "probe" and "solid" elements as `documentWidget` does. Opening a sub-state lists a bitmap key
// for the layout's cleanup, so a test sees whether the cleanup came after.
template <class Base>
class RecordingScreen : public Base {
    RUNTIME_CLASS(RecordingScreen)

public:
    using Element = voruda::addons::ui::VorUI::Element;
    template <class T>
    using Ref = runtime::Ref<T>;
    static constexpr const char* kOpeningKey = "listed while opening";

    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value&,
                  const Ref<runtime::Array>&) override {
        events.push_back(name);
        senders.push_back(sender);
        record("event " + name + (this->tooltips ? " (manager made)" : " (no manager)"));
    }
    runtime::Value getRequest(const std::string& name, const runtime::Value&, const runtime::Value& data,
                              const Ref<runtime::Array>&) override {
        return documentWidget(name, data.as<runtime::XmlAccess>());
    }
    Ref<voruda::addons::ui::VorUI> createUI(const Element& data, const Ref<voruda::addons::ui::interfaces::IEventGetter>& owner,
                                            const Ref<voruda::addons::ui::VorUI>& superIndex,
                                            const Ref<voruda::addons::ui::interfaces::IFireTongue>& tongue,
                                            const std::string& liveFilePath) override {
        record("createUI");
        if (!recordingLayouts) return Base::createUI(data, owner, superIndex, tongue, liveFilePath);
        if constexpr (std::is_same_v<Base, voruda::addons::ui::VorUIState>) {
            // With the variables set before, as the state's own would.
            auto made = runtime::make<RecordingLayout>(data, owner, superIndex, tongue, liveFilePath,
                                                       this->_ui_vars ? &*this->_ui_vars : nullptr);
            this->_cleanupUIVars();
            return made;
        }
        return runtime::make<RecordingLayout>(data, owner, superIndex, tongue, liveFilePath);
    }
    void onShowTooltip(const Ref<voruda::addons::ui::VorUITooltip>& tooltip) override {
        record("onShowTooltip");
        shownTooltips.push_back(tooltip);
        Base::onShowTooltip(tooltip);
    }
    void openSubState(const Ref<voruda::VorSubState>& subState) override {
        record("openSubState");
        if (this->_ui) this->_ui->addToCleanup(kOpeningKey);
        Base::openSubState(subState);
    }

    bool recordingLayouts = false;
    std::vector<std::string> events;
    std::vector<runtime::Value> senders;
    std::vector<Ref<voruda::addons::ui::VorUITooltip>> shownTooltips;
};

template <class Base>
runtime::ClassInfo& RecordingScreen<Base>::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i(std::is_same_v<Base, voruda::addons::ui::VorUIState> ? "tests.RecordingUIScreen"
                                                                                 : "tests.RecordingUIPopup",
                             &Base::staticClassInfo());
        runtime::ClassBuilder<RecordingScreen>(i).template constructor<>();
        return i;
    }();
    return info;
}

using RecordingUIScreen = RecordingScreen<voruda::addons::ui::VorUIState>;
using RecordingUIPopup = RecordingScreen<voruda::addons::ui::VorUISubState>;

// The toolkit button fixture with layout files, the UI states' and the transitions' statics
// fresh.
class UIStateFixture : public ToolkitButtonFixture {
protected:
    void SetUp() override {
        ToolkitButtonFixture::SetUp();
        resetScreens();
        layouts = runtime::make<LayoutLibrary>();
        platform::assets::Assets::registerLibrary("default", layouts);
    }
    void TearDown() override {
        ToolkitButtonFixture::TearDown();
        resetScreens();
    }
    static void resetScreens() {
        voruda::addons::ui::VorUIState::reset();
        voruda::addons::transition::VorTransitionableState::reset();
    }
    // Makes the screen the game's current state, created, with its entry requests carried out.
    template <class S>
    runtime::Ref<S> show(runtime::Ref<S> screen) {
        voruda::VorG::switchState(screen);
        step();
        step();
        return screen;
    }

    runtime::Ref<LayoutLibrary> layouts;
};

}  // namespace testsupport
