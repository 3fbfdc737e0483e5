// A pop-up or a screen whose only holder is a field of the game's own, let go of by a member
// while the screen's update runs: the screen's update goes on to its tooltips and its reload
// countdown, and the member to its captures, with nothing freed before the body (or the event)
// ends.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/DeferredRelease.h"
#include "tests/voruda/addons/ui/UIStateFixture.h"
#include "voruda/VorSprite.h"
#include "voruda/group/VorGroup.h"
#include "voruda/addons/ui/VorUIState.h"
#include "voruda/addons/ui/VorUISubState.h"

namespace screen_held_only_by_field {

int& screenMembersAlive() {
    static int alive = 0;
    return alive;
}

struct DroppingMember : voruda::VorSprite {
    RUNTIME_CLASS(DroppingMember)
    std::function<void(DroppingMember&)> onUpdate;
    DroppingMember() { ++screenMembersAlive(); }
    ~DroppingMember() override { --screenMembersAlive(); }
    void update(double elapsed) override {
        voruda::VorSprite::update(elapsed);
        if (onUpdate) onUpdate(*this);
    }
};

runtime::ClassInfo& DroppingMember::staticClassInfo() {
    static runtime::ClassInfo info("screen_held_only_by_field.DroppingMember", &voruda::VorSprite::staticClassInfo());
    return info;
}

class ScreenHeldOnlyByFieldTest : public testsupport::UIStateFixture {};

TEST_F(ScreenHeldOnlyByFieldTest, APopupOrAScreenLetGoOfByItsMemberFinishesItsUpdate) {
    for (const bool popup : {true, false}) {
        SCOPED_TRACE(popup ? "pop-up" : "screen");
        screenMembersAlive() = 0;
        runtime::Ref<voruda::VorBasic> field;
        voruda::VorBasic* screen = nullptr;
        if (popup) {
            auto made = runtime::make<testsupport::RecordingUIPopup>();
            made->create();
            field = made;
        } else {
            auto made = runtime::make<testsupport::RecordingUIScreen>();
            made->create();
            field = made;
        }
        screen = field.get();
        std::weak_ptr<voruda::VorBasic> weak = field;
        auto member = runtime::make<DroppingMember>();
        int ran = 0;
        const std::string said = "still here";
        member->onUpdate = [&field, &ran, &said](DroppingMember& self) {
            if (!field) return;
            field = nullptr;
            ++ran;
            EXPECT_EQ(said, "still here");
            self.set_y(self.y + 1);
            EXPECT_EQ(self.y, 1);
        };
        std::dynamic_pointer_cast<voruda::group::VorGroup>(field)->add(member);
        member = nullptr;
        // As the game's own screen updates what it keeps.
        screen->update(1.0 / 60);
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(screenMembersAlive(), 1) << "the member waits for the end of the body";
        runtime::DeferredRelease::drain();
        EXPECT_EQ(screenMembersAlive(), 0);
    }
}

}  // namespace screen_held_only_by_field
