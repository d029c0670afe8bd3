#pragma once

#include <functional>
#include <string>

#include "economy/store/BaseStoreItemComponent.h"
#include "economy/store/LocalTime.h"
#include "engine/di/Context.h"
#include "engine/runtime/TimerScheduler.h"
#include "shell/AssetManager.h"

namespace cardroom::economy {

// Makes the store's item components from their templates in the asset catalogue: "Store_gold_small" and the
// like for packs (type and pack size), "Store_watch" and "Store_wheel" for the free items. One per lobby
// scene, for the store controller.
class StoreItemFactory {
public:
    CARDROOM_INJECT(shell::AssetManager&, engine::TimerScheduler&, LocalTime&);
    StoreItemFactory(shell::AssetManager& assets, engine::TimerScheduler& timers, LocalTime& localTime)
        : _assets(assets), _services{&timers, &localTime} {}
    virtual ~StoreItemFactory() = default;

    // The catalogue key of an item's template. A type without one ("soon" among them) raises
    // std::invalid_argument "There is no Product of type: <type>".
    static std::string GetItemKey(const std::string& itemType, const std::string& packSize);

    using Handler = std::function<void(IStoreItemComponent& component)>;
    using FailureHandler = std::function<void(const std::string& error)>;
    // Instantiates the item's template and hands its component to `handler` once it exists. A type without
    // a template raises as GetItemKey; a template that is not loaded raises std::invalid_argument too. A
    // template that cannot be instantiated, or whose instance has no item component, is logged and reaches
    // `failed` (may be empty) instead, on a later frame.
    virtual void Create(const std::string& itemType, const std::string& packSize, Handler handler,
                        FailureHandler failed = {});

private:
    shell::AssetManager& _assets;
    StoreItemServices _services;
};

} // namespace cardroom::economy
