#pragma once

#include <string>
#include <vector>

#include "shell/SceneType.h"
#include "engine/json/Json.h"

namespace cardroom::shell {

// What one scene loads: every catalogue asset that carries `labelReference`, then the keys of
// `instantiateOnLoad`, in order, once those assets are in memory.
struct SceneLabelReference {
    SceneType sceneType = SceneType::Preloading;
    std::string labelReference;
    std::vector<std::string> instantiateOnLoad;

    CARDROOM_JSON(SceneLabelReference, CARDROOM_FIELD(sceneType), CARDROOM_FIELD(labelReference),
                  CARDROOM_FIELD(instantiateOnLoad))
};

} // namespace cardroom::shell

namespace cardroom::engine::json {

// A scene type is written by its name ("Lobby"); its number is read as well.
template <> struct JsonConverter<shell::SceneType> {
    static bool Read(const Value& in, shell::SceneType& out, std::string& error);
    static void Write(Ordered& out, const shell::SceneType& value);
};

} // namespace cardroom::engine::json
