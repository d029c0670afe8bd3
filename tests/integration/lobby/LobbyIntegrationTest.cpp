/*
 * Runs the whole client twice against one local server, both times with the same data directory
 * and sign-in token. The first run registers a player, claims his gift and changes two settings;
 * the second must come up in the lobby with those settings and then buys into a table. Taps and
 * lookups go by node path, so a wait for the screen or pop-up comes before the first tap on it.
 * The gold figures carry over from run to run, so the steps can't be reordered freely.
 */
#include "app/Application.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/di/Context.h"
#include "lobby/LocalizationController.h"
#include "lobby/hud/HudView.h"
#include "lobby/screen/LobbyScreen.h"
#include "lobby/settings/SettingsPopup.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SessionService.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"

#include "support/AppClientRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cardroom::lobby {
namespace {

using ui::ViewType;

class LobbyAgainstTheLocalServer : public tests::AgainstTheLocalServer {};

// The lobby's editor player.
class ClientRun : public tests::AppClientRun {
public:
    // Both runs pass the same token, so the second one comes back as the same player.
    ClientRun(const tests::MatchServer& server, const std::filesystem::path& dataDirectory)
        : AppClientRun(server, dataDirectory, "EAAlobbyintegrationtoken") {}
};

TEST_F(LobbyAgainstTheLocalServer, ThePlayerChoosesATableByTapsAndHisSettingsAndLanguageOutliveARestart) {
    {
        // The braces end this client before the next one is built on the same data directory.
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        ASSERT_TRUE(run.RunUntil([&] {
            return run.Shown(shell::SceneNames::LOADING, ViewType::Screen, "LanguageSelectionScreen");
        }));
        ASSERT_TRUE(run.TapLoading("LanguageSelectionScreen", "English"));
        ASSERT_TRUE(run.RunUntil(
            [&] { return run.Shown(shell::SceneNames::LOADING, ViewType::Screen, "LoginScreen(Android)"); }));
        ASSERT_TRUE(run.TapLoading("LoginScreen(Android)", "Editor"));
        ASSERT_TRUE(run.RunUntil([&] { return run.InLobby(); })) << "scene " << run.ActiveScene() << "\n"
                                                                 << server.Log();
        // A new player's registration gift comes first, in the reward pop-up, and its claim counts it in.
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup") != nullptr; }));
        // The wait above proves only that the pop-up's node exists; this gives it time to be ready
        // for the tap.
        run.RunFor(3.0);
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "RewardPopup/Claim")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup") == nullptr; }));
        run.RunFor(1.0);
        // 10 000 to start with and 1 000 from the gift; the HUD groups thousands with a space.
        EXPECT_EQ(run.HudGold(), "11 000") << "a new player's gold and his registration gift";

        // Music off and Russian, through the lobby's settings button.
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Settings")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "SettingsPopup") != nullptr; }));
        run.RunFor(1.0);
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Music/Switch")));
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Language/Right")));
        // The title is looked up afresh on each pass, so a node that is missing for a moment only
        // prolongs the wait.
        ASSERT_TRUE(run.RunUntil([&] {
            engine::Node* title = run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Header/Title");
            return title != nullptr && title->GetComponent<engine::Text>()->GetText() == "Настройки";
        })) << "the open pop-up follows the language at once";
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Close")));
        run.RunFor(1.0);
        EXPECT_FALSE(run.App().Resolve<session::ISettingsModel>().Music().Value());
    }
    {
        ClientRun run(server, data.Path());
        ASSERT_TRUE(run.application->Start());
        // No language or login screen is tapped here: if the stored choice or sign-in were lost,
        // the run would stay on the loading scene and this wait would fail.
        ASSERT_TRUE(run.RunUntil([&] { return run.InLobby(); })) << "scene " << run.ActiveScene();
        run.RunFor(1.0);
        auto& settings = run.App().Resolve<session::ISettingsModel>();
        EXPECT_FALSE(settings.Music().Value()) << "the server kept the music switch";
        EXPECT_EQ(settings.Language().Value(), session::LocalizationLanguage::Russian);
        EXPECT_EQ(LocalizationController::Language(), session::LocalizationLanguage::Russian);
        engine::Node* title = run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetComponent<engine::Text>()->GetText(), "Выберите игру");
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Settings")));
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "SettingsPopup") != nullptr; }));
        run.RunFor(1.0);
        // The music switch must show the saved value, while sound effects, which the first run
        // left alone, must still be on.
        auto* popup = run.Lobby(ViewType::Popup, "SettingsPopup")->GetComponent<SettingsPopup>();
        EXPECT_FALSE(popup->Music().IsOn());
        EXPECT_TRUE(popup->SoundEffects().IsOn());
        EXPECT_EQ(popup->GetLanguageSetting().LanguageText(), "Русский");
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "SettingsPopup/Panel/Close")));
        run.RunFor(1.0);

        // A plain game: the strip slides to the sizes; the medium table waits for level 3.
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Game")));
        run.RunFor(1.0);
        auto* screen = run.Lobby(ViewType::Screen, "LobbyScreen")->GetComponent<LobbyScreen>();
        // The comparison is exact, so it holds only once the slide has finished; the second of
        // running before it allows for that.
        EXPECT_EQ(
            engine::RectTransform::Of(*run.Lobby(ViewType::Screen, "LobbyScreen/Strip")).AnchoredPosition().y,
            -1080.0f);
        // An ASSERT, because the checks below index buttons 0 and 1.
        ASSERT_EQ(screen->GameSizeButtons().size(), 3u);
        EXPECT_EQ(screen->GameSizeButtons()[1]->Size(), "medium");
        EXPECT_TRUE(screen->GameSizeButtons()[1]->IsLocked());
        ASSERT_TRUE(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1/Lock"));
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1")));
        // Leaves time for a wrongly sent room request to change the scene or the gold before both
        // are checked.
        run.RunFor(1.0);
        EXPECT_EQ(run.ActiveScene(), shell::SceneNames::LOBBY) << "a locked table asks for nothing";
        EXPECT_EQ(run.HudGold(), "11 000");

        // The small table: the stake is counted down on the HUD, then the game loads.
        EXPECT_FALSE(screen->GameSizeButtons()[0]->IsLocked());
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size0")));
        // Collects the distinct texts the HUD goes through. A value is added only when it differs
        // from the last one, and empty text is skipped. With 11 000, one value in between and 10
        // 900 the list has three entries, the least accepted below; a jump straight to the end
        // would give two.
        std::vector<std::string> shown;
        ASSERT_TRUE(run.RunUntil([&] {
            const std::string gold = run.HudGold();
            if (!gold.empty() && (shown.empty() || shown.back() != gold)) {
                shown.push_back(gold);
            }
            return run.ActiveScene() == shell::SceneNames::GAMEPLAY;
        })) << server.Log();
        EXPECT_GE(shown.size(), 3u) << "the HUD passes through values on the way";
        EXPECT_EQ(shown.back(), "10 900");
        auto& profile = run.App().Resolve<session::IProfileModel>();
        // Zeroing the local figure first means that a non-zero value can only come from the
        // refresh. The expected 10900 is 11000 less the stake of 100, so the server's count is
        // checked apart from the HUD's countdown.
        profile.Gold().SetValue(0);
        run.App().Resolve<session::SessionService>().UpdateUser();
        ASSERT_TRUE(run.RunUntil([&] { return profile.Gold().Value() != 0; }));
        EXPECT_EQ(profile.Gold().Value(), 10900) << "the server took the stake";
    }
}

} // namespace
} // namespace cardroom::lobby
