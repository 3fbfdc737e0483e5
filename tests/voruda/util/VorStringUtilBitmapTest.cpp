#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BitmapData.h"
#include "voruda/util/VorStringUtil.h"

using voruda::util::VorStringUtil;

TEST(VorStringUtilBitmapTest, BitmapToCSV) {
    auto bitmap = runtime::make<platform::display::BitmapData>(2, 1, true, 0xFF000000u);
    bitmap->setPixel32(1, 0, 0xFFFFFFFFu);
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap), "1, 0");
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, true), "0, 1");
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    std::vector<int32_t> map{static_cast<int32_t>(0xFFFFFFFFu), 0x12000000};
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, false, 1, map), "1, 0");
    EXPECT_EQ(map[0], -1);  // the caller's list is left as it was
}
