/*
 * Follows the wheel from the server's data to a claimed prize. The first tests call the service,
 * model, animator and sword directly, without a lobby, to pin down which answers are accepted,
 * what the store item offers and where sectors and sword come to rest. The Wheel_ tests then play
 * whole spins, and their order matters: fetch the data, tap the HUD button, throw the sword, wait
 * for the stop, answer the roll report, and only then claim the gold or follow the discount to the
 * store.
 */
#include "economy/EconomyComponents.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StoreService.h"
#include "economy/wheel/WheelModel.h"
#include "economy/wheel/WheelRewardPopupController.h"
#include "economy/wheel/WheelScreenAnimator.h"
#include "economy/wheel/WheelScreenController.h"
#include "economy/wheel/WheelService.h"
#include "economy/wheel/WheelSword.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "lobby/hud/HudController.h"
#include "lobby/hud/HudView.h"
#include "lobby/screen/LobbyController.h"
#include "shell/AssetManager.h"
#include "shell/CommonAnimationParameters.h"
#include "unit/economy/StoreFixture.h"

#include <cmath>
#include <stdexcept>

namespace cardroom::economy::test {
namespace {

using ui::ViewType;

// Twelve sectors: gold amounts, with discounts at 1 and 5.
const std::vector<std::pair<std::string, std::string>> SECTORS = {
    {"100", "gold"}, {"x2", "discount"}, {"200", "gold"}, {"300", "gold"}, {"500", "gold"}, {"x3", "discount"},
    {"150", "gold"}, {"1000", "gold"}, {"250", "gold"}, {"400", "gold"}, {"50", "gold"},  {"2000", "gold"}};

// Builds the answer already decoded, for tests that bypass the network. The defaults give a valid,
// allowed spin, so a case spells out only what it changes.
net::WheelDataResponseBody Answer(int segment, bool allowed = true,
                                  std::vector<std::pair<std::string, std::string>> sectors = SECTORS) {
    net::WheelDataResponseBody answer;
    answer.allowed = allowed;
    answer.segment = segment;
    for (const auto& [text, type] : sectors) {
        answer.segmentData.push_back({text, type, 0});
    }
    return answer;
}

std::string AnswerJson(int segment) {
    // The same twelve sectors as text, for answers that go through the HTTP fake. The comma is
    // written before each entry but the first, so none trails: segment 0 gives
    // {"allowed":true,"segment":0,"data":[{"text":"100","type":"gold","date":0}, and so on.
    std::string json = R"({"allowed":true,"segment":)" + std::to_string(segment) + R"(,"data":[)";
    for (std::size_t i = 0; i < SECTORS.size(); ++i) {
        json += (i ? "," : "") + std::string(R"({"text":")") + SECTORS[i].first + R"(","type":")" + SECTORS[i].second +
                R"(","date":0})";
    }
    return json + "]}";
}

