#pragma once

#include "engine/tween/Ease.h"

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace cardroom::engine {
class Resources;
}

namespace cardroom::gameplay::config {

// The configuration asset at `path` as JSON; null (the resources log why) when it cannot be loaded, so that
// every field keeps its default.
nlohmann::json Load(engine::Resources& resources, const std::string& path);

// Readers of the authored configuration assets: each field of `object` named `key` replaces `value` when it
// has the right form; a field of the wrong form is logged (naming `asset` and the key) and leaves `value` as
// it is; a missing field is silent.
void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, float& value);
void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, glm::vec2& value);
void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, glm::vec3& value);
void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, engine::Ease& value);

} // namespace cardroom::gameplay::config
