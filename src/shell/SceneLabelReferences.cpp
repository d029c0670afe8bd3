/*
 * Looks up what a scene loads from a configuration record and converts scene types to and from
 * JSON. Load fills the list, Get searches it, and the converter shares SceneTypeName in both
 * directions, so a changed name there also changes what is accepted.
 */
#include "shell/SceneLabelReferences.h"

#include "engine/assets/Resources.h"

namespace cardroom::shell {

const char* SceneTypeName(SceneType type) {
    switch (type) {
    case SceneType::Preloading:
        return "Preloading";
    case SceneType::Loading:
        return "Loading";
    case SceneType::Lobby:
        return "Lobby";
    case SceneType::Game:
        return "Game";
    }
    // Reached only by a number cast to the enum without a matching member; Read does not accept
    // this name.
    return "Unknown";
}

SceneLabelReferences SceneLabelReferences::Load(engine::Resources& resources) {
    auto loaded = resources.LoadRecord<SceneLabelReferences>(RESOURCE_PATH);
    return loaded ? std::move(*loaded) : SceneLabelReferences();
}

std::optional<SceneLabelReference> SceneLabelReferences::Get(SceneType sceneType) const {
    // An absent list throws, whereas an empty list is valid and just finds nothing.
    if (!references) {
        throw std::logic_error("SceneLabelReferences is not configured");
    }
    for (const auto& reference : *references) {
        if (reference.sceneType == sceneType) {
            return reference;
        }
    }
    return std::nullopt;
}

} // namespace cardroom::shell

namespace cardroom::engine::json {

bool JsonConverter<shell::SceneType>::Read(const Value& in, shell::SceneType& out, std::string& error) {
    using shell::SceneType;
    // Both "Lobby" and 2 give Lobby; 2.0 is not an integer and fails. On failure `out` keeps its
    // value. A new scene type must be added to this list as well as to SceneTypeName.
    for (SceneType type : {SceneType::Preloading, SceneType::Loading, SceneType::Lobby, SceneType::Game}) {
        if ((in.is_string() && in.get<std::string>() == shell::SceneTypeName(type)) ||
            (in.is_number_integer() && in.get<int>() == static_cast<int>(type))) {
            out = type;
            return true;
        }
    }
    error = "unknown scene type " + in.dump();
    return false;
}

void JsonConverter<shell::SceneType>::Write(Ordered& out, const shell::SceneType& value) {
    out = shell::SceneTypeName(value);
}

} // namespace cardroom::engine::json
