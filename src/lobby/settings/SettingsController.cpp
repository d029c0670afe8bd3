/*
 * Connects the settings pop-up with the settings model, the server and the device-only card faces.
 * Values reach the view through model subscriptions, and flips come back through view events to
 * handlers that play a sound, pass the change on and update the model. The model then sets the
 * same switch again, and the circle ends there because the view does so without raising its event.
 * View subscriptions end at each release, while model subscriptions last until the next opening or
 * disposal.
 */
#include "lobby/settings/SettingsController.h"

#include "lobby/LocalizationController.h"
#include "lobby/settings/DeckFaceSetting.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "ui/ISoundManager.h"
#include "ui/Listen.h"

namespace cardroom::lobby {

SettingsController::SettingsController(ui::IWindowManager& windowManager,
                                       session::SessionService& sessionService,
                                       session::ISettingsModel& settingsModel,
                                       ui::ISoundManager& soundManager, DeckFaceSetting& deckFaces)
    : _windowManager(windowManager), _sessionService(sessionService), _settingsModel(settingsModel),
      _soundManager(soundManager), _deckFaces(deckFaces) {
}

void SettingsController::OnInitialize() {
    // The model's current values arrive at once and set the switches without a sound or a request. Each
    // opening subscribes anew; the previous opening's subscriptions are ended first.
    _modelSubscriptions.Dispose();
    _modelSubscriptions +=
        _settingsModel.SoundEffects().Subscribe([this](bool v) { _view->SetSoundEffects(v); });
    _modelSubscriptions += _settingsModel.Music().Subscribe([this](bool v) { _view->SetMusic(v); });
    _modelSubscriptions += _settingsModel.Vibration().Subscribe([this](bool v) { _view->SetVibration(v); });
    _modelSubscriptions += _settingsModel.Messages().Subscribe([this](bool v) { _view->SetMessages(v); });
    _modelSubscriptions += _deckFaces.Face().Subscribe(
        [this](DeckFace face) { _view->SetDeckFaces(face == DeckFace::FourColours); });
    _modelSubscriptions +=
        _settingsModel.Language().Subscribe([this](session::LocalizationLanguage language) {
            // The language's own name from the tables ("English", "Русский"), as the language screen shows it.
            _view->GetLanguageSetting().SetLanguageText(LocalizationController::GetLocalizedTextOrKey(
                language == session::LocalizationLanguage::Russian ? "language.russian" : "language.english"));
        });

    // The listeners from here on are ended by OnRelease, so that repeated openings do not pile up
    // handlers that would each send the same change.
    _viewSubscriptions += ui::Listen(_view->GetLanguageSetting().OnValueChanged,
                                     [this](int direction) { OnLanguageChanged(direction); });
    // The setting's name and the model property must belong to the same switch; a mixed pair would
    // send one setting and change another locally.
    _viewSubscriptions += ui::Listen(_view->OnSoundEffectsChanged(), [this](bool v) {
        OnSwitchFlipped("sound", _settingsModel.SoundEffects(), v);
    });
    _viewSubscriptions += ui::Listen(_view->OnMusicChanged(),
                                     [this](bool v) { OnSwitchFlipped("music", _settingsModel.Music(), v); });
    _viewSubscriptions += ui::Listen(_view->OnVibrationChanged(), [this](bool v) {
        OnSwitchFlipped("vibration", _settingsModel.Vibration(), v);
    });
    _viewSubscriptions += ui::Listen(_view->OnMessagesChanged(), [this](bool v) {
        OnSwitchFlipped("messages", _settingsModel.Messages(), v);
    });
    _viewSubscriptions += ui::Listen(_view->OnDeckFacesChanged(), [this](bool v) { OnDeckFacesFlipped(v); });
    _viewSubscriptions +=
        ui::Listen(_view->OnCloseButtonClick, [this] { _windowManager.Close(ui::ViewType::Popup); });
    _viewSubscriptions += ui::Listen(_view->OnGetCoinsButtonClick, [this] { _sessionService.GiveCoins(); });
}

void SettingsController::OnRelease() {
    // Only the view's listeners end here; the model group is ended by the next OnInitialize or by
    // OnDispose.
    _viewSubscriptions.Dispose();
}

void SettingsController::OnDispose() {
    // The callbacks in both groups capture this controller, so neither group may outlive it.
    _modelSubscriptions.Dispose();
    _viewSubscriptions.Dispose();
}

// Shared by the four switches kept in the settings model. The property is taken by reference so
// that SetValue notifies the model's own subscribers.
void SettingsController::OnSwitchFlipped(const std::string& setting, engine::ReactiveProperty<bool>& value,
                                         bool isOn) {
    if (isOn) {
        _soundManager.PlaySettingsOnSound();
    } else {
        _soundManager.PlaySettingsOffSound();
    }
    // No result of the request is looked at, so the model takes the new value without regard to
    // the server's answer.
    _sessionService.UpdateSettings(setting, isOn);
    value.SetValue(isOn);
}

void SettingsController::OnDeckFacesFlipped(bool fourColours) {
    if (fourColours) {
        _soundManager.PlaySettingsOnSound();
    } else {
        _soundManager.PlaySettingsOffSound();
    }
    // Set both notifies the subscribers and stores the choice, so this path needs no separate save
    // and makes no session request.
    _deckFaces.Set(fourColours ? DeckFace::FourColours : DeckFace::TwoColours);
}

void SettingsController::OnLanguageChanged(int direction) {
    _soundManager.PlayButtonTapSound();
    // Steps through the values 0 and 1 with wrap-around: left from 0 gives -1 and becomes Russian,
    // right from 1 gives 2 and becomes English. The bound 2 is written out, so a further language
    // means changing it and the target of the left wrap.
    int next = static_cast<int>(_settingsModel.Language().Value()) + direction;
    if (next < 0) {
        next = static_cast<int>(session::LocalizationLanguage::Russian);
    }
    if (next >= 2) {
        next = static_cast<int>(session::LocalizationLanguage::English);
    }
    // The model changes first because the request and the localization call below both read the
    // new language back from it.
    _settingsModel.Language().SetValue(static_cast<session::LocalizationLanguage>(next));
    _sessionService.UpdateSettings(
        "language", std::string(session::LanguageSettingValue(_settingsModel.Language().Value())));
    LocalizationController::SetLocalizationLanguage(_settingsModel.Language().Value());
}

} // namespace cardroom::lobby
