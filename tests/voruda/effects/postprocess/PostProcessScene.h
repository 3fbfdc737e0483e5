#pragma once

#include <cstdint>

#include "runtime/ClassBuilder.h"
#include "runtime/Ref.h"
#include "voruda/VorCamera.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/util/VorColor.h"

namespace testsupport {

// The scene post-process tests draw: a blue-grey background with an orange 50 × 50 block at the game
// area's top-left corner (100 × 100 window pixels at the game's scale of 2).
inline constexpr uint32_t kPostProcessBackground = 0xFF204060u;
inline constexpr uint32_t kPostProcessBlock = 0xFFFF8000u;

class PostProcessSceneState : public voruda::VorState {
    RUNTIME_CLASS(PostProcessSceneState)

public:
    void create() override {
        voruda::VorG::camera->bgColor = int32_t(kPostProcessBackground);
        auto block = runtime::make<voruda::VorSprite>(0, 0);
        block->makeGraphic(50, 50, voruda::util::VorColor(kPostProcessBlock));
        add(block);
    }
};

inline runtime::ClassInfo& PostProcessSceneState::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("testsupport.PostProcessSceneState", &voruda::VorState::staticClassInfo());
        runtime::ClassBuilder<PostProcessSceneState>(i).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace testsupport
