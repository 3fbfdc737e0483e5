/*
 * Builds and places a tooltip: a bordered box, a title, a body and an arrow with its own outline.
 * refresh creates the parts once and reuses them afterwards, while show does the full layout at
 * the origin, sizes the box from the texts, fits the arrow to it and only then moves the whole
 * group next to the object. The box and the arrow outline are painted once per key and shared
 * through the bitmap cache. styleFix fills the gaps of a style, so that the layout finds a usable
 * value in each slot, and the anchor decides which way the arrow points.
 */
#include "voruda/addons/ui/VorUITooltip.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/text/VorText.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

namespace {

// Sizes, offsets and stamp positions all drop their fractions through this one conversion, so
// parts computed separately still meet on the same pixel.
int32_t tooltipTrunc(double v) { return runtime::Num::toInt(v); }

// The border width as the painting uses it: missing or negative counts as 0.
double tooltipBorder(const Ref<TooltipStyle>& style) {
    // No style means no border, so callers can use the result in arithmetic without a check.
    if (!style) return 0;
    return TooltipStyle::sizeOf(style->borderSize).value_or(0);
}

// Eight digits with leading zeros give one spelling per colour in the cache key: 0xFFFFCA becomes
// "0x00FFFFCA". The text takes 10 characters and a terminator, within the 16 of the buffer.
std::string tooltipHex(const Value& colour) {
    if (!colour.isNumber()) return "null";
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<uint32_t>(colour.asInt()));
    return text;
}

// Signed decimal form for the arrow outline's key: opaque black, 0xFF000000, reads as -16777216.
std::string tooltipSigned(const Value& colour) {
    if (!colour.isNumber()) return "null";
    return std::to_string(colour.asInt());
}

// Anything that is not a number is painted as colour 0.
util::VorColor tooltipColour(const Value& colour) {
    return util::VorColor(colour.isNumber() ? colour.asInt() : 0);
}

bool tooltipEmpty(const Ref<VorUIText>& text) { return !text || text->text.empty(); }

// Fills only an unset value; one that is set to false or 0 counts as set and stays.
template <class T>
void tooltipFill(std::optional<T>& to, const std::optional<T>& from) {
    if (!to) to = from;
}

}  // namespace

void VorUITooltip::construct(int32_t W, int32_t H, const AnchorRef& anchor_, const StyleRef& style_) {
    // The group must exist before refresh adds parts to it. A style passed in is completed in
    // place by styleFix, so the caller's object gains the built-in values too.
    VorUIGroup::construct(0, 0);
    AnchorRef a = anchor_;
    if (!a) a = runtime::make<Anchor>(0, 0, "left", "top", "right", "top");
    refresh(W, H, "", "", a, styleFix(style_, nullptr));
    setScrollFactor(0, 0);
}

// ---- Building the parts ----

void VorUITooltip::refresh(int32_t W, int32_t H, const std::string& Title, const std::string& Body,
                           const AnchorRef& anchor_, const StyleRef& style_) {
    // Each part is created on the first call only; later calls keep the sprites and change their
    // texts, pictures and anchor. The flags are taken before anything is created, because by the
    // end of the block all the parts exist and could no longer tell a first call from a later one.
    VorUI::makePictures(*this, "tooltip", [&] {
        StyleRef s = style_ ? style_ : styleFix(nullptr, nullptr);
        const bool newBkg = !_bkg, newArrow = !_arrow, newTitle = !_titleText, newBody = !_bodyText;
        if (newBkg) _bkg = runtime::make<VorSprite>();
        if (newArrow) _arrow = runtime::make<VorSprite>();
        // Fonts and borders are applied here only to a newly made text. A later style reaches the
        // existing texts when show applies the formats again.
        auto makeText = [&](const Value& format, const Value& border) {
            auto text = runtime::make<VorUIText>(0, 0, W, std::nullopt, 8);
            if (auto f = TooltipStyle::fontOf(format)) f->apply(nullptr, text);
            if (auto b = TooltipStyle::borderOf(border)) b->apply(text);
            return text;
        };
        if (newTitle) _titleText = makeText(s->titleFormat, s->titleBorder);
        if (newBody) _bodyText = makeText(s->bodyFormat, s->bodyBorder);
        _titleText->set_text(Title);
        _bodyText->set_text(Body);

        _arrow->set_color(tooltipColour(s->background));
        // The default arrow is written back into the style, so the style object itself changes and
        // later reads find an image.
        if (s->arrow.isNull()) s->arrow = Value(VorUIAssets::IMG_TOOLTIP_ARROW);
        if (auto sheet = VorG::bitmap ? VorG::bitmap->add(s->arrow) : nullptr) {
            // The sheet is a row of square frames, so its height gives the side of a frame: a
            // sheet 44 wide and 11 high holds four frames of 11 by 11.
            const int32_t side = sheet->bitmap ? sheet->bitmap->get_height() : 0;
            _arrow->loadGraphic(Value(sheet), true, side, side);
        }
        // One still frame for each direction, named for the way the arrow points. getArrowAnchor
        // plays them by these names, so they must be registered before set_anchor is called below.
        if (newArrow && _arrow->animation) {
            _arrow->animation->add("right", {0}, 0, false);
            _arrow->animation->add("down", {1}, 0, false);
            _arrow->animation->add("left", {2}, 0, false);
            _arrow->animation->add("up", {3}, 0, false);
        }
        refreshBkg(W, H, s);
        // Stored before set_anchor, which reads the style's border and colours to shift the arrow
        // and to key its outline.
        style = s;
        // The outline is added before the other parts because members are drawn in order: it has
        // to lie under the box and the arrow. With a border of 0 no outline is made here.
        if (newArrow && TooltipStyle::numberOf(s->borderSize).value_or(0) > 0) {
            _arrowBkg = runtime::make<VorSprite>();
            add(_arrowBkg);
        }
        // Runs after the outline sprite exists, so that the first call already paints it.
        set_anchor(anchor_);
        if (newBkg) add(_bkg);
        if (newArrow) add(_arrow);
        if (newTitle) add(_titleText);
        if (newBody) add(_bodyText);
    });
}

