/*
 * Checks the offers request and the rate-us pop-up it can open. A test asks OffersService for an
 * offer, answers getOffers, and then works the stars through taps or drags. Rate sends the lit
 * stars plus one to the server, and the answer decides whether the pop-up closes and the store
 * review is requested. Skip closes the pop-up without sending anything.
 */
#include "economy/offers/OffersModel.h"
#include "economy/offers/OffersService.h"
#include "economy/rateus/RateUsPopup.h"
#include "economy/rateus/RateUsPopupController.h"
#include "engine/canvas/Image.h"
#include "unit/economy/EconomyLobbyFixture.h"

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

class Offers_ : public EconomyLobbyFixture {
protected:
    // The offers check as the lobby's start makes it, answered with an offer of `type`.
    void Offer(int type) {
        // The ASSERT below needs a function that returns void, and when it fails it leaves only
        // this helper, not the test that called it. The final second lets the pop-up open and its
        // default stars light up.
        sceneContext.Resolve<OffersService>().CheckForOffers();
        RunFrames(1);
        ASSERT_TRUE(AnswerLast("getOffers",
                               R"({"type":)" + std::to_string(type) + R"(,"force":false,"version":""})"));
        RunFor(1.0);
    }
    // Reads through the node unchecked, so it may be called only while the pop-up is in the scene.
    RateUsPopup& Popup() { return *Find(ViewType::Popup, "RateUsPopup")->GetComponent<RateUsPopup>(); }
    // One character per star from left to right: four lit and the fifth dark reads "****.".
    std::string Stars() {
        std::string lit;
        for (RateUsStarButton* star : Popup().Stars()) {
            lit += star->State() == SelectableState::Selected ? '*' : '.';
        }
        return lit;
    }
    // The index counts from 0, so 4 is the fifth star.
    void TapStar(int index) { Tap(ViewType::Popup, "RateUsPopup/Panel/Stars/Star" + std::to_string(index)); }
    std::vector<int> RatingsSent() {
        std::vector<int> out;
        for (const auto& body : Requests("rateUs")) {
            // A body without a state shows as -1, which no expected rating equals.
            out.push_back(body.value("state", -1));
        }
        return out;
    }
};

TEST_F(Offers_, OnlyARateUsOfferOpensAPopUpAndEveryOfferIsCleared) {
    struct Case {
        int type;
        bool opensRateUs;
    };
    OpenLobby();
    // Type 1 alone opens the pop-up. The offer in the model must be null after each type, 9
    // included, so no offer is left over for the next pass.
    for (const Case& c :
         {Case{1, true}, Case{0, false}, Case{2, false}, Case{3, false}, Case{4, false}, Case{9, false}}) {
        SCOPED_TRACE(c.type);
        Offer(c.type);
        EXPECT_EQ(IsShown(ViewType::Popup, "RateUsPopup"), c.opensRateUs);
        EXPECT_EQ(sceneContext.Resolve<OffersModel>().Offer().Value(), nullptr);
        if (c.opensRateUs) {
            Tap(ViewType::Popup, "RateUsPopup/Panel/Skip");
            RunFor(1.0);
            EXPECT_FALSE(IsShown(ViewType::Popup, "RateUsPopup"));
        }
    }
    EXPECT_TRUE(RatingsSent().empty()) << "skip sends nothing";
}

TEST_F(Offers_, TheOffersCheckTellsTheServerWhereThePlayerCameFrom) {
    struct Case {
        const char* previousScene;
        const char* action;
    };
    OpenLobby();
    // Set once and expected in each request, whatever the previous scene was.
    inGame.SetGameResult("win");
    // Loading and Gameplay have actions of their own; another scene or an empty name falls back to
    // "default".
    for (const Case& c : {Case{"Loading", "afterLaunch"}, Case{"Gameplay", "afterGame"},
                          Case{"Lobby", "default"}, Case{"", "default"}}) {
        SCOPED_TRACE(c.previousScene);
        inGame.SetPreviousScene(c.previousScene);
        sceneContext.Resolve<OffersService>().CheckForOffers();
        const auto body = Requests("getOffers").back();
        EXPECT_EQ(body.value("action", ""), c.action);
        EXPECT_EQ(body.value("screen", ""), "lobby");
        EXPECT_EQ(body.value("type", ""), "offer");
        EXPECT_EQ(body.value("result", ""), "win");
        EXPECT_EQ(body.value("userId", ""), USER);
        EXPECT_FALSE(body.value("version", "").empty());
    }
}

TEST_F(Offers_, ThePopUpOpensWithItsFirstFourStarsLightingUpOneByOne) {
    OpenLobby();
    // Does not go through Offer, whose one-second wait would pass over the lighting of the stars.
    sceneContext.Resolve<OffersService>().CheckForOffers();
    RunFrames(1);
    ASSERT_TRUE(AnswerLast("getOffers", R"({"type":1,"force":false,"version":""})"));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        // Shown is tested first because Stars reads through the pop-up. A state is stored only
        // when it differs from the last one, so 60 frames shrink to the five steps expected below.
        if (IsShown(ViewType::Popup, "RateUsPopup") && (seen.empty() || seen.back() != Stars())) {
            seen.push_back(Stars());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".....", "*....", "**...", "***..", "****."}));
    EXPECT_TRUE(Popup().IsRateButtonInteractable());
}

