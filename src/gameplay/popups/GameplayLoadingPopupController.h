#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "gameplay/popups/GameplayLoadingPopup.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::ui {
class ISoundManager;
}
namespace cardroom::match {
class InGameModel;
class RoomService;
} // namespace cardroom::match

namespace cardroom::gameplay {

// The gameplay loading pop-up: the loading sound, the countdown pictures, and after the tenth step the
// cancel button, which leaves the table ("no" as the game result, then the leave message).
class GameplayLoadingPopupController final : public ui::BaseViewController<GameplayLoadingPopup> {
public:
    CARDROOM_INJECT(match::InGameModel&, match::RoomService&, ui::ISoundManager&, ui::IWindowManager&);
    GameplayLoadingPopupController(match::InGameModel& inGameModel, match::RoomService& rooms,
                                   ui::ISoundManager& sound, ui::IWindowManager& windows);

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override {}

private:
    void OnTimerStep(int step);
    void OnCancel();

    match::InGameModel& _inGameModel;
    match::RoomService& _rooms;
    ui::ISoundManager& _sound;
    ui::IWindowManager& _windows;
    engine::DisposableGroup _viewSubscriptions;
};

} // namespace cardroom::gameplay
