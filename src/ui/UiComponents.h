#pragma once

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::ui {

// Registers the UI framework's template components: View (a plain view without code of its own), Layer,
// LayerContainer, BlurCanvas, UiCamera, BasePopupAnimator, CanvasGroupContainer, Tab, ProgressImage,
// FullScreenSprite and FullScreenTexture. Screens and widgets of the game register their own with
// RegisterView and RegisterBehaviour.
void RegisterUiComponents(engine::ComponentRegistry& registry);

} // namespace cardroom::ui
