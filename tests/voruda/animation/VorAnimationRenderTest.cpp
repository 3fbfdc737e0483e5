#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Value.h"
#include "tests/support/CameraFixture.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"

using platform::display::BitmapData;
using runtime::make;
using voruda::VorG;

// A strip of three coloured frames played at 7 frames per second, stepped at 1/60 s: each
// step updates the sprite, draws it through the camera and renders the camera into a bitmap.
TEST(VorAnimationRenderTest, AnimatedSpriteShowsItsFramesOverTheSteps) {
    testsupport::startCameraGame(1, 1, true);
    VorG::width = 40;
    VorG::height = 20;
    VorG::cameras->reset();
    auto camera = VorG::camera;
    camera->bgColor = static_cast<int32_t>(0xFF000000u);

    const std::vector<uint32_t> colours{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    auto strip = make<BitmapData>(12, 4, true, 0u);
    for (int i = 0; i < 3; ++i)
        strip->fillRect(platform::geom::Rectangle(4.0 * i, 0, 4, 4), colours[i]);
    auto sprite = make<voruda::VorSprite>(10, 5);
    sprite->loadGraphic(runtime::Value(strip), true, 4, 4);
    sprite->animation->add("cycle", std::vector<int32_t>{0, 1, 2}, 7);
    sprite->animation->play("cycle");

    std::vector<std::pair<int, uint32_t>> changes;  // (step, colour shown from that step on)
    auto target = make<BitmapData>(40, 20, true, 0u);
    for (int step = 1; step <= 36; ++step) {
        sprite->update(1.0 / 60);
        VorG::cameras->lock();
        sprite->draw();
        VorG::cameras->render();
        VorG::cameras->unlock();
        target->fillRect(platform::geom::Rectangle(0, 0, 40, 20), 0u);
        target->draw(*camera->flashSprite,
                     platform::geom::Matrix(1, 0, 0, 1, camera->flashSprite->get_x(),
                                            camera->flashSprite->get_y()));
        uint32_t shown = target->getPixel32(12, 7);
        if (changes.empty() || changes.back().second != shown) changes.emplace_back(step, shown);
        ASSERT_EQ(target->getPixel32(9, 7), 0xFF000000u) << "outside the sprite, step " << step;
    }
    // delay = 1/7 s: the time must exceed it, so steps come at 9, 18, 26 and 35 updates.
    const std::vector<std::pair<int, uint32_t>> expected{
        {1, colours[0]}, {9, colours[1]}, {18, colours[2]}, {26, colours[0]}, {35, colours[1]}};
    EXPECT_EQ(changes, expected);

    sprite->destroy();
    camera->clearDrawStack();
    camera = nullptr;
    testsupport::endCameraGame();
}
