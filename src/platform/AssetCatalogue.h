#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The engine's asset and scene-graph types, by name only (engine/assets/AssetTypes.h, engine/scenegraph/Node.h).
namespace cardroom::engine {
struct AssetLocation;
class AssetHandle;
struct InstantiationPlacement;
class Node;
} // namespace cardroom::engine

namespace cardroom::platform {

// The asset catalogue: assets found by key or by label, loaded in the background and instantiated as scene
// objects. Every asynchronous operation completes on a later frame, on the main thread, and calls its handler
// exactly once. Main thread only.
class IAssetCatalogue {
public:
    using LocationsHandler = std::function<void(const std::vector<engine::AssetLocation>& locations)>;
    using LoadHandler = std::function<void(const engine::AssetHandle& handle)>;
    // `instance` is nullptr when the instantiation failed; `error` then says why.
    using InstanceHandler = std::function<void(engine::Node* instance, const std::string& error)>;

    virtual ~IAssetCatalogue() = default;

    // The locations of every asset that carries `label`, in catalogue order (none for an unknown label).
    virtual void LoadLocationsAsync(const std::string& label, LocationsHandler handler) = 0;

    // Each successful load takes one reference on the asset; Release gives it back. The asset leaves memory
    // when its last reference is released and no instance of it is left.
    virtual void LoadAssetAsync(const engine::AssetLocation& location, LoadHandler handler) = 0;
    virtual void LoadAssetAsync(const std::string& key, LoadHandler handler) = 0;
    virtual void Release(const engine::AssetHandle& handle) = 0;

    // Makes a scene object from the view template `key` with the given placement.
    virtual void InstantiateAsync(const std::string& key, const engine::InstantiationPlacement& placement,
                                  InstanceHandler handler) = 0;
    // Destroys an instance made by InstantiateAsync (if it still exists) and gives back its template's
    // reference. False for a node the catalogue did not make.
    // `instance` is the node's engine::Node::Id.
    virtual bool ReleaseInstance(std::uint64_t instance) = 0;

    // Completes once every asset without a reference has left memory.
    virtual void UnloadUnusedAssetsAsync(std::function<void()> onComplete) = 0;

    // The picture keys that the loaded view template `key` names and that no asset in memory provides (none
    // when the template is not loaded). A scene checks its templates with it once its assets are in.
    virtual std::vector<std::string> MissingPictures(const std::string& key) const {
        (void)key;
        return {};
    }
};

} // namespace cardroom::platform
