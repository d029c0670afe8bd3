/*
 * Assembles the view framework of one scene: it makes the layer container, finds the camera and
 * blur canvas, and binds them as existing instances next to the factories and the window manager.
 * Everything is checked before the first Bind, so a configuration error leaves the context without
 * any of these bindings.
 */
#include "ui/ViewFrameworkInstaller.h"

#include <stdexcept>
#include <string>

#include "ui/BlurCanvas.h"
#include "ui/LayerContainer.h"
#include "ui/UiCamera.h"
#include "ui/ViewFactory.h"
#include "ui/WindowManager.h"

namespace cardroom::ui {

void InstallViewFramework(engine::Context& context, engine::Scene& scene, engine::Resources& resources) {
    engine::Node* layersRoot = resources.Instantiate(LayerContainer::RESOURCE_PATH);
    LayerContainer* layers = layersRoot != nullptr ? layersRoot->GetComponent<LayerContainer>() : nullptr;
    if (layers == nullptr) {
        // The instance is not yet a root of the scene, so nothing else would end it when its
        // component is missing.
        if (layersRoot != nullptr) {
            layersRoot->Destroy();
        }
        throw std::logic_error("The resource \"" + std::string(LayerContainer::RESOURCE_PATH) +
                               "\" is not a template with a LayerContainer on its root.");
    }
    scene.AddRoot(*layersRoot);
    auto* camera = scene.FindComponent<UiCamera>();
    auto* blur = scene.FindComponent<BlurCanvas>();
    if (camera == nullptr || blur == nullptr) {
        // When both are missing the message names the UiCamera. The layer container is already a
        // root here and stays with the scene.
        throw std::logic_error("The scene \"" + scene.Name() + "\" has no " +
                               (camera == nullptr ? "UiCamera" : "BlurCanvas") +
                               ": give it the \"UiRoot\" template among its roots.");
    }

    context.Bind<LayerContainer>().FromInstance(*layers).As<ILayerContainer>();
    context.Bind<UiCamera>().FromInstance(*camera).As<IUiCamera>();
    context.Bind<BlurCanvas>().FromInstance(*blur).As<IBlurCanvas>();
    context.Bind<ViewControllerFactory>().As<IViewControllerFactory>();
    context.Bind<ViewFactory>().As<IViewFactory>();
    context.Bind<WindowManager>().As<IWindowManager>();
}

} // namespace cardroom::ui
