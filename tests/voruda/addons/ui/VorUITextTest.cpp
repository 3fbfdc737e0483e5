#include "voruda/addons/ui/VorUIText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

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

// The resize as the plain algorithm states it: the picture made at every font-size step, then
// width and height set again and the picture brought up to date.
void stepByStepResize(VorUIText& t, double w, double h) {
    const auto pictureHeight = [&] { return t.graphic && t.graphic->bitmap ? t.graphic->bitmap->get_height() : 0; };
    if (t.minimumHeight > h) h = t.minimumHeight;
    const int32_t d = t.get_height() > h ? -1 : 1;
    t.set_width(w);
    t.set_height(h);
    t.textField->set_width(t.get_width());
    const int32_t s0 = t.get_size();
    const int32_t l0 = t.textField->get_numLines();
    double gap = t.height - pictureHeight();
    int32_t n = 0;
    bool keptSize = false;
    while (gap * d > 0 && n < 999) {
        ++n;
        if (t.get_size() + d < 1) {
            keptSize = true;
            break;
        }
        t.set_size(t.get_size() + d);
        if (d > 0 && t.textField->get_numLines() > l0) {
            t.set_size(t.get_size() - d);
            break;
        }
        t._regen = true;
        t.calcFrame(true);
        gap = h - pictureHeight();
    }
    if (n >= 999 || keptSize) t.set_size(s0);
    t.set_width(w);
    t.set_height(h);
    t._regen = true;
    t.calcFrame(true);
}

// Size, font size, frame, picture and pixels of the resized text against the plain algorithm's.
void expectResizedAlike(const VorUIText& got, const VorUIText& want) {
    EXPECT_EQ(got.get_size(), want.get_size());
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.frameWidth, want.frameWidth);
    EXPECT_EQ(got.frameHeight, want.frameHeight);
    EXPECT_EQ(got.textField->get_width(), want.textField->get_width());
    ASSERT_TRUE(got.graphic && got.graphic->bitmap);
    ASSERT_TRUE(want.graphic && want.graphic->bitmap);
    const auto& a = *got.graphic->bitmap;
    const auto& b = *want.graphic->bitmap;
    ASSERT_EQ(a.get_width(), b.get_width());
    ASSERT_EQ(a.get_height(), b.get_height());
    int32_t differ = 0;
    for (int32_t y = 0; y < a.get_height(); ++y)
        for (int32_t x = 0; x < a.get_width(); ++x) differ += a.getPixel32(x, y) != b.getPixel32(x, y);
    EXPECT_EQ(differ, 0) << "pixels that differ";
}

}  // namespace

// A text sized to its box ends at the width and height asked for, with the font size, picture
// and pixels that making the picture at every step gives.
TEST_F(VorUITextTest, AResizeEndsAtTheSizeAskedFor) {
    struct Case {
        std::string text;
        double fieldWidth;
        int32_t size;
        std::vector<std::pair<double, double>> boxes;
    };
    const Case cases[] = {
        {"Auto sized", 0, 8, {{120, 20}, {120, 10}}},
        {"W", 0, 8, {{30, 33}}},
        {"Ask", 80, 8, {{60, 30}, {90, 12}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto t = make<VorUIText>(0, 0, c.fieldWidth, c.text, c.size);
        auto plain = make<VorUIText>(0, 0, c.fieldWidth, c.text, c.size);
        for (const auto& [w, h] : c.boxes) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            t->resize(w, h);
            stepByStepResize(*plain, w, h);
            EXPECT_EQ(t->get_width(), w);
            EXPECT_EQ(t->get_height(), h);
            expectResizedAlike(*t, *plain);
        }
    }
}

// The resize measures each step's picture instead of making it: after random resizes of
// random texts, it matches the plain algorithm in everything it leaves.
TEST_F(VorUITextTest, ResizesMatchTheStepByStepResize) {
    const std::vector<std::string> texts = {"", "W", "Ask", "Auto sized", "one two three", "Hello, world"};
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
        for (int32_t round = 0; round < 10 && !HasFailure(); ++round) {
            const std::string& text = texts[static_cast<std::size_t>(below(int32_t(texts.size())))];
            const double fieldWidth = below(3) == 0 ? 0 : 20 + below(181);
            const int32_t size = 1 + below(14);
            const double least = below(3) == 0 ? 1 + below(30) : 1;
            const bool outlined = below(4) == 0;
            auto t = make<VorUIText>(0, 0, fieldWidth, text, size);
            auto plain = make<VorUIText>(0, 0, fieldWidth, text, size);
            for (auto* each : {t.get(), plain.get()}) {
                each->set_minimumHeight(least);
                if (outlined) each->setBorderStyle(voruda::text::VorTextBorderStyle::OUTLINE, voruda::util::VorColor(0xFF000000u), 1, 1);
            }
            for (int32_t k = 1 + below(3); k > 0 && !HasFailure(); --k) {
                const double w = 1 + below(200), h = below(41);
                SCOPED_TRACE("\"" + text + "\" field " + std::to_string(fieldWidth) + " size " + std::to_string(size) +
                             " least " + std::to_string(least) + (outlined ? " outlined" : "") + ", resized to " +
                             std::to_string(w) + " x " + std::to_string(h));
                t->resize(w, h);
                stepByStepResize(*plain, w, h);
                expectResizedAlike(*t, *plain);
            }
        }
    }
}
