/*
 * Turns a configuration record from the asset manager into a playable sound with its clips
 * resolved. FromLoadedIfReady first checks that the record and each clip it names are loaded, then
 * hands over to FromLoaded, which does the building and the throwing.
 */
#include "lobby/Sound.h"

#include <stdexcept>

#include "shell/AssetManager.h"

namespace cardroom::lobby {

std::optional<Sound> Sound::FromLoadedIfReady(const shell::AssetManager& assets, const std::string& key) {
    if (!assets.IsLoaded(key)) {
        return std::nullopt;
    }
    const nlohmann::json* json = assets.GetLoadedObjectByKey<nlohmann::json>(key);
    // A missing or malformed record is not treated as "still loading": it falls through to
    // FromLoaded, whose exception names the problem.
    if (json != nullptr) {
        if (auto record = engine::json::FromJson<Record>(*json)) {
            if (!assets.IsLoaded(record->clip)) {
                return std::nullopt;
            }
            for (const std::string& variant : record->variants) {
                // One outstanding variant holds back the whole sound, since FromLoaded needs all
                // of them.
                if (!assets.IsLoaded(variant)) {
                    return std::nullopt;
                }
            }
        }
    }
    return FromLoaded(assets, key);
}

Sound Sound::FromLoaded(const shell::AssetManager& assets, const std::string& key) {
    const nlohmann::json* json = assets.GetLoadedObjectByKey<nlohmann::json>(key);
    if (json == nullptr) {
        throw std::logic_error("Asset " + key + " is not a sound.");
    }
    auto record = engine::json::FromJson<Record>(*json);
    if (!record) {
        throw std::logic_error("Asset " + key + " is not a sound: " + record.error());
    }
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    clips.reserve(1 + record->variants.size());
    auto take = [&](const std::string& clipKey) {
        std::shared_ptr<engine::AudioClip> clip = assets.GetLoadedObjectByKey(clipKey).GetClip();
        if (clip == nullptr) {
            throw std::logic_error("Asset " + clipKey + " of sound " + key + " is not a clip.");
        }
        clips.push_back(std::move(clip));
    };
    // The main clip goes in first because Clip() returns the front element; this also keeps the
    // list from being empty.
    take(record->clip);
    for (const std::string& variant : record->variants) {
        take(variant);
    }
    return Sound(std::move(clips), record->volume, record->pitch, record->loop);
}

} // namespace cardroom::lobby
