// The table: where the row of attack cards lies for every size of row and screen, and how the table follows
// the model's table, playable cards and round ends.

#include "unit/gameplay/GameplayFixture.h"

#include "match/records/RoundEndCase.h"
#include "match/records/RoundEndData.h"
#include "match/records/UserCardData.h"

#include "engine/scenegraph/Rotation.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/table/TableCardsContainer.h"

#include <cmath>

namespace gameplay_test {
namespace {

using gameplay::TableCardsConfiguration;
using gameplay::TableSettings;

// Reads the configuration that ships, so the tests using it fail when someone edits the values
// badly, not only when the code changes.
TableSettings ShippedSettings() {
    return TableSettings::Read(ShippedConfiguration(gameplay::TableController::CONFIG_PATH));
}

TEST(TableLayoutTest, TheRowIsCentredSpacedAndShiftedByTheOffsetPastFourCards) {
    TableCardsConfiguration c; // the class's own values
    c._position = {0.5f, 1.0f, 0.0f};
    c._offset = {0.0f, -0.25f, 0.0f};
    // Slot i of n lies at (i - (n - 1) / 2) * d from the centre, so the first of four is at -1.5 *
    // d. The centre is put at x 0.5 and y 1.0, away from zero, so that forgetting to add it would
    // show. From five cards on the offset lowers the row, here to 1.0 - 0.25 = 0.75.
    const float d = c._cardsDistance;
    struct Row {
        int count;
        std::vector<float> xs; // relative to _position
        float dy;
    };
    const Row rows[] = {
        {1, {0.0f}, 0.0f},
        {2, {-0.5f * d, 0.5f * d}, 0.0f},
        {3, {-d, 0.0f, d}, 0.0f},
        {4, {-1.5f * d, -0.5f * d, 0.5f * d, 1.5f * d}, 0.0f},
        {5, {-2 * d, -d, 0.0f, d, 2 * d}, -0.25f},
        {6, {-2.5f * d, -1.5f * d, -0.5f * d, 0.5f * d, 1.5f * d, 2.5f * d}, -0.25f},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            const glm::vec3 slot = c.SlotPosition(i, row.count);
            EXPECT_NEAR(slot.x, 0.5f + row.xs[static_cast<std::size_t>(i)], 1e-5f) << row.count << " cards, slot " << i;
            EXPECT_NEAR(slot.y, 1.0f + row.dy, 1e-5f) << row.count << " cards, slot " << i;
        }
    }
    // An empty row answers with the plain centre, without half a step to the side or the offset.
    EXPECT_EQ(c.SlotPosition(0, 0), c._position);
}

TEST(TableLayoutTest, ANarrowerScreenScalesEveryDistanceAndScaleAndAWiderOneChangesNothing) {
    const TableSettings shipped = ShippedSettings();
    const TableCardsConfiguration& authored = shipped.DefaultConfiguration();
    struct Screen {
        glm::vec2 size;
        float factor;
    };
    // The factor is the screen's aspect ratio over 16:9, held at 1 at most. 1024x768 gives 1.3333
    // / 1.7778 = 0.75 and a square screen 1 / 1.7778 = 0.5625, while 2560x1080 would give 1.33 and
    // stays at 1. 1280x720 shows that the number of pixels alone does not matter.
    for (const Screen& screen : {Screen{{1920, 1080}, 1.0f}, Screen{{1280, 720}, 1.0f}, Screen{{2560, 1080}, 1.0f},
                                 Screen{{1024, 768}, 0.75f}, Screen{{1080, 1080}, 0.5625f}}) {
        // Each screen starts from a fresh copy. Initialize then works on unscaled values, and the
        // reference to the authored ones, which points into shipped, keeps its numbers for the
        // comparison.
        TableSettings settings = shipped;
        settings.Initialize(screen.size);
        const TableCardsConfiguration& used = settings.Configuration();
        SCOPED_TRACE(std::to_string(int(screen.size.x)) + "x" + std::to_string(int(screen.size.y)));
        EXPECT_NEAR(used._cardsDistance, authored._cardsDistance * screen.factor, 1e-5f);
        EXPECT_NEAR(glm::distance(used._position, authored._position * screen.factor), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(used._offset, authored._offset * screen.factor), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(used._cardScale, authored._cardScale * screen.factor), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(used._defenceCardOffset, authored._defenceCardOffset * screen.factor), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::distance(used._cardHighlightedScale, authored._cardHighlightedScale * screen.factor), 0.0f,
                    1e-5f);
        // The angle and the duration are not lengths, so they must come through unscaled and are
        // compared exactly.
        EXPECT_EQ(used._cardRotation, authored._cardRotation);
        EXPECT_EQ(used._cardHighlightDuration, authored._cardHighlightDuration);
    }
}

// A card face is 2.2 x 3.08 units; its corner index (rank over suit) lies within 0.47 units of its left edge
// and 0.9 units of its top edge.
constexpr glm::vec2 kCardSize{2.2f, 3.08f};
constexpr glm::vec2 kIndexBox{0.47f, 0.9f};

TEST(TableLayoutTest, TheShippedValuesKeepTheAttackCardsIndexVisibleAndSixPairsInsideEveryScreen) {
    const TableSettings shipped = ShippedSettings();
    const TableCardsConfiguration& c = shipped.DefaultConfiguration();
    EXPECT_EQ(c._cardRotation, glm::vec3(0, 180, 0)) << "table cards lie face up";
    for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1280, 720}, glm::vec2{1024, 768}, glm::vec2{2560, 1080}}) {
        TableSettings settings = shipped;
        settings.Initialize(screen);
        const TableCardsConfiguration& u = settings.Configuration();
        // The view is 5.4 units high on each side of the centre, and the width follows from the
        // aspect ratio: 9.6 units to each side at 1920x1080, 7.2 at 1024x768.
        const float halfWidth = 5.4f * screen.x / screen.y;
        const float cardW = kCardSize.x * u._cardScale.x;
        const float cardH = kCardSize.y * u._cardScale.y;
        // The defence card's offset in its attack card's units as seen (a face-up card is turned about y, which
        // mirrors x; the offset is scaled with the screen as well as the card it is relative to).
        const glm::vec2 defence(engine::EulerToQuat(u._cardRotation) * u._defenceCardOffset);
        // The index stays visible if the defence card clears it in one direction, sideways or
        // downwards. With equal card sizes this comes down to an offset of at least 0.47 to the
        // right or at least 0.9 down, in the attack card's units.
        const float defenceLeft = defence.x - kCardSize.x / 2;
        const float defenceTop = defence.y + kCardSize.y / 2;
        EXPECT_TRUE(defenceLeft >= -kCardSize.x / 2 + kIndexBox.x || defenceTop <= kCardSize.y / 2 - kIndexBox.y)
            << "the defence card covers its attack card's index";
        // Six pairs make the widest row. Its left end is the first attack card's edge, while its
        // right end is that of the last defence card, which sticks out by its offset. The offset
        // is multiplied by the card scale because the defence card is a child of the attack card.
        const float left = u.SlotPosition(0, 6).x - cardW / 2;
        const float right = u.SlotPosition(5, 6).x + defence.x * u._cardScale.x + cardW / 2;
        // What is left of the step between two slots after one whole pair, attack card and the
        // part of the defence card beside it, is taken away.
        const float gap = u._cardsDistance - (cardW + defence.x * u._cardScale.x);
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        EXPECT_GT(gap, 0.05f) << "neighbouring pairs overlap";
        // The deck and the discard pile stand in the outer 2.6 units of each side.
        EXPECT_GT(left, -halfWidth + 2.6f);
        // At 1024x768 the row has to end before 7.2 - 2.6 = 4.6 units, at 1920x1080 before 7.0, so
        // the narrow screen is the one to watch when the card scale or distance grows.
        EXPECT_LT(right, halfWidth - 2.6f);
        // The row stays clear of the hand (its cards' tops at about -3.8) and of the seats above (from 3.4).
        const float top = u.SlotPosition(0, 6).y + cardH / 2 + std::max(0.0f, defence.y * u._cardScale.y);
        // The offset widens the pair only on the side it points to: one that goes down lowers the
        // bottom and leaves the top alone, and the other way round. This is why the top uses max
        // and the bottom min against zero.
        const float bottom = u.SlotPosition(0, 6).y - cardH / 2 + std::min(0.0f, defence.y * u._cardScale.y);
        EXPECT_LT(top, 3.4f);
        EXPECT_GT(bottom, -3.6f);
    }
}

