#include "app/Application.h"
#include "app/ConnectionLostNotice.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/World.h"
#include "lobby/LocalizationController.h"
#include "match/RoomService.h"
#include "support/MatchDriverFixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>

namespace cardroom::tests {
namespace {

using namespace std::chrono_literals;
using match::PlayedCardType;

// One player against three bots at a small table of the real server, played by the match driver.
class MatchIntegration : public MatchDriverFixture {
protected:
    using MatchDriverFixture::MatchDriverFixture;

    // Plays on until `count` PlayedCard messages of the current game have been checked.
    void PlayUntilMoves(int count) {
        ASSERT_TRUE(driver->RunUntil([&] { return driver->CurrentGame().playedCards >= count; }, 15s))
            << Lines(driver->Violations());
    }
};

TEST_F(MatchIntegration, AWholeGameFromTheRoomRequestToTheGameEndKeepsTheModelEqualToTheServer) {
    StartClient();
    const auto goldBefore = driver->Gold();

    ASSERT_TRUE(driver->PlayGame(90s)) << Lines(driver->Violations());

    ASSERT_EQ(driver->FinishedGames().size(), 1u);
    const auto& game = driver->FinishedGames().back();
    EXPECT_TRUE(game.gameEnd.has_value());
    EXPECT_TRUE(game.sawGameEndedRoundEnd);
    EXPECT_GT(game.playedCards, 10);
    EXPECT_EQ(driver->PlayedCardsChecked(), game.playedCards);
    EXPECT_GT(driver->HandsChecked(), game.playedCards);
    ASSERT_FALSE(game.ownMoves.empty());
    for (const auto& move : game.ownMoves) {
        EXPECT_TRUE(move.confirmed) << match::PlayedCardTypeName(move.type) << " " << move.card;
        EXPECT_TRUE(move.shownAtOnce) << match::PlayedCardTypeName(move.type) << " " << move.card;
    }
    // The stake went into the pot and the prize came back; the lobby's count is the server's.
    EXPECT_EQ(game.goldBefore, goldBefore);
    EXPECT_EQ(game.goldAfter, goldBefore - 100 + game.gameEnd->prize.gold);
    EXPECT_EQ(driver->CurrentPhase(), MatchDriver::Phase::Lobby);
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

TEST_F(MatchIntegration, TheOwnAttackIsShownAtOnceAndReplacedByTheServersTableWithoutTouchingTheHandTwice) {
    StartClient("player-attack", 11);

    ASSERT_TRUE(driver->PlayGame(90s)) << Lines(driver->Violations());

    int attacks = 0;
    for (const auto& move : driver->FinishedGames().back().ownMoves) {
        if (move.type != PlayedCardType::Attack) {
            continue;
        }
        ++attacks;
        EXPECT_TRUE(move.shownAtOnce) << move.card;
        EXPECT_TRUE(move.confirmed) << move.card;
        EXPECT_EQ(move.handNotificationsUntilConfirmed, 1) << move.card;
        EXPECT_EQ(move.modelTableAfterConfirm, move.serverTable) << move.card;
        ASSERT_FALSE(move.serverTable.empty());
    }
    EXPECT_GT(attacks, 0);
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

TEST_F(MatchIntegration, AReturnFromTheBackgroundMidGameRestoresTheServersTable) {
    StartClient("player-background", 3);
    ASSERT_TRUE(driver->FindRoom());
    PlayUntilMoves(6);
    // The gameplay screen is up (its controller handles the pause and the return).
    ASSERT_TRUE(driver->RunUntil([&] { return client->GameplayScreen() != nullptr; }, 10s));

    driver->GoToBackground();
    driver->RunFor(300ms);
    driver->ReturnFromBackground();

    ASSERT_TRUE(driver->RunUntil([&] { return driver->ReconnectStatesChecked() == 1; }, 10s))
        << Lines(driver->Violations());
    EXPECT_EQ(driver->ReconnectsRaised(), 1);
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
    // The resumed match plays on to its end.
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->LeaveToLobby());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

// Bots that think a little, so that the room is left before they open the next round.
class MatchWithSlowBots : public MatchIntegration {
protected:
    MatchWithSlowBots()
        : MatchIntegration(MatchServerOptions{150ms, 50ms, 4000ms, false, std::nullopt, "info"}) {}
};

TEST_F(MatchWithSlowBots, AReturnFromTheBackgroundAfterARoundEndedPlaysOnTheResumedTable) {
    StartClient("player-round-end", 5);
    // Away right after a round ended with the player as the next round's defender: the bots open the next
    // round meanwhile, and the player meets their attack on the resumed table.
    bool away = false;
    driver->OnPlayedCard([&](const engine::json::Value& raw) {
        const auto& next = raw["nextUserData"];
        if (!away && client->GameplayScreen() != nullptr && raw["roundEndData"].is_object() &&
            !raw["roundEndData"].value("gameEnded", false) &&
            next.value("defender", "") == driver->UserId() &&
            next.value("nextUser", "") != driver->UserId()) {
            away = true;
            driver->GoToBackground();
        }
    });
    ASSERT_TRUE(driver->FindRoom());
    ASSERT_TRUE(driver->RunUntil([&] { return away || driver->IsMatchOver(); }, 25s));
    if (!away) {
        GTEST_SKIP() << "the player was never the defender of a next round in this game";
    }
    driver->RunFor(500ms);
    driver->ReturnFromBackground();

    ASSERT_TRUE(driver->RunUntil([&] { return driver->ReconnectStatesChecked() == 1; }, 10s))
        << Lines(driver->Violations());
    const int resumedAt = driver->CurrentGame().playedCards;
    ASSERT_TRUE(driver->RunUntil(
        [&] { return driver->CurrentGame().playedCards >= resumedAt + 4 || driver->IsMatchOver(); }, 10s));
    EXPECT_FALSE(driver->CurrentGame().ownMoves.empty());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

TEST_F(MatchIntegration, AColdStartWithAMatchRunningResumesIt) {
    StartClient("player-cold", 9);
    ASSERT_TRUE(driver->FindRoom());
    PlayUntilMoves(4);
    const std::string room = client->Rooms().CurrentRoomId();

    // The process ends mid-game and starts again with the same sign-in.
    StartClient("player-cold", 10);

    EXPECT_EQ(driver->WelcomesWithRoom(), 1);
    EXPECT_EQ(driver->CurrentPhase(), MatchDriver::Phase::InMatch);
    EXPECT_EQ(client->Rooms().CurrentRoomId(), room);
    ASSERT_TRUE(driver->RunUntil([&] { return driver->ReconnectStatesChecked() == 1; }, 10s))
        << Lines(driver->Violations());
    EXPECT_EQ(driver->ReconnectsRaised(), 1);
    ASSERT_TRUE(driver->PlayUntilMatchOver(90s)) << Lines(driver->Violations());
    ASSERT_TRUE(driver->LeaveToLobby());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

class MatchServerRestart : public MatchIntegration {
protected:
    MatchServerRestart()
        : MatchIntegration(MatchServerOptions{0ms, 50ms, 4000ms, true, std::nullopt, "info"}) {}
};

TEST_F(MatchServerRestart, TheConnectionLostStripShowsWhileTheServerIsAwayAndGoesWhenTheSocketIsBack) {
    StartClient("player-away", 17);
    auto& notice = client->Application().ApplicationContext().Resolve<app::ConnectionLostNotice>();
    ASSERT_TRUE(driver->RunUntil([&] { return driver->CurrentPhase() == MatchDriver::Phase::Lobby; }, 10s));
    EXPECT_FALSE(notice.IsShown());

    ASSERT_TRUE(server.Stop(SIGKILL).has_value());
    ASSERT_TRUE(driver->RunUntil([&] { return notice.IsShown(); }, 5s)) << "the lobby tells the player";
    EXPECT_EQ(lobby::LocalizationController::GetLocalizedTextOrKey("connection.lost"),
              client->Application()
                  .ApplicationContext()
                  .Resolve<engine::World>()
                  .Find("ConnectionLostOverlay/Strip/Message")
                  ->GetComponent<engine::Text>()
                  ->GetText());

    ASSERT_TRUE(server.Start()) << server.Log();
    ASSERT_TRUE(driver->RunUntil([&] { return !notice.IsShown(); }, 15s)) << server.Log();
    EXPECT_EQ(driver->CurrentPhase(), MatchDriver::Phase::Lobby);
}

TEST_F(MatchServerRestart, TheClientReconnectsToTheLobbyWithItsStakeRefunded) {
    StartClient("player-restart", 13);
    const auto goldAtStart = driver->Gold();
    ASSERT_TRUE(driver->FindRoom());
    EXPECT_EQ(driver->Gold(), goldAtStart - 100);
    PlayUntilMoves(4);

    ASSERT_TRUE(server.Stop(SIGKILL).has_value());
    ASSERT_TRUE(server.Start()) << server.Log();

    // The realtime channel finds the server again; its welcome names no room, so the client goes to the
    // lobby, whose profile refresh shows the refunded stake.
    ASSERT_TRUE(driver->RunUntil(
        [&] { return driver->CurrentPhase() == MatchDriver::Phase::Lobby && driver->ProfileIsFresh(); }, 15s))
        << Lines(driver->Violations()) << server.Log();
    EXPECT_EQ(driver->Welcomes(), 2);
    EXPECT_EQ(driver->Gold(), goldAtStart);
    // The server's own figure, read again.
    std::optional<std::int32_t> serverGold;
    client->RefreshProfile([&](const std::optional<net::UpdateUserResponseBody>& answer) {
        if (answer) {
            serverGold = answer->gold;
        }
    });
    ASSERT_TRUE(driver->RunUntil([&] { return serverGold.has_value(); }, 10s));
    EXPECT_EQ(*serverGold, driver->Gold());

    // The lobby plays on against the restarted server.
    ASSERT_TRUE(driver->PlayGame(90s)) << Lines(driver->Violations());
    EXPECT_TRUE(driver->Violations().empty()) << Lines(driver->Violations());
}

} // namespace
} // namespace cardroom::tests
