/*
 * Turns tiny bitmaps into CSV text, first from a bitmap object and then from a class that carries
 * one. Both use a black and a white pixel side by side, so the expected text shows which of them
 * becomes 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "voruda/util/VorStringUtil.h"

using voruda::util::VorStringUtil;

TEST(VorStringUtilBitmapTest, BitmapToCSV) {
    auto bitmap = runtime::make<platform::display::BitmapData>(2, 1, true, 0xFF000000u);
    bitmap->setPixel32(1, 0, 0xFFFFFFFFu);
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap), "1, 0");
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, true), "0, 1");
    // At scale 2 each pixel becomes a 2 x 2 block, so the single row is doubled in width and
    // repeated.
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    // With a colour list a pixel yields its index in the list. Opaque black matches 0x12000000 at
    // index 1, so alpha plays no part in the match.
    std::vector<int32_t> map{static_cast<int32_t>(0xFFFFFFFFu), 0x12000000};
    EXPECT_EQ(VorStringUtil::bitmapToCSV(bitmap, false, 1, map), "1, 0");
    EXPECT_EQ(map[0], -1);  // the caller's list is left as it was
}

namespace {

// An embedded-image class: its instances carry their bitmap in the field "bitmapData".
class TwoPixelImage : public runtime::Object {
    RUNTIME_CLASS(TwoPixelImage)
public:
    void construct() {
        bitmapData = runtime::make<platform::display::BitmapData>(2, 1, true, 0xFFFFFFFFu);
        bitmapData->setPixel32(0, 0, 0xFF000000u);
    }
    runtime::Ref<platform::display::BitmapData> bitmapData;
};

runtime::ClassInfo& TwoPixelImage::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("test.TwoPixelImage", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<TwoPixelImage>(i).field("bitmapData", &TwoPixelImage::bitmapData).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace

TEST(VorStringUtilBitmapTest, ImageToCSV) {
    EXPECT_EQ(VorStringUtil::imageToCSV(runtime::Value(&TwoPixelImage::staticClassInfo())), "1, 0");
    // An image that can't be found gives an empty string.
    EXPECT_EQ(VorStringUtil::imageToCSV(runtime::Value("assets/none.png")), "");
}
