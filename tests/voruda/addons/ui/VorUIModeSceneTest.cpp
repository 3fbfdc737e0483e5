#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "runtime/ClassBuilder.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PixelAssert.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "voruda/VorState.h"
#include "voruda/addons/ui/VorUI.h"

namespace {

// Overlapping solid widgets in a layout: yellow under red, green over red, blue hidden. The
// mode hides green, shows blue and widens red to 200; then yellow is sent to the front.
class VorUIModeSceneState : public voruda::VorState {
    RUNTIME_CLASS(VorUIModeSceneState)

public:
    void create() override {
        ui = runtime::make<voruda::addons::ui::VorUI>();
        ui->load(nullptr);
        add(ui);
        widget("yellow", 60, 50, 40, 40, 0xFFE0D020u);
        widget("red", 40, 40, 100, 60, 0xFFD02020u);
        widget("green", 90, 70, 100, 60, 0xFF20C040u);
        widget("blue", 300, 50, 60, 40, 0xFF2040C0u)->visible = false;
        ui->_mode_index->set("m", testsupport::layoutElement("<mode><hide name='green'/><show name='blue'/>"
                                                             "<change name='red' width='200'/></mode>"));
    }
    runtime::Ref<voruda::addons::ui::VorUI> ui;

private:
    runtime::Ref<testsupport::LayoutSolidWidget> widget(const std::string& name, double x, double y, double w,
                                                        double h, uint32_t color) {
        auto made = runtime::make<testsupport::LayoutSolidWidget>(x, y);
        made->color = color;
        made->paint(w, h);
        ui->add(made);
        ui->_asset_index->set(name, made);
        return made;
    }
};

runtime::ClassInfo& VorUIModeSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("tests.VorUIModeSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<VorUIModeSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

class VorUIModeSceneTest : public testsupport::GameFixture {
protected:
    // The stage pixel at the centre of a game pixel.
    uint32_t at(const runtime::Ref<platform::display::BitmapData>& pixels, int gx, int gy) {
        return pixels->getPixel32(2 * gx + 1, 2 * gy + 1);
    }
    void snapshot(const runtime::Ref<platform::display::BitmapData>& pixels, const char* suffix) {
        if (const char* path = std::getenv("VORUDA_TEST_SNAPSHOT")) {
            auto png = pixels->encodePng();
            std::ofstream(std::string(path) + suffix, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
};

TEST_F(VorUIModeSceneTest, AModeAndASendToFrontChangeTheRenderedPicture) {
    start(VorUIModeSceneState::staticClassInfo());
    for (int i = 0; i < 3; ++i) frame(17);
    auto* state = dynamic_cast<VorUIModeSceneState*>(game->_state.get());
    ASSERT_NE(state, nullptr);
    struct Probe {
        int x, y;
        uint32_t before, after;
    };
    const Probe probes[] = {
        {70, 60, 0xFFD02020u, 0xFFE0D020u},   // yellow under red, then in front
        {170, 115, 0xFF20C040u, 0xFF000000u}, // green, then hidden
        {120, 80, 0xFF20C040u, 0xFFD02020u},  // green over red, then red
        {170, 60, 0xFF000000u, 0xFFD02020u},  // red widened
        {250, 60, 0xFF000000u, 0xFF000000u},  // past the new width
        {330, 70, 0xFF000000u, 0xFF2040C0u},  // blue shown
    };
    auto before = headless->render();
    snapshot(before, ".before.png");
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(at(before, p.x, p.y), p.before)) << p.x << "," << p.y;

    state->ui->setMode("m");
    state->ui->sendToFront("yellow");
    frame(17);
    auto after = headless->render();
    snapshot(after, ".after.png");
    for (const auto& p : probes)
        EXPECT_TRUE(testsupport::pixelNear(at(after, p.x, p.y), p.after)) << p.x << "," << p.y;
}

}  // namespace
