#pragma once

#include "shell/SceneInitializer.h"
#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"

namespace cardroom::app {

// The lobby scene: loads its assets, fetches what the lobby shows (store items, video availability, wheel
// data, rooms; each step moves the bar), then hides the loading view and shows the HUD and the lobby screen.
class LobbyInitializer final : public shell::SceneInitializer {
public:
    CARDROOM_INJECT(const shell::SceneAssetServices&);
    explicit LobbyInitializer(const shell::SceneAssetServices& services);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;
    void OnDispose() override;

private:
    void ShowLobby();

    engine::DisposableGroup _subscriptions;
};

} // namespace cardroom::app
