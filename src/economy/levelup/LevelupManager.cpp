/*
 * Works through the level-up list with two observers of the model: a non-empty list opens the
 * pop-up, and the finished flag removes the first entry and publishes the rest, which leads back
 * to the first observer.
 */
#include "economy/levelup/LevelupManager.h"

#include "economy/levelup/LevelupPopupController.h"

namespace cardroom::economy {

void LevelupManager::Initialize() {
    _subscriptions += _model.Levelups().ObserveOnMainThread().Subscribe(
        [this](const LevelupList& levelups) { OnLevelupsChanged(levelups); });
    _subscriptions += _model.FinishedShowingLevelUp().ObserveOnMainThread().Subscribe(
        [this](bool finished) { OnFinishedShowingLevelUp(finished); });
}

void LevelupManager::OnLevelupsChanged(const LevelupList& levelups) {
    if (levelups == nullptr || levelups->empty()) {
        return;
    }
    _windowManager.Open<LevelupPopupController>();
}

void LevelupManager::OnFinishedShowingLevelUp(bool finished) {
    const LevelupList levelups = _model.Levelups().Value();
    if (!finished || levelups == nullptr || levelups->empty()) {
        return;
    }
    // The shared list is const, so a new one is built instead of erasing: three entries leave the
    // second and third, a single entry leaves an empty list.
    auto rest = std::make_shared<const std::vector<net::LevelupData>>(levelups->begin() + 1, levelups->end());
    // Read now, because `rest` is moved into the model before the test below.
    const bool wasLast = rest->empty();
    // A non-empty rest opens the pop-up of its first entry through the list's own observer.
    _model.Levelups().SetValue(std::move(rest));
    if (wasLast) {
        _sessionService.UpdateUser();
    }
}

} // namespace cardroom::economy
