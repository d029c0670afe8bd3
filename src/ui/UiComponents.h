#pragma once

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::ui {

// Registers the UI framework's template components: View (a plain view without code of its own), Layer,
// LayerContainer, BlurCanvas, UiCamera, BasePopupAnimator, CanvasGroupContainer, Tab, ProgressImage,
// FullScreenSprite and FullScreenTexture. Screens and widgets of the game register their own with
// RegisterView and RegisterBehaviour. `frameLoop` is the application's (FullScreenSprite and
// FullScreenTexture remove themselves at its next frame); it must outlive the registry's instances.
void RegisterUiComponents(engine::ComponentRegistry& registry, engine::FrameLoop& frameLoop);

} // namespace cardroom::ui
