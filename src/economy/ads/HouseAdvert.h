#pragma once

#include <functional>

#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class Button;
class Node;
class RectTransform;
class Text;
class TimerScheduler;
} // namespace cardroom::engine

namespace cardroom::economy {

// The full-screen advert of the game itself that the desktop shows as a rewarded video: its own canvas over
// every layer, a countdown of "duration" seconds (reference "countdown", a text; its group "countdownGroup")
// that cannot be skipped, and, once the countdown has run out, the close button (reference "closeButton")
// and the reward line (reference "earned"). A bar (reference "progress", anchored at its left) fills over the
// countdown.
class HouseAdvert : public ui::Behaviour {
public:
    ~HouseAdvert() override;

    // Shows the advert from the start of its countdown; `onCompleted` runs when the countdown has run out,
    // `onClosed` when the player has closed the advert after that.
    void Play(engine::TimerScheduler& timers, std::function<void()> onCompleted, std::function<void()> onClosed);

    bool IsPlaying() const { return GetNode().ActiveSelf(); }
    bool IsCompleted() const { return _completed; }
    int SecondsLeft() const { return _secondsLeft; }
    int Duration() const { return _duration; }

    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnCreated() override;

private:
    void Tick();
    void ShowCountdown();

    int _duration = 15;
    int _secondsLeft = 0;
    bool _completed = false;
    engine::Text* _countdown = nullptr;
    engine::Node* _countdownGroup = nullptr;
    engine::Button* _closeButton = nullptr;
    engine::Node* _earned = nullptr;
    engine::RectTransform* _progress = nullptr;
    engine::Tween _filling;
    std::function<void()> _onCompleted;
    std::function<void()> _onClosed;
    engine::Subscription _timer;
};

} // namespace cardroom::economy
