#pragma once

#include "engine/tween/Tween.h"
#include "gameplay/chat/IMessage.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Image;
class Text;
} // namespace cardroom::engine

namespace cardroom::gameplay {

// A seat's speech bubble: a text field and an image for picture messages, shown by scaling the bubble's node
// up and hidden by scaling it down. References "text" (a Text) and "image" (an Image); value
// "scaleAnimationDuration" (0.15 s).
class PlayerMessageBubble : public ui::Behaviour {
public:
    ~PlayerMessageBubble() override;

    // A picture message goes to the image, a text message to the text field; any other kind throws
    // std::invalid_argument "Unknown Type: <kind> for message bubble.".
    void SetMessage(const IBubbleMessage& message);
    void Show();
    void Hide();
    void KillTweens() { _scale.Kill(); }

    // What the bubble holds now (for the seats' tests and the screenshots).
    const std::string& ShownText() const;
    bool IsTextEnabled() const;
    bool IsImageEnabled() const;
    bool IsShown() const { return _shown; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void ScaleTo(float scale, std::function<void()> done);

    engine::Text* _text = nullptr;
    engine::Image* _image = nullptr;
    float _scaleAnimationDuration = 0.15f;
    engine::Tween _scale;
    bool _shown = false;
};

} // namespace cardroom::gameplay
