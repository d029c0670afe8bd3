/*
 * Loads catalogue assets one at a time into a cache by primary key, and creates and releases scene
 * instances. LoadAssetsAsync hands its list to LoadNext, which reports cached entries directly,
 * requests the first missing one and continues from that request's completion. Instances are
 * tracked separately by node id, so Unload affects only cached assets and
 * ReleaseInstantiatedAssets only instances. Asynchronous callbacks check a lifetime watch before
 * they touch the manager.
 */
#include "shell/AssetManager.h"

#include <algorithm>
#include <stdexcept>

#include "log/Lumbermill.h"

namespace cardroom::shell {

AssetManager::AssetManager(platform::IAssetCatalogue& catalogue) : _catalogue(catalogue) {
}

AssetManager::~AssetManager() {
    // From here on the watches held by pending callbacks report the manager as gone, and those
    // callbacks return without using it.
    _lifetime.End();
}

void AssetManager::LoadAssetsAsync(std::vector<engine::AssetLocation> locations,
                                   ObjectLoadedHandler objectLoaded, AllObjectsLoadedHandler allLoaded) {
    // The list is shared so that each step's callback keeps it alive without copying it.
    LoadNext(std::make_shared<std::vector<engine::AssetLocation>>(std::move(locations)), 0,
             std::move(objectLoaded), std::move(allLoaded));
}

void AssetManager::LoadNext(std::shared_ptr<std::vector<engine::AssetLocation>> locations, std::size_t index,
                            ObjectLoadedHandler objectLoaded, AllObjectsLoadedHandler allLoaded) {
    // Assets already in memory are reported at once; the walk only waits for the ones it must load.
    for (; index < locations->size(); ++index) {
        const engine::AssetLocation& location = (*locations)[index];
        auto loaded = _loadedObjectByKey.find(location.primaryKey);
        if (loaded == _loadedObjectByKey.end()) {
            break;
        }
        if (objectLoaded) {
            objectLoaded(*loaded->second);
        }
    }
    // Reached directly for an empty list or when everything is cached; allLoaded is then called
    // before LoadAssetsAsync returns. Pictures are checked only now, because one may stand later
    // in the list than the template that names it.
    if (index == locations->size()) {
        ReportMissingPictures(*locations);
        if (allLoaded) {
            allLoaded();
        }
        return;
    }
    // With A and C cached and B not, the list A, B, C reports A and requests B here. When B
    // arrives it is stored and reported, and the walk resumes at index 2, reports C and finishes.
    const engine::AssetLocation location = (*locations)[index];
    engine::LifetimeWatch alive = _lifetime.Watch();
    _catalogue.LoadAssetAsync(
        location, [this, alive, locations, index, location, objectLoaded = std::move(objectLoaded),
                   allLoaded = std::move(allLoaded)](const engine::AssetHandle& handle) {
            if (!alive.Alive()) {
                return;
            }
            if (!handle) {
                log::Lumbermill::LogError("Asset " + location.primaryKey + " failed to load: " + handle.Error());
                return;
            }
            // If the key is already there, emplace leaves the old handle in place and entry points
            // to it, so both walks report the same cached asset.
            auto [entry, inserted] = _loadedObjectByKey.emplace(location.primaryKey, handle);
            if (!inserted) {
                // Loaded meanwhile by another walk: keep one reference.
                _catalogue.Release(handle);
            }
            if (objectLoaded) {
                objectLoaded(*entry->second);
            }
            LoadNext(locations, index + 1, objectLoaded, allLoaded);
        });
}

void AssetManager::ReportMissingPictures(const std::vector<engine::AssetLocation>& locations) const {
    for (const engine::AssetLocation& location : locations) {
        if (location.type != engine::AssetType::Template) {
            continue;
        }
        for (const std::string& picture : _catalogue.MissingPictures(location.primaryKey)) {
            log::Lumbermill::LogError("View template " + location.primaryKey + " names the picture " +
                                      picture + ", which is not loaded with its scene.");
        }
    }
}

const engine::Asset& AssetManager::GetLoadedObjectByKey(const std::string& key) const {
    // The returned reference should not be kept past an Unload that leaves the key out, since that
    // releases the handle behind it.
    auto loaded = _loadedObjectByKey.find(key);
    if (loaded == _loadedObjectByKey.end()) {
        throw std::logic_error("Object with key " + key + " is not loaded.");
    }
    return *loaded->second;
}

void AssetManager::InstantiateAsset(const std::string& key, InstanceHandler handler,
                                    const engine::InstantiationPlacement& placement) {
    // The empty braces are an empty failure handler, so a failure is only logged.
    InstantiateAsset(key, std::move(handler), {}, placement);
}

void AssetManager::InstantiateAsset(const std::string& key, InstanceHandler handler, FailureHandler failed,
                                    const engine::InstantiationPlacement& placement) {
    engine::LifetimeWatch alive = _lifetime.Watch();
    _catalogue.InstantiateAsync(
        key, placement,
        [this, alive, key, handler = std::move(handler),
         failed = std::move(failed)](engine::Node* instance, const std::string& error) {
            if (!alive.Alive()) {
                return;
            }
            if (instance == nullptr) {
                log::Lumbermill::LogError("Asset " + key + " failed to instantiate: " + error);
                if (failed) {
                    failed(error);
                }
                return;
            }
            // Recorded before the handler runs, so a handler that releases the instances covers
            // this one too. Ids are stored instead of pointers, so the list holds no dangling
            // pointer if a node is destroyed earlier.
            _instantiatedAssets.push_back(instance->GetId());
            if (handler) {
                handler(*instance);
            }
        });
}

void AssetManager::Unload(const std::vector<engine::AssetLocation>& currentLocations,
                          std::function<void()> onComplete) {
    // Keys are collected first and erased after the loop, because erasing an entry while the range
    // loop stands on it would invalidate its iterator. With A and B cached and only B current, A
    // is released and erased and B stays cached.
    std::vector<std::string> released;
    for (const auto& [key, handle] : _loadedObjectByKey) {
        const bool current =
            std::any_of(currentLocations.begin(), currentLocations.end(),
                        [&key](const engine::AssetLocation& l) { return l.primaryKey == key; });
        if (!current) {
            _catalogue.Release(handle);
            released.push_back(key);
        }
    }
    for (const auto& key : released) {
        _loadedObjectByKey.erase(key);
    }
    _catalogue.UnloadUnusedAssetsAsync(std::move(onComplete));
}

void AssetManager::ReleaseInstantiatedAssets() {
    // The list is moved out before the loop, so an instance recorded during a release goes into
    // the fresh list and does not disturb the iteration.
    auto instances = std::move(_instantiatedAssets);
    _instantiatedAssets.clear();
    for (engine::Node::Id instance : instances) {
        _catalogue.ReleaseInstance(instance);
    }
}

std::vector<std::string> AssetManager::LoadedKeys() const {
    // The keys come out in sorted order, as the cache is a std::map, not in the order of loading.
    std::vector<std::string> keys;
    for (const auto& entry : _loadedObjectByKey) {
        keys.push_back(entry.first);
    }
    return keys;
}

void AssetManager::LogMissingComponent(const std::string& key) {
    // Called from the component form of InstantiateAsset. By then the instance is already
    // recorded, so it stays in the scene until the recorded instances are released.
    log::Lumbermill::LogError("Asset " + key + " has no component of the requested type.");
}

} // namespace cardroom::shell