// Holds just what refreshBkg paints with, so tooltips of equal size, colours and border share one
// box. A 100 by 40 box in the built-in style gives "100,40,0x00FFFFCA,1,0xFF000000".
std::string VorUITooltip::getStyleKey(int32_t W, int32_t H, const StyleRef& s) const {
    if (!s) return std::to_string(W) + "," + std::to_string(H) + ",null,null,null";
    return std::to_string(W) + "," + std::to_string(H) + "," + tooltipHex(s->background) + "," +
           s->borderSize.toString() + "," + tooltipHex(s->borderColor);
}

void VorUITooltip::refreshBkg(int32_t W, int32_t H, const StyleRef& s) {
    // Without a box sprite, a style or a bitmap cache the present picture stays as it is.
    if (!_bkg || !s || !VorG::bitmap) return;
    const std::string key = getStyleKey(W, H, s);
    // A key already in the cache skips the painting; anything new that affects the picture must
    // therefore go into getStyleKey as well.
    if (!VorG::bitmap->get(key)) {
        // Opaque: the background colour's alpha byte never shows. A box larger than a bitmap may
        // be (a body of thousands of lines) is drawn as far as a bitmap holds it, as its text is.
        const text::VorText::PictureSize fit = text::VorText::withinBitmapLimits(W, H);
        auto box = runtime::make<platform::display::BitmapData>(runtime::Num::toInt(fit.width),
                                                                runtime::Num::toInt(fit.height), false);
        const uint32_t fill = static_cast<uint32_t>(tooltipColour(s->background).value);
        const double bs = TooltipStyle::numberOf(s->borderSize).value_or(0);
        if (bs > 0) {
            // The border is what remains of a full fill in the border colour once the inside is
            // painted over: at 100 by 40 with border 1 the inside starts at (1,1) and measures 98
            // by 38.
            box->fillRect(box->get_rect(), static_cast<uint32_t>(tooltipColour(s->borderColor).value));
            box->fillRect(platform::geom::Rectangle(bs, bs, tooltipTrunc(W - 2 * bs), H - 2 * bs), fill);
        } else {
            box->fillRect(box->get_rect(), fill);
        }
        VorG::bitmap->add(Value(std::static_pointer_cast<runtime::Object>(box)), true, key);
    }
    // Loaded from the cache whether the box was just painted or found there, so both ways end with
    // the same shared picture.
    if (auto g = VorG::bitmap->get(key)) _bkg->loadGraphic(Value(g));
}

// The direction is part of the key because each arrow frame has an outline of its own. The prefix
// keeps these keys apart from the box keys, as in "arrowBkg:16777162,1,-16777216,right".
std::string VorUITooltip::getArrowBkgKey() const {
    std::string direction = "null";
    if (_arrow && _arrow->animation)
        if (auto name = _arrow->animation->get_name()) direction = *name;
    if (!style) return "arrowBkg:null,null,null," + direction;
    return "arrowBkg:" + tooltipSigned(style->background) + "," + style->borderSize.toString() + "," +
           tooltipSigned(style->borderColor) + "," + direction;
}

