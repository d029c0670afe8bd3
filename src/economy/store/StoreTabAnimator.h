#pragma once

#include <unordered_map>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "ui/Behaviour.h"
#include "ui/ViewType.h"

namespace cardroom::engine {
class RectTransform;
}

namespace cardroom::economy {

// Moves a store tab's items in and out. With M the move duration and P the punch share: showing, item i
// (from the first) starts moveDelay x i after the start, is activated, rises to the visible position plus the
// punch over M x (1 - P), then settles over M x P; hiding, the items from the last to the first (k = 0, 1,
// ...) fall to the hidden position over M x (1 - P) and are deactivated, item k starting
// moveDelay x k x (k + 1) / 2 after the start. A show or hide that starts while the other runs kills it;
// the killed one's callback still runs, once, right after the new one has started.
// Template values: "itemMoveDuration", "itemsHiddenVerticalPosition", "itemsVisibleVerticalPosition",
// "itemsMoveDelay", "verticalPositionPunch", "verticalPunchDurationMultiplier", "itemShowEase",
// "itemHideEase".
class StoreTabAnimator : public ui::Behaviour {
public:
    ~StoreTabAnimator() override;

    using Items = std::vector<engine::RectTransform*>;
    // With no items it returns at once without calling back.
    void ShowItems(const Items& items, ui::ViewCallback callback);
    // With no items it calls back at once.
    void HideItems(const Items& items, ui::ViewCallback callback);
    // Every item at the hidden height, keeping its x.
    void ResetItemPositions(const Items& items) const;

    float HiddenVerticalPosition() const { return _itemsHiddenVerticalPosition; }
    float VisibleVerticalPosition() const { return _itemsVisibleVerticalPosition; }
    const engine::Sequence& Running() const { return _main; }

    void Configure(engine::ComponentBuildContext& context) override;

    float _itemMoveDuration = 0.1111f;
    float _itemsHiddenVerticalPosition = -540.0f;
    float _itemsVisibleVerticalPosition = 0.0f;
    float _itemsMoveDelay = 0.05555f;
    float _verticalPositionPunch = 25.0f;
    float _verticalPunchDurationMultiplier = 0.1f;
    engine::Ease _itemShowEase = engine::Ease::OutQuad;
    engine::Ease _itemHideEase = engine::Ease::InQuad;

private:
    void Start(engine::Sequence sequence, ui::ViewCallback callback);

    engine::Sequence _main;
    ui::ViewCallback _pending;
};

} // namespace cardroom::economy
