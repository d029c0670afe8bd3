/*
 * Combines the canvas groups that apply to a node by climbing from it through its ancestors.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

namespace {

// Goes from the nearest group outwards and stops with false at the first refusal. A group that
// ignores its parents still counts itself: alpha 0.5 under a parent of 0.2 stays 0.5. A disabled
// group is passed over, its ignore flag included.
template <class Predicate> bool WalkGroups(const Node& node, Predicate predicate) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (auto* group = n->GetComponent<CanvasGroup>(); group != nullptr && group->Enabled()) {
            if (!predicate(*group)) {
                return false;
            }
            if (group->IgnoreParentGroups()) {
                break;
            }
        }
    }
    return true;
}

} // namespace

float CanvasGroup::EffectiveAlpha(const Node& node) {
    float alpha = 1.0f;
    WalkGroups(node, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool CanvasGroup::AllowsRaycasts(const Node& node) {
    return WalkGroups(node, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

} // namespace cardroom::engine
