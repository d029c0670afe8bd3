#pragma once

#include <map>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/di/Context.h"
#include "engine/json/Json.h"

namespace cardroom::ui {

// The key of a controller class in the view catalogue: its full name ("cardroom::lobby::LobbyController").
template <class TController> std::string ControllerTypeKey() {
    return engine::TypeName(typeid(TController));
}

// The view catalogue: controller class (by ControllerTypeKey) -> address of its view template in the asset
// catalogue.
class ViewConfiguration {
public:
    // The record of the resource; its map may be absent.
    struct Asset {
        std::optional<std::map<std::string, std::string>> viewPathByType;
        CARDROOM_JSON(Asset, CARDROOM_FIELD_KEY(viewPathByType, "_viewPathByType"))
    };

    ViewConfiguration() = default;
    explicit ViewConfiguration(std::map<std::string, std::string> viewPathByType)
        : _viewPathByType(std::move(viewPathByType)) {}

    // The template address of a controller type; an unknown type is a contract violation ("There is no view
    // path for given cardroom::lobby::LobbyController type.").
    const std::string& Get(const std::string& controllerType) const;
    bool Contains(const std::string& controllerType) const {
        return _viewPathByType.contains(controllerType);
    }

    void Replace(std::map<std::string, std::string> viewPathByType) {
        _viewPathByType = std::move(viewPathByType);
    }
    const std::map<std::string, std::string>& ViewPathByType() const { return _viewPathByType; }

private:
    std::map<std::string, std::string> _viewPathByType;
};

} // namespace cardroom::ui
