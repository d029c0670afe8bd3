#pragma once

#include "engine/render/Sprite.h"

namespace cardroom::engine {
class Node;
}

namespace cardroom::gameplay {

// The deck on the gameplay screen: the face-down stack with the trump card under it, the trump suit's icon and
// the empty-deck picture. Passive.
class IDeckView {
public:
    virtual ~IDeckView() = default;

    // The view's node; where it is seen is where dealt cards start from.
    virtual engine::Node& Transform() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetTrumpCard(const engine::Sprite& sprite) = 0;
    virtual void SetTrumpIconEnabled(bool isEnabled) = 0;
    virtual void SetTrumpIcon(const engine::Sprite& sprite) = 0;
    // Activates or deactivates the stack / the empty-deck picture.
    virtual void SetDeckEnabled(bool isEnabled) = 0;
    virtual void SetEmptyDeckEnabled(bool isEnabled) = 0;
};

} // namespace cardroom::gameplay
