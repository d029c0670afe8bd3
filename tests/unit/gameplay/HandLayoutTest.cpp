// The hand: the fan along its arc for every size of hand and screen, the fitting of a wide hand into the
// screen, and how the hand follows the model's hand, playable cards and the end of the player's game.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/scenegraph/Rotation.h"
#include "gameplay/ConfigValues.h"
#include "gameplay/hand/HandCardsContainer.h"

#include <cmath>

namespace gameplay_test {
namespace {

using gameplay::HandCardsContainer;
using gameplay::HandConfiguration;

// Loads the hand settings from the file at CONFIG_PATH, so the sweep over screens and hand sizes
// checks the configured numbers. The tests that build a bare HandConfiguration{} use the defaults
// in code instead, which their literal expectations depend on.
HandConfiguration ShippedHand() {
    return HandConfiguration::Read(ShippedConfiguration(gameplay::HandController::CONFIG_PATH));
}

// The world point of the screen's top-right corner as the engine's camera sees it.
glm::vec3 TopRight(glm::vec2 screen) {
    // The view is 10.8 units high with its origin in the middle, so only the width follows the
    // aspect ratio: 1920x1080 gives x = 5.4 * 1.778 = 9.6, and 1024x768 gives 7.2.
    return {5.4f * screen.x / screen.y, 5.4f, 0.0f};
}

TEST(HandLayoutTest, TheFanOfTheDefaultsStandsSymmetricOnTheArc) {
    engine::World world;
    engine::Scene scene(world, "Gameplay", 1);
    HandCardsContainer hand(scene, HandConfiguration{}, TopRight({1920, 1080}));
    const auto one = hand.Slots(1, hand.FitStepAngle(1, 1.0f / 60));
    ASSERT_EQ(one.size(), 1u);
    // A single card stands at the top of the arc: the circle's centre is at y = -105.3 and its
    // radius is 100, so the card lands at y = -5.3.
    EXPECT_NEAR(glm::distance(one[0].position, glm::vec3(0, -105.3f + 100.0f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(one[0].tilt, 0.0f);
    const auto six = hand.Slots(6, hand.FitStepAngle(6, 1.0f / 60));
    // With a step of one degree, six cards span five degrees centred on 90, so the first starts at
    // 90 + 2.5 and the angles fall from left to right. The tilt is 90 minus the angle, which makes
    // it negative on the left: 92.5 gives -2.5.
    const float angles[] = {92.5f, 91.5f, 90.5f, 89.5f, 88.5f, 87.5f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(six[std::size_t(i)].angle, angles[i], 1e-4f);
        EXPECT_NEAR(six[std::size_t(i)].tilt, -2.5f + i, 1e-4f);
        EXPECT_NEAR(six[std::size_t(i)].position.x, -six[std::size_t(5 - i)].position.x, 1e-4f);
    }
}

// Half the width of a card of the hand's scale, turned by `tilt` degrees (its widest extent sideways).
float HalfExtent(float scale, float tiltDegrees) {
    // A turned rectangle reaches sideways by its half width times the cosine plus its half height
    // times the sine. The sign of the tilt is dropped because both leans reach equally far. At
    // scale 1 and 5 degrees this is 1.096 + 0.134 = 1.23.
    const float t = glm::radians(std::abs(tiltDegrees));
    return scale * (1.1f * std::cos(t) + 1.54f * std::sin(t));
}

TEST(HandLayoutTest, EveryHandFitsItsScreenAndTheFittingStopsAtTheFirstStepThatFits) {
    const HandConfiguration shipped = ShippedHand();
    const float frame = 1.0f / 60;
    for (glm::vec2 screen : {glm::vec2{1920, 1080}, glm::vec2{1280, 720}, glm::vec2{1024, 768}, glm::vec2{2560, 1080}}) {
        engine::World world;
        engine::Scene scene(world, "Gameplay", 1);
        HandCardsContainer hand(scene, shipped, TopRight(screen));
        const float right = TopRight(screen).x;
        // Used only to print a failing strip in pixels: at a height of 1080, one unit is 100
        // pixels.
        const float pixelsPerUnit = screen.y / 10.8f;
        for (int count : {1, 6, 12, 24, 30, 36}) {
            SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + ", " +
                         std::to_string(count) + " cards");
            const float step = hand.FitStepAngle(count, frame);
            // The fan is centred, so each end lies half of the count - 1 gaps from the middle: 6
            // cards at 1 degree give 2.5. One card gives 0 and therefore no reach.
            const float half = step * (count - 1) * 0.5f;
            const float reach = shipped.containerRadius * std::sin(glm::radians(half));
            // The room between the margins is 2 * right - LEFT_MARGIN - RIGHT_MARGIN. Half of it
            // is the largest half width the fan may have, even when the margins differ.
            const float limit = right - 0.5f * (HandCardsContainer::LEFT_MARGIN + HandCardsContainer::RIGHT_MARGIN);
            EXPECT_LE(reach, limit + 1e-4f);
            // A step equal to the configured one was never narrowed and has nothing more to prove.
            // A smaller one came down in decrements of the frame time, so the step one decrement
            // wider must still overflow the limit; otherwise the cards were squeezed more than
            // needed.
            if (step < shipped.stepAngle) {
                const float wider = (step + frame) * (count - 1) * 0.5f;
                EXPECT_GT(shipped.containerRadius * std::sin(glm::radians(wider)), limit) << "stopped late";
            }
            const auto slots = hand.Slots(count, step);
            // The player's seat in the bottom-left corner stays clear of the leftmost card's centre, and the
            // rightmost keeps its margin.
            EXPECT_GE(slots.front().position.x, -right + HandCardsContainer::LEFT_MARGIN - 1e-3f);
            EXPECT_LE(slots.back().position.x, right - HandCardsContainer::RIGHT_MARGIN + 1e-3f);
            for (const auto& slot : slots) {
                // The margins above concern card centres; this checks that the tilted card's outer
                // edge also stays on the screen.
                EXPECT_LE(std::abs(slot.position.x) + HalfExtent(shipped.cardsEndScale.x, slot.tilt), right);
                // The card's corner index (its top 0.9 units) is on the screen, and more than half the card.
                const float top = slot.position.y + 1.54f * shipped.cardsEndScale.y;
                // -5.4 is the bottom edge of the screen in world units. The top is taken as if the
                // card stood upright, ignoring its small tilt.
                EXPECT_GT(top - 0.9f * shipped.cardsEndScale.y, -5.4f);
                EXPECT_LT(top, -2.0f) << "the hand reaches into the table";
            }
            // Each card shows a strip of itself left of its right neighbour, wide enough for its corner index
            // (the widest, "10", ends 0.47 units from the face's left edge at scale 1): up to 24 cards on wide
            // screens, up to 20 at 4:3 (the player's seat takes the bottom-left corner).
            if (count > 1 && count <= (screen.x / screen.y > 1.7f ? 24 : 20)) {
                // Equal angle steps cover less horizontal distance the further they are from the
                // top of the arc, so the outermost pair has the narrowest strip and stands for the
                // whole hand.
                const float strip = slots[1].position.x - slots[0].position.x;
                EXPECT_GE(strip, 0.47f * shipped.cardsEndScale.x) << strip * pixelsPerUnit << " px";
            }
        }
    }
}

TEST(HandLayoutTest, TheFittingEndsOnAScreenNarrowerThanItsMarginAndWithoutAFrameTime) {
    engine::World world;
    engine::Scene scene(world, "Gameplay", 1);
    HandCardsContainer narrow(scene, HandConfiguration{}, {1.5f, 5.4f, 0});
    // With the right edge at 1.5 units, the fan has to collapse completely: the step must stop at
    // exactly 0, neither going negative nor looping on.
    EXPECT_EQ(narrow.FitStepAngle(20, 1.0f / 60), 0.0f);
    HandCardsContainer wide(scene, HandConfiguration{}, TopRight({1920, 1080}));
    // A frame time of 0 gives no decrement to narrow by, yet the call must return, with a step
    // that is narrowed below the default of 1 degree but still positive.
    EXPECT_GT(wide.FitStepAngle(36, 0.0f), 0.0f);
    EXPECT_LT(wide.FitStepAngle(36, 0.0f), 1.0f);
}

class HandControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.MakePool();
        f.MakeTable();
        f.MakeDeckPileAndHand();
    }
    // Publishes a new hand to the model and runs one frame to deliver it. Membership and order can
    // be checked straight away, but the cards may still be flying, so checks of position or scale
    // need f.Settle() first.
    void Deal(std::vector<std::string> cards) {
        f.model.CardData().SetValue(std::make_shared<match::UserCardData>(std::move(cards), std::nullopt));
        f.Frames(1);
    }
    void Valid(std::vector<match::ValidCardData> cards) {
        f.model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(std::move(cards)));
        f.Frames(1);
    }
    std::vector<std::string> Hand() const {
        std::vector<std::string> names;
        for (ICardView* card : f.hand->CurrentCards()) {
            names.push_back(card->Name());
        }
        return names;
    }
    // Gives access to the concrete view's face and back. The cast is to a reference, so a card of
    // another type throws std::bad_cast instead of yielding null.
    gameplay::CardView& View(const std::string& code) { return dynamic_cast<gameplay::CardView&>(f.Card(code)); }

