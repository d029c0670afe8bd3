/*
 * Runs the advert as a one-way course: Play resets everything and starts a one-second timer, each
 * Tick lowers the number, and the last Tick reveals the close button, whose press hides the node
 * and runs the closed callback. The scene references are optional, and a missing one skips just
 * its own step. Configure and OnCreated have to run before Play, since they supply the references
 * and the button's listener.
 */
#include "economy/ads/HouseAdvert.h"

#include <chrono>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/runtime/TimerScheduler.h"
#include "engine/scenegraph/Node.h"
#include "lobby/LocalizedText.h"

namespace cardroom::economy {

// The timer's callback points to this object and the tween's to the bar, so both are stopped
// before the members go.
HouseAdvert::~HouseAdvert() {
    _timer.Dispose();
    _filling.Kill();
}

void HouseAdvert::Configure(engine::ComponentBuildContext& context) {
    // A duration below 1 becomes 1, so at least one Tick is needed to complete the advert.
    _duration = std::max(1, context.Int("duration", _duration));
    context.Later([this](engine::ComponentBuildContext& later) {
        _countdown = later.OptionalRefComponent<engine::Text>("countdown");
        _countdownGroup = later.OptionalRef("countdownGroup");
        _closeButton = later.OptionalRefComponent<engine::Button>("closeButton");
        _earned = later.OptionalRef("earned");
        if (engine::Node* progress = later.OptionalRef("progress")) {
            _progress = &engine::RectTransform::Of(*progress);
        }
    });
}

void HouseAdvert::OnCreated() {
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener([this] {
            // The button shows only after the countdown; a press that reaches it before is ignored.
            if (!_completed || !GetNode().ActiveSelf()) {
                return;
            }
            GetNode().SetActive(false);
            // The callback is taken out of the member before it runs, so it runs once per Play,
            // and it may itself call Play without its new callback being overwritten.
            if (auto closed = std::exchange(_onClosed, nullptr)) {
                closed();
            }
        });
    }
}

void HouseAdvert::Play(engine::TimerScheduler& timers, std::function<void()> onCompleted,
                       std::function<void()> onClosed) {
    _onCompleted = std::move(onCompleted);
    _onClosed = std::move(onClosed);
    // HouseRewardedAd plays the same instance again for later viewings, so what the last run left
    // completed or visible is put back here before the node is shown.
    _completed = false;
    _secondsLeft = _duration;
    if (_closeButton != nullptr) {
        _closeButton->GetNode().SetActive(false);
    }
    if (_earned != nullptr) {
        _earned->SetActive(false);
    }
    if (_countdownGroup != nullptr) {
        _countdownGroup->SetActive(true);
    }
    ShowCountdown();
    GetNode().SetActive(true);
    if (_progress != nullptr) {
        // The bar's right edge moves from its left edge to the screen's right edge, at every aspect.
        _filling.Kill();
        engine::RectTransform* bar = _progress;
        bar->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        // The right anchor equals the elapsed share: with a duration of 15, it stands at 0.2 after
        // 3 seconds. The tween's length is the countdown's, so the bar fills as the number reaches
        // zero.
        _filling = engine::Tween::Value(0.0f, 1.0f, static_cast<float>(_duration), [bar](float share) {
                       bar->SetAnchors({0.0f, 0.0f}, {share, 1.0f});
                   }).SetEase(engine::Ease::Linear);
    }
    _timer = timers.Every(std::chrono::seconds(1), [this](int) { Tick(); }, _duration);
}

// Counts one second down; a duration of 15 reaches zero on the fifteenth call. _completed is set
// before the close button appears, because the click handler ignores presses until then.
void HouseAdvert::Tick() {
    _secondsLeft = std::max(0, _secondsLeft - 1);
    ShowCountdown();
    if (_secondsLeft > 0) {
        return;
    }
    _completed = true;
    _timer.Dispose();
    if (_countdownGroup != nullptr) {
        _countdownGroup->SetActive(false);
    }
    if (_closeButton != nullptr) {
        _closeButton->GetNode().SetActive(true);
    }
    if (_earned != nullptr) {
        _earned->SetActive(true);
    }
    if (auto completed = std::exchange(_onCompleted, nullptr)) {
        completed();
    }
}

void HouseAdvert::ShowCountdown() {
    if (_countdown == nullptr) {
        return;
    }
    std::string seconds = std::to_string(_secondsLeft);
    // A localized label gets the number through its own class's SetText, any other label through
    // engine::Text.
    if (auto* localized = dynamic_cast<lobby::LocalizedText*>(_countdown)) {
        localized->SetText(std::move(seconds));
    } else {
        _countdown->SetText(std::move(seconds));
    }
}

} // namespace cardroom::economy
