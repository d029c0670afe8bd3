#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "lobby/hud/HudView.h"
#include "lobby/hud/IHudStore.h"
#include "lobby/hud/IHudWheel.h"
#include "lobby/screen/ILobbyModel.h"
#include "match/InGameModel.h"
#include "session/IProfileModel.h"
#include "ui/BaseViewController.h"
#include "ui/ISoundManager.h"
#include "ui/IUiCamera.h"
#include "ui/IWindowManager.h"

namespace cardroom::lobby {

class ILobbyModel;
class ISoundManager;

// The HUD's controller: every value on the HUD follows the profile while it is open; the home button takes
// the lobby back to the game-type panel (only where the scene has a lobby model); the profile button opens
// the profile pop-up. Once the HUD has slid in, the world positions of the currency icons and the
// experience bar are stored in the in-game model for the reward particles.
//
// The store, currencies and wheel buttons lead to the economy's screens; where those are not bound in the
// scene the store buttons only play their sound and the wheel button stays off. The wheel button is
// interactable exactly while the wheel data allows a spin.
class HudController final : public ui::BaseViewController<HudView> {
public:
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ui::ISoundManager&, match::InGameModel&,
                    ui::IUiCamera&, engine::Context&);
    HudController(session::IProfileModel& profileModel, ui::IWindowManager& windowManager,
                  ui::ISoundManager& soundManager, match::InGameModel& inGameModel, ui::IUiCamera& uiCamera,
                  engine::Context& container);

    void ShowView(ui::ViewCallback callback) override;

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void OnHomeClick();
    void OnStoreClick();
    void OnCurrenciesClick();
    void ApplyHomeRule();
    void OpenStore(bool onGoldTab);
    void OnWheelClick();
    void OnProfileClick();
    void StoreIconPositions();
    glm::vec3 WorldCentre(const engine::RectTransform* rect) const;

    session::IProfileModel& _profileModel;
    ui::IWindowManager& _windowManager;
    ui::ISoundManager& _soundManager;
    match::InGameModel& _inGameModel;
    ui::IUiCamera& _uiCamera;
    // Absent in the gameplay scene.
    ILobbyModel* _lobbyModel = nullptr;
    IHudStore* _store = nullptr;
    IHudWheel* _wheel = nullptr;
    // While an opening subscribes: the values it is handed are shown at once, not counted.
    bool _filling = false;
    engine::DisposableGroup _viewSubscriptions;
    engine::DisposableGroup _modelSubscriptions;
};

} // namespace cardroom::lobby