TEST_F(Offers_, TheRatingSentIsTheStarsShownPlusOne) {
    struct Case {
        const char* what;
        std::vector<int> taps; // stars tapped, in order
        const char* shown;
        int sent;
    };
    // Tapping a lit star puts out that star and those to its right: star 1 tapped on "****."
    // leaves "*....", sent as 2. Tapping a dark star lights everything up to it: after star 2
    // leaves "**...", star 4 gives "*****", sent as 6.
    const Case cases[] = {
        {"the four default stars", {}, "****.", 5},
        {"a fifth star", {4}, "*****", 6},
        {"the second star tapped off: one left", {1}, "*....", 2},
        {"the first star tapped off: none left", {0}, ".....", 1},
        {"the third star tapped off, then the fifth on", {2, 4}, "*****", 6},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer(1);
        for (int star : c.taps) {
            TapStar(star);
        }
        EXPECT_EQ(Stars(), c.shown);
        Tap(ViewType::Popup, "RateUsPopup/Panel/Rate");
        ASSERT_FALSE(RatingsSent().empty());
        EXPECT_EQ(RatingsSent().back(), c.sent);
        EXPECT_FALSE(Popup().IsRateButtonInteractable()) << "no second rating while the first is on its way";
        ASSERT_TRUE(AnswerLast("rateUs", R"({"status":true})"));
        RunFor(1.0);
        EXPECT_FALSE(IsShown(ViewType::Popup, "RateUsPopup"));
    }
    // The store review was asked for after the ratings of four stars or more.
    EXPECT_EQ(storeReview.RequestCount(), 3);
}

TEST_F(Offers_, DraggingAcrossTheStarsLightsThemToTheRightAndDarkensThemToTheLeft) {
    OpenLobby();
    Offer(1);
    ASSERT_EQ(Stars(), "****.");
    // Star3 is the fourth star, the last one lit by default. The points are read through
    // unchecked, so the pop-up has to be on screen.
    const glm::vec2 star3 = *backend.ScreenPointOf(*Find(ViewType::Popup, "RateUsPopup/Panel/Stars/Star3"));
    const glm::vec2 star4 = *backend.ScreenPointOf(*Find(ViewType::Popup, "RateUsPopup/Panel/Stars/Star4"));
    const glm::vec2 star0 = *backend.ScreenPointOf(*Find(ViewType::Popup, "RateUsPopup/Panel/Stars/Star0"));
    // Held down on the fourth star and moved to the right off the fifth: all five are lit.
    backend.InjectPointerDown(star3);
    RunFrames(1);
    backend.InjectPointerMove(star4);
    RunFrames(1);
    backend.InjectPointerMove(star4 + glm::vec2(200.0f, 0.0f));
    RunFrames(1);
    EXPECT_EQ(Stars(), "*****");
    // Back to the left over every star and off the first: none is left.
    for (float x = star4.x + 200.0f; x > star0.x - 200.0f; x -= 30.0f) {
        // Moves 30 units at a time with a frame after each, so the pointer passes over the stars
        // one by one instead of jumping across them.
        backend.InjectPointerMove({x, star0.y});
        RunFrames(1);
    }
    backend.InjectPointerUp({star0.x - 200.0f, star0.y});
    RunFrames(2);
    EXPECT_EQ(Stars(), ".....");
    Tap(ViewType::Popup, "RateUsPopup/Panel/Rate");
    // With no star lit Rate still works, and the rating sent is 0 + 1.
    EXPECT_EQ(RatingsSent(), std::vector<int>{1});
}

TEST_F(Offers_, ARefusedOrFailedRatingLeavesThePopUpOpenWithOnlySkipUsable) {
    struct Case {
        const char* what;
        int status;
        const char* body;
    };
    OpenLobby();
    // A reply of status 200 is not enough: the first case says false and the last has no body, and
    // both count as not accepted.
    for (const Case& c : {Case{"refused", 200, R"({"status":false})"}, Case{"failed", 500, ""},
                          Case{"an empty answer", 200, ""}}) {
        SCOPED_TRACE(c.what);
        Offer(1);
        Tap(ViewType::Popup, "RateUsPopup/Panel/Rate");
        ASSERT_TRUE(AnswerLast("rateUs", c.body, c.status));
        RunFor(1.0);
        EXPECT_TRUE(IsShown(ViewType::Popup, "RateUsPopup"));
        EXPECT_FALSE(Popup().IsRateButtonInteractable());
        // The second press on Rate must send nothing, so the count taken here has to stay the
        // same.
        const std::size_t sent = RatingsSent().size();
        Tap(ViewType::Popup, "RateUsPopup/Panel/Rate");
        EXPECT_EQ(RatingsSent().size(), sent);
        // Skip still works after the failure, and closing the pop-up makes way for the next case's
        // offer.
        Tap(ViewType::Popup, "RateUsPopup/Panel/Skip");
        RunFor(1.0);
        EXPECT_FALSE(IsShown(ViewType::Popup, "RateUsPopup"));
    }
    // Four stars were sent each time, which would ask for a review had the server accepted the
    // rating.
    EXPECT_EQ(storeReview.RequestCount(), 0);
}

} // namespace
} // namespace cardroom::economy::test
