#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"

namespace voruda::addons::ui {

namespace interfaces {
class IFireTongue;
class IVorUIState;
class IVorUIWidget;
}  // namespace interfaces

// The layout engine. Its static hook is how every toolkit widget reports events and asks
// questions: they go straight to the leaf UI state, the deepest open sub-state of the game's
// current state, when that one is a UI state. A plain sub-state in front means no leaf, even
// when the state behind it is a UI state; events are then dropped.
//
// A layout is a widget group that a screen owns as a member (or, nested, its parent layout).
// Its own events ("finish_load", "post_load") and requests go up to its owner, which it holds
// weakly, as it holds its parent layout. Loading a document is not built yet: `load` of an
// element throws a runtime::Error and leaves the layout as it was; `load` of nothing gives the
// empty layout that every screen without a document has.
class VorUI : public VorUIGroup, public interfaces::IEventGetter {
    RUNTIME_CLASS(VorUI)

public:
    using Element = runtime::Ref<runtime::XmlAccess>;
    using Variables = runtime::OrderedMap<std::string, std::string>;
    using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;
    using WidgetRef = runtime::Ref<interfaces::IVorUIWidget>;

    // Null when there is no game, no state, or the deepest open screen is no UI state.
    static runtime::Ref<interfaces::IVorUIState> getLeafUIState();
    static void event(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                      const runtime::Ref<runtime::Array>& params = nullptr);
    // The leaf's answer, or null.
    static runtime::Value request(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                                  const runtime::Ref<runtime::Array>& params = nullptr);
    static void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& thing);
    // The leaf's "_tongue", read by name; null without a leaf, a tongue, or such a field.
    static runtime::Ref<interfaces::IFireTongue> __getTongue();

    // The variables (when given) are copied; the live file path is not kept. Loads the data
    // last, when given.
    void construct(const Element& data = nullptr, const runtime::Ref<interfaces::IEventGetter>& owner = nullptr,
                   const runtime::Ref<VorUI>& superIndex = nullptr,
                   const runtime::Ref<interfaces::IFireTongue>& tongue = nullptr,
                   const std::string& liveFilePath = "", const Variables* variables = nullptr);

    // Starts new registry maps (variables survive) and, without data, reports "finish_load" to
    // the owner. Data throws a runtime::Error before anything changes.
    void load(const Element& data);
    void setSuperIndex(const runtime::Ref<VorUI>& superIndex);
    // A bitmap-cache key to drop in `cleanup` (or one of a scaled bitmap made for this layout);
    // ignored when already listed, and once `cleanup` has run.
    void addToCleanup(const std::string& key);
    void addToScaledAssets(const std::string& key);
    // Drops the listed keys from the engine's bitmap cache; works once.
    void cleanup();

    // This layout's definition, else the parent's (when recursive), else the one stored under
    // "include:" + key; null when none.
    Element getDefinition(const std::string& key, bool recursive = true);

    // To the owner; "post_load" also goes down to the nested layouts of this layout's own
    // index, which do not pass it back up: each layout and the screen receive it once.
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params = nullptr) override;
    void callEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                   const runtime::Ref<runtime::Array>& params = nullptr);
    // The owner's answer; null without an owner.
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params = nullptr) override;
    void _onFinishLoad();
    // Whether the owner is the leaf UI state: false for a nested layout, and while a sub-state
    // is in front of the owner.
    bool get_isRoot() const;
    runtime::Ref<interfaces::IFireTongue> get_tongue() const { return _ptr_tongue; }
    // Reaches the nested layouts among the members, also inside groups.
    runtime::Ref<interfaces::IFireTongue> set_tongue(const runtime::Ref<interfaces::IFireTongue>& tongue);
    runtime::Ref<interfaces::IEventGetter> owner() const { return _ptr.lock(); }
    runtime::Ref<VorUI> superIndex() const { return _superIndexUI.lock(); }

    // While the safe input delay holds, the members stand still; it counts the engine's step
    // length, not the argument.
    void update(double elapsed) override;
    // Drops the maps and lists and the references up, then destroys the members.
    void destroy() override;

    bool do_safe_input_delay = true;
    double safe_input_delay_time = 0.01;
    bool failed = false;
    double failed_by = 0;
    std::string liveFilePath;
    WidgetRef focus;
    TextFallback getTextFallback;
    std::optional<std::vector<std::vector<WidgetRef>>> cursorLists;
    runtime::Ref<interfaces::IFireTongue> _ptr_tongue;
    Element _data;
    bool _postLoaded = false;
    double _pointX = 1.0;
    double _pointY = 1.0;
    std::optional<runtime::OrderedMap<std::string, runtime::Ref<VorUIGroup>>> _group_index;
    std::optional<runtime::OrderedMap<std::string, WidgetRef>> _asset_index;
    std::optional<runtime::OrderedMap<std::string, std::vector<std::string>>> _tag_index;
    std::optional<runtime::OrderedMap<std::string, Element>> _definition_index;
    std::optional<Variables> _variable_index;
    std::optional<runtime::OrderedMap<std::string, Element>> _mode_index;
    std::string _curr_mode;
    runtime::WeakRef<interfaces::IEventGetter> _ptr;
    runtime::WeakRef<VorUI> _superIndexUI;
    double _safe_input_delay_elapsed = 0;
    std::optional<std::vector<Element>> _failure_checks;
    std::optional<std::vector<std::string>> _assetsToCleanUp = std::vector<std::string>{};
    std::optional<std::vector<std::string>> _scaledAssets = std::vector<std::string>{};

private:
    runtime::Value selfValue();

    bool _sendingPostLoadDown = false;
};

}  // namespace voruda::addons::ui
