#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "match/DealVerifier.h"
#include "match/IGameplayModel.h"
#include "match/UserIdSource.h"
#include "match/records/PlayedCardType.h"
#include "net/bodies/WebsocketHandlingEvents.h"

#include <optional>
#include <string>

namespace cardroom::net {
class BaseNetworkService;
struct GetCardsBody;
struct ValidCardsReceiveBody;
struct StartGameBody;
struct PlayedCardBody;
struct ReconnectGameStateBody;
struct GameEndBody;
} // namespace cardroom::net

namespace cardroom::match {

// Turns the match's event streams into the gameplay model, one gameplay scene long. It is the only writer of
// the server's side of the model; the gameplay controller writes the player's own moves.
//
// On Initialize it subscribes, delivered on the main thread, to GetCards, ValidCards, OpenFirstCard,
// PlayedCard, ReconnectGameState and GameEndData, and to the model's PlayedCardByClient. Streams keep their
// last body, so a deal (or a reconnect state) that arrived while the scene was loading is applied at once.
// Empty bodies are ignored.
//
// The player's own move, as a driver of the match (the gameplay controller, or a headless test) makes it:
//   1. build the net::PlayBody (card, target, own user id, RoomService::CurrentRoomId(), type);
//   2. model.CurrentPlayingUser() = own id;
//   3. model.PlayedCardByClient() = the body: once delivered, the card leaves the hand and goes on the table
//      (a new round's first attack starts from an empty table);
//   4. publish the body with SendMessageRoomChannel.
// The server's PlayedCard then replaces the table with its own and leaves the hand alone.
class GameService : public engine::IInitializable, public engine::IDisposable {
public:
    GameService(net::BaseNetworkService& networkService, IGameplayModel& model, UserIdSource userId,
                engine::MainThreadDispatcher& dispatcher = engine::MainThreadDispatcher::Main());
    ~GameService() override;
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    void Initialize() override { OnInitialize(); }
    // Ends every subscription; harmless twice.
    void Dispose() override { OnDispose(); }

protected:
    virtual void OnInitialize();
    virtual void OnDispose();

private:
    void OnGetCards(const net::GetCardsBody& body);
    void OnValidCards(const net::ValidCardsReceiveBody& body);
    void OnOpenFirstCard(const net::StartGameBody& body);
    void OnPlayedCard(const net::PlayedCardBody& body);
    void OnPlayedCardByClient(const net::PlayBody& body);
    void OnGameEndData(const net::GameEndBody& body);
    void OnReconnectGameState(const net::ReconnectGameStateBody& body);
    // Hands the verifier's result to the model, with a log line when the deal failed its check.
    void PublishDealCheck();
    // Subscribes `handler` to the non-empty bodies of `code`, delivered on the main thread.
    template <class TBody>
    void Listen(net::WebsocketHandlingEvents code, void (GameService::*handler)(const TBody&));
    // Takes a laid card out of the hand; moves without a card (Take, Pass) change nothing.
    void RemoveCardFromHand(const std::string& card, PlayedCardType type);

    net::BaseNetworkService& _networkService;
    IGameplayModel& _model;
    UserIdSource _userId;
    engine::MainThreadDispatcher& _dispatcher;
    engine::DisposableGroup _subscriptions;
    DealVerifier _dealVerifier;
};

} // namespace cardroom::match
