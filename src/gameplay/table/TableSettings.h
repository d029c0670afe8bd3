#pragma once

#include "gameplay/table/TableCardsConfiguration.h"

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

namespace cardroom::gameplay {

// The table's configuration asset "Configurations/TableConfiguration":
//   { "_defaultScreenSize": [1920, 1080], "_defaultConfiguration": { ...TableCardsConfiguration... } }
class TableSettings {
public:
    TableSettings() = default;
    static TableSettings Read(const nlohmann::json& value);

    const glm::vec2& DefaultScreenSize() const { return _defaultScreenSize; }
    const TableCardsConfiguration& DefaultConfiguration() const { return _defaultConfiguration; }
    // The values in use, made by Initialize.
    const TableCardsConfiguration& Configuration() const { return _configuration; }

    // Copies the authored values and adjusts them to the screen: on a screen narrower (relative to its
    // height) than _defaultScreenSize every distance and scale is multiplied by the ratio of the two aspect
    // ratios; otherwise they are used unchanged.
    void Initialize(glm::vec2 screenSize);

private:
    glm::vec2 _defaultScreenSize{1920.0f, 1080.0f};
    TableCardsConfiguration _defaultConfiguration;
    TableCardsConfiguration _configuration;
};

} // namespace cardroom::gameplay
