#pragma once

namespace cardroom::lobby {

// What a game-type button of the lobby stands for (set on each button in the screen's layout).
enum class LobbyButtonType { Game = 0, Bonus = 1, TeamGame = 2 };

} // namespace cardroom::lobby