// Works on the table controller through the model alone: a test publishes a table, playable cards
// or a round end, lets the update through and looks at the container and the cards. The hand and
// the deck are not made here; a test that needs them makes them itself.
class TableControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.MakePool();
        f.MakeTable();
    }
    // Runs a single frame, which is enough for the row to be rebuilt but not for the cards to
    // arrive. Tests that compare positions call Settle afterwards.
    void Lay(std::vector<match::TurnDataCard> entries, const std::string& by = GameplayFixture::Bot) {
        f.model.CurrentPlayingUser().SetValue(by);
        f.model.TurnData().SetValue(f.TableOf(std::move(entries)));
        f.Frames(1);
    }
    // Names the attack cards in slot order, swap slots included as "placeholder". Defence cards
    // are not part of the row and do not show up here.
    std::vector<std::string> Row() const {
        std::vector<std::string> names;
        for (ICardView* card : f.table->Container().AttackCards()) {
            names.push_back(card->Name());
        }
        return names;
    }
    gameplay::TableCardsContainer& Container() const { return f.table->Container(); }

    GameplayFixture f;
};

TEST_F(TableControllerTest, AnOpponentsCardFliesFromItsSeatAndEveryCardOfTheRowEndsOnItsSlotFaceUp) {
    // The card is first put somewhere that is neither the seat nor a slot, so finding it at the
    // seat proves that the table moved it there.
    f.Card("7S").Transform().SetPosition({5, 5, 0});
    f.model.CurrentPlayingUser().SetValue(GameplayFixture::Bot);
    f.model.TurnData().SetValue(f.TableOf({{"7S", ""}}));
    // Draining the dispatcher delivers the new table without running a frame. Lay would run one,
    // and the flight could already have carried the card away from its seat.
    engine::MainThreadDispatcher::Main().Drain();
    EXPECT_NEAR(glm::distance(f.Card("7S").Transform().Position(), GameplayFixture::kSeatPosition), 0.0f, 1e-4f);
    Lay({{"7S", "9S"}, {"7H", ""}});
    f.Settle();
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "7H"}));
    const TableCardsConfiguration& c = Container().Configuration();
    for (int i = 0; i < 2; ++i) {
        ICardView& card = Container().GetAttackCardAtIndex(i);
        EXPECT_EQ(card.Placement(), CardPlacement::OnTable);
        EXPECT_EQ(card.Transform().Parent(), &Container().ContainerTransform());
        EXPECT_NEAR(glm::distance(card.Transform().LocalPosition(), c.SlotPosition(i, 2)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(card.Transform().LocalScale(), c._cardScale), 0.0f, 1e-4f);
        EXPECT_TRUE(dynamic_cast<gameplay::CardView&>(card).Face()->IsFacingCamera());
        EXPECT_EQ(card.SortingOrder(), i);
    }
    ICardView& defence = f.Card("9S");
    EXPECT_EQ(defence.Transform().Parent(), &f.Card("7S").Transform());
    EXPECT_NEAR(glm::distance(defence.Transform().LocalPosition(), c._defenceCardOffset), 0.0f, 1e-4f);
    // The defence card is drawn just above its own attack card: 7S has order 0, so 9S gets 1. 7H
    // in the second slot has 1 as well, which is why pairs must not overlap.
    EXPECT_EQ(defence.SortingOrder(), f.Card("7S").SortingOrder() + 1);
    EXPECT_TRUE(dynamic_cast<gameplay::CardView&>(defence).Face()->IsFacingCamera());
}

