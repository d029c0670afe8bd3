/*
 * Checks which target receives a tap when world sprites and canvas elements overlap. Cards and
 * buttons append their names to one list; the tap helper empties it, injects a tap, steps one
 * frame and returns what was written, so an empty result means that nothing clicked. Tests change
 * a setting and tap again, often at the same point, so each result depends on the changes made
 * before it.
 */
#include <gtest/gtest.h>

#include "unit/engine/scenegraph/SceneFixture.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"

namespace cardroom::engine {
namespace {

// Two overlapping cards in the world and, on request, a canvas panel over them.
class TapRouting : public scenetest::SceneFixture {
protected:
    TapRouting() {
        lower = &Tappable("Lower", {0.0f, 0.0f, 0.0f}, 1);
        // Upper lies half a unit to the right of Lower and has the higher sorting order, 2 against
        // 1, so it wins where they overlap.
        upper = &Tappable("Upper", {0.5f, 0.0f, 0.0f}, 2);
        for (Node* card : {lower, upper}) {
            card->AddComponent<PointerEvents>().Click.AddListener(
                [this, card](const PointerEventData&) { taps.push_back(card->Name()); });
        }
    }

    // A button over the cards' overlap, on a canvas of the given sorting order.
    Button& ButtonOverCards(const std::string& name, int sortingOrder) {
        Canvas& canvas = MakeCanvas(name + "Canvas", sortingOrder);
        // Centred at 960 + 25 = 985, the overlap point, and 300 wide, so it covers x 835 to 1135.
        Image& image = Panel(canvas.GetNode(), name, {25.0f, 0.0f}, {300.0f, 200.0f});
        auto& button = image.GetNode().AddComponent<Button>();
        button.OnClick.AddListener([this, name] { taps.push_back(name); });
        return button;
    }

    std::vector<std::string> TapAt(glm::vec2 point) {
        taps.clear();
        backend->InjectTap(point);
        // One step must play the whole tap, press and release, since the list is read right after
        // it.
        Step();
        return taps;
    }

    const glm::vec2 overlap{985.0f, 540.0f};
    Node* lower = nullptr;
    Node* upper = nullptr;
    std::vector<std::string> taps;
};

TEST_F(TapRouting, TheTopmostEnabledColliderTakesTheTapAndDisabledOnesAreSkipped) {
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Upper"});
    // This point is left of Upper, so only Lower is hit.
    EXPECT_EQ(TapAt({880.0f, 540.0f}), std::vector<std::string>{"Lower"});

    upper->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Lower"});

    upper->GetComponent<BoxCollider2D>()->SetEnabled(true);
    // With its collider back, Upper now loses because its sprite's order, 0, is below Lower's 1.
    upper->GetComponent<SpriteRenderer>()->SetSortingOrder(0);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Lower"});

    lower->SetActive(false);
    EXPECT_EQ(TapAt({880.0f, 540.0f}), std::vector<std::string>{});
}

TEST_F(TapRouting, ACanvasElementTakesTheTapBeforeTheWorldAndTheTopmostCanvasWins) {
    ButtonOverCards("Low", 0);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Low"});

    ButtonOverCards("High", 5);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"High"});
    // Order -1 puts High below Low's 0 although it was made later.
    world.Find("HighCanvas")->GetComponent<Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Low"});
}

TEST_F(TapRouting, CanvasesAndGroupsThatDoNotBlockRaycastsLetTheTapThrough) {
    Button& button = ButtonOverCards("Button", 0);
    // Apart from the group that is not interactable, each setting turned off below lets the tap
    // fall to Upper. It is restored before the next one is tried, so that every result has a
    // single cause, and the last tap shows that the button works again.
    Node& canvasNode = *world.Find("ButtonCanvas");

    auto& group = canvasNode.AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Upper"});

    // A group that still blocks but is not interactable swallows the tap without clicking.
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{});
    // This comes from the group on the canvas node above; the button's own flag was never changed.
    EXPECT_FALSE(button.IsInteractable());
    group.SetInteractable(true);

    button.GetNode().GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Upper"});
    button.GetNode().GetComponent<Image>()->SetRaycastTarget(true);

    canvasNode.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Upper"});
    canvasNode.GetComponent<GraphicRaycaster>()->SetEnabled(true);

    canvasNode.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Upper"});
    canvasNode.GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(TapAt(overlap), std::vector<std::string>{"Button"});
}

TEST_F(TapRouting, ThePrimaryPressIsReportedOnlyInTheFrameItHappens) {
    backend->InjectPointerDown({100.0f, 200.0f});
    Step();
    EXPECT_TRUE(world.Input().WasPrimaryButtonPressedThisFrame());
    EXPECT_EQ(world.Input().PrimaryPointerPosition(), glm::vec2(100.0f, 200.0f));
    // A frame without new input ends the press report, while the held state lasts until the
    // release.
    Step();
    EXPECT_FALSE(world.Input().WasPrimaryButtonPressedThisFrame());
    EXPECT_TRUE(world.Input().IsPrimaryButtonHeld());
    backend->InjectPointerUp({100.0f, 200.0f});
    Step();
    EXPECT_FALSE(world.Input().IsPrimaryButtonHeld());

    // A first finger is primary as well; a second one is not.
    backend->InjectPointerDown({300.0f, 300.0f}, 1);
    backend->InjectPointerDown({600.0f, 300.0f}, 2);
    Step();
    EXPECT_TRUE(world.Input().WasPrimaryButtonPressedThisFrame());
    // Both fingers went down in the same frame, and the position is the first one's, not (600,
    // 300).
    EXPECT_EQ(world.Input().PrimaryPointerPosition(), glm::vec2(300.0f, 300.0f));
}

} // namespace
} // namespace cardroom::engine
