/*
 * Checks the observable table and hand of a match, and the map from player ids to seat nodes. The
 * table and the hand are shared pointers to const data, so a change puts a new value in place and
 * tells the subscribers, while a value read earlier stays as it was. The table and hand tests
 * compare what the subscribers were told with what the value has become. The seat map is checked
 * for the errors it throws on a duplicate and on a missing id.
 */
#include "match/GameplayModel.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace cardroom::match {
namespace {

using Table = std::vector<TurnDataCard>;
using Cards = std::vector<std::string>;

// Turns a null table into an empty one, so that a test can compare contents without first checking
// the pointer.
Table TableOf(const TurnDataPtr& value) {
    return value ? *value : Table();
}

TEST(ReactiveTurnData, AttackCardsAreAppendedToACopyOfTheTableAndEveryOneNotifies) {
    ReactiveTurnData table;
    std::vector<Table> seen;
    // The guard passes over a null value, so seen holds real tables only. Each one is copied at
    // the moment of the notification.
    auto subscription = table.Subscribe([&](const TurnDataPtr& value) {
        if (value) {
            seen.push_back(*value);
        }
    });
    table.AddAttackCard("h6");
    auto first = table.Value();
    table.AddAttackCard("h6");

    EXPECT_EQ(seen, (std::vector<Table>{{{"h6", ""}}, {{"h6", ""}, {"h6", ""}}}));
    EXPECT_EQ(*first, (Table{{"h6", ""}})) << "an observer's earlier table is never changed";
}

TEST(ReactiveTurnData, ADefenceBeatsOnlyTheFirstEntryOfAnAttackCardThatOccursTwice) {
    ReactiveTurnData table;
    table.SetValue(std::make_shared<const Table>(Table{{"s7", ""}, {"h6", ""}, {"s7", ""}}));
    int notified = 0;
    // Skip(1) drops the value that is handed over on subscribing, so the counter starts at 0 and
    // rises only with later changes.
    auto subscription = table.AsObservable().Skip(1).Subscribe([&](const TurnDataPtr&) { ++notified; });

    table.AddDefenceCard("s9", "s7");

    // Of the two s7 entries the one at index 0 takes s9. The one at index 2 keeps its empty
    // defence and is still open to be beaten.
    EXPECT_EQ(TableOf(table.Value()), (Table{{"s7", "s9"}, {"h6", ""}, {"s7", ""}}));
    EXPECT_EQ(notified, 1);
}

TEST(ReactiveTurnData, ADefenceOnACardThatIsNotOnTheTableThrowsAndChangesNothing) {
    struct Case {
        const char* name;
        TurnDataPtr table;
    };
    const Case cases[] = {
        {"no table", nullptr},
        {"empty table", std::make_shared<const Table>()},
        {"other cards", std::make_shared<const Table>(Table{{"h6", ""}, {"d8", "d10"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReactiveTurnData table;
        table.SetValue(c.table);
        int notified = 0;
        auto subscription = table.AsObservable().Skip(1).Subscribe([&](const TurnDataPtr&) { ++notified; });
        try {
            table.AddDefenceCard("s9", "s7");
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "No Attack card s7 on table.");
        }
        // This compares pointers, not contents: after the error the stream still holds the very
        // table that was set, not an equal copy.
        EXPECT_EQ(table.Value(), c.table);
        EXPECT_EQ(notified, 0);
    }
}

TEST(ReactiveUserCardData, RemovingACardTakesEveryOccurrenceAndNotifiesEvenWhenItWasNotInTheHand) {
    ReactiveUserCardData hand;
    hand.SetValue(std::make_shared<const UserCardData>(Cards{"h6", "s7", "h6", "d8"}, Cards{"d8"}));
    std::vector<Cards> seen;
    auto subscription = hand.AsObservable().Skip(1).Subscribe(
        [&](const UserCardDataPtr& value) { seen.push_back(value->cards); });

    EXPECT_TRUE(hand.ContainsCardWithCode("h6"));
    hand.RemoveCard("h6");
    EXPECT_FALSE(hand.ContainsCardWithCode("h6"));
    // c14 was never in the hand, yet subscribers get a second notification with the same two
    // cards.
    hand.RemoveCard("c14");

    EXPECT_EQ(seen, (std::vector<Cards>{{"s7", "d8"}, {"s7", "d8"}}));
    EXPECT_EQ(hand.Value()->newCards, Cards{"d8"});
}

TEST(ReactiveUserCardData, WithoutAHandNothingIsRemovedOrContained) {
    ReactiveUserCardData hand;
    int notified = 0;
    auto subscription = hand.AsObservable().Skip(1).Subscribe([&](const UserCardDataPtr&) { ++notified; });
    hand.RemoveCard("h6");
    EXPECT_FALSE(hand.ContainsCardWithCode("h6"));
    EXPECT_EQ(notified, 0);
}

TEST(GameplayModel, TheSeatMapNamesAMissingIdAndRefusesASecondEntryForOne) {
    GameplayModel model;
    engine::World world;
    auto& seatA = world.CreateNode("SeatA");
    auto& seatB = world.CreateNode("SeatB");
    model.AddPlayerTransform("u-1", seatA);
    EXPECT_EQ(&model.GetPlayerTransformById("u-1"), &seatA);
    EXPECT_THROW(model.AddPlayerTransform("u-1", seatB), std::invalid_argument);
    // The refused call must not overwrite the entry: u-1 still leads to the first node.
    EXPECT_EQ(&model.GetPlayerTransformById("u-1"), &seatA);

    model.ClearPlayerTransforms();
    try {
        model.GetPlayerTransformById("u-1");
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "There is no player transform with Id: u-1");
    }
}

} // namespace
} // namespace cardroom::match
