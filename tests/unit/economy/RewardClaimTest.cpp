/*
 * Checks how claimed prizes reach the player's balances: particles fly from a reward to its HUD
 * counter while the profile's value counts up. The fixture wires a world, a tween manager, the
 * animator and the claim by hand, and time moves when RunTo steps the tweens, so a test can look
 * at exact moments. Currencies are indexed 0 to 3 as coins, silvers, crystals and experience. The
 * timings derive from D: the claim of one prize lasts D + 0.035 s, and a second prize starts after
 * the first one's last particle has landed.
 */
#include "economy/rewards/ParticlesAnimator.h"
#include "economy/rewards/RewardClaimAnimation.h"
#include "economy/rewards/RewardType.h"
#include "engine/canvas/Text.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/TweenManager.h"
#include "match/InGameModel.h"
#include "session/ProfileModel.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace cardroom::economy::test {
namespace {

constexpr float D = 1.75f;
const glm::vec3 FROM{100.0f, -200.0f, 0.0f};
const glm::vec3 GOLDS{-600.0f, 500.0f, 10.0f};
const glm::vec3 XP{300.0f, 480.0f, 0.0f};

class RewardClaim_ : public ::testing::Test {
protected:
    // The members below are already built when this body runs. The counter positions are set
    // before the animator is handed inGame, and the balances of 1000 gold and 20 experience are
    // what later expectations add to.
    explicit RewardClaim_(ParticlesAnimatorSettings settings = {}) : settings_(std::move(settings)) {
        inGame.SetGoldsPosition(GOLDS);
        inGame.SetXpPosition(XP);
        particles.Initialize(inGame);
        profile.Gold().SetValue(1000);
        profile.Xp().SetValue(20);
    }
    // Steps the tweens in small steps up to `seconds` from the start.
    void RunTo(float seconds) {
        // The target is counted from the start of the test, so a moment already passed does
        // nothing. The half-millisecond tolerance keeps float rounding from adding a tiny extra
        // step.
        while (now + 0.0005f < seconds) {
            const float step = std::min(0.001f, seconds - now);
            tweens.Step(step);
            now += step;
        }
    }
    bool Shown(std::size_t currency, std::size_t index) {
        return particles.Particles(currency).at(index)->Transform().ActiveSelf();
    }

