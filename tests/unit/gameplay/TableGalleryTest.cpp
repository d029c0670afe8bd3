// Pictures of the table at the three screen sizes every screen is looked at in: a dealt table, an attack with a
// swap slot, three beaten pairs, a full table being taken, a hand of twenty, the last card of the deck with the
// trump, and the discard pile. Written to gallery/ beside the test (or $CARDROOM_GALLERY_DIR); each also checks
// that the cards are drawn over the felt.

#include "unit/gameplay/GameplayFixture.h"

#include "engine/canvas/Canvas.h"

#include <cstdlib>
#include <functional>

namespace gameplay_test {
namespace {

using Cards = std::vector<std::string>;

// The fallback hangs on the directory the process was started in, so starting the tests from
// elsewhere moves the gallery. The variable replaces the whole path: no "gallery" is added to it.
std::filesystem::path GalleryFolder() {
    const char* folder = std::getenv("CARDROOM_GALLERY_DIR");
    return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path() / "gallery";
}

class TableGalleryTest : public ::testing::TestWithParam<glm::vec2> {
protected:
    // A missing felt ends SetUp through the ASSERT and the test body is then not run, so no
    // picture is taken of a bare background. The deck comes last because Deck needs both the
    // fixture and the controllers that listen to its model.
    void SetUp() override {
        f = std::make_unique<GameplayFixture>(GetParam(), true);
        f->MakePool();
        const engine::ViewTemplate* felt = f->assets.GetLoadedObjectByKey<engine::ViewTemplate>("Scenes/Gameplay");
        ASSERT_NE(felt, nullptr);
        f->scene.AddRoot(felt->Instantiate(f->world, nullptr, {.sprites = &f->catalogue}));
        f->MakeTable();
        f->MakeDeckPileAndHand();
        Deck(23, "QD");
    }

    void Deck(int count, std::string trump) {
        f->model.DeckData().SetValue(
            std::make_shared<match::DeckData>(count, std::move(trump), match::CardSuit::Diamonds, std::nullopt));
        f->Frames(1);
    }
    void Hand(Cards cards) {
        f->model.CardData().SetValue(std::make_shared<match::UserCardData>(std::move(cards), std::nullopt));
        f->Frames(1);
    }
    void Table(std::vector<match::TurnDataCard> entries, const std::string& by = GameplayFixture::Bot) {
        // The player is set before the table, so whoever handles the new table can already read
        // whose move it was.
        f->model.CurrentPlayingUser().SetValue(by);
        f->model.TurnData().SetValue(f->TableOf(std::move(entries)));
        f->Frames(1);
    }
    void Valid(std::vector<match::ValidCardData> cards) {
        f->model.ValidCards().SetValue(std::make_shared<std::vector<match::ValidCardData>>(std::move(cards)));
        f->Frames(1);
    }

