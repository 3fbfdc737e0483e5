#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Ref.h"
#include "voruda/addons/transition/TransitionStatus.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda::util {
class VorTimer;
}

namespace voruda::addons::transition {

class TransitionData;

// The visible part of a screen transition: a sprite group that its transition starts with a
// status and that calls finishCallback once, _finalDelayTime seconds (on the engine's timers)
// after it is done.
class TransitionEffect : public group::VorTypedSpriteGroup {
    RUNTIME_CLASS(TransitionEffect)

public:
    void construct(const runtime::Ref<TransitionData>& data);

    virtual void start(int32_t status);
    virtual void setStatus(int32_t status);
    void delayThenFinish();
    void onFinish(const runtime::Ref<util::VorTimer>& timer);
    // Also cancels the finish timer, so nothing calls into a destroyed effect. Safe twice.
    void destroy() override;

    util::VorCallbackSlot<void()> finishCallback;
    bool finished = false;
    bool _started = false;
    int32_t _endStatus = TransitionStatus::IN;
    double _finalDelayTime = 0;
    runtime::Ref<TransitionData> _data;
    // The timer delayThenFinish started, while it may still fire.
    runtime::Ref<util::VorTimer> _finishTimer;
};

}  // namespace voruda::addons::transition
