#include "match/GameService.h"

#include "log/Lumbermill.h"
#include "net/BaseNetworkService.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/GetCardsBody.h"
#include "net/bodies/PlayedCardBody.h"
#include "net/bodies/ReconnectGameStateBody.h"
#include "net/bodies/StartGameBody.h"
#include "net/bodies/ValidCardsReceiveBody.h"

#include <stdexcept>
#include <utility>

namespace cardroom::match {

namespace {

template <class T, class... Args> std::shared_ptr<const T> Make(Args&&... args) {
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

} // namespace

GameService::GameService(net::BaseNetworkService& networkService, IGameplayModel& model, UserIdSource userId,
                         engine::MainThreadDispatcher& dispatcher)
    : _networkService(networkService), _model(model), _userId(std::move(userId)), _dispatcher(dispatcher) {
}

GameService::~GameService() {
    OnDispose();
}

template <class TBody>
void GameService::Listen(net::WebsocketHandlingEvents code, void (GameService::*handler)(const TBody&)) {
    _subscriptions += _networkService.ObserveEvent<TBody>(code).Subscribe([this, handler](const auto& body) {
        if (body) {
            (this->*handler)(*body);
        }
    });
}

void GameService::OnInitialize() {
    using Events = net::WebsocketHandlingEvents;
    // The deal comes before the dealt hand on the wire. A scene that starts after both arrived gets them
    // replayed in the order of these subscriptions, so the deal is listened to first: the hand taken as
    // dealt must be the one sent after the deal, not the deal's reset forgetting it.
    Listen<net::StartGameBody>(Events::OpenFirstCard, &GameService::OnOpenFirstCard);
    Listen<net::GetCardsBody>(Events::GetCards, &GameService::OnGetCards);
    Listen<net::ValidCardsReceiveBody>(Events::ValidCards, &GameService::OnValidCards);
    Listen<net::PlayedCardBody>(Events::PlayedCard, &GameService::OnPlayedCard);
    Listen<net::ReconnectGameStateBody>(Events::ReconnectGameState, &GameService::OnReconnectGameState);
    Listen<net::GameEndBody>(Events::GameEndData, &GameService::OnGameEndData);
    _subscriptions += _model.PlayedCardByClient()
                          .AsObservable()
                          .ObserveOnMainThread(_dispatcher)
                          .Subscribe([this](const PlayBodyPtr& body) {
                              if (body) {
                                  OnPlayedCardByClient(*body);
                              }
                          });
}

void GameService::OnDispose() {
    _subscriptions.Dispose();
}

void GameService::OnGetCards(const net::GetCardsBody& body) {
    _dealVerifier.OnHand(body.cards, body.newCards);
    // The server sends the whole hand each time.
    _model.CardData().SetValue(Make<UserCardData>(body.cards, body.newCards));
}

void GameService::OnValidCards(const net::ValidCardsReceiveBody& body) {
    _model.ValidCards().SetValue(Make<std::vector<ValidCardData>>(body.cards));
}

void GameService::OnOpenFirstCard(const net::StartGameBody& body) {
    std::vector<std::string> seats;
    for (const auto& user : body.usersInfo) {
        seats.push_back(user.userId);
    }
    _dealVerifier.OnDeal(body.dealHash, std::move(seats), _userId ? _userId() : std::string(),
                         body.deckData.trump, static_cast<int>(body.deckData.trumpSuit));
    PublishDealCheck();
    _model.UsersInfo().SetValue(Make<std::vector<match::UserInfo>>(body.usersInfo));
    _model.NextUserData().SetValue(Make<NextUserData>(body.nextUserData));
    _model.DeckData().SetValue(Make<DeckData>(body.deckData));
}

void GameService::OnPlayedCard(const net::PlayedCardBody& body) {
    _dealVerifier.OnPlayed(body.deckData.users, body.dealSeed, body.dealSalt);
    PublishDealCheck();
    // Observers of the later values rely on the earlier ones: keep this order.
    const auto& played = body.playedCardData;
    _model.CurrentPlayingUser().SetValue(played.userId);
    _model.LastPlayedUserConnectionData().SetValue(Make<UserConnectionData>(body.userData));
    _model.DeckData().SetValue(Make<DeckData>(body.deckData));
    _model.PlayedCardByServer().SetValue(Make<PlayedCardData>(played));
    // The server's table replaces the client's.
    _model.TurnData().SetValue(Make<std::vector<TurnDataCard>>(body.turnData));
    _model.RoundEndData().SetValue(body.roundEndData ? Make<RoundEndData>(*body.roundEndData) : nullptr);
    _model.NextUserData().SetValue(Make<NextUserData>(body.nextUserData));
    // The player's own move has normally left the hand already, and then this changes nothing.
    if (_userId && played.userId == _userId()) {
        RemoveCardFromHand(played.card, played.type);
    }
}

void GameService::OnPlayedCardByClient(const net::PlayBody& body) {
    const auto card = body.card.value_or("");
    const auto type = body.PlayedCardType();
    RemoveCardFromHand(card, type);
    // The previous move ended a round: this move starts the next one on an empty table.
    if (_model.RoundEndData().Value()) {
        _model.TurnData().SetValue(nullptr);
    }
    switch (type) {
    case PlayedCardType::Attack:
    case PlayedCardType::Swapped:
        _model.TurnData().AddAttackCard(card);
        break;
    case PlayedCardType::Defence:
        _model.TurnData().AddDefenceCard(card, body.target.value_or(""));
        break;
    case PlayedCardType::Take:
    case PlayedCardType::Pass:
        break;
    default:
        throw std::out_of_range("type: " + std::to_string(body.type) + " is not a move type");
    }
}

void GameService::PublishDealCheck() {
    const DealVerification result = _dealVerifier.Result();
    if (result == DealVerification::Failed && _model.DealCheck().Value() != DealVerification::Failed) {
        log::Lumbermill::LogError("The deal failed its check against the server's commitment: " +
                                  _dealVerifier.Reason());
    }
    _model.DealCheck().SetValue(result);
}

void GameService::OnGameEndData(const net::GameEndBody& body) {
    _model.GameEndData().SetValue(Make<net::GameEndBody>(body));
}

void GameService::OnReconnectGameState(const net::ReconnectGameStateBody& body) {
    if (!body.data) {
        return;
    }
    _dealVerifier.OnResync();
    const auto& data = *body.data;
    _model.UsersInfo().SetValue(Make<std::vector<match::UserInfo>>(data.usersInfo));
    _model.NextUserData().SetValue(
        Make<NextUserData>(data.nextUser, data.attackers, data.defender, data.timeout));
    _model.Users().SetValue(Make<std::vector<std::string>>(data.users));
    // After the players, so that their seats exist when the connected ones are marked.
    _model.ConnectedUsers().SetValue(Make<std::vector<std::string>>(data.connectedUsers));
    _model.DeckData().SetValue(Make<DeckData>(data.deck, data.trump, data.trumpSuit, std::nullopt));
    // The table below is the running round's: a round end seen before the player was away must not make the
    // next own move start from an empty table (a defence would find no attack card).
    _model.RoundEndData().SetValue(nullptr);
    _model.TurnData().SetValue(Make<std::vector<TurnDataCard>>(data.attackCards));
    _model.CardData().SetValue(Make<UserCardData>(data.userCards, std::nullopt));
    _model.ValidCards().SetValue(Make<std::vector<ValidCardData>>(data.validCards));
}

void GameService::RemoveCardFromHand(const std::string& card, PlayedCardType type) {
    if (type == PlayedCardType::Take || type == PlayedCardType::Pass) {
        return;
    }
    if (_model.CardData().ContainsCardWithCode(card)) {
        _model.CardData().RemoveCard(card);
    }
}

} // namespace cardroom::match
