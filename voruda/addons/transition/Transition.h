#pragma once

#include <cstdint>
#include <functional>

#include "runtime/Ref.h"
#include "voruda/VorSubState.h"

namespace voruda::addons::transition {

class TransitionData;
class TransitionEffect;

// The sub-state that plays one transition: it holds the effect the data describes (a fade or
// tiles) and advances it twice per engine step, so the effect's own delays and animations run at
// twice the engine's time. Its finishCallback is the effect's.
class Transition : public VorSubState {
    RUNTIME_CLASS(Transition)

public:
    // Fully transparent background; an effect only for the types "fade" and "tiles".
    void construct(const runtime::Ref<TransitionData>& data);

    // The sub-state's destroy (which destroys the effect as a member), then the effect's once
    // more with its callback dropped.
    void destroy() override;
    // The members' update, then the effect's once more.
    void update(double elapsed) override;

    void start(int32_t status);
    void setStatus(int32_t status);
    virtual runtime::Ref<TransitionEffect> createEffect(const runtime::Ref<TransitionData>& data);
    // Without an effect: reads give none and writes store nothing.
    std::function<void()> get_finishCallback() const;
    std::function<void()> set_finishCallback(const std::function<void()>& value);

    runtime::Ref<TransitionEffect> _effect;
};

}  // namespace voruda::addons::transition