    GameplayFixture f;
};

TEST_F(HandControllerTest, ADealtCardFliesFaceDownFromTheDeckAndTurnsFaceUpWhenItArrives) {
    f.model.CardData().SetValue(
        std::make_shared<match::UserCardData>(std::vector<std::string>{"6H", "9S"}, std::nullopt));
    // Drains the dispatcher instead of calling Deal, because Deal also runs a frame and the cards
    // would have left the deck before their starting point could be checked.
    engine::MainThreadDispatcher::Main().Drain();
    const glm::vec3 deck = gameplay::ScenePoint(f.deckView->Transform());
    EXPECT_NEAR(glm::distance(f.Card("6H").Transform().Position(), deck), 0.0f, 1e-4f);
    EXPECT_LT(deck.x, -6.0f) << "the deck view is at the screen's left";
    f.loop.RunFor(engine::Seconds(0.25));
    EXPECT_TRUE(View("6H").Back()->IsFacingCamera()) << "face down in flight";
    f.Settle();
    EXPECT_TRUE(View("6H").Face()->IsFacingCamera());
    // Two cards need no narrowing, so the step is passed directly as 1 degree, placing them at
    // 90.5 and 89.5.
    const auto slots = f.hand->Container()->Slots(2, 1.0f);
    for (int i = 0; i < 2; ++i) {
        ICardView& card = *f.hand->CurrentCards()[std::size_t(i)];
        EXPECT_EQ(card.Placement(), CardPlacement::InHand);
        EXPECT_EQ(card.Transform().Parent(), &f.hand->Container()->Transform());
        EXPECT_NEAR(glm::distance(card.Transform().Position(), slots[std::size_t(i)].position), 0.0f, 1e-4f);
        // Sorting follows the index, so each card is drawn over its left neighbour and leaves that
        // neighbour's left strip visible.
        EXPECT_EQ(card.SortingOrder(), i);
        // Leaning with the arc: the left card's top leans left.
        const glm::vec3 up = card.Transform().Rotation() * glm::vec3(0, 1, 0);
        // The expression is the counter-clockwise turn of the card's up vector. The left card's
        // tilt of -0.5 must therefore appear as +0.5 degrees.
        EXPECT_NEAR(std::atan2(-up.x, up.y), glm::radians(-slots[std::size_t(i)].tilt), 1e-3f);
    }
}

TEST_F(HandControllerTest, NewCardsGoWhereTheServerPutsThemAndCardsAlreadyHeldKeepTheirOrder) {
    Deal({"6H", "9S", "JC"});
    // Before 9S drops out, the insertions give AS, 6H, 9S, 7D, JC. The server lists JC ahead of
    // 6H, but held cards are not reordered.
    Deal({"AS", "JC", "6H", "7D"});
    // AS went in at 0 and 7D at 3 of the hand as it stood; 9S left after.
    EXPECT_EQ(Hand(), (std::vector<std::string>{"AS", "6H", "7D", "JC"}));
    // A repeated code counts once, and the held order AS, JC survives although the message names
    // JC first.
    Deal({"JC", "JC", "AS"});
    EXPECT_EQ(Hand(), (std::vector<std::string>{"AS", "JC"}));
    EXPECT_EQ(f.Card("6H").Placement(), CardPlacement::InHand) << "a card that left the hand is moved by its taker";
}

TEST_F(HandControllerTest, AHandWithAnUnknownCodeChangesNothing) {
    Deal({"6H", "9S"});
    // Set directly rather than through Deal, so that the drain below can hand the delivery's
    // exception to the test.
    f.model.CardData().SetValue(
        std::make_shared<match::UserCardData>(std::vector<std::string>{"6H", "1Z", "7D"}, std::nullopt));
    std::vector<std::string> errors;
    engine::MainThreadDispatcher::Main().Drain([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& error) {
            errors.push_back(error.what());
        }
    });
    EXPECT_EQ(errors, (std::vector<std::string>{"There is no Card with Code -> 1Z"}));
    // 9S is missing from the rejected list and still stays, so the removals must not have been
    // applied before the unknown code was found.
    EXPECT_EQ(Hand(), (std::vector<std::string>{"6H", "9S"}));
    EXPECT_EQ(f.Card("7D").Placement(), CardPlacement::InDeck);
}

