#pragma once

#include <type_traits>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "voruda/VorBasic.h"

namespace voruda::system::frontEnds {

// The engine-wide objects updated and drawn every frame whatever the state: the plugins. The
// list holds at most one plugin per simple class name and keeps them across state switches.
class PluginFrontEnd : public runtime::Object {
    RUNTIME_CLASS(PluginFrontEnd)

public:
    using Plugin = runtime::Ref<VorBasic>;

    // Makes and adds the global timer manager, then the global tween manager, so timers advance
    // before tweens.
    void construct();

    // Appends the plugin unless one of the same simple class name is listed or it is null;
    // returns the given plugin either way.
    Plugin add(const Plugin& plugin);
    template <class T>
        requires(std::is_base_of_v<VorBasic, T> && !std::is_same_v<T, VorBasic>)
    runtime::Ref<T> add(const runtime::Ref<T>& plugin) {
        add(Plugin(plugin));
        return plugin;
    }
    // The first plugin that is an instance of the class, subclasses included; else null.
    Plugin get(const runtime::ClassInfo* objectClass) const;
    template <class T>
    runtime::Ref<T> get() const {
        return runtime::cast<T>(get(&T::staticClassInfo()));
    }
    // Takes out the last entry that is this very object; the plugin is not destroyed.
    Plugin remove(const Plugin& plugin);
    // Takes out every instance of the class, working from the end; nothing is destroyed.
    bool removeType(const runtime::ClassInfo* objectClass);
    // Plugins that exist and are active.
    void update(double elapsed);
    // Plugins that exist and are visible.
    void draw();

    std::vector<Plugin> list;
};

}  // namespace voruda::system::frontEnds
