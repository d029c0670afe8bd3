#pragma once

#include "shell/SceneInitializer.h"
#include "engine/di/Context.h"

namespace cardroom::app {

// The gameplay scene: loads its assets, then hides the loading view and shows the match (the gameplay screen
// and the gameplay loading pop-up).
class GameplayInitializer final : public shell::SceneInitializer {
public:
    CARDROOM_INJECT(const shell::SceneAssetServices&);
    explicit GameplayInitializer(const shell::SceneAssetServices& services);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;

private:
    void ShowMatch();
};

} // namespace cardroom::app
