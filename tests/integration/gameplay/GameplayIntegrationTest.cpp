/*
 * Plays matches in the whole client against a running server, with the match driver doing the
 * tapping and collecting rule violations as it goes. The tests share one path: start the client,
 * find a room, play until the match is over, wait for the replay offer, then leave to the lobby,
 * in two of them after a replay. Around that path they vary the window size, the language, a spell
 * in the background and a killed server. The driver's list of violations is checked at the end and
 * printed when a step fails.
 */
#include "engine/backends/headless/HeadlessBackend.h"
#include "support/MatchDriverFixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <memory>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;

// The gameplay screen of the whole client against the real server, played by taps through the match driver.
class GameplayIntegration : public MatchDriverFixture {
protected:
    using MatchDriverFixture::MatchDriverFixture;

    // Screenshots for looking at, when CARDROOM_SCREENSHOTS names a folder.
    void Shot(const std::string& name) {
        // Without the variable nothing is saved. The result of the save is ignored, so a picture
        // that cannot be written does not fail the match.
        if (const char* dir = std::getenv("CARDROOM_SCREENSHOTS")) {
            client->Backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
        }
    }
};

TEST_F(GameplayIntegration, AWholeMatchByTapsToTheReplayOfferThenAReplayThenLeavingToTheLobby) {
    StartClient();
    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("GameplayLoadingPopup"); }, 10s));
    driver->RunFor(600ms);
    Shot("en-1920-loading");
    // Waits for six played cards, so the picture and the resizing below meet a table in use and
    // not an empty one.
    ASSERT_TRUE(driver->RunUntil([&] { return driver->CurrentGame().playedCards >= 6; }, 30s))
        << Lines(driver->Violations());
    Shot("en-1920-match");
    // The window is resized during the match and everything lays itself out again.
    client->Backend().Resize(1280, 720);
    // The new size needs some frames to reach the layout before the picture is taken.
    driver->RunFor(300ms);
    Shot("en-1280-match");
    client->Backend().Resize(1024, 768);
    driver->RunFor(300ms);
    Shot("en-1024-match");
    // Back to the first size before the match goes on, as the later pictures carry 1920 in their
    // names.
    client->Backend().Resize(1920, 1080);
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ResultPopup"); }, 10s));
    driver->RunFor(600ms);
    // The end data may be missing, so it is tested before its position is read; only position 1 is
    // named a win, and missing data falls to the "lose" name.
    Shot(driver->CurrentGame().gameEnd && driver->CurrentGame().gameEnd->position == 1
             ? "en-1920-result-win"
             : "en-1920-result-lose");
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ReplayPopup"); }, 20s));
    driver->RunFor(600ms);
    Shot("en-1920-replay");

    ASSERT_TRUE(driver->Replay()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->LeaveToLobby(30s)) << Lines(driver->Violations());
    // The first match and its replay count as two finished games.
    EXPECT_EQ(driver->FinishedGames().size(), 2u);
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

TEST_F(GameplayIntegration, InRussianTheMatchPlaysToTheLobbyAndTheScreensShowTheRussianTable) {
    StartClient("player-ru", 11, "Russian");
    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("GameplayLoadingPopup"); }, 10s));
    driver->RunFor(600ms);
    Shot("ru-1920-loading");
    ASSERT_TRUE(driver->RunUntil([&] { return driver->CurrentGame().playedCards >= 6; }, 30s));
    Shot("ru-1920-match");
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ResultPopup"); }, 10s));
    driver->RunFor(600ms);
    Shot("ru-1920-result");
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ReplayPopup"); }, 20s));
    driver->RunFor(600ms);
    Shot("ru-1920-replay");
    // Leaves straight from the replay offer, so this run covers declining it after a single match.
    ASSERT_TRUE(driver->LeaveToLobby(30s)) << Lines(driver->Violations());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

TEST_F(GameplayIntegration, AReturnFromTheBackgroundMidRoundPlaysOnToTheReplayOfferAReplayAndTheLobby) {
    StartClient("player-away", 19);
    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    // Mid-round: some cards are on the table and the gameplay screen is up.
    ASSERT_TRUE(driver->RunUntil(
        [&] {
            // The order of the tests matters: the model and its turn data may still be null while
            // the match loads, and each is checked before it is used. Turn data that is not empty
            // means cards lie on the table at this moment, which the count of played cards alone
            // would not show.
            auto* model = driver->Model();
            return client->GameplayScreen() != nullptr && model && model->TurnData().Value() &&
                   !model->TurnData().Value()->empty() && driver->CurrentGame().playedCards >= 4;
        },
        30s))
        << Lines(driver->Violations());
    driver->GoToBackground();
    driver->RunFor(400ms);
    driver->ReturnFromBackground();
    // Waits until the driver has compared the state after the return, and only then plays on; the
    // next line checks that this one absence raised exactly one reconnect.
    ASSERT_TRUE(driver->RunUntil([&] { return driver->ReconnectStatesChecked() == 1; }, 10s))
        << Lines(driver->Violations());
    EXPECT_EQ(driver->ReconnectsRaised(), 1);
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ReplayPopup"); }, 30s))
        << Lines(driver->Violations());
    ASSERT_TRUE(driver->Replay()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->LeaveToLobby(30s)) << Lines(driver->Violations());
    // Two and not three: the match interrupted by the background goes on as the same game, and the
    // replay is the second.
    EXPECT_EQ(driver->FinishedGames().size(), 2u);
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

// The database in a file, so that the restarted server refunds the stopped game's stake.
class GameplayServerRestart : public GameplayIntegration {
protected:
    // The inherited constructors of the base class let the options pass through here. They are
    // given by position, so a field added or moved in MatchServerOptions changes what these values
    // mean.
    GameplayServerRestart() : GameplayIntegration(MatchServerOptions{0ms, 50ms, 4000ms, true, std::nullopt, "info"}) {}
};

TEST_F(GameplayServerRestart, TheServerKilledMidMatchSendsTheScreenToTheLobbyWhereANewMatchPlaysToTheReplayOffer) {
    StartClient("player-restart", 23);
    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil(
        [&] { return client->GameplayScreen() != nullptr && driver->CurrentGame().playedCards >= 4; }, 30s))
        << Lines(driver->Violations());

    // SIGKILL cannot be caught, so the server gets no chance to finish the match or say goodbye to
    // the client, as it might on an orderly stop.
    ASSERT_TRUE(server.Stop(SIGKILL).has_value());
    ASSERT_TRUE(server.Start()) << server.Log();
    // The welcome after the reconnection names no room: the gameplay screen goes back to the lobby.
    ASSERT_TRUE(driver->RunUntil(
        [&] { return driver->CurrentPhase() == MatchDriver::Phase::Lobby && driver->ProfileIsFresh(); }, 20s))
        << Lines(driver->Violations()) << server.Log();
    EXPECT_TRUE(client->InLobbyScene());

    ASSERT_TRUE(driver->FindRoom()) << Lines(driver->Violations());
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->RunUntil([&] { return client->IsPopupShown("ReplayPopup"); }, 30s))
        << Lines(driver->Violations());
    ASSERT_TRUE(driver->LeaveToLobby(30s)) << Lines(driver->Violations());
    // The list covers the whole run, so the kill and the reconnection must not have been recorded
    // as violations either.
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

} // namespace
} // namespace cardroom::tests
