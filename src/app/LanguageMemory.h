#pragma once

#include <optional>

#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/reactive/Subscription.h"
#include "session/LocalizationLanguage.h"

namespace cardroom::platform {
class IKeyValueStore;
}

namespace cardroom::app {

// The language of the last table the player was shown, kept in the device's preferences, so that the next
// start shows its first screens in it (the settings model only learns the player's language from the server,
// after sign-in). Follows every table the localization loads, whatever chose the language.
class LanguageMemory final : public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr const char* KEY = "Localization/Language";

    CARDROOM_INJECT(platform::IKeyValueStore&);
    explicit LanguageMemory(platform::IKeyValueStore& preferences);

    void Initialize() override;
    void Dispose() override;

    // The language kept by an earlier run; none on a first start or for a value this program does not know.
    std::optional<session::LocalizationLanguage> Remembered() const;

private:
    platform::IKeyValueStore& _preferences;
    engine::Subscription _tables;
};

} // namespace cardroom::app
