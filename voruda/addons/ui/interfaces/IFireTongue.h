#pragma once

#include <cstdint>
#include <string>

namespace voruda::addons::ui::interfaces {

// A translation service a UI state may hold (its `_tongue`). None comes with the system: a game
// that wants translated layouts supplies one. Without one, texts, fonts and sizes pass through
// unchanged. The implementing class also makes "locale" reachable by name.
class IFireTongue {
public:
    virtual ~IFireTongue() = default;
    // The text for an id in a context; `safe` asks for a usable text when the id is unknown.
    virtual std::string get(const std::string& flag, const std::string& context, bool safe) = 0;
    // The font to use in place of that font.
    virtual std::string getFont(const std::string& font) = 0;
    virtual int32_t getFontSize(const std::string& font, int32_t size) = 0;
    virtual std::string get_locale() const = 0;
};

}  // namespace voruda::addons::ui::interfaces
