#pragma once

#include <string>
#include <string_view>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda {
class VorObject;
}

namespace voruda::addons::ui {

class AnchorPoint;

// Places one object against another, per axis (see AnchorPoint). A side word outside the
// vocabulary acts as "left" on x and "top" on y; a flush word outside it moves nothing.
// After destroy the anchor places nothing and clone and getFlipped give null.
class Anchor : public runtime::Object, public util::IVorDestroyable {
    RUNTIME_CLASS(Anchor)

public:
    static constexpr std::string_view LEFT = "left";
    static constexpr std::string_view RIGHT = "right";
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view BOTTOM = "bottom";
    static constexpr std::string_view CENTER = "center";
    static constexpr std::string_view UNKNOWN = "unknown";

    void construct(double xOffset, double yOffset, const std::string& xSide, const std::string& ySide,
                   const std::string& xFlush, const std::string& yFlush);

    void destroy() override;
    // Through the thing's position setters, x first (a group moves its members along).
    void anchorThing(const runtime::Ref<VorObject>& thing, const runtime::Ref<VorObject>& destination);
    // Mirrored on the chosen axes: the offset negated, sides and flushes swapped left/right and
    // top/bottom. Everything is computed before anything is written, so store may be this anchor.
    runtime::Ref<Anchor> getFlipped(bool flipX, bool flipY, const runtime::Ref<Anchor>& store = nullptr);
    runtime::Ref<Anchor> clone() const;
    // "left" ↔ "right", "top" ↔ "bottom"; any other word as it is.
    std::string flipAnchorSide(const std::string& side) const;

    runtime::Ref<AnchorPoint> x;
    runtime::Ref<AnchorPoint> y;
};

}  // namespace voruda::addons::ui
