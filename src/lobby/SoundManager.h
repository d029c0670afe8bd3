#pragma once

#include <random>
#include <set>
#include <string>

#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "ui/ISoundManager.h"
#include "ui/Behaviour.h"

namespace cardroom::engine {
class AudioSource;
}
namespace cardroom::net {
class NetworkService;
}
namespace cardroom::session {
class ISettingsModel;
}
namespace cardroom::shell {
class AssetManager;
}

namespace cardroom::lobby {

// The sound manager of the template resource "SoundManager": a root that lives for the whole run with a
// music source and an effects source (AudioSource components on the nodes the refs "musicSource" and
// "effectsSource" name) and the keys of its ten sounds as template values ("logoSound", "buttonTap",
// "popupShow", "popupHide", "settingsOn", "settingsOff", "gameplayLoading", "cardPlayed", "lobbyMusic",
// "gameplayMusic"). The player's music and effects switches enable the two sources; a card laid as an attack
// or a defence plays the card sound (one of its takes, at random). Main thread only.
class SoundManager final : public ui::Behaviour, public ui::ISoundManager, public engine::IDisposable {
public:
    static constexpr const char* RESOURCE_PATH = "SoundManager";

    // What the manager needs besides its template; then Start() subscribes to the settings and the moves.
    void Construct(session::ISettingsModel& settingsModel, net::NetworkService& networkService,
                   shell::AssetManager& assetManager);
    void Start();
    // Ends the subscriptions (the application context does it when it ends).
    void Dispose() override;

    void PlayLogoSound() override;
    void PlayShowPopup() override;
    void PlayHidePopup() override;
    void PlaySettingsOffSound() override;
    void PlaySettingsOnSound() override;
    void PlayButtonTapSound() override;
    void PlayGameplayLoading() override;
    void PlayLobbyMusic() override;
    void PlayGameplayMusic() override;
    void StopEffectsSource() override;
    void StopMusicSource() override;

    engine::AudioSource& MusicSource() const;
    engine::AudioSource& EffectsSource() const;

    void Configure(engine::ComponentBuildContext& context) override;
    // In code (tests): the two sources.
    void SetSources(engine::AudioSource& music, engine::AudioSource& effects);
    struct Keys {
        std::string logoSound = "Sounds/Logo";
        std::string buttonTap = "Sounds/ButtonTap";
        std::string popupShow = "Sounds/PopupShow";
        std::string popupHide = "Sounds/PopupHide";
        std::string settingsOn = "Sounds/SettingsOn";
        std::string settingsOff = "Sounds/SettingsOff";
        std::string gameplayLoading = "Sounds/GameplayLoading";
        std::string cardPlayed = "Sounds/CardPlayed";
        std::string lobbyMusic = "Sounds/LobbyMusic";
        std::string gameplayMusic = "Sounds/GameplayMusic";
    };
    const Keys& SoundKeys() const { return _keys; }

private:
    void Play(const std::string& key, engine::AudioSource& source);
    static void StopSource(engine::AudioSource& source);

    Keys _keys;
    engine::AudioSource* _musicSource = nullptr;
    engine::AudioSource* _effectsSource = nullptr;
    session::ISettingsModel* _settingsModel = nullptr;
    net::NetworkService* _networkService = nullptr;
    shell::AssetManager* _assetManager = nullptr;
    std::set<std::string> _notLoadedLogged;
    std::minstd_rand _takes{std::random_device{}()}; // picks one take of a sound with variants
    engine::DisposableGroup _disposables;
};

} // namespace cardroom::lobby
