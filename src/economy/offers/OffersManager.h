#pragma once

#include <functional>

#include "economy/offers/OffersModel.h"
#include "economy/rateus/RateUsService.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "platform/StoreReview.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// Acts on the server's offer: a rate-us offer opens the rate-us pop-up; the other kinds have no behaviour in
// this client. Either way the offer is cleared. Sends the rating; a rating the server accepted of four
// stars or more also asks the platform for its store review. One per lobby scene.
class OffersManager final : public engine::IInitializable, public engine::IDisposable {
public:
    // The lowest rating (stars + 1) after which the store review is asked for.
    static constexpr int STORE_REVIEW_MIN_RATE = 5;

    CARDROOM_INJECT(OffersModel&, RateUsService&, ui::IWindowManager&, platform::IStoreReview&);
    OffersManager(OffersModel& model, RateUsService& rateUs, ui::IWindowManager& windowManager,
                  platform::IStoreReview& storeReview)
        : _model(model), _rateUs(rateUs), _windowManager(windowManager), _storeReview(storeReview) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    // Sends the rating; `callback` runs when the server accepted it (status true), not on a refusal or a
    // failure.
    void Rate(int rate, std::function<void()> callback);

private:
    void OnOffer(const OffersModel::OfferValue& offer);

    OffersModel& _model;
    RateUsService& _rateUs;
    ui::IWindowManager& _windowManager;
    platform::IStoreReview& _storeReview;
    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::economy
