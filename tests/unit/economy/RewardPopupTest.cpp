/*
 * Runs reward pop-ups in the lobby scene, from the grant through the tap on the claim button to
 * the new balance in the HUD. A test queues prizes in Grants and opens a GrantPopupController,
 * which shows the front entry, claims it, closes the pop-up and removes the entry on release.
 * Queue and controller share one Grants object, so the test can count releases. Timings are built
 * from D and d: one prize takes D + d = 1.785 s, and the added seconds leave room for windows to
 * open and close.
 */
#include "economy/EconomyComponents.h"
#include "economy/rewards/BaseRewardPopupController.h"
#include "economy/rewards/ParticlesAnimator.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Camera.h"
#include "lobby/hud/HudController.h"
#include "shell/CommonAnimationParameters.h"
#include "ui/ViewFactory.h"
#include "unit/lobby/LobbyScreensFixture.h"

#include <deque>

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

constexpr float D = 1.75f;
constexpr float d = 0.02f * D;

// The grants waiting for their pop-up, first in front.
struct Grants {
    std::deque<std::vector<net::Prize>> waiting;
    int released = 0;
};

// A reward pop-up of the grants in order: shows the first, closes after its claim, forgets it on release.
class GrantPopupController final : public BaseRewardPopupController {
public:
    // The types stand in the same order as the constructor's parameters below; change the two
    // together.
    CARDROOM_INJECT(session::IProfileModel&, ui::IWindowManager&, ParticlesAnimator&,
                    const shell::CommonAnimationParameters&, ui::IUiCamera&, Grants&);
    GrantPopupController(session::IProfileModel& profile, ui::IWindowManager& windows, ParticlesAnimator& particles,
                         const shell::CommonAnimationParameters& parameters, ui::IUiCamera& camera, Grants& grants)
        : BaseRewardPopupController(profile, windows, particles, parameters, camera), _grants(grants) {}

protected:
    void OnInitialize() override {
        BaseRewardPopupController::OnInitialize();
        // The front grant is read but stays in the queue until OnRelease, so it is still there
        // while the pop-up is open. With an empty queue the pop-up shows no prizes.
        ShowPrizes(_grants.waiting.empty() ? std::vector<net::Prize>{} : _grants.waiting.front());
    }
    void OnClaim() override {
        // Closing waits for the claim's completion callback, so the pop-up stays up while the
        // particles fly. The close in turn leads to OnRelease, which makes the next grant the
        // front one.
        ClaimPrizes([this] { _windowManager.Close(ViewType::Popup); });
    }
    void OnRelease() override {
        BaseRewardPopupController::OnRelease();
        // Calling pop_front on an empty deque is undefined behaviour, and OnInitialize allows a
        // pop-up without a grant. The release is counted in both cases.
        if (!_grants.waiting.empty()) {
            _grants.waiting.pop_front();
        }
        ++_grants.released;
    }

private:
    Grants& _grants;
};

