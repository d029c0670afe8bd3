/*
 * Builds store items from loaded templates. Create derives a key with GetItemKey, rejects it at
 * once if no template is loaded, and otherwise hands the finished component to the caller through
 * a callback. Failures therefore come two ways: an std::invalid_argument before instantiation
 * starts, or the failure callback after it.
 */
#include "economy/store/StoreItemFactory.h"

#include <stdexcept>

#include "economy/store/StoreModel.h"
#include "log/Lumbermill.h"
#include "shell/AssetManager.h"

namespace cardroom::economy {

// For Gold and Crystal the pack size is part of the key, so a size of "small" gives a key ending
// in "_small"; for Watch and Wheel it is ignored.
std::string StoreItemFactory::GetItemKey(const std::string& itemType, const std::string& packSize) {
    if (itemType == StoreItemType::Gold || itemType == StoreItemType::Crystal) {
        return "Store_" + itemType + "_" + packSize;
    }
    if (itemType == StoreItemType::Watch || itemType == StoreItemType::Wheel) {
        return "Store_" + itemType;
    }
    throw std::invalid_argument("There is no Product of type: " + itemType);
}

void StoreItemFactory::Create(const std::string& itemType, const std::string& packSize, Handler handler,
                              FailureHandler failed) {
    const std::string key = GetItemKey(itemType, packSize);
    if (!_assets.IsLoaded(key)) {
        throw std::invalid_argument("There is no store item template " + key);
    }
    _assets.InstantiateAsset(
        key,
        [this, key, handler = std::move(handler), failed](engine::Node& instance) {
            auto* component = instance.GetComponent<BaseStoreItemComponent>();
            if (component == nullptr) {
                const std::string error = "The store item template " + key + " has no item component";
                instance.Destroy();
                if (failed) {
                    failed(error);
                } else {
                    log::Lumbermill::LogError(error);
                }
                return;
            }
            // Both are set before the handler runs, because StoreController calls Initialize from
            // it and later compares TemplateKey when reusing components.
            component->SetServices(_services);
            component->SetTemplateKey(key);
            if (handler) {
                handler(*component);
            }
        },
        [key, failed](const std::string& error) {
            if (failed) {
                failed("The store item template " + key + " cannot be instantiated: " + error);
            }
        });
}

} // namespace cardroom::economy
