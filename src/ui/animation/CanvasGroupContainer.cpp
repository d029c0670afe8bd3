/*
 * Fades a canvas group and switches its input once the fade completes. OnCreated finds the group
 * and subscribes the input switches to the two events; Show and Hide share Fade, whose completion
 * raises the matching event.
 */
#include "ui/animation/CanvasGroupContainer.h"

#include <memory>
#include <stdexcept>

#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/World.h"
#include "ui/animation/RequireTarget.h"
#include "ui/animation/TargetTweens.h"

namespace cardroom::ui {

void CanvasGroupContainer::OnCreated() {
    _canvasGroup = GetNode().GetComponent<engine::CanvasGroup>();
    // Input follows the event, not the call to Show or Hide, so the group keeps its earlier input
    // settings while a fade runs.
    _onShown.AddListener([this] {
        if (_canvasGroup != nullptr) {
            _canvasGroup->SetInteractable(true);
            _canvasGroup->SetBlocksRaycasts(true);
        }
    });
    _onHidden.AddListener([this] {
        if (_canvasGroup != nullptr) {
            _canvasGroup->SetInteractable(false);
            _canvasGroup->SetBlocksRaycasts(false);
        }
    });
}

void CanvasGroupContainer::Show(float duration) {
    Fade(1.0f, duration, _onShown);
}

void CanvasGroupContainer::Hide(float duration) {
    Fade(0.0f, duration, _onHidden);
}

void CanvasGroupContainer::Fade(float alpha, float duration, engine::Event<>& done) {
    auto& group = RequireTarget(_canvasGroup, "CanvasGroupContainer");
    if (_tweens == nullptr) {
        throw std::logic_error("CanvasGroupContainer on " + GetNode().Path() +
                               " fades before Construct gave it the scene's tweens");
    }
    // Without this an older fade would go on writing the same alpha beside the new one.
    _tweens->KillTarget(&group);
    engine::TweenManager::Use into(*_tweens);
    // The events die with the container; a fade that outlives it raises nothing.
    engine::World* world = &GetNode().GetWorld();
    const engine::Node::Id id = GetNode().GetId();
    // `done` refers to a member of this container, so it is touched only after the node is found
    // and still holds this very container.
    target_tweens::Alpha(group, alpha, duration).OnComplete([world, id, &done, self = this] {
        engine::Node* node = world->FindById(id);
        if (node != nullptr && node->GetComponent<CanvasGroupContainer>() == self) {
            done.Invoke();
        }
    });
}

} // namespace cardroom::ui
