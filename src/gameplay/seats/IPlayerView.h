#pragma once

#include "engine/scenegraph/Event.h"

#include <memory>
#include <string>

namespace cardroom::engine {
class Node;
class Texture;
} // namespace cardroom::engine

namespace cardroom::gameplay {

class PlayerMessageBubble;
class PlayerTurnTimer;

// A seat on the gameplay screen, as its controller drives it.
class IPlayerView {
public:
    virtual ~IPlayerView() = default;

    virtual PlayerTurnTimer& AttackTimer() = 0;
    virtual PlayerTurnTimer& DefenceTimer() = 0;
    virtual engine::Node& Transform() = 0;
    virtual PlayerMessageBubble& MessageBubble() = 0;
    // Raised when the seat is tapped.
    virtual engine::Event<>& OnClick() = 0;
    virtual void SetCardsCount(const std::string& text) = 0;
    virtual void SetName(const std::string& text) = 0;
    virtual void SetLevel(const std::string& text) = 0;
    // Enables the picture and shows the texture.
    virtual void SetProfilePicture(std::shared_ptr<engine::Texture> texture) = 0;
    // Frees the picture's current texture, if any, at once.
    virtual void DestroyProfileTexture() = 0;
    virtual void SetProfilePictureEnabled(bool isEnabled) = 0;
    virtual void ScaleDown() = 0;
    virtual void ScaleUp() = 0;
    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
    virtual void KillTweens() = 0;
};

// An opponent's seat: also the connection marks.
class ISecondaryPlayerView : public virtual IPlayerView {
public:
    virtual void ShowDisconnectedView() = 0;
    virtual void ShowLeftGameView() = 0;
    virtual void ShowNormalView() = 0;
};

} // namespace cardroom::gameplay
