#pragma once

#include "app/SceneInitializer.h"
#include "engine/di/Context.h"

namespace cardroom::app {

// The gameplay scene: loads its assets, then hides the loading view and shows the match (the gameplay screen
// and the gameplay loading pop-up).
class GameplayInitializer final : public SceneInitializer {
public:
    CARDROOM_INJECT(const SceneAssetServices&);
    explicit GameplayInitializer(const SceneAssetServices& services);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;

private:
    void ShowMatch();
};

} // namespace cardroom::app
