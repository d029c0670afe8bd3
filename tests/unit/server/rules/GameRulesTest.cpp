/*
 * Checks the rules of the card game one at a time on small positions set up by hand. Arrange
 * builds a game from hands, a deck and optional settings, and short scripts drive it: "1 D 7H>6H"
 * is seat 1 defending with the 7H against the 6H, while A, S, P and T stand for attack, swap, pass
 * and take. A test then compares the last outcome, the seat asked next or the refusal with the
 * rule. Trump is the suit of the deck's last card, or of the card named separately when the deck
 * is empty. Every script depends on the turn order, so changing one hand can change who is asked
 * next.
 */
#include "GameScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cardroom::server::rules {
namespace {

using testing::Arrange;
using testing::C;
using testing::Cards;
using testing::M;
using testing::PlayAll;
using testing::Position;

// Plays the moves and returns the seat on turn after each. It stops at a refused move or at the
// end of the game, so the list comes back short and the caller's comparison fails as well.
std::vector<Seat> Actors(Game& game, const std::vector<std::string>& moves) {
    std::vector<Seat> actors;
    for (const std::string& script : moves) {
        const PlayResult result = game.Play(M(script));
        EXPECT_TRUE(result.Accepted()) << script << ": " << result.Reason();
        if (!result || !result->next) {
            break;
        }
        actors.push_back(result->next->nextUser);
    }
    return actors;
}

TEST(GameDefence, AcceptsOnlyCardsThatBeatTheTarget) {
    struct Case {
        const char* attack;
        const char* defence;
        bool beats;
    };
    // Trump is clubs.
    const Case cases[] = {
        {"6H", "7H", true}, {"KH", "AH", true},  {"7H", "6H", false}, {"6H", "7S", false},
        {"AH", "6C", true}, {"6C", "7C", true},  {"7C", "6C", false}, {"6C", "AH", false},
        {"QC", "AC", true}, {"10D", "JC", true},
    };
    for (const Case& c : cases) {
        // Each seat holds a single card and the deck is empty, with the 9C naming the trump suit.
        // The game therefore turns on that one comparison.
        Game game = Arrange({{c.attack, c.defence}, "", "9C"});
        ASSERT_TRUE(game.Play(Move::Attack(0, C(c.attack))));
        const PlayResult result = game.Play(Move::Defence(1, C(c.defence), C(c.attack)));
        EXPECT_EQ(result.Accepted(), c.beats) << c.defence << " on " << c.attack;
        if (!c.beats) {
            EXPECT_EQ(result.Error(), MoveError::DoesNotBeat);
        }
        // Read after the move, so the list is empty in both cases: a card that does not beat is
        // not offered, and after an accepted defence seat 1 has no card left.
        const auto valid = game.ValidCards(1);
        EXPECT_EQ(valid.empty(), !c.beats || result.Accepted()) << c.defence << " on " << c.attack;
    }
}

TEST(GameValidation, RefusesMovesAgainstTheRulesAndChangesNothing) {
    struct Step {
        const char* move;
        std::optional<MoveError> error; // nullopt: accepted
    };
    // One game runs through all the steps, and the accepted ones move it on. Some refusals fix
    // which check comes first: QS on the beaten 6H would not beat it either, but the answer is
    // TargetAlreadyBeaten, and seat 9 is reported as unknown rather than as out of turn.
    const Step steps[] = {
        {"1 A 7D", MoveError::NotYourTurn},
        {"0 P", MoveError::MustLayCard},
        {"0 T", MoveError::WrongMoveForRole},
        {"0 A AS", MoveError::CardNotInHand},
        {"0 A 6H", std::nullopt},
        {"0 A 7H", MoveError::NotYourTurn},
        {"1 D 7D>6H", MoveError::DoesNotBeat},
        {"1 D 10H", MoveError::MissingTarget},
        {"1 D 10H>7H", MoveError::TargetNotOnTable},
        {"1 A 7D", MoveError::WrongMoveForRole},
        {"1 P", MoveError::WrongMoveForRole},
        {"1 D 10H>6H", std::nullopt},
        {"2 P", MoveError::NotYourTurn}, // the main attacker is asked first, also without a 6 or a 10
        {"0 A 7H", MoveError::RankNotOnTable},
        {"0 P", std::nullopt},
        {"2 A KC", MoveError::RankNotOnTable},
        {"2 T", MoveError::WrongMoveForRole},
        {"2 A 6S", std::nullopt},
        {"1 D QS>6H", MoveError::TargetAlreadyBeaten},
        {"1 D QS>6S", std::nullopt},
        {"0 P", std::nullopt}, // both asked again; then bita, and the defender opens the next round
        {"2 P", std::nullopt},
        {"1 D 7D>6H", MoveError::WrongMoveForRole},
        {"9 P", MoveError::UnknownSeat},
    };
    Game game = Arrange({{"6H 7H 8S 9D", "7D 10H QS", "6S JD KC AC"}, "8D 9C"});
    for (const Step& step : steps) {
        // These are copies taken before the move, so the comparison after a refusal sees any
        // change made to the table or the turn.
        const auto tableBefore = game.Table();
        const auto turnBefore = game.CurrentTurn();
        const PlayResult result = game.Play(M(step.move));
        if (step.error) {
            ASSERT_FALSE(result.Accepted()) << step.move;
            EXPECT_EQ(result.Error(), *step.error) << step.move << ": " << result.Reason();
            EXPECT_EQ(game.Table(), tableBefore) << step.move;
            EXPECT_EQ(game.CurrentTurn(), turnBefore) << step.move;
        } else {
            EXPECT_TRUE(result.Accepted()) << step.move << ": " << result.Reason();
        }
    }
}

// A defender may pass the attack on with a card of the same rank while nothing is beaten, provided
// the next defender holds at least as many cards as then lie on the table.
TEST(GameSwap, PassesTheAttackOnOnlyWhenTheRulesAllow) {
    struct Case {
        const char* name;
        Position position;
        std::vector<std::string> before;
        const char* move;
        std::optional<MoveError> error;
    };
    const std::string deck = "8D 9C";
    // The counts include the card being swapped in. 6H and 6S make two, so a next defender with
    // two cards is enough and one with a single card is not. In the last case three sixes would
    // face seat 0, which has only the AD left. The case with a beaten card would also leave seat 0
    // short, with two cards against three, so SwapAfterDefence has to be found first.
    const Case cases[] = {
        {"same rank, next defender holds enough",
         {{"6H AD 8H", "6S 7S 8S", "6D JD QD KD"}, deck},
         {"0 A 6H"},
         "1 S 6S",
         std::nullopt},
        {"next defender holds exactly as many as the attack",
         {{"6H AD", "6S 7S 8S", "6D JD"}, deck},
         {"0 A 6H"},
         "1 S 6S",
         std::nullopt},
        {"another rank",
         {{"6H AD 8H", "6S 7S 8S", "6D JD QD KD"}, deck},
         {"0 A 6H"},
         "1 S 7S",
         MoveError::SwapRankMismatch},
        {"a card already beaten",
         {{"6H 9H AD", "6S 7S 8S", "6D 7H QD KD"}, deck},
         {"0 A 6H", "1 S 6S", "2 D 7H>6H"},
         "2 S 6D",
         MoveError::SwapAfterDefence},
        {"next defender holds too few",
         {{"6H AD", "6S 7S 8S", "6D"}, deck},
         {"0 A 6H"},
         "1 S 6S",
         MoveError::SwapDefenderTooFewCards},
        {"back to the attacker who holds too few",
         {{"6H AD", "6S 7S 8S", "6D JD QD"}, deck},
         {"0 A 6H", "1 S 6S"},
         "2 S 6D",
         MoveError::SwapDefenderTooFewCards},
    };
    for (const Case& c : cases) {
        Game game = Arrange(c.position);
        PlayAll(game, c.before);
        const Move move = M(c.move);
        // Must be read before the move is played. The list shown to the player and the verdict of
        // Play have to agree: a swap is offered exactly when it is accepted.
        const auto valid = game.ValidCards(move.player);
        const bool listed = std::any_of(valid.begin(), valid.end(), [&](const PlayableCard& p) {
            return p.card == *move.card && p.canSwap;
        });
        const PlayResult result = game.Play(move);
        EXPECT_EQ(listed, !c.error.has_value()) << c.name;
        if (c.error) {
            EXPECT_EQ(result.Error(), *c.error) << c.name << ": " << result.Reason();
        } else {
            EXPECT_TRUE(result.Accepted()) << c.name << ": " << result.Reason();
        }
    }
}

TEST(GameSwap, TheNextPlayerDefendsAndThePasserJoinsTheAttackers) {
    Game game = Arrange({{"6H AD 8H", "6S 7S 8S", "6D JD QD KD", "9S"}, "8D 9C"});
    const auto outcome = PlayAll(game, {"0 A 6H", "1 S 6S"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->table, (std::vector<TableCard>{{C("6H"), std::nullopt}, {C("6S"), std::nullopt}}));
    // A Turn starts with the seat to move, the attackers in the order they are asked, and the
    // defender. Seat 0 stays the main attacker, and seat 1, having passed the attack on, is now
    // asked after it.
    EXPECT_EQ(outcome->next, (Turn{2, {0, 1, 3}, 2, 15'000}));
    EXPECT_FALSE(outcome->roundEnd);
}

TEST(GameSwap, PassedBackToTheMainAttackerThePasserLeadsTheAttack) {
    // With two players the next defender is the attacker itself. Seat 0 has two cards left against
    // two on the table, just enough, and seat 1 becomes the only attacker.
    Game game = Arrange({{"6H 7H 8H", "6S 8S"}, "9D 9C"});
    const auto outcome = PlayAll(game, {"0 A 6H", "1 S 6S"});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->next, (Turn{0, {1}, 0, 15'000}));
}

TEST(GameLimits, ARoundHoldsAtMostFiveCardsFirstSixLaterAndNoMoreThanTheDefenderHeld) {
    struct Case {
        bool firstRound;
        const char* defenderHand;
        std::size_t attackCards;
    };
    // The limit is the smaller of the defender's hand and the round's maximum, five in the first
    // round and six later. Seven cards give 5 or 6, three give 3, and four give 4 even in the
    // first round.
    const Case cases[] = {
        {true, "7D 8D 9D 10D JD QD KD", 5},
        {false, "7D 8D 9D 10D JD QD KD", 6},
        {false, "7D 8D 9D", 3},
        {true, "7D 8D 9D 10D", 4},
    };
    // Each attack is beaten at once, with diamonds as trump. Ranks of the defence cards count as
    // well: 7H may be laid because 7D is on the table. Seat 0 holds seven cards, so the limit ends
    // the round, not an empty hand.
    const std::vector<std::string> script = {"0 A 6H", "1 D 7D>6H", "0 A 7H", "1 D 8D>7H",
                                             "0 A 6S", "1 D 9D>6S", "0 A 7S", "1 D 10D>7S",
                                             "0 A 8H", "1 D JD>8H", "0 A 8S", "1 D QD>8S"};
    for (const Case& c : cases) {
        Game game = Arrange({{"6H 6S 7H 7S 8H 8S 9H", c.defenderHand}, "AS AD", "", 0, c.firstRound});
        EXPECT_EQ(game.AttackLimit(), static_cast<int>(c.attackCards));
        std::optional<MoveOutcome> end;
        for (const std::string& move : script) {
            const PlayResult result = game.Play(M(move));
            ASSERT_TRUE(result.Accepted()) << move << ": " << result.Reason();
            // No pass is needed: once the last permitted card is beaten, the round ends by itself.
            // The outcome still shows the round's table, which is what the size is checked on.
            if (result->roundEnd) {
                end = result.Outcome();
                break;
            }
        }
        ASSERT_TRUE(end) << c.defenderHand;
        EXPECT_EQ(end->roundEnd->cases, RoundEndCase::Bita);
        EXPECT_EQ(end->table.size(), c.attackCards) << c.defenderHand << (c.firstRound ? " first round" : "");
    }
}

TEST(GameLimits, AttackersAddToATakerOnlyUpToTheLimit) {
    Game game = Arrange({{"6H 6S 6D 9H", "7D 8D"}, "AS AC"});
    // Seat 1 held two cards, so the 6S fills the round and it ends without asking seat 0 about its
    // 6D.
    const auto outcome = PlayAll(game, {"0 A 6H", "1 T", "0 A 6S"});
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->roundEnd);
    EXPECT_EQ(outcome->roundEnd->cases, RoundEndCase::Collect);
    EXPECT_EQ(outcome->table.size(), 2u);
    // Seat 0 draws first and takes both deck cards, so the taker's hand is just its own cards
    // followed by the table's.
    EXPECT_EQ(game.Hand(1), Cards("7D 8D 6H 6S"));
}

TEST(GameAsking, AttackersAreAskedMainFirstThenInSeatOrderAndAnAddedCardRestartsTheAsking) {
    Game game = Arrange({{"6H 7D 8H", "7H 9H 10H JH 8S", "6S 9S", "7S QD"}, "AD AC"});
    // Seat 0 has already passed when seat 2 adds the 6S, yet it is asked again once that card is
    // beaten. Seat 3 gets its first question only after seats 0 and 2 have both passed on the new
    // table.
    const std::vector<Seat> actors =
        Actors(game, {"0 A 6H", "1 D 7H>6H", "0 P", "2 A 6S", "1 D 8S>6S", "0 P", "2 P", "3 P"});
    // After the last pass the round is over and the defender (seat 1) opens the next one.
    EXPECT_EQ(actors, (std::vector<Seat>{1, 0, 2, 1, 0, 2, 3, 1}));
}

// Being asked or not tells the table nothing of a hand: an attacker holding no rank on the table is asked
// like one who does (the server passes for a person after a pause); only an empty hand or a full table is
// skipped.
TEST(GameAsking, AnAttackerWithNothingToAddIsAskedAllTheSame) {
    Game game = Arrange({{"6H", "7H 9S 10H", "QS", "7S AS"}, "AD AC"});
    ASSERT_TRUE(PlayAll(game, {"0 A 6H", "1 D 7H>6H"}));
    // Seat 0 has no cards left and is skipped; seat 2 holds no 6 or 7 and is asked all the same.
    EXPECT_EQ(game.CurrentTurn()->nextUser, 2);
    EXPECT_TRUE(game.ValidCards(2).empty());
    EXPECT_TRUE(game.ViewFor(2).canPass);
    // The 7S is allowed through the 7H on the table. After it is beaten the asking starts over,
    // again leaving out seat 0, so seat 2 comes first; when seats 2 and 3 have passed, seat 1
    // opens the next round.
    const std::vector<Seat> actors = Actors(game, {"2 P", "3 A 7S", "1 D 9S>7S", "2 P", "3 P"});
    EXPECT_EQ(actors, (std::vector<Seat>{3, 1, 2, 3, 1}));

    // The defender held one card: the table is full after one attack card, so nobody is asked.
    Game full = Arrange({{"6H 6D", "7H", "6S"}, "AD AC"});
    const auto outcome = PlayAll(full, {"0 A 6H", "1 D 7H>6H"});
    // Seat 0 still holds the 6D, which has a rank on the table, but the limit of one card leaves
    // it nothing to add.
    ASSERT_TRUE(outcome && outcome->roundEnd);
}

// With six players the trump card is the last seat's sixth; the players are shown only its suit, so no view
// (no bot's either) knows where it is.
TEST(GameStart, WithSixPlayersNobodyIsToldWhereTheTrumpCardLies) {
    Game game = Game::Create(11, {"a", "b", "c", "d", "e", "f"});
    ASSERT_EQ(game.Hand(5).back(), game.Trump());
    // Seat 5 is left out because it holds the trump card and so sees it in its own hand.
    for (Seat viewer = 0; viewer < 5; ++viewer) {
        const PlayerView view = game.ViewFor(viewer);
        for (const CardSet known : view.knownCards) {
            EXPECT_FALSE(known.Contains(game.Trump())) << "seat " << viewer;
        }
        EXPECT_TRUE(view.Unseen().Contains(game.Trump())) << "seat " << viewer;
        EXPECT_FALSE(view.trumpInDeck);
    }
}

TEST(GameAsking, AfterATakeTheAttackersAddCardsThenTheDefenderCollectsThemInLayingOrder) {
    Game game = Arrange({{"6H 7D 8H", "7H 9H 10H JH 8S", "6S 9S", "7S QD"}, "AD AC"});
    // Seat 0 is asked a second time after seat 2 adds a card, as it would be against a defender
    // who beats. The round closes when seats 0, 2 and 3 have passed in turn.
    const auto outcome = PlayAll(game, {"0 A 6H", "1 T", "0 P", "2 A 6S", "0 P", "2 P", "3 P"});
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->roundEnd);
    EXPECT_EQ(outcome->roundEnd->cases, RoundEndCase::Collect);
    EXPECT_EQ(outcome->roundEnd->defender, 1);
    // The order of the hand is checked too: its own cards keep their places and the collected ones
    // follow. With seven cards the defender draws nothing.
    EXPECT_EQ(game.Hand(1), Cards("7H 9H 10H JH 8S 6H 6S"));
}

TEST(GameRoundEnd, PlayersDrawMainAttackerFirstThenTheOtherAttackersAndTheDefenderLast) {
    Game game = Arrange({{"6H 10S JS QS KS AS", "7H 6S 7S 8S 9S 6D", "7D", "8H"}, "8D 9D 10D JD QC"});
    const auto outcome = PlayAll(game, {"0 A 6H", "1 D 7H>6H", "0 P", "2 P", "3 P"});
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(outcome->roundEnd);
    EXPECT_EQ(outcome->roundEnd->cases, RoundEndCase::Bita);
    // Each entry holds the seat, the cards drawn and the size of the hand afterwards. Seat 0 has
    // five cards and needs one; seat 2 has one, wants five more and gets the four that are left.
    // Seats 3 and 1 draw nothing but are still listed, with the defender last.
    const std::vector<SeatDraw> expected = {
        {0, Cards("8D"), 6}, {2, Cards("9D 10D JD QC"), 5}, {3, {}, 1}, {1, {}, 5}};
    EXPECT_EQ(outcome->deck.draws, expected);
    EXPECT_EQ(outcome->deck.deckCount, 0);
    EXPECT_FALSE(outcome->deck.trumpInDeck);
    // The outcome keeps the finished round's table for display, while the game itself has already
    // moved those cards to the discard pile.
    EXPECT_EQ(outcome->table, (std::vector<TableCard>{{C("6H"), C("7H")}}));
    EXPECT_EQ(game.DiscardPile(), Cards("6H 7H"));
    EXPECT_TRUE(game.Table().empty());
    // Everybody saw seat 2 take the trump card from under the deck.
    EXPECT_TRUE(game.ViewFor(0).knownCards[2].Contains(C("QC")));
}

TEST(GameRoundEnd, AfterBitaTheDefenderAttacksAndAfterCollectThePlayerAfterIt) {
    struct Case {
        std::vector<std::string> moves;
        Turn next;
    };
    // After bita seat 1 attacks seat 2, and the other attackers follow in seat order after the
    // defender: 3, then 0. After a collect seat 1 loses its attack, so seat 2 opens against seat
    // 3.
    const Case cases[] = {
        {{"0 A 6H", "1 D 7H>6H", "0 P", "2 P", "3 P"}, Turn{1, {1, 3, 0}, 2, 15'000}},
        {{"0 A 6H", "1 T", "0 P", "2 P", "3 P"}, Turn{2, {2, 0, 1}, 3, 15'000}},
    };
    for (const Case& c : cases) {
        Game game = Arrange({{"6H 10S JS QS KS AS", "7H 6S 7S 8S 9S 6D", "7D", "8H"}, "8D 9D 10D JD QC"});
        const auto outcome = PlayAll(game, c.moves);
        ASSERT_TRUE(outcome && outcome->roundEnd);
        EXPECT_EQ(outcome->next, c.next);
        // The last move of a round already sets up the next one: there is no separate call to
        // start it.
        EXPECT_EQ(game.Phase(), RoundPhase::Opening);
        EXPECT_FALSE(game.IsFirstRound());
        EXPECT_EQ(game.RoundIndex(), 2);
    }
}

TEST(GameStart, TheHolderOfTheLowestTrumpAttacksFirstOrTheFirstSeatWithoutTrumps) {
    struct Case {
        std::vector<std::string> hands;
        Seat first;
    };
    // Trump is clubs (the deck's last card).
    const Case cases[] = {
        {{"AH KC", "7C 6H", "8C 9H"}, 1},
        {{"AH KH", "7D 6H", "8S 9H"}, 0},
        {{"6C", "7H", "8H"}, 0},
        {{"7H", "8H", "AC"}, 2},
    };
    for (const Case& c : cases) {
        // The nullopt leaves the first attacker to be worked out from the hands, where other tests
        // name the seat.
        Game game = Arrange({c.hands, "JD QC", "", std::nullopt, true});
        ASSERT_TRUE(game.CurrentTurn());
        EXPECT_EQ(game.CurrentTurn()->nextUser, c.first) << c.hands[0];
        // The defender is the next seat round the table, so when seat 2 starts, seat 0 defends.
        EXPECT_EQ(game.CurrentTurn()->defender, (c.first + 1) % 3) << c.hands[0];
    }
}

TEST(GameStart, DealsSixEachAndPutsTheNextCardUnderTheDeckAsTrump) {
    // Covers every permitted number of players with twenty seeds each. The expected first attacker
    // is found here by a separate search through the hands.
    for (int players = 2; players <= 6; ++players) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            std::vector<std::string> ids;
            for (int i = 0; i < players; ++i) {
                ids.push_back("id" + std::to_string(i));
            }
            Game game = Game::Create(seed, ids);
            CardSet all;
            std::optional<Rank> lowestTrump;
            // Stays 0 when nobody was dealt a trump, which is the seat the rule falls back to.
            Seat lowestHolder = 0;
            for (Seat seat = 0; seat < players; ++seat) {
                ASSERT_EQ(game.Hand(seat).size(), 6u);
                for (const Card card : game.Hand(seat)) {
                    all.Add(card);
                    if (card.suit == game.TrumpSuit() && (!lowestTrump || card.rank < *lowestTrump)) {
                        lowestTrump = card.rank;
                        lowestHolder = seat;
                    }
                }
            }
            const auto deck = game.DeckCards();
            EXPECT_EQ(static_cast<int>(deck.size()), 36 - 6 * players);
            // The hands and the deck together have 36 cards by their sizes, so 36 distinct ones
            // mean that none is doubled or lost. The deck has 24 cards left for two players and
            // none for six.
            all = all | CardSet::Of(deck);
            EXPECT_EQ(all.Count(), 36);
            if (players < 6) {
                EXPECT_EQ(deck.back(), game.Trump());
                EXPECT_TRUE(game.Deck().trumpInDeck);
            } else {
                // Six players take the whole deck: the last card dealt names the trump suit.
                EXPECT_EQ(game.Hand(5).back(), game.Trump());
            }
            EXPECT_EQ(game.CurrentTurn()->nextUser, lowestHolder);
            EXPECT_EQ(game.InitialDeal().draws.size(), static_cast<std::size_t>(players));
        }
    }
    // The same seed must deal the same hand and a neighbouring seed another one. A table needs two
    // to six players with different ids; anything else throws instead of starting a game.
    EXPECT_EQ(Game::Create(5, {"a", "b"}).Hand(0), Game::Create(5, {"a", "b"}).Hand(0));
    EXPECT_NE(Game::Create(5, {"a", "b"}).Hand(0), Game::Create(6, {"a", "b"}).Hand(0));
    EXPECT_THROW(Game::Create(1, {"alone"}), std::invalid_argument);
    EXPECT_THROW(Game::Create(1, {"a", "b", "c", "d", "e", "f", "g"}), std::invalid_argument);
    EXPECT_THROW(Game::Create(1, {"a", "a"}), std::invalid_argument);
}

TEST(GameFinish, WithTheDeckEmptyPlayersWhoRunOutLeaveWithTheirPositions) {
    struct Case {
        const char* name;
        Position position;
        std::vector<std::string> moves;
        std::vector<Finish> finished; // of the last move
        std::vector<int> positions;
        bool gameEnded;
    };
    // A Finish is a seat and its position, and a position of 0 means still playing. Players who
    // run out in the same round share a position and the next one is skipped: two firsts are
    // followed by a third. If the last two run out together, both are second. `finished` lists
    // only those who left with the last move, while `positions` keeps the earlier ones too.
    const Case cases[] = {
        {"one runs out",
         {{"6H", "7H 8C", "9S 10S"}, "", "6S"},
         {"0 A 6H", "1 D 7H>6H", "2 P"},
         {{0, 1}},
         {1, 0, 0},
         false},
        {"two run out in one round and share",
         {{"6H", "7H", "10D JD"}, "", "6S"},
         {"0 A 6H", "1 D 7H>6H"},
         {{0, 1}, {1, 1}, {2, 3}},
         {1, 1, 3},
         true},
        {"the last two run out together",
         {{"6H", "7H 8C", "9S"}, "", "6S"},
         {"0 A 6H", "1 D 7H>6H", "2 P", "1 A 8C", "2 D 9S>8C"},
         {{1, 2}, {2, 2}},
         {1, 2, 2},
         true},
        {"the defender collects the last card",
         {{"6H", "7S 8S"}, "", "6C"},
         {"0 A 6H", "1 T"},
         {{0, 1}, {1, 2}},
         {1, 2},
         true},
        {"nobody leaves while the deck lasts",
         {{"6H", "7H 8C", "9S 10S"}, "JD 6S"},
         {"0 A 6H", "1 D 7H>6H", "2 P"},
         {},
         {0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        Game game = Arrange(c.position);
        const auto outcome = PlayAll(game, c.moves);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_EQ(outcome->finished, c.finished) << c.name;
        EXPECT_EQ(game.Positions(), c.positions) << c.name;
        EXPECT_EQ(outcome->gameEnded, c.gameEnded) << c.name;
        EXPECT_EQ(game.IsOver(), c.gameEnded) << c.name;
        // A next turn exists exactly while the game goes on, so callers have to test it before
        // reading the seat.
        EXPECT_EQ(outcome->next.has_value(), !c.gameEnded) << c.name;
        ASSERT_TRUE(outcome->roundEnd) << c.name;
        EXPECT_EQ(outcome->roundEnd->gameEnded, c.gameEnded) << c.name;
        EXPECT_EQ(outcome->roundEnd->userPositions, c.positions) << c.name;
        if (c.gameEnded) {
            EXPECT_EQ(game.Play(Move::Pass(0)).Error(), MoveError::GameOver) << c.name;
            EXPECT_FALSE(game.DefaultMove(0)) << c.name;
        }
    }
}

TEST(GameDefaultMove, LowestCardOnAnEmptyTablePassForAnAttackerTakeForTheDefender) {
    struct Case {
        const char* attackerHand;
        const char* lowest;
    };
    // Trump is clubs: every non-trump is lower than every trump.
    const Case cases[] = {{"AH 6C 7H", "7H"}, {"8C 6C", "6C"}, {"6S 6H", "6H"}, {"KD QC JS", "JS"}};
    // 7H goes before 6C because suit counts before rank where trumps are concerned. For 6S and 6H
    // the ranks tie and hearts come first, although the hand lists the spade first.
    for (const Case& c : cases) {
        Game game = Arrange({{c.attackerHand, "7D 8D"}, "AS 9C"});
        EXPECT_EQ(game.DefaultMove(0), Move::Attack(0, C(c.lowest))) << c.attackerHand;
        // Seat 1 is not on turn, so it has no default move.
        EXPECT_FALSE(game.DefaultMove(1));
        EXPECT_TRUE(game.Play(*game.DefaultMove(0)).Accepted());
    }

    Game game = Arrange({{"6H 6S", "7H 9D 10D"}, "AS 9C"});
    ASSERT_TRUE(game.Play(M("0 A 6H")));
    // The default is to take even though the 7H could beat the 6H: it does not look for a possible
    // defence.
    EXPECT_EQ(game.DefaultMove(1), Move::Take(1));
    ASSERT_TRUE(game.Play(M("1 D 7H>6H")));
    // Likewise a pass, although the 6S could be added. With a single attacker this pass ends the
    // round.
    EXPECT_EQ(game.DefaultMove(0), Move::Pass(0));
    const PlayResult pass = game.Play(*game.DefaultMove(0));
    ASSERT_TRUE(pass.Accepted());
    EXPECT_EQ(pass->roundEnd->cases, RoundEndCase::Bita);
}

TEST(GameOutcome, ReportsTheMoveTheMoverAndTheCounters) {
    // Seat 0 starts with three cards and the deck has three, so the counts below can be followed
    // by hand: two cards after the attack, then two plus three after the draw.
    Game game = Arrange({{"6H 6S 9S", "7H 9D 10D"}, "8H AS 9C"});
    const PlayResult attack = game.Play(M("0 A 6H"));
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->move, M("0 A 6H"));
    EXPECT_EQ(attack->moverCardsCount, 2);
    EXPECT_EQ(attack->actionIndex, 1);
    EXPECT_EQ(attack->roundIndex, 1);
    EXPECT_EQ(attack->deck.deckCount, 3);
    EXPECT_EQ(attack->deck.trump, C("9C"));
    EXPECT_EQ(attack->deck.trumpSuit, CardSuit::Clubs);
    EXPECT_TRUE(attack->deck.draws.empty());

    Move take = Move::Take(1);
    take.card = C("9D"); // stray fields of a move without a card are dropped
    const PlayResult taken = game.Play(take);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->move, Move::Take(1));
    EXPECT_FALSE(taken->roundEnd); // seat 0 may still add its 6S
    EXPECT_EQ(taken->next->nextUser, 0);
    const PlayResult pass = game.Play(M("0 P"));
    ASSERT_TRUE(pass && pass->roundEnd);
    EXPECT_EQ(pass->moverCardsCount, 5); // drew three after passing
    EXPECT_EQ(pass->actionIndex, 3);
    // The outcome carries the number of the round the move was made in, although that pass has
    // ended it.
    EXPECT_EQ(pass->roundIndex, 1);
    // The history holds the take without its stray card, so replaying it gives the same moves.
    EXPECT_EQ(game.History(), (std::vector<Move>{M("0 A 6H"), Move::Take(1), M("0 P")}));
    EXPECT_EQ(RoundEndCaseText(RoundEndCase::Collect), "collect");
    EXPECT_EQ(RoundEndCaseText(RoundEndCase::Bita), "bita");
}

TEST(GameValidCards, TheDefenderSeesTargetsAndSwapsAnAttackerTheCardsItMayLay) {
    Game game = Arrange({{"6H 6D KS", "7H 6S 6C 8S", "AD JD QD KD"}, "8D 9C"});
    EXPECT_EQ(game.ValidCards(0).size(), 3u);
    EXPECT_TRUE(game.ValidCards(1).empty());
    ASSERT_TRUE(game.Play(M("0 A 6H")));
    // Trump is clubs. The 7H can only beat, the 6S can only be swapped, and the 6C can do both,
    // being a trump of the same rank. The 8S can do neither and is missing from the list. Swaps
    // are possible because seat 2 holds four cards against two.
    const std::vector<PlayableCard> expected = {
        {C("7H"), {C("6H")}, false},
        {C("6S"), {}, true},
        {C("6C"), {C("6H")}, true},
    };
    EXPECT_EQ(game.ValidCards(1), expected);
    EXPECT_TRUE(game.ValidCards(0).empty());
    ASSERT_TRUE(game.Play(M("1 D 7H>6H")));
    // The table now shows a six and a seven, so the 6D may be added and the KS may not.
    EXPECT_EQ(game.ValidCards(0), (std::vector<PlayableCard>{{C("6D"), {}, false}}));
    const PlayerView view = game.ViewFor(0);
    EXPECT_TRUE(view.IsMyTurn());
    EXPECT_TRUE(view.canPass);
    EXPECT_FALSE(view.canTake);
    EXPECT_EQ(view.playable, game.ValidCards(0));
}

TEST(ParseMove, ChecksTypeAndCardCodesFromOutside) {
    struct Case {
        std::int32_t type;
        const char* card;
        const char* target;
        std::optional<MoveError> error;
    };
    // An empty card is reported as missing and an unreadable one as malformed. Types 4 and 5 need
    // no card, so junk in those fields is ignored instead of being refused. The numbers on either
    // side of the valid range, 0 and 6, are unknown types.
    const Case cases[] = {
        {1, "6H", "", std::nullopt},
        {2, "7H", "6H", std::nullopt},
        {3, "6S", "", std::nullopt},
        {4, "", "", std::nullopt},
        {5, "", "", std::nullopt},
        {4, "junk", "junk", std::nullopt},
        {0, "6H", "", MoveError::UnknownMoveType},
        {6, "", "", MoveError::UnknownMoveType},
        {1, "", "", MoveError::MissingCard},
        {1, "placeholder", "", MoveError::MalformedCard},
        {2, "7H", "", MoveError::MissingTarget},
        {2, "7H", "6X", MoveError::MalformedCard},
    };
    for (const Case& c : cases) {
        // No game is involved, so only the form of the move is judged. Whether seat 3 is on turn
        // or holds the card is left to Game::Play.
        const auto parsed = ParseMove(3, c.type, c.card, c.target);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<MoveError>(parsed)) << c.type << " " << c.card;
            EXPECT_EQ(std::get<MoveError>(parsed), *c.error) << c.type << " " << c.card;
        } else {
            ASSERT_TRUE(std::holds_alternative<Move>(parsed)) << c.type << " " << c.card;
            EXPECT_EQ(std::get<Move>(parsed).player, 3);
        }
    }
}

TEST(GamePresence, MarkingAPlayerAsLeftChangesNoRule) {
    Game game = Arrange({{"6H 6S", "7H 9D 10D"}, "AS 9C"});
    game.SetPresence(1, Presence::LeftGame);
    EXPECT_EQ(game.PresenceOf(1), Presence::LeftGame);
    ASSERT_TRUE(game.Play(M("0 A 6H")));
    // The player marked as left is still asked and its move is still accepted; the mark skips no
    // turn and ends no game.
    EXPECT_EQ(game.CurrentTurn()->nextUser, 1);
    EXPECT_TRUE(game.Play(M("1 D 7H>6H")));
}

TEST(GameArrangement, RefusesInconsistentPositions) {
    EXPECT_THROW(Arrange({{"6H 7H", "7H"}, "AS 9C"}), std::invalid_argument); // a card twice
    EXPECT_THROW(Arrange({{"6H", ""}, "AS 9C"}), std::invalid_argument);      // an empty hand
    EXPECT_THROW(Arrange({{"6H"}, "AS 9C"}), std::invalid_argument);          // one seat
    EXPECT_THROW(Arrange({{"6H", "7H"}, "AS 6H"}), std::invalid_argument); // the deck repeats a hand's card
    // The trump is given as the AS while the deck's last card is the 9C, and the two must be the
    // same card. The other fields are valid, so this mismatch alone has to cause the exception.
    Arrangement wrongTrump{{"a", "b"}, {Cards("6H"), Cards("7H")}, Cards("AS 9C"), C("AS"), std::nullopt,
                           true};
    EXPECT_THROW(Game::FromArrangement(wrongTrump), std::invalid_argument);
}

} // namespace
} // namespace cardroom::server::rules
