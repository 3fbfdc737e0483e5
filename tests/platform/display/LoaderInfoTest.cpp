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

// A display object holds the information given to it, also by name; the information refers
// back to it weakly, so the pair leaves no cycle behind.
TEST(LoaderInfoTest, ADisplayObjectKeepsItsLoaderInformation) {
    auto root = runtime::make<Sprite>();
    EXPECT_EQ(root->get_loaderInfo(), nullptr);
    EXPECT_TRUE(root->getProperty("loaderInfo").isNull());
    root->set_loaderInfo(LoaderInfo::create(root));
    runtime::WeakRef<LoaderInfo> info = root->get_loaderInfo();
    ASSERT_TRUE(info.lock());
    EXPECT_EQ(info.lock()->get_content(), root);
    EXPECT_EQ(root->getProperty("loaderInfo").asObject(), info.lock());

    auto other = LoaderInfo::create(root, "file:///other");
    root->setProperty("loaderInfo", runtime::Value(other));
    EXPECT_EQ(root->get_loaderInfo(), other);
    EXPECT_TRUE(info.expired());
    other.reset();
    root.reset();
    EXPECT_TRUE(info.expired());
}

}  // namespace
