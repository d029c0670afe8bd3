/*
 * Holds one reactive property per part of the match and hands out mutable references to them, so
 * writers set and observers subscribe on the property itself and no write passes through a method
 * here. The game service fills the properties from server messages, and in the other direction a
 * body set on PlayedCardByClient reaches that service, which then changes the hand and the table.
 * The seats are the exception: they sit in a plain map reached through add, get and clear calls.
 */
#pragma once

#include "engine/di/Lifecycle.h"
#include "match/IGameplayModel.h"
#include "match/PlayerTransformMap.h"

namespace cardroom::match {

// The gameplay model of one gameplay scene: made empty with the scene (every value null or "", IsGameEnded
// false, no seats) and disposed with it, so every match starts from an empty model. Nothing clears it in
// between.
class GameplayModel final : public IGameplayModel, public engine::IInitializable, public engine::IDisposable {
public:
    GameplayModel() = default;
    // GameService keeps a reference to the model it was given, so the scene has to share this one
    // instance; a copy would be a second model that the service never writes to.
    GameplayModel(const GameplayModel&) = delete;
    GameplayModel& operator=(const GameplayModel&) = delete;

    // The container's hooks: nothing to set up; disposal forgets the seats (their nodes go with the scene).
    void Initialize() override {}
    // Only the seat map is emptied, because it holds bare pointers to nodes it does not own. The
    // reactive values keep their last content until the model is destroyed.
    void Dispose() override { _playerTransforms.Clear(); }

    ReactiveUserCardData& CardData() override { return _cardData; }
    engine::ReactiveProperty<DeckDataPtr>& DeckData() override { return _deckData; }
    engine::ReactiveProperty<UsersInfoPtr>& UsersInfo() override { return _usersInfo; }
    engine::ReactiveProperty<NextUserDataPtr>& NextUserData() override { return _nextUserData; }
    engine::ReactiveProperty<PlayedCardDataPtr>& PlayedCardByServer() override { return _playedCardByServer; }
    engine::ReactiveProperty<PlayBodyPtr>& PlayedCardByClient() override { return _playedCardByClient; }
    engine::ReactiveProperty<ValidCardsPtr>& ValidCards() override { return _validCards; }
    ReactiveTurnData& TurnData() override { return _turnData; }
    engine::ReactiveProperty<UserIdsPtr>& ConnectedUsers() override { return _connectedUsers; }
    engine::ReactiveProperty<UserIdsPtr>& Users() override { return _users; }
    engine::ReactiveProperty<RoundEndDataPtr>& RoundEndData() override { return _roundEndData; }
    engine::ReactiveProperty<GameEndDataPtr>& GameEndData() override { return _gameEndData; }
    engine::ReactiveProperty<DealVerification>& DealCheck() override { return _dealCheck; }
    engine::ReactiveProperty<std::string>& CurrentPlayingUser() override { return _currentPlayingUser; }
    engine::ReactiveProperty<UserConnectionDataPtr>& LastPlayedUserConnectionData() override {
        return _lastPlayedUserConnectionData;
    }

    bool IsGameEnded() const override { return _isGameEnded; }
    void SetIsGameEnded(bool isGameEnded) override { _isGameEnded = isGameEnded; }

    engine::Node& GetPlayerTransformById(const std::string& id) override { return _playerTransforms.Get(id); }
    // An id that is still mapped throws, so call ClearPlayerTransforms before filling the seats
    // again for the same players.
    void AddPlayerTransform(const std::string& id, engine::Node& transform) override {
        _playerTransforms.Add(id, transform);
    }
    void ClearPlayerTransforms() override { _playerTransforms.Clear(); }

private:
    ReactiveUserCardData _cardData;
    engine::ReactiveProperty<DeckDataPtr> _deckData;
    engine::ReactiveProperty<UsersInfoPtr> _usersInfo;
    engine::ReactiveProperty<NextUserDataPtr> _nextUserData;
    engine::ReactiveProperty<PlayedCardDataPtr> _playedCardByServer;
    engine::ReactiveProperty<PlayBodyPtr> _playedCardByClient;
    engine::ReactiveProperty<ValidCardsPtr> _validCards;
    ReactiveTurnData _turnData;
    engine::ReactiveProperty<UserIdsPtr> _connectedUsers;
    engine::ReactiveProperty<UserIdsPtr> _users;
    // Also steers the next own move: while this is non-null, GameService empties the table before
    // it lays the player's card.
    engine::ReactiveProperty<RoundEndDataPtr> _roundEndData;
    engine::ReactiveProperty<GameEndDataPtr> _gameEndData;
    // GameService logs a failed deal only when the value here is not yet Failed, so the starting
    // value must differ from Failed or that log line would be lost.
    engine::ReactiveProperty<DealVerification> _dealCheck{DealVerification::Unavailable};
    engine::ReactiveProperty<std::string> _currentPlayingUser;
    engine::ReactiveProperty<UserConnectionDataPtr> _lastPlayedUserConnectionData;
    bool _isGameEnded = false;
    PlayerTransformMap _playerTransforms;
};

} // namespace cardroom::match
