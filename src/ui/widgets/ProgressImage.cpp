/*
 * Keeps the fill only as the width of the node's rectangle and reads it back by division.
 */
#include "ui/widgets/ProgressImage.h"

#include <algorithm>

namespace cardroom::ui {

void ProgressImage::OnAttached() {
    _rectTransform = &engine::RectTransform::Of(GetNode());
}

void ProgressImage::Configure(engine::ComponentBuildContext& context) {
    _maxSize = context.Vec2("maxSize", _maxSize);
}

void ProgressImage::SetFillAmount(float fillAmount) {
    _rectTransform->SetSizeDelta({_maxSize.x * std::clamp(fillAmount, 0.0f, 1.0f), _maxSize.y});
}

float ProgressImage::GetFillAmount() const {
    // Guards the division; a bar with no full width reads as empty.
    return _maxSize.x != 0.0f ? _rectTransform->SizeDelta().x / _maxSize.x : 0.0f;
}

} // namespace cardroom::ui
