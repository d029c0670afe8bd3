#include "app/Application.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/di/Context.h"
#include "lobby/LocalizationController.h"
#include "net/NetworkService.h"
#include "net/RequestInfo.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "session/IProfileModel.h"
#include "shell/SceneType.h"
#include "ui/LayerContainer.h"
#include "ui/ViewType.h"

#include "support/AppClientRun.h"
#include "support/match/AppMatchClient.h"
#include "support/match/MatchServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace cardroom::economy {
namespace {

using ui::ViewType;

// The pop-ups the server triggers, met in the lobby of the whole client against the local server, by taps
// where the items are drawn. Triggers go through the debug-secret endpoint ("customDataSet").
class ServerPopupsInTheLobby : public tests::AgainstTheLocalServer {
protected:
    void TearDown() override { client.reset(); }

    // A client on the test's data directory: the first signs in through the language and login screens, the
    // next ones with the stored sign-in.
    void StartClient() {
        client.reset();
        tests::AppMatchClientOptions options;
        options.port = server.Port();
        options.caFile = server.CaFile();
        options.dataDirectory = data.Path();
        options.identity = "popups-1";
        options.debugSecret = tests::MatchServer::DebugSecret;
        client = std::make_unique<tests::AppMatchClient>(options);
        bool signedIn = false;
        client->SignIn([&signedIn](const auto& answer) { signedIn = answer.has_value(); });
        ASSERT_TRUE(signedIn) << server.Log();
        ASSERT_TRUE(RunUntil([&] {
            return Lobby(ViewType::Screen, "LobbyScreen") && Lobby(ViewType::Hud, "Hud");
        })) << "scene "
            << client->ActiveScene();
    }

    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::seconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            client->Loop().RunFrame();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void RunFor(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        RunUntil([until] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(60));
    }

    // A node of a view shown on a layer of the lobby scene; null when it is not shown.
    engine::Node* Lobby(ViewType layer, const std::string& path) {
        engine::Context* context = client->Application().SceneContext(shell::SceneNames::LOBBY);
        if (context == nullptr) {
            return nullptr;
        }
        engine::Node* node = context->Resolve<ui::LayerContainer>().GetLayer(layer).Transform().Find(path);
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    }
    std::string Text(ViewType layer, const std::string& path) {
        engine::Node* node = Lobby(layer, path);
        auto* text = node != nullptr ? node->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->GetText() : "";
    }
    // A tap where the node is drawn; false when it is not shown.
    bool Tap(engine::Node* node) {
        if (node == nullptr || !client->Backend().InjectTapOn(*node)) {
            return false;
        }
        RunFor(0.1);
        return true;
    }
    // Claims the reward pop-up once its claim button is up, and waits until it has gone.
    bool ClaimReward() {
        if (!RunUntil([&]() -> bool {
                engine::Node* claim = Lobby(ViewType::Popup, "RewardPopup/Claim");
                auto* button = claim != nullptr ? claim->GetComponent<engine::Button>() : nullptr;
                return button != nullptr && button->Interactable() && claim->LocalScale().x > 0.99f;
            })) {
            return false;
        }
        RunFor(0.5);
        return Tap(Lobby(ViewType::Popup, "RewardPopup/Claim")) &&
               RunUntil([&] { return Lobby(ViewType::Popup, "RewardPopup") == nullptr; });
    }
    // A debug trigger of the server for this player; true when the server did it.
    bool Debug(const std::string& type, int value) {
        std::optional<bool> done;
        net::RequestInfo<net::CustomDataSetResponseBody, net::CustomDataSetRequestBody> info;
        info.type = net::RequestType::CustomDataSet;
        info.requestBody.userId = client->UserId();
        info.requestBody.type = type;
        info.requestBody.value = value;
        info.requestHandler.success = [&done](const std::optional<net::CustomDataSetResponseBody>& answer) {
            done = answer && answer->success;
        };
        info.requestHandler.fail = [&done](int, const std::string&) { done = false; };
        client->Network().RequestPost(info, {{"Secret", tests::MatchServer::DebugSecret}});
        return RunUntil([&done] { return done.has_value(); }) && *done;
    }
    session::IProfileModel& Profile() {
        return client->Application().ApplicationContext().Resolve<session::IProfileModel>();
    }

