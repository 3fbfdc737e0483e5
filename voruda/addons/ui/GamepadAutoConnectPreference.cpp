/*
 * Carries the pad preference to and from the runtime enumeration by position, so the constructor
 * list and Kind must keep the same order.
 */
#include "voruda/addons/ui/GamepadAutoConnectPreference.h"

namespace voruda::addons::ui {

const runtime::EnumInfo& enumInfoOf(GamepadAutoConnectPreference) {
    static const runtime::EnumInfo info("voruda.addons.ui.GamepadAutoConnectPreference",
                                        std::vector<runtime::EnumInfo::Constructor>{
                                            {"Never", 0}, {"FirstActive", 0}, {"LastActive", 0}, {"GamepadID", 1}});
    return info;
}

runtime::Value GamepadAutoConnectPreference::toValue() const {
    const auto& info = enumInfoOf(GamepadAutoConnectPreference{});
    // GamepadID has one argument, so GamepadID(2) is created with its 2, while the others are
    // fetched by index alone.
    if (kind == Kind::GamepadID) return runtime::Value(info.createByIndex(3, {runtime::Value(id)}));
    return runtime::Value(info.value(static_cast<int>(kind)));
}

GamepadAutoConnectPreference GamepadAutoConnectPreference::fromValue(const runtime::Value& value) {
    auto ev = value.asEnum();
    // enumInfoOf hands out one static object, so comparing addresses tells this enumeration from
    // another.
    if (!ev || &ev->info() != &enumInfoOf(GamepadAutoConnectPreference{})) return FirstActive();
    if (ev->index() == 3) return GamepadID(ev->args().empty() ? 0 : ev->args()[0].asInt());
    return {static_cast<Kind>(ev->index()), 0};
}

}  // namespace voruda::addons::ui
