// A recorded match (every publication the server sent one player through a whole game against three bots)
// replayed through the real network service and game service into the card views: after every message the
// views stand where the model says.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/storage/AtomicFile.h"
#include "gameplay/hand/HandCardsContainer.h"
#include "gameplay/table/TableCardsContainer.h"
#include "match/GameService.h"
#include "match/RoomService.h"
#include "match/records/ReconnectGameStateData.h"
#include "unit/match/RealtimeServerFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace gameplay_test {
namespace {

class MatchReplayTest : public match::tests::RealtimeServerFixture {
protected:
    MatchReplayTest() {
        f.MakePool();
        f.MakeTable();
        f.MakeDeckPileAndHand();
        for (int bot = 1; bot <= 3; ++bot) {
            engine::Node& seat = f.world.CreateNode("Seat " + std::to_string(bot));
            seat.SetPosition({-6.0f + 4.0f * bot, 4.2f, 0.0f});
            model.AddPlayerTransform("bot" + std::to_string(bot) + "_r-7", seat);
        }
    }

    // What an opponent's seat does when it takes the table: each card gathered in the middle, then into the seat.
    void OpponentTakesTheTable() {
        const auto roundEnd = model.RoundEndData().Value();
        const auto table = model.TurnData().Value();
        if (!roundEnd || roundEnd == _lastRoundEnd || roundEnd->cases != "collect" || roundEnd->defender == PlayerId ||
            !table) {
            return;
        }
        const glm::vec3 seat = gameplay::ScenePoint(model.GetPlayerTransformById(roundEnd->defender));
        for (const auto& entry : *table) {
            for (const std::string& code : {entry.card, entry.defendedBy}) {
                if (code.empty()) {
                    continue;
                }
                ICardView& card = f.Card(code);
                card.Transform().SetParent(nullptr, true);
                card.GoToPlacement(CardPlacement::CenterOfTable, glm::vec3(0.0f), glm::vec3(0.0f),
                                   card.Transform().LocalScale(), [seat](ICardView& gathered) {
                                       gathered.GoToPlacement(CardPlacement::InOpponentsHand, seat,
                                                              gathered.Transform().EulerAngles(), glm::vec3(0.0f));
                                   });
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> Recording() {
        auto text = engine::AtomicFile::Read(std::filesystem::path(CARDROOM_SOURCE_DIR) /
                                             "tests/fixtures/gameplay/RecordedMatch.jsonl");
        EXPECT_TRUE(text.has_value());
        std::vector<std::pair<std::string, std::string>> messages;
        std::istringstream lines(text.value_or(""));
        for (std::string line; std::getline(lines, line);) {
            auto value = nlohmann::json::parse(line, nullptr, false);
            if (value.is_object()) {
                messages.emplace_back(value["channel"].get<std::string>() == "user" ? "user_u-1001_client"
                                                                                    : "room_r-7_client",
                                      value["data"].dump());
            }
        }
        return messages;
    }

    // Where the views stand against the model; every card in at most one of the hand, the table and the pile.
    void ExpectViewsFollowTheModel(const std::string& step) {
        SCOPED_TRACE(step);
        const auto& row = f.table->Container().AttackCards();
        std::map<const ICardView*, int> memberships;
        for (ICardView* card : f.hand->CurrentCards()) {
            ++memberships[card];
        }
        for (ICardView* card : row) {
            ++memberships[card];
            for (const auto& child : card->Transform().Children()) {
                for (ICardView* other : f.pool->Cards()) {
                    if (&other->Transform() == child.get()) {
                        ++memberships[other];
                    }
                }
            }
        }
        for (const auto& child : f.bita->Container()->Children()) {
            for (ICardView* card : f.pool->Cards()) {
                if (&card->Transform() == child.get()) {
                    ++memberships[card];
                }
            }
        }
        for (const auto& [card, count] : memberships) {
            EXPECT_EQ(count, 1) << card->Name() << " is in " << count << " places";
        }

        // The hand: the model's cards, each in the hand (hidden once the player's game is over).
        const auto hand = model.CardData().Value();
        std::set<std::string> held;
        for (ICardView* card : f.hand->CurrentCards()) {
            held.insert(card->Name());
            EXPECT_EQ(card->Placement(), CardPlacement::InHand) << card->Name();
            EXPECT_EQ(card->Transform().Parent(), &f.hand->Container()->Transform()) << card->Name();
        }
        if (!model.GameEndData().Value()) {
            ASSERT_TRUE(hand);
            EXPECT_EQ(held, std::set<std::string>(hand->cards.begin(), hand->cards.end()));
        } else {
            EXPECT_TRUE(held.empty());
        }

        // The table: while the round runs, the row is the model's attack cards, each beaten card under its
        // attack card; once it has ended the row is empty and the cards have gone their way.
        const auto table = model.TurnData().Value();
        const auto roundEnd = model.RoundEndData().Value();
        std::vector<std::string> regular;
        for (ICardView* card : row) {
            if (card->CardType() == gameplay::CardType::Regular) {
                regular.push_back(card->Name());
            }
        }
        if (!roundEnd && table) {
            std::vector<std::string> attacks;
            for (const auto& entry : *table) {
                attacks.push_back(entry.card);
                ICardView& attack = f.Card(entry.card);
                EXPECT_EQ(attack.Placement(), CardPlacement::OnTable) << entry.card;
                EXPECT_EQ(attack.Transform().Parent(), &f.table->Container().ContainerTransform()) << entry.card;
                if (!entry.defendedBy.empty()) {
                    ICardView& defence = f.Card(entry.defendedBy);
                    EXPECT_EQ(defence.Placement(), CardPlacement::OnTable) << entry.defendedBy;
                    EXPECT_EQ(defence.Transform().Parent(), &attack.Transform()) << entry.defendedBy;
                }
            }
            EXPECT_EQ(regular, attacks);
        } else if (roundEnd) {
            EXPECT_TRUE(row.empty());
            if (roundEnd->cases == "bita" && table) {
                for (const auto& entry : *table) {
                    for (const std::string& code : {entry.card, entry.defendedBy}) {
                        if (!code.empty()) {
                            EXPECT_EQ(f.Card(code).Transform().Parent(), f.bita->Container()) << code;
                            const auto placement = f.Card(code).Placement();
                            EXPECT_TRUE(placement == CardPlacement::CenterOfTable || placement == CardPlacement::Bita)
                                << code;
                        }
                    }
                }
            }
        }

        // The deck and the pile.
        if (const auto deck = model.DeckData().Value()) {
            EXPECT_EQ(f.deckView->Deck()->ActiveSelf(), deck->deckCount != 0);
            EXPECT_EQ(f.deckView->EmptyDeck()->ActiveSelf(), deck->deckCount == 0);
        }
        EXPECT_EQ(f.bita->Container()->ChildCount(), _discarded.size());
        EXPECT_EQ(f.bitaView->IsEnabled(), _everDiscarded);
    }

    void NoteDiscards() {
        const auto roundEnd = model.RoundEndData().Value();
        const auto table = model.TurnData().Value();
        if (roundEnd && roundEnd->cases == "bita" && table && roundEnd != _lastRoundEnd) {
            for (const auto& entry : *table) {
                _everDiscarded = true;
                _discarded.insert(entry.card);
                if (!entry.defendedBy.empty()) {
                    _discarded.insert(entry.defendedBy);
                }
            }
        }
        _lastRoundEnd = roundEnd;
    }

    // The background and back in the middle of a round, as the gameplay controller and the server make it:
    // the views are reset and forgotten, and the server's whole table and hand come back in a reconnect state.
    void AwayAndBack() {
        f.events.NotifyPause(true);
        f.pool->ResetAllCards();
        _discarded.clear();
        f.Frames(1);
        f.events.NotifyPause(false);
        match::ReconnectGameStateData state;
        state.userCards = model.CardData().Value()->cards;
        state.attackCards = *model.TurnData().Value();
        state.trump = model.DeckData().Value()->trump;
        state.trumpSuit = model.DeckData().Value()->trumpSuit;
        state.deck = model.DeckData().Value()->deckCount;
        const auto next = model.NextUserData().Value();
        state.attackers = next->attackers;
        state.defender = next->defender;
        state.nextUser = next->nextUser;
        state.usersInfo = *model.UsersInfo().Value();
        auto body = engine::json::ToJson(state);
        Publish("room_r-7_client", R"({"event":37,"data":)" + body.dump() + "}");
        f.Frames(2);
    }

    GameplayFixture f;
    match::GameplayModel& model = f.model;
    match::RoomService rooms{network, [] { return std::string(PlayerId); }};
    match::GameService game{network, f.model, [] { return std::string(PlayerId); }, dispatcher};
    std::set<std::string> _discarded; // the cards under the pile's node since the last reset
    bool _everDiscarded = false;
    match::RoundEndDataPtr _lastRoundEnd;
};

TEST_F(MatchReplayTest, EveryMessageOfARecordedMatchLeavesTheViewsWhereTheModelSaysTheCardsAre) {
    ConnectAndAuthenticate();
    game.Initialize();
    const auto messages = Recording();
    ASSERT_GT(messages.size(), 200u);
    int plays = 0;
    bool wentAway = false;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const auto& [channel, payload] = messages[i];
        Publish(channel, payload);
        if (payload.find("\"event\":2,") != std::string::npos) {
            AcknowledgeSubscriptions("room_r-7_client");
        }
        // Two frames: the delivery, and the cards a little way into their flights, as when messages come fast.
        f.Frames(2);
        OpponentTakesTheTable();
        NoteDiscards();
        if (model.CardData().Value()) {
            ExpectViewsFollowTheModel("message " + std::to_string(i + 1) + ": " + payload.substr(0, 120));
        }
        plays += payload.find("\"event\":7,") != std::string::npos;
        if (!wentAway && i > messages.size() / 2 && !model.RoundEndData().Value() && model.TurnData().Value() &&
            model.TurnData().Value()->size() >= 2 && model.TurnData().Value()->back().defendedBy.size() > 0) {
            wentAway = true;
            AwayAndBack();
            ExpectViewsFollowTheModel("back from the background at message " + std::to_string(i + 1));
        }
        if (HasFatalFailure() || testing::Test::HasFailure()) {
            break;
        }
    }
    EXPECT_GT(plays, 100);
    EXPECT_TRUE(wentAway);
    EXPECT_GE(_discarded.size(), 6u) << "no discard after the return from the background";
    ASSERT_TRUE(model.GameEndData().Value());
}

} // namespace
} // namespace gameplay_test
