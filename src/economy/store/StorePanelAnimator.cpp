/*
 * Builds the tweens that bring the store panel in and take it out. Each call joins a slide and a
 * fade into one sequence and gives it to PlayAnimation together with the caller's callback.
 * Neither sets a starting position, so a show carries on from where the last hide left the panel,
 * one screen width to the left.
 */
#include "economy/store/StorePanelAnimator.h"

#include <stdexcept>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/tween/Sequence.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::economy {

namespace {

engine::CanvasGroup& RequireGroup(engine::Node& node) {
    auto* group = node.GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        throw std::logic_error("The store panel \"" + node.Path() + "\" has no CanvasGroup to fade.");
    }
    return *group;
}

} // namespace

void StorePanelAnimator::Configure(engine::ComponentBuildContext& context) {
    _duration = context.Float("duration", _duration);
    // A name that EaseFromName does not know keeps the ease already set.
    if (context.Has("ease")) {
        _ease = engine::EaseFromName(context.String("ease")).value_or(_ease);
    }
}

void StorePanelAnimator::Show(ui::ViewCallback callback) {
    engine::RectTransform& rect = View()->Transform();
    engine::Sequence sequence = engine::Sequence::Create();
    // The fade ends first: with the default 0.3333 s it takes about 0.267 s, and the slide goes on
    // alone for the rest.
    sequence.Join(ui::target_tweens::Alpha(RequireGroup(rect.GetNode()), 1.0f, _duration * 0.8f));
    sequence.Join(ui::target_tweens::AnchoredPosition(rect, {0.0f, rect.AnchoredPosition().y}, _duration)
                      .SetEase(_ease));
    PlayAnimation(sequence, std::move(callback));
}

void StorePanelAnimator::Hide(ui::ViewCallback callback) {
    engine::RectTransform& rect = View()->Transform();
    // The width of the screen in the canvas's own units, so that the panel leaves it whole at every aspect.
    float width = engine::Canvas::kReferenceResolution.x;
    if (auto* canvas = rect.GetNode().GetComponentInParent<engine::Canvas>()) {
        width = canvas->Size().x;
    }
    engine::Sequence sequence = engine::Sequence::Create();
    // The y is kept, so only x moves: on a canvas 1600 units wide the panel ends at x = -1600.
    sequence.Join(
        ui::target_tweens::AnchoredPosition(rect, {-width, rect.AnchoredPosition().y}, _duration).SetEase(_ease));
    sequence.Join(ui::target_tweens::Alpha(RequireGroup(rect.GetNode()), 0.0f, _duration));
    PlayAnimation(sequence, std::move(callback));
}

} // namespace cardroom::economy
