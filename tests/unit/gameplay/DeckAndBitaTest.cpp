// The deck view following the deck data, and the discard pile taking a beaten table.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/canvas/Image.h"

namespace gameplay_test {
namespace {

// Builds pool, table and screen in that order: the table and the discard controller are
// constructed with *pool, so MakePool has to come first.
class DeckAndBitaTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.MakePool();
        f.MakeTable();
        f.MakeDeckPileAndHand();
    }
    // Publishes new deck data and runs one frame, since observers get the value through the
    // main-thread dispatcher and not inside SetValue. Suits here count 0 hearts, 1 spades, 2
    // diamonds.
    void DeckIs(int count, std::string trump, int suit) {
        f.model.DeckData().SetValue(std::make_shared<match::DeckData>(
            count, std::move(trump), static_cast<match::CardSuit>(suit), std::nullopt));
        f.Frames(1);
    }
    engine::Sprite Sprite(const std::string& key) { return f.catalogue.FindSprite(key).value_or(engine::Sprite{}); }
    // Sprites can be cut from one texture, so the rect has to match as well.
    static bool Same(const engine::Sprite& a, const engine::Sprite& b) {
        return a.texture == b.texture && a.rect == b.rect;
    }
    GameplayFixture f;
};

TEST_F(DeckAndBitaTest, TheDeckShowsTheStackWithItsTrumpOrTheEmptyDeckWithTheTrumpSuit) {
    DeckIs(20, "QD", 2);
    EXPECT_TRUE(f.deckView->Deck()->ActiveSelf());
    EXPECT_FALSE(f.deckView->EmptyDeck()->ActiveSelf());
    EXPECT_TRUE(Same(f.deckView->TrumpCard()->GetSprite(), Sprite("Cards/QD")));
    EXPECT_TRUE(Same(f.deckView->TrumpIcon()->GetSprite(), Sprite("Icons/Trump/Diamonds")));
    // An empty trump code keeps the card picture; the suit icon follows the suit.
    DeckIs(1, "", 0);
    EXPECT_TRUE(Same(f.deckView->TrumpCard()->GetSprite(), Sprite("Cards/QD")));
    EXPECT_TRUE(Same(f.deckView->TrumpIcon()->GetSprite(), Sprite("Icons/Trump/Hearts")));
    EXPECT_TRUE(f.deckView->Deck()->ActiveSelf());
    // The last card drawn: the empty deck, and the trump picture is still set.
    DeckIs(0, "KS", 1);
    EXPECT_FALSE(f.deckView->Deck()->ActiveSelf());
    EXPECT_TRUE(f.deckView->EmptyDeck()->ActiveSelf());
    EXPECT_TRUE(Same(f.deckView->TrumpCard()->GetSprite(), Sprite("Cards/KS")));
    EXPECT_TRUE(Same(f.deckView->TrumpIcon()->GetSprite(), Sprite("Icons/Trump/Spades")));
}

TEST_F(DeckAndBitaTest, ATrumpSuitOutsideTheFourSuitsChangesNothing) {
    DeckIs(20, "QD", 2);
    // Set without DeckIs, because its frame would deliver the value; the Drain below does that
    // instead and hands the observer's exception to the counter. The count 0 and the code KS would
    // switch the deck and the picture if the data were applied even in part.
    f.model.DeckData().SetValue(std::make_shared<match::DeckData>(0, "KS", static_cast<match::CardSuit>(7), std::nullopt));
    int errors = 0;
    engine::MainThreadDispatcher::Main().Drain([&](std::exception_ptr) { ++errors; });
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Same(f.deckView->TrumpCard()->GetSprite(), Sprite("Cards/QD")));
    EXPECT_TRUE(f.deckView->Deck()->ActiveSelf());
}

TEST_F(DeckAndBitaTest, ABeatenTableIsGatheredFaceDownInTheMiddleThenShrinksIntoThePile) {
    f.model.CurrentPlayingUser().SetValue(GameplayFixture::Bot);
    f.model.TurnData().SetValue(f.TableOf({{"7S", "9S"}, {"7H", "KH"}, {"8D", "10D"}}));
    f.Frames(1);
    f.loop.RunFor(engine::Seconds(0.1)); // still flying in
    EXPECT_FALSE(f.bitaView->IsEnabled());
    f.model.RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "bita"}));
    f.Frames(1);
    const char* table[] = {"7S", "9S", "7H", "KH", "8D", "10D"};
    // One frame after the round end all six cards already hang under the pile's container, before
    // the gathering is over.
    ASSERT_EQ(f.bita->Container()->ChildCount(), 6u);
    EXPECT_TRUE(f.bitaView->IsEnabled());
    // Picks the moment between the two movements: the cards lie gathered and face down but have
    // not yet left for the pile.
    f.loop.RunFor(engine::Seconds(0.36));
    for (const char* code : table) {
        ICardView& card = f.Card(code);
        EXPECT_EQ(card.Transform().Parent(), f.bita->Container()) << code;
        EXPECT_LT(glm::length(card.Transform().Position()), 0.05f) << code << " gathered in the middle";
        EXPECT_TRUE(dynamic_cast<gameplay::CardView&>(card).Back()->IsFacingCamera()) << code;
    }
    f.Settle();
    // The pile is a screen element and the cards are in the world, so its position is converted
    // before the distances are taken.
    const glm::vec3 pile = gameplay::ScenePoint(f.bitaView->Position());
    EXPECT_GT(pile.x, 6.0f) << "the pile is at the screen's right";
    for (const char* code : table) {
        ICardView& card = f.Card(code);
        EXPECT_EQ(card.Placement(), CardPlacement::Bita) << code;
        EXPECT_NEAR(glm::distance(card.Transform().Position(), pile), 0.0f, 1e-3f) << code;
        EXPECT_EQ(card.Transform().LocalScale(), glm::vec3(0.0f)) << code;
    }
    // The pile stays shown after the pool has reset the cards, until the next discard looks again.
    f.pool->ResetAllCards();
    EXPECT_TRUE(f.bitaView->IsEnabled());
}

TEST_F(DeckAndBitaTest, ATakenTableIsLeftToItsTaker) {
    f.model.TurnData().SetValue(f.TableOf({{"7S", ""}}));
    f.Frames(1);
    // The discard pile acts on "bita" alone of the two outcomes tried here; after "collect" the
    // card stays on the table for the 1.5 s and the pile stays hidden.
    f.model.RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "collect"}));
    f.Settle();
    EXPECT_EQ(f.bita->Container()->ChildCount(), 0u);
    EXPECT_EQ(f.Card("7S").Placement(), CardPlacement::OnTable);
    EXPECT_FALSE(f.bitaView->IsEnabled());
}

} // namespace
} // namespace gameplay_test
