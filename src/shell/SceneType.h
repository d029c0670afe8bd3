#pragma once

#include <string>

namespace cardroom::shell {

// The client's four scenes.
enum class SceneType { Preloading = 0, Loading = 1, Lobby = 2, Game = 3 };

// Scene names as the engine's scene manager knows them.
struct SceneNames {
    static constexpr const char* PRELOADING = "Preloading";
    static constexpr const char* LOADING = "Loading";
    static constexpr const char* LOBBY = "Lobby";
    static constexpr const char* GAMEPLAY = "Gameplay";
};

// "Preloading", "Loading", "Lobby", "Game": the names scene label references use.
const char* SceneTypeName(SceneType type);

} // namespace cardroom::shell
