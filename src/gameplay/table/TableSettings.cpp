/*
 * Derives the table's working card layout from its authored JSON values and the screen's shape,
 * restarting from the authored copy each time so that repeated resizes don't compound.
 */
#include "gameplay/table/TableSettings.h"

#include "gameplay/ConfigValues.h"

namespace cardroom::gameplay {

TableSettings TableSettings::Read(const nlohmann::json& value) {
    TableSettings settings;
    config::Read(value, "TableConfiguration", "_defaultScreenSize", settings._defaultScreenSize);
    if (value.is_object()) {
        if (auto it = value.find("_defaultConfiguration"); it != value.end()) {
            settings._defaultConfiguration = ReadTableCardsConfiguration(*it);
        }
    }
    settings._configuration = settings._defaultConfiguration;
    return settings;
}

void TableSettings::Initialize(glm::vec2 screenSize) {
    _configuration = _defaultConfiguration;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || _defaultScreenSize.x <= 0.0f ||
        _defaultScreenSize.y <= 0.0f) {
        return;
    }
    // With the default 1920x1080, a 1440x1080 screen gives 1.333 / 1.778 = 0.75 and shrinks the
    // layout; 2560x1080 gives about 1.33 and leaves it as authored.
    const float d = (screenSize.x / screenSize.y) / (_defaultScreenSize.x / _defaultScreenSize.y);
    if (d < 1.0f) {
        _configuration.Scale(d);
    }
}

} // namespace cardroom::gameplay
