#include "lobby/Sound.h"

#include <stdexcept>

#include "app/AssetManager.h"

namespace cardroom::lobby {

Sound Sound::FromLoaded(const app::AssetManager& assets, const std::string& key) {
    const nlohmann::json* json = assets.GetLoadedObjectByKey<nlohmann::json>(key);
    if (json == nullptr) {
        throw std::logic_error("Asset " + key + " is not a sound.");
    }
    auto record = engine::json::FromJson<Record>(*json);
    if (!record) {
        throw std::logic_error("Asset " + key + " is not a sound: " + record.error());
    }
    std::shared_ptr<engine::AudioClip> clip = assets.GetLoadedObjectByKey(record->clip).GetClip();
    if (clip == nullptr) {
        throw std::logic_error("Asset " + record->clip + " of sound " + key + " is not a clip.");
    }
    return Sound(std::move(clip), record->volume, record->pitch, record->loop);
}

} // namespace cardroom::lobby