float Normalized(float degrees) {
    // fmod keeps the sign of its first argument, so a negative remainder needs a full turn added:
    // -270 becomes 90, while 420 becomes 60.
    float angle = std::fmod(degrees, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

TEST(WheelData, AnAnswerTheWheelCannotShowIsRefusedAndChangesNothing) {
    struct Case {
        const char* what;
        net::WheelDataResponseBody answer;
        bool stored;
    };
    // Replaces one sector in a copy of the twelve and keeps the valid winning index 3, so that
    // only the replaced sector can be the cause of a refusal.
    auto withSector = [](std::size_t index, std::string text, std::string type) {
        auto sectors = SECTORS;
        sectors[index] = {std::move(text), std::move(type)};
        return Answer(3, true, sectors);
    };
    auto eleven = SECTORS;
    eleven.pop_back();
    const Case cases[] = {
        {"a winning sector of the twelve", Answer(11), true},
        {"a spin not allowed", Answer(0, false), true},
        {"a winning sector below the first", Answer(-1), false},
        {"a winning sector past the last", Answer(12), false},
        {"eleven sectors", Answer(3, true, eleven), false},
        {"a sector of an unknown type", withSector(4, "5", "silver"), false},
        {"a gold sector without an amount", withSector(2, "lots", "gold"), false},
        {"a gold sector with a negative amount", withSector(2, "-50", "gold"), false},
    };
    // Refusal gives a value when the answer is turned down, hence the negation. It is asked
    // directly here, with no model involved; the lobby test below sends segment 12 through the
    // service and sees that the model stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WheelService::Refusal(c.answer).has_value(), !c.stored);
    }
}

TEST(WheelModel_, TheStoreItemOffersTheLargestGoldPrizeAndFollowsTheData) {
    WheelModel wheel;
    net::StoreFreeItem item = wheel.ConvertToStoreFreeItem();
    EXPECT_EQ(item.value, 2000) << "without data";
    EXPECT_FALSE(item.available);
    EXPECT_EQ(item.type, "wheel");
    EXPECT_EQ(item.productId, "wheel");
    struct Case {
        std::vector<std::pair<std::string, std::string>> sectors;
        bool allowed;
        int value;
    };
    // Only gold sectors with a numeric amount compete. In the second case the 900 is a discount
    // and "7x" is no number, so 500 wins. Data without any gold gives 0, not the 2000 used when
    // there is no data, but a spin that is not allowed gives 2000 again, although its sector says
    // 500.
    const Case cases[] = {
        {{{"500", "gold"}, {"x2", "discount"}, {"1000", "gold"}}, true, 1000},
        {{{"500", "gold"}, {"900", "discount"}, {"7x", "gold"}}, true, 500},
        {{{"x2", "discount"}}, true, 0},
        {{{"500", "gold"}}, false, 2000},
    };
    for (const Case& c : cases) {
        // A new object for each case, so the model receives another pointer instead of seeing the
        // old data altered in place.
        auto data = std::make_shared<net::WheelData>();
        data->allowed = c.allowed;
        for (const auto& [text, type] : c.sectors) {
            data->segmentData.push_back({text, type, 0});
        }
        wheel.Data().SetValue(data);
        item = wheel.ConvertToStoreFreeItem();
        EXPECT_EQ(item.value, c.value);
        EXPECT_EQ(item.available, c.allowed);
    }
}

TEST(WheelScreen_, SectorsTakeTheirTemplateByTypeAndColourAndRestUnderTheSword) {
    struct Key {
        const char* type;
        int index;
        const char* key;
    };
    // The type picks the kind of template and the index its colour: 0 and 9 are both yellow,
    // although one is gold and the other a discount.
    for (const Key& k : {Key{"gold", 0, "WheelGoldSector_Yellow"}, Key{"gold", 4, "WheelGoldSector_Green"},
                         Key{"discount", 5, "WheelMultiplierSector_Blue"}, Key{"discount", 9, "WheelMultiplierSector_Yellow"}}) {
        EXPECT_EQ(WheelScreenController::SectorKey(k.type, k.index), k.key);
    }
    // Caught by hand because the message is checked as well as the exception's type.
    try {
        WheelScreenController::SectorKey("silver", 2);
        FAIL() << "a sector of no type was given a template";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "There is no Sector Type: silver");
    }
    struct Angle {
        int segment;
        float angle;
    };
    // The three angles fit 30 degrees a sector, counted from -270: sector 9 gives -270 + 270 = 0
    // and sector 11 gives -270 + 330 = 60.
    for (const Angle& a : {Angle{0, -270.0f}, Angle{9, 0.0f}, Angle{11, 60.0f}}) {
        EXPECT_FLOAT_EQ(WheelScreenAnimator::FinalAngle(a.segment), a.angle);
    }
}

