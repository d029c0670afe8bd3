#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subject.h"
#include "gameplay/seats/IPlayerViewController.h"
#include "match/IGameplayModel.h"

#include <memory>

namespace cardroom::engine {
class TimerScheduler;
}

namespace cardroom::gameplay {

class IBubbleMessage;

// What every seat does: the state with its scale and timers, the move time of the last NextUserData, the
// "My Turn" and move messages in the bubble, the player's name and level. Main thread only.
class BasePlayerViewController : public IPlayerViewController, public engine::IDisposable {
public:
    // How long a message stays in a bubble.
    static constexpr double MessageSeconds = 1.0;

    BasePlayerViewController(match::IGameplayModel& model, engine::TimerScheduler& timers);
    ~BasePlayerViewController() override;
    BasePlayerViewController(const BasePlayerViewController&) = delete;
    BasePlayerViewController& operator=(const BasePlayerViewController&) = delete;

    const std::string& Id() const override { return _id; }
    engine::Node& Transform() override;
    PlayerViewState State() const override { return _state; }
    engine::Subscription OnClick(PlayerClickHandler handler) override;
    void SetState(PlayerViewState state) override;
    void Clear() override;
    void Dispose() override;
    void Initialize(IPlayerView& view) override;
    void UpdateInfo(const match::UserInfo& info) override;

    // The acting player's move time, in seconds.
    float Timeout() const { return _timeout; }

protected:
    virtual void OnNextUserChanged(const match::NextUserData& data);
    virtual void OnCardPlayed(const match::PlayedCardData& data);
    void ViewOnClick();
    virtual void OnDispose() {}

    // Shows `message` in the bubble and hides the bubble a second later. Each message has its own timer.
    void ShowMessage(std::shared_ptr<const IBubbleMessage> message);
    // Whether this seat shows its bubble's messages at all (the opponents' seats follow the chat setting).
    virtual bool ShowsMessages() const { return true; }

    match::IGameplayModel& _model;
    engine::TimerScheduler& _timers;
    IPlayerView* _view = nullptr;
    std::string _id;
    PlayerViewState _state = PlayerViewState::Idle;
    PlayerViewState _previousState = PlayerViewState::Idle;
    float _timeout = 0.0f;
    engine::DisposableGroup _subscriptions;

private:
    engine::Subject<IPlayerViewController*> _onClick;
    engine::Subscription _viewClick;
    engine::Subscription _messageHide;
};

} // namespace cardroom::gameplay
