#pragma once

#include "lobby/settings/DeckFaceSetting.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "ui/ISoundManager.h"
#include <string>

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "lobby/settings/SettingsPopup.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::lobby {

class DeckFaceSetting;
class ISoundManager;

// The settings pop-up's controller. The switches show the settings model; each flip plays the settings sound,
// sends the setting to the server and then changes the model (the sound manager and the chat follow it). The
// language switcher moves to the other language, sends it and sets the localization, which re-localizes
// every visible text at once. The card faces are a setting of this device and are only kept locally.
class SettingsController final : public ui::BaseViewController<SettingsPopup> {
public:
    CARDROOM_INJECT(ui::IWindowManager&, session::SessionService&, session::ISettingsModel&,
                    ui::ISoundManager&, DeckFaceSetting&);
    SettingsController(ui::IWindowManager& windowManager, session::SessionService& sessionService,
                       session::ISettingsModel& settingsModel, ui::ISoundManager& soundManager,
                       DeckFaceSetting& deckFaces);

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void OnSwitchFlipped(const std::string& setting, engine::ReactiveProperty<bool>& value, bool isOn);
    void OnDeckFacesFlipped(bool fourColours);
    void OnLanguageChanged(int direction);

    ui::IWindowManager& _windowManager;
    session::SessionService& _sessionService;
    session::ISettingsModel& _settingsModel;
    ui::ISoundManager& _soundManager;
    DeckFaceSetting& _deckFaces;
    engine::DisposableGroup _modelSubscriptions;
    engine::DisposableGroup _viewSubscriptions;
};

} // namespace cardroom::lobby