TEST(WheelSword_, TheSwordRunsOnTheLowerHalfOfAnEllipseAndTurnsToTheWheel) {
    engine::World world;
    engine::Node& canvas = world.CreateNode("Canvas");
    engine::RectTransform::Of(canvas);
    engine::Node& node = world.CreateNode("Sword", &canvas);
    WheelSword& sword = node.AddComponent<WheelSword>();
    sword.Create();
    struct Step {
        float from;
        float drag;
        float x;
        float y;
        float angle;
    };
    // The drag moves x, which stops at 850 on either side: 840 + 30 would be 870, and -800 - 200
    // would be -1000. The heights fit an ellipse with half-axes 900 and 300: at x = 850, -300 *
    // sqrt(1 - (850 / 900)^2) is about -98.6, and at x = 0 it is the full -300.
    for (const Step& s : {Step{840.0f, 30.0f, 850.0f, -98.6f, 90.0f}, Step{850.0f, -850.0f, 0.0f, -300.0f, 0.0f},
                          Step{-800.0f, -200.0f, -850.0f, -98.6f, -90.0f}}) {
        // The sword starts at height 0, off the curve, which shows that the resulting y follows
        // from x and not from where the sword was.
        engine::RectTransform::Of(node).SetAnchoredPosition({s.from, 0.0f});
        sword.DragBy(s.drag);
        const glm::vec2 at = engine::RectTransform::Of(node).AnchoredPosition();
        EXPECT_NEAR(at.x, s.x, 0.01f);
        EXPECT_NEAR(at.y, s.y, 0.1f);
        // The same rotation may be read back as 270 or as -90, so the angle is brought into the
        // range -180 to 180 before it is compared.
        float angle = Normalized(node.LocalEulerAngles().z);
        EXPECT_NEAR(angle > 180.0f ? angle - 360.0f : angle, s.angle, 0.01f);
    }
}

// The lobby with the wheel's bindings: the HUD's wheel button, the wheel screen and its reward pop-up.
class Wheel_ : public StoreFixture {
protected:
    // The wheel's bindings have to be in place before the base fixture opens the lobby. The player
    // starts with 1000 gold, the figure the balance checks count from.
    void OpenLobby() {
        app.Bind<WheelModel>().FromInstance(wheel).As<IWheelModel>();
        app.Bind<shell::CommonAnimationParameters>().FromInstance(std::make_shared<shell::CommonAnimationParameters>(1.75f));
        BindParticlesAnimator(app);
        InstallWheelBindings(sceneContext);
        StoreFixture::OpenLobby(1000, 100);
    }
    // The wheel data as the lobby fetches it.
    void FetchWheel(int segment) {
        // The frame in between lets the request go out, so that it is the last one sent when it is
        // answered. The button and the store item are looked at only after two more frames.
        sceneContext.Resolve<WheelService>().GetWheelData();
        RunFrames(1);
        http->Answer(http->sent.size() - 1, 200, "OK", AnswerJson(segment));
        RunFrames(2);
    }
    bool WheelButtonInteractable() {
        return Find(ViewType::Hud, "Hud/Bar/Wheel")->GetComponent<engine::Button>()->Interactable();
    }
    engine::Node& Container() { return *Find(ViewType::Screen, "WheelScreen/Wheel/Container"); }
    // Where the pointer is: the sector drawn there (sectors are drawn pointing up at their rotation 0).
    int SectorUnderThePointer() {
        engine::Node* parent = Find(ViewType::Screen, "WheelScreen/Wheel/Container/Sectors");
        int best = -1;
        float highest = -1e9f;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::Node& sector = *parent->Children()[i];
            // A point 200 units up each sector's own axis is taken to world space, and the sector
            // whose point lies highest is the one at the top. The result is a child index, so it
            // equals the segment only while sectors are created in the order of the data. Without
            // sectors it is -1.
            const glm::vec3 tip = sector.TransformPoint({0.0f, 200.0f, 0.0f});
            if (tip.y > highest) {
                highest = tip.y;
                best = static_cast<int>(i);
            }
        }
        return best;
    }
    // Drags the sword by pointer events, 300 pixels to the right, and lets it go.
    void ThrowSword() {
        engine::Node* sword = Find(ViewType::Screen, "WheelScreen/SwordArea/Sword");
        ASSERT_NE(sword, nullptr);
        const auto corners = engine::RectTransform::Of(*sword).WorldCorners();
        // The midpoint of two opposite corners is the centre of the rectangle however the sword is
        // turned.
        const glm::vec2 grip = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        backend.InjectDrag(grip, grip + glm::vec2(300.0f, 0.0f), 10);
        RunFrames(20);
    }
    void AnswerLast(const std::string& endpoint, int status, const std::string& body) {
        // Searches from the newest request back, since others may have been sent after the wanted
        // one. Testing i before decrementing it ends the unsigned loop at 0 and copes with an
        // empty list. Without a match the failure is recorded, but the test goes on.
        for (std::size_t i = http->sent.size(); i-- > 0;) {
            if (http->sent[i].request.url.ends_with(endpoint)) {
                http->Answer(i, status, status == 200 ? "OK" : "Internal Server Error", body);
                RunFrames(2);
                return;
            }
        }
        ADD_FAILURE() << "no request to " << endpoint;
    }

    WheelModel wheel;
};

