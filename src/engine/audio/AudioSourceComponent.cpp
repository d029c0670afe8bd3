/*
 * Registers a builder that adds an audio source to the node being built and sets it up from the
 * template's values.
 */
#include "engine/audio/AudioSourceComponent.h"

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register("AudioSource", [](ComponentBuildContext& context) {
        auto& component = context.GetNode().AddComponent<AudioSourceComponent>();
        component.Source().SetVolume(context.Float("volume", 1.0f));
        component.Source().SetLoop(context.Bool("loop", false));
        // Set on the component, which passes it to its source.
        component.SetEnabled(context.Bool("enabled", true));
    });
}

} // namespace cardroom::engine