// Gives the sprite passed in, or a new one when there is none, the outline picture for the arrow's
// current direction. The caller must keep the returned sprite, and a new one is not added to the
// group here.
Ref<VorSprite> VorUITooltip::makeArrowBkg(const Ref<VorSprite>& sprite) {
    Ref<VorSprite> outline = sprite ? sprite : runtime::make<VorSprite>();
    if (!VorG::bitmap) return outline;
    const std::string key = getArrowBkgKey();
    if (!VorG::bitmap->get(key)) {
        // A negative border counts as none, for the size and the stamp offsets alike.
        const double bs = tooltipBorder(style);
        // The border is added on both sides: an arrow 11 wide with border 2 needs a picture 15
        // wide.
        const double arrowWidth = _arrow ? _arrow->get_width() : 0;
        const double arrowHeight = _arrow ? _arrow->get_height() : 0;
        auto picture = runtime::make<platform::display::BitmapData>(tooltipTrunc(arrowWidth + 2 * bs),
                                                                    tooltipTrunc(arrowHeight + 2 * bs), true, 0u);
        auto g = VorG::bitmap->add(Value(std::static_pointer_cast<runtime::Object>(picture)), false, key);
        // The empty picture is loaded first because stamp draws into the outline's own graphic.
        // That graphic is the cached one, so later users of the key get it already painted.
        outline->loadGraphic(Value(g));
        if (_arrow && _arrow->graphic && style) {
            // The arrow itself serves as the brush, tinted in the border colour for the stamps and
            // given its own colour back afterwards.
            const util::VorColor saved = _arrow->color;
            _arrow->set_color(tooltipColour(style->borderColor));
            // Stamps at the eight positions around the centre: with border 2 the offsets are 0, 2
            // and 4. The centre (2,2) is left out because the arrow is drawn there on top.
            for (int32_t i = 0; i < 3; ++i)
                for (int32_t j = 0; j < 3; ++j)
                    if (i != 1 || j != 1) outline->stamp(_arrow, tooltipTrunc(bs * j), tooltipTrunc(bs * i));
            _arrow->set_color(saved);
        }
    }
    // Covers the case where the key was cached and the block above did not run; the sprite may
    // still show another direction's outline.
    if (auto g = VorG::bitmap->get(key)) outline->loadGraphic(Value(g));
    return outline;
}

// Derives the arrow's anchor to the box from the tooltip's anchor to the object, and turns the
// arrow to match. R is reused as the result when given, otherwise a clone is made, so A keeps its
// values.
Ref<Anchor> VorUITooltip::getArrowAnchor(const AnchorRef& A, const AnchorRef& R) {
    // An anchor without both halves gives nothing to derive from, so the previous arrow anchor
    // stays in force.
    if (!A || !A->x || !A->y) return R;
    AnchorRef r = R ? A->getFlipped(false, false, R) : A->clone();
    const std::string &xs = A->x->side, &xf = A->x->flush, &ys = A->y->side, &yf = A->y->flush;
    // Outside means that opposite edges meet: side left with flush right puts the tooltip to the
    // left of the object. Inside, below, means that equal edges line up, so one axis can never be
    // both.
    const bool outsideX = (xs == Anchor::LEFT && xf == Anchor::RIGHT) || (xs == Anchor::RIGHT && xf == Anchor::LEFT);
    const bool outsideY = (ys == Anchor::TOP && yf == Anchor::BOTTOM) || (ys == Anchor::BOTTOM && yf == Anchor::TOP);
    const bool insideX = (xs == Anchor::LEFT && xf == Anchor::LEFT) || (xs == Anchor::RIGHT && xf == Anchor::RIGHT);
    const bool insideY = (ys == Anchor::TOP && yf == Anchor::TOP) || (ys == Anchor::BOTTOM && yf == Anchor::BOTTOM);
    const double bs = tooltipTrunc(tooltipBorder(style));
    auto play = [this](const char* name) {
        if (_arrow && _arrow->animation) _arrow->animation->play(std::string(name));
    };
    // When the tooltip is outside on both axes it touches the object only at a corner. The arrow
    // anchor then stays an unflipped copy, and the arrow keeps the frame it had.
    if (!(outsideX && outsideY)) {
        if (outsideX) {
            // Flipping puts the arrow on the box's far side, facing the object. For a tooltip on
            // the left, flush right becomes left and the arrow points right; the offset then pulls
            // it back over the border, so that it joins the box's fill.
            A->getFlipped(true, false, r);
            if (r->x->flush == Anchor::LEFT) {
                r->x->offset -= bs;
                play("right");
            } else if (r->x->flush == Anchor::RIGHT) {
                r->x->offset += bs;
                play("left");
            }
        }
        if (outsideY) {
            // Writes into r again without harm: this branch and the horizontal one exclude each
            // other here.
            A->getFlipped(false, true, r);
            if (r->y->flush == Anchor::TOP) {
                r->y->offset -= bs;
                play("down");
            } else if (r->y->flush == Anchor::BOTTOM) {
                r->y->offset += bs;
                play("up");
            }
        }
    }
    // Where the arrow lines up with an edge of the box, it moves inwards by the border width:
    // flush left with border 2 and offset 0 ends at 2, flush right at -2. With both axes inside,
    // no shift is made.
    if (!(insideX && insideY)) {
        if (insideX) {
            if (r->x->flush == Anchor::LEFT)
                r->x->offset += bs;
            else if (r->x->flush == Anchor::RIGHT)
                r->x->offset -= bs;
        }
        if (insideY) {
            if (r->y->flush == Anchor::TOP)
                r->y->offset += bs;
            else if (r->y->flush == Anchor::BOTTOM)
                r->y->offset -= bs;
        }
    }
    return r;
}

