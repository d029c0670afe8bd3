/*
 * Connects the lobby to the engine: one function fills the registry with the component classes
 * that templates can name, the other puts the lobby scene's services into its context, adding
 * fallbacks just where nothing is bound yet.
 */
#include "lobby/LobbyComponents.h"

#include "engine/di/Context.h"
#include "engine/templates/ComponentRegistry.h"
#include "lobby/hud/CurrencyCounter.h"
#include "lobby/hud/HudAnimator.h"
#include "lobby/hud/HudView.h"
#include "lobby/hud/OptionsView.h"
#include "lobby/hud/OptionsViewAnimator.h"
#include "lobby/profile/ProfilePopup.h"
#include "lobby/screen/GameSizeButton.h"
#include "lobby/screen/GameTypeButton.h"
#include "lobby/screen/GameTypeButtonAnimator.h"
#include "lobby/screen/ILobbyModel.h"
#include "lobby/screen/IPendingRewardChecks.h"
#include "lobby/screen/LobbyAnimator.h"
#include "lobby/screen/LobbyScreen.h"
#include "lobby/screen/MessagePopup.h"
#include "lobby/screen/NotEnoughMessagePopups.h"
#include "lobby/settings/LanguageSetting.h"
#include "lobby/settings/SettingsPopup.h"
#include "lobby/settings/SettingsToggle.h"

namespace cardroom::lobby {

// The string, not the class, is what the registry is given as the name, so renaming a class leaves
// its registered name alone, while changing the string changes it.
void RegisterLobbyComponents(engine::ComponentRegistry& registry) {
    ui::RegisterBehaviour<GameTypeButtonAnimator>(registry, "GameTypeButtonAnimator");
    ui::RegisterBehaviour<GameTypeButton>(registry, "GameTypeButton");
    ui::RegisterBehaviour<GameSizeButton>(registry, "GameSizeButton");
    ui::RegisterBehaviour<LobbyAnimator>(registry, "LobbyAnimator");
    ui::RegisterView<LobbyScreen>(registry, "LobbyScreen");
    ui::RegisterView<MessagePopup>(registry, "MessagePopup");
    ui::RegisterBehaviour<CurrencyCounter>(registry, "CurrencyCounter");
    ui::RegisterBehaviour<HudAnimator>(registry, "HudAnimator");
    ui::RegisterView<HudView>(registry, "HudView");
    ui::RegisterBehaviour<OptionsViewAnimator>(registry, "OptionsViewAnimator");
    // Registered as a behaviour in spite of its name, unlike HudView and the pop-ups, which go
    // through RegisterView.
    ui::RegisterBehaviour<OptionsView>(registry, "OptionsView");
    ui::RegisterBehaviour<SettingsToggle>(registry, "SettingsToggle");
    ui::RegisterBehaviour<ProfilePopupToggle>(registry, "ProfilePopupToggle");
    ui::RegisterBehaviour<LanguageSetting>(registry, "LanguageSetting");
    ui::RegisterView<SettingsPopup>(registry, "SettingsPopup");
    ui::RegisterView<ProfilePopup>(registry, "ProfilePopup");
}

// The fallbacks depend on what is bound at the moment of the call, so bindings meant to replace
// them must be made on this context first.
void InstallLobbyBindings(engine::Context& lobbyScene) {
    lobbyScene.Bind<LobbyModel>().As<ILobbyModel>();
    // The plain message stands in where the economy's pop-ups are not bound.
    if (!lobbyScene.HasBinding<INotEnoughCurrencyPopups>()) {
        lobbyScene.Bind<NotEnoughMessagePopups>().As<INotEnoughCurrencyPopups>();
    }
    // Checked apart from the pop-ups above, so a context that binds just one of the two services
    // still gets the fallback for the other.
    if (!lobbyScene.HasBinding<IPendingRewardChecks>()) {
        lobbyScene.Bind<NoPendingRewardChecks>().As<IPendingRewardChecks>();
    }
}

} // namespace cardroom::lobby