    std::unique_ptr<tests::AppMatchClient> client;
};

TEST_F(ServerPopupsInTheLobby, ATriggeredLevelUpAndAnOfferAppearInTheLobbyAndTheHudEndsOnTheServersBalance) {
    StartClient();
    // A new player's registration gift comes first.
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "RewardPopup") != nullptr; })) << server.Log();
    ASSERT_TRUE(ClaimReward());

    ASSERT_TRUE(Debug("levelUp", 1));
    ASSERT_TRUE(Debug("offer", 1));
    // The next lobby (here the next start) shows them.
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "LevelupPopup") != nullptr; })) << server.Log();
    EXPECT_EQ(Text(ViewType::Popup, "LevelupPopup/Level/Number"), "2");
    EXPECT_EQ(Lobby(ViewType::Popup, "RateUsPopup"), nullptr) << "one pop-up at a time";
    // The level-up pop-up goes by itself and its rewards follow.
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "RewardPopup/Rewards/Gold") != nullptr; }));
    EXPECT_EQ(Text(ViewType::Popup, "RewardPopup/Rewards/Gold/Value"), "500") << "250 gold a level, level 2";
    ASSERT_TRUE(ClaimReward());

    // Then the offer: the rate-us pop-up with four stars lit; a fifth star and the rating sent closes it.
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "RateUsPopup") != nullptr; })) << server.Log();
    RunFor(1.0);
    ASSERT_TRUE(Tap(Lobby(ViewType::Popup, "RateUsPopup/Panel/Stars/Star4")));
    ASSERT_TRUE(Tap(Lobby(ViewType::Popup, "RateUsPopup/Panel/Rate")));
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "RateUsPopup") == nullptr; })) << server.Log();

    // The HUD shows what the server holds: the profile fetched again after the last level-up.
    RunFor(1.0);
    const std::string hudGold = Text(ViewType::Hud, "Hud/Bar/Gold/Amount");
    const int shownGold = Profile().Gold().Value();
    std::optional<int> serverGold;
    client->RefreshProfile([&serverGold](const auto& answer) {
        serverGold = answer ? std::optional<int>(answer->gold) : std::optional<int>(-1);
    });
    ASSERT_TRUE(RunUntil([&] { return serverGold.has_value(); }));
    EXPECT_EQ(shownGold, *serverGold);
    EXPECT_EQ(shownGold, 10000 + 1000 + 500) << "start, registration gift, level 2";
    EXPECT_EQ(hudGold, "11 500");
}

TEST_F(ServerPopupsInTheLobby, ABonusGameWithTooLittleSilverOpensItsPopUpAndOnlyItsOkButtonClosesIt) {
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "RewardPopup") != nullptr; })) << server.Log();
    ASSERT_TRUE(ClaimReward());
    // The server has no debug setter of silver; the check for the bonus game is the client's own, on the
    // profile's silver.
    // The profile is fetched again after the gift; then the silver is set.
    RunFor(2.0);
    Profile().Silver().SetValue(20);
    ASSERT_TRUE(Tap(Lobby(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Bonus")));
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "NotEnoughSilversPopup") != nullptr; }));
    RunFor(1.0);
    EXPECT_EQ(Text(ViewType::Popup, "NotEnoughSilversPopup/Panel/Header/Title"), "Not enough silver");
    EXPECT_EQ(client->ActiveScene(), shell::SceneNames::LOBBY) << "nothing was asked of the server";
    // A tap outside the panel leaves it; its ok button closes it.
    client->Backend().InjectTap({20.0f, 20.0f});
    RunFor(1.0);
    EXPECT_NE(Lobby(ViewType::Popup, "NotEnoughSilversPopup"), nullptr);
    ASSERT_TRUE(Tap(Lobby(ViewType::Popup, "NotEnoughSilversPopup/Panel/Ok")));
    ASSERT_TRUE(RunUntil([&] { return Lobby(ViewType::Popup, "NotEnoughSilversPopup") == nullptr; }));
    EXPECT_NE(Lobby(ViewType::Screen, "LobbyScreen"), nullptr);
}

} // namespace
} // namespace cardroom::economy