Ref<Anchor> VorUITooltip::set_anchor(const AnchorRef& value) {
    anchor = value;
    // Must come before the outline is painted, because it plays the animation whose name goes into
    // the outline's key. A null anchor leaves the old arrow anchor in place.
    _anchorArrow = getArrowAnchor(value, _anchorArrow);
    if (_arrowBkg) makeArrowBkg(_arrowBkg);
    return value;
}

// ---- Showing ----

void VorUITooltip::show(const Ref<VorObject>& obj, const std::string& Title, const std::string& Body,
                        bool autoV, bool autoH, bool showArrow) {
    // Lays out all the parts from scratch on each call, so positions left by an earlier show do
    // not add up. The steps depend on each other: texts give the box size, the box places the
    // arrow, and the finished group is what gets anchored to the object.
    VorUI::makePictures(*this, "tooltip", [&] {
        // Without an object, a style or one of the parts, nothing happens at all, and the tooltip
        // stays shown or hidden as it was.
        if (!obj || !_bkg || !_arrow || !_titleText || !_bodyText || !style) return;
        const StyleRef s = style;
        // 1. Everything back to the origin.
        set_visible(true);
        set_active(true);
        // The group goes back before its parts, since moving the group also moves its members; the
        // parts are then zeroed on their own.
        set_x(0);
        set_y(0);
        _bkg->set_x(0);
        _bkg->set_y(0);
        _arrow->set_x(0);
        _arrow->set_y(0);
        if (_arrowBkg) {
            _arrowBkg->set_x(0);
            _arrowBkg->set_y(0);
        }
        // 2. The outline for the arrow's direction (outside the members when refresh made none).
        _arrowBkg = makeArrowBkg(_arrowBkg);
        _arrow->set_color(tooltipColour(s->background));
        // Hiding affects the drawing only: a hidden arrow still takes part in the placing, and its
        // outline still sets the least height of the box.
        _arrowBkg->set_visible(showArrow);
        _arrow->set_visible(showArrow);
        // 3. Text widths.
        if (auto w = TooltipStyle::numberOf(s->titleWidth); w && *w > 0) {
            // Widths go in before the fonts and texts, so that the text wraps at the right place
            // by the time it is measured. A missing or zero width leaves the field as it is.
            _titleText->set_fieldWidth(tooltipTrunc(*w));
            _titleText->set_width(tooltipTrunc(*w));
        }
        if (auto w = TooltipStyle::numberOf(s->bodyWidth); w && *w > 0) {
            _bodyText->set_fieldWidth(tooltipTrunc(*w));
            _bodyText->set_width(tooltipTrunc(*w));
        }
        // 4. Formats, then borders.
        if (auto f = TooltipStyle::fontOf(s->titleFormat)) f->apply(nullptr, _titleText);
        if (auto f = TooltipStyle::fontOf(s->bodyFormat)) f->apply(nullptr, _bodyText);
        if (auto b = TooltipStyle::borderOf(s->titleBorder)) b->apply(_titleText);
        if (auto b = TooltipStyle::borderOf(s->bodyBorder)) b->apply(_bodyText);
        // 5. Texts.
        _titleText->set_text(Title);
        _bodyText->set_text(Body);
        // Brings both texts up to date with no time passing, ahead of the measuring below.
        _titleText->update(0);
        _bodyText->update(0);
        // 6, 7. Title height and offsets.
        const double titleTextHeight = _titleText->textField ? _titleText->textField->get_textHeight() : 0;
        // A measured text height of 10.5 gives 14.5 and so a title height of 14. This value, not
        // the sprite's own height, places the body and centres a lone title.
        const int32_t titleHeight = tooltipTrunc(titleTextHeight + 4);
        if (auto p = TooltipStyle::pointOf(s->titleOffset)) {
            _titleText->set_x(tooltipTrunc(p->x));
            _titleText->set_y(tooltipTrunc(p->y));
        }
        // The title has to be placed first, since the body is stacked on its y: title height 14,
        // title offset 2 and body offset 3 put the body at 19.
        if (auto p = TooltipStyle::pointOf(s->bodyOffset)) {
            _bodyText->set_x(tooltipTrunc(p->x));
            _bodyText->set_y(tooltipTrunc(titleHeight + _titleText->y + p->y));
        }
        // 8. The box's size from the texts.
        int32_t W = tooltipTrunc(_bkg->get_width());
        int32_t H = tooltipTrunc(_bkg->get_height());
        // An empty text counts as 0, so its field width cannot stretch the box.
        auto right = [](const Ref<VorUIText>& t) { return tooltipEmpty(t) ? 0.0 : t->x + t->get_width(); };
        auto bottom = [](const Ref<VorUIText>& t) { return tooltipEmpty(t) ? 0.0 : t->y + t->get_height(); };
        // The widest right edge decides: a title ending at 80 and a body ending at 100 give 100.
        if (autoH) W = tooltipTrunc(std::max(right(_titleText), right(_bodyText)));
        if (autoV) {
            H = tooltipTrunc(std::max(bottom(_titleText), bottom(_bodyText)));
            // The box is kept at least as tall as the arrow's outline, so a short text still
            // leaves room for the arrow at its side.
            H = tooltipTrunc(std::max<double>(H, _arrowBkg->get_height()));
        }
        // 9. Paddings; the missing ones are written back as 0.
        auto padding = [](Value& slot) {
            // Writes to the tooltip's own style: a missing or negative padding becomes 0 there and
            // stays 0 for later calls.
            auto v = TooltipStyle::sizeOf(slot);
            if (!v) {
                slot = Value(0);
                return 0.0;
            }
            return *v;
        };
        const double lp = padding(s->leftPadding), rp = padding(s->rightPadding);
        const double tp = padding(s->topPadding), bp = padding(s->bottomPadding);
        // Paddings are added outside the measured text: a width of 100 with 5 on each side gives
        // 110. The texts themselves move by the left and top padding only in step 14.
        W = tooltipTrunc(W + lp + rp);
        H = tooltipTrunc(H + tp + bp);
        // 10.
        refreshBkg(W, H, s);
        // 11. The arrow against the background, by the tooltip's offsets combined with its own.
        if (_anchorArrow && _anchorArrow->x && _anchorArrow->y && anchor && anchor->x && anchor->y) {
            // The offsets are changed just for this one placing and then put back; otherwise each
            // show would shift the arrow further. With arrow offsets 3 and 3 and tooltip offsets 5
            // and 2, the arrow is placed with -2 and 5.
            const int32_t savedX = tooltipTrunc(_anchorArrow->x->offset);
            const int32_t savedY = tooltipTrunc(_anchorArrow->y->offset);
            _anchorArrow->x->offset = tooltipTrunc(_anchorArrow->x->offset - anchor->x->offset);
            _anchorArrow->y->offset = tooltipTrunc(_anchorArrow->y->offset + anchor->y->offset);
            _anchorArrow->anchorThing(_arrow, _bkg);
            _anchorArrow->x->offset = savedX;
            _anchorArrow->y->offset = savedY;
        }
        // 12. An arrow sticking out left or above shifts the box and the texts.
        if (_arrow->x < 0) {
            // An arrow at -11 moves the box and the texts right by 11 and itself to 0, which keeps
            // their distances and makes the group start at its own origin.
            const int32_t shift = tooltipTrunc(std::fabs(_arrow->x));
            _bkg->set_x(_bkg->x + shift);
            _titleText->set_x(_titleText->x + shift);
            _bodyText->set_x(_bodyText->x + shift);
            _arrow->set_x(0);
        }
        // Same shift on the vertical axis, for an arrow above the box.
        if (_arrow->y < 0) {
            const int32_t shift = tooltipTrunc(std::fabs(_arrow->y));
            _bkg->set_y(_bkg->y + shift);
            _titleText->set_y(_titleText->y + shift);
            _bodyText->set_y(_bodyText->y + shift);
            _arrow->set_y(0);
        }
        // 13. A lone title is centred vertically.
        if (!tooltipEmpty(_titleText) && tooltipEmpty(_bodyText))
            _titleText->set_y(_titleText->y + tooltipTrunc((tooltipTrunc(H - tp - bp) - titleHeight) * 0.5));
        // 14.
        _titleText->set_x(_titleText->x + lp);
        // The padding comes after the centring, which leaves it out: with H 40, paddings of 5 and
        // a title height of 14, the title moves down (30 - 14) / 2 = 8 and then 5 more.
        _titleText->set_y(_titleText->y + tp);
        _bodyText->set_x(_bodyText->x + lp);
        _bodyText->set_y(_bodyText->y + tp);
        // 15. An empty text lies on the box and does not widen the group.
        for (const auto& t : {_titleText, _bodyText}) {
            if (!tooltipEmpty(t)) continue;
            t->set_x(_bkg->x);
            t->set_y(_bkg->y);
            t->set_width(_bkg->get_width());
        }
        // 16. The whole group next to the object.
        if (anchor) anchor->anchorThing(std::static_pointer_cast<VorObject>(shared_from_this()), obj);
        // Anchoring may land on a fraction. The position is cut to whole pixels before the parts
        // are, so the parts are rounded at their final place.
        set_x(tooltipTrunc(x));
        set_y(tooltipTrunc(y));
        // 17, 18. Whole pixels.
        const double bs = tooltipBorder(s);
        // The outline is placed from the arrow's final position, since an outline that is no
        // member did not move with the group. One border width up and to the left centres the
        // arrow in it: an arrow at 120 with border 2 puts it at 118.
        _arrowBkg->set_x(tooltipTrunc(_arrow->x - bs));
        _arrowBkg->set_y(tooltipTrunc(_arrow->y - bs));
        _titleText->set_x(tooltipTrunc(_titleText->x));
        _bodyText->set_x(tooltipTrunc(_bodyText->x));
        for (const auto& part : {_bkg, _arrowBkg, _arrow}) {
            part->set_x(tooltipTrunc(part->x));
            part->set_y(tooltipTrunc(part->y));
        }
    });
}

