/*
 * Drives the lobby screen and HUD through real taps and fake server answers, and checks what the
 * player sees, what is asked of the server and when the game scene loads. A test opens the lobby,
 * taps a node by its path, runs frames so that animations and events play out, and then reads the
 * views, the profile or the recorded requests. A table is entered in two steps: a tap publishes a
 * find-room request, and an AllowPlay answer passed to Receive() decides what follows. Gold,
 * silver and level are read from the shared profile, which tests also change directly.
 */
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "lobby/screen/MessagePopup.h"
#include "net/bodies/AllowPlayBody.h"
#include "unit/lobby/LobbyScreensFixture.h"

namespace cardroom::lobby::test {
namespace {

using ui::ViewType;

class LobbyScreen_ : public LobbyScreensFixture {
protected:
    // Signs in with the given profile and rooms answer, then opens the HUD before the lobby. With
    // the default rooms, level 3 leaves small and medium open and big locked.
    void OpenLobby(int level = 3, int gold = 1000, int silver = 100, const std::string& rooms = ROOMS) {
        Begin(level, gold, silver, rooms);
        Open<HudController>();
        Open<LobbyController>();
        screen = Find(ViewType::Screen, "LobbyScreen")->GetComponent<LobbyScreen>();
        ASSERT_NE(screen, nullptr);
    }
    // Tiles count from 0 in the order shown; at() throws for an index past the last tile instead
    // of reading beyond it.
    GameSizeButton& Tile(int n) { return *screen->GameSizeButtons().at(static_cast<std::size_t>(n)); }
    // The second of running lets the slide finish, so callers can tap a size tile at once.
    void ToSizePanel() {
        Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Game");
        RunFor(1.0);
    }
    // The strip rests at 0 on the game types and at -1080 on the sizes.
    float StripY() {
        return engine::RectTransform::Of(*Find(ViewType::Screen, "LobbyScreen/Strip")).AnchoredPosition().y;
    }
    // Joins each event's name and parameter, so a test can compare the whole history, order
    // included, with a list of strings.
    std::vector<std::string> AnalyticsActions() {
        std::vector<std::string> out;
        for (const auto& event : analytics.History()) {
            out.push_back(event.name + ": " + event.parameter);
        }
        return out;
    }
    // Builds the body of a server answer; message is the reason number sent with a refusal. The
    // room type goes in unescaped, so it must be a plain word.
    std::string AllowPlay(bool allowed, const std::string& roomType, int message = 0) {
        return std::string(R"({"event":21,"allowPlay":)") + (allowed ? "true" : "false") +
               R"(,"roomType":")" + roomType + R"(","message":)" + std::to_string(message) + "}";
    }

