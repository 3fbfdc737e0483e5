#include "platform/text/TextFormat.h"

#include <gtest/gtest.h>

#include <vector>

using platform::text::TextFormat;
using runtime::make;

namespace {

// The bullet flag and the tab stops travel with a format like its other attributes.
TEST(TextFormatTest, BulletAndTabStopsAreKeptByCloneMergeAndEquality) {
    auto f = make<TextFormat>("font", 12.0);
    f->bullet = true;
    f->tabStops = std::vector<double>{8, 16.5};
    auto c = f->clone();
    EXPECT_EQ(c->bullet, true);
    EXPECT_EQ(c->tabStops, (std::vector<double>{8, 16.5}));
    EXPECT_TRUE(*c == *f);

    auto other = make<TextFormat>("font", 12.0);
    EXPECT_FALSE(*other == *f);
    other->bullet = true;
    EXPECT_FALSE(*other == *f);
    other->tabStops = std::vector<double>{8};
    EXPECT_FALSE(*other == *f);

    // A merge copies what the other holds and leaves the rest.
    auto target = make<TextFormat>();
    target->bullet = false;
    target->tabStops = std::vector<double>{1};
    target->mergeFrom(*make<TextFormat>());
    EXPECT_EQ(target->bullet, false);
    EXPECT_EQ(target->tabStops, std::vector<double>{1});
    target->mergeFrom(*f);
    EXPECT_TRUE(*target == *f);
}

}  // namespace
