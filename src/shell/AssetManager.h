#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "engine/assets/AssetTypes.h"
#include "engine/di/Context.h"
#include "engine/scenegraph/Node.h"
#include "platform/AssetCatalogue.h"

namespace cardroom::shell {

// The one way the client loads, caches, instantiates and releases catalogue assets. Assets are loaded one
// after another (the next is asked for only when the previous one has arrived), each once, and stay until an
// Unload leaves them out; instances are recorded until the next scene change releases them. Main thread
// only; completions arrive on later frames.
class AssetManager {
public:
    using ObjectLoadedHandler = std::function<void(const engine::Asset& asset)>;
    using AllObjectsLoadedHandler = std::function<void()>;
    using InstanceHandler = std::function<void(engine::Node& instance)>;
    using FailureHandler = std::function<void(const std::string& error)>;

    CARDROOM_INJECT(platform::IAssetCatalogue&);
    explicit AssetManager(platform::IAssetCatalogue& catalogue);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    // Loads the locations in list order, skipping what is loaded already; `objectLoaded` is called for every
    // location, `allLoaded` after the last. A failed load is logged and ends the step: nothing after it is
    // loaded and `allLoaded` is not called. Either handler may be empty.
    void LoadAssetsAsync(std::vector<engine::AssetLocation> locations, ObjectLoadedHandler objectLoaded,
                         AllObjectsLoadedHandler allLoaded);

    // The loaded asset under `key`. Throws std::logic_error "Object with key <key> is not loaded.".
    const engine::Asset& GetLoadedObjectByKey(const std::string& key) const;
    // The same as one content kind (engine::Sprite, engine::SpriteAtlas, std::string for text,
    // engine::AudioClip, nlohmann::json for configurations, engine::ViewTemplate): nullptr when the asset is
    // of another kind.
    template <class T> const T* GetLoadedObjectByKey(const std::string& key) const;
    bool IsLoaded(const std::string& key) const { return _loadedObjectByKey.count(key) != 0; }

    // Makes a scene object of the template `key` at `placement`, records it and then calls `handler` (may be
    // empty). A failure is logged and calls nothing.
    void InstantiateAsset(const std::string& key, InstanceHandler handler = {},
                          const engine::InstantiationPlacement& placement = {});
    // The same, and a failure is also handed to `failed` (may be empty), for callers that wait for the
    // instance and must go on without it.
    void InstantiateAsset(const std::string& key, InstanceHandler handler, FailureHandler failed,
                          const engine::InstantiationPlacement& placement = {});
    // The same, with the instance's component of type T (a failure when the instance has none).
    template <class T>
    void InstantiateAsset(const std::string& key, std::function<void(T&)> handler,
                          const engine::InstantiationPlacement& placement = {}) {
        InstantiateAsset(
            key,
            [key, handler = std::move(handler)](engine::Node& instance) {
                T* component = instance.GetComponent<T>();
                if (component == nullptr) {
                    LogMissingComponent(key);
                    return;
                }
                if (handler) {
                    handler(*component);
                }
            },
            placement);
    }

    // Releases every loaded asset that is not among `currentLocations`, then asks the catalogue to free what
    // nothing uses any more and calls `onComplete` (may be empty) when it has.
    void Unload(const std::vector<engine::AssetLocation>& currentLocations, std::function<void()> onComplete);

    // Releases every recorded instance, in creation order, and forgets them.
    void ReleaseInstantiatedAssets();

    std::vector<std::string> LoadedKeys() const;
    const std::vector<engine::Node::Id>& InstantiatedAssets() const { return _instantiatedAssets; }

private:
    void LoadNext(std::shared_ptr<std::vector<engine::AssetLocation>> locations, std::size_t index,
                  ObjectLoadedHandler objectLoaded, AllObjectsLoadedHandler allLoaded);
    static void LogMissingComponent(const std::string& key);
    // Logs every picture that a template among `locations` names and that is not in memory.
    void ReportMissingPictures(const std::vector<engine::AssetLocation>& locations) const;

    platform::IAssetCatalogue& _catalogue;
    std::map<std::string, engine::AssetHandle> _loadedObjectByKey;
    std::vector<engine::Node::Id> _instantiatedAssets;
    engine::Lifetime _lifetime;
};

template <class T> const T* AssetManager::GetLoadedObjectByKey(const std::string& key) const {
    const engine::Asset& asset = GetLoadedObjectByKey(key);
    if constexpr (std::is_same_v<T, engine::Sprite>) {
        return asset.GetSprite();
    } else if constexpr (std::is_same_v<T, engine::SpriteAtlas>) {
        return asset.GetAtlas();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return asset.GetText();
    } else if constexpr (std::is_same_v<T, engine::AudioClip>) {
        return asset.GetClip().get();
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return asset.GetJson();
    } else {
        static_assert(std::is_same_v<T, engine::ViewTemplate>, "not a kind of catalogue asset");
        return asset.GetTemplate();
    }
}

} // namespace cardroom::shell
