#pragma once

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

class Node;

// Fades and gates a subtree: alpha multiplies the drawing of every graphic below, a group that is not
// interactable disables the controls below, and one that does not block raycasts lets taps pass through its
// graphics. Nested groups combine unless a group ignores its parents.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // The combined state of the enabled groups on a node and its ancestors.
    static float EffectiveAlpha(const Node& node);
    static bool AllowsInteraction(const Node& node);
    static bool AllowsRaycasts(const Node& node);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

} // namespace cardroom::engine
