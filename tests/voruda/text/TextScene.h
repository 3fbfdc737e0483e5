#pragma once

#include <cstdint>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "runtime/Ref.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"

namespace testsupport {

constexpr uint32_t kTextSceneBackground = 0xFF203040u;
constexpr int kTextSceneWidth = 120;
constexpr int kTextSceneHeight = 40;

// One 120 × 40 camera of a dark blue and a text at (10, 20) on it, optionally with a
// half-opaque orange outline. Needs fresh engine services (startCameraGame) and the pixel font.
struct TextScene {
    runtime::Ref<voruda::VorCamera> camera;
    runtime::Ref<voruda::text::VorText> text;
};

inline TextScene textScene(bool outline) {
    using voruda::VorG;
    VorG::width = kTextSceneWidth;
    VorG::height = kTextSceneHeight;
    VorG::cameras->reset();
    TextScene scene{VorG::camera, runtime::make<voruda::text::VorText>(10, 20, 0, std::string("Quillfen: 1 (ok)"))};
    scene.camera->bgColor = static_cast<int32_t>(kTextSceneBackground);
    if (outline)
        scene.text->setBorderStyle(voruda::text::VorTextBorderStyle::OUTLINE, voruda::util::VorColor(0x80FF8000u));
    // The text draws itself into the camera's batches; the camera turns them into its sprites.
    VorG::cameras->lock();
    scene.text->draw();
    VorG::cameras->render();
    VorG::cameras->unlock();
    return scene;
}

// The scene's camera drawn by the CPU renderer.
inline runtime::Ref<platform::display::BitmapData> renderTextScene(const TextScene& scene) {
    auto target = runtime::make<platform::display::BitmapData>(kTextSceneWidth, kTextSceneHeight, true, 0u);
    const auto& sprite = scene.camera->flashSprite;
    target->draw(*sprite, platform::geom::Matrix(1, 0, 0, 1, sprite->get_x(), sprite->get_y()));
    return target;
}

inline void endTextScene(TextScene& scene) {
    scene.text->destroy();
    scene.camera->clearDrawStack();
    scene = {};
}

}  // namespace testsupport
