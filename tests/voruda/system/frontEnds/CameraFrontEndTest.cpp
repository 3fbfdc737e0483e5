/*
 * Checks the camera list: adding and removing cameras with their ids and sprites, the reset to one
 * new camera, the draw and update passes, and resizing. The fixture starts a small game, points
 * the shared front end at a container of its own so that child order can be read, and gathers the
 * cameras that cameraRemoved reports. Tests then add cameras through the front end, which is also
 * the list that objects without their own cameras read.
 */
#include <gtest/gtest.h>

#include "tests/support/CameraFixture.h"

#include <vector>

#include "platform/display/Graphics.h"
#include "platform/display/GraphicsSegment.h"
#include "platform/display/Sprite.h"
#include "runtime/Function.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/graphics/tile/VorDrawStack.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/math/VorPoint.h"
#include "voruda/util/VorSignal1.h"

using runtime::make;
using runtime::Ref;
using voruda::VorCamera;
using voruda::VorG;
using voruda::system::frontEnds::CameraFrontEnd;

namespace {

// Fresh services in a 480 × 270 game with no game object: camera sprites go into `root`,
// above a stand-in for the input container.
class CameraFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::startCameraGame(1, 1, true);
        cameras = VorG::cameras;
        // Must be set before a camera is added, because add() puts the camera's flashSprite into
        // this container.
        cameras->container = root;
        // The listener writes to a member of the fixture, so the signal must not fire once the
        // fixture is gone.
        cameras->cameraRemoved->add(runtime::Function::make([this](const runtime::Values& args) {
            removed.push_back(std::dynamic_pointer_cast<VorCamera>(args.at(0).asObject()));
            return runtime::Value();
        }));
    }
    void TearDown() override { testsupport::endCameraGame(); }

    Ref<CameraFrontEnd> cameras;
    Ref<platform::display::Sprite> root = make<platform::display::Sprite>();
    std::vector<Ref<VorCamera>> removed;
};

TEST_F(CameraFrontEndTest, TheListIsTheDefaultCameraList) {
    EXPECT_EQ(cameras->list, VorCamera::defaultCameras);
    EXPECT_TRUE(cameras->list->empty());
    EXPECT_EQ(static_cast<uint32_t>(cameras->get_bgColor()), 0xFF000000u);
    EXPECT_EQ(cameras->set_bgColor(0x123456), 0x123456);

    auto basic = make<voruda::VorBasic>();
    EXPECT_FALSE(basic->get_camera());
    auto camera = cameras->add(make<VorCamera>());
    EXPECT_EQ(basic->get_camera(), camera);
    EXPECT_EQ(basic->get_cameras(), cameras->list);

    auto own = make<VorCamera>();
    basic->set_cameras(std::make_shared<std::vector<Ref<VorCamera>>>(
        std::vector<Ref<VorCamera>>{make<VorCamera>(), make<VorCamera>(), make<VorCamera>()}));
    auto second = (*basic->get_cameras())[1];
    // This replaces just the first camera of the object's own list, which keeps its length of
    // three and its second entry.
    basic->set_camera(own);
    EXPECT_EQ(basic->get_camera(), own);
    EXPECT_EQ(basic->get_cameras()->size(), 3u);
    EXPECT_EQ((*basic->get_cameras())[1], second);
    // An empty list is kept as the object's own, yet get_camera() falls back to the first default
    // camera when there is nothing in it.
    basic->set_cameras(std::make_shared<std::vector<Ref<VorCamera>>>());
    EXPECT_TRUE(basic->get_cameras()->empty());
    EXPECT_EQ(basic->get_camera(), camera);
}

