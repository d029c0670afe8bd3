#pragma once

#include "engine/reactive/ReactiveProperty.h"
#include "lobby/screen/LobbyState.h"

namespace cardroom::lobby {

// The lobby's panel state, shared by the lobby screen and the HUD's home button. One per lobby scene, so
// every entry into the lobby starts on the game-type panel. Main thread only.
class ILobbyModel {
public:
    virtual ~ILobbyModel() = default;
    virtual engine::ReactiveProperty<LobbyState>& State() = 0;
};

class LobbyModel final : public ILobbyModel {
public:
    engine::ReactiveProperty<LobbyState>& State() override { return _state; }

private:
    engine::ReactiveProperty<LobbyState> _state{LobbyState::GameType};
};

} // namespace cardroom::lobby