class RewardPopup_ : public lobby::test::LobbyScreensFixture {
protected:
    // The bindings come before Begin, and the HUD is opened last because its counters are where
    // the particles land. The lobby begins with 1000 gold and 100 silver.
    void OpenLobby() {
        app.Bind<shell::CommonAnimationParameters>().FromInstance(std::make_shared<shell::CommonAnimationParameters>(D));
        BindParticlesAnimator(app);
        sceneContext.Bind<Grants>().FromInstance(grants);
        Begin(3, 1000, 100);
        auto& factory = sceneContext.Resolve<ui::ViewFactory>();
        // The existing view paths are copied and one is added, so the other controllers keep their
        // views while the test's controller gets the RewardPopup view. This has to happen before
        // Grant opens the first pop-up.
        auto paths = factory.Configuration().ViewPathByType();
        paths[ui::ControllerTypeKey<GrantPopupController>()] = "RewardPopup";
        const_cast<ui::ViewConfiguration&>(factory.Configuration()).Replace(paths);
        Open<lobby::HudController>();
    }
    void Grant(std::vector<net::Prize> prizes) {
        // The prizes are queued before the window is opened, because the controller reads the
        // front of the queue when it initializes.
        grants.waiting.push_back(std::move(prizes));
        windows->Open<GrantPopupController>();
    }
    std::string HudText(const char* currency) {
        engine::Node* node = Find(ViewType::Hud, std::string("Hud/Bar/") + currency + "/Amount");
        // A missing node gives "?", which matches no expected amount, so the comparison fails with
        // a readable value instead of dereferencing null.
        return node != nullptr ? node->GetComponent<engine::Text>()->GetText() : "?";
    }
    bool RewardShown(const char* name) { return IsShown(ViewType::Popup, std::string("RewardPopup/Rewards/") + name); }
    std::string RewardText(const char* name) {
        engine::Node* node = Find(ViewType::Popup, std::string("RewardPopup/Rewards/") + name + "/Value");
        return node != nullptr ? node->GetComponent<engine::Text>()->GetText() : "?";
    }
    ParticlesAnimator& Particles() { return app.Resolve<ParticlesAnimator>(); }
    int FlyingParticles(std::size_t currency) {
        int flying = 0;
        for (const auto& particle : Particles().Particles(currency)) {
            // A particle is active just between its start and its landing, so the active ones are
            // those in flight.
            flying += particle->Transform().ActiveSelf() ? 1 : 0;
        }
        return flying;
    }
    // The screen point of a node's rectangle's centre.
    static glm::vec2 ScreenCentre(engine::Node& node) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot
        // sits.
        const auto corners = engine::RectTransform::Of(node).WorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    Grants grants;
};

TEST_F(RewardPopup_, TwoGrantsInARowAreShownAndClaimedOneAfterTheOther) {
    OpenLobby();
    Grant({{"gold", 300}, {"xp", 40}});
    // This grant is opened while the first pop-up is still pending and has to wait for it. Of its
    // four prizes only the silver gets a view: diamond is unknown, the crystal amount is negative
    // and the gold amount is zero.
    Grant({{"silver", 25}, {"diamond", 5}, {"crystal", -3}, {"gold", 0}});
    RunFor(3.0);
    ASSERT_TRUE(IsShown(ViewType::Popup, "RewardPopup"));
    struct Shown {
        const char* reward;
        bool shown;
        const char* text;
    };
    for (const Shown& s : {Shown{"Gold", true, "300"}, Shown{"Xp", true, "40"}, Shown{"Silver", false, ""},
                           Shown{"Crystal", false, ""}}) {
        SCOPED_TRACE(s.reward);
        EXPECT_EQ(RewardShown(s.reward), s.shown);
        if (s.shown) {
            EXPECT_EQ(RewardText(s.reward), s.text);
        }
    }
    Tap(ViewType::Popup, "RewardPopup/Claim");
    Tap(ViewType::Popup, "RewardPopup/Claim");  // a second press while the claim runs changes nothing
    RunFor(D / 2);
    EXPECT_GT(profile.Gold().Value(), 1000);
    EXPECT_LT(profile.Gold().Value(), 1300);
    EXPECT_GT(FlyingParticles(0), 0) << "the gold flies while its counter rises";
    EXPECT_EQ(grants.released, 0);
    // Two prizes take 2 x 1.785 = 3.57 s; the further 2.5 s cover the closing of this pop-up and
    // the opening of the next.
    RunFor(2 * (D + d) + 2.5);
    EXPECT_EQ(profile.Gold().Value(), 1300);
    // Experience starts at 50 here, so 40 more makes 90. A claim run twice by the second press
    // would have given 130.
    EXPECT_EQ(profile.Xp().Value(), 90);
    EXPECT_EQ(grants.released, 1);

    // The second grant: only what can be shown of it, and a zero prize has no view.
    ASSERT_TRUE(IsShown(ViewType::Popup, "RewardPopup"));
    for (const Shown& s : {Shown{"Silver", true, "25"}, Shown{"Gold", false, ""}, Shown{"Crystal", false, ""},
                           Shown{"Xp", false, ""}}) {
        SCOPED_TRACE(s.reward);
        EXPECT_EQ(RewardShown(s.reward), s.shown);
        if (s.shown) {
            EXPECT_EQ(RewardText(s.reward), s.text);
        }
    }
    Tap(ViewType::Popup, "RewardPopup/Claim");
    RunFor(D + d + 2.5);
    EXPECT_EQ(profile.Silver().Value(), 125);
    EXPECT_EQ(profile.Crystal().Value(), 7) << "nothing reaches the HUD that cannot be shown";
    EXPECT_EQ(profile.Gold().Value(), 1300);
    EXPECT_EQ(grants.released, 2);
    EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup"));
}

