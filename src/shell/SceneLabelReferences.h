#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/SceneLabelReference.h"
#include "engine/json/Json.h"

namespace cardroom::engine {
class Resources;
}

namespace cardroom::shell {

// The scene label list, a configuration resource ("LabelReferences"):
//   {"references": [{"sceneType": "Lobby", "labelReference": "Lobby", "instantiateOnLoad": []}, ...]}
class SceneLabelReferences {
public:
    static constexpr const char* RESOURCE_PATH = "LabelReferences";

    // The resource, or a list that was never configured when it is missing or malformed (logged).
    static SceneLabelReferences Load(engine::Resources& resources);

    SceneLabelReferences() = default;
    explicit SceneLabelReferences(std::vector<SceneLabelReference> references)
        : references(std::move(references)) {}

    // The first entry of the scene type, or none. Throws std::logic_error "SceneLabelReferences is not
    // configured" when the list itself is missing.
    std::optional<SceneLabelReference> Get(SceneType sceneType) const;

    std::optional<std::vector<SceneLabelReference>> references;

    CARDROOM_JSON(SceneLabelReferences, CARDROOM_FIELD(references))
};

} // namespace cardroom::shell
