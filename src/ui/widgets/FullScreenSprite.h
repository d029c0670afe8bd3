#pragma once

#include "engine/reactive/Subscription.h"
#include "ui/Behaviour.h"

namespace cardroom::ui {

// Scales the sprite on its node, once when it is created, so that it covers the whole screen with its
// proportions kept; the component then removes itself at the first frame.
class FullScreenSprite : public Behaviour {
protected:
    void OnCreated() override;

private:
    engine::Subscription _removal;
};

} // namespace cardroom::ui
