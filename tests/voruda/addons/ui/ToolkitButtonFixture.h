/*
 * Runs a game whose screen logs toolkit events and whose asset library can serve button pictures,
 * embedded images and whatever a test adds. Set-up goes from the base fixture to the toolkit
 * statics, then the library, then the recording state, so each stage finds the earlier one ready.
 * Tests move and press the pointer, step the game, and read the lists the state has filled.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/text/Font.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resources.h"
#include "runtime/Value.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "tests/voruda/ui/ButtonFixture.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"
#include "voruda/addons/ui/interfaces/IVorUIState.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"

namespace testsupport {

// A screen that keeps every event the toolkit reports to it, with what the sender's `toggled`
// read when it arrived.
class RecordingToolkitState : public voruda::VorState, public voruda::addons::ui::interfaces::IVorUIState {
    RUNTIME_CLASS(RecordingToolkitState)

public:
    using Value = runtime::Value;
    template <class R>
    using Ref = runtime::Ref<R>;
    // Each call adds one entry to all four lists, so the same index describes one event in each.
    // The hook runs last, so a callback already finds the current event at the back of the lists.
    void getEvent(const std::string& name, const Value& sender, const Value& data,
                  const Ref<runtime::Array>& params) override {
        events.push_back(name);
        senders.push_back(sender);
        datas.push_back(data);
        paramsSeen.push_back(params);
        if (onEvent) onEvent(name, sender);
    }
    // Requests are answered with an empty Value and leave no trace in the lists.
    Value getRequest(const std::string&, const Value&, const Value&, const Ref<runtime::Array>&) override {
        return Value();
    }
    void forceFocus(bool, const Ref<voruda::addons::ui::interfaces::IVorUIWidget>&) override {}
    // This accessor pair and the two after it store nothing: a setter hands back its argument, and
    // a later read still gives null.
    Ref<voruda::addons::ui::VorUITooltipManager> get_tooltips() const override { return nullptr; }
    Ref<voruda::addons::ui::VorUITooltipManager> set_tooltips(
        const Ref<voruda::addons::ui::VorUITooltipManager>& v) override {
        return v;
    }
    Ref<voruda::addons::ui::VorUICursor> get_cursor() const override { return nullptr; }
    Ref<voruda::addons::ui::VorUICursor> set_cursor(const Ref<voruda::addons::ui::VorUICursor>& v) override {
        return v;
    }
    Ref<voruda::addons::ui::interfaces::IFireTongue> get__tongue() const override { return nullptr; }
    Ref<voruda::addons::ui::interfaces::IFireTongue> set__tongue(
        const Ref<voruda::addons::ui::interfaces::IFireTongue>& v) override {
        return v;
    }

    std::vector<std::string> events;
    std::vector<Value> senders, datas;
    std::vector<Ref<runtime::Array>> paramsSeen;
    // May stay empty; getEvent tests it before calling.
    std::function<void(const std::string&, const Value&)> onEvent;
};

inline runtime::ClassInfo& RecordingToolkitState::staticClassInfo() {
    // Built on the first call and kept for the whole run, so a derived state can hold its address
    // as parent.
    static runtime::ClassInfo info("tests.RecordingToolkitState", &voruda::VorState::staticClassInfo());
    return info;
}

// The button fixture's pictures plus every embedded image (the toolkit's default skins),
// images the test puts into `extra` and fonts it puts into `fonts`.
class ToolkitButtonLibrary : public ButtonLibrary {
public:
    bool exists(const std::string& id, std::optional<AssetType> type) override {
        // The first map that knows the id decides. An id in `fonts` asked for as an IMAGE gives
        // false at once and never reaches the base library, while a request without a type matches
        // either kind.
        if (fonts.count(id)) return !type || *type == AssetType::FONT;
        if (extra.count(id) || runtime::Resources::has(id)) return !type || *type == AssetType::IMAGE;
        return ButtonLibrary::exists(id, type);
    }
    runtime::Ref<platform::display::BitmapData> getBitmapData(const std::string& id) override {
        // A clone keeps the test's own picture unchanged whatever the receiver does to its copy.
        // Entries must not be null, since they are dereferenced here.
        if (auto it = extra.find(id); it != extra.end()) return it->second->clone();
        // The base library comes before the embedded images, so its picture wins when both know an
        // id; `extra` overrides both.
        if (auto mine = ButtonLibrary::getBitmapData(id)) return mine;
        if (runtime::Resources::has(id)) return platform::display::BitmapData::fromBytes(runtime::Resources::find(id));
        return nullptr;
    }
    runtime::Ref<platform::text::Font> getFont(const std::string& id) override {
        // Unlike pictures, fonts are handed out shared, not copied.
        if (auto it = fonts.find(id); it != fonts.end()) return it->second;
        return ButtonLibrary::getFont(id);
    }
    std::map<std::string, runtime::Ref<platform::display::BitmapData>> extra;
    std::map<std::string, runtime::Ref<platform::text::Font>> fonts;
};

// The button fixture with the toolkit's statics fresh and a recording toolkit state running.
class ToolkitButtonFixture : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        ToolkitImageFixture::resetToolkit();
        images = runtime::make<ToolkitButtonLibrary>();
        // The library goes in before the recording state starts, so anything loaded from then on
        // can be found through it.
        platform::assets::Assets::registerLibrary("default", images);
        state = runtime::make<RecordingToolkitState>();
        step();
        voruda::VorG::switchState(state);
        step();
    }
    void TearDown() override {
        // The toolkit's statics are cleared before the base fixture takes down what it set up, the
        // reverse of the order in SetUp.
        ToolkitImageFixture::resetToolkit();
        ButtonFixture::TearDown();
    }

    // Moves the pointer onto (x, y), presses and releases there, then moves it away to (400, 250).
    void click(double x, double y) {
        // Every pointer change gets its own step, so hovering, pressing and releasing reach the
        // widgets in separate updates. A button that covers (400, 250) would still be under the
        // pointer afterwards.
        pointer(x, y);
        step();
        press(x, y);
        step();
        release(x, y);
        step();
        pointer(400, 250);
        step();
    }

    runtime::Ref<ToolkitButtonLibrary> images;
    runtime::Ref<RecordingToolkitState> state;
};

}  // namespace testsupport