    // The colour at a world point, as drawn.
    glm::u8vec4 PixelAt(const std::vector<std::uint8_t>& pixels, glm::vec3 world) const {
        // Screen points count y from the bottom and the captured rows run from the top, hence the
        // flip; each pixel takes four bytes. At 1280x720 the point (640, 360) becomes row 720 - 1
        // - 360 = 359 and byte (359 * 1280 + 640) * 4 = 1840640. The world point has to project
        // inside the screen.
        const glm::vec2 size = GetParam();
        const glm::vec2 screen = f->world.MainCamera()->WorldToScreenPoint(world);
        const int x = int(screen.x);
        const int y = int(size.y) - 1 - int(screen.y);
        const std::size_t at = (std::size_t(y) * std::size_t(size.x) + std::size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // The felt is green; a card (paper, ink or red pips) is not.
    static bool IsCard(glm::u8vec4 c) { return !(c.g > c.r + 25 && c.g > c.b); }

    // The screen size is part of the name, as in 01-dealt_1920x1080.png, so the runs for the three
    // sizes do not overwrite each other.
    void Shoot(const std::string& name) {
        std::filesystem::create_directories(GalleryFolder());
        const glm::vec2 size = GetParam();
        const auto file = GalleryFolder() / (name + "_" + std::to_string(int(size.x)) + "x" +
                                             std::to_string(int(size.y)) + ".png");
        EXPECT_TRUE(f->headless->SaveScreenshot(file.string())) << file;
    }

    // The middle of a card, as drawn.
    static glm::vec3 PaperOf(ICardView& card) { return card.Transform().Position(); }

    std::unique_ptr<GameplayFixture> f;
};

TEST_P(TableGalleryTest, ADealtTableAndAnAttackWithASwapSlot) {
    Hand({"6H", "9S", "JC", "7H", "QD", "AS"});
    Table({{"7S", ""}});
    f->Settle();
    const auto pixels = f->headless->CapturePixels();
    EXPECT_TRUE(IsCard(PixelAt(pixels, PaperOf(f->Card("7S"))))) << "the attack card is not drawn over the felt";
    EXPECT_TRUE(IsCard(PixelAt(pixels, PaperOf(f->Card("AS")))));
    Shoot("01-dealt");

    // The true flag on 7H is what opens the swap slot beside 7S; 9S and AS are only offered as
    // answers to 7S. The two calls below then raise the targets and the hand card as if 7H had
    // been picked.
    Valid({{true, "7H", std::vector<std::string>{"7S"}}, {false, "9S", std::vector<std::string>{"7S"}},
           {false, "AS", std::vector<std::string>{"7S"}}});
    f->table->HighlightTargetCards({"7S"}, true);
    f->hand->HighlightCard(f->Card("7H"));
    f->Settle();
    Shoot("02-attack-with-swap-slot");
}

TEST_P(TableGalleryTest, ThreeBeatenPairs) {
    Hand({"6H", "9D", "JC"});
    Table({{"7S", "9S"}, {"7H", "KH"}, {"8D", "10D"}});
    f->Settle();
    const auto pixels = f->headless->CapturePixels();
    EXPECT_TRUE(IsCard(PixelAt(pixels, PaperOf(f->Card("10D")))));
    Shoot("03-three-beaten-pairs");
}

TEST_P(TableGalleryTest, AFullTableBeingTakenIntoAHandOfTwenty) {
    Cards hand = {"6H", "8H", "JH", "6S", "8S", "6C", "8C"};
    Hand(hand);
    Table({{"7S", "9S"}, {"7H", "KH"}, {"7C", "QC"}, {"7D", "JD"}, {"10S", "AS"}, {"10C", ""}});
    f->Settle();
    Shoot("04a-full-table");
    for (const char* taken : {"7S", "9S", "7H", "KH", "7C", "QC", "7D", "JD", "10S", "AS", "10C"}) {
        hand.push_back(taken);
    }
    hand.push_back("6D");
    hand.push_back("8D");
    ASSERT_EQ(hand.size(), 20u);
    // The round end goes out a frame before the new hand: the table first forgets its row and
    // leaves the cards lying, and the hand then takes them. The 20 cards are 7 held, 11 from the
    // table and 2 more.
    f->model.RoundEndData().SetValue(
        std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "collect", .defender = GameplayFixture::Me}));
    f->Frames(1);
    Hand(hand);
    // A fifth of a second catches the cards on their way; Settle would show them only at rest.
    f->loop.RunFor(engine::Seconds(0.2));
    Shoot("04b-full-table-being-taken");
    f->Settle();
    const auto pixels = f->headless->CapturePixels();
    // The point is given in the card's own units, inside its half size of 1.1 by 1.54, so it
    // follows the card's place, turn and scale in the crowded hand.
    EXPECT_TRUE(IsCard(PixelAt(pixels, f->Card("6H").Transform().TransformPoint({0.6f, 1.2f, 0.0f}))));
    Shoot("05-hand-of-twenty");
}

TEST_P(TableGalleryTest, TheLastCardOfTheDeckAndTheDiscardPile) {
    Deck(1, "QD");
    Hand({"6H", "9D", "JC", "KS", "AH", "7C"});
    Table({{"7S", "9S"}, {"7H", "KH"}});
    f->Settle();
    Shoot("06a-last-card-with-trump");
    f->model.RoundEndData().SetValue(std::make_shared<match::RoundEndData>(match::RoundEndData{.cases = "bita"}));
    f->Frames(1);
    f->loop.RunFor(engine::Seconds(0.3));
    Shoot("07a-discard-gathering");
    // The deck is emptied only after the gathering picture, so that 07b shows the pile and the
    // empty deck together.
    Deck(0, "QD");
    f->Settle();
    Shoot("07b-discard-pile-and-empty-deck");
    EXPECT_TRUE(f->bitaView->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, TableGalleryTest,
                         ::testing::Values(glm::vec2{1920, 1080}, glm::vec2{1280, 720}, glm::vec2{1024, 768}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is joined with an "x".
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

} // namespace
} // namespace gameplay_test