TEST_F(CameraFrontEndTest, AddRemoveAndResetKeepIdsAndChildren) {
    std::vector<Ref<VorCamera>> three = {make<VorCamera>(), make<VorCamera>(), make<VorCamera>()};
    for (const auto& camera : three) cameras->add(camera);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(three[i]->ID, i);
        EXPECT_EQ(root->getChildIndex(three[i]->flashSprite), i);
    }
    // With false the camera leaves the list but isn't destroyed. The ids of the others close up,
    // from 1 and 2 to 0 and 1, so an id stays equal to the list position.
    cameras->remove(three[0], false);
    EXPECT_EQ(three[1]->ID, 0);
    EXPECT_EQ(three[2]->ID, 1);
    EXPECT_TRUE(three[0]->exists);
    EXPECT_EQ(root->get_numChildren(), 2);
    // A camera already taken out and a null one are ignored and dispatch nothing, so the count
    // stays at one.
    cameras->remove(three[0]);
    cameras->remove(nullptr);
    EXPECT_EQ(removed.size(), 1u);

    // Added again, it goes to the end. The list now runs three[1], three[2], three[0], the order
    // in which reset() reports them.
    cameras->add(three[0]);
    cameras->set_bgColor(static_cast<int32_t>(0xFF336699u));
    // This points at a camera that reset() will destroy, so the reset also has to move
    // VorG::camera to the new one.
    VorG::camera = three[1];
    removed.clear();
    cameras->reset();
    ASSERT_EQ(removed.size(), 3u);
    EXPECT_EQ(removed[0], three[1]);
    EXPECT_EQ(removed[1], three[2]);
    EXPECT_EQ(removed[2], three[0]);
    for (const auto& camera : three) EXPECT_FALSE(camera->exists);
    ASSERT_EQ(cameras->list->size(), 1u);
    auto fresh = cameras->list->front();
    EXPECT_EQ(VorG::camera, fresh);
    EXPECT_EQ(fresh->ID, 0);
    EXPECT_EQ(fresh->width, 480);
    EXPECT_EQ(static_cast<uint32_t>(fresh->bgColor), 0xFF336699u);
    EXPECT_EQ(root->get_numChildren(), 1);
    EXPECT_EQ(VorCamera::defaultCameras, cameras->list);
}

TEST_F(CameraFrontEndTest, DrawPassesAndUpdateHonourTheFlags) {
    auto shown = cameras->add(make<VorCamera>());
    auto hidden = cameras->add(make<VorCamera>());
    auto idle = cameras->add(make<VorCamera>());
    // The two flags act apart: an invisible camera is still updated but not drawn, and an inactive
    // one is still drawn but not updated.
    hidden->set_visible(false);
    idle->active = false;
    for (const auto& camera : *cameras->list) camera->bgColor = static_cast<int32_t>(0x80FF0000u);
    cameras->lock();
    auto fills = [](const Ref<VorCamera>& camera) {
        size_t count = 0;
        for (const auto& segment : camera->canvas->get_graphics()->segments()) count += segment.fills.size();
        return count;
    };
    EXPECT_EQ(fills(shown), 1u);
    EXPECT_EQ(fills(hidden), 0u);
    EXPECT_EQ(fills(idle), 1u);
    const auto& fill = shown->canvas->get_graphics()->segments().front().fills.front();
    // The background 0x80FF0000 is split in two: the low 24 bits give the colour, and the top
    // byte, 0x80 or 128, gives the alpha 128 / 255.
    EXPECT_EQ(fill.color, 0xFF0000u);
    EXPECT_DOUBLE_EQ(fill.alpha, 128 / 255.0);

    // A zero top byte leaves nothing to fill. The count falling from 1 to 0 also shows that lock()
    // clears the drawing of the pass before.
    shown->bgColor = 0x00FF0000;
    cameras->lock();
    EXPECT_EQ(fills(shown), 0u);

    cameras->flash();
    cameras->shake();
    for (const auto& camera : *cameras->list) {
        EXPECT_EQ(camera->_fxFlashAlpha, 1);
        EXPECT_EQ(camera->_fxShakeDuration, 0.5);
    }
    // After 0.1 seconds the flash has dropped from 1 to 0.9, which means the default duration is
    // one second.
    cameras->update(0.1);
    EXPECT_DOUBLE_EQ(shown->_fxFlashAlpha, 0.9);
    EXPECT_DOUBLE_EQ(hidden->_fxFlashAlpha, 0.9);
    EXPECT_EQ(idle->_fxFlashAlpha, 1);
    // The flash is drawn in unlock(), after the cameras' content, which brings the visible camera
    // from no fills to one.
    cameras->unlock();
    EXPECT_EQ(fills(shown), 1u);
    EXPECT_EQ(fills(hidden), 0u);
}

TEST_F(CameraFrontEndTest, ResizeRemapsEveryCamera) {
    auto camera = cameras->add(make<VorCamera>());
    // With a game 480 wide and a scale of 2, the offset is half the scaled width, 480 * 2 / 2 =
    // 480, and the scroll rectangle spans the whole, 480 * 2 = 960.
    VorG::scaleMode->scale->set(2, 2);
    cameras->resize();
    EXPECT_EQ(camera->totalScaleX, 2);
    EXPECT_EQ(camera->_flashOffset->x, 480);
    EXPECT_EQ(camera->_scrollRect->get_scrollRect()->width, 960);
}

}  // namespace
