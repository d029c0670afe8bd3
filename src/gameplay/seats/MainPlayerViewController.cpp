/*
 * Feeds the local player's seat from the profile and the messaging model, and asks the server for
 * playable cards when the move comes to that player. Initialize does the wiring: its subscriptions
 * are collected in _subscriptions, and their callbacks capture this, so they must end before the
 * controller does. Turn changes come through the overridden OnNextUserChanged instead, which
 * compares them with the id that Initialize took from the profile.
 */
#include "gameplay/seats/MainPlayerViewController.h"

#include "gameplay/chat/IGameplayMessagingModel.h"
#include "gameplay/chat/SpriteMessage.h"
#include "gameplay/chat/TextMessage.h"
#include "gameplay/seats/IPlayerView.h"
#include "match/RoomService.h"
#include "net/NetworkService.h"
#include "net/bodies/ValidCardsBody.h"
#include "session/IProfileModel.h"

namespace cardroom::gameplay {

namespace {

// The panel's items live as long as the panel; a bubble keeps its own copy of what it shows.
template <class TItem, class TValue> class CopiedMessage final : public IMessage<TValue> {
public:
    // Everything is read from the item here and no reference to it is kept. The type name is
    // copied too, because the bubble puts it in the exception text for a kind it cannot show.
    explicit CopiedMessage(const TItem& item) : _value(item.GetMessage()), _typeName(item.TypeName()) {}
    TValue GetMessage() const override { return _value; }
    void SetMessage(TValue value) override { _value = std::move(value); }
    std::string TypeName() const override { return _typeName; }

private:
    TValue _value;
    std::string _typeName;
};

} // namespace

MainPlayerViewController::MainPlayerViewController(match::IGameplayModel& model, engine::TimerScheduler& timers,
                                                   session::IProfileModel& profile,
                                                   IGameplayMessagingModel& messaging,
                                                   net::NetworkService& network, match::RoomService& rooms)
    : BasePlayerViewController(model, timers), _profile(profile), _messaging(messaging), _network(network),
      _rooms(rooms) {
}

void MainPlayerViewController::Initialize(IPlayerView& view) {
    // The player's own seat is known before the players are listed: a deal that came while the scene loaded
    // is delivered to the seat before the list of players is.
    _id = _profile.UserId();
    // The callbacks below go through _view, which this class does not set itself, so the base runs
    // before they are subscribed.
    BasePlayerViewController::Initialize(view);
    _subscriptions += _profile.Name().ObserveOnMainThread().Subscribe(
        [this](const std::string& name) { _view->SetName(name); });
    _subscriptions += _profile.Level().ObserveOnMainThread().Subscribe(
        [this](std::int32_t level) { _view->SetLevel(std::to_string(level)); });
    _subscriptions += _profile.ProfileTexture().ObserveOnMainThread().Subscribe(
        [this](const std::shared_ptr<engine::Texture>& texture) {
            // A null texture is skipped, so the seat keeps the picture it has.
            if (texture) {
                _view->SetProfilePicture(texture);
            }
        });
    _subscriptions += _messaging.SpriteMessage().ObserveOnMainThread().Subscribe([this](SpriteMessage* item) {
        if (item != nullptr) {
            ShowMessage(std::make_shared<CopiedMessage<SpriteMessage, engine::Sprite>>(*item));
        }
    });
    _subscriptions += _messaging.TextMessage().ObserveOnMainThread().Subscribe([this](TextMessage* item) {
        if (item != nullptr) {
            ShowMessage(std::make_shared<CopiedMessage<TextMessage, std::string>>(*item));
        }
    });
    // This seat starts idle, unlike an opponent's, which starts in Loading.
    SetState(PlayerViewState::Idle);
}

void MainPlayerViewController::OnNextUserChanged(const match::NextUserData& data) {
    BasePlayerViewController::OnNextUserChanged(data);
    // Nothing is remembered between calls, so each notification naming this player sends another
    // request; one naming somebody else sends none.
    if (data.nextUser == _id) {
        _network.SendMessageUserChannel(net::ValidCardsBody(_rooms.CurrentRoomId(), _profile.UserId()));
    }
}

} // namespace cardroom::gameplay
