// The gameplay screen in the moments a player meets, in English and Russian: the loading pop-up, an attack, a
// defence choice with two raised targets, a swap slot, an opponent's bubble and timer, a disconnected opponent,
// the result (won and lost, with the mark of the deal's check) and the replay offer. With CARDROOM_SCREENSHOTS
// naming a folder each is written there at 1920x1080, 1280x720 and 1024x768; without it the test still walks
// through every moment and checks what each shows.

#include "unit/gameplay/GameplayScreenFixture.h"

#include "gameplay/chat/IGameplayMessagingModel.h"
#include "gameplay/chat/MessagePanelController.h"
#include "gameplay/popups/ResultPopup.h"
#include "match/DealVerifier.h"
#include "match/records/UserConnectionData.h"

namespace gameplay_test {
namespace {

class GameplayScreenGallery : public GameplayScreenFixture,
                              public ::testing::WithParamInterface<session::LocalizationLanguage> {
protected:
    std::string Prefix() const {
        return GetParam() == session::LocalizationLanguage::Russian ? "ru-" : "en-";
    }
    gameplay::ResultPopup* Result() {
        engine::Node* node = Find(ui::ViewType::Popup, "ResultPopup");
        return node != nullptr ? node->GetComponent<gameplay::ResultPopup>() : nullptr;
    }
    void GameEnd(int position, int gold) {
        auto end = std::make_shared<net::GameEndBody>();
        end->position = position;
        end->isWinner = position == 1;
        end->prize.gold = gold;
        end->prize.xp = 20;
        Model().GameEndData().SetValue(end);
        RunFor(0.9);
    }
};

TEST_P(GameplayScreenGallery, TheMomentsOfAMatch) {
    Begin(GetParam());
    ASSERT_TRUE(IsPopupShown("GameplayLoadingPopup"));
    RunFor(1.0);
    Shots(Prefix() + "01-loading");

    Dealt({"9S", "10S", "7D", "6H", "KD", "AC"});
    Table({{"8C", ""}}, ME);
    Next(TOP, TOP);
    RunFor(1.0);
    Shots(Prefix() + "02-attack");

    // The round is over; in the next the player defends against two attack cards; 9S beats either: its pick
    // raises both.
    Model().RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "bita"}));
    RunFor(1.0);
    Table({{"8S", ""}, {"7S", ""}}, LEFT);
    Next(ME, ME);
    Valid({Entry("9S", {"8S", "7S"}), Entry("10S", {"8S", "7S"})});
    RunFor(1.0);
    ASSERT_TRUE(TapCard("9S"));
    RunFor(0.6);
    EXPECT_TRUE(Card("8S").IsColliderEnabled() && Card("7S").IsColliderEnabled());
    Shots(Prefix() + "03-defence-choice-two-targets");
    ASSERT_TRUE(TapCard("9S"));

    // One attack card that 7D may beat (diamonds are trumps) or pass on: the swap slot stands beside it.
    Model().RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "bita"}));
    RunFor(1.0);
    Table({{"7C", ""}}, LEFT);
    Next(ME, ME);
    Valid({Entry("7D", {"7C"}, true)});
    RunFor(1.0);
    ASSERT_TRUE(TapCard("7D"));
    RunFor(0.6);
    Shots(Prefix() + "04-swap-slot");
    ASSERT_TRUE(TapCard("7D"));

    // An opponent's turn: the seat grows, its timer runs and its bubble says it is his move.
    Next(RIGHT, TOP, 15000);
    RunFor(2.0);
    Shots(Prefix() + "05-opponent-bubble-and-timer");

    // The left opponent loses his connection.
    auto lost = std::make_shared<match::UserConnectionData>();
    lost->userId = LEFT;
    lost->status = match::UserStatus::Disconnected;
    lost->cardsCount = 4;
    Model().LastPlayedUserConnectionData().SetValue(lost);
    RunFor(0.5);
    Shots(Prefix() + "06-disconnected-opponent");

    // The player wins, and the deal's check has ended.
    Model().DealCheck().SetValue(match::DealVerification::Verified);
    GameEnd(1, 180);
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(Result()->IsWonTitleActive());
    EXPECT_EQ(Result()->ShownDealCheck(), "verified");
    Shots(Prefix() + "07-result-win");
}