TEST_F(HandControllerTest, PlayableCardsAreTappableTheRestDimmedAndAResetRestoresTheLookButNotTheScale) {
    Deal({"6H", "9S", "JC"});
    f.Settle();
    // Only 9S is named as playable, so 6H and JC become the dimmed ones.
    Valid({{false, "9S", std::vector<std::string>{"7S"}}});
    EXPECT_TRUE(f.Card("9S").IsColliderEnabled());
    EXPECT_EQ(View("9S").Face()->GetColor(), engine::Color::White());
    for (const char* dimmed : {"6H", "JC"}) {
        EXPECT_FALSE(f.Card(dimmed).IsColliderEnabled());
        const engine::Color tint = View(dimmed).Face()->GetColor();
        EXPECT_LT(tint.r, 1.0f);
        EXPECT_GT(tint.r, 0.4f) << "a dimmed card stays readable";
    }
    f.hand->HighlightCard(f.Card("9S"));
    f.Settle();
    const float picked = f.hand->Container()->Configuration().cardHighlightScale.x;
    const float normal = f.hand->Container()->Configuration().cardsEndScale.x;
    EXPECT_NEAR(f.Card("9S").Transform().LocalScale().x, picked, 1e-4f);
    // The reset turns off tapping and clears the tint, while the enlarged scale stays until
    // UnHighlightCard is called.
    f.hand->ResetCards();
    for (const char* code : {"6H", "9S", "JC"}) {
        EXPECT_FALSE(f.Card(code).IsColliderEnabled());
        EXPECT_EQ(View(code).Face()->GetColor(), engine::Color::White());
    }
    EXPECT_NEAR(f.Card("9S").Transform().LocalScale().x, picked, 1e-4f);
    f.hand->UnHighlightCard(f.Card("9S"));
    Valid({});
    f.Settle();
    EXPECT_NEAR(f.Card("9S").Transform().LocalScale().x, normal, 1e-4f);
    EXPECT_FALSE(f.Card("9S").IsColliderEnabled());
}

