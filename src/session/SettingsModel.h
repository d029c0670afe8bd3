#pragma once

#include "session/ISettingsModel.h"

#include <string>

namespace cardroom::session {

// The settings of the run: not stored on the device, filled from the authentication answer.
class SettingsModel final : public ISettingsModel {
public:
    engine::ReactiveProperty<bool>& SoundEffects() override { return _soundEffects; }
    engine::ReactiveProperty<bool>& Music() override { return _music; }
    engine::ReactiveProperty<bool>& Vibration() override { return _vibration; }
    engine::ReactiveProperty<bool>& Messages() override { return _messages; }
    engine::ReactiveProperty<session::LocalizationLanguage>& Language() override { return _language; }
    void Initialize(const net::SettingsResponseBody& settings) override;

    // "Settings: Sounds: True, Music: False, Vibration: False, Messages: True, Language: Russian"
    std::string ToString() const;

private:
    engine::ReactiveProperty<bool> _soundEffects{false};
    engine::ReactiveProperty<bool> _music{false};
    engine::ReactiveProperty<bool> _vibration{false};
    engine::ReactiveProperty<bool> _messages{false};
    engine::ReactiveProperty<session::LocalizationLanguage> _language{session::LocalizationLanguage::English};
};

} // namespace cardroom::session