TEST_P(GameplayScreenGallery, ALostGameWithTheDealStillToCheckThenAFailedCheckAndTheReplayOffer) {
    Begin(GetParam());
    Dealt({"9S", "KD"});
    Model().DealCheck().SetValue(match::DealVerification::Pending);
    GameEnd(3, 0);
    ASSERT_NE(Result(), nullptr);
    EXPECT_TRUE(Result()->IsLostTitleActive());
    EXPECT_EQ(Result()->ShownDealCheck(), "pending");
    // The match's last move reveals the deal while the result is shown, and it is not the one committed to.
    Model().DealCheck().SetValue(match::DealVerification::Failed);
    RunFrames(2);
    EXPECT_EQ(Result()->ShownDealCheck(), "failed");
    Shots(Prefix() + "08-result-lose-deal-failed");

    // Out before the others: the leave choice follows the result; the player stays, and the match ends.
    ASSERT_TRUE(RunUntil([&] { return IsPopupShown("StayorLeavePopup"); }, 15.0));
    RunFor(0.8);
    Shots(Prefix() + "09-stay-or-leave");
    Model().RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.gameEnded = true}));
    RunFrames(2);
    engine::Node* stay = Find(ui::ViewType::Popup, "StayorLeavePopup/Panel/Stay");
    ASSERT_NE(stay, nullptr);
    ASSERT_TRUE(backend.InjectTapOn(*stay));
    ASSERT_TRUE(RunUntil([&] { return IsPopupShown("ReplayPopup"); }, 15.0));
    RunFor(1.0);
    Shots(Prefix() + "10-replay");
}

TEST_P(GameplayScreenGallery, WithoutACommittedDealTheResultShowsNoMark) {
    Begin(GetParam());
    Dealt({"9S"});
    GameEnd(2, 40);
    ASSERT_NE(Result(), nullptr);
    EXPECT_EQ(Result()->ShownDealCheck(), "");
}

TEST_P(GameplayScreenGallery, TheChatPanelShowsItsSmileysWhereATapReachesThemAndTheTappedOneIsShown) {
    Begin(GetParam());
    Dealt({"9S", "KD"});
    // As a player opens it: the own seat opens the options, and their smileys button the panel (the press
    // that opens the panel, outside it, must not close it at once).
    engine::Node* seat = Find(ui::ViewType::Screen, "GameplayScreen/MainPlayer/Frame");
    ASSERT_NE(seat, nullptr);
    ASSERT_TRUE(backend.InjectTapOn(*seat));
    RunFor(0.8);
    engine::Node* smileysButton = Find(ui::ViewType::Screen, "GameplayScreen/Options/Smileys");
    ASSERT_NE(smileysButton, nullptr);
    ASSERT_TRUE(backend.InjectTapOn(*smileysButton));
    RunFor(1.0);
    engine::Node* panel = Find(ui::ViewType::Panel, "MessagePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    engine::Node* smileys = Find(ui::ViewType::Panel, "MessagePanel/Scroll/Viewport/Smileys");
    ASSERT_NE(smileys, nullptr);
    ASSERT_GT(smileys->ChildCount(), 0u);
    Shots(Prefix() + "11-chat-smileys");
    // The first row: each smiley is drawn inside the panel, where a tap reaches it.
    for (std::size_t i = 0; i < std::min<std::size_t>(smileys->ChildCount(), 4); ++i) {
        engine::Node& smiley = smileys->Child(i);
        const auto point = backend.ScreenPointOf(smiley);
        ASSERT_TRUE(point) << i;
        engine::Node* hit = world.Input().Raycast(*point);
        EXPECT_TRUE(hit != nullptr && (hit == &smiley || hit->IsDescendantOf(smiley)))
            << "smiley " << i << " at " << point->x << "," << point->y << " is hidden; the tap reaches "
            << (hit != nullptr ? hit->Name() : "nothing");
    }
    ASSERT_TRUE(backend.InjectTapOn(smileys->Child(0)));
    RunFor(1.0);
    EXPECT_FALSE(panel->ActiveInHierarchy()) << "the panel closes on the choice";
    engine::Node* bubble = Find(ui::ViewType::Screen, "GameplayScreen/MainPlayer/Bubble/Picture");
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->ActiveInHierarchy()) << "the chosen smiley is shown in the player's bubble";
}

TEST_P(GameplayScreenGallery, ASeatsMessageShownAgainBeforeItsTimeIsUpStaysItsWholeTime) {
    Begin(GetParam());
    Dealt({"9S", "KD"});
    engine::Node* bubble = Find(ui::ViewType::Screen, "GameplayScreen/Player2/Bubble");
    ASSERT_NE(bubble, nullptr);
    Next(TOP, LEFT);
    RunFor(0.6);
    ASSERT_NEAR(bubble->LocalScale().x, 1.0f, 0.01f) << "the top seat says it is his move";
    // His move again a moment later: the message starts anew.
    Next(LEFT, LEFT);
    Next(TOP, LEFT);
    RunFor(0.7);
    EXPECT_NEAR(bubble->LocalScale().x, 1.0f, 0.01f) << "the first message's end does not hide the second";
    RunFor(0.8);
    EXPECT_NEAR(bubble->LocalScale().x, 0.0f, 0.01f) << "hidden once the second message's time is up";
}

INSTANTIATE_TEST_SUITE_P(Languages, GameplayScreenGallery,
                         ::testing::Values(session::LocalizationLanguage::English,
                                           session::LocalizationLanguage::Russian),
                         [](const auto& info) {
                             return info.param == session::LocalizationLanguage::Russian ? "Russian" : "English";
                         });

} // namespace
} // namespace gameplay_test
