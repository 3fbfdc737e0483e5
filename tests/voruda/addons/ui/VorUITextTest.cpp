#include "voruda/addons/ui/VorUIText.h"

#include <gtest/gtest.h>

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitButtonFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/graphics/VorGraphic.h"

using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::VorUIText;

namespace {

class VorUITextTest : public testsupport::ToolkitButtonFixture {
protected:
    static double picture(const VorUIText& t) {
        const_cast<VorUIText&>(t).regenGraphic();
        return t.graphic->bitmap->get_height();
    }
    // The picture height of a plain text of that size, measured by the text field itself.
    static double heightAt(const std::string& text, int32_t size) {
        auto t = make<VorUIText>(0, 0, 0, text, size);
        return picture(*t);
    }
};

TEST_F(VorUITextTest, MinimumHeightAndResizeFitTheFontToTheHeight) {
    auto t = make<VorUIText>(0, 0, 0, std::string("Ask"), 8);
    EXPECT_EQ(t->minimumHeight, 1);
    EXPECT_EQ(t->set_minimumHeight(0.5), 1);
    EXPECT_TRUE(t->broadcastToVorUI);

    // The height it has: no size change.
    const double own = picture(*t);
    t->resize(t->get_width(), own);
    EXPECT_EQ(t->get_size(), 8);

    // Much taller: grows until the picture reaches the height (one line stays one line).
    t->resize(400, 60);
    const int32_t grown = t->get_size();
    EXPECT_GT(grown, 8);
    EXPECT_EQ(t->textField->get_numLines(), 1);
    EXPECT_GE(heightAt("Ask", grown), 60 - 0.0) << "stops once the picture is tall enough";
    EXPECT_LT(heightAt("Ask", grown - 1), 60);

    // Shrinking back.
    t->resize(400, heightAt("Ask", 10));
    EXPECT_EQ(t->get_size(), 10);

    // A height that even size 1 cannot meet: the size stays as it was.
    auto small = make<VorUIText>(0, 0, 0, std::string("Ask"), 6);
    small->resize(100, 1);
    EXPECT_EQ(small->get_size(), 6);
}

TEST_F(VorUITextTest, AWrappingTextGrowsOnlyWhileItKeepsItsLines) {
    // Grows until one more step would wrap, keeping the last size that did not.
    auto t = make<VorUIText>(0, 0, 60, std::string("one two"), 8);
    const int32_t lines = t->textField->get_numLines();
    t->resize(60, 200);
    EXPECT_EQ(t->textField->get_numLines(), lines);
    auto bigger = make<VorUIText>(0, 0, 60, std::string("one two"), t->get_size() + 1);
    EXPECT_GT(bigger->textField->get_numLines(), lines);
}

TEST_F(VorUITextTest, CloneCopiesSizeFormatBorderAndText) {
    auto t = make<VorUIText>(5, 6, 80, std::string("Hello"), 8);
    t->setFormat(std::nullopt, 12, voruda::util::VorColor(0xFF336699u), std::string("center"));
    t->set_borderStyle(voruda::text::VorTextBorderStyle::OUTLINE);
    t->set_borderColor(voruda::util::VorColor(0xFF000000u));
    t->set_borderSize(2);
    t->name = "n";
    t->params = runtime::Array::make();
    auto c = std::dynamic_pointer_cast<VorUIText>(t->clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text, "Hello");
    EXPECT_EQ(c->get_size(), 12);
    EXPECT_EQ(c->color, t->color);
    EXPECT_EQ(c->get_alignment(), t->get_alignment());
    EXPECT_EQ(c->borderStyle, voruda::text::VorTextBorderStyle::OUTLINE);
    EXPECT_EQ(c->borderSize, 2);
    EXPECT_EQ(c->name, "");
    EXPECT_EQ(c->params, nullptr);
    EXPECT_EQ(c->x, 0);

    // By name, with its six arguments.
    voruda::addons::registerToolkitClasses();
    Value made = runtime::ClassRegistry::find("voruda.addons.ui.VorUIText")
                     ->create({Value(1), Value(2), Value(50), Value("Hi"), Value(10), Value(true)});
    ASSERT_TRUE(made.as<VorUIText>());
    EXPECT_EQ(made.as<VorUIText>()->get_size(), 10);
    runtime::Reflect::setProperty(made, "minimumHeight", Value(0.25));
    EXPECT_EQ(made.as<VorUIText>()->minimumHeight, 1);
}

}  // namespace
