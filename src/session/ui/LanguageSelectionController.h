#pragma once

#include "engine/di/Context.h"
#include "engine/reactive/Subscription.h"
#include "session/ui/LanguageSelectionScreen.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::session {

class ISettingsModel;

// The language screen's controller: the chosen language becomes the localization's and the settings'
// language, and the login screen replaces the language screen. The choice reaches the server only after a
// new user has authenticated.
class LanguageSelectionController final : public ui::BaseViewController<LanguageSelectionScreen> {
public:
    CARDROOM_INJECT(ISettingsModel&, ui::IWindowManager&);
    LanguageSelectionController(ISettingsModel& settingsModel, ui::IWindowManager& windowManager);

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override {}

private:
    void OnLanguageSelected(session::LocalizationLanguage language);

    ISettingsModel& _settingsModel;
    ui::IWindowManager& _windowManager;
    engine::DisposableGroup _viewSubscriptions;
};

} // namespace cardroom::session
