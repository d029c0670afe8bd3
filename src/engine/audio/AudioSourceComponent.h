#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

class ComponentRegistry;

// An audio source on a node (the sound manager's template carries two). Enabling or disabling the component
// enables or disables its source.
class AudioSourceComponent final : public Component {
public:
    explicit AudioSourceComponent(std::shared_ptr<IAudioDevice> device = AudioOutput::Device())
        : _source(std::move(device)) {}

    AudioSource& Source() { return _source; }
    const AudioSource& Source() const { return _source; }

protected:
    void OnEnabledChanged() override { _source.SetEnabled(Enabled()); }

private:
    AudioSource _source;
};

// Registers the template component "AudioSource": values "volume" (0..1, default 1), "loop" (default false)
// and "enabled" (default true). Clips are set by code from sound assets.
void RegisterAudioComponents(ComponentRegistry& registry);

} // namespace cardroom::engine
