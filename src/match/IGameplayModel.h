#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "match/DealVerifier.h"
#include "match/ReactiveTurnData.h"
#include "match/ReactiveUserCardData.h"
#include "match/records/DeckData.h"
#include "match/records/NextUserData.h"
#include "match/records/PlayedCardData.h"
#include "match/records/RoundEndData.h"
#include "match/records/UserConnectionData.h"
#include "match/records/UserInfo.h"
#include "match/records/ValidCardData.h"
#include "net/bodies/GameEndBody.h"
#include "net/bodies/PlayBody.h"

#include <memory>
#include <string>
#include <vector>

namespace cardroom::engine {
class Node;
}

namespace cardroom::match {

// The values of the gameplay model. A record or an array is held by a shared pointer to an immutable
// instance, null while the model has none: an assignment of a new instance notifies, a second assignment of
// the same instance does not.
using DeckDataPtr = std::shared_ptr<const DeckData>;
using UsersInfoPtr = std::shared_ptr<const std::vector<match::UserInfo>>;
using NextUserDataPtr = std::shared_ptr<const NextUserData>;
using PlayedCardDataPtr = std::shared_ptr<const PlayedCardData>;
using PlayBodyPtr = std::shared_ptr<const net::PlayBody>;
using ValidCardsPtr = std::shared_ptr<const std::vector<ValidCardData>>;
using UserIdsPtr = std::shared_ptr<const std::vector<std::string>>;
using RoundEndDataPtr = std::shared_ptr<const RoundEndData>;
using GameEndDataPtr = std::shared_ptr<const net::GameEndBody>;
using UserConnectionDataPtr = std::shared_ptr<const UserConnectionData>;

// The client's picture of the running match. The game service writes the server's side of it; the gameplay
// controller writes the player's own moves (PlayedCardByClient, CurrentPlayingUser) and IsGameEnded;
// everything that draws the match observes it. A value's observers see the current value at once and then
// every change; subscribe with ObserveOnMainThread() to take delivery on the main thread behind earlier
// deliveries, as every observer of the match does. Main thread only (setting included).
class IGameplayModel {
public:
    virtual ~IGameplayModel() = default;

    // The player's hand.
    virtual ReactiveUserCardData& CardData() = 0;
    virtual engine::ReactiveProperty<DeckDataPtr>& DeckData() = 0;
    // The players at the table.
    virtual engine::ReactiveProperty<UsersInfoPtr>& UsersInfo() = 0;
    // Whose move it is, and the round's attackers and defender.
    virtual engine::ReactiveProperty<NextUserDataPtr>& NextUserData() = 0;
    // The last move as the server confirmed it.
    virtual engine::ReactiveProperty<PlayedCardDataPtr>& PlayedCardByServer() = 0;
    // The player's own move, set by the gameplay controller just before it is published.
    virtual engine::ReactiveProperty<PlayBodyPtr>& PlayedCardByClient() = 0;
    // The player's playable cards.
    virtual engine::ReactiveProperty<ValidCardsPtr>& ValidCards() = 0;
    // The table.
    virtual ReactiveTurnData& TurnData() = 0;
    // User ids of the players the server reported as connected in its reconnect state.
    virtual engine::ReactiveProperty<UserIdsPtr>& ConnectedUsers() = 0;
    // User ids of the players, from the reconnect state.
    virtual engine::ReactiveProperty<UserIdsPtr>& Users() = 0;
    // How the round ended; null again with the next move that did not end one.
    virtual engine::ReactiveProperty<RoundEndDataPtr>& RoundEndData() = 0;
    // This player's game is over.
    virtual engine::ReactiveProperty<GameEndDataPtr>& GameEndData() = 0;
    // The check of the deal against the server's commitment: Pending while the game runs, Verified or Failed
    // once the last move revealed seed and salt, Unavailable without a commitment (the result pop-up shows
    // it).
    virtual engine::ReactiveProperty<DealVerification>& DealCheck() = 0;
    // The user id of the player who laid the last card ("" before the first move).
    virtual engine::ReactiveProperty<std::string>& CurrentPlayingUser() = 0;
    // The state of the player who made the last move.
    virtual engine::ReactiveProperty<UserConnectionDataPtr>& LastPlayedUserConnectionData() = 0;

    // A plain value, not observable.
    virtual bool IsGameEnded() const = 0;
    virtual void SetIsGameEnded(bool isGameEnded) = 0;

    // The seat map. Get throws std::out_of_range ("There is no player transform with Id: <id>") for an id
    // that is not in it; Add throws std::invalid_argument for an id that is in it already.
    virtual engine::Node& GetPlayerTransformById(const std::string& id) = 0;
    virtual void AddPlayerTransform(const std::string& id, engine::Node& transform) = 0;
    virtual void ClearPlayerTransforms() = 0;
};

} // namespace cardroom::match