TEST_F(Wheel_, TheWheelLandsOnTheSectorTheServerChoseAndItsGoldReachesTheHud) {
    OpenLobby();
    EXPECT_FALSE(WheelButtonInteractable()) << "no wheel data yet";
    FetchWheel(12);
    EXPECT_EQ(wheel.Data().Value(), nullptr) << "a winning sector past the last is refused";
    EXPECT_TRUE(store.FreeItems().empty());
    EXPECT_FALSE(WheelButtonInteractable());
    struct Case {
        int segment;
        int gold;
    };
    // Kept by the test beside the profile's own figure, and raised after each claim: 1000, then
    // 1100, 1500 and 3500.
    int balance = 1000;
    for (const Case& c : {Case{0, 100}, Case{9, 400}, Case{11, 2000}}) {
        SCOPED_TRACE("segment " + std::to_string(c.segment));
        FetchWheel(c.segment);
        ASSERT_TRUE(WheelButtonInteractable());
        ASSERT_EQ(store.FreeItems().back().type, "wheel") << "the wheel item comes after the store's own";
        Tap(ViewType::Hud, "Hud/Bar/Wheel");
        RunFor(4.0);
        ASSERT_TRUE(IsShown(ViewType::Screen, "WheelScreen"));
        EXPECT_FALSE(IsShown(ViewType::Hud, "Hud"));
        ASSERT_EQ(Find(ViewType::Screen, "WheelScreen/Wheel/Container/Sectors")->ChildCount(), 12u);
        ThrowSword();
        EXPECT_FALSE(IsShown(ViewType::Screen, "WheelScreen/SwordArea/Sword")) << "the sword flew into the wheel";
        RunFor(6.5);
        // Both sides are normalized because the wheel makes whole turns and FinalAngle can be
        // negative: for segment 0, -270 is compared as 90. The angle alone would not show that the
        // sectors are laid out correctly, so the next check looks at what is drawn.
        EXPECT_NEAR(Normalized(Container().LocalEulerAngles().z), Normalized(WheelScreenAnimator::FinalAngle(c.segment)),
                    0.5f);
        EXPECT_EQ(SectorUnderThePointer(), c.segment) << "the winning sector is drawn under the pointer";
        const auto rolled = Requests("wheel/rolled");
        ASSERT_FALSE(rolled.empty());
        AnswerLast("wheel/rolled", 200, "{}");
        RunFor(3.5);
        ASSERT_TRUE(IsShown(ViewType::Popup, "RewardPopup/Rewards/Gold"));
        EXPECT_EQ(Find(ViewType::Popup, "RewardPopup/Rewards/Gold/Value")->GetComponent<engine::Text>()->GetText(),
                  std::to_string(c.gold));
        EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup/Rewards/Silver"));
        // The free item goes once the roll is reported, before the prize is claimed; the wheel's
        // data is checked for its reset after the claim.
        EXPECT_TRUE(store.FreeItems().empty()) << "the spin is used";
        Tap(ViewType::Popup, "RewardPopup/Claim");
        RunFor(2 * 1.785 + 5.0);
        balance += c.gold;
        EXPECT_EQ(profile.Gold().Value(), balance);
        EXPECT_TRUE(IsShown(ViewType::Screen, "LobbyScreen"));
        EXPECT_TRUE(IsShown(ViewType::Hud, "Hud"));
        EXPECT_FALSE(IsShown(ViewType::Screen, "WheelScreen"));
        EXPECT_FALSE(WheelButtonInteractable()) << "the claimed spin resets the wheel";
        EXPECT_EQ(wheel.Data().Value(), nullptr);
    }
}

