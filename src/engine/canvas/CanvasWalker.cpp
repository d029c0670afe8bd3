/*
 * Walks a canvas depth first and hands each node its alpha, raycast blocking and clip box. The
 * state is computed on the way down, so no visit has to climb the ancestors again.
 */
#include "engine/canvas/CanvasWalker.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

namespace {

// The state is passed by value: changes made for one node reach its descendants but not its
// siblings. A node's own group and mask already apply to its own visit.
void Walk(const Node& node, CanvasNodeState state, bool isRoot,
          const std::function<void(const Node&, const CanvasNodeState&)>& visit) {
    if (!node.ActiveSelf() || (!isRoot && node.GetComponent<Canvas>() != nullptr)) {
        return;
    }
    if (auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
        state.alpha = group->IgnoreParentGroups() ? group->Alpha() : state.alpha * group->Alpha();
        state.blocksRaycasts = group->IgnoreParentGroups() ? group->BlocksRaycasts()
                                                           : state.blocksRaycasts && group->BlocksRaycasts();
    }
    if (auto* mask = node.GetComponent<RectMask2D>(); mask != nullptr && mask->Enabled()) {
        if (auto* rect = node.GetComponent<RectTransform>()) {
            // The clip is an upright box around the four corners, so a rotated mask clips to its
            // bounds, not its outline.
            const auto corners = rect->WorldCorners();
            glm::vec2 lo(corners[0]);
            glm::vec2 hi(corners[0]);
            for (const auto& c : corners) {
                lo = glm::min(lo, glm::vec2(c));
                hi = glm::max(hi, glm::vec2(c));
            }
            if (state.clipped) {
                lo = glm::max(lo, state.clipMin);
                // Masks that do not overlap give a box without extent instead of an inverted one:
                // for x ranges 0..100 and 150..200, lo is 150 and hi is raised from 100 to 150.
                hi = glm::max(glm::min(hi, state.clipMax), lo);
            }
            state.clipped = true;
            state.clipMin = lo;
            state.clipMax = hi;
        }
    }
    visit(node, state);
    for (const auto& child : node.Children()) {
        Walk(*child, state, false, visit);
    }
}

} // namespace

void WalkCanvas(const Canvas& canvas, const std::function<void(const Node&, const CanvasNodeState&)>& visit) {
    const Node& root = canvas.GetNode();
    if (!canvas.IsActiveAndEnabled()) {
        return;
    }
    // Groups above the canvas still apply to it.
    CanvasNodeState state;
    // Starts at the parent because Walk applies the root's own group; starting at the root would
    // count its alpha twice. Masks above the canvas are not carried in.
    if (const Node* parent = root.Parent()) {
        state.alpha = CanvasGroup::EffectiveAlpha(*parent);
        state.blocksRaycasts = CanvasGroup::AllowsRaycasts(*parent);
    }
    Walk(root, state, true, visit);
}

} // namespace cardroom::engine