    // Null until OpenLobby() has run; the tests that loop over cases use this to tell their first
    // round from later ones.
    LobbyScreen* screen = nullptr;
};

TEST_F(LobbyScreen_, TheSizeTilesTakeTheRoomsInTheirOrderAndLockEverySizeAboveThePlayersLevel) {
    struct Case {
        int level;
        std::vector<bool> locked;
    };
    // The default rooms ask for levels 1, 3 and 5, and a level equal to the minimum is enough:
    // level 3 opens medium but not big.
    for (const Case& c :
         {Case{1, {false, true, true}}, Case{3, {false, false, true}}, Case{5, {false, false, false}}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The scene is set up once per test, so later rounds change the profile and reopen only
        // the screen.
        if (screen == nullptr) {
            OpenLobby(c.level);
        } else {
            // The level is read at each opening.
            profile.Level().SetValue(c.level);
            // Setting the level alone is not enough: the screen must close, and finish closing,
            // before it is opened again to pick up the new value.
            windows->Close(ViewType::Screen);
            RunFor(1.0);
            Open<LobbyController>();
        }
        const std::vector<std::string> sizes{"small", "medium", "big"};
        const std::vector<std::string> stakes{"250", "500", "2000"};
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(Tile(n).Size(), sizes[n]);
            EXPECT_EQ(Tile(n).CostText(), stakes[n]);
            EXPECT_EQ(Tile(n).IsLocked(), c.locked[n]) << sizes[n];
            EXPECT_EQ(IsShown(ViewType::Screen,
                              "LobbyScreen/Strip/GameSizePanel/Size" + std::to_string(n) + "/Lock"),
                      c.locked[n]);
        }
    }
}

TEST_F(LobbyScreen_, ALockedSizeShowsNoGlowAndAPressOnItAsksForNothing) {
    OpenLobby(1);
    ToSizePanel();
    const std::string medium = "LobbyScreen/Strip/GameSizePanel/Size1";
    const auto point = backend.ScreenPointOf(*Find(ViewType::Screen, medium));
    ASSERT_TRUE(point);
    // Only moves the pointer, without a press, so what the glow shows here comes from hovering.
    backend.InjectPointerMove(*point);
    RunFor(0.5);
    EXPECT_EQ(Tile(1).Glow()->GetColor().a, 0.0f) << "no glow on a locked tile";
    Tap(ViewType::Screen, medium);
    RunFor(0.5);
    EXPECT_TRUE(FindRoomRequests().empty());
    // An accepted press would block the panel until the answer comes, so a panel still open shows
    // that the press was dropped.
    EXPECT_TRUE(screen->IsGameSizeContainerInteractable());

    const std::string small = "LobbyScreen/Strip/GameSizePanel/Size0";
    // The same hover on an open tile proves that the missing glow above came from the lock and not
    // from the pointer failing to reach the tile.
    backend.InjectPointerMove(*backend.ScreenPointOf(*Find(ViewType::Screen, small)));
    RunFor(0.5);
    EXPECT_EQ(Tile(0).Glow()->GetColor().a, 1.0f) << "an open tile glows under the pointer";
}

TEST_F(LobbyScreen_, ThePlainGameSlidesTheStripToTheSizesAndTheHomeButtonSlidesItBack) {
    OpenLobby();
    auto& hud = *Find(ViewType::Hud, "Hud")->GetComponent<HudView>();
    EXPECT_FALSE(hud.HomeButton()->Interactable()) << "home is off on the game-type panel";
    // Tapped although the button is off, to show that the press itself has no effect and not just
    // that the button looks disabled.
    Tap(ViewType::Hud, "Hud/Bar/Home");
    RunFor(0.5);
    EXPECT_EQ(StripY(), 0.0f) << "home on the game-type panel changes nothing";

    ToSizePanel();
    EXPECT_EQ(StripY(), -1080.0f);
    // The two panels also swap their opacity, so only the one slid into view can be seen.
    EXPECT_EQ(Find(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel")
                  ->GetComponent<engine::CanvasGroup>()
                  ->Alpha(),
              1.0f);
    EXPECT_EQ(Find(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel")
                  ->GetComponent<engine::CanvasGroup>()
                  ->Alpha(),
              0.0f);
    EXPECT_FALSE(screen->GameTypeButtonOf(LobbyButtonType::Game)->IsShowingClickedView())
        << "idle again after the move";
    EXPECT_TRUE(FindRoomRequests().empty()) << "a plain game asks for nothing yet";
    EXPECT_TRUE(hud.HomeButton()->Interactable());

    Tap(ViewType::Hud, "Hud/Bar/Home");
    RunFor(1.0);
    EXPECT_EQ(StripY(), 0.0f);
    EXPECT_FALSE(hud.HomeButton()->Interactable());
}

TEST_F(LobbyScreen_, TheTeamGameNeitherChangesItsLookNorBlocksThePanel) {
    OpenLobby();
    Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/TeamGame");
    // Read straight after the tap, before more time runs, so that a brief change of look or a
    // short block would be caught too.
    EXPECT_FALSE(screen->GameTypeButtonOf(LobbyButtonType::TeamGame)->IsShowingClickedView());
    EXPECT_TRUE(screen->IsGameTypeContainerInteractable());
    RunFor(1.0);
    EXPECT_EQ(StripY(), 0.0f);
    EXPECT_TRUE(FindRoomRequests().empty());
}

TEST_F(LobbyScreen_, TheBonusGameIsAskedForOnlyWithSilverForItsStake) {
    struct Case {
        int silver;
        bool asks;
    };
    // The bonus room costs 50 silver: exactly 50 is enough, and 49 is one short.
    for (const Case& c : {Case{50, true}, Case{49, false}}) {
        SCOPED_TRACE("silver " + std::to_string(c.silver));
        if (screen == nullptr) {
            OpenLobby(3, 1000, c.silver);
        }
        profile.Silver().SetValue(c.silver);
        // Requests pile up over the rounds, so each round compares with the count before its own
        // tap: the second starts at 1 and must stay there.
        const auto before = FindRoomRequests().size();
        Tap(ViewType::Screen, "LobbyScreen/Strip/GameTypePanel/Bonus");
        EXPECT_FALSE(screen->IsGameTypeContainerInteractable()) << "blocked while the tap plays";
        RunFor(1.0);
        EXPECT_TRUE(screen->IsGameTypeContainerInteractable());
        const auto requests = FindRoomRequests();
        if (c.asks) {
            ASSERT_EQ(requests.size(), before + 1);
            EXPECT_EQ(requests.back(), "bonus");
            EXPECT_EQ(AnalyticsActions(), (std::vector<std::string>{"UserId u-42: Bonus game"}));
            EXPECT_TRUE(screen->GameTypeButtonOf(LobbyButtonType::Bonus)->IsShowingClickedView());
            // Answers the pending request with a refusal, so the second round does not start with
            // a question still open.
            Receive(AllowPlay(false, "bonus", 4));
        } else {
            EXPECT_EQ(requests.size(), before);
            EXPECT_TRUE(IsShown(ViewType::Popup, "MessagePopup"));
            EXPECT_FALSE(screen->GameTypeButtonOf(LobbyButtonType::Bonus)->IsShowingClickedView());
        }
    }
}

TEST_F(LobbyScreen_, AnAllowedTableCountsTheStakeDownOnTheHudAndOnlyThenLoadsTheGameWithAllowPlayEmptied) {
    OpenLobby(3, 1000);
    ToSizePanel();
    bool allowPlayEmptiedAtLoad = false;
    // Looks at the stream at the moment of loading; a check after the run could not tell whether
    // it was emptied before the load or later.
    sceneLoader.onLoad = [&] {
        allowPlayEmptiedAtLoad =
            network.EventStreamOf(net::WebsocketHandlingEvents::AllowPlay).Value() == nullptr;
    };
    Tap(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size0");
    EXPECT_EQ(FindRoomRequests(), (std::vector<std::string>{"small"}));
    EXPECT_EQ(AnalyticsActions(), (std::vector<std::string>{"UserId u-42: small game"}));
    EXPECT_FALSE(screen->IsGameSizeContainerInteractable());

    Receive(AllowPlay(true, "small"));
    // Few enough frames to stop in the middle of the count, where gold must lie strictly between
    // 1000 and 750.
    RunFrames(5);
    const int halfway = profile.Gold().Value();
    EXPECT_LT(halfway, 1000);
    EXPECT_GT(halfway, 750);
    EXPECT_TRUE(sceneLoader.loaded.empty()) << "the game loads once the count has run";
    // Runs out the rest of the count: 1000 less the small stake of 250 leaves 750, in the profile
    // and in the HUD's text alike.
    RunFor(0.3);
    EXPECT_EQ(profile.Gold().Value(), 750);
    EXPECT_EQ(Find(ViewType::Hud, "Hud/Bar/Gold/Amount")->GetComponent<engine::Text>()->GetText(), "750");
    EXPECT_EQ(sceneLoader.loaded, (std::vector<std::string>{"Gameplay"}));
    EXPECT_TRUE(allowPlayEmptiedAtLoad);
    EXPECT_EQ(sound.calls.back(), "StopMusicSource");
}

TEST_F(LobbyScreen_, ARefusalFreesTheSizesAndLackOfGoldOpensItsPopUp) {
    struct Case {
        int message;
        bool popup;
    };
    OpenLobby();
    ToSizePanel();
    // Message 1 brings up the gold popup and message 2 frees the tiles without one. The popup
    // round dismisses it with Ok, so the next round begins with none shown.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE("message " + std::to_string(c.message));
        Tap(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1");
        EXPECT_FALSE(screen->IsGameSizeContainerInteractable());
        Receive(AllowPlay(false, "medium", c.message));
        RunFor(1.0);
        EXPECT_TRUE(screen->IsGameSizeContainerInteractable());
        EXPECT_EQ(IsShown(ViewType::Popup, "MessagePopup"), c.popup);
        // The stake is taken only on an allowed answer, so a refusal leaves the gold untouched.
        EXPECT_EQ(profile.Gold().Value(), 1000);
        if (c.popup) {
            EXPECT_EQ(Find(ViewType::Popup, "MessagePopup/Panel/Header/Title")
                          ->GetComponent<engine::Text>()
                          ->GetText(),
                      "Not enough gold");
            Tap(ViewType::Popup, "MessagePopup/Panel/Ok");
            RunFor(1.0);
        }
    }
    EXPECT_TRUE(sceneLoader.loaded.empty());
}

TEST_F(LobbyScreen_, AnAnswerToNoQuestionOfThisLobbyStartsNothing) {
    OpenLobby();
    // The answer allows a known room, but no tile was tapped before it, so the lobby has no
    // request for it to match.
    Receive(AllowPlay(true, "small"));
    RunFor(0.5);
    EXPECT_EQ(profile.Gold().Value(), 1000);
    EXPECT_TRUE(sceneLoader.loaded.empty());
}

TEST_F(LobbyScreen_, ABrokenRoomsAnswerStillOffersEveryRoomTheServerSent) {
    // Huge has no currency, and Big has a negative amount and level. Small and Big fill the first
    // two tiles; the stake of -5 is shown as a question mark, and a minimum level of -2 locks out
    // nobody.
    OpenLobby(1, 1000, 100,
              R"({"Small":{"amount":250,"currency":"gold","minLevel":1},"Huge":{"amount":1,"minLevel":1},)"
              R"("Big":{"amount":-5,"currency":"gold","minLevel":-2}})");
    EXPECT_EQ(Tile(0).Size(), "small");
    EXPECT_EQ(Tile(1).Size(), "big");
    EXPECT_EQ(Tile(1).CostText(), "?");
    EXPECT_FALSE(Tile(1).IsLocked());
    EXPECT_FALSE(Tile(2).GetNode().ActiveSelf()) << "no third room, no third tile";
    ToSizePanel();
    Tap(ViewType::Screen, "LobbyScreen/Strip/GameSizePanel/Size1");
    EXPECT_EQ(FindRoomRequests(), (std::vector<std::string>{"big"}));
    Receive(AllowPlay(true, "big"));
    RunFor(0.5);
    // Subtracting a stake of -5 would raise the gold to 1005; it stays at 1000 and the game still
    // loads.
    EXPECT_EQ(profile.Gold().Value(), 1000) << "a negative stake takes nothing";
    EXPECT_EQ(sceneLoader.loaded, (std::vector<std::string>{"Gameplay"}));
}

} // namespace
} // namespace cardroom::lobby::test
