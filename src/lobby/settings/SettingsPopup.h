#pragma once

#include "engine/scenegraph/Event.h"
#include "lobby/settings/LanguageSetting.h"
#include "lobby/settings/SettingsToggle.h"
#include "ui/BaseView.h"
#include "ui/animation/BasePopupAnimator.h"

namespace cardroom::engine {
class Button;
}

namespace cardroom::lobby {

// The settings pop-up: switches for sound effects, music, vibration, chat messages and the card faces, the
// language switcher, the close button and, in development builds only, the test-gold button. References
// "closeButton", "soundEffects", "music", "vibration", "messages", "deckFaces", "languageSetting",
// "getCoinsButton".
class SettingsPopup : public ui::BaseView<ui::BasePopupAnimator> {
public:
    engine::Event<> OnCloseButtonClick;
    engine::Event<> OnGetCoinsButtonClick;

    engine::Event<bool>& OnSoundEffectsChanged() { return _soundEffects->ValueChanged(); }
    engine::Event<bool>& OnMusicChanged() { return _music->ValueChanged(); }
    engine::Event<bool>& OnVibrationChanged() { return _vibration->ValueChanged(); }
    engine::Event<bool>& OnMessagesChanged() { return _messages->ValueChanged(); }
    // On: four-colour faces.
    engine::Event<bool>& OnDeckFacesChanged() { return _deckFaces->ValueChanged(); }

    // Set the switch without raising its event.
    void SetSoundEffects(bool value) { _soundEffects->SetValueWithoutNotify(value); }
    void SetMusic(bool value) { _music->SetValueWithoutNotify(value); }
    void SetVibration(bool value) { _vibration->SetValueWithoutNotify(value); }
    void SetMessages(bool value) { _messages->SetValueWithoutNotify(value); }
    void SetDeckFaces(bool fourColours) { _deckFaces->SetValueWithoutNotify(fourColours); }

    LanguageSetting& GetLanguageSetting() { return *_languageSetting; }
    SettingsToggle& SoundEffects() { return *_soundEffects; }
    SettingsToggle& Music() { return *_music; }
    SettingsToggle& Vibration() { return *_vibration; }
    SettingsToggle& Messages() { return *_messages; }
    SettingsToggle& DeckFaces() { return *_deckFaces; }
    engine::Button* GetCoinsButton() const { return _getCoinsButton; }

protected:
    void ConfigureView(engine::ComponentBuildContext& context) override;
    void AddListeners() override;

private:
    engine::Button* _closeButton = nullptr;
    engine::Button* _getCoinsButton = nullptr;
    SettingsToggle* _soundEffects = nullptr;
    SettingsToggle* _music = nullptr;
    SettingsToggle* _vibration = nullptr;
    SettingsToggle* _messages = nullptr;
    SettingsToggle* _deckFaces = nullptr;
    LanguageSetting* _languageSetting = nullptr;
};

} // namespace cardroom::lobby