// The parts and their pictures are kept; show turns both switches on again and redoes the layout.
void VorUITooltip::hide() {
    set_visible(false);
    set_active(false);
}

// Measures the span of the members that are not texts, so a text field taller than its box adds
// nothing. A box from 10 to 50 and an arrow from 20 to 70 give 60.
double VorUITooltip::get_height() const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double top = inf, bottom = -inf;
    if (auto members = get_members()) {
        for (const auto& member : *members) {
            auto* object = dynamic_cast<VorObject*>(member.get());
            if (!object || dynamic_cast<text::VorText*>(object)) continue;
            top = std::min(top, object->y);
            bottom = std::max(bottom, object->y + object->get_height());
        }
    }
    // top is still infinite when no member counted, and the height is then 0 instead of a
    // difference of infinities.
    return top == inf ? 0 : bottom - top;
}

void VorUITooltip::destroy() {
    // An outline that show made is no member: the group's destroy would miss it.
    if (_arrowBkg && !hasThis(_arrowBkg)) _arrowBkg->destroy();
    // The membership test above has to come first, while the group still has its members.
    VorUIGroup::destroy();
    // With the parts gone, a later show finds nothing to work with and returns at once.
    _bkg = nullptr;
    _titleText = nullptr;
    _bodyText = nullptr;
    _arrow = nullptr;
    _arrowBkg = nullptr;
}

