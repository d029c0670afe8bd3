#pragma once

#include <functional>
#include <string>

#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Canvas;
class FrameLoop;
class RectTransform;
class Text;
} // namespace cardroom::engine

namespace cardroom::ui {
class ISoundManager;
}

namespace cardroom::shell {

class LogoAnimation;

// The loading view, one for the whole run (the template resource "LoadingView", a root outside every scene).
// A bar whose width shows the progress, a message under it and the logo. It stays up at least _minTime
// after it was shown; hiding it lets the bar reach its end, plays the logo and then runs the caller's
// callback. Template values: "startWidth", "endWidth", "duration", "minTime"; refs "progress" (the bar),
// "message" (a Text), "logo" (a LogoAnimation). Main thread only.
class LoadingProgressView : public ui::Behaviour {
public:
    static constexpr const char* RESOURCE_PATH = "LoadingView";

    // What the view needs besides its template: the sound of the logo and the loop that times it.
    void Construct(ui::ISoundManager& soundManager, engine::FrameLoop& loop);

    float Progress() const { return _progress; }
    void SetProgress(float progress, const std::string& message);
    void Increment(float amount, const std::string& message) { SetProgress(_progress + amount, message); }
    void SetMessage(const std::string& message);
    void Show();
    // Turns drawing of the view on or off without deactivating it.
    void SetCanvasEnabled(bool isEnabled);
    void Hide(std::function<void()> callback = {});
    void PlayLogoAnimation(std::function<void()> callback);

    bool IsActive() const;
    float BarWidth() const;
    const std::string& Message() const;

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void TweenBarTo(float width, float duration, std::function<void()> onComplete = {});
    void PlayLogoThenClose(std::function<void()> callback);
    void Deactivate();
    float Now() const;

    engine::RectTransform* _progressTransform = nullptr;
    engine::Text* _messageText = nullptr;
    LogoAnimation* _logoAnimation = nullptr;
    engine::Canvas* _canvas = nullptr;
    float _startWidth = 112.4f;
    float _endWidth = 544.0f;
    float _duration = 0.1f;
    float _minTime = 1.0f;
    std::string _logoStaticAnimationName = "static";
    std::string _logoAnimationName = "play";

    ui::ISoundManager* _soundManager = nullptr;
    engine::FrameLoop* _loop = nullptr;
    float _startTime = 0.0f;
    float _progress = 0.0f;
    engine::Tween _barTween;
    engine::Subscription _logoTimer;
};

} // namespace cardroom::shell
