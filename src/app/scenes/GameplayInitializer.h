#pragma once

#include "shell/SceneInitializer.h"
#include "engine/di/Context.h"

namespace cardroom::gameplay {
class ICardPool;
}
namespace cardroom::ui {
class IWindowManager;
}

namespace cardroom::app {

// The gameplay scene: loads its assets, starts the card pool, then hides the loading view and shows the match
// (the gameplay screen and the gameplay loading pop-up).
class GameplayInitializer final : public shell::SceneInitializer {
public:
    CARDROOM_INJECT(const shell::SceneAssetServices&, gameplay::ICardPool&, ui::IWindowManager&);
    GameplayInitializer(const shell::SceneAssetServices& services, gameplay::ICardPool& cardPool,
                        ui::IWindowManager& windows);

protected:
    void OnInitialize() override;
    void OnSceneAssetsLoaded() override;

private:
    void ShowMatch();

    gameplay::ICardPool& _cardPool;
    ui::IWindowManager& _windows;
};

} // namespace cardroom::app
