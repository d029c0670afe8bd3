/*
 * Reacts to offers arriving in the model and sends the player's rating to the server. The two
 * paths are separate: OnOffer runs from the subscription made in Initialize, while Rate is called
 * from outside and finishes in one of its two answer handlers.
 */
#include "economy/offers/OffersManager.h"

#include "economy/offers/OfferType.h"
#include "economy/rateus/RateUsPopupController.h"
#include "log/Lumbermill.h"

namespace cardroom::economy {

void OffersManager::Initialize() {
    _subscriptions += _model.Offer().ObserveOnMainThread().Subscribe(
        [this](const OffersModel::OfferValue& offer) { OnOffer(offer); });
}

void OffersManager::OnOffer(const OffersModel::OfferValue& offer) {
    if (offer == nullptr) {
        return;
    }
    if (static_cast<OfferType>(offer->type) == OfferType::RateUs) {
        _windowManager.Open<RateUsPopupController>();
    }
    // Clearing the offer brings a null value back through the subscription, which the check at the
    // top stops.
    _model.Offer().SetValue(nullptr);
}

void OffersManager::Rate(int rate, std::function<void()> callback) {
    _rateUs.SendRateRequest(
        rate,
        [this, rate, callback = std::move(callback)](const net::RateUsResponseBody& answer) {
            if (!answer.status) {
                log::Lumbermill::LogError("The server did not accept the rating " + std::to_string(rate));
                return;
            }
            // The rate is stars + 1: four stars arrive as 5 and pass, three arrive as 4 and do
            // not.
            if (rate >= STORE_REVIEW_MIN_RATE) {
                _storeReview.RequestReview();
            }
            // Calling an empty std::function would throw, so the callback may be left out.
            if (callback) {
                callback();
            }
        },
        [rate](int statusCode, const std::string& message) {
            log::Lumbermill::LogError("The rating " + std::to_string(rate) +
                                      " could not be sent: " + std::to_string(statusCode) + " " + message);
        });
}

} // namespace cardroom::economy