// ---- Style operations ----

namespace {

// What styleFix completes: whether a value counts as missing, and the built-in default.
enum class TooltipKeyKind { Font, Border, Point, Size, Present };

// Font, border and offset defaults are made anew on each call, so two styles completed this way
// never share an object that one of them could change.
Value tooltipBuiltIn(std::string_view key) {
    if (key == "titleFormat" || key == "bodyFormat") {
        auto format = runtime::make<platform::text::TextFormat>(std::nullopt, 8.0, 0xFF000000u);
        auto font = runtime::make<FontDef>("", "", "", format);
        font->border = nullptr;
        return Value(font);
    }
    if (key == "titleBorder" || key == "bodyBorder")
        return Value(runtime::make<BorderDef>(text::VorTextBorderStyle::NONE, 0, 0, 1));
    if (key == "titleOffset" || key == "bodyOffset") return Value(runtime::make<math::VorPoint>(0, 0));
    if (key == "titleWidth" || key == "bodyWidth") return Value(100);
    // This colour has an alpha byte of 0, which does no harm because the box bitmap is opaque.
    if (key == "background") return Value(0xFFFFCA);
    if (key == "borderSize") return Value(1);
    if (key == "borderColor") return Value(static_cast<int32_t>(0xFF000000u));
    if (key == "arrow") return Value(VorUIAssets::IMG_TOOLTIP_ARROW);
    if (key == "autoSizeVertical" || key == "autoSizeHorizontal") return Value(true);
    return Value(0);  // the paddings
}

// Sorts the style's slots by the test that tells whether they are filled. Colours, the arrow image
// and the two auto-size switches end up as Present.
TooltipKeyKind tooltipKind(std::string_view key) {
    if (key == "titleFormat" || key == "bodyFormat") return TooltipKeyKind::Font;
    if (key == "titleBorder" || key == "bodyBorder") return TooltipKeyKind::Border;
    if (key == "titleOffset" || key == "bodyOffset") return TooltipKeyKind::Point;
    if (key == "titleWidth" || key == "bodyWidth" || key == "borderSize" || key.ends_with("Padding"))
        return TooltipKeyKind::Size;
    return TooltipKeyKind::Present;
}

bool tooltipMissing(std::string_view key, const Value& v) {
    switch (tooltipKind(key)) {
        case TooltipKeyKind::Font: return !TooltipStyle::fontOf(v);
        case TooltipKeyKind::Border: return !TooltipStyle::borderOf(v);
        case TooltipKeyKind::Point: return !TooltipStyle::pointOf(v);
        // A negative size counts as missing, which is what lets styleFix mark its new sizes with
        // -1.
        case TooltipKeyKind::Size: return !TooltipStyle::sizeOf(v);
        // Slots without a type of their own are missing when null, or when they hold a number that
        // numberOf turns down.
        case TooltipKeyKind::Present: return v.isNull() || (v.isNumber() && !TooltipStyle::numberOf(v));
    }
    return true;
}

}  // namespace

