#pragma once

#include "engine/reactive/Subscription.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::ui {

// Scales the sprite on its node, once when it is created, so that it covers the whole screen with its
// proportions kept; the component then removes itself at the first frame.
class FullScreenSprite : public Behaviour {
public:
    // The loop whose next frame removes the component (set by its registration).
    void SetFrameLoop(engine::FrameLoop& loop) { _frameLoop = &loop; }

protected:
    void OnCreated() override;

private:
    engine::FrameLoop* _frameLoop = nullptr;
    engine::Subscription _removal;
};

} // namespace cardroom::ui
