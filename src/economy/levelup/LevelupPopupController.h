#pragma once

#include "economy/levelup/LevelupModel.h"
#include "economy/levelup/LevelupPopup.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/TimerScheduler.h"
#include "session/IProfileModel.h"
#include "ui/BaseViewController.h"
#include "ui/IViewFactory.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The level-up pop-up of the first pending level-up: the player's picture and the level, shown for the
// animator's wait once its show animation has ended, then closed; when it has gone the entry's reward pop-up
// opens, right after it: the reward pop-up's view is made while this one shows, so that no pop-up queued
// meanwhile (an offer) takes the turn between the two while that view would be instantiated.
class LevelupPopupController final : public ui::BaseViewController<LevelupPopup> {
public:
    CARDROOM_INJECT(LevelupModel&, session::IProfileModel&, ui::IWindowManager&, ui::IViewFactory&,
                    engine::TimerScheduler&);
    LevelupPopupController(LevelupModel& model, session::IProfileModel& profile,
                           ui::IWindowManager& windowManager, ui::IViewFactory& viewFactory,
                           engine::TimerScheduler& timers)
        : _model(model), _profile(profile), _windowManager(windowManager), _viewFactory(viewFactory),
          _timers(timers) {}

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override { _subscriptions.Dispose(); }
    void OnDispose() override {}

private:
    void OnShown();
    void OnHidden();

    LevelupModel& _model;
    session::IProfileModel& _profile;
    ui::IWindowManager& _windowManager;
    ui::IViewFactory& _viewFactory;
    engine::TimerScheduler& _timers;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
