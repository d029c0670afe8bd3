#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

// Colours multiplied onto a control's target graphic in each of its states.
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// The common part of buttons and toggles: interactable or not (also through canvas groups), and the look of
// its target graphic while normal, hovered, pressed or disabled.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // Interactable, enabled, active, and allowed by every canvas group above.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

    // Re-applies the look (after a canvas group above changed).
    void RefreshLook();

protected:
    void OnAttached() override;
    void OnEnabledChanged() override { RefreshLook(); }

private:
    bool _interactable = true;
    bool _pressed = false;
    bool _hovered = false;
    Graphic* _targetGraphic = nullptr;
    ColorBlock _colors;
};

} // namespace cardroom::engine
