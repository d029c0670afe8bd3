// The card pool over the shipped deck data and card template: one view per card code and three swap slots,
// found by code, lent, and put back to rest.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/scenegraph/SpriteRenderer.h"
#include "gameplay/cards/DeckAsset.h"

#include <set>
#include <stdexcept>

namespace gameplay_test {
namespace {

using gameplay::CardType;

class CardPoolTest : public ::testing::Test {
protected:
    // A failed assertion inside MakePool returns from that helper only, but a fatal failure during
    // SetUp makes gtest skip the test body, so no test runs on a null pool.
    void SetUp() override { f.MakePool(); }
    GameplayFixture f;
};

TEST_F(CardPoolTest, MakesOneHiddenFaceDownViewPerCardOfTheDeckDataAndThreeSwapSlots) {
    const gameplay::DeckAsset* deck = f.pool->Deck();
    ASSERT_NE(deck, nullptr);
    std::set<std::string> codes;
    for (const auto& data : deck->GetAllData()) {
        codes.insert(data.cardCode);
    }
    ASSERT_EQ(codes.size(), 36u);
    std::set<std::string> names;
    for (ICardView* card : f.pool->Cards()) {
        names.insert(card->Name());
        EXPECT_EQ(card->CardType(), CardType::Regular);
        EXPECT_EQ(card->Placement(), CardPlacement::InDeck);
        EXPECT_FALSE(card->RootNode().ActiveSelf()) << card->Name();
        auto& view = dynamic_cast<gameplay::CardView&>(*card);
        EXPECT_TRUE(view.Back()->Enabled());
        EXPECT_TRUE(view.Face()->GetSprite().IsValid()) << card->Name() << " has no face";
        EXPECT_FALSE(card->IsColliderEnabled());
    }
    EXPECT_EQ(names, codes);
    ASSERT_EQ(f.pool->PlaceholderCards().size(), 3u);
    for (ICardView* slot : f.pool->PlaceholderCards()) {
        EXPECT_EQ(slot->Name(), "placeholder");
        EXPECT_EQ(slot->CardType(), CardType::Placeholder);
        EXPECT_FALSE(dynamic_cast<gameplay::CardView&>(*slot).Back()->Enabled());
        EXPECT_EQ(slot->Transform().LocalScale(), glm::vec3(0.5f, 0.5f, 1.0f));
        EXPECT_FALSE(slot->RootNode().ActiveSelf());
    }
}

TEST_F(CardPoolTest, FindsCardsByTheirExactCodeAndNamesTheCodeItCannotFind) {
    EXPECT_EQ(f.pool->GetCardWithCode("10D").Name(), "10D");
    // Lookup is case-sensitive, and the swap slots, though named "placeholder", are not reached by
    // it.
    for (const char* unknown : {"10d", "XX", "", "placeholder"}) {
        try {
            f.pool->GetCardWithCode(unknown);
            // ADD_FAILURE does not leave the loop, so one code wrongly found still lets the others
            // be tried; an exception of another type would escape and fail the test.
            ADD_FAILURE() << "found " << unknown;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("There is no Card with Code -> ") + unknown);
        }
    }
    const auto beaten = f.pool->GetPairForTurnData({"7S", "9S"});
    EXPECT_EQ(beaten.attackCard->Name(), "7S");
    ASSERT_NE(beaten.defenceCard, nullptr);
    EXPECT_EQ(beaten.defenceCard->Name(), "9S");
    // An empty defence code means the attack card is not beaten, so it gives a null pointer where
    // GetCardWithCode would throw.
    EXPECT_EQ(f.pool->GetPairForTurnData({"7S", ""}).defenceCard, nullptr);
}

TEST_F(CardPoolTest, LendsEachSwapSlotOnceUntilItIsHiddenAndAfterAResetTheFirstAgain) {
    const auto& slots = f.pool->PlaceholderCards();
    for (ICardView* expected : slots) {
        ICardView& lent = f.pool->GetPlaceholderCard();
        EXPECT_EQ(&lent, expected);
        lent.Show();
    }
    // The inner catch checks the message and rethrows, because EXPECT_THROW swallows the exception
    // and checks its type alone.
    EXPECT_THROW(
        {
            try {
                f.pool->GetPlaceholderCard();
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "There are no free placeholder cards");
                throw;
            }
        },
        std::logic_error);
    // Only the middle slot is freed while the first and third stay shown, so the pool must look
    // for a free slot rather than count on from the last one lent.
    slots[1]->Hide();
    EXPECT_EQ(&f.pool->GetPlaceholderCard(), slots[1]);
    f.pool->ResetAllCards();
    EXPECT_EQ(&f.pool->GetPlaceholderCard(), slots[0]);
}