TEST_F(TableControllerTest, AnEqualTableIsIgnoredAndANewDefenceLaysOnlyTheDefenceCard) {
    Lay({{"7S", ""}, {"7H", ""}});
    f.Settle();
    const glm::vec3 before = f.Card("7S").Transform().LocalPosition();
    // A displaced card serves as a marker: laying the row again would bring it back from (9, 9) to
    // its slot.
    f.Card("7S").Transform().SetLocalPosition({9, 9, 0});
    Lay({{"7S", ""}, {"7H", ""}});
    f.Settle();
    EXPECT_EQ(f.Card("7S").Transform().LocalPosition(), glm::vec3(9, 9, 0)) << "an equal table was laid again";
    // Back in its slot, 7S must stay exactly there while KH is laid, since the row is no longer
    // than before.
    f.Card("7S").Transform().SetLocalPosition(before);
    Lay({{"7S", ""}, {"7H", "KH"}});
    f.Settle();
    EXPECT_EQ(f.Card("7S").Transform().LocalPosition(), before);
    EXPECT_EQ(f.Card("KH").Transform().Parent(), &f.Card("7H").Transform());
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "7H"}));
}

TEST_F(TableControllerTest, SwapSlotsFollowThePlayableCardsAndASwappedCardTakesTheFirstOne) {
    Lay({{"7S", ""}});
    auto valid = [&](std::vector<match::ValidCardData> cards) {
        f.model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(std::move(cards)));
        f.Frames(1);
    };
    // Each card flagged true gets one swap slot, whether or not it also names targets: 7H and 7C
    // make two, and 9S with false makes none.
    valid({{true, "7H", std::nullopt}, {true, "7C", std::vector<std::string>{"7S"}}, {false, "9S", std::nullopt}});
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "placeholder", "placeholder"}));
    // The same list again (asked for at the next turn) adds none.
    valid({{true, "7H", std::nullopt}, {true, "7C", std::nullopt}});
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "placeholder", "placeholder"}));
    f.Settle();
    // In a row of three the second slot is the centre. 7H takes over the first placeholder, the
    // row keeps its length of three, and so the card must come to rest at this very place.
    const glm::vec3 slot1 = Container().GetAttackCardAtIndex(1).Transform().LocalPosition();
    Lay({{"7S", ""}, {"7H", ""}}, GameplayFixture::Me);
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "7H", "placeholder"}));
    f.Settle();
    EXPECT_NEAR(glm::distance(f.Card("7H").Transform().LocalPosition(), slot1), 0.0f, 1e-4f);
    // A defence takes the remaining slot off and closes the row up.
    Lay({{"7S", "9S"}, {"7H", ""}});
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "7H"}));
    f.Settle();
    // Without the placeholder the row is two long, so 7H moves from the centre to half a step on
    // the right.
    EXPECT_NEAR(glm::distance(f.Card("7H").Transform().LocalPosition(), Container().Configuration().SlotPosition(1, 2)),
                0.0f, 1e-4f);
    // The flags add up as 0 or 1 each, so a sum of zero means that the first three placeholders of
    // the pool are all switched off.
    EXPECT_EQ(f.pool->PlaceholderCards()[0]->RootNode().ActiveSelf() +
                  f.pool->PlaceholderCards()[1]->RootNode().ActiveSelf() +
                  f.pool->PlaceholderCards()[2]->RootNode().ActiveSelf(),
              0);
}

