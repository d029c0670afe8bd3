/*
 * Builds the registry of template components by starting from the engine's own set and letting
 * each feature area add its types, then returns it by value for the caller to keep.
 */
#include "app/ClientComponents.h"

#include "shell/LoadingProgressView.h"
#include "shell/LogoAnimation.h"
#include "economy/EconomyComponents.h"
#include "engine/audio/AudioSourceComponent.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/cards/CardComponents.h"
#include "lobby/LobbyComponents.h"
#include "lobby/LocalizedText.h"
#include "lobby/SoundManager.h"
#include "session/ui/SessionComponents.h"
#include "ui/FrameLoopBehaviour.h"
#include "ui/UiComponents.h"

namespace cardroom::app {

engine::ComponentRegistry ClientComponents(engine::FrameLoop& frameLoop) {
    engine::ComponentRegistry registry = engine::ComponentRegistry::WithEngineComponents();
    engine::RegisterAudioComponents(registry);
    ui::RegisterUiComponents(registry, frameLoop);
    lobby::RegisterLocalizationComponents(registry);
    // The registered name is given as a string apart from the C++ type, so renaming the class
    // leaves it unchanged.
    ui::RegisterBehaviour<shell::LoadingProgressView>(registry, "LoadingProgressView");
    ui::RegisterBehaviourWithFrameLoop<shell::LogoAnimation>(registry, "LogoAnimation", frameLoop);
    ui::RegisterBehaviour<lobby::SoundManager>(registry, "SoundManager");
    session::RegisterSessionComponents(registry);
    gameplay::RegisterCardComponents(registry);
    lobby::RegisterLobbyComponents(registry);
    gameplay::RegisterGameplayComponents(registry);
    // Like the UI components and LogoAnimation, these receive the frame loop, which therefore has
    // to outlive their use.
    economy::RegisterEconomyComponents(registry, frameLoop);
    return registry;
}

} // namespace cardroom::app
