/*
 * Resizes a rectangle to its content. An enabled layout group decides the size; without one the
 * node's graphic is asked, and if there is no preferred size the rectangle stays as it is.
 */
#include "engine/canvas/ContentSizeFitter.h"

#include <optional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

void ContentSizeFitter::Fit() {
    auto& rect = RectTransform::Of(GetNode());
    std::optional<glm::vec2> preferred;
    if (auto* group = GetNode().GetComponent<HorizontalLayoutGroup>(); group != nullptr && group->Enabled()) {
        preferred = group->PreferredSize();
    } else if (auto* graphic = GetNode().GetComponent<Graphic>()) {
        World& world = GetNode().GetWorld();
        const Canvas* canvas = GetNode().GetComponentInParent<Canvas>();
        preferred = graphic->PreferredSize(world.TextMeasurer(), canvas ? canvas->ScaleFactor() : 1.0f);
    }
    if (!preferred) {
        return;
    }
    // The fitted size is the rectangle's size: with stretched anchors the parent's share is taken off.
    glm::vec2 delta = rect.SizeDelta();
    // This difference is the part of the size that comes from the anchors. With a size of 280 and
    // a delta of -20 it is 300, so a preferred width of 120 needs a delta of -180.
    const glm::vec2 anchored = rect.Size() - rect.SizeDelta();
    if (_horizontal == FitMode::PreferredSize) {
        delta.x = preferred->x - anchored.x;
    }
    if (_vertical == FitMode::PreferredSize) {
        delta.y = preferred->y - anchored.y;
    }
    if (delta != rect.SizeDelta()) {
        rect.SetSizeDelta(delta);
    }
}

} // namespace cardroom::engine