TEST_F(HandControllerTest, TheEndOfThePlayersGameHidesTheHandAndLaterHandsAreIgnored) {
    Deal({"6H", "9S"});
    f.model.GameEndData().SetValue(std::make_shared<net::GameEndBody>());
    f.Frames(1);
    EXPECT_TRUE(Hand().empty());
    // The cards are not just dropped from the hand's list: their root nodes are switched off too,
    // so they vanish from the scene.
    EXPECT_FALSE(f.Card("6H").RootNode().ActiveSelf());
    // The flag is set separately from the end data, and both are in place before the later hand
    // arrives.
    f.model.SetIsGameEnded(true);
    Deal({"6H", "9S", "AS"});
    EXPECT_TRUE(Hand().empty());
}

TEST_F(HandControllerTest, TakingTheTableBringsItsCardsIntoTheHandFaceUp) {
    f.model.CurrentPlayingUser().SetValue(GameplayFixture::Bot);
    f.model.TurnData().SetValue(f.TableOf({{"7S", "9S"}}));
    f.Frames(1);
    // Lets 7S and 9S come to rest on the table first, so the next deal takes them from there while
    // 6H is new to the hand.
    f.Settle();
    Deal({"6H", "7S", "9S"});
    f.Settle();
    for (const char* code : {"7S", "9S"}) {
        EXPECT_EQ(f.Card(code).Placement(), CardPlacement::InHand);
        EXPECT_EQ(f.Card(code).Transform().Parent(), &f.hand->Container()->Transform());
        EXPECT_TRUE(View(code).Face()->IsFacingCamera());
        // Cards coming from the table must also end at the hand's own scale, not just under its
        // container.
        EXPECT_NEAR(f.Card(code).Transform().LocalScale().x, f.hand->Container()->Configuration().cardsEndScale.x,
                    1e-4f);
    }
}

} // namespace
} // namespace gameplay_test
