/*
 * Walks one signed-in lobby session through its views and saves a picture of each at every
 * reference size. The HUD and lobby are opened once; each pass of the loop then switches language
 * and visits game types, sizes, settings, profile and the gold message in turn. Each popup is
 * closed before the next step, and the pass ends back on the game types.
 */
#include "lobby/hud/HudController.h"
#include "lobby/profile/ProfilePopupController.h"
#include "lobby/screen/LobbyController.h"
#include "lobby/screen/NotEnoughMessagePopups.h"
#include "lobby/settings/SettingsController.h"
#include "unit/lobby/LobbyScreensFixture.h"

namespace cardroom::lobby::test {
namespace {

using session::LocalizationLanguage;
using ui::ViewType;

// Pictures of every lobby view at the three reference screen sizes, in both languages, written to
// screenshots/ in the test's folder to be looked at.
TEST_F(LobbyScreensFixture, TheLobbyViewsAreDrawnAtEveryScreenSizeInBothLanguages) {
    log::Lumbermill::SetDebugBuild(true);
    Begin(3, 1234567, 4500);
    profile.Crystal().SetValue(120);
    Open<HudController>();
    Open<LobbyController>();
    for (auto language : {LocalizationLanguage::English, LocalizationLanguage::Russian}) {
        settingsModel.Language().SetValue(language);
        SwitchLanguage(language);
        const std::string suffix = language == LocalizationLanguage::English ? "_en" : "_ru";
        Screenshots("lobby_game_types" + suffix);
        Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Game");
        RunFor(1.0);
        Screenshots("lobby_game_sizes" + suffix);
        Open<SettingsController>();
        Screenshots("settings" + suffix);
        windows->Close(ViewType::Popup);
        RunFor(1.0);
        Open<ProfilePopupController>();
        Screenshots("profile" + suffix);
        windows->Close(ViewType::Popup);
        RunFor(1.0);
        sceneContext.Resolve<INotEnoughCurrencyPopups>().OpenNotEnoughGold();
        RunFor(1.0);
        Screenshots("not_enough_gold" + suffix);
        windows->Close(ViewType::Popup);
        // Home slides the strip back to the game types, where the next pass takes its first
        // picture and taps Game.
        Tap(ViewType::Hud, "Hud/Bar/Home");
        RunFor(1.0);
    }
    log::Lumbermill::SetDebugBuild(false);
    // Russian runs second and 1024x768 is the last size, so this is the last settings picture
    // written.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "screenshots" /
                                        "settings_ru_1024x768.png"));
}

} // namespace
} // namespace cardroom::lobby::test
