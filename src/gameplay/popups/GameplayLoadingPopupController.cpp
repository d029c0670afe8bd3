/*
 * Plays the loading sound, passes the animator's countdown steps to the view and lets the player
 * leave after the last one. OnInitialize wires the view and locks the cancel button, ShowView
 * starts the sound, and OnRelease drops the listeners and stops the sound.
 */
#include "gameplay/popups/GameplayLoadingPopupController.h"

#include "ui/ISoundManager.h"
#include "match/InGameModel.h"
#include "match/RoomService.h"
#include "match/records/GameResultType.h"
#include "ui/Listen.h"

namespace cardroom::gameplay {

GameplayLoadingPopupController::GameplayLoadingPopupController(match::InGameModel& inGameModel,
                                                               match::RoomService& rooms,
                                                               ui::ISoundManager& sound,
                                                               ui::IWindowManager& windows)
    : _inGameModel(inGameModel), _rooms(rooms), _sound(sound), _windows(windows) {
}

void GameplayLoadingPopupController::OnInitialize() {
    _viewSubscriptions += ui::Listen(_view->OnCancel, [this] { OnCancel(); });
    if (auto* animator = _view->Animator()) {
        _viewSubscriptions += ui::Listen(animator->OnTimerStepComplete, [this](int step) { OnTimerStep(step); });
    }
    _view->SetCancelButtonInteractable(false);
}

void GameplayLoadingPopupController::OnRelease() {
    _viewSubscriptions.Dispose();
    _sound.StopEffectsSource();
}

void GameplayLoadingPopupController::ShowView(ui::ViewCallback callback) {
    _sound.PlayGameplayLoading();
    // Index 0 stands for a countdown that has not begun, so an old number is not seen during the
    // fade in.
    _view->SetTimerSpriteByIndex(0);
    ui::BaseViewController<GameplayLoadingPopup>::ShowView(std::move(callback));
}

void GameplayLoadingPopupController::OnTimerStep(int step) {
    _view->SetTimerSpriteByIndex(step);
    // Steps 1 to 9 only change the number; step 10 also unlocks cancel.
    if (step == GameplayLoadingPopupAnimator::StepCount) {
        _view->SetCancelButtonInteractable(true);
    }
}

void GameplayLoadingPopupController::OnCancel() {
    // Locked first, so a second click cannot leave the table twice.
    _view->SetCancelButtonInteractable(false);
    _inGameModel.SetGameResult(std::string(match::GameResultType::NO));
    _rooms.LeaveRoom();
    _windows.Close(ui::ViewType::Popup);
}

} // namespace cardroom::gameplay