// Completes Style in place and returns the same object; only a null Style gives a new one. Default
// goes first and the built-ins fill what is left: a titleWidth of -1 becomes 120 if Default has
// 120, and 100 if there is no Default.
Ref<TooltipStyle> VorUITooltip::styleFix(const StyleRef& Style, const StyleRef& Default) {
    StyleRef s = Style;
    if (!s) {
        // The sizes of a new style are marked as missing, so that the passes below replace them
        // and do not take them for chosen values.
        s = runtime::make<TooltipStyle>();
        for (auto* slot : {&s->titleWidth, &s->bodyWidth, &s->borderSize, &s->leftPadding, &s->rightPadding,
                           &s->topPadding, &s->bottomPadding})
            *slot = Value(-1);
    }
    if (Default) {
        for (const auto& k : TooltipStyle::keys())
            if (tooltipMissing(k.name, (*s).*k.slot)) (*s).*k.slot = (*Default).*k.slot;
        // A font that is present can still have gaps of its own, which the slot test above does
        // not see. Those are filled from the default's font, first in the definition and then in
        // its format.
        auto complete = [](const Value& mine, const Value& theirs) {
            auto a = TooltipStyle::fontOf(mine);
            auto b = TooltipStyle::fontOf(theirs);
            if (!a || !b) return;
            fillFontDefNulls(a, b);
            if (a->format && b->format) fillFormatNulls(a->format, b->format);
        };
        complete(s->titleFormat, Default->titleFormat);
        complete(s->bodyFormat, Default->bodyFormat);
    }
    // The last pass runs with or without a Default, so no slot is left missing.
    for (const auto& k : TooltipStyle::keys())
        if (tooltipMissing(k.name, (*s).*k.slot)) (*s).*k.slot = tooltipBuiltIn(k.name);
    return s;
}

// Fonts, borders and offsets are duplicated, so changing them in the copy leaves the source alone;
// other slots are assigned as they are. A null Style gives a plain new style without styleFix's
// defaults.
Ref<TooltipStyle> VorUITooltip::cloneStyle(const StyleRef& Style) {
    auto copy = runtime::make<TooltipStyle>();
    if (!Style) return copy;
    for (const auto& k : TooltipStyle::keys()) {
        const Value& v = (*Style).*k.slot;
        Value& to = (*copy).*k.slot;
        switch (tooltipKind(k.name)) {
            case TooltipKeyKind::Font:
                // A slot that holds no font is passed over and keeps what the new style started
                // with; borders and points work the same way.
                if (auto f = TooltipStyle::fontOf(v)) to = Value(f->clone());
                break;
            case TooltipKeyKind::Border:
                if (auto b = TooltipStyle::borderOf(v)) to = Value(b->clone());
                break;
            case TooltipKeyKind::Point:
                if (auto p = TooltipStyle::pointOf(v)) to = Value(math::VorPoint::get(p->x, p->y));
                break;
            default: to = v;
        }
    }
    return copy;
}