TEST_F(RewardPopup_, ParticlesLandOnTheirCounterWhichEndsOnTheNewBalance) {
    OpenLobby();
    struct Case {
        net::Prize prize;
        std::size_t currency;
        const char* counter;  // "": the experience bar
        const char* shown;
    };
    // The cases share one profile and build on each other: gold goes 1000, 1001, 3501, so their
    // order matters. Crystals start at 7 and experience at 50. The HUD separates thousands with a
    // space.
    const Case cases[] = {
        {{"gold", 1}, 0, "Gold", "1 001"},
        {{"gold", 2500}, 0, "Gold", "3 501"},
        {{"silver", 25}, 1, "Silver", "125"},
        {{"crystal", 3}, 2, "Crystal", "10"},
        {{"xp", 30}, 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prize.ToString());
        Grant({c.prize});
        RunFor(3.0);
        Tap(ViewType::Popup, "RewardPopup/Claim");
        // This stops 0.1 s before the last particle is due at 1.785 s, and the 0.3 s below carries
        // the claim past that landing.
        RunFor(D + d - 0.1);
        EXPECT_GT(FlyingParticles(c.currency), 0) << "the last particles are still on their way";
        RunFor(0.3);
        EXPECT_EQ(FlyingParticles(c.currency), 0);
        // Experience has no amount text or icon to compare, so its case checks the flight here and
        // the balance of 50 + 30 = 80 after the loop.
        if (*c.counter != 0) {
            EXPECT_EQ(HudText(c.counter), c.shown);
            engine::Node* icon = Find(ViewType::Hud, std::string("Hud/Bar/") + c.counter + "/Icon");
            ASSERT_NE(icon, nullptr);
            const glm::vec2 target = ScreenCentre(*icon);
            // The last particle is hidden by now but remains where it landed, so its centre can be
            // compared with the icon's.
            const glm::vec2 landed = ScreenCentre(Particles().Particles(c.currency).back()->Transform());
            EXPECT_NEAR(landed.x, target.x, 1.0f);
            EXPECT_NEAR(landed.y, target.y, 1.0f);
        }
        // The pop-up needs this time to close before the next case opens its own.
        RunFor(2.0);
    }
    EXPECT_EQ(profile.Xp().Value(), 80);
}

// The pop-up mid-flight of its particles, for the eye: screenshots/ in the test's folder.
TEST_F(RewardPopup_, ThePopUpIsDrawnMidFlightInBothLanguages) {
    OpenLobby();
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        // The language is switched before the grant, so the pop-up is opened in the language being
        // drawn.
        SwitchLanguage(language);
        const std::string suffix = language == session::LocalizationLanguage::English ? "_en" : "_ru";
        Grant({{"gold", 500}, {"silver", 40}, {"crystal", 2}, {"xp", 25}});
        RunFor(3.0);
        Screenshots("reward_popup" + suffix);
        Tap(ViewType::Popup, "RewardPopup/Claim");
        // The pictures are taken 0.7875 s into a flight. Waiting another D + d lands on the same
        // moment of the next prize, the silver.
        RunFor(D * 0.45);
        Screenshots("reward_popup_gold_flight" + suffix);
        RunFor(D + d);
        Screenshots("reward_popup_silver_flight" + suffix);
        // Four prizes take 7.14 s, of which about 2.57 s have passed, so this wait covers the rest
        // and the closing. The images are not compared; the checks are on the particles and the
        // releases.
        RunFor(3 * (D + d) + 2.5);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(FlyingParticles(c), 0) << "every particle is hidden once it has landed, currency " << c;
        }
    }
    EXPECT_EQ(grants.released, 2);
}

} // namespace
} // namespace cardroom::economy::test
