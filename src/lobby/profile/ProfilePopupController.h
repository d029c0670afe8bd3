#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "lobby/profile/ProfilePopup.h"
#include "session/IProfileModel.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::lobby {

// The profile pop-up's controller: reads the profile once at each opening (the pop-up does not follow later
// changes while it is open); the close button closes it.
class ProfilePopupController final : public ui::BaseViewController<ProfilePopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, session::IProfileModel&);
    ProfilePopupController(ui::IWindowManager& windowManager, session::IProfileModel& profileModel)
        : _windowManager(windowManager), _profileModel(profileModel) {}

    // The win rate in whole percent, a half going to the even neighbour.
    static int WinsPercent(float winRate);

protected:
    void OnInitialize() override;
    void OnRelease() override { _viewSubscriptions.Dispose(); }
    void OnDispose() override { _viewSubscriptions.Dispose(); }

private:
    ui::IWindowManager& _windowManager;
    session::IProfileModel& _profileModel;
    engine::DisposableGroup _viewSubscriptions;
};

} // namespace cardroom::lobby
