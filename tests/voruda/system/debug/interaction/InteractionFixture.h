/*
 * Starts a game, puts the interaction overlay over it and turns positions in game pixels into
 * mouse events. SetUp brings the game up, runs a frame and shows the debugger before it makes the
 * overlay, which hooks into the running game's mouse, signals and debugger. The pointer helpers
 * just send events; a test calls overlay->update() itself when the tools should react. TearDown
 * takes the overlay down before the game it listens to.
 */
#pragma once

#include <vector>

#include "platform/Lib.h"
#include "platform/display/Sprite.h"
#include "runtime/Ref.h"
#include "tests/voruda/system/debug/DebuggerFixture.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/math/VorPoint.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/frontEnds/DebuggerFrontEnd.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"

namespace testsupport {

// A started game (480 × 270 on the 960 × 540 stage) with the debugger shown and an overlay in a
// debugger container on the stage. Positions are given in game pixels.
class InteractionFixture : public DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        start();
        frame(17);
        container = runtime::make<platform::display::Sprite>();
        platform::Lib::get_current()->addChild(container);
        voruda::VorG::debugger->set_visible(true);
        overlay = runtime::make<voruda::system::debug::interaction::Interaction>(container);
        container->addChild(overlay);
    }
    void TearDown() override {
        // The listeners have to go while the game still exists, hence before the base TearDown. A
        // test may already have destroyed the overlay; a second destroy does no harm.
        if (overlay) overlay->destroy();
        overlay = nullptr;
        container = nullptr;
        DebuggerFixture::TearDown();
    }

    runtime::Ref<voruda::VorSprite> addSprite(double x, double y, const runtime::Ref<voruda::group::VorTypedGroup>& group = nullptr,
                                          int32_t size = 10) {
        auto sprite = runtime::make<voruda::VorSprite>(x, y);
        sprite->makeGraphic(size, size);
        (group ? group : runtime::Ref<voruda::group::VorTypedGroup>(voruda::VorG::get_state()))->add(sprite);
        return sprite;
    }
    double scaleX() const { return voruda::VorG::scaleMode->scale->x; }
    double scaleY() const { return voruda::VorG::scaleMode->scale->y; }
    // The headless mouse takes stage pixels: with a scale of 960 / 480 = 2, moveTo(104, 97) sends
    // (208, 194).
    void moveTo(double x, double y) { headless->mouseMove(x * scaleX(), y * scaleY()); }
    void press(double x, double y) {
        moveTo(x, y);
        headless->mouseDown(x * scaleX(), y * scaleY());
    }
    void release(double x, double y) {
        moveTo(x, y);
        headless->mouseUp(x * scaleX(), y * scaleY());
    }
    // Empty slots are left out and member order is kept, so the result can be compared with an
    // ordered list.
    std::vector<runtime::Ref<voruda::VorBasic>> selected() const {
        std::vector<runtime::Ref<voruda::VorBasic>> out;
        for (const auto& m : *overlay->selectedItems->members)
            if (m) out.push_back(m);
        return out;
    }

    runtime::Ref<platform::display::Sprite> container;
    runtime::Ref<voruda::system::debug::interaction::Interaction> overlay;
};

}  // namespace testsupport
