#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/runtime/SystemInfo.h"
#include "ui/ILayerContainer.h"
#include "ui/IViewFactory.h"
#include "ui/ViewConfiguration.h"

namespace cardroom::ui {

// Finds and makes the views of a scene. On Initialize it reads the view catalogue: the resource
// CONFIG_PATH at once (its map may be absent), then the text asset CONFIG_TEXT_KEY from the asset catalogue,
// whose JSON map replaces the first when it arrives. A view is instantiated at the first request for its
// address and placed under the layer of its type, keeping its local placement; requests for an address whose
// instance is still on its way wait for that same instance. Views are reused and never destroyed by the
// framework: Dispose forgets them, and they end with the scene's roots.
class ViewFactory final : public IViewFactory, public engine::IInitializable, public engine::IDisposable {
public:
    static constexpr const char* CONFIG_PATH = "Configurations/View/ViewConfiguration";
    static constexpr const char* CONFIG_TEXT_KEY = "Assets/Configurations/View/ViewConfiguration.json";
    // The login screen's template depends on the device.
    static constexpr const char* LOGIN_CONTROLLER = "LoginController";
    static constexpr const char* LOGIN_SCREEN_IOS = "LoginScreen(iOS)";
    static constexpr const char* LOGIN_SCREEN_ANDROID = "LoginScreen(Android)";

    CARDROOM_INJECT(ILayerContainer&, engine::AssetCatalogue&, engine::Resources&);
    ViewFactory(ILayerContainer& layers, engine::AssetCatalogue& catalogue, engine::Resources& resources,
                engine::RuntimePlatform platform = engine::SystemInfo::Platform());
    ~ViewFactory() override;

    void Initialize() override;
    void Dispose() override;

    void GetViewForControllerType(const std::string& controllerType, ViewHandler handler) override;

    const ViewConfiguration& Configuration() const { return _configuration; }
    // The template address a controller type is given (after the login choice).
    std::string AddressFor(const std::string& controllerType) const;
    std::size_t ViewCount() const { return _viewByKey.size(); }

private:
    void OnInstantiated(const std::string& address, engine::Node* instance, const std::string& error);

    ILayerContainer& _layers;
    engine::AssetCatalogue& _catalogue;
    engine::Resources& _resources;
    engine::RuntimePlatform _platform;
    ViewConfiguration _configuration;
    std::map<std::string, IView*> _viewByKey;
    std::map<std::string, std::vector<ViewHandler>> _pendingByKey;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::ui