TEST_F(Wheel_, ADiscountReloadsTheStoreAndOpensItAndAFailedReportLeavesTheWheelWhereItStopped) {
    OpenLobby();
    // Sector 5 is the x3 discount, so a reported spin leads to the store instead of a reward
    // pop-up.
    FetchWheel(5);
    Tap(ViewType::Hud, "Hud/Bar/Wheel");
    RunFor(4.0);
    ThrowSword();
    RunFor(6.5);
    AnswerLast("wheel/rolled", 500, "");
    RunFor(2.0);
    EXPECT_TRUE(IsShown(ViewType::Screen, "WheelScreen")) << "a failed report changes nothing";
    EXPECT_FALSE(IsShown(ViewType::Popup, "RewardPopup"));
    EXPECT_TRUE(Requests("config/getStoreItems").empty());

    // The next lobby visit: the same spin, reported this time.
    windows->Close(ViewType::Screen);
    // The failed report left the wheel screen open, so the test closes it and opens lobby and HUD
    // itself. There is no second FetchWheel: the data of the unreported spin is still held and
    // keeps the button usable.
    RunFor(3.0);
    windows->Open<lobby::LobbyController>();
    windows->Open<lobby::HudController>();
    RunFor(1.0);
    Tap(ViewType::Hud, "Hud/Bar/Wheel");
    RunFor(4.0);
    ThrowSword();
    RunFor(6.5);
    AnswerLast("wheel/rolled", 200, "{}");
    // Exactly one reload, sent only after the successful report; the store is seen open once this
    // request has been answered.
    ASSERT_EQ(Requests("config/getStoreItems").size(), 1u);
    AnswerLast("config/getStoreItems", 200,
               R"({"gold":[{"_id":"g1","value":5000,"type":"gold","section":"","packSize":"small","productId":"p1",)"
               R"("fakeValue":10000,"bestValue":false,"prize":0.99,"multiplier":"x2","localizedPrice":"$0.99"}],)"
               R"("crystal":[],"free":[]})");
    RunFor(4.0);
    EXPECT_FALSE(IsShown(ViewType::Screen, "WheelScreen"));
    EXPECT_TRUE(IsShown(ViewType::Screen, "LobbyScreen"));
    EXPECT_TRUE(IsShown(ViewType::Hud, "Hud"));
    EXPECT_TRUE(IsShown(ViewType::Panel, "StorePanel"));
    EXPECT_EQ(profile.Gold().Value(), 1000) << "a discount grants no gold";
    EXPECT_FALSE(WheelButtonInteractable());
}

// The wheel before and after the spin, and its reward pop-up mid-flight, for the eye.
TEST_F(Wheel_, TheWheelIsDrawnBeforeAndAfterItsSpinInBothLanguages) {
    OpenLobby();
    for (auto language : {session::LocalizationLanguage::English, session::LocalizationLanguage::Russian}) {
        SwitchLanguage(language);
        const std::string suffix = language == session::LocalizationLanguage::English ? "_en" : "_ru";
        FetchWheel(7);
        Tap(ViewType::Hud, "Hud/Bar/Wheel");
        // Caught while the screen is still opening. With the 3 seconds that follow, the wait is
        // 4.2 seconds, no shorter than the 4 the other tests allow before the throw.
        RunFor(1.2);
        Screenshots("wheel_opening" + suffix);
        RunFor(3.0);
        Screenshots("wheel_before_spin" + suffix);
        ThrowSword();
        // The picture is taken on the way to the stop; 1.0 and 5.5 seconds add up to the 6.5 that
        // a spin is given elsewhere.
        RunFor(1.0);
        Screenshots("wheel_slowing" + suffix);
        RunFor(5.5);
        Screenshots("wheel_after_spin" + suffix);
        AnswerLast("wheel/rolled", 200, "{}");
        RunFor(3.5);
        Screenshots("wheel_reward" + suffix);
        Tap(ViewType::Popup, "RewardPopup/Claim");
        RunFor(0.8);
        Screenshots("wheel_reward_flight" + suffix);
        // Lets the claim finish, so that the next language starts from the lobby with its HUD
        // button in reach.
        RunFor(7.0);
    }
    // Segment 7 is worth 1000 gold and is claimed once in each language: 1000 + 2 * 1000.
    EXPECT_EQ(profile.Gold().Value(), 3000);
}

} // namespace
} // namespace cardroom::economy::test
