// The gameplay screen's controller in the scene the application builds: taps on the cards through the engine's
// input turn into the moves the screen publishes, the take and pass buttons follow whose move it is, the keys
// press them, the player's result is stored, the replay offer waits for the result, and a match that is over is
// not greeted again after the background.

#include "unit/gameplay/GameplayScreenFixture.h"

#include "engine/input/Key.h"
#include "gameplay/cards/CardView.h"
#include "gameplay/cards/ScenePoint.h"
#include "gameplay/hand/HandCardsContainer.h"
#include "gameplay/popups/GameplayLoadingPopupController.h"
#include "gameplay/popups/ReplayPopupController.h"
#include "gameplay/popups/ResultPopupController.h"
#include "lobby/hud/OptionsView.h"
#include "match/records/GameResultType.h"

namespace gameplay_test {
namespace {

using Codes = std::vector<std::string>;

// Scenarios are written as card codes and read back as card codes, so a whole sequence of taps can
// be compared with plain lists, order included.
class GameplayViewControllerTest : public GameplayScreenFixture {
protected:
    // The hand cards scaled up as the picked one (the hand raises only the picked card).
    Codes Picked() {
        // At most one card can be picked, so the list has one entry or none; a null selection
        // becomes an empty list.
        auto* picked = Controller()->SelectedCard();
        return picked == nullptr ? Codes{} : Codes{picked->Name()};
    }
    // Keeps the order of `table`, not the order in which cards were raised, so an expected list
    // must name the cards in the order asked for.
    Codes Raised(const Codes& table) {
        Codes out;
        for (const auto& code : table) {
            if (IsRaisedTarget(code)) {
                out.push_back(code);
            }
        }
        return out;
    }
    // Applies the same two conditions by which TapSwapSlot chooses its slot. A slot must be both
    // active and open to taps; one that is merely visible does not count.
    bool SwapSlotRaised() {
        for (ICardView* slot : Pool().PlaceholderCards()) {
            if (slot->RootNode().ActiveInHierarchy() && slot->IsColliderEnabled()) {
                return true;
            }
        }
        return false;
    }
    // The player defends against `table` (laid by the left bot), with these playable cards.
    void Defending(const Codes& hand, std::vector<match::TurnDataCard> table, std::vector<match::ValidCardData> valid) {
        Dealt(hand);
        Table(std::move(table));
        // With the player as both next user and defender, Next names the left bot as the attacker,
        // which agrees with Table's default layer.
        Next(ME, ME);
        Valid(std::move(valid));
        // Taps are aimed at the point where a card is drawn at that moment, so the cards get a
        // second to settle first.
        RunFor(1.0);
    }
    // "slot" taps the raised swap slot; any other name taps that card.
    void Taps(const Codes& taps) {
        // A failed ASSERT leaves only this helper, not the test that called it; the caller's own
        // expectations still run and report.
        for (const auto& tap : taps) {
            if (tap == "slot") {
                ASSERT_TRUE(TapSwapSlot()) << "no raised swap slot";
            } else {
                ASSERT_TRUE(TapCard(tap)) << tap << " is not tappable";
            }
            RunFor(0.4);
        }
    }
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct TapCase {
    const char* name;
    Codes taps;
    Codes moves;   // what was published, "type card>target"
    Codes picked;  // the picked card afterwards
    Codes raised;  // the raised table targets afterwards
};

class PickThenTarget : public GameplayViewControllerTest, public ::testing::WithParamInterface<TapCase> {};

// Two attack cards; 9S and 10S beat either, 6H is playable but beats nothing (the server lists it).
TEST_P(PickThenTarget, TapsOnAHandCardWithTwoTargetsAndOnTheTable) {
    const TapCase& c = GetParam();
    Begin();
    // KD is in the hand but not in the list, while 6H is listed with no target and no swap: being
    // listed is not enough to give a card a move.
    Defending({"9S", "10S", "6H", "KD"}, {{"7S", ""}, {"8S", ""}},
              {Entry("9S", {"7S", "8S"}), Entry("10S", {"7S", "8S"}), Entry("6H", {})});

    Taps(c.taps);

    // The whole list is compared, so it also shows which taps sent nothing: for 9S then 8S the
    // single entry "2 9S>8S" means the first tap only picked.
    EXPECT_EQ(MoveTexts(), c.moves);
    EXPECT_EQ(Picked(), c.picked);
    EXPECT_EQ(Raised({"7S", "8S"}), c.raised);
}

// A row ends in one of two ways: a card is still picked and both targets are raised, or nothing is
// picked and nothing raised, whether through unpicking, sending, or a card with no move.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PickThenTarget,
    ::testing::Values(
        TapCase{"TheFirstTapPicksTheCardAndRaisesBothTargets", {"9S"}, {}, {"9S"}, {"7S", "8S"}},
        TapCase{"TappingThePickedCardAgainUnpicksIt", {"9S", "9S"}, {}, {}, {}},
        TapCase{"TappingAnotherCardMovesThePickToIt", {"9S", "10S"}, {}, {"10S"}, {"7S", "8S"}},
        TapCase{"TappingARaisedTargetSendsTheDefenceOnIt", {"9S", "8S"}, {"2 9S>8S"}, {}, {}},
        TapCase{"AMovedPickDefendsWithTheNewCard", {"9S", "10S", "7S"}, {"2 10S>7S"}, {}, {}},
        TapCase{"ACardThatBeatsNothingSendsNothing", {"6H"}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Has no fields for the pick or the raised cards, because each row ends with a sent move and so
// with nothing picked.
struct SwapCase {
    const char* name;
    std::vector<match::ValidCardData> valid;
    Codes taps;
    Codes moves;
};

class SwapChoice : public GameplayViewControllerTest, public ::testing::WithParamInterface<SwapCase> {};

// One attack card, 7S; diamonds are trumps.
TEST_P(SwapChoice, ASwapIsSentAtOnceOnlyWhenItIsTheOneWayToPlayTheCard) {
    const SwapCase& c = GetParam();
    Begin();
    // Hand and table are the same in each row and only the server's list differs, so the list
    // alone decides whether a tap sends or waits.
    Defending({"7H", "7D", "9S", "KC"}, {{"7S", ""}}, c.valid);

    Taps(c.taps);

    EXPECT_EQ(MoveTexts(), c.moves);
    EXPECT_TRUE(Picked().empty());
}

// Count the ways to play the card, its targets plus one for a swap. 7H has 0 + 1 and 9S has 1 + 0,
// so both go at once; 7D has 1 + 1, so its first tap waits and the second tap chooses. Type 3 is
// the swap and carries no target in its text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapChoice,
    ::testing::Values(
        SwapCase{"ASwapWithoutTargetsGoesAtOnce", {Entry("7H", {}, true)}, {"7H"}, {"3 7H"}},
        SwapCase{"OneTargetAndNoSwapDefendsAtOnce", {Entry("9S", {"7S"})}, {"9S"}, {"2 9S>7S"}},
        SwapCase{"ASwapWithATargetWaitsAndTheSlotSwaps", {Entry("7D", {"7S"}, true)}, {"7D", "slot"}, {"3 7D"}},
        SwapCase{"ASwapWithATargetWaitsAndTheTargetDefends",
                 {Entry("7D", {"7S"}, true)},
                 {"7D", "7S"},
                 {"2 7D>7S"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayViewControllerTest, ASwapWithATargetRaisesTheTargetAndTheSwapSlotTogether) {
    Begin();
    Defending({"7D", "KC"}, {{"7S", ""}}, {Entry("7D", {"7S"}, true)});
    Taps({"7D"});
    EXPECT_EQ(Raised({"7S"}), Codes{"7S"});
    EXPECT_TRUE(SwapSlotRaised());
    // The pick is still a local matter here: until the target or the slot is tapped, the server
    // hears nothing.
    EXPECT_TRUE(Moves().empty());
}

TEST_F(GameplayViewControllerTest, WhileAttackingATapSendsTheCardAtOnceWithAnEmptyTargetWhateverItsEntrySays) {
    Begin();
    Dealt({"9S", "9H", "KD"});
    Table({{"9C", ""}}, ME);
    // The next user and the defender differ, which makes the tap an attack. In defence the entry
    // given to 9S below, with two targets and a swap, would have to wait for a choice.
    Next(ME, TOP);
    Valid({Entry("9S", {"9C", "8C"}, true), Entry("9H", {})});
    RunFor(1.0);
    Taps({"9S"});
    // An ASSERT, because the lines below index the first move and need it to exist.
    ASSERT_EQ(Moves().size(), 1u);
    EXPECT_EQ(MoveText(Moves()[0]), "1 9S");
    // Checked on the body itself: MoveText leaves out an empty target and a missing one alike, so
    // "1 9S" could not tell them apart.
    EXPECT_EQ(Moves()[0]["target"], "");
    EXPECT_TRUE(Picked().empty());
}

// A new turn (an attacker added a card while the player chose) makes the choice stale: the pick goes, and the
// player chooses again from the new list. The taps of a stale pick would otherwise aim at a swap slot that the
// added card has taken.
TEST_F(GameplayViewControllerTest, ANewTurnWhileACardIsPickedUndoesThePick) {
    Begin();
    Defending({"7D", "9S", "KC"}, {{"7S", ""}}, {Entry("7D", {"7S"}, true), Entry("9S", {"7S"})});
    Taps({"7D"});
    ASSERT_EQ(Picked(), Codes{"7D"});
    ASSERT_TRUE(SwapSlotRaised());

    // The same attack card with a second one beside it, followed by a turn for the same player:
    // neither the next user nor the defender changes, yet the pick must go.
    Table({{"7S", ""}, {"9C", ""}});
    Next(ME, ME);
    RunFor(0.5);
    EXPECT_TRUE(Picked().empty());
    EXPECT_TRUE(Raised({"7S", "9C"}).empty());
    EXPECT_FALSE(SwapSlotRaised());

    // The fresh list comes only after the checks above, so the pick is seen to vanish because of
    // the turn and not because of new entries.
    Valid({Entry("9S", {"7S", "9C"}), Entry("7D", {"7S", "9C"})});
    RunFor(0.5);
    Taps({"9S", "9C"});
    // Exactly one move in total, so the abandoned pick of 7D published nothing along the way.
    EXPECT_EQ(MoveTexts(), Codes{"2 9S>9C"});
}

// Bots answer at once: the game service may apply a round's last move and the next round's first attack in one
// frame, before the views take delivery of the first. The pile and the seats gather the table the round ended
// on, and the new attack card stays on the table, where the player can beat it.
struct RoundEndCase {
    const char* name;
    const char* cases;
    const char* defender;
    gameplay::CardPlacement gathered;
};

class TwoMovesInOneFrame : public GameplayViewControllerTest, public ::testing::WithParamInterface<RoundEndCase> {};

TEST_P(TwoMovesInOneFrame, TheEndedRoundsTableIsGatheredAndTheNextAttackStaysOnTheTable) {
    const RoundEndCase& c = GetParam();
    Begin();
    Dealt({"9S", "KD", "AS"});
    Table({{"7C", "9C"}, {"8C", ""}}, TOP);
    RunFor(1.0);

    // The round's last move and the next round's first attack, applied in one go.
    Model().CurrentPlayingUser().SetValue(LEFT);
    // Set straight on the model, not through Table and Next: each of those runs a frame, which
    // would let the views see the first move before the second arrives.
    Model().TurnData().SetValue(std::make_shared<std::vector<match::TurnDataCard>>(
        std::vector<match::TurnDataCard>{{"7C", "9C"}, {"8C", ""}}));
    Model().RoundEndData().SetValue(
        std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = c.cases, .defender = c.defender}));
    Model().CurrentPlayingUser().SetValue(RIGHT);
    Model().TurnData().SetValue(
        std::make_shared<std::vector<match::TurnDataCard>>(std::vector<match::TurnDataCard>{{"QS", ""}}));
    // By the time a frame runs, the model holds only QS and no round end. Views that looked just
    // at the latest values would miss that 7C, 9C and 8C had to be gathered.
    Model().RoundEndData().SetValue(nullptr);
    Model().NextUserData().SetValue(
        std::make_shared<match::NextUserData>(ME, std::vector<std::string>{RIGHT}, ME, 15000.0f));
    // Valid runs the first frame since the round's last move, so this is where the views take
    // delivery of everything set above.
    Valid({Entry("AS", {"QS"})});
    RunFor(1.5);

    EXPECT_EQ(Card("QS").Placement(), gameplay::CardPlacement::OnTable);
    for (const char* code : {"7C", "9C", "8C"}) {
        EXPECT_EQ(Card(code).Placement(), c.gathered) << code;
    }
    // A placement alone would not prove that the card can be played on, so the player also beats
    // it. AS has one target and goes at once.
    Taps({"AS"});
    EXPECT_EQ(MoveTexts(), Codes{"2 AS>QS"});
}

// The defender is the top bot in both rows; only the outcome string decides between the pile and
// his hand.
INSTANTIATE_TEST_SUITE_P(
    RoundEnds, TwoMovesInOneFrame,
    ::testing::Values(RoundEndCase{"Discarded", "bita", TOP, gameplay::CardPlacement::Bita},
                      RoundEndCase{"TakenByAnOpponent", "collect", TOP, gameplay::CardPlacement::InOpponentsHand}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayViewControllerTest, AHoveredPlayableHandCardRisesAndLowersWhenThePointerLeavesOrItIsPlayed) {
    Begin();
    Defending({"9S", "KD", "AC"}, {{"7S", ""}}, {Entry("9S", {"7S"})});
    // The hover state is asked of the concrete card view, hence the cast; on a reference it throws
    // if the pool holds another kind of card.
    auto& nine = dynamic_cast<gameplay::CardView&>(Card("9S"));
    auto& king = dynamic_cast<gameplay::CardView&>(Card("KD"));
    const auto over = [&](ICardView& card) {
        // Dereferences the point without a check, so the card passed in must be on screen.
        backend.InjectPointerMove(*backend.ScreenPointOf(card.Transform()));
        RunFor(0.3);
    };
    over(king);
    EXPECT_FALSE(king.IsHoverRaised()) << "a card that cannot be played stays down";
    over(nine);
    EXPECT_TRUE(nine.IsHoverRaised());
    // A point near the corner of the window, away from the hand, so that no card is under the
    // pointer.
    backend.InjectPointerMove({5.0f, 5.0f});
    RunFor(0.3);
    EXPECT_FALSE(nine.IsHoverRaised());
    // Raised a second time on purpose: the card has to be played from the raised state for the
    // last check to mean anything.
    over(nine);
    ASSERT_TRUE(nine.IsHoverRaised());
    Taps({"9S"});
    EXPECT_EQ(MoveTexts(), Codes{"2 9S>7S"});
    EXPECT_FALSE(nine.IsHoverRaised()) << "the played card has left the hand";
}

TEST_F(GameplayViewControllerTest, AfterAResizeTheHandKeepsClearOfThePlayersSeatAndATakenTableFliesToTheSeat) {
    Begin();
    // Sixteen cards make a row wide enough to press against both margins once the window narrows.
    Dealt({"6H", "7H", "8H", "9H", "10H", "JH", "QH", "KH", "AH", "6S", "7S", "8S", "9S", "10S", "JS", "QS"});
    Table({{"6C", ""}, {"7C", ""}}, LEFT);
    backend.Resize(1024, 768);
    RunFor(1.5);
    // Half the visible width in scene units, from a half-height of 5.4 and the window's ratio: 5.4
    // * 1024 / 768 = 7.2, against 9.6 at 1920x1080.
    const float halfWidth = 5.4f * 1024.0f / 768.0f;
    const auto& hand = Controller()->Hand()->CurrentCards();
    // Must stop the test on a mismatch, since front() and back() below are undefined on an empty
    // hand.
    ASSERT_EQ(hand.size(), 16u);
    EXPECT_GE(hand.front()->Transform().Position().x, -halfWidth + gameplay::HandCardsContainer::LEFT_MARGIN - 0.05f);
    EXPECT_LE(hand.back()->Transform().Position().x, halfWidth - gameplay::HandCardsContainer::RIGHT_MARGIN + 0.05f);

    // The top opponent takes the table: the cards end where his seat is seen at this size.
    Model().RoundEndData().SetValue(
        std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "collect", .defender = TOP}));
    RunFor(2.0);
    // Read after the resize, because the seat's place in the scene depends on the window's size; a
    // point taken earlier would be the old one.
    const glm::vec3 seat = gameplay::ScenePoint(*Find(ui::ViewType::Screen, "GameplayScreen/Player2"));
    for (const char* code : {"6C", "7C"}) {
        EXPECT_EQ(Card(code).Placement(), gameplay::CardPlacement::InOpponentsHand) << code;
        EXPECT_NEAR(glm::distance(Card(code).Transform().Position(), seat), 0.0f, 0.05f) << code;
    }
}

// Take needs the player to be both next user and defender. Pass needs him to be next, someone else
// to defend, and a card on the table.
struct ButtonsCase {
    const char* name;
    const char* nextUser;
    const char* defender;
    bool tableHoldsACard;
    bool pass;
    bool take;
};

class PassAndTake : public GameplayViewControllerTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(PassAndTake, TheButtonsFollowWhoseMoveItIsAndAreNeverBothShown) {
    const ButtonsCase& c = GetParam();
    Begin();
    Dealt({"9S", "KD"});
    if (c.tableHoldsACard) {
        // The left bot lays the card even in the row where the player attacks: the buttons go by
        // the turn, not by who laid last.
        Table({{"7S", ""}});
    }
    Next(c.nextUser, c.defender);
    EXPECT_EQ(Screen().IsPassButtonActive(), c.pass);
    EXPECT_EQ(Screen().IsTakeButtonActive(), c.take);
    // Guards the rows as well: one that expected both buttons would satisfy the two checks above
    // and still fail here.
    EXPECT_FALSE(Screen().IsPassButtonActive() && Screen().IsTakeButtonActive());
}

INSTANTIATE_TEST_SUITE_P(Turns, PassAndTake,
                         ::testing::Values(ButtonsCase{"AttackingAnEmptyTable", ME, TOP, false, false, false},
                                           ButtonsCase{"AttackingALaidTable", ME, TOP, true, true, false},
                                           ButtonsCase{"Defending", ME, ME, true, false, true},
                                           ButtonsCase{"AnotherAttacksThePlayer", LEFT, ME, true, false, false},
                                           ButtonsCase{"OthersPlay", LEFT, TOP, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayViewControllerTest, TheOwnMoveHidesBothButtonsAtOnce) {
    Begin();
    Defending({"9S", "KD"}, {{"7S", ""}, {"8S", ""}}, {Entry("9S", {"7S", "8S"})});
    // Without this the checks at the end would also pass on a button that had never been shown.
    ASSERT_TRUE(Screen().IsTakeButtonActive());
    Taps({"9S", "7S"});
    // No new turn has been set since the taps, so the buttons go because of the player's own move
    // and do not wait for the server.
    EXPECT_FALSE(Screen().IsTakeButtonActive());
    EXPECT_FALSE(Screen().IsPassButtonActive());
}

TEST_F(GameplayViewControllerTest, TheKeysPressTakeAndPassOnlyWhileTheirButtonIsShownAndNothingCoversTheScreen) {
    Begin();
    Dealt({"9S", "KD"});
    Table({{"7S", ""}});
    // The player is the defender, but it is the left bot's move, so neither button is shown and
    // both keys must do nothing.
    Next(LEFT, ME);
    Press(gameplay::GameplayViewController::TAKE_KEY);
    Press(gameplay::GameplayViewController::PASS_KEY);
    EXPECT_TRUE(Moves().empty()) << "neither is the player's to press";

    Next(ME, ME);
    Press(engine::Key::Escape);
    ASSERT_TRUE(IsPopupShown("StayorLeavePopup")) << "Esc offers to leave";
    // It is the player's turn to defend, so this key would take the cards if the pop-up were not
    // open.
    Press(gameplay::GameplayViewController::TAKE_KEY);
    EXPECT_TRUE(Moves().empty()) << "the leave choice covers the screen";
    Press(engine::Key::Escape);
    RunFor(1.0);
    ASSERT_FALSE(IsPopupShown("StayorLeavePopup")) << "Esc closes the leave choice";

    Press(gameplay::GameplayViewController::TAKE_KEY);
    // A take names no card, so its text is the type alone.
    EXPECT_EQ(MoveTexts(), Codes{"4"});
    EXPECT_FALSE(Screen().IsTakeButtonActive());

    Table({{"7S", "9S"}});
    Next(ME, TOP);
    Press(gameplay::GameplayViewController::PASS_KEY);
    // Publications add up over the test, so the earlier take is still first. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(MoveTexts(), (Codes{"4", "5"}));
}

TEST_F(GameplayViewControllerTest, EscClosesTheOptionsPanelButNotTheLoadingPopup) {
    Begin();
    // Seats the players without the first deal, which leaves the loading pop-up open for the
    // check.
    Players();
    ASSERT_TRUE(IsPopupShown("GameplayLoadingPopup"));
    Press(engine::Key::Escape);
    RunFor(0.5);
    EXPECT_TRUE(IsPopupShown("GameplayLoadingPopup")) << "the loading pop-up leads the match on";
    FirstDeal();
    RunFor(1.0);
    Screen().OptionsView().Show();
    RunFor(0.5);
    Press(engine::Key::Escape);
    RunFor(0.5);
    EXPECT_EQ(Screen().OptionsView().State(), lobby::OptionsViewState::Hidden);
    // One press does one thing: it closes the panel and does not go on to offer leaving.
    EXPECT_FALSE(IsPopupShown("StayorLeavePopup"));
}

struct ResultCase {
    const char* name;
    int position;
    std::string_view stored;
};

class GameResult : public GameplayViewControllerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(GameResult, TheGameEndStoresTheResultOfThePlayersPlace) {
    Begin();
    Dealt({"9S"});
    auto end = std::make_shared<net::GameEndBody>();
    end->position = GetParam().position;
    // Follows the position as the server would send it: place 1 is a win, while places 2 and 4 are
    // stored as losses.
    end->isWinner = GetParam().position == 1;
    end->prize.gold = 100;
    Model().GameEndData().SetValue(end);
    RunFrames(3);
    EXPECT_EQ(inGame.GameResult(), std::string(GetParam().stored));
    EXPECT_TRUE(IsPopupShown("ResultPopup"));
}

INSTANTIATE_TEST_SUITE_P(Places, GameResult,
                         ::testing::Values(ResultCase{"First", 1, match::GameResultType::WIN},
                                           ResultCase{"Second", 2, match::GameResultType::LOSE},
                                           ResultCase{"Last", 4, match::GameResultType::LOSE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameplayViewControllerTest, LeavingByTheExitButtonStoresNoResult) {
    Begin();
    Dealt({"9S"});
    // Raises the button's event directly, so this covers what the controller does with it and not
    // the tap itself.
    Screen().OptionsView().OnExitButtonClick.Invoke();
    RunFrames(2);
    EXPECT_EQ(inGame.GameResult(), match::GameResultType::NO);
    EXPECT_EQ(UserPublications("userChannel.leaveUser").size(), 1u);
}

TEST_F(GameplayViewControllerTest, TheReplayOfferOpensOnlyAfterTheResultPopupHasOpenedAndDone) {
    Begin();
    Dealt({"9S"});
    auto end = std::make_shared<net::GameEndBody>();
    end->position = 2;
    end->prize.gold = 40;
    Model().GameEndData().SetValue(end);
    // The match ends in the same moment, before the result pop-up has finished opening.
    Model().RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.gameEnded = true}));
    // Two frames are too few for the result pop-up to finish opening, so the match's end is known
    // while neither pop-up is up yet.
    RunFrames(2);
    EXPECT_FALSE(Controller()->ResultPopupIsShown());
    EXPECT_FALSE(IsPopupShown("ReplayPopup"));
    std::vector<std::string> seen;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Runs before each frame and notes a pop-up only when it differs from the last one
            // noted. The leave choice is watched too, so that its appearance would spoil the
            // expected order.
            for (const char* popup : {"ResultPopup", "ReplayPopup", "StayorLeavePopup"}) {
                if (IsPopupShown(popup) && (seen.empty() || seen.back() != popup)) {
                    seen.push_back(popup);
                }
            }
            return IsPopupShown("ReplayPopup");
        },
        15.0));
    EXPECT_EQ(seen, (std::vector<std::string>{"ResultPopup", "ReplayPopup"}));
}

struct ReturnCase {
    const char* name;
    bool matchOver;
    std::size_t greetings;
};

class ReturnFromBackground : public GameplayViewControllerTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnFromBackground, GreetsTheRoomAgainOnlyWhileTheMatchRuns) {
    Begin();
    Dealt({"9S", "KD"});
    if (GetParam().matchOver) {
        auto end = std::make_shared<net::GameEndBody>();
        end->position = 1;
        Model().GameEndData().SetValue(end);
        Model().RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.gameEnded = true}));
        RunFor(0.5);
    }
    std::size_t reconnects = 0;
    // Attached after the deal and after any match end, so that greetings from entering the room
    // are not counted.
    auto counting = rooms.OnReconnect([&] { ++reconnects; });
    events.NotifyPause(true);
    RunFrames(2);
    // The return is what may greet the room. Mid-match it must do so exactly once and bring the
    // loading pop-up back; after the end it must do neither.
    events.NotifyPause(false);
    RunFor(0.5);
    EXPECT_EQ(reconnects, GetParam().greetings);
    EXPECT_EQ(IsPopupShown("GameplayLoadingPopup"), !GetParam().matchOver);
}

INSTANTIATE_TEST_SUITE_P(Phases, ReturnFromBackground,
                         ::testing::Values(ReturnCase{"MidMatch", false, 1}, ReturnCase{"AfterTheMatchEnded", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gameplay_test
