#pragma once

#include "economy/rateus/RateUsPopup.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/TimerScheduler.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

class OffersManager;

// The star rating: it opens with its first four stars lighting up one by one; a star chosen selects every
// star to its left and clears every star to its right. Rate sends the stars shown plus one and closes the
// pop-up when the server accepted it (until then, and for good after a refusal or a failure, the rate button
// stays off and only skip is left); skip closes it and sends nothing.
class RateUsPopupController final : public ui::BaseViewController<RateUsPopup> {
public:
    CARDROOM_INJECT(OffersManager&, ui::IWindowManager&, engine::TimerScheduler&);
    RateUsPopupController(OffersManager& offers, ui::IWindowManager& windowManager,
                          engine::TimerScheduler& timers)
        : _offers(offers), _windowManager(windowManager), _timers(timers) {}

    void ShowView(ui::ViewCallback callback) override;
    void HideView(ui::ViewCallback callback) override;

    int SelectedStarsCount() const { return _selectedStarsCount; }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override {}

private:
    void OnStarStateChanged(const RateStarEventArgs& args);
    void OnRateButtonClick();
    void OnSkipButtonClick();
    void Close();

    OffersManager& _offers;
    ui::IWindowManager& _windowManager;
    engine::TimerScheduler& _timers;
    engine::DisposableGroup _subscriptions;
    engine::Subscription _lighting;
    int _selectedStarsCount = 0;
    bool _closing = false;
};

} // namespace cardroom::economy
