/*
 * Keeps an opponent's seat in step with the model: a new user id starts a picture download, a
 * round end may send the table's cards to the seat, and connection data updates the cards count
 * and the connection mark. Initialize comes first, as it sets the views; UpdateInfo then supplies
 * the id that both model handlers compare with. _download holds the current picture request, and
 * _status the last connection status taken.
 */
#include "gameplay/seats/SecondaryPlayerViewController.h"

#include "gameplay/seats/IPlayerView.h"
#include "gameplay/cards/RoundEndTable.h"
#include "match/records/RoundEndCase.h"
#include "session/ISettingsModel.h"
#include "session/PictureDownload.h"

#include <stdexcept>

namespace cardroom::gameplay {

SecondaryPlayerViewController::SecondaryPlayerViewController(match::IGameplayModel& model,
                                                             engine::TimerScheduler& timers,
                                                             session::IPictureDownload& pictures,
                                                             session::ISettingsModel& settings,
                                                             ICardFlights& flights)
    : BasePlayerViewController(model, timers), _pictures(pictures), _settings(settings), _flights(flights) {
}

void SecondaryPlayerViewController::Initialize(IPlayerView& view) {
    // Checked before anything is subscribed, so a view of the wrong kind is refused with no
    // handlers left behind.
    _secondaryView = dynamic_cast<ISecondaryPlayerView*>(&view);
    if (_secondaryView == nullptr) {
        throw std::invalid_argument("An opponent's seat needs a secondary seat view.");
    }
    BasePlayerViewController::Initialize(view);
    _subscriptions +=
        RoundEndsWithTheirTables(_model).ObserveOnMainThread().Subscribe([this](const RoundEndTable& end) {
            if (end.roundEnd) {
                OnRoundEnd(*end.roundEnd, end.table);
            }
        });
    _subscriptions += _model.LastPlayedUserConnectionData().ObserveOnMainThread().Subscribe(
        [this](const match::UserConnectionDataPtr& data) {
            if (data) {
                OnConnectionData(*data);
            }
        });
    SetState(PlayerViewState::Loading);
}

void SecondaryPlayerViewController::UpdateInfo(const match::UserInfo& info) {
    // _id still names the previous player here, because the base call that updates it comes last.
    // With that call moved up, the ids would match and a new player's picture would never be
    // fetched. Repeated info for the same player skips this block.
    if (_id != info.userId) {
        _view->DestroyProfileTexture();
        // The previous player's request is dropped so that its picture does not land on the new
        // player's seat.
        _download.Dispose();
        if (session::IPictureDownload::IsPictureAddress(info.avatarUrl)) {
            _download = _pictures.Download(
                info.avatarUrl, [this](std::shared_ptr<engine::Texture> texture) { OnGotProfileTexture(texture); },
                [this](const std::string& error) { OnFailedToGetProfileTexture(error); });
        } else {
            // Without a download neither callback will come to hide the spinner, so it is hidden
            // here.
            _view->HideLoading();
        }
        // Shown until connection data for this player brings the actual count.
        _view->SetCardsCount("6");
    }
    BasePlayerViewController::UpdateInfo(info);
}

void SecondaryPlayerViewController::OnGotProfileTexture(std::shared_ptr<engine::Texture> texture) {
    _download = {};
    _view->SetProfilePicture(std::move(texture));
    _view->HideLoading();
}

void SecondaryPlayerViewController::OnFailedToGetProfileTexture(const std::string& error) {
    // The generated picture stays; the spinner goes, as nothing more is coming.
    (void)error;
    _download = {};
    _view->HideLoading();
}

void SecondaryPlayerViewController::OnRoundEnd(const match::RoundEndData& data, const match::TurnDataPtr& table) {
    // Cards fly here only if this player was the defender and the round ended in Collect; other
    // round ends leave the seat alone.
    if (data.defender == _id && data.cases == match::RoundEndCase::Collect) {
        _flights.FlyTableTo(_view->Transform(), table);
    }
}

void SecondaryPlayerViewController::OnConnectionData(const match::UserConnectionData& data) {
    if (data.userId != _id) {
        return;
    }
    // The count is set before the status test because it changes while the status stays the same:
    // a second Connected with 5 cards still updates the text to 5, then returns.
    _view->SetCardsCount(std::to_string(data.cardsCount));
    if (data.status == _status) {
        return;
    }
    _status = data.status;
    switch (data.status) {
    case match::UserStatus::LeftGame:
        _secondaryView->ShowLeftGameView();
        break;
    case match::UserStatus::Disconnected:
        _secondaryView->ShowDisconnectedView();
        break;
    case match::UserStatus::Connected:
        _secondaryView->ShowNormalView();
        break;
    default:
        throw std::out_of_range("status");
    }
}

bool SecondaryPlayerViewController::ShowsMessages() const {
    // Read afresh on each call, so a changed setting counts from the next call without a
    // subscription.
    return _settings.Messages().Value();
}

void SecondaryPlayerViewController::OnDispose() {
    // The download's callbacks capture this, so a request still running must not outlast the
    // controller.
    _download.Dispose();
}

} // namespace cardroom::gameplay
