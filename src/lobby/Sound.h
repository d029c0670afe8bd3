#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/json/Json.h"

namespace cardroom::app {
class AssetManager;
}

namespace cardroom::lobby {

// A sound asset: a configuration record naming its clip (a sound asset of the catalogue) with the volume and
// looping it is played with:
//   {"clip": "Clips/ButtonTap", "volume": 0.8, "pitch": 1.0, "loop": false}
// The pitch is carried but not applied.
class Sound {
public:
    struct Record {
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;

        CARDROOM_JSON(Record, CARDROOM_FIELD(clip), CARDROOM_FIELD(volume), CARDROOM_FIELD(pitch),
                      CARDROOM_FIELD(loop))
    };

    Sound(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop)
        : _clip(std::move(clip)), _volume(volume), _pitch(pitch), _loop(loop) {}

    // The loaded sound asset `key` with its loaded clip. Throws std::logic_error when either is not loaded
    // (the asset manager's message) or the record is not a sound.
    static Sound FromLoaded(const app::AssetManager& assets, const std::string& key);

    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clip; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    bool Loop() const { return _loop; }

private:
    std::shared_ptr<engine::AudioClip> _clip;
    float _volume;
    float _pitch;
    bool _loop;
};

} // namespace cardroom::lobby
