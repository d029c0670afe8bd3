#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/scenegraph/Event.h"

namespace cardroom::engine {

// A control that raises OnClick when it is tapped while interactable; it darkens while pressed.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(const PointerEventData& data) override;
};

} // namespace cardroom::engine
