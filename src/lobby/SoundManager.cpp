/*
 * Plays the lobby's and the match's sounds through two shared sources, one for music and one for
 * effects. The sources come from the template or from SetSources, the services from Construct, and
 * both must be in place before Start() subscribes. From then on the settings switch the sources on
 * and off, and played-card events trigger the card sound. The public play methods pair a key with
 * a source and meet in Play, which loads the sound, checks the source and starts it.
 */
#include "lobby/SoundManager.h"

#include <stdexcept>

#include "shell/AssetManager.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/log/Log.h"
#include "engine/scenegraph/Node.h"
#include "lobby/Sound.h"
#include "net/NetworkService.h"
#include "net/bodies/PlayedCardBody.h"
#include "session/ISettingsModel.h"

namespace cardroom::lobby {

void SoundManager::Configure(engine::ComponentBuildContext& context) {
    // The field's current value is the fallback, so a template that leaves a key out keeps the
    // default from Keys.
    auto key = [&context](const char* name, std::string& field) { field = context.String(name, field); };
    key("logoSound", _keys.logoSound);
    key("buttonTap", _keys.buttonTap);
    key("popupShow", _keys.popupShow);
    key("popupHide", _keys.popupHide);
    key("settingsOn", _keys.settingsOn);
    key("settingsOff", _keys.settingsOff);
    key("gameplayLoading", _keys.gameplayLoading);
    key("cardPlayed", _keys.cardPlayed);
    key("lobbyMusic", _keys.lobbyMusic);
    key("gameplayMusic", _keys.gameplayMusic);
    // The references are resolved in a later step; until it has run, MusicSource() and
    // EffectsSource() throw unless SetSources was called.
    context.Later([this](engine::ComponentBuildContext& later) {
        _musicSource = &later.RefComponent<engine::AudioSourceComponent>("musicSource").Source();
        _effectsSource = &later.RefComponent<engine::AudioSourceComponent>("effectsSource").Source();
    });
}

void SoundManager::SetSources(engine::AudioSource& music, engine::AudioSource& effects) {
    _musicSource = &music;
    _effectsSource = &effects;
}

void SoundManager::Construct(session::ISettingsModel& settingsModel, net::NetworkService& networkService,
                             shell::AssetManager& assetManager) {
    _settingsModel = &settingsModel;
    _networkService = &networkService;
    _assetManager = &assetManager;
}

engine::AudioSource& SoundManager::MusicSource() const {
    if (_musicSource == nullptr) {
        throw std::logic_error("SoundManager has no music source.");
    }
    return *_musicSource;
}

engine::AudioSource& SoundManager::EffectsSource() const {
    if (_effectsSource == nullptr) {
        throw std::logic_error("SoundManager has no effects source.");
    }
    return *_effectsSource;
}

void SoundManager::Start() {
    // The settings hand over their current values at once, so both sources start as the player left them.
    _disposables += _settingsModel->Music().AsObservable().ObserveOnMainThread().Subscribe(
        [this](bool isOn) { MusicSource().SetEnabled(isOn); });
    _disposables += _settingsModel->SoundEffects().AsObservable().ObserveOnMainThread().Subscribe(
        [this](bool isOn) { EffectsSource().SetEnabled(isOn); });
    _disposables +=
        _networkService->ObserveEvent<net::PlayedCardBody>(net::WebsocketHandlingEvents::PlayedCard)
            .Subscribe([this](const std::shared_ptr<const net::PlayedCardBody>& body) {
                const auto type = body->playedCardData.type;
                // Other kinds of played card stay silent.
                if (type == match::PlayedCardType::Attack || type == match::PlayedCardType::Defence) {
                    Play(_keys.cardPlayed, EffectsSource());
                }
            });
}

void SoundManager::Dispose() {
    // The callbacks hold a plain pointer to the manager, so the subscriptions must end before it
    // does.
    _disposables.Dispose();
}

void SoundManager::Play(const std::string& key, engine::AudioSource& source) {
    // The first moves of a match can arrive before the gameplay scene's sounds have loaded: such a sound is
    // skipped (logged once per key), not an error.
    const std::optional<Sound> sound = Sound::FromLoadedIfReady(*_assetManager, key);
    if (!sound) {
        // insert() reports true only for a key that was not in the set, which limits the warning
        // to the first skipped play of each key.
        if (_notLoadedLogged.insert(key).second) {
            engine::Log::Warning("Sound " + key + " is not loaded yet; not played.");
        }
        return;
    }
    // Checked after the lookup, so a sound that is not loaded is logged, and a bad record throws,
    // even while the source is switched off.
    if (!source.Enabled()) {
        return;
    }
    // With a main clip and two variants, a draw of 7 gives 7 % 3 = 1, the first variant. Clip,
    // volume and loop are all set anew because the source still carries those of the sound before
    // it.
    source.SetClip(sound->PickClip(_takes()));
    source.SetVolume(sound->Volume());
    source.SetLoop(sound->Loop());
    source.Play();
}

void SoundManager::StopSource(engine::AudioSource& source) {
    source.Stop();
    // Clears the clip and the loop flag so that neither is left over from the stopped sound; the
    // volume can stay, as Play sets it each time.
    source.SetClip(nullptr);
    source.SetLoop(false);
}

void SoundManager::PlayLogoSound() {
    Play(_keys.logoSound, EffectsSource());
}
void SoundManager::PlayShowPopup() {
    Play(_keys.popupShow, EffectsSource());
}
void SoundManager::PlayHidePopup() {
    Play(_keys.popupHide, EffectsSource());
}
void SoundManager::PlaySettingsOffSound() {
    Play(_keys.settingsOff, EffectsSource());
}
void SoundManager::PlaySettingsOnSound() {
    Play(_keys.settingsOn, EffectsSource());
}
void SoundManager::PlayButtonTapSound() {
    Play(_keys.buttonTap, EffectsSource());
}
void SoundManager::PlayGameplayLoading() {
    Play(_keys.gameplayLoading, EffectsSource());
}
void SoundManager::PlayLobbyMusic() {
    Play(_keys.lobbyMusic, MusicSource());
}
void SoundManager::PlayGameplayMusic() {
    Play(_keys.gameplayMusic, MusicSource());
}
void SoundManager::StopEffectsSource() {
    StopSource(EffectsSource());
}
void SoundManager::StopMusicSource() {
    StopSource(MusicSource());
}

} // namespace cardroom::lobby
