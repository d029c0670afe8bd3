/*
 * Spins the wheel the way a player does, from the store's free tab to a drag of the sword, and
 * follows the prize to the HUD. The winning sector is read from the wheel's data before the spin,
 * and the test then takes one of two paths: a gold sector is claimed in the reward pop-up, another
 * one reopens the store. Both paths meet in the same final checks, where the server's balance must
 * have grown by exactly the expected gold, zero for a sector without gold.
 */
#include "economy/rewards/ParticlesAnimator.h"
#include "economy/store/StorePanel.h"
#include "economy/store/WheelStoreItemComponent.h"
#include "economy/wheel/IWheelModel.h"
#include "economy/wheel/WheelSword.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/RectTransform.h"
#include "ui/widgets/TextUtils.h"

#include "EconomyClient.h"

namespace cardroom::economy::integration {
namespace {

using ui::ViewType;

// Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre even of a rotated
// node: (100, 200) and (140, 300) give (120, 250).
glm::vec2 Centre(engine::Node& node) {
    const auto corners = engine::RectTransform::Of(node).WorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
}

// A missing node counts as not interactable, so this can be polled before the button is shown. A
// node that is there must carry a Button.
bool Interactable(engine::Node* button) {
    return button != nullptr && button->GetComponent<engine::Button>()->Interactable();
}

TEST_F(EconomyAgainstTheLocalServer, TheSwordDraggedAndLetGoSpinsTheWheelAndTheHudEndsOnTheServersBalance) {
    EconomyClient run(server, data.Path());
    ASSERT_TRUE(run.SignInToLobby()) << server.Log();
    auto& wheel = run.App().Resolve<IWheelModel>();
    ASSERT_TRUE(run.RunUntil([&] {
        return wheel.Data().Value() != nullptr && Interactable(run.Lobby(ViewType::Hud, "Hud/Bar/Wheel"));
    })) << "a new player may spin";
    const auto before = run.ServerGold();
    ASSERT_TRUE(before.has_value());
    const WheelDataPtr data = wheel.Data().Value();
    // Copied before the spin, so the expected prize stays fixed if the model's data changes later.
    // An index outside the sectors makes at() throw, which fails the test here.
    const net::WheelItemData winning = data->segmentData.at(static_cast<std::size_t>(data->segment));

    // In through the store: its free tab ends with the wheel item.
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Hud, "Hud/Bar/Store")));
    ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Panel, "StorePanel") != nullptr; }));
    run.RunFor(1.0);
    ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Panel, "StorePanel/Panel/Toggles/Free")));
    run.RunFor(1.0);
    auto* panel = run.Lobby(ViewType::Panel, "StorePanel")->GetComponent<StorePanel>();
    // The count is unsigned, so with an empty tab the subtraction below would wrap round to a huge
    // index.
    ASSERT_GT(panel->FreeTab().ItemsCount(), 0u);
    auto* item = dynamic_cast<WheelStoreItemComponent*>(panel->FreeTab().ComponentAt(panel->FreeTab().ItemsCount() - 1));
    ASSERT_NE(item, nullptr) << "the wheel is the last free item";
    ASSERT_TRUE(run.Tap(item->GetNode().Find("Button")));
    engine::Node* sword = nullptr;
    ASSERT_TRUE(run.RunUntil([&] {
        sword = run.Lobby(ViewType::Screen, "WheelScreen/SwordArea/Sword");
        // Being shown is not enough: the drag below needs a sword that already accepts it. The
        // lambda also leaves the node in the outer variable for the steps that follow.
        return sword != nullptr && sword->GetComponent<WheelSword>()->IsDraggable();
    })) << "the wheel shows and spins";
    run.Screenshot("wheel_before_spin");
    const glm::vec2 grip = Centre(*sword);
    run.backend.InjectDrag(grip, grip + glm::vec2(-260.0f, 0.0f), 12);
    run.RunFor(0.5);
    EXPECT_EQ(run.Lobby(ViewType::Screen, "WheelScreen/SwordArea/Sword"), nullptr) << "the sword flew into the wheel";

    // Stays 0 when the sector holds no gold, so the balance check at the end serves both branches.
    int gold = 0;
    if (winning.type == "gold") {
        gold = std::stoi(winning.text);
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Popup, "RewardPopup/Claim") != nullptr; }))
            << server.Log();
        run.RunFor(2.5);
        EXPECT_EQ(EconomyClient::TextOf(run.Lobby(ViewType::Popup, "RewardPopup/Rewards/Gold/Value")),
                  std::to_string(gold));
        ASSERT_TRUE(run.Tap(run.Lobby(ViewType::Popup, "RewardPopup/Claim")));
        const std::string landed = ui::TextUtils::NumberWithSpace(*before + gold);
        ASSERT_TRUE(run.RunUntil([&] { return run.HudGold() == landed; }, std::chrono::seconds(5))) << run.HudGold();
        // Has to come straight after the wait for the counter: it shows that the gold arrived
        // while the pop-up was still up, and the next step waits for the pop-up to go.
        EXPECT_NE(run.Lobby(ViewType::Popup, "RewardPopup"), nullptr) << "the counter got there as the coins landed";
        ASSERT_TRUE(run.RunUntil([&] {
            return run.InLobby() && run.Lobby(ViewType::Popup, "RewardPopup") == nullptr;
        }));
        // Goes through the particles of four currencies, not just gold, so one left active after
        // the flight is found in whichever set it belongs to.
        for (std::size_t currency = 0; currency < 4; ++currency) {
            for (const auto& particle : run.App().Resolve<ParticlesAnimator>().Particles(currency)) {
                EXPECT_FALSE(particle->Transform().ActiveSelf());
            }
        }
    } else {
        // The server drew a discount sector: the store reloads and opens; no gold flies.
        ASSERT_TRUE(run.RunUntil([&] { return run.Lobby(ViewType::Panel, "StorePanel") != nullptr; })) << server.Log();
    }
    run.RunFor(1.0);
    const auto after = run.ServerGold();
    ASSERT_TRUE(after.has_value());
    // From 10000 with a sector of 250 this expects 10250; a second grant would give 10500.
    EXPECT_EQ(*after, *before + gold) << "the server granted the sector's gold once (a discount none)";
    run.RunFor(1.0);
    EXPECT_EQ(run.HudGold(), ui::TextUtils::NumberWithSpace(*after)) << "the HUD stands on the server's balance";
    EXPECT_FALSE(Interactable(run.Lobby(ViewType::Hud, "Hud/Bar/Wheel"))) << "the day's spin is used";
}

} // namespace
} // namespace cardroom::economy::integration
