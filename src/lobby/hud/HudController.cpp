/*
 * Connects the HUD view to the player's profile, the lobby state, the store and the wheel. Model
 * subscriptions push values and button states into the view, while view events play the tap sound
 * and then act on the models, the store, the wheel or the window manager. Opening the store or
 * wheel disables its buttons, and the matching subscription enables them again. Once the HUD is
 * shown, its icon positions are handed to the in-game model.
 */
#include "lobby/hud/HudController.h"

#include "engine/canvas/RectTransform.h"
#include "lobby/profile/ProfilePopupController.h"
#include "lobby/screen/ILobbyModel.h"
#include "match/InGameModel.h"
#include "session/IProfileModel.h"
#include "ui/ISoundManager.h"
#include "ui/IUiCamera.h"
#include "ui/Listen.h"

namespace cardroom::lobby {

// The lobby model, store and wheel are optional: TryResolve leaves a null pointer where the
// container has none, and each use below checks for it.
HudController::HudController(session::IProfileModel& profileModel, ui::IWindowManager& windowManager,
                             ui::ISoundManager& soundManager, match::InGameModel& inGameModel,
                             ui::IUiCamera& uiCamera, engine::Context& container)
    : _profileModel(profileModel), _windowManager(windowManager), _soundManager(soundManager),
      _inGameModel(inGameModel), _uiCamera(uiCamera), _lobbyModel(container.TryResolve<ILobbyModel>()),
      _store(container.TryResolve<IHudStore>()), _wheel(container.TryResolve<IHudWheel>()) {
}

void HudController::OnInitialize() {
    _viewSubscriptions += ui::Listen(_view->OnHomeClick, [this] { OnHomeClick(); });
    _viewSubscriptions += ui::Listen(_view->OnStoreClick, [this] { OnStoreClick(); });
    _viewSubscriptions += ui::Listen(_view->OnProfileClick, [this] { OnProfileClick(); });
    _viewSubscriptions += ui::Listen(_view->OnWheelClick, [this] { OnWheelClick(); });
    _viewSubscriptions += ui::Listen(_view->OnCurrenciesClick, [this] { OnCurrenciesClick(); });

    // Each subscription hands over the current value first: the HUD is filled at once, and only later
    // changes of a currency are counted.
    _filling = true;
    _modelSubscriptions +=
        _profileModel.Name().Subscribe([this](const std::string& name) { _view->SetUsername(name); });
    _modelSubscriptions += _profileModel.ProfileTexture().Subscribe(
        [this](const std::shared_ptr<engine::Texture>& texture) { _view->SetProfileTexture(texture); });
    _modelSubscriptions += _profileModel.Level().Subscribe([this](int level) { _view->SetLevel(level); });
    // The second argument asks the view to count. It is false for the value delivered during this
    // method and true for later changes, which works because the first value arrives inside
    // Subscribe.
    _modelSubscriptions +=
        _profileModel.Gold().Subscribe([this](int value) { _view->SetGoldsText(value, !_filling); });
    _modelSubscriptions +=
        _profileModel.Silver().Subscribe([this](int value) { _view->SetSilversText(value, !_filling); });
    _modelSubscriptions +=
        _profileModel.Crystal().Subscribe([this](int value) { _view->SetCrystalsText(value, !_filling); });
    _modelSubscriptions += _profileModel.Xp().Subscribe([this](int xp) {
        // Both numbers are converted before dividing: 50 of 200 gives 0.25, where integer division
        // would give 0.
        _view->SetXpProgress(static_cast<float>(xp) / static_cast<float>(_profileModel.Edge().Value()));
    });
    if (_lobbyModel != nullptr) {
        _modelSubscriptions += _lobbyModel->State().Subscribe(
            [this](LobbyState state) { _view->SetHomeButtonInteractable(state == LobbyState::GameSize); });
    } else {
        _view->SetHomeButtonInteractable(false);
    }
    _view->SetStoreButtonInteractable(true);
    _view->SetCurrenciesButtonInteractable(true);
    if (_store != nullptr) {
        _modelSubscriptions += _store->IsStoreOpen().Subscribe([this](bool open) {
            if (open) {
                // While the store is open the home button closes it, so it must work whatever the
                // lobby state is.
                _view->SetHomeButtonInteractable(true);
                return;
            }
            // Undoes the disabling done in OpenStore, then puts the home button back under the
            // lobby's rule.
            _view->SetStoreButtonInteractable(true);
            _view->SetCurrenciesButtonInteractable(true);
            ApplyHomeRule();
        });
    }
    if (_wheel != nullptr) {
        _modelSubscriptions +=
            _wheel->SubscribeAllowed([this](bool allowed) { _view->SetWheelButtonInteractable(allowed); });
    } else {
        _view->SetWheelButtonInteractable(false);
    }

    _view->SetUserId(_profileModel.UserId());
    _filling = false;
}

void HudController::ShowView(ui::ViewCallback callback) {
    // The positions are taken in the completion callback because the icons may still be moving
    // before it. The caller's callback runs first and could hide the view again, which
    // StoreIconPositions checks for.
    ui::BaseViewController<HudView>::ShowView([this, callback = std::move(callback)] {
        ui::Invoke(callback);
        StoreIconPositions();
    });
}

void HudController::OnRelease() {
    // The callbacks write to or listen to the view, so they must end before it is let go.
    _viewSubscriptions.Dispose();
    _modelSubscriptions.Dispose();
}

void HudController::OnDispose() {
    _viewSubscriptions.Dispose();
    _modelSubscriptions.Dispose();
}

void HudController::OnHomeClick() {
    _soundManager.PlayButtonTapSound();
    // An open store takes precedence: the tap closes it and leaves the lobby state as it was, and
    // a further tap can then lead back to the game types.
    if (_store != nullptr && _store->IsStoreOpen().Value()) {
        _store->CloseStore();
        ApplyHomeRule();
        return;
    }
    if (_lobbyModel != nullptr) {
        // The state subscription reacts to this by disabling the home button, since the state is
        // no longer GameSize.
        _lobbyModel->State().SetValue(LobbyState::GameType);
    }
}

// The home button leads back from the sizes to the game types: interactable exactly on the size panel.
void HudController::ApplyHomeRule() {
    _view->SetHomeButtonInteractable(_lobbyModel != nullptr && _lobbyModel->State().Value() == LobbyState::GameSize);
}

void HudController::OnStoreClick() {
    OpenStore(false);
}

void HudController::OnCurrenciesClick() {
    OpenStore(true);
}

void HudController::OpenStore(bool onGoldTab) {
    _soundManager.PlayButtonTapSound();
    if (_store == nullptr) {
        return;
    }
    // Both buttons lead to the same store, so both are disabled, and before the call, so that a
    // close reported by the store comes afterwards and is not overwritten.
    _view->SetStoreButtonInteractable(false);
    _view->SetCurrenciesButtonInteractable(false);
    _store->OpenStore(onGoldTab);
}

void HudController::OnWheelClick() {
    _soundManager.PlayButtonTapSound();
    if (_wheel == nullptr) {
        return;
    }
    // Stays disabled until the wheel's own subscription reports that it is allowed.
    _view->SetWheelButtonInteractable(false);
    _wheel->OpenWheel();
}

void HudController::OnProfileClick() {
    _soundManager.PlayButtonTapSound();
    _windowManager.Open<ProfilePopupController, ProfilePopup>();
}

glm::vec3 HudController::WorldCentre(const engine::RectTransform* rect) const {
    if (rect == nullptr) {
        return glm::vec3(0.0f);
    }
    const auto corners = rect->WorldCorners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre: (100, 40) and
    // (160, 80) give (130, 60). The camera then converts this screen point to a world position.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    return _uiCamera.ScreenToWorldPosition(centre);
}

void HudController::StoreIconPositions() {
    // Without a visible view the positions stored earlier are kept.
    if (!IsViewVisible()) {
        return;
    }
    _inGameModel.SetGoldsPosition(WorldCentre(_view->GoldIcon()));
    _inGameModel.SetSilversPosition(WorldCentre(_view->SilverIcon()));
    _inGameModel.SetCrystalsPosition(WorldCentre(_view->CrystalIcon()));
    _inGameModel.SetXpPosition(WorldCentre(_view->XpBar()));
}

} // namespace cardroom::lobby
