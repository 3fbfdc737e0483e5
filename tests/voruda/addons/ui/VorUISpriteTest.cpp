/*
 * Exercises how a toolkit sprite rescales its picture: which size it ends up with under a ratio,
 * which image it scales from, and which point stays fixed. The fixture's library supplies two 40 ×
 * 40 pictures, and the sprite helper registers what it makes so that TearDown can destroy it. The
 * source key is remembered at load time, and resize starts from that key, so the ratio, axis and
 * resize point have to be set before resize is called. The rounding modes are checked on their own
 * at the end.
 */
#include "voruda/addons/ui/VorUISprite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Reflect.h"
#include "tests/voruda/addons/ui/ToolkitImageFixture.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/addons/ui/Rounding.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/math/VorPoint.h"

using platform::display::BitmapData;
using runtime::make;
using runtime::Ref;
using runtime::Value;
using voruda::addons::ui::Rounding;
using voruda::addons::ui::VorUISprite;
using voruda::math::VorPoint;

namespace {

constexpr const char* kPicture = "assets/gfx/picture.png";

// Records what reaches its resize and its ratio setter.
class RecordingUISprite : public VorUISprite {
    RUNTIME_CLASS(RecordingUISprite)

public:
    // Only notes the request and does not call the base, so the graphic of a recording sprite is
    // never rescaled.
    void resize(double w, double h) override { resized.emplace_back(w, h); }
    // Notes the value and still forwards it, so the ratio takes effect as in the base class.
    double set_resize_ratio(double value) override {
        ratios.push_back(value);
        return VorUISprite::set_resize_ratio(value);
    }
    std::vector<std::pair<double, double>> resized;
    std::vector<double> ratios;
};

runtime::ClassInfo& RecordingUISprite::staticClassInfo() {
    static runtime::ClassInfo info("tests.RecordingUISprite", &VorUISprite::staticClassInfo());
    return info;
}

class VorUISpriteTest : public testsupport::ToolkitImageFixture {
protected:
    void SetUp() override {
        ToolkitImageFixture::SetUp();
        // The same picture is stored under two folders, so that a test can tell the path a sprite
        // was loaded from apart from the default image folder.
        library->images[kPicture] = make<BitmapData>(40, 40, true, 0xFF336699u);
        library->images["assets/images/picture.png"] = make<BitmapData>(40, 40, true, 0xFF336699u);
    }
    void TearDown() override {
        // Sprites go before the fixture's own TearDown, while what it set up is still there. A
        // test may already have destroyed one of them, so destroy has to bear being repeated.
        for (auto& s : sprites) s->destroy();
        sprites.clear();
        ToolkitImageFixture::TearDown();
    }
    // S needs a constructor taking x, y and graphic, and must derive from VorUISprite to fit in
    // the list.
    template <class S = VorUISprite>
    Ref<S> sprite(const Value& graphic = Value(kPicture), double x = 0, double y = 0) {
        auto s = make<S>(x, y, graphic);
        sprites.push_back(s);
        return s;
    }
    std::vector<Ref<VorUISprite>> sprites;
};

TEST_F(VorUISpriteTest, TheRatioDecidesTheSizeAskedFor) {
    struct Case {
        double ratio;
        int32_t axis;
        double w, h;
    };
    // The axis names the side that is recomputed from the other: ratio 2 on Y gives 100 / 2 = 50
    // high, on X 50 wide. An unlisted axis such as 7 acts like X. A ratio of 1.00005 leaves the
    // square as asked, and 0 means no ratio is applied, so nothing is divided by it.
    const Case cases[] = {
        {2, VorUISprite::RESIZE_RATIO_Y, 100, 50},
        {2, VorUISprite::RESIZE_RATIO_X, 50, 100},
        {2, 7, 50, 100},
        {1.00005, VorUISprite::RESIZE_RATIO_Y, 100, 100},
        {0, VorUISprite::RESIZE_RATIO_Y, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + " axis " + std::to_string(c.axis));
        auto s = sprite();
        EXPECT_EQ(s->_originalKey, kPicture);
        s->set_resize_ratio(c.ratio);
        s->resize_ratio_axis = c.axis;
        s->resize(100, 100);
        EXPECT_EQ(s->get_width(), c.w);
        EXPECT_EQ(s->get_height(), c.h);
        // The scaled copy is not the source the next resize scales.
        EXPECT_EQ(s->_originalKey, kPicture);
    }
}

TEST_F(VorUISpriteTest, TheOriginalKeyIsTheAssetKeyElseTheCacheKey) {
    EXPECT_EQ(sprite()->_originalKey, kPicture);
    // This graphic has no asset behind it, only the cache key it was given. A sprite with no
    // graphic ends up with an empty key instead.
    auto made = voruda::graphics::VorGraphic::fromBitmapData(make<BitmapData>(4, 4), false, "made");
    EXPECT_EQ(sprite(Value(made))->_originalKey, "made");
    EXPECT_EQ(sprite(Value())->_originalKey, "");
}

TEST_F(VorUISpriteTest, TheResizePointStaysInPlace) {
    const std::pair<double, double> points[] = {{0, 0}, {0.5, 0.5}, {1, 1}};
    for (const auto& [px, py] : points) {
        SCOPED_TRACE(std::to_string(px));
        auto s = sprite(Value(kPicture), 100, 100);
        auto given = make<VorPoint>(px, py);
        s->set_resize_point(given);
        EXPECT_NE(s->resize_point, given);  // a copy
        // The 40 × 40 picture grows by 60 and 20, and the position moves back by the point's share
        // of that. With (0.5, 0.5) the sprite goes from (100, 100) to (70, 90), and with (0, 0) it
        // stays.
        s->resize(100, 60);
        EXPECT_EQ(s->x, 100 - px * 60);
        EXPECT_EQ(s->y, 100 - py * 20);
    }
    auto s = sprite();
    s->set_resize_point(make<VorPoint>(0.5, 0.25));
    // Null does not clear the point: the setter keeps the earlier one and returns it.
    auto kept = s->set_resize_point(nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, 0.5);
    EXPECT_EQ(kept->y, 0.25);
}

TEST_F(VorUISpriteTest, ImagesOutsideTheImageFolderRescaleToo) {
    // resize scales the image at the path it was loaded from, not one looked up again under
    // "assets/gfx/".
    auto s = sprite(Value("assets/images/picture.png"), 10, 10);
    auto graphic = s->graphic;
    s->set_resize_point(make<VorPoint>(1, 1));
    // The picture grows from 40 to 80, and with the point at its far corner x drops by the full
    // 40, from 10 to -30.
    s->resize(80, 80);
    EXPECT_NE(s->graphic, graphic);
    EXPECT_EQ(s->get_width(), 80);
    EXPECT_EQ(s->x, 10 - 40);
    auto none = sprite(Value());
    // With no picture to scale, resize must return without a graphic being made.
    none->resize(80, 80);
    EXPECT_EQ(none->get_width(), 0);
}

TEST_F(VorUISpriteTest, LoadGraphicAtScaleReachesTheSubclassResize) {
    auto s = sprite<RecordingUISprite>(Value());
    // The key has to be stored before resize runs, since resize scales from it. The recorder also
    // proves the call is virtual and made once.
    s->loadGraphicAtScale(kPicture, 10, 20);
    EXPECT_EQ(s->_originalKey, kPicture);
    ASSERT_EQ(s->resized.size(), 1u);
    EXPECT_EQ(s->resized[0], std::make_pair(10.0, 20.0));
}

TEST_F(VorUISpriteTest, DestroyLetsTheOwnerGoAndRecycleMarks) {
    auto s = sprite();
    s->ptr_owner = Value(make<VorPoint>());
    s->recycle(Value(1));
    EXPECT_TRUE(s->recycled);
    s->destroy();
    EXPECT_TRUE(s->ptr_owner.isNull());
    s->destroy();
}

TEST_F(VorUISpriteTest, RatioAndPointWrittenByNameRunTheirSetters) {
    // The registry is global, so it is emptied before registering and again at the end, which
    // keeps these classes out of later tests.
    runtime::ClassRegistry::reset();
    voruda::addons::registerToolkitClasses();
    auto s = sprite<RecordingUISprite>();
    runtime::Reflect::setProperty(Value(s), "resize_ratio", Value(1.5));
    // Exactly one entry means the write by name went through the overridden setter and did not
    // store the field directly.
    EXPECT_EQ(s->ratios, std::vector<double>{1.5});
    auto given = make<VorPoint>(0.5, 1);
    runtime::Reflect::setProperty(Value(s), "resize_point", Value(given));
    ASSERT_TRUE(s->resize_point);
    EXPECT_NE(s->resize_point, given);
    EXPECT_EQ(s->resize_point->y, 1);
    const auto& info = runtime::ClassRegistry::require("voruda.addons.ui.VorUISprite");
    // Static members are reached by passing the class info itself as the object.
    EXPECT_EQ(runtime::Reflect::field(Value(&info), "RESIZE_RATIO_UNKNOWN").asInt(), -1);
    auto made = std::dynamic_pointer_cast<VorUISprite>(info.create({Value(3), Value(4), Value(kPicture)}));
    ASSERT_TRUE(made);
    // Objects made by the registry bypass the sprite helper, so this one is added to the list by
    // hand for TearDown.
    sprites.push_back(made);
    EXPECT_EQ(made->get_width(), 40);

    const auto* rounding = runtime::ClassRegistry::findEnum("voruda.addons.ui.Rounding");
    ASSERT_NE(rounding, nullptr);
    EXPECT_EQ(rounding->indexOf("None"), 3);
    runtime::ClassRegistry::reset();
}

TEST(RoundingTest, EachConstructorRoundsItsWay) {
    struct Case {
        Rounding rounding;
        double value, rounded;
    };
    // Round sends halves upwards, so -2.5 becomes -2, where std::round would give -3. Floor and
    // Ceil differ from truncation on the sign: -1.5 floors to -2 and 2.9 to 2.
    const Case cases[] = {
        {Rounding::Round, 2.5, 3},   {Rounding::Round, -2.5, -2}, {Rounding::Floor, -1.5, -2},
        {Rounding::Ceil, -1.5, -1},  {Rounding::None, 2.5, 2.5},  {Rounding::Floor, 2.9, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(voruda::addons::ui::applyRounding(c.value, c.rounding), c.rounded) << c.value;
    EXPECT_EQ(voruda::addons::ui::enumInfoOf(Rounding{}).indexOf("Ceil"), 1);
}

}  // namespace
