#pragma once

#include <glm/vec2.hpp>

#include "engine/canvas/RectTransform.h"
#include "ui/Behaviour.h"

namespace cardroom::ui {

// A bar that fills by its width: the full size is the layout value "maxSize".
class ProgressImage : public Behaviour {
public:
    // The width becomes maxSize.x times the amount clamped to 0..1; the height maxSize.y.
    void SetFillAmount(float fillAmount);
    float GetFillAmount() const;

    void SetMaxSize(glm::vec2 maxSize) { _maxSize = maxSize; }
    void Configure(engine::ComponentBuildContext& context) override;

protected:
    void OnAttached() override;

private:
    glm::vec2 _maxSize{100.0f, 100.0f};
    engine::RectTransform* _rectTransform = nullptr;
};

} // namespace cardroom::ui
