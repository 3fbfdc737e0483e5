/*
 * Builds tooltips on a test stage and checks three things: where arrow, box and texts end up, how
 * gaps in a style are filled, and how the classes behave when driven by name. The layout tests
 * construct a tooltip, in some cases with an anchor or a style, call show with an object, and read
 * the positions from the tooltip's members. The style tests need no fixture: they pass
 * TooltipStyle objects through styleFix, fillFormatNulls or cloneStyle and compare the slots,
 * often by object identity, because sharing and copying differ there. The last test registers the
 * toolkit classes first, since its lookups by name depend on that.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/TooltipFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/Anchor.h"
#include "voruda/addons/ui/AnchorPoint.h"
#include "voruda/addons/ui/BorderDef.h"
#include "voruda/addons/ui/FontDef.h"
#include "voruda/addons/ui/TooltipStyle.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"

using platform::text::TextFormat;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::VorSprite;
using voruda::addons::ui::Anchor;
using voruda::addons::ui::BorderDef;
using voruda::addons::ui::FontDef;
using voruda::addons::ui::TooltipStyle;
using voruda::addons::ui::VorUITooltip;
using voruda::math::VorPoint;

namespace {

// Supplies the objects the layout tests show a tooltip for. The absolute positions expected below
// are worked out from the default object's edges, so its place and size can't change without them.
class VorUITooltipTest : public testsupport::TooltipFixture {
protected:
    // With the default position the object spans x 240 to 260 and y 120 to 130. Those four edges
    // are what the tooltip's x and y are compared with later.
    static Ref<VorSprite> target(double x = 240, double y = 120) {
        auto s = make<VorSprite>(x, y);
        s->makeGraphic(20, 10, voruda::util::VorColor(0xFF808080u));
        return s;
    }
    // Each call gives a complete style of its own, so a block can change paddings or the border
    // without touching another tooltip's style.
    static Ref<TooltipStyle> fixed() { return VorUITooltip::styleFix(); }
};

// A missing animation name becomes the text "null", so a comparison with an expected name fails
// readably instead of reading an empty optional.
std::string animationOf(const VorUITooltip& t) { return t._arrow->animation->get_name().value_or("null"); }

// getArrowAnchor turns the tooltip's anchor into one that places the arrow against the box, and
// picks the arrow's direction on the way. In the first case the tooltip's right edge meets the
// object's left side, so the arrow's left edge goes to the box's right side, pulled back by 1 to
// overlap the border and moved down by 1.
TEST_F(VorUITooltipTest, TheArrowAnchorForEachKindOfAnchor) {
    // The first six values build the tooltip's anchor in the order of Anchor's constructor:
    // offsets, sides, flushes. The rest is what must come back, where "none" means that no
    // animation may be played.
    struct Case {
        const char* name;
        double xo, yo;
        const char *xs, *ys, *xf, *yf;
        // The arrow anchor and animation.
        double axo, ayo;
        const char *axs, *ays, *axf, *ayf, *animation;
    };
    // The border size of a default style. It enters the expected offsets because the arrow
    // overlaps the border; in the third case x becomes 3 + 1 = 4, while y keeps its 5.
    const double bs = 1;
    for (const Case& c : {
             Case{"default: beside, on the left", 0, 0, "left", "top", "right", "top", -bs, bs, "right", "top",
                  "left", "top", "right"},
             Case{"below", 0, 0, "left", "bottom", "left", "top", bs, bs, "left", "top", "left", "bottom", "up"},
             Case{"inside on x only", 3, 5, "left", "center", "left", "center", 3 + bs, 5, "left", "center",
                  "left", "center", "none"},
         }) {
        SCOPED_TRACE(c.name);
        auto t = make<VorUITooltip>(100, 50);
        // Clears the current animation, so a name found after the call must have been set by
        // getArrowAnchor.
        t->_arrow->animation->play(std::nullopt);
        // No case expects "down" as a direction, so finding it still playing afterwards proves
        // that the call left the animation alone.
        if (std::string(c.animation) == "none") t->_arrow->animation->play(std::string("down"));
        auto a = make<Anchor>(c.xo, c.yo, c.xs, c.ys, c.xf, c.yf);
        // A caller can hand in an anchor to be filled. The same object must come back, which lets
        // one anchor be reused over many calls.
        auto into = make<Anchor>(0, 0, "", "", "", "");
        auto r = t->getArrowAnchor(a, into);
        EXPECT_EQ(r, into);
        EXPECT_EQ(r->x->offset, c.axo);
        EXPECT_EQ(r->y->offset, c.ayo);
        EXPECT_EQ(r->x->side, c.axs);
        EXPECT_EQ(r->y->side, c.ays);
        EXPECT_EQ(r->x->flush, c.axf);
        EXPECT_EQ(r->y->flush, c.ayf);
        EXPECT_EQ(animationOf(*t), std::string(c.animation) == "none" ? "down" : c.animation);
        // Without a result anchor the answer is a new one, and the given anchor is untouched.
        auto fresh = t->getArrowAnchor(a);
        EXPECT_NE(fresh, a);
        EXPECT_EQ(a->x->side, c.xs);
        EXPECT_EQ(fresh->x->offset, c.axo);
    }
}

// The layouts show builds, each on a fresh tooltip next to a 20 × 10 object at (240, 120).
TEST_F(VorUITooltipTest, ShowLaysTheTooltipOut) {
    const auto obj = target();

    {
        SCOPED_TRACE("a lone title, centred between the paddings");
        auto style = fixed();
        style->topPadding = Value(4);
        style->bottomPadding = Value(10);
        style->leftPadding = Value(3);
        auto t = make<VorUITooltip>(100, 50, nullptr, style);
        t->show(obj, "Title", "");
        // Expected title position: the truncated field height is taken from the room between the
        // paddings, and half the rest is truncated again. With 21 pixels of room and a height of
        // 12, (21 - 12) * 0.5 = 4.5 gives 4, and the top padding of 4 puts the title 8 below the
        // box's top.
        const int titleHeight = int(t->_titleText->textField->get_textHeight() + 4);
        const int inner = int(t->_bkg->get_height()) - 4 - 10;
        EXPECT_EQ(t->_titleText->y - t->_bkg->y, 4 + int((inner - titleHeight) * 0.5));
        EXPECT_EQ(t->_titleText->x - t->_bkg->x, 3);
        // The empty body lies on the box.
        EXPECT_EQ(t->_bodyText->x, t->_bkg->x);
        EXPECT_EQ(t->_bodyText->y, t->_bkg->y);
        // The arrow's tip against the object, tops aligned.
        EXPECT_EQ(t->_arrow->x + t->_arrow->get_width(), 240);
        EXPECT_EQ(t->y, 120);
        EXPECT_TRUE(t->visible);
        EXPECT_TRUE(t->active);
    }
    {
        SCOPED_TRACE("both texts empty");
        auto style = fixed();
        style->leftPadding = Value(5);
        style->rightPadding = Value(7);
        style->topPadding = Value(2);
        style->bottomPadding = Value(3);
        auto t = make<VorUITooltip>(100, 50, nullptr, style);
        t->show(obj);
        // Without text the width is the two side paddings alone, 5 + 7 = 12. The height doesn't
        // shrink the same way: the arrow's outline sets the least inner height, and 2 + 3 of
        // padding come on top. The 100 × 50 given to the constructor plays no part when both
        // directions size themselves.
        EXPECT_EQ(t->_bkg->get_width(), 12);
        EXPECT_EQ(t->_bkg->get_height(), t->_arrowBkg->get_height() + 5);
    }
    {
        SCOPED_TRACE("no arrow: hidden, the box still as tall as the outline");
        auto t = make<VorUITooltip>(100, 50);
        // The last argument switches the arrow off. Its outline is hidden too but still counts for
        // the least height of the box.
        t->show(obj, "", "", true, true, false);
        EXPECT_FALSE(t->_arrow->visible);
        EXPECT_FALSE(t->_arrowBkg->visible);
        EXPECT_GE(t->_bkg->get_height(), t->_arrowBkg->get_height());
    }
    {
        SCOPED_TRACE("an arrow left of the background shifts background and texts");
        // The tooltip's left edge goes to the object's right edge, 240 + 20 = 260. The arrow takes
        // that place, so the box starts 14 further on, at 274, and the texts must move along with
        // it.
        auto t = make<VorUITooltip>(100, 50, make<Anchor>(0, 0, "right", "top", "left", "top"));
        t->show(obj, "Title", "Body");
        EXPECT_EQ(animationOf(*t), "left");
        EXPECT_EQ(t->_arrow->x, t->x);
        EXPECT_EQ(t->_bkg->x - t->x, 15 - 1);  // the arrow's width less the border it overlaps
        EXPECT_EQ(t->_titleText->x, t->_bkg->x);
        EXPECT_EQ(t->_bodyText->x, t->_bkg->x);
        EXPECT_EQ(t->x, 260);
        EXPECT_EQ(t->_arrowBkg->x, t->_arrow->x - 1);
    }
    {
        SCOPED_TRACE("anchored below: the arrow above the box, pointing up");
        // The object's bottom edge is at 120 + 10 = 130, where the arrow starts. The box follows
        // at 144, again 14 further because arrow and border overlap by 1.
        auto t = make<VorUITooltip>(100, 50, make<Anchor>(0, 0, "left", "bottom", "left", "top"));
        t->show(obj, "Title", "Body");
        EXPECT_EQ(animationOf(*t), "up");
        EXPECT_EQ(t->_arrow->y, t->y);
        EXPECT_EQ(t->_bkg->y - t->_arrow->y, 15 - 1);
        EXPECT_EQ(t->_arrow->x - t->_bkg->x, 1);
        EXPECT_EQ(t->y, 130);
    }
    {
        SCOPED_TRACE("the height ignores the texts");
        auto t = make<VorUITooltip>(100, 50);
        std::string lines;
        for (int i = 0; i < 12; ++i) lines += "line\n";
        // Both automatic sizes are off, so the height given to the constructor has to hold.
        t->show(obj, "", lines, false, false);
        // Makes sure the body really is taller than the box; otherwise the two height checks below
        // would pass without proving anything.
        EXPECT_GT(t->_bodyText->get_height(), 50);
        EXPECT_EQ(t->_bkg->get_height(), 50);
        EXPECT_EQ(t->get_height(), 50);
    }
    {
        SCOPED_TRACE("missing paddings are written back as 0");
        auto t = make<VorUITooltip>(100, 50);
        // The slots are emptied after construction, so it is show that has to complete the style
        // again before it lays anything out.
        for (auto* slot : {&t->style->leftPadding, &t->style->rightPadding, &t->style->topPadding,
                           &t->style->bottomPadding})
            *slot = Value();
        // A negative padding counts as missing too and ends up as 0, not as -2.
        t->style->topPadding = Value(-2);
        t->show(obj, "a", "b");
        for (const Value& v : {t->style->leftPadding, t->style->rightPadding, t->style->topPadding,
                               t->style->bottomPadding}) {
            EXPECT_TRUE(v.isNumber());
            EXPECT_EQ(v.asInt(), 0);
        }
    }
    {
        SCOPED_TRACE("border size 0: no outline member, a plain background");
        auto style = fixed();
        style->borderSize = Value(0);
        auto t = make<VorUITooltip>(100, 50, nullptr, style);
        EXPECT_FALSE(t->_arrowBkg);
        // The key holds width, height, background, border size and border colour. Anything else
        // that changes the picture would have to be part of it, because tooltips with equal keys
        // share one graphic.
        EXPECT_EQ(t->_bkg->graphic->key, "100,50,0x00FFFFCA,0,0xFF000000");
        // The background value 0xFFFFCA has no alpha bits and stands in the key that way, yet the
        // painted pixel is fully opaque.
        EXPECT_EQ(t->_bkg->graphic->bitmap->getPixel32(0, 0), 0xFFFFFFCAu);
        // show makes an outline that is no member; destroy takes it too.
        t->show(obj, "a");
        auto outline = t->_arrowBkg;
        ASSERT_TRUE(outline);
        EXPECT_FALSE(t->hasThis(outline));
        auto graphic = outline->graphic;
        // The count is read just before destroy, and the local references keep outline and graphic
        // readable afterwards. One use less shows that the outline was released although it was
        // never added as a member.
        const int uses = graphic->get_useCount();
        t->destroy();
        EXPECT_EQ(graphic->get_useCount(), uses - 1);
    }
    {
        SCOPED_TRACE("no object: nothing");
        auto t = make<VorUITooltip>(100, 50);
        // Hidden first, so that a visible tooltip afterwards could only come from show. With a
        // null object, show must return before it turns the tooltip on.
        t->hide();
        t->show(nullptr, "a");
        EXPECT_FALSE(t->visible);
    }
}

// Graphics are shared by look, not by position: the same texts give the same box size and so the
// same graphic, even next to objects in different places.
TEST_F(VorUITooltipTest, TooltipsThatLookAlikeShareTheirGraphics) {
    auto a = make<VorUITooltip>(100, 50), b = make<VorUITooltip>(100, 50);
    EXPECT_EQ(a->_bkg->graphic, b->_bkg->graphic);
    EXPECT_EQ(a->_arrowBkg->graphic, b->_arrowBkg->graphic);
    a->show(target(), "same", "texts");
    b->show(target(300, 200), "same", "texts");
    EXPECT_EQ(a->_bkg->graphic, b->_bkg->graphic);
    // A longer title widens the box, so this tooltip has to move to another graphic while the
    // first one keeps its own.
    b->show(target(), "other, longer text", "texts");
    EXPECT_NE(a->_bkg->graphic, b->_bkg->graphic);
}

// A border that was never fixed (negative) counts as none for the outline's size and its copies.
TEST_F(VorUITooltipTest, ANegativeBorderPaintsTheOutlineWithoutOne) {
    // The border is changed after construction and makeArrowBkg is called directly, so the
    // negative value reaches the painting code. The key keeps the raw -2, but the picture has the
    // size of the bare arrow, 15 × 15, with the border colour in the middle and a transparent
    // corner.
    auto t = make<VorUITooltip>(100, 50);
    t->style->borderSize = Value(-2);
    auto outline = t->makeArrowBkg();
    ASSERT_TRUE(outline->graphic);
    EXPECT_EQ(outline->graphic->key, "arrowBkg:16777162,-2,-16777216,right");
    const auto& picture = *outline->graphic->bitmap;
    ASSERT_EQ(picture.get_width(), 15);
    ASSERT_EQ(picture.get_height(), 15);
    EXPECT_EQ(picture.getPixel32(7, 7), 0xFF000000u);
    EXPECT_EQ(picture.getPixel32(0, 0) >> 24, 0u);
}

// ---- Styles ----

TEST(TooltipStyleTest, FixingNothingGivesTheBuiltInDefaults) {
    auto s = VorUITooltip::styleFix();
    for (const char* key : {"titleFormat", "bodyFormat"}) {
        SCOPED_TRACE(key);
        auto f = TooltipStyle::fontOf(*s->find(key));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->name, "");
        EXPECT_EQ(f->extension, "");
        EXPECT_EQ(f->file, "");
        EXPECT_FALSE(f->border);
        auto want = make<TextFormat>(std::nullopt, 8.0, 0xFF000000u);
        EXPECT_TRUE(*f->format == *want);
    }
    // Title and body get separate objects, so changing the title's font later doesn't change the
    // body's.
    EXPECT_NE(s->titleFormat.asObject(), s->bodyFormat.asObject());
    for (const char* key : {"titleBorder", "bodyBorder"}) {
        auto b = TooltipStyle::borderOf(*s->find(key));
        ASSERT_TRUE(b) << key;
        EXPECT_EQ(b->style, voruda::text::VorTextBorderStyle::NONE);
        EXPECT_EQ(b->color, 0);
        EXPECT_EQ(b->size, 0);
        EXPECT_EQ(b->quality, 1);
    }
    EXPECT_NE(s->titleBorder.asObject(), s->bodyBorder.asObject());
    for (const char* key : {"titleOffset", "bodyOffset"}) {
        auto p = TooltipStyle::pointOf(*s->find(key));
        ASSERT_TRUE(p) << key;
        EXPECT_EQ(p->x, 0);
        EXPECT_EQ(p->y, 0);
    }
    struct Plain {
        const char* key;
        Value value;
    };
    // The border colour is compared as a signed number: 0xFF000000 is stored as -16777216.
    for (const Plain& p : {Plain{"titleWidth", 100}, Plain{"bodyWidth", 100}, Plain{"background", 0xFFFFCA},
                           Plain{"borderSize", 1}, Plain{"borderColor", int32_t(0xFF000000u)},
                           Plain{"arrow", voruda::addons::ui::VorUIAssets::IMG_TOOLTIP_ARROW},
                           Plain{"autoSizeVertical", true}, Plain{"autoSizeHorizontal", true},
                           Plain{"leftPadding", 0}, Plain{"rightPadding", 0}, Plain{"topPadding", 0},
                           Plain{"bottomPadding", 0}})
        EXPECT_TRUE(*s->find(p.key) == p.value) << p.key << " " << s->find(p.key)->toString();
}

TEST(TooltipStyleTest, NonFiniteNumbersCountAsMissing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    auto builtIn = VorUITooltip::styleFix();
    auto other = VorUITooltip::styleFix();
    // 7 differs from the built-in value of each of these slots, so a result shows whether it came
    // from the default style or from the built-in values.
    for (const char* key : {"titleWidth", "bodyWidth", "borderSize", "background", "borderColor", "leftPadding",
                            "rightPadding", "topPadding", "bottomPadding"})
        *other->find(key) = Value(7);
    for (const char* key : {"titleWidth", "bodyWidth", "borderSize", "background", "borderColor", "leftPadding",
                            "rightPadding", "topPadding", "bottomPadding", "titleOffset", "bodyOffset"}) {
        for (double bad : {nan, inf, -inf}) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(bad));
            // The offset slots hold points, so there the bad number goes into the point's x
            // instead of into the slot itself.
            const bool point = std::string(key).ends_with("Offset");
            // A new style for each call, because styleFix writes into the style it is given and
            // returns it; a reused one would already be repaired.
            auto style = [&] {
                auto s = make<TooltipStyle>();
                *s->find(key) = point ? Value(make<VorPoint>(bad, 0)) : Value(bad);
                return s;
            };
            // Without a default the built-in value; with one, the default's.
            Value fixedAlone = *VorUITooltip::styleFix(style(), nullptr)->find(key);
            Value fromDefault = *VorUITooltip::styleFix(style(), other)->find(key);
            if (point) {
                // Points are compared by identity with a default style, since an x of 0 would look
                // the same from either source.
                EXPECT_EQ(TooltipStyle::pointOf(fixedAlone)->x, 0);
                EXPECT_EQ(TooltipStyle::pointOf(fromDefault), TooltipStyle::pointOf(*other->find(key)));
            } else {
                EXPECT_TRUE(fixedAlone == *builtIn->find(key)) << fixedAlone.toString();
                EXPECT_TRUE(fromDefault == Value(7)) << fromDefault.toString();
            }
        }
    }
}

TEST(TooltipStyleTest, FixingFromADefaultStyle) {
    // borderSize: −3 takes the default's (or 1 without one), 0 stays.
    struct Case {
        Value mine, theirs;
        int want;
    };
    for (const Case& c : {Case{-3, 4, 4}, Case{-3, Value(), 1}, Case{0, 4, 0}, Case{Value(), 6, 6}}) {
        auto s = make<TooltipStyle>();
        s->borderSize = c.mine;
        // A null in the second column means no default style at all, not a default style with an
        // empty border size.
        Ref<TooltipStyle> d;
        if (!c.theirs.isNull()) {
            d = make<TooltipStyle>();
            d->borderSize = c.theirs;
        }
        EXPECT_EQ(VorUITooltip::styleFix(s, d)->borderSize.asInt(), c.want) << c.mine.toString();
    }

    // The style itself comes back, holding the default's very objects where it had none.
    auto d = VorUITooltip::styleFix();
    auto s = make<TooltipStyle>();
    EXPECT_EQ(VorUITooltip::styleFix(s, d), s);
    EXPECT_EQ(s->titleFormat.asObject(), d->titleFormat.asObject());
    EXPECT_EQ(s->titleOffset.asObject(), d->titleOffset.asObject());
    // Sharing has a consequence: a later change to the default's font shows in each style
    // completed from it. cloneStyle gives a copy that is independent.
    TooltipStyle::fontOf(d->titleFormat)->name = "seen";
    EXPECT_EQ(TooltipStyle::fontOf(s->titleFormat)->name, "seen");

    // A title format of size 0 and no name is completed from the default's, keeping its colour.
    auto dd = VorUITooltip::styleFix();
    auto theirs = TooltipStyle::fontOf(dd->titleFormat);
    theirs->name = "sans";
    theirs->file = "fonts/sans.ttf";
    theirs->set_size(12);
    theirs->format->bold = true;
    theirs->border = make<BorderDef>(voruda::text::VorTextBorderStyle::OUTLINE, 0xFF112233, 2);
    // Size 0 counts as missing and is replaced by 12, whereas the colour is set and stays. Bold is
    // unset and comes from the default's format.
    auto own = make<FontDef>("", "", "", make<TextFormat>(std::nullopt, 0.0, 0x00FF00u));
    own->border = nullptr;
    auto ss = make<TooltipStyle>();
    ss->titleFormat = Value(own);
    VorUITooltip::styleFix(ss, dd);
    // A font that is present is completed in place, so whoever holds it sees the filled values.
    EXPECT_EQ(ss->titleFormat.asObject(), own);
    EXPECT_EQ(own->get_size(), 12);
    EXPECT_EQ(own->name, "sans");
    EXPECT_EQ(own->file, "fonts/sans.ttf");
    EXPECT_EQ(own->extension, "");
    EXPECT_EQ(own->format->color, 0x00FF00u);
    EXPECT_EQ(own->format->bold, true);
    ASSERT_TRUE(own->border);
    // The border filled into an existing font is a copy, unlike whole objects missing from the
    // style, which are shared with the default.
    EXPECT_NE(own->border, theirs->border);
    EXPECT_EQ(own->border->color, int32_t(0xFF112233));
}

TEST(TooltipStyleTest, AValueOfTheWrongKindReadsAsMissing) {
    // Registered before the properties are set by name. Reflection can put values into the slots
    // that a typed assignment would be unlikely to, such as text in place of a font.
    voruda::addons::registerToolkitClasses();
    auto s = make<TooltipStyle>();
    Value style(s);
    for (const char* key : {"titleFormat", "bodyBorder", "titleOffset"})
        runtime::Reflect::setProperty(style, key, Value("not an object"));
    // An object of another class is no better than text: a border in a font slot must be replaced
    // by a font.
    runtime::Reflect::setProperty(style, "bodyFormat", Value(make<BorderDef>()));
    runtime::Reflect::setProperty(style, "titleWidth", Value("wide"));
    VorUITooltip::styleFix(s);
    EXPECT_TRUE(TooltipStyle::fontOf(s->titleFormat));
    EXPECT_TRUE(TooltipStyle::fontOf(s->bodyFormat));
    EXPECT_TRUE(TooltipStyle::borderOf(s->bodyBorder));
    EXPECT_TRUE(TooltipStyle::pointOf(s->titleOffset));
    EXPECT_EQ(runtime::Reflect::getProperty(style, "titleWidth").asInt(), 100);
    // An unknown key gives a null pointer, so a result of find may be dereferenced directly only
    // for keys known to exist.
    EXPECT_EQ(s->find("nothing"), nullptr);
}

TEST(TooltipStyleTest, FillingFormatNullsCopiesEveryAttributeItNames) {
    // Each attribute gets a value, the rest of them below, so equality after filling an empty
    // format shows that none was skipped. A new attribute has to be set here as well to be
    // covered.
    auto full = make<TextFormat>("font", 9.0, 0x123456u, true, true, true, "url", "target", "right", 1.0, 2.0, 3.0,
                                 4.0);
    full->letterSpacing = 5;
    full->blockIndent = 6;
    full->kerning = true;
    full->bullet = true;
    full->tabStops = std::vector<double>{10, 20};
    auto empty = make<TextFormat>();
    VorUITooltip::fillFormatNulls(empty, full);
    EXPECT_TRUE(*empty == *full);
    // Set attributes stay.
    auto some = make<TextFormat>("mine", std::nullopt, 0xABCDEFu);
    // False and an empty list are values, not gaps. Only unset attributes, here the size and
    // kerning among others, are taken from the full format.
    some->bullet = false;
    some->tabStops = std::vector<double>{};
    VorUITooltip::fillFormatNulls(some, full);
    EXPECT_EQ(some->font, "mine");
    EXPECT_EQ(some->color, 0xABCDEFu);
    EXPECT_EQ(some->bullet, false);
    EXPECT_EQ(some->tabStops, std::vector<double>{});
    EXPECT_EQ(some->size, 9.0);
    EXPECT_EQ(some->kerning, true);
}

TEST(TooltipStyleTest, ACloneSharesNoObject) {
    auto s = VorUITooltip::styleFix();
    TooltipStyle::pointOf(s->bodyOffset)->set(3, 4);
    s->arrow = Value("other.png");
    auto c = VorUITooltip::cloneStyle(s);
    // Goes through the style's own list of slots, so a slot added to that list is checked too.
    // Objects must be different ones, while plain values must be equal.
    for (const auto& k : TooltipStyle::keys()) {
        const Value &a = (*s).*k.slot, &b = (*c).*k.slot;
        if (a.isObject())
            EXPECT_NE(a.asObject(), b.asObject()) << k.name;
        else
            EXPECT_TRUE(a == b) << k.name;
    }
    EXPECT_EQ(TooltipStyle::pointOf(c->bodyOffset)->y, 4);
    EXPECT_EQ(TooltipStyle::fontOf(c->titleFormat)->get_size(), 8);
    // A missing object stays missing.
    auto partial = make<TooltipStyle>();
    // Text in a font slot is not carried over; the clone has null there. Nor does cloning supply
    // defaults, so the unset background stays null.
    partial->titleFormat = Value("text");
    auto pc = VorUITooltip::cloneStyle(partial);
    EXPECT_TRUE(pc->titleFormat.isNull());
    EXPECT_TRUE(pc->background.isNull());
}

// ---- By name ----

TEST_F(VorUITooltipTest, TheClassesAreReachableByName) {
    voruda::addons::registerToolkitClasses();
    auto find = [](const char* name) {
        const auto* info = runtime::ClassRegistry::find(name);
        EXPECT_NE(info, nullptr) << name;
        return info;
    };
    const auto* tooltipClass = find("voruda.addons.ui.VorUITooltip");
    auto tip = tooltipClass->create({80, 40});
    ASSERT_TRUE(tip);
    Value t(tip);
    auto anchor = make<Anchor>(0, 0, "left", "bottom", "left", "top");
    runtime::Reflect::setProperty(t, "anchor", Value(anchor));
    // Needed to read typed members; the reflective calls keep going through the Value, which
    // refers to the same tooltip.
    auto* typed = dynamic_cast<VorUITooltip*>(tip.get());
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->anchor, anchor);
    EXPECT_EQ(animationOf(*typed), "up");  // the setter ran
    // The key begins with the width and height passed in and takes the rest from the style, in the
    // same order as the background graphic's key.
    EXPECT_EQ(runtime::Reflect::callMethod(t, "getStyleKey", {1, 2, Value(typed->style)}).asString(),
              "1,2,0x00FFFFCA,1,0xFF000000");
    // Only the object is passed, so the omitted arguments have to take their defaults: an empty
    // title and a visible arrow.
    runtime::Reflect::callMethod(t, "show", {Value(target())});
    EXPECT_TRUE(typed->_arrow->visible);
    EXPECT_EQ(typed->_titleText->text, "");
    // A static method is called on the class itself, so the Value wraps the class info rather than
    // an instance.
    auto fixedStyle = runtime::Reflect::callMethod(Value(tooltipClass), "styleFix", {});
    EXPECT_TRUE(fixedStyle.as<TooltipStyle>());

    auto m = find("voruda.addons.ui.VorUITooltipManager")->create({Value(owner)});
    ASSERT_TRUE(m);
    Value mv(m);
    EXPECT_EQ(runtime::Reflect::getProperty(mv, "state").asObject(), owner);
    EXPECT_EQ(runtime::Reflect::getProperty(mv, "delay").asFloat(), 0.1);
    auto* manager2 = dynamic_cast<Manager*>(m.get());
    auto b = button();
    runtime::Reflect::callMethod(mv, "add", {Value(b), Value(record("x"))});
    EXPECT_EQ(manager2->list.size(), 1u);
    runtime::Reflect::callMethod(mv, "showTooltipFor", {Value(b)});  // an omitted switch is true
    EXPECT_TRUE(runtime::Reflect::callMethod(mv, "isVisible").asBool());
    EXPECT_TRUE(runtime::Reflect::callMethod(mv, "doesCurrentTooltipBelongTo", {Value(b)}).asBool());
    runtime::Reflect::callMethod(mv, "stickyTooltipFor", {Value(b)});
    EXPECT_TRUE(manager2->list[0]->sticky);
    runtime::Reflect::setProperty(mv, "showTooltipArrow", false);
    EXPECT_FALSE(manager2->tooltip->_arrow->visible);  // the setter ran
    // A fixed position is an anonymous object with the fields "object" and "anchor", and the
    // manager keeps that very object.
    auto at = runtime::AnonObject::make();
    at->set("object", Value(target(5, 5)));
    at->set("anchor", Value(make<Anchor>(0, 0, "left", "top", "left", "top")));
    runtime::Reflect::setProperty(mv, "fixedPosition", Value(at));
    EXPECT_EQ(manager2->fixedPosition, at);
    // Setting the cameras must reach the tooltip as well, which afterwards holds the same list as
    // the manager.
    runtime::Reflect::setProperty(mv, "cameras", Value(runtime::make<runtime::Array>()));
    EXPECT_TRUE(manager2->tooltip->get_cameras());
    EXPECT_EQ(manager2->tooltip->get_cameras(), manager2->cameras);
    auto entry = runtime::Reflect::getProperty(mv, "list").asArray();
    ASSERT_TRUE(entry);
    EXPECT_EQ(runtime::Reflect::getProperty(entry->get(0), "count").asFloat(), 0);
    manager2->destroy();

    auto style = find("voruda.addons.ui.TooltipStyle")->create({});
    // Each slot in the style's list must also be reachable as a reflected field, so a new slot has
    // to be added in both places.
    for (const auto& k : TooltipStyle::keys())
        EXPECT_TRUE(runtime::Reflect::hasField(Value(style), std::string(k.name))) << k.name;
    auto e = find("voruda.addons.ui.VorUITooltipEntry")->create({Value(b), Value(record())});
    EXPECT_EQ(runtime::Reflect::getProperty(Value(e), "btn").asObject(), b);
}

}  // namespace
