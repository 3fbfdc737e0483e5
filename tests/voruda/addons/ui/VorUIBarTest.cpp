/*
 * Checks a progress bar widget whose two images, one for the empty and one for the filled part,
 * are drawn from a style object. Most tests make a bar, give it a style and read the cache key of
 * the graphic behind each image, because that key spells out the size, colours and border that
 * were drawn. Applying the style, resizing and cloning all lead to these images, while the value
 * only decides how wide a part of the filled one is shown. The remaining tests cover the widget
 * interfaces, access by name and the drawing mode that works on pixels.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/IVorBasic.h"
#include "voruda/IVorSprite.h"
#include "voruda/VorG.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/BarStyle.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/interfaces/IHasParams.h"
#include "voruda/addons/ui/interfaces/IResizable.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/math/VorRect.h"

using runtime::make;
using runtime::Ref;
using runtime::Reflect;
using runtime::Value;
using voruda::addons::ui::BarStyle;
using voruda::addons::ui::VorUIBar;
using voruda::util::VorColor;

namespace {

// Colours travel through Value as signed 32-bit numbers, so an opaque colour turns negative:
// 0xFF00FF00 becomes -16711936 with the same bits.
Value vorUIBarColor(uint32_t argb) { return Value(static_cast<int32_t>(argb)); }

// Returns the cache key of the graphic the frames were cut from. A missing link on the way, be it
// frames, graphic or key, gives "(none)", so a comparison fails with readable text instead of a
// null access.
std::string vorUIBarKey(const Ref<voruda::graphics::frames::VorFramesCollection>& frames) {
    auto parent = frames ? frames->get_parent() : nullptr;
    return parent && parent->key ? *parent->key : std::string("(none)");
}

// A style with what the test sets; no pictures ("") unless the test says otherwise.
Ref<BarStyle> vorUIBarStyle() {
    auto s = make<BarStyle>();
    s->filledImgSrc = "";
    return s;
}

// A default bar styled black and green, without border or pictures.
Ref<VorUIBar> vorUIBarGreen() {
    auto bar = make<VorUIBar>();
    auto style = vorUIBarStyle();
    style->filledColor = VorColor(0xFF00FF00u);
    bar->set_style(style);
    return bar;
}

// Adds nothing to the button fixture; the name only groups the tests.
class VorUIBarTest : public testsupport::ToolkitButtonFixture {};

TEST_F(VorUIBarTest, TheStyleDecidesBothImages) {
    const VorColor red(0xFFFF0000u), blue(0xFF0000FFu), green(0xFF00FF00u), white(0xFFFFFFFFu);
    // The key of a gradient at the default bar size of 100 by 10. Neither chunk size nor rotation
    // is set in the case that first uses it, so 1 and 180 are the defaults.
    const std::string gradientRB = "Gradient:100x10,colors:[0xFFFF0000,0xFF0000FF,],chunkSize: 1,rotation: 180";
    struct Case {
        const char* what;
        std::function<void(BarStyle&)> set;
        std::string empty;
        std::string filled;
    };
    // The cases fix which field wins. For the filled image a picture comes before filledColors,
    // and filledColors before filledColor. When filledColors are used, the empty side becomes a
    // gradient as well, from emptyColors or from black alone.
    const std::vector<Case> cases = {
        {"only filledColor", [&](BarStyle& s) { s.filledColor = green; }, "empty: 100x10:0xFF000000",
         "filled: 100x10:0xFF00FF00"},
        {"with borderColor",
         [&](BarStyle& s) {
             s.filledColor = green;
             s.borderColor = white;
         },
         "empty: 100x10:0xFF000000,border: 0xFFFFFFFF", "filled: 100x10:0xFF00FF00,border: 0xFFFFFFFF"},
        {"filledColors alone", [&](BarStyle& s) { s.filledColors = std::vector<VorColor>{red, blue}; },
         "Gradient:100x10,colors:[0xFF000000,],chunkSize: 1,rotation: 180", gradientRB},
        {"colour and colours",
         [&](BarStyle& s) {
             s.filledColor = green;
             s.filledColors = std::vector<VorColor>{red, blue};
             s.emptyColors = std::vector<VorColor>{blue};
             s.chunkSize = 2;
             s.gradRotation = 90;
         },
         "Gradient:100x10,colors:[0xFF0000FF,],chunkSize: 2,rotation: 90",
         "Gradient:100x10,colors:[0xFFFF0000,0xFF0000FF,],chunkSize: 2,rotation: 90"},
        {"a picture wins",
         [&](BarStyle& s) {
             s.filledColor = green;
             s.filledColors = std::vector<VorColor>{red, blue};
             s.filledImgSrc = "case.png";
         },
         "empty: 100x10:0xFF000000", "case.png"},
        {"an absent filledImgSrc",
         [&](BarStyle& s) {
             s.filledColor = green;
             s.borderColor = white;
             s.filledColors = std::vector<VorColor>{red, blue};
             // reset makes the field absent, which is not the same as the value the helper sets:
             // the border and filledColors then play no part and only the plain filledColor is
             // drawn.
             s.filledImgSrc.reset();
         },
         "empty: 100x10:0xFF000000", "filled: 100x10:0xFF00FF00"},
        {"emptyImgSrc empty",
         [&](BarStyle& s) {
             s.emptyColor = VorColor(0xFF333333u);
             s.emptyImgSrc = "";
             s.filledImgSrc = "one.png";
         },
         "empty: 100x10:0xFF333333", "one.png"},
        {"both pictures",
         [&](BarStyle& s) {
             s.emptyImgSrc = "case.png";
             s.filledImgSrc = "one.png";
         },
         "case.png", "one.png"},
        {"a missing picture", [&](BarStyle& s) { s.filledImgSrc = "missing.png"; }, "empty: 100x10:0xFF000000",
         "filled: 100x10:0xFFFF0000"},
        {"nothing asked", [](BarStyle&) {}, "empty: 100x10:0xFF005100", "filled: 100x10:0xFF00F400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bar for each case, so that images of the case before cannot pass for the result of
        // this one.
        auto bar = make<VorUIBar>();
        auto style = vorUIBarStyle();
        c.set(*style);
        EXPECT_EQ(bar->set_style(style), style);
        EXPECT_EQ(bar->style, style);
        EXPECT_EQ(vorUIBarKey(bar->frames), c.empty);
        EXPECT_EQ(vorUIBarKey(bar->frontFrames), c.filled);
        EXPECT_EQ(bar->barWidth, 100);
        EXPECT_EQ(bar->barHeight, 10);
    }

    // A chunk size of 0 is drawn as 1.
    auto zero = vorUIBarStyle();
    zero->filledColors = std::vector<VorColor>{red, blue};
    zero->gradRotation = 90;
    zero->chunkSize = 0;
    auto one = vorUIBarStyle();
    one->filledColors = zero->filledColors;
    one->gradRotation = 90;
    auto a = make<VorUIBar>();
    a->set_style(zero);
    auto b = make<VorUIBar>();
    b->set_style(one);
    // The key records the chunk size as it was given, so 0 and 1 make two separate graphics, and
    // only their pixels can show that they were drawn alike.
    EXPECT_NE(vorUIBarKey(a->frontFrames), vorUIBarKey(b->frontFrames));
    auto pa = a->frontFrames->get_parent()->bitmap, pb = b->frontFrames->get_parent()->bitmap;
    for (int y = 0; y < 10; ++y) EXPECT_EQ(pa->getPixel32(5, y), pb->getPixel32(5, y)) << y;
    // Guards the comparison above: at 90 degrees the colours run down the bar, so the top and
    // bottom pixels must differ. Two flat fills would have matched as well.
    EXPECT_NE(pb->getPixel32(5, 0), pb->getPixel32(5, 9));
}

TEST_F(VorUIBarTest, ResizeRebuildsAtTheNewSizeAndKeepsTheValue) {
    auto bar = vorUIBarGreen();
    auto style = bar->style;
    bar->set_value(40);
    // Fractions are cut off, giving 120 by 12. One percent is then 120 / 100 = 1.2 pixels, and a
    // value of 40 fills 40 * 1.2 = 48.
    bar->resize(120.7, 12.2);
    EXPECT_EQ(bar->barWidth, 120);
    EXPECT_EQ(bar->barHeight, 12);
    EXPECT_EQ(bar->value, 40);
    EXPECT_EQ(bar->pxPerPercent, 1.2);
    EXPECT_EQ(vorUIBarKey(bar->frames), "empty: 120x12:0xFF000000");
    EXPECT_EQ(bar->_filledVorRect->width, 48);
    // The visible part is held twice, in the fill rectangle and in the frame that is drawn, and a
    // resize has to update both.
    EXPECT_EQ(bar->_frontFrame->frame->width, 48);

    // Re-applying an unchanged style finds its images in the cache.
    auto images = voruda::VorG::bitmap->size();
    auto empty = bar->frames->get_parent();
    bar->set_style(style);
    EXPECT_EQ(voruda::VorG::bitmap->size(), images);
    EXPECT_EQ(bar->frames->get_parent(), empty);

    // Without a style: the size, the range and the value only.
    auto plain = make<VorUIBar>();
    plain->set_value(50);
    // With no style there is nothing to draw again: the image keeps its key for 100 by 10, while
    // the fill follows the new width, 50 percent of 60 being 30.
    plain->resize(60, 5);
    EXPECT_EQ(plain->barWidth, 60);
    EXPECT_EQ(plain->barHeight, 5);
    EXPECT_EQ(vorUIBarKey(plain->frames), "empty: 100x10:0xFF005100");
    EXPECT_EQ(plain->_filledVorRect->width, 30);
    EXPECT_EQ(plain->value, 50);
}

TEST_F(VorUIBarTest, CloneSharesTheStyleAndNothingOfTheWidget) {
    // The tracked object is made once and shared by both rounds. Its own hp stays 30, so a clone
    // value of 20 shows that the value came from the bar.
    auto parent = runtime::AnonObject::make();
    parent->set("hp", Value(30));
    for (bool border : {true, false}) {
        // Sets everything a clone could pick up, with values that differ from the defaults, so
        // that the checks below can tell a copied field from a fresh one.
        SCOPED_TRACE(border ? "border" : "no border");
        auto bar = make<VorUIBar>(7, 8, voruda::ui::VorBarFillDirection::RIGHT_TO_LEFT, 100, 10, Value(parent), "hp",
                                  0, 50);
        auto style = vorUIBarStyle();
        style->filledColor = VorColor(0xFF00FF00u);
        if (border) style->borderColor = VorColor(0xFFFFFFFFu);
        bar->set_style(style);
        bar->name = "health";
        bar->set_params(runtime::Array::make({Value(1)}));
        bar->setCallbacks(runtime::Function::make([](const runtime::Values&) { return Value(); }), nullptr, true);
        bar->set_numDivisions(4);
        bar->set_value(20);

        // clone returns a more general type, so the cast also proves that the copy is a bar of the
        // same class.
        auto copy = std::dynamic_pointer_cast<VorUIBar>(bar->clone());
        ASSERT_TRUE(copy);
        // With a border the copy measures 98 by 8, two less each way than the 100 by 10 original,
        // and its empty image is made at that smaller size.
        EXPECT_EQ(copy->barWidth, border ? 98 : 100);
        EXPECT_EQ(copy->barHeight, border ? 8 : 10);
        EXPECT_EQ(copy->style, style);
        EXPECT_EQ(copy->x, 7);
        EXPECT_EQ(copy->y, 8);
        EXPECT_EQ(copy->fillDirection, voruda::ui::VorBarFillDirection::RIGHT_TO_LEFT);
        EXPECT_EQ(copy->parent, Value(parent));
        EXPECT_EQ(copy->parentVariable, "hp");
        EXPECT_EQ(copy->max, 50);
        EXPECT_EQ(copy->value, 20);
        // From here on the copy must have its own defaults: no name, parameters or callback, no
        // removal when empty, and 100 divisions in place of the 4 set above.
        EXPECT_EQ(copy->name, "");
        EXPECT_FALSE(copy->params);
        EXPECT_FALSE(copy->emptyCallback);
        EXPECT_FALSE(copy->killOnEmpty);
        EXPECT_EQ(copy->numDivisions, 100);
        EXPECT_EQ(vorUIBarKey(copy->frames), border ? "empty: 98x8:0xFF000000,border: 0xFFFFFFFF"
                                                    : "empty: 100x10:0xFF000000");
    }
}

TEST_F(VorUIBarTest, AWidgetThatReportsNothing) {
    auto bar = make<VorUIBar>();
    EXPECT_FALSE(bar->broadcastToVorUI);
    EXPECT_FALSE(bar->get_broadcastToVorUI());
    EXPECT_EQ(bar->get_name(), "");
    EXPECT_FALSE(bar->params);
    auto params = runtime::Array::make({Value("a")});
    EXPECT_EQ(bar->set_params(params), params);
    EXPECT_EQ(bar->get_params(), params);
    // Held as the plain base type, so that each interface below has to be found at run time, the
    // way code that knows only an object looks for it.
    Ref<runtime::Object> object = bar;
    EXPECT_TRUE(std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IVorUIWidget>(object));
    EXPECT_TRUE(std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IHasParams>(object));
    auto resizable = std::dynamic_pointer_cast<voruda::addons::ui::interfaces::IResizable>(object);
    ASSERT_TRUE(resizable);
    EXPECT_TRUE(std::dynamic_pointer_cast<voruda::IVorSprite>(object));
    EXPECT_TRUE(std::dynamic_pointer_cast<voruda::IVorBasic>(object));
    // Called through the interface to show that it reaches the bar's own resize.
    resizable->resize(40, 4);
    EXPECT_EQ(bar->barWidth, 40);
    EXPECT_EQ(resizable->get_width(), 40);
    // The bar is put into the running state and stepped once, since an event would be reported
    // from there; the state's list must stay empty.
    add(bar);
    step();
    EXPECT_TRUE(state->events.empty());
}

TEST_F(VorUIBarTest, ReachedByName) {
    voruda::addons::registerToolkitClasses();
    const auto* barClass = runtime::ClassRegistry::find("voruda.addons.ui.VorUIBar");
    const auto* styleClass = runtime::ClassRegistry::find("voruda.addons.ui.BarStyle");
    ASSERT_TRUE(barClass && styleClass);

    // The style with its nine fields in order, absent ones staying absent.
    auto madeStyle = std::dynamic_pointer_cast<BarStyle>(
        styleClass->create({vorUIBarColor(0xFFFFFFFFu), Value(), vorUIBarColor(0xFF00FF00u), Value(), Value(), Value(3), Value(),
                            Value(""), Value()}));
    ASSERT_TRUE(madeStyle);
    EXPECT_EQ(madeStyle->borderColor, VorColor(0xFFFFFFFFu));
    EXPECT_FALSE(madeStyle->emptyColor);
    EXPECT_EQ(madeStyle->chunkSize, 3);
    EXPECT_EQ(madeStyle->emptyImgSrc, "");
    EXPECT_FALSE(madeStyle->filledImgSrc);
    Value s(madeStyle);
    // filledImgSrc has to be present before the style is applied, or filledColors and the border
    // would be ignored.
    Reflect::setProperty(s, "filledImgSrc", Value(""));
    Reflect::setProperty(s, "filledColors", Value(runtime::Array::make({vorUIBarColor(0xFFFF0000u), vorUIBarColor(0xFF0000FFu)})));
    EXPECT_EQ(madeStyle->filledImgSrc, "");
    ASSERT_TRUE(madeStyle->filledColors);
    EXPECT_EQ(madeStyle->filledColors->size(), 2u);
    EXPECT_EQ(Reflect::getProperty(s, "emptyColors"), Value());
    EXPECT_EQ(Reflect::getProperty(s, "filledColor"), Value(int32_t(0xFF00FF00)));

    // The fill direction is given by its name as text. The range is left out, and the maximum is
    // then 100.
    auto made = barClass->create({Value(1), Value(2), Value("TOP_TO_BOTTOM"), Value(20), Value(50)});
    auto bar = std::dynamic_pointer_cast<VorUIBar>(made);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->fillDirection, voruda::ui::VorBarFillDirection::TOP_TO_BOTTOM);
    EXPECT_EQ(bar->barHeight, 50);
    EXPECT_EQ(bar->max, 100);
    Value b(bar);
    Reflect::setProperty(b, "style", s);  // through set_style: the images follow
    EXPECT_EQ(bar->style, madeStyle);
    // Pieces from all the steps meet in this key: the bar's 20 by 50, the chunk size 3 from the
    // constructor, the default rotation 180 and the white border.
    EXPECT_EQ(vorUIBarKey(bar->frames),
              "Gradient:20x50,colors:[0xFF000000,],chunkSize: 3,rotation: 180,border: 0xFFFFFFFF");
    auto params = runtime::Array::make({Value(2)});
    Reflect::setProperty(b, "params", Value(params));
    EXPECT_EQ(bar->params, params);
    Reflect::setProperty(b, "value", Value(30));
    // With a range of 0 to 100 the percentage equals the value, 30.
    EXPECT_EQ(Reflect::getProperty(b, "percent"), Value(30));
    EXPECT_EQ(Reflect::getProperty(b, "value"), Value(30));
    EXPECT_EQ(Reflect::getProperty(b, "frontFrames"), Value(bar->frontFrames));
    // The name backFrames stands for the bar's ordinary frames, the image of the empty part.
    EXPECT_EQ(Reflect::getProperty(b, "backFrames"), Value(bar->frames));
    EXPECT_EQ(Reflect::getProperty(b, "broadcastToVorUI"), Value(false));
    Reflect::callMethod(b, "resize", {Value(30), Value(40)});
    EXPECT_EQ(bar->barWidth, 30);
    auto copy = Reflect::callMethod(b, "clone").as<VorUIBar>();
    ASSERT_TRUE(copy);
    // The style has a border, so the clone of the 30-pixel bar is again two narrower, 28.
    EXPECT_EQ(copy->barWidth, 28);
    EXPECT_EQ(copy->style, madeStyle);
}

TEST_F(VorUIBarTest, ResizeInBlittingModeMakesNewPixels) {
    // Both switches are set before the bar is made, so that it is built for this mode from the
    // start.
    voruda::VorG::renderBlit = true;
    voruda::VorG::renderTile = false;
    auto bar = vorUIBarGreen();
    bar->set_value(50);
    bar->resize(60, 6);
    auto pixels = bar->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->get_width(), 60);
    EXPECT_EQ(pixels->get_height(), 6);
    // Half of 60 is 30 pixels, so 29 is the last green column and 30 the first black one. Row 3
    // lies inside the 6-pixel height.
    EXPECT_EQ(pixels->getPixel32(29, 3), 0xFF00FF00u);
    EXPECT_EQ(pixels->getPixel32(30, 3), 0xFF000000u);
}

}  // namespace
