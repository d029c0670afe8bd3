#pragma once

#include <string>
#include <vector>

#include "app/SceneType.h"
#include "engine/json/Json.h"

namespace cardroom::app {

// What one scene loads: every catalogue asset that carries `labelReference`, then the keys of
// `instantiateOnLoad`, in order, once those assets are in memory.
struct SceneLabelReference {
    SceneType sceneType = SceneType::Preloading;
    std::string labelReference;
    std::vector<std::string> instantiateOnLoad;

    CARDROOM_JSON(SceneLabelReference, CARDROOM_FIELD(sceneType), CARDROOM_FIELD(labelReference),
                  CARDROOM_FIELD(instantiateOnLoad))
};

} // namespace cardroom::app

namespace cardroom::engine::json {

// A scene type is written by its name ("Lobby"); its number is read as well.
template <> struct JsonConverter<app::SceneType> {
    static bool Read(const Value& in, app::SceneType& out, std::string& error);
    static void Write(Ordered& out, const app::SceneType& value);
};

} // namespace cardroom::engine::json
