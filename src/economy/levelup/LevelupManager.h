#pragma once

#include "economy/levelup/LevelupModel.h"
#include "economy/levelup/LevelupService.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "session/SessionService.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// Shows the levels reached one after the other: a non-empty list opens the level-up pop-up for its first
// entry (which then hands over to that entry's reward pop-up); when the reward pop-up has been released the
// first entry is dropped, and the next one is shown, or, after the last, the profile is fetched again for the
// new balances and level. Observes the model on the main thread. One per lobby scene.
class LevelupManager final : public engine::IInitializable, public engine::IDisposable {
public:
    CARDROOM_INJECT(LevelupModel&, LevelupService&, ui::IWindowManager&, session::SessionService&);
    LevelupManager(LevelupModel& model, LevelupService& service, ui::IWindowManager& windowManager,
                   session::SessionService& sessionService)
        : _model(model), _service(service), _windowManager(windowManager), _sessionService(sessionService) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    void GetLevelups() { _service.CheckForLevelup(); }

private:
    void OnLevelupsChanged(const LevelupList& levelups);
    void OnFinishedShowingLevelUp(bool finished);

    LevelupModel& _model;
    LevelupService& _service;
    ui::IWindowManager& _windowManager;
    session::SessionService& _sessionService;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
