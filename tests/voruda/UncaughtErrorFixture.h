#pragma once

#include <string>
#include <vector>

#include "platform/Failure.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/UncaughtErrorEvent.h"
#include "tests/voruda/system/SoundFixture.h"

namespace testsupport {

// The sound fixture with a game that listens to "uncaughtError" and prevents its default, as a
// game with its own console does: an error in outside code is counted and the game goes on. The
// exit the platform would take is recorded instead.
class UncaughtErrorFixture : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        uncaught = 0;
        exits.clear();
        platform::Failure::setExitFunction([this](int code) { exits.push_back(code); });
        platform::Failure::setErrorStream([](const std::string&) {});
        platform::Failure::uncaughtErrorEvents().addEventListener(
            platform::events::UncaughtErrorEvent::UNCAUGHT_ERROR, [this](platform::events::Event& e) {
                ++uncaught;
                e.preventDefault();
            });
    }
    void TearDown() override {
        SoundFixture::TearDown();
        platform::Failure::reset();
    }

    int uncaught = 0;
    std::vector<int> exits;
};

}  // namespace testsupport
