#include <gtest/gtest.h>

#include "platform/display/LoaderInfo.h"
#include "platform/display/Sprite.h"

using namespace platform::display;

namespace {

TEST(LoaderInfoTest, RootInfoHasNoAddressAndDoesNotKeepItsContentAlive) {
    auto root = runtime::make<Sprite>();
    auto info = LoaderInfo::create(root);
    EXPECT_FALSE(info->get_url().has_value());
    EXPECT_EQ(info->get_content(), root);
    EXPECT_TRUE(info->getProperty("url").isNull());
    root.reset();
    EXPECT_EQ(info->get_content(), nullptr);
    EXPECT_EQ(LoaderInfo::create(nullptr, "file:///x")->get_url(), "file:///x");
}

}  // namespace