TEST_F(TableControllerTest, RaisingMakesOnlyTheTargetsTappableAndLoweringOnlyTouchesTheRaisedOnes) {
    Lay({{"7S", "9S"}, {"7H", ""}, {"8H", ""}});
    f.model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(
        std::vector<match::ValidCardData>{{true, "7C", std::nullopt}}));
    f.Settle();
    const TableCardsConfiguration& c = Container().Configuration();
    // Only open attack cards can be raised. 9S lies on the table but as a defence card, and QQ is
    // no card at all, so both names must be passed over without an error. The false keeps the swap
    // slot, which stands at index 3, closed to taps.
    f.table->HighlightTargetCards({"7H", "9S", "QQ"}, false);
    f.Settle();
    EXPECT_TRUE(f.Card("7H").IsColliderEnabled());
    EXPECT_NEAR(glm::distance(f.Card("7H").Transform().LocalScale(), c._cardHighlightedScale), 0.0f, 1e-4f);
    EXPECT_TRUE(dynamic_cast<gameplay::CardView&>(f.Card("7H")).Wobbler().IsWobbling());
    for (const char* untouched : {"7S", "9S", "8H", "placeholder"}) {
        ICardView& card = std::string(untouched) == "placeholder" ? Container().GetAttackCardAtIndex(3)
                                                                  : f.Card(untouched);
        EXPECT_FALSE(card.IsColliderEnabled()) << untouched;
    }
    // No names but true: this time the swap slot alone is opened to taps.
    f.table->HighlightTargetCards({}, true);
    EXPECT_TRUE(Container().GetAttackCardAtIndex(3).IsColliderEnabled());
    f.table->UnHighlightTargetCards();
    f.Settle();
    EXPECT_FALSE(f.Card("7H").IsColliderEnabled());
    EXPECT_FALSE(dynamic_cast<gameplay::CardView&>(f.Card("7H")).Wobbler().IsWobbling());
    EXPECT_NEAR(glm::distance(f.Card("7H").Transform().LocalScale(), c._cardScale), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1 and its sign is dropped. This checks that the wobble left no tilt behind.
    EXPECT_NEAR(std::abs(glm::dot(f.Card("7H").Transform().Rotation(), engine::EulerToQuat(c._cardRotation))), 1.0f,
                1e-5f);
}

TEST_F(TableControllerTest, ARoundEndForgetsTheRowAndTakesLeftoverSwapSlotsOff) {
    Lay({{"7S", "9S"}});
    f.model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(
        std::vector<match::ValidCardData>{{true, "7C", std::nullopt}}));
    f.Frames(1);
    f.model.RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "collect"}));
    f.Frames(1);
    // Both entries are gone, the pair's attack card and the slot for 7C. The slot goes back to the
    // pool switched off, while the real cards stay where they lie.
    EXPECT_EQ(Container().AttackCardsCount(), 0);
    EXPECT_FALSE(f.pool->PlaceholderCards()[0]->RootNode().ActiveSelf());
    EXPECT_EQ(f.Card("7S").Placement(), CardPlacement::OnTable) << "the table's cards are left for their taker";
}

