/*
 * Turns a pointer click into OnClick, unless the button is not interactable.
 */
#include "engine/canvas/Button.h"

namespace cardroom::engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        OnClick.Invoke();
    }
}

} // namespace cardroom::engine