// Changes a and only reads b. Size 0 and empty strings count as unset here, and the border is
// cloned so that the two definitions do not share one.
void VorUITooltip::fillFontDefNulls(const Ref<FontDef>& a, const Ref<FontDef>& b) {
    if (!a || !b) return;
    if (a->get_size() == 0) a->set_size(b->get_size());
    if (a->name.empty()) a->name = b->name;
    if (a->file.empty()) a->file = b->file;
    if (a->extension.empty()) a->extension = b->extension;
    if (!a->border && b->border) a->border = b->border->clone();
}

// Changes a only where it has no value: bold set to false stays false even if b is bold. A format
// field missing from this list would not be inherited by styleFix.
void VorUITooltip::fillFormatNulls(const Ref<platform::text::TextFormat>& a,
                                   const Ref<platform::text::TextFormat>& b) {
    if (!a || !b) return;
    tooltipFill(a->align, b->align);
    tooltipFill(a->blockIndent, b->blockIndent);
    tooltipFill(a->bold, b->bold);
    tooltipFill(a->bullet, b->bullet);
    tooltipFill(a->color, b->color);
    tooltipFill(a->font, b->font);
    tooltipFill(a->indent, b->indent);
    tooltipFill(a->italic, b->italic);
    tooltipFill(a->kerning, b->kerning);
    tooltipFill(a->leading, b->leading);
    tooltipFill(a->leftMargin, b->leftMargin);
    tooltipFill(a->letterSpacing, b->letterSpacing);
    tooltipFill(a->rightMargin, b->rightMargin);
    tooltipFill(a->size, b->size);
    tooltipFill(a->tabStops, b->tabStops);
    tooltipFill(a->target, b->target);
    tooltipFill(a->underline, b->underline);
    tooltipFill(a->url, b->url);
}

runtime::ClassInfo& VorUITooltip::staticClassInfo() {
    // Built on the first call and kept for the life of the program; later calls return the same
    // table.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUITooltip", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUITooltip> b(i);
        b.field("style", &VorUITooltip::style)
            .property("anchor", &VorUITooltip::get_anchor, &VorUITooltip::set_anchor, &VorUITooltip::anchor)
            .property("title", &VorUITooltip::get_title, &VorUITooltip::set_title, &VorUITooltip::title)
            .property("body", &VorUITooltip::get_body, &VorUITooltip::set_body, &VorUITooltip::body)
            .field("_bkg", &VorUITooltip::_bkg)
            .field("_titleText", &VorUITooltip::_titleText)
            .field("_bodyText", &VorUITooltip::_bodyText)
            .field("_arrow", &VorUITooltip::_arrow)
            .field("_arrowBkg", &VorUITooltip::_arrowBkg)
            .field("_anchorArrow", &VorUITooltip::_anchorArrow)
            .method("hide", &VorUITooltip::hide)
            .method("refresh", &VorUITooltip::refresh)
            .method("refreshBkg", &VorUITooltip::refreshBkg)
            .method("makeArrowBkg", &VorUITooltip::makeArrowBkg)
            .method("getArrowAnchor", &VorUITooltip::getArrowAnchor)
            .method("getStyleKey", &VorUITooltip::getStyleKey)
            .method("set_anchor", &VorUITooltip::set_anchor)
            .method("set_style", &VorUITooltip::set_style)
            .method("set_title", &VorUITooltip::set_title)
            .method("set_body", &VorUITooltip::set_body)
            .method("get_height", &VorUITooltip::get_height)
            .method("destroy", &VorUITooltip::destroy)
            .staticMethod("styleFix", &VorUITooltip::styleFix)
            .staticMethod("cloneStyle", &VorUITooltip::cloneStyle)
            .staticMethod("fillFontDefNulls", &VorUITooltip::fillFontDefNulls)
            .staticMethod("fillFormatNulls", &VorUITooltip::fillFormatNulls)
            .constructor<int32_t, int32_t, AnchorRef, StyleRef>();
        // By name, omitted texts are empty and omitted switches true.
        i.addMethod("show", [](runtime::Object& o, const runtime::Values& a) {
            // An argument past the end reads as null, so leaving it out and passing null come to
            // the same thing.
            auto arg = [&](std::size_t k) { return k < a.size() ? a[k] : Value(); };
            auto text = [&](std::size_t k) { return arg(k).isNull() ? std::string() : arg(k).toString(); };
            // Null has to be tested before asBool, because an omitted switch means true here.
            auto flag = [&](std::size_t k) { return arg(k).isNull() || arg(k).asBool(); };
            static_cast<VorUITooltip&>(o).show(arg(0).as<VorObject>(), text(1), text(2), flag(3), flag(4), flag(5));
            return Value();
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