    // Declaration order matters here: members are built from top to bottom and destroyed in
    // reverse. The world and the tween manager precede what uses them, and settings_ precedes the
    // animator that takes it.
    engine::World world;
    engine::TweenManager tweens;
    engine::TweenManager::Use useTweens{tweens};
    engine::Node& root = world.CreateNode("ParticlesAnimator");
    ParticlesAnimatorSettings settings_;
    ParticlesAnimator particles{root, settings_, [this](const std::string& type, engine::Node& container) {
                                    return std::make_unique<KestrinParticle>(world.CreateNode(type, &container));
                                }};
    match::InGameModel inGame;
    session::ProfileModel profile;
    shell::CommonAnimationParameters parameters{D};
    RewardClaimAnimation claim{profile, particles, parameters};
    float now = 0.0f;
};

TEST_F(RewardClaim_, ParticlesAreMadeOncePerCurrencyHiddenUnderTheirContainers) {
    for (std::size_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        ASSERT_EQ(particles.Particles(c).size(), 15u);
        const char* container = std::array{"Coins", "Silvers", "Crystals", "Xps"}[c];
        EXPECT_EQ(particles.Particles(c)[3]->Transform().Parent()->Name(), container);
        EXPECT_FALSE(Shown(c, 0));
    }
}

TEST_F(RewardClaim_, EachParticleFliesInItsOwnWindowAndLandsOnItsCounter) {
    auto flight = particles.AnimateGoldsToHud(FROM, D);
    // The last of the 15 particles starts at 15 x 0.035 = 0.525 s and flies for 1.26 s, which ends
    // at 1.785 s = D + 0.035.
    EXPECT_NEAR(flight.Length(), D + 0.035f, 1e-4f);
    struct Case {
        float at;
        std::size_t particle;
        bool shown;
    };
    // d = 0.035 s and M = 1.26 s: particle 0 flies from 0.035 to 1.295 s, particle 14 from 0.525 to 1.785 s.
    for (const Case& c : {Case{0.030f, 0, false}, Case{0.040f, 0, true}, Case{0.520f, 14, false},
                          Case{0.530f, 14, true}, Case{1.290f, 0, true}, Case{1.300f, 0, false},
                          Case{1.780f, 14, true}}) {
        SCOPED_TRACE(std::to_string(c.at) + " s, particle " + std::to_string(c.particle));
        // The cases are sorted by time because RunTo cannot go back. Each moment lies 5 ms before
        // or after a start or a landing.
        RunTo(c.at);
        EXPECT_EQ(Shown(0, c.particle), c.shown);
    }
    RunTo(1.80f);
    for (const auto& particle : particles.Particles(0)) {
        EXPECT_FALSE(particle->Transform().ActiveSelf());
        // A hidden particle keeps the place where it landed, so its position can still be read.
        const glm::vec3 p = particle->Transform().Position();
        EXPECT_NEAR(p.x, GOLDS.x, 1e-3f);
        EXPECT_NEAR(p.y, GOLDS.y, 1e-3f);
        EXPECT_NEAR(p.z, GOLDS.z, 1e-3f);
    }
    EXPECT_FALSE(Shown(1, 0)) << "only the golds flew";
}

class CurvedParticles_ : public RewardClaim_ {
protected:
    // The base constructor needs the finished settings to build the animator, so a lambda called
    // on the spot fills them in; this constructor's own body would run too late.
    CurvedParticles_()
        : RewardClaim_([] {
              ParticlesAnimatorSettings s;
              s.particlesCount = 1;
              s.delayMultiplier = 0.0f;
              // Keys are time and value, listed out of time order. The test holds if the curve
              // reads 0 at time 0, 1 at 0.5 and 1 at 1.
              s.curveY.keys = {{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}};
              return s;
          }()) {}
};

TEST_F(CurvedParticles_, XAndZFollowTheirCurveAndYItsOwn) {
    particles.AnimateGoldsToHud(FROM, 1.0f);
    RunTo(0.5f);
    const glm::vec3 p = particles.Particles(0)[0]->Transform().Position();
    // Half-way, x = (100 - 600) / 2 = -250 and z = (0 + 10) / 2 = 5, while y has already covered
    // the whole way to 500.
    EXPECT_NEAR(p.x, (FROM.x + GOLDS.x) / 2, 1.0f);
    EXPECT_NEAR(p.y, GOLDS.y, 1.0f) << "Y is already at the counter half-way";
    EXPECT_NEAR(p.z, (FROM.z + GOLDS.z) / 2, 0.1f);
}

TEST_F(RewardClaim_, PrizesClaimOneAfterAnotherAndTheCountersEndOnTheirNewBalances) {
    std::set<int> golds;
    auto watch = profile.Gold().Subscribe([&golds](int value) { golds.insert(value); });
    engine::Node& textNode = world.CreateNode("GoldsText");
    auto& text = textNode.AddComponent<engine::Text>();
    text.SetText("300");
    ui::IntTextEntry goldsText;
    goldsText._text = &text;
    // The first callback gives the point where a prize's particles start, the second the text to
    // count down, or null for a prize without one. goldsText is captured by reference, so it has
    // to outlive the running sequence.
    auto sequence = claim.Claim({{"gold", 300}, {"xp", 50}}, [](const std::string& type) { return type == "xp" ? XP : FROM; },
                                [&goldsText](const std::string& type) { return type == "gold" ? &goldsText : nullptr; });
    const float d = 0.035f;
    EXPECT_NEAR(sequence.Length(), 2 * (D + d), 1e-3f);
    RunTo(D / 2);
    EXPECT_GT(profile.Gold().Value(), 1000);
    EXPECT_LT(profile.Gold().Value(), 1300);
    // The text must still hold a number at 0.875 s: std::stoi throws on an empty string.
    EXPECT_GT(std::stoi(text.GetText()), 0);
    RunTo(D + 0.001f);
    EXPECT_EQ(profile.Gold().Value(), 1300);
    EXPECT_EQ(text.GetText(), "") << "the counted-down text is emptied";
    // This is 1.78 s, 5 ms before the last gold particle lands. The gold balance has been complete
    // since D, yet the next prize has not begun.
    RunTo(D + d - 0.005f);
    EXPECT_EQ(profile.Xp().Value(), 20) << "experience waits for the last gold particle";
    EXPECT_TRUE(Shown(0, 14));
    RunTo(D + d + D / 2);
    EXPECT_FALSE(Shown(0, 14));
    EXPECT_GT(profile.Xp().Value(), 20);
    RunTo(2 * (D + d) + 0.01f);
    EXPECT_EQ(profile.Xp().Value(), 70);
    EXPECT_EQ(profile.Gold().Value(), 1300);
    // The range includes 1000, the balance from before the claim, so the starting value has to be
    // reported to the subscriber as well.
    for (int value = 1000; value <= 1300; ++value) {
        ASSERT_TRUE(golds.count(value)) << "the counter skipped " << value;
    }
    const glm::vec3 last = particles.Particles(3).back()->Transform().Position();
    EXPECT_NEAR(last.x, XP.x, 1e-3f);
    EXPECT_NEAR(last.y, XP.y, 1e-3f);
}

TEST_F(RewardClaim_, TwoPrizesOfOneCurrencyAddUpAndTheCounterSeesEveryInteger) {
    std::vector<int> golds;
    auto watch = profile.Gold().Subscribe([&golds](int value) { golds.push_back(value); });
    claim.Claim({{"gold", 100}, {"gold", 50}}, [](const std::string&) { return FROM; });
    RunTo(2 * (D + 0.035f) + 0.01f);
    EXPECT_EQ(profile.Gold().Value(), 1150);
    ASSERT_EQ(golds.size(), 151u) << "1000 to 1150, one notice per integer";
    // A difference of exactly one rules out gaps, repeats and a fall back to 1000 when the second
    // prize starts from 1100.
    for (std::size_t i = 1; i < golds.size(); ++i) {
        ASSERT_EQ(golds[i], golds[i - 1] + 1);
    }
}

TEST_F(RewardClaim_, AMalformedGrantIsLeftOutAndAnUnknownTypeCannotBeClaimed) {
    struct Case {
        std::vector<net::Prize> granted;
        std::vector<net::Prize> shown;
    };
    // A zero amount stays in the list, while a negative amount, an unknown type and an empty type
    // are dropped. The order of the remaining prizes is kept.
    const Case cases[] = {
        {{{"gold", 100}, {"silver", 0}}, {{"gold", 100}, {"silver", 0}}},
        {{{"diamond", 5}, {"xp", 40}}, {{"xp", 40}}},
        {{{"crystal", -3}, {"gold", 7}, {"", 1}}, {{"gold", 7}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowablePrizes(c.granted), c.shown);
    }
    // The list filter drops an unknown type quietly, but asking for the tween of a single prize of
    // that type throws, and the message names the type.
    try {
        claim.GetRewardTweenForRewardType({"diamond", 5}, FROM);
        FAIL() << "claimed an unknown prize";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "There is no RewardType: diamond");
    }
}

} // namespace
} // namespace cardroom::economy::test