TEST_F(CardPoolTest, ResetAllCardsPutsEveryViewBackToRestWhereverItWas) {
    f.MakeTable();
    f.MakeDeckPileAndHand();
    // Puts cards in the hand and on the table and highlights a target, so that the reset has
    // parents, scales, colours and sides to undo. The 3 + 2 frames here come to 5 x 0.0625 =
    // 0.3125 s.
    f.model.CardData().SetValue(std::make_shared<match::UserCardData>(
        std::vector<std::string>{"6H", "7H", "8H"}, std::nullopt));
    f.model.CurrentPlayingUser().SetValue("b-2");
    f.model.TurnData().SetValue(f.TableOf({{"9S", "JS"}, {"9C", ""}}));
    f.model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(
        std::vector<match::ValidCardData>{{true, "9H", std::nullopt}}));
    f.Frames(3);
    f.table->HighlightTargetCards({"9C"}, true);
    f.Frames(2);

    f.pool->ResetAllCards();
    f.hand->Dispose();
    // Runs 1.5 s on after the reset, so a movement that had survived it would show as a wrong
    // place, scale or angle below.
    f.Settle();
    std::vector<ICardView*> all = f.pool->Cards();
    all.insert(all.end(), f.pool->PlaceholderCards().begin(), f.pool->PlaceholderCards().end());
    ASSERT_EQ(all.size(), 39u);
    for (ICardView* card : all) {
        SCOPED_TRACE(card->Name());
        EXPECT_EQ(card->Placement(), CardPlacement::InDeck);
        EXPECT_FALSE(card->RootNode().ActiveSelf());
        EXPECT_EQ(card->Transform().Parent(), f.pool->Container());
        EXPECT_EQ(card->Transform().LocalScale(), glm::vec3(0.0f));
        EXPECT_FALSE(card->IsColliderEnabled());
        EXPECT_EQ(dynamic_cast<gameplay::CardView&>(*card).Face()->GetColor(), engine::Color::White());
        // The dot product with the identity is the cosine of half the angle turned, so 1e-5 allows
        // about half a degree.
        EXPECT_NEAR(glm::dot(card->Transform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
    }
}

// Reads small deck texts against a sprite library whose sprites are told apart by width: SetUp
// gives each the length of its key, so "f/6H" is 4 wide and "f/6H-copy" 9, and Tag reads that
// number back.
class DeckAssetTest : public ::testing::Test {
protected:
    engine::SpriteLibrary sprites;
    void SetUp() override {
        for (const char* key : {"f/6H", "f/6H-copy", "f/7S", "ph", "i/h", "i/s", "i/d", "i/c"}) {
            engine::Sprite sprite;
            sprite.texture = std::make_shared<assets_test::HeaderTexture>(glm::ivec2(1));
            sprite.rect = {0, 0, static_cast<float>(std::string(key).size()), 1};
            sprites.Add(key, sprite);
        }
    }
    static float Tag(const engine::Sprite& sprite) { return sprite.rect.z; }
};

TEST_F(DeckAssetTest, ReadsTheSuitListsInOrderAndFindsTheEarlierOfTwoEntriesWithOneCode) {
    // The text puts clubs first, but the result must run hearts, spades, clubs, so the order is
    // the reader's own. The missing diamonds list counts as empty.
    auto read = gameplay::DeckAsset::Read(R"({
        "clubsCardDatas": [{"cardCode": "6H", "cardSprite": "f/6H-copy"}],
        "heartsCardDatas": [{"cardCode": "6H", "cardSprite": "f/6H"}, {"cardCode": "QH", "cardSprite": "missing"}],
        "spadesCardDatas": [{"cardCode": "7S", "cardSprite": "f/7S"}],
        "_cardPlaceholderSprite": "ph", "_heartIconSprite": "i/h", "_spadesIconSprite": "i/s",
        "_diamondsIconSprite": "i/d", "_clubsIconSprite": "i/c"})",
                                          sprites);
    ASSERT_TRUE(read.value) << read.error;
    const auto all = read.value->GetAllData();
    std::vector<std::string> codes;
    for (const auto& data : all) {
        codes.push_back(data.cardCode);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"6H", "QH", "7S", "6H"}));
    EXPECT_EQ(Tag(read.value->GetCardSprite("6H")), 4.0f);
    // QH is in the deck but its sprite key is unknown, AS is not in the deck; both give an invalid
    // sprite and neither throws.
    EXPECT_FALSE(read.value->GetCardSprite("QH").IsValid());
    EXPECT_FALSE(read.value->GetCardSprite("AS").IsValid());
    EXPECT_EQ(Tag(read.value->CardPlaceholderSprite()), 2.0f);
    EXPECT_EQ(Tag(read.value->GetTrumpIconBySuit(match::CardSuit::Clubs)), 3.0f);
    EXPECT_THROW(read.value->GetTrumpIconBySuit(static_cast<match::CardSuit>(4)), std::out_of_range);
    EXPECT_THROW(read.value->GetTrumpIconBySuit(static_cast<match::CardSuit>(-1)), std::out_of_range);
}

TEST_F(DeckAssetTest, RefusesTextThatIsNotADeck) {
    // One text for each level: nothing at all, a root that is no object, a list that is no array,
    // an entry that is no object and a code that is no string.
    for (const char* text : {"", "[]", "{\"heartsCardDatas\": 3}", "{\"heartsCardDatas\": [1]}",
                             "{\"spadesCardDatas\": [{\"cardCode\": 6}]}"}) {
        auto read = gameplay::DeckAsset::Read(text, sprites);
        EXPECT_EQ(read.value, nullptr) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

} // namespace
} // namespace gameplay_test
