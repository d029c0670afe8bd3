/*
 * Builds and runs the staggered movement of a tab's items. ShowItems and HideItems each assemble
 * one sequence with a part per item and give it to Start, which replaces the running one. _main
 * and _pending belong together: _pending is the callback owed for _main, and it is taken out
 * before it is run, so that it runs once. The tweens look their item up by node id at each step,
 * so an item may be destroyed while it moves, but the world has to outlive the tweens.
 */
#include "economy/store/StoreTabAnimator.h"

#include <memory>

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "engine/tween/Tween.h"

namespace cardroom::economy {

namespace {

// The item's anchored y to `to`; an item destroyed meanwhile is no longer written.
engine::Tween AnchoredY(engine::RectTransform& rect, float to, float duration) {
    engine::World* world = &rect.GetNode().GetWorld();
    const engine::Node::Id id = rect.GetNode().GetId();
    auto find = [world, id]() -> engine::RectTransform* {
        engine::Node* node = world->FindById(id);
        return node != nullptr ? node->GetComponent<engine::RectTransform>() : nullptr;
    };
    // Holds the last y read, so that the getter still has a value to return once the item is gone.
    auto last = std::make_shared<float>(rect.AnchoredPosition().y);
    return engine::Tween::To(
               [find, last] {
                   if (engine::RectTransform* live = find()) {
                       *last = live->AnchoredPosition().y;
                   }
                   return *last;
               },
               [find](float y) {
                   if (engine::RectTransform* live = find()) {
                       live->SetAnchoredPosition({live->AnchoredPosition().x, y});
                   }
               },
               to, duration)
        .SetTarget(&rect);
}

void SetActive(engine::World* world, engine::Node::Id id, bool active) {
    if (engine::Node* node = world->FindById(id)) {
        node->SetActive(active);
    }
}

engine::Ease ReadEase(const engine::ComponentBuildContext& context, std::string_view key,
                      engine::Ease fallback) {
    if (!context.Has(key)) {
        return fallback;
    }
    return engine::EaseFromName(context.String(key)).value_or(fallback);
}

} // namespace

// Every item's tween is a part of the main sequence: killing that ends them all (a part cannot be killed on
// its own).
StoreTabAnimator::~StoreTabAnimator() {
    // Needed also because the completion handler captures this. A callback still waiting in
    // _pending is dropped, not run.
    _main.Kill();
}

void StoreTabAnimator::Configure(engine::ComponentBuildContext& context) {
    _itemMoveDuration = context.Float("itemMoveDuration", _itemMoveDuration);
    _itemsHiddenVerticalPosition = context.Float("itemsHiddenVerticalPosition", _itemsHiddenVerticalPosition);
    _itemsVisibleVerticalPosition =
        context.Float("itemsVisibleVerticalPosition", _itemsVisibleVerticalPosition);
    _itemsMoveDelay = context.Float("itemsMoveDelay", _itemsMoveDelay);
    _verticalPositionPunch = context.Float("verticalPositionPunch", _verticalPositionPunch);
    _verticalPunchDurationMultiplier =
        context.Float("verticalPunchDurationMultiplier", _verticalPunchDurationMultiplier);
    _itemShowEase = ReadEase(context, "itemShowEase", _itemShowEase);
    _itemHideEase = ReadEase(context, "itemHideEase", _itemHideEase);
}

void StoreTabAnimator::Start(engine::Sequence sequence, ui::ViewCallback callback) {
    // Taken out before the kill and run last, when _main and _pending already describe the new
    // sequence: a callback that starts another show or hide then replaces a complete state.
    ui::ViewCallback killed = std::move(_pending);
    _main.Kill();
    _pending = std::move(callback);
    _main = std::move(sequence);
    // The exchange empties _pending before the call, so when the callback calls Start again, the
    // callback stored by that call is not cleared afterwards.
    _main.OnComplete([this] { ui::Invoke(std::exchange(_pending, nullptr)); });
    ui::Invoke(killed);
}

void StoreTabAnimator::ShowItems(const Items& items, ui::ViewCallback callback) {
    if (items.empty()) {
        return;
    }
    const float M = _itemMoveDuration;
    const float P = _verticalPunchDurationMultiplier;
    engine::Sequence main = engine::Sequence::Create();
    for (std::size_t i = 0; i < items.size(); ++i) {
        engine::RectTransform& item = *items[i];
        engine::Sequence own = engine::Sequence::Create();
        engine::World* world = &item.GetNode().GetWorld();
        const engine::Node::Id id = item.GetNode().GetId();
        // Activated by the sequence and not at once, so that an inactive item stays so until its
        // delay has passed.
        own.AppendCallback([world, id] { SetActive(world, id, true); });
        // With the defaults an item rises to y = 25 in about 0.1 s and drops back to 0 in about
        // 0.011 s; both parts together last M.
        own.Join(AnchoredY(item, _itemsVisibleVerticalPosition + _verticalPositionPunch, M * (1 - P))
                     .SetEase(_itemShowEase));
        own.Append(AnchoredY(item, _itemsVisibleVerticalPosition, M * P).SetEase(_itemShowEase));
        // A sequence's delay inside another is a pause at its start: item i starts moveDelay x i in.
        own.SetDelay(_itemsMoveDelay * static_cast<float>(i));
        // All are inserted at 0, so each delay counts from the common start: with the default
        // delay, item 2 begins at 0.1111 s.
        main.Insert(0.0f, own);
    }
    Start(std::move(main), std::move(callback));
}

void StoreTabAnimator::HideItems(const Items& items, ui::ViewCallback callback) {
    if (items.empty()) {
        // No new sequence takes over here, so Start is not used; the older callback still runs,
        // before the new one.
        ui::ViewCallback killed = std::exchange(_pending, nullptr);
        _main.Kill();
        ui::Invoke(killed);
        ui::Invoke(callback);
        return;
    }
    const float M = _itemMoveDuration;
    const float P = _verticalPunchDurationMultiplier;
    engine::Sequence main = engine::Sequence::Create();
    for (std::size_t k = 0; k < items.size(); ++k) {
        engine::RectTransform& item = *items[items.size() - 1 - k];
        engine::World* world = &item.GetNode().GetWorld();
        const engine::Node::Id id = item.GetNode().GetId();
        // Joined with its own delay: each move is placed that delay after the previous one's start.
        engine::Tween own = AnchoredY(item, _itemsHiddenVerticalPosition, M * (1 - P))
                                .SetEase(_itemHideEase)
                                .SetDelay(_itemsMoveDelay * static_cast<float>(k))
                                .OnComplete([world, id] { SetActive(world, id, false); });
        // Delays add up from one join to the next: with the default 0.05555 s, k = 0, 1 and 2
        // start at 0, 0.05555 and 0.16665 s.
        main.Join(own);
    }
    Start(std::move(main), std::move(callback));
}

void StoreTabAnimator::ResetItemPositions(const Items& items) const {
    for (engine::RectTransform* item : items) {
        item->SetAnchoredPosition({item->AnchoredPosition().x, _itemsHiddenVerticalPosition});
    }
}

} // namespace cardroom::economy
