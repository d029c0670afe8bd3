#pragma once

#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/scenemanager/Scene.h"

namespace cardroom::ui {

// Binds a scene's view framework into its context, in this order: the layer container (a new instance of
// the resource "LayerContainer", made a root of the scene so that it ends with it), the UI camera and the
// blur canvas found among the scene's nodes (inactive ones included), ViewControllerFactory, ViewFactory and
// the window manager (under IWindowManager). The window manager takes ui::ISoundManager, and the view
// factory engine::AssetCatalogue, from the application context. A scene without a UI camera or a blur canvas,
// or a missing "LayerContainer" resource, is a configuration error.
void InstallViewFramework(engine::Context& context, engine::Scene& scene, engine::Resources& resources);

} // namespace cardroom::ui
