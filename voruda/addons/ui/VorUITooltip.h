#pragma once

#include <cstdint>
#include <string>

#include "runtime/Ref.h"
#include "voruda/addons/ui/VorUIGroup.h"

namespace platform::text {
class TextFormat;
}
namespace voruda {
class VorObject;
class VorSprite;
}  // namespace voruda

namespace voruda::addons::ui {

class Anchor;
class FontDef;
class TooltipStyle;
class VorUIText;

// The hover tooltip: a background box, a title, a body and an arrow pointing at the object it
// explains, with an outline around the arrow in the border colour. Members, in drawing order:
// the outline (when the style has a border), the background, the arrow, the title, the body.
//
// The background and the outline are painted once per look and kept in the bitmap cache, under
// keys made of their size and colours ("100,50,0x00FFFFCA,1,0xFF000000" and
// "arrowBkg:16777162,1,-16777216,right" for the default look), so tooltips that look alike
// share them. The arrow image is white; the arrow is tinted with the background colour and its
// outline with the border colour. The tooltip's height counts the boxes only, never the texts.
//
// The style is a plain store: it takes effect at the next show or refresh. Setting the anchor
// also derives the arrow's own anchor and turns the arrow. Destroying the tooltip destroys its
// parts, an outline that show made outside the members included.
class VorUITooltip : public VorUIGroup {
    RUNTIME_CLASS(VorUITooltip)

public:
    using AnchorRef = runtime::Ref<Anchor>;
    using StyleRef = runtime::Ref<TooltipStyle>;

    // No anchor: the tooltip's right edge against the object's left edge, tops aligned. The
    // style is completed by styleFix; every part gets scroll factor (0, 0).
    void construct(int32_t W = 100, int32_t H = 50, const AnchorRef& anchor = nullptr, const StyleRef& style = nullptr);

    // Lays the tooltip out for the texts and places it by its anchor next to obj. Without an
    // object nothing happens.
    void show(const runtime::Ref<VorObject>& obj, const std::string& Title = "", const std::string& Body = "",
              bool autoSizeVertical = true, bool autoSizeHorizontal = true, bool showArrow = true);
    void hide();
    // Makes the parts that are missing and restyles the tooltip.
    void refresh(int32_t W, int32_t H, const std::string& Title, const std::string& Body, const AnchorRef& anchor,
                 const StyleRef& style);
    // Paints (or reuses from the cache) a W × H background and loads it.
    void refreshBkg(int32_t W, int32_t H, const StyleRef& style);
    // Paints (or reuses) the outline of the arrow's current direction into the sprite, or into
    // a new sprite when none is given; answers the sprite.
    runtime::Ref<VorSprite> makeArrowBkg(const runtime::Ref<VorSprite>& sprite = nullptr);
    // The anchor that puts the arrow against the background for the tooltip's anchor A, written
    // into R when given; turns the arrow to point at the object.
    AnchorRef getArrowAnchor(const AnchorRef& A, const AnchorRef& R = nullptr);
    std::string getStyleKey(int32_t W, int32_t H, const StyleRef& style) const;
    // The cache key of the outline for the current style and arrow direction.
    std::string getArrowBkgKey() const;

    AnchorRef get_anchor() const { return anchor; }
    AnchorRef set_anchor(const AnchorRef& value);
    StyleRef get_style() const { return style; }
    StyleRef set_style(const StyleRef& value) { return style = value; }
    std::string get_title() const { return title; }
    std::string set_title(const std::string& value) { return title = value; }
    std::string get_body() const { return body; }
    std::string set_body(const std::string& value) { return body = value; }

    // The vertical extent of the members that are not texts; 0 with none.
    double get_height() const override;
    void destroy() override;

    // ---- Style operations ----
    // Completes the style in place (a new one when none is given): what counts as missing
    // takes the default style's value, shared; the font descriptions present in both are
    // completed from the default's; what is still missing takes the built-in default.
    static StyleRef styleFix(const StyleRef& Style = nullptr, const StyleRef& Default = nullptr);
    // A new style: font descriptions and borders cloned, offsets as pooled points, the rest as
    // it is; a missing value stays missing.
    static StyleRef cloneStyle(const StyleRef& Style);
    // Size (when 0), name, file, extension (when empty) and border (a clone, when none) from b.
    static void fillFontDefNulls(const runtime::Ref<FontDef>& a, const runtime::Ref<FontDef>& b);
    // Every unset attribute of a from b (all but the display attribute).
    static void fillFormatNulls(const runtime::Ref<platform::text::TextFormat>& a,
                                const runtime::Ref<platform::text::TextFormat>& b);

    StyleRef style;
    AnchorRef anchor;
    std::string title;
    std::string body;
    runtime::Ref<VorSprite> _bkg;
    runtime::Ref<VorUIText> _titleText;
    runtime::Ref<VorUIText> _bodyText;
    runtime::Ref<VorSprite> _arrow;
    runtime::Ref<VorSprite> _arrowBkg;
    AnchorRef _anchorArrow;
};

}  // namespace voruda::addons::ui
