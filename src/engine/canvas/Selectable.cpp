/*
 * Keeps a control's pressed and hovered flags up to date from pointer events and shows them as a
 * tint on its target graphic. Every change of state, colours or target ends in RefreshLook, which
 * picks the tint afresh from the current flags, so no handler needs to know what was shown before.
 */
#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

void Selectable::OnAttached() {
    // A graphic chosen before attaching is kept; otherwise one on the same node is taken, if there
    // is one.
    if (_targetGraphic == nullptr) {
        _targetGraphic = GetNode().GetComponent<Graphic>();
    }
    RefreshLook();
}

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        // Drops a press in progress, so the control doesn't look pressed when it is made
        // interactable again.
        _pressed = false;
    }
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets a white tint, which multiplies to no change, or it would keep this
    // control's last colour.
    if (_targetGraphic != nullptr && _targetGraphic != graphic) {
        _targetGraphic->SetTint(Color::White());
    }
    _targetGraphic = graphic;
    RefreshLook();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    RefreshLook();
}

void Selectable::RefreshLook() {
    if (_targetGraphic == nullptr) {
        return;
    }
    // The order sets the priority: disabled hides pressed, and pressed hides hovered.
    if (!IsInteractable()) {
        _targetGraphic->SetTint(_colors.disabled);
    } else if (_pressed) {
        _targetGraphic->SetTint(_colors.pressed);
    } else if (_hovered) {
        _targetGraphic->SetTint(_colors.highlighted);
    } else {
        _targetGraphic->SetTint(_colors.normal);
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press on a control that can't be used is not recorded. Hovering is recorded either way, so
    // the highlight can show at the next refresh after it becomes usable.
    _pressed = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _hovered = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _hovered = false;
    RefreshLook();
}

} // namespace cardroom::engine
