/*
 * Checks which pointer events an element gets, and in what order, for taps, drags and plain mouse
 * movement. Injected input is queued in the backend and played frame by frame until the queue is
 * empty. Listeners on two panels write to one shared log, which each test compares as a whole. The
 * panels leave a gap between them, so the pointer can be over one, the other or neither.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/engine/scenegraph/SceneFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvents.h"

namespace cardroom::engine {
namespace {

// A canvas with two panels side by side; every pointer event on them is recorded as "<panel>.<event>".
class PointerEventOrder : public scenetest::SceneFixture {
protected:
    PointerEventOrder() {
        Canvas& canvas = MakeCanvas("Canvas", 0);
        // Each panel reaches 200 from its centre: Left spans x 460 to 860 and Right 1060 to 1460,
        // both y 340 to 740.
        for (auto [name, x] : {std::pair{"Left", -300.0f}, std::pair{"Right", 300.0f}}) {
            Node& node = Panel(canvas.GetNode(), name, {x, 0.0f}, {400.0f, 400.0f}).GetNode();
            auto& events = node.AddComponent<PointerEvents>();
            const std::string n = name;
            events.Down.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".down"); });
            events.Up.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".up"); });
            events.Click.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".click"); });
            events.Enter.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".enter"); });
            events.Exit.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".exit"); });
            events.BeginDrag.AddListener(
                [this, n](const PointerEventData&) { log.push_back(n + ".beginDrag"); });
            events.Drag.AddListener([this, n](const PointerEventData& d) {
                log.push_back(n + ".drag");
                // The sum must equal the whole path, including the part covered before the drag
                // threshold.
                dragged += d.delta;
            });
            events.EndDrag.AddListener([this, n](const PointerEventData&) { log.push_back(n + ".endDrag"); });
        }
    }

    void RunInjected() {
        // A gesture may take several frames, so a single step could leave part of it unplayed.
        while (backend->HasPendingInput()) {
            Step();
        }
    }

    const glm::vec2 left{660.0f, 540.0f};
    const glm::vec2 right{1260.0f, 540.0f};
    std::vector<std::string> log;
    glm::vec2 dragged{0.0f};
};

TEST_F(PointerEventOrder, ATapIsEnterDownUpClick) {
    backend->InjectTap(left);
    RunInjected();
    EXPECT_EQ(log, (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.click"}));
}

TEST_F(PointerEventOrder, AReleaseAwayFromThePressedElementGivesNoClick) {
    backend->InjectPointerDown(left);
    backend->InjectPointerMove(left + glm::vec2(5.0f, 0.0f));
    backend->InjectPointerUp(right);
    RunInjected();
    // The pressed panel still gets the release although the pointer is over Right by then, and
    // exit and enter follow only afterwards. The move of 5 units is too short to begin a drag.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.exit", "Right.enter"}));
}

TEST_F(PointerEventOrder, ADragBeginsPastTheThresholdCarriesItsDeltaAndEndsWithoutAClick) {
    backend->InjectDrag(left, left + glm::vec2(0.0f, 120.0f), 4);
    RunInjected();
    // The end point, y 660, is still on the panel, so it is the drag that holds back the click,
    // not leaving the element.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Left.enter", "Left.down", "Left.beginDrag", "Left.drag", "Left.drag",
                                        "Left.drag", "Left.drag", "Left.up", "Left.endDrag"}));
    EXPECT_EQ(dragged, glm::vec2(0.0f, 120.0f));

    log.clear();
    // No enter this time, as the pointer never left the panel. The move of (4, 4), about 5.7
    // units, stays under the threshold and counts as a tap.
    backend->InjectDrag(left, left + glm::vec2(4.0f, 4.0f), 2);
    RunInjected();
    EXPECT_EQ(log, (std::vector<std::string>{"Left.down", "Left.up", "Left.click"}));
}

TEST_F(PointerEventOrder, TheMouseEntersAndExitsAsItMovesWithoutAButton) {
    backend->InjectPointerMove(left);
    backend->InjectPointerMove(left + glm::vec2(10.0f, 0.0f));
    backend->InjectPointerMove(right);
    // This point lies in the gap and above both panels, so Right is left and nothing is entered.
    backend->InjectPointerMove({960.0f, 1000.0f});
    RunInjected();
    EXPECT_EQ(log, (std::vector<std::string>{"Left.enter", "Left.exit", "Right.enter", "Right.exit"}));
}

} // namespace
} // namespace cardroom::engine
