#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/json/Json.h"

namespace cardroom::shell {
class AssetManager;
}

namespace cardroom::lobby {

// A sound asset: a configuration record naming its clip (a sound asset of the catalogue) with the volume and
// looping it is played with:
//   {"clip": "Clips/ButtonTap", "volume": 0.8, "pitch": 1.0, "loop": false}
// An optional "variants" list names further clips of the same sound (takes of one card laid on the felt);
// the player picks one of the clip and its variants each time, so a fast round does not sound mechanical.
// The pitch is carried but not applied.
class Sound {
public:
    struct Record {
        std::string clip;
        std::vector<std::string> variants;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;

        CARDROOM_JSON(Record, CARDROOM_FIELD(clip), CARDROOM_FIELD(variants), CARDROOM_FIELD(volume), CARDROOM_FIELD(pitch),
                      CARDROOM_FIELD(loop))
    };

    Sound(std::shared_ptr<engine::AudioClip> clip, float volume, float pitch, bool loop)
        : _clips{std::move(clip)}, _volume(volume), _pitch(pitch), _loop(loop) {}
    Sound(std::vector<std::shared_ptr<engine::AudioClip>> clips, float volume, float pitch, bool loop)
        : _clips(std::move(clips)), _volume(volume), _pitch(pitch), _loop(loop) {}

    // The loaded sound asset `key` with its loaded clip and variants. Throws std::logic_error when one of them
    // is not loaded (the asset manager's message) or the record is not a sound.
    static Sound FromLoaded(const shell::AssetManager& assets, const std::string& key);
    // The same, or nothing while the record or one of its clips is not loaded yet (the scene's sounds are
    // still loading). A record that is not a sound still throws.
    static std::optional<Sound> FromLoadedIfReady(const shell::AssetManager& assets, const std::string& key);

    // The main clip.
    const std::shared_ptr<engine::AudioClip>& Clip() const { return _clips.front(); }
    // The clip and its variants, the main clip first.
    const std::vector<std::shared_ptr<engine::AudioClip>>& Clips() const { return _clips; }
    // One of Clips(), chosen by `draw` (any number: a random one picks a random take).
    const std::shared_ptr<engine::AudioClip>& PickClip(std::size_t draw) const { return _clips[draw % _clips.size()]; }
    float Volume() const { return _volume; }
    float Pitch() const { return _pitch; }
    bool Loop() const { return _loop; }

private:
    std::vector<std::shared_ptr<engine::AudioClip>> _clips; // never empty
    float _volume;
    float _pitch;
    bool _loop;
};

} // namespace cardroom::lobby