TEST_F(TableControllerTest, BadTablesAreRefusedWithTheirMessageAndTheNextTableRepairsTheView) {
    std::vector<std::string> errors;
    // Handing Drain an error handler collects the exceptions a bad table causes, so the test can
    // compare their messages. No frame is run, so the checks see the state straight after
    // delivery.
    auto deliver = [&](std::vector<match::TurnDataCard> entries) {
        f.model.CurrentPlayingUser().SetValue(GameplayFixture::Bot);
        f.model.TurnData().SetValue(f.TableOf(std::move(entries)));
        engine::MainThreadDispatcher::Main().Drain([&](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                errors.push_back(e.what());
            }
        });
    };
    deliver({{"7S", ""}, {"ZZ", ""}});
    EXPECT_EQ(errors, (std::vector<std::string>{"There is no Card with Code -> ZZ"}));
    // Seven pairs: six are laid.
    deliver({{"6S", ""}, {"7S", ""}, {"8S", ""}, {"9S", ""}, {"10S", ""}, {"JS", ""}, {"QS", ""}});
    // 7S comes first because it was laid from the table before, whose second card was the unknown
    // one. The new cards follow in their order until the row holds six, which leaves QS out.
    EXPECT_EQ(Row(), (std::vector<std::string>{"7S", "6S", "8S", "9S", "10S", "JS"}));
    f.model.RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "bita"}));
    f.Frames(1);
    EXPECT_EQ(f.Card("QS").Placement(), CardPlacement::InDeck);
    // A defence of an attack card the pool does not know leaves the defence card where it was.
    errors.clear();
    // The attack card has to be looked up before its defence is touched. Otherwise KH would be
    // taken out of the deck with no card to lie on.
    deliver({{"7S", ""}, {"XH", "KH"}});
    EXPECT_EQ(errors, (std::vector<std::string>{"There is no Card with Code -> XH"}));
    EXPECT_EQ(f.Card("KH").Placement(), CardPlacement::InDeck);
    EXPECT_FALSE(f.Card("KH").RootNode().ActiveSelf());
    // The same defence card with a known attack card is laid normally, so the refusal has left
    // nothing behind that blocks KH.
    deliver({{"7S", ""}, {"QH", "KH"}});
    EXPECT_EQ(f.Card("KH").Placement(), CardPlacement::OnTable);
    EXPECT_EQ(f.Card("KH").Transform().Parent(), &f.Card("QH").Transform());
}

} // namespace
} // namespace gameplay_test

namespace gameplay_test {
namespace {

// Leaving the match releases the scene's instances (the card views) a few frames before the scene's
// controllers are disposed; moves still queued for those frames reach the table and the hand then.
TEST_F(TableControllerTest, MovesThatArriveAfterTheCardViewsWereReleasedTouchNothing) {
    // The hand is made too, so that the new hand published below has a listener and does not pass
    // unnoticed.
    f.MakeDeckPileAndHand();
    Lay({{"7S", ""}});
    f.Settle();
    ASSERT_EQ(Row(), (std::vector<std::string>{"7S"}));
    EXPECT_FALSE(f.pool->IsReleased());

    f.assets.ReleaseInstantiatedAssets();
    EXPECT_TRUE(f.pool->IsReleased());
    EXPECT_TRUE(f.pool->Cards().empty());
    EXPECT_TRUE(f.pool->PlaceholderCards().empty());

    // 7S was in the row before the release, so this table touches both a card the container knew
    // and cards it would have to fetch from the emptied pool.
    Lay({{"7S", "9S"}, {"7H", ""}});
    auto hand = std::make_shared<match::UserCardData>();
    hand->cards = {"6H", "AS"};
    f.model.CardData().SetValue(hand);
    auto roundEnd = std::make_shared<match::RoundEndData>();
    roundEnd->cases = std::string(match::RoundEndCase::Bita);
    f.model.RoundEndData().SetValue(roundEnd);
    // The hand and the round end are still waiting here, and Settle is what delivers them, so this
    // is where a handler that reaches for a released view would throw.
    EXPECT_NO_THROW(f.Settle());
    EXPECT_NO_THROW(f.pool->ResetAllCards());
}

} // namespace
} // namespace gameplay_test
