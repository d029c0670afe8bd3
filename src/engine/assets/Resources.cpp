/*
 * Loads assets through the catalogue and keeps the handle of each successful load in _held, which
 * keeps the asset in memory.
 */
#include "engine/assets/Resources.h"

namespace cardroom::engine {

AssetHandle Resources::Load(const std::string& path) {
    if (auto it = _held.find(path); it != _held.end()) {
        return it->second;
    }
    AssetHandle handle = _catalogue.LoadNow(path);
    if (handle) {
        // A failed load is not kept, so the next call for that path asks the catalogue again.
        _held.emplace(path, handle);
    }
    return handle;
}

const nlohmann::json* Resources::LoadJson(const std::string& path) {
    AssetHandle handle = Load(path);
    if (!handle) {
        return nullptr;
    }
    if (const nlohmann::json* value = handle->GetJson()) {
        // Still valid after the local handle is gone, because _held has a copy.
        return value;
    }
    Log::Error("Resources: \"" + path + "\" is a " + std::string(AssetTypeName(handle->Type())) +
               ", not a configuration");
    return nullptr;
}

Node* Resources::Instantiate(const std::string& path, const InstantiationPlacement& placement) {
    return _catalogue.InstantiateNow(path, placement);
}

} // namespace cardroom::engine
