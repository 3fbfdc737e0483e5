/*
 * Keeps the list of plugins and runs them in list order, once per update or draw call.
 * Construction puts the timer and tween managers in first, and later plugins are appended behind
 * them. Lookup and removal go by object identity or by class, whereas add rejects duplicates by
 * simple class name. Flags on each plugin decide whether it takes part in a pass, so it can be
 * switched off without leaving the list.
 */
#include "voruda/system/frontEnds/PluginFrontEnd.h"

#include "runtime/ClassBuilder.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorTimer.h"
#include "voruda/util/VorTimerManager.h"

namespace voruda::system::frontEnds {

using runtime::Ref;
using runtime::Value;

void PluginFrontEnd::construct() {
    // The manager is stored in the timer class's global first and then listed, so both refer to
    // the same object.
    util::VorTimer::globalManager = runtime::make<util::VorTimerManager>();
    add(util::VorTimer::globalManager);
    tweens::VorTween::globalManager = runtime::make<tweens::VorTweenManager>();
    add(tweens::VorTween::globalManager);
}

PluginFrontEnd::Plugin PluginFrontEnd::add(const Plugin& plugin) {
    // Null would break every later walk of the list; nothing is added.
    if (!plugin) return plugin;
    // The package is left out of the comparison, so two classes with the same simple name in
    // different packages cannot both be listed.
    auto name = util::VorStringUtil::getClassName(Value(plugin), true);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (util::VorStringUtil::getClassName(Value(list[i]), true) == name) return plugin;
    list.push_back(plugin);
    return plugin;
}

PluginFrontEnd::Plugin PluginFrontEnd::get(const runtime::ClassInfo* objectClass) const {
    if (!objectClass) return nullptr;
    // List order decides when several plugins match, so a subclass instance added earlier is found
    // before an exact match added later.
    for (const auto& plugin : list)
        if (plugin->isInstanceOf(*objectClass)) return plugin;
    return nullptr;
}

PluginFrontEnd::Plugin PluginFrontEnd::remove(const Plugin& plugin) {
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i] == plugin) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    return plugin;
}

bool PluginFrontEnd::removeType(const runtime::ClassInfo* objectClass) {
    if (!objectClass) return false;
    bool removed = false;
    // Going backwards keeps the indexes valid: with matches at 0 and 2, erasing 2 and then 0 moves
    // no entry that is still to be checked.
    for (std::size_t i = list.size(); i-- > 0;)
        if (list[i]->isInstanceOf(*objectClass)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    return removed;
}

// Index loops that re-read the length: a plugin may add or remove plugins while it runs.
void PluginFrontEnd::update(double elapsed) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The copy keeps the plugin alive until its update returns, even if it removes itself from
        // the list meanwhile. A plugin appended during the pass is reached in the same pass.
        Plugin plugin = list[i];
        if (plugin->exists && plugin->active) plugin->update(elapsed);
    }
}

void PluginFrontEnd::draw() {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Plugin plugin = list[i];
        if (plugin->exists && plugin->visible) plugin->draw();
    }
}

runtime::ClassInfo& PluginFrontEnd::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.PluginFrontEnd", &runtime::Object::staticClassInfo());
        // The cast picks the plain overload of add, because the template overload makes the bare
        // name ambiguous.
        runtime::ClassBuilder<PluginFrontEnd>(i)
            .field("list", &PluginFrontEnd::list)
            .method("add", static_cast<Plugin (PluginFrontEnd::*)(const Plugin&)>(&PluginFrontEnd::add))
            .method("remove", &PluginFrontEnd::remove)
            .method("update", &PluginFrontEnd::update)
            .method("draw", &PluginFrontEnd::draw)
            .constructor<>();
        // By-name callers pass a class value, which is turned into the descriptor pointer that the
        // C++ method expects.
        i.addMethod("get", [](runtime::Object& o, const runtime::Values& args) {
            return Value(static_cast<PluginFrontEnd&>(o).get(runtime::detail::argAt(args, 0).asClass()));
        });
        i.addMethod("removeType", [](runtime::Object& o, const runtime::Values& args) {
            return Value(static_cast<PluginFrontEnd&>(o).removeType(runtime::detail::argAt(args, 0).asClass()));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
