/*
 * Keeps the row of stars consistent with the last star the player touched and sends the resulting
 * rating. Clicks arrive through the view's events and star changes through the event shared by the
 * stars; both are subscribed on initialization and dropped on release. A timer lights the default
 * stars after the view is shown and competes with the player for the same stars, so the first
 * change by the player stops it.
 */
#include "economy/rateus/RateUsPopupController.h"

#include "economy/offers/OffersManager.h"
#include "economy/rateus/RateUsSettings.h"
#include "ui/Listen.h"

namespace cardroom::economy {

void RateUsPopupController::OnInitialize() {
    // The controller can be initialized again after a release, so the flag and the count start
    // afresh here.
    _closing = false;
    _selectedStarsCount = RateUsSettings::DEF_SELECTED_STARS_COUNT;
    _subscriptions += ui::Listen(_view->OnRateButtonClick, [this] { OnRateButtonClick(); });
    _subscriptions += ui::Listen(_view->OnSkipButtonClick, [this] { OnSkipButtonClick(); });
    _subscriptions += ui::Listen(RateUsStarButton::OnStateChanged,
                                 [this](const RateStarEventArgs& args) { OnStarStateChanged(args); });
    _view->SetRateButtonInteractable(true);
}

void RateUsPopupController::OnRelease() {
    // The timer's callback reads _view, so it must not outlive the release.
    _lighting.Dispose();
    _subscriptions.Dispose();
}

void RateUsPopupController::ShowView(ui::ViewCallback callback) {
    ui::BaseViewController<RateUsPopup>::ShowView(std::move(callback));
    // The default stars light up one by one, until the player chooses a star himself.
    _lighting = _timers.Every(
        engine::Seconds(RateUsSettings::DEF_STARS_SELECT_INTERVAL),
        [this](int tick) {
            const auto& stars = _view->Stars();
            // The bound covers a template with fewer stars than the default count, and a star
            // already lit is left alone.
            if (tick < static_cast<int>(stars.size()) && stars[tick]->State() != SelectableState::Selected) {
                stars[tick]->SetState(SelectableState::Selected);
            }
        },
        RateUsSettings::DEF_SELECTED_STARS_COUNT);
}

void RateUsPopupController::HideView(ui::ViewCallback callback) {
    ui::BaseViewController<RateUsPopup>::HideView([this, callback = std::move(callback)] {
        // Every star is dark again for the next opening.
        for (RateUsStarButton* star : _view->Stars()) {
            // SetState raises no event, so darkening the row does not come back through
            // OnStarStateChanged or alter the count.
            star->SetState(SelectableState::NotSelected);
        }
        ui::Invoke(callback);
    });
}

void RateUsPopupController::OnStarStateChanged(const RateStarEventArgs& args) {
    // A later tick would otherwise light a star that this change has just cleared.
    _lighting.Dispose();
    const auto& stars = _view->Stars();
    const int count = static_cast<int>(stars.size());
    if (args.State == SelectableState::NotSelected) {
        for (int i = args.Index + 1; i < count; ++i) {
            stars[i]->SetState(SelectableState::NotSelected);
        }
        // Turning off index 2 clears index 3 and up and leaves a count of 2, for indices 0 and 1.
        _selectedStarsCount = args.Index;
    } else {
        for (int i = 0; i < args.Index && i < count; ++i) {
            stars[i]->SetState(SelectableState::Selected);
        }
        // Turning on index 2 lights indices 0 and 1 as well, which gives a count of 3.
        _selectedStarsCount = args.Index + 1;
    }
}

void RateUsPopupController::OnRateButtonClick() {
    if (_closing || !_view->IsRateButtonInteractable()) {
        return;
    }
    // Switched off before sending, so further clicks fail the check above while the answer is
    // awaited.
    _view->SetRateButtonInteractable(false);
    _offers.Rate(_selectedStarsCount + 1, [this] { Close(); });
}

void RateUsPopupController::OnSkipButtonClick() {
    Close();
}

void RateUsPopupController::Close() {
    if (_closing || !IsViewVisible()) {
        return;
    }
    // Set before the request to close, which names only the popup type, so a second click cannot
    // ask for another close.
    _closing = true;
    _windowManager.Close(ui::ViewType::Popup);
}

} // namespace cardroom::economy
