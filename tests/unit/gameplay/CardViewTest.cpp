// A card view's movements between placements: the transitions of the shipped template, the rules for ending
// a running movement, the wobble of a raised card and the tap.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/SpriteRenderer.h"
#include "ui/Listen.h"

#include <cmath>

namespace gameplay_test {
namespace {

using P = CardPlacement;

class CardViewTest : public ::testing::Test {
protected:
    void SetUp() override { f.MakePool(); }

    gameplay::CardView& View(const std::string& code) {
        return dynamic_cast<gameplay::CardView&>(f.Card(code));
    }
    // Which side shows follows from the card's turn: in the movements below, 180 about y brings up
    // the face and 0 the back.
    static bool FaceUp(gameplay::CardView& card) { return card.Face()->IsFacingCamera(); }
    static bool FaceDown(gameplay::CardView& card) { return card.Back()->IsFacingCamera(); }

    GameplayFixture f;
};

// Every pair the table, the hand, the discard pile and the seats ask for.
TEST_F(CardViewTest, TheCardTemplateHasATransitionForEveryPairTheLayoutsRequest) {
    // A pair with no transition makes GoToPlacement return false and leaves the card where it is,
    // so a layout that starts asking for a new pair needs it both here and in the template.
    const std::pair<P, P> requested[] = {
        {P::InDeck, P::InHand},         {P::InHand, P::InHand},          {P::OnTable, P::InHand},
        {P::InHand, P::OnTable},        {P::InDeck, P::OnTable},         {P::InOpponentsHand, P::OnTable},
        {P::OnTable, P::OnTable},       {P::OnTable, P::CenterOfTable},  {P::CenterOfTable, P::Bita},
        {P::CenterOfTable, P::InOpponentsHand},
    };
    for (ICardView* card : f.pool->Cards()) {
        const auto& transitions = dynamic_cast<gameplay::CardView&>(*card).Transitions();
        for (auto [from, to] : requested) {
            const bool found = std::any_of(transitions.begin(), transitions.end(), [&](const auto& t) {
                // Durations have to stay under 1 s, so that the 1.5 s run by Settle covers them.
                return t.from == from && t.to == to && t.positionDuration > 0.0f && t.positionDuration < 1.0f;
            });
            EXPECT_TRUE(found) << card->Name() << " " << gameplay::CardPlacementName(from) << " -> "
                               << gameplay::CardPlacementName(to);
        }
    }
}

// One row of the movement test: where the card comes from, the target passed to GoToPlacement, and
// the side expected at the end.
struct Move {
    P from;
    P to;
    glm::vec3 position;
    glm::vec3 rotation;
    glm::vec3 scale;
    bool faceUp;
};

// Each movement ends at its target: a table position relative to the card's parent, any other a world one.
TEST_F(CardViewTest, EachMovementEndsAtItsTargetWithTheFaceItAskedFor) {
    // The row stands away from the origin so that local and world targets differ: {0.5, 0, 0} in
    // the row is {1.5, 2, 0} in the world, and a mix-up of the two would miss by more than the
    // tolerance.
    engine::Node& row = f.scene.CreateRoot("Row");
    row.SetPosition({1.0f, 2.0f, 0.0f});
    const Move moves[] = {
        {P::InDeck, P::InHand, {2, -4, 0}, {0, 0, 5}, {1, 1, 1}, false},
        {P::InHand, P::InHand, {-2, -4, 0}, {0, 180, -3}, {1, 1, 1}, true},
        {P::InHand, P::OnTable, {0.5, 0, 0}, {0, 180, 0}, {0.6f, 0.6f, 1}, true},
        {P::OnTable, P::OnTable, {-0.5, 0, 0}, {0, 180, 0}, {0.6f, 0.6f, 1}, true},
        {P::OnTable, P::CenterOfTable, {0, 0, 0}, {0, 0, 0}, {0.6f, 0.6f, 1}, false},
        {P::CenterOfTable, P::Bita, {8, 0.6f, 0}, {0, 0, 0}, {0, 0, 0}, false},
        {P::CenterOfTable, P::InOpponentsHand, {-3, 4, 0}, {0, 0, 0}, {0, 0, 0}, false},
        {P::InOpponentsHand, P::OnTable, {0, 0, 0}, {0, 180, 0}, {0.6f, 0.6f, 1}, true},
        {P::OnTable, P::InHand, {0, -5.3f, 0}, {0, 180, 0}, {1, 1, 1}, true},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(gameplay::CardPlacementName(move.from) + " -> " + gameplay::CardPlacementName(move.to));
        // The same card runs through all rows, so it starts each one from where the last left it;
        // SetPlacement sets the placement by hand, as the transition is chosen by the from and to
        // pair.
        gameplay::CardView& card = View("QS");
        card.Show();
        card.SetPlacement(move.from);
        card.Transform().SetParent(move.to == P::OnTable ? &row : nullptr, true);
        bool arrived = false;
        ASSERT_TRUE(card.GoToPlacement(move.to, move.position, move.rotation, move.scale,
                                       [&](ICardView& c) { arrived = &c == &card; }));
        EXPECT_EQ(card.Placement(), move.to);
        f.Settle();
        EXPECT_TRUE(arrived);
        const glm::vec3 at = move.to == P::OnTable ? card.Transform().LocalPosition() : card.Transform().Position();
        EXPECT_NEAR(glm::distance(at, move.position), 0.0f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(card.Transform().Rotation(), engine::EulerToQuat(move.rotation))), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(card.Transform().LocalScale(), move.scale), 0.0f, 1e-4f);
        // A card shrunk to scale 0 in the pile or at a seat has no side to check.
        if (move.scale.x > 0.0f) {
            EXPECT_EQ(FaceUp(card), move.faceUp);
            EXPECT_EQ(FaceDown(card), !move.faceUp);
        }
        EXPECT_EQ(card.Transform().Parent(), move.to == P::OnTable ? &row : nullptr);
    }
}

TEST_F(CardViewTest, ANewRequestStopsTheCardWhereItIsButAGatheringFirstLandsItOnItsSlot) {
    gameplay::CardView& card = View("8D");
    card.Show();
    card.Transform().SetPosition({0, 0, 0});
    bool dealt = false;
    card.GoToPlacement(P::InHand, {4, -4, 0}, {0, 0, 0}, {1, 1, 1}, [&](ICardView&) { dealt = true; });
    f.Frames(3);
    const glm::vec3 halfway = card.Transform().Position();
    // Shows that 3 frames, 0.1875 s, caught the card on its way: neither still near 0 nor already
    // at 4.
    ASSERT_GT(halfway.x, 0.1f);
    ASSERT_LT(halfway.x, 3.9f);
    // Laid on the table while still flying into the hand: it leaves from where it is, and the deal's
    // callback never runs.
    card.GoToPlacement(P::OnTable, {-2, 1, 0}, {0, 180, 0}, {0.6f, 0.6f, 1});
    f.Frames(1);
    EXPECT_LT(card.Transform().Position().x, halfway.x);
    EXPECT_GT(card.Transform().Position().x, -2.0f);
    // Gathered while still sliding onto the table: it jumps to its slot, then goes to the middle.
    bool landed = false;
    card.GoToPlacement(P::OnTable, {-2, 1, 0}, {0, 180, 0}, {0.6f, 0.6f, 1}, [&](ICardView&) { landed = true; });
    f.Frames(1);
    card.GoToPlacement(P::CenterOfTable, {0, 0, 0}, {0, 0, 0}, card.Transform().LocalScale());
    // No frame has run since the gathering was asked for, so the callback and the jump to the slot
    // both happened inside GoToPlacement.
    EXPECT_TRUE(landed);
    EXPECT_NEAR(glm::distance(card.Transform().Position(), glm::vec3(-2, 1, 0)), 0.0f, 1e-4f);
    f.Settle();
    EXPECT_FALSE(dealt);
    EXPECT_NEAR(glm::length(card.Transform().Position()), 0.0f, 1e-4f);
}

TEST_F(CardViewTest, ADelayedMovementTakesItsPlacementAtOnceAndStartsAfterTheDelay) {
    gameplay::CardView& card = View("AS");
    card.Show();
    card.SetPlacement(P::CenterOfTable);
    card.Transform().SetLocalScale({0.6f, 0.6f, 1});
    card.GoToPlacement(P::Bita, {8, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.5f, {});
    EXPECT_EQ(card.Placement(), P::Bita);
    // 0.4 s is still inside the 0.5 s delay, so the card must not have moved at all.
    f.loop.RunFor(engine::Seconds(0.4));
    EXPECT_EQ(card.Transform().Position(), glm::vec3(0.0f));
    f.Settle();
    EXPECT_NEAR(card.Transform().Position().x, 8.0f, 1e-4f);
}

TEST_F(CardViewTest, AMissingTransitionLeavesTheCardWhereItsLastMovementStoppedAndInItsPlacement) {
    gameplay::CardView& card = View("KH");
    card.Show();
    card.GoToPlacement(P::InHand, {4, -4, 0}, {0, 0, 0}, {1, 1, 1});
    f.Frames(2);
    const glm::vec3 stopped = card.Transform().Position();
    // The template has no way from InHand to InDeck. The refused request still ends the running
    // movement, which is why the position must stay exactly the same through Settle.
    EXPECT_FALSE(card.GoToPlacement(P::InDeck, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(card.Placement(), P::InHand);
    f.Settle();
    EXPECT_EQ(card.Transform().Position(), stopped);
}

TEST_F(CardViewTest, TheWobbleSwingsAboutTheRestAnglesWithinItsStrengthAndStopsThere) {
    gameplay::CardView& card = View("9C");
    card.Show();
    card.Transform().SetEulerAngles({0, 180, 0});
    // A fixed seed makes the swings the same on every run.
    card.Wobbler().Random().seed(7);
    float lowest = 0.0f;
    float highest = 0.0f;
    card.Wobble();
    for (int i = 0; i < 40; ++i) {
        f.Frames(1);
        // The tilt about z, read in the card's rest frame: 180 about y mirrors it.
        const glm::quat tilt = glm::inverse(engine::EulerToQuat({0, 180, 0})) * card.Transform().Rotation();
        const float z = glm::degrees(glm::roll(tilt));
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    // The swing may reach 3 degrees either way, with 0.01 for rounding. A card that never moved
    // would pass both limits, so the spread must also exceed 0.9.
    EXPECT_GE(lowest, -3.01f);
    EXPECT_LE(highest, 3.01f);
    EXPECT_GT(highest - lowest, 0.9f);
    card.StopWobble();
    f.Frames(3);
    EXPECT_NEAR(std::abs(glm::dot(card.Transform().Rotation(), engine::EulerToQuat({0, 180, 0}))), 1.0f, 1e-6f);
}

TEST_F(CardViewTest, HidingASwapSlotLeavesItsBackOffAndARegularCardTurnsItsBackOn) {
    // Turned off first, so that Hide has something to restore; the slot below gets the same call
    // and must stay without its back.
    gameplay::CardView& regular = View("6S");
    regular.SetBackSpriteEnabled(false);
    regular.Hide();
    EXPECT_TRUE(regular.Back()->Enabled());
    auto& slot = dynamic_cast<gameplay::CardView&>(f.pool->GetPlaceholderCard());
    slot.Show();
    slot.Hide();
    EXPECT_FALSE(slot.Back()->Enabled());
}

TEST_F(CardViewTest, ATapOnACardReachesTheSharedEventOnlyWhileItsColliderIsOn) {
    gameplay::CardView& card = View("JD");
    card.Show();
    card.Transform().SetPosition({2, 1, 0});
    card.Transform().SetLocalScale({1, 1, 1});
    std::vector<std::string> tapped;
    // OnClick is static, one event for all views, so the callback tells cards apart by its
    // argument. The subscription is declared after the vector and so is destroyed before it.
    engine::Subscription listening =
        ui::Listen(gameplay::CardView::OnClick, [&](ICardView& c) { tapped.push_back(c.Name()); });
    // The pointer works in screen coordinates, so the card's world position is projected through
    // the camera first.
    const glm::vec2 at = f.world.MainCamera()->WorldToScreenPoint({2, 1, 0});
    auto tap = [&] {
        f.world.Input().PointerDown(engine::InputSystem::kMousePointer, at);
        f.world.Input().PointerUp(engine::InputSystem::kMousePointer, at);
    };
    // The collider is off, on, then off again over the three taps, so exactly one JD must be
    // recorded.
    tap();
    card.SetColliderEnabled(true);
    tap();
    card.SetColliderEnabled(false);
    tap();
    EXPECT_EQ(tapped, (std::vector<std::string>{"JD"}));
}

} // namespace
} // namespace gameplay_test
