#pragma once

namespace cardroom::lobby {

// Which panel of the lobby's strip is in view.
enum class LobbyState { GameType = 0, GameSize = 1 };

} // namespace cardroom::lobby
