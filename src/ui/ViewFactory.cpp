/*
 * Hands out one view instance per template address. A request is answered at once from the views
 * already made, joins the list waiting for its address, or starts an instantiation whose arrival
 * puts the view on its layer and answers that list. Until Initialize has filled the configuration,
 * a request throws. Late asynchronous answers check a watch of the lifetime, which Dispose and the
 * destructor end.
 */
#include "ui/ViewFactory.h"

#include <string_view>

#include "log/Lumbermill.h"

namespace cardroom::ui {

namespace {

// The class name without its namespaces.
std::string_view ShortName(std::string_view typeName) {
    // For "a::b::LoginController" the last "::" is at 4, so the text from 6 on, "LoginController",
    // is kept.
    const auto colon = typeName.rfind("::");
    return colon == std::string_view::npos ? typeName : typeName.substr(colon + 2);
}

} // namespace

ViewFactory::ViewFactory(ILayerContainer& layers, engine::AssetCatalogue& catalogue,
                         engine::Resources& resources, engine::RuntimePlatform platform)
    : _layers(layers), _catalogue(catalogue), _resources(resources), _platform(platform) {
}

ViewFactory::~ViewFactory() {
    _lifetime.End();
}

void ViewFactory::Initialize() {
    auto asset = _resources.LoadRecord<ViewConfiguration::Asset>(CONFIG_PATH);
    if (asset && asset->viewPathByType) {
        // Serves the requests made before the text asset arrives, and stays in use if that load or
        // its parsing fails.
        _configuration.Replace(*asset->viewPathByType);
    }
    engine::LifetimeWatch alive = _lifetime.Watch();
    _catalogue.LoadAssetAsync(CONFIG_TEXT_KEY, [this, alive](const engine::AssetHandle& handle) {
        if (!alive.Alive()) {
            return;
        }
        if (!handle) {
            log::Lumbermill::LogError("ViewFactory: the view configuration \"" +
                                      std::string(CONFIG_TEXT_KEY) +
                                      "\" could not be loaded: " + handle.Error());
            return;
        }
        const std::string* text = handle->GetText();
        auto parsed =
            text != nullptr
                ? engine::json::Parse<std::map<std::string, std::string>>(*text)
                : engine::json::Result<std::map<std::string, std::string>>::Fail("it is not a text asset");
        // The text is reached through the handle, so it is parsed before the handle is given back.
        _catalogue.Release(handle);
        if (!parsed) {
            log::Lumbermill::LogError("ViewFactory: the view configuration \"" +
                                      std::string(CONFIG_TEXT_KEY) +
                                      "\" is not a map of type names to addresses: " + parsed.error());
            return;
        }
        _configuration.Replace(std::move(parsed).value());
    });
}

void ViewFactory::Dispose() {
    // The views stay: they are under the layer container and end with the scene's roots, after everything
    // that could still touch them.
    _lifetime.End();
    _pendingByKey.clear();
    _viewByKey.clear();
}

std::string ViewFactory::AddressFor(const std::string& controllerType) const {
    // The login controller needs an entry too, as this lookup throws without one before the
    // platform choice replaces the address.
    std::string address = _configuration.Get(controllerType);
    if (ShortName(controllerType) == LOGIN_CONTROLLER) {
        address = _platform == engine::RuntimePlatform::IPhone ? LOGIN_SCREEN_IOS : LOGIN_SCREEN_ANDROID;
    }
    return address;
}

void ViewFactory::GetViewForControllerType(const std::string& controllerType, ViewHandler handler) {
    const std::string address = AddressFor(controllerType);
    if (auto it = _viewByKey.find(address); it != _viewByKey.end()) {
        handler(*it->second);
        return;
    }
    if (auto pending = _pendingByKey.find(address); pending != _pendingByKey.end()) {
        pending->second.push_back(std::move(handler));
        return;
    }
    // Listed before the call below, so that an answer given inside that call would find its
    // handler.
    _pendingByKey[address].push_back(std::move(handler));
    engine::LifetimeWatch alive = _lifetime.Watch();
    // Captured apart from `this`, because the branch for an ended lifetime must release the
    // instance without touching the factory.
    engine::AssetCatalogue* catalogue = &_catalogue;
    _catalogue.InstantiateAsync(
        address, {}, [this, alive, catalogue, address](engine::Node* instance, const std::string& error) {
            if (alive.Alive()) {
                OnInstantiated(address, instance, error);
            } else if (instance != nullptr) {
                // The scene ended while the view was on its way.
                catalogue->ReleaseInstance(instance->GetId());
            }
        });
}

void ViewFactory::OnInstantiated(const std::string& address, engine::Node* instance,
                                 const std::string& error) {
    // Taking the list out first means a failure drops its handlers uncalled, and the next request
    // for the address starts a new instantiation.
    auto pending = _pendingByKey.extract(address);
    if (instance == nullptr) {
        log::Lumbermill::LogError("ViewFactory: the view \"" + address +
                                  "\" could not be instantiated: " + error);
        return;
    }
    IView* view = instance->GetComponent<IView>();
    if (view == nullptr) {
        log::Lumbermill::LogError("ViewFactory: the template \"" + address +
                                  "\" has no view on its root node.");
        _catalogue.ReleaseInstance(instance->GetId());
        return;
    }
    _layers.GetLayer(view->GetViewType()).SetView(*view);
    // Stored before the handlers run, so one that asks for the same address gets this view at
    // once. The list is a local by now, and new requests cannot change it.
    _viewByKey.emplace(address, view);
    if (pending) {
        for (auto& handler : pending.mapped()) {
            handler(*view);
        }
    }
}

} // namespace cardroom::ui
