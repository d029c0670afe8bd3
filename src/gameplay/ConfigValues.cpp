/*
 * Fills typed settings from a JSON asset while the caller's defaults stay in place wherever the
 * asset has nothing usable. Load turns a path into a JSON value, and each Read overload looks up
 * one key in it, checks the form and then overwrites the caller's variable. A null result of Load
 * can go straight into Read, because the lookup treats a value that is not an object as having no
 * fields.
 */
#include "gameplay/ConfigValues.h"

#include "engine/assets/Resources.h"
#include "log/Lumbermill.h"

namespace cardroom::gameplay::config {

namespace {

// The pointer leads into `object` itself, so it must not outlive that JSON value or a change to
// it.
const nlohmann::json* Field(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

void LogMalformed(std::string_view asset, std::string_view key, std::string_view expected) {
    log::Lumbermill::LogError(std::string(asset) + ": \"" + std::string(key) + "\" must be " +
                              std::string(expected) + "; the default is used");
}

// N must match the number of components of V. The items are gathered in `read` and assigned at the
// end, so [1, "a"] leaves both components of `value` as they were instead of replacing the first.
template <int N, class V>
void ReadVector(const nlohmann::json& object, std::string_view asset, std::string_view key, V& value) {
    const nlohmann::json* field = Field(object, key);
    if (field == nullptr) {
        return;
    }
    if (!field->is_array() || field->size() != N) {
        LogMalformed(asset, key, N == 2 ? "[x, y]" : "[x, y, z]");
        return;
    }
    V read{};
    for (int i = 0; i < N; ++i) {
        const auto& item = (*field)[static_cast<std::size_t>(i)];
        if (!item.is_number()) {
            LogMalformed(asset, key, N == 2 ? "[x, y]" : "[x, y, z]");
            return;
        }
        read[i] = item.get<float>();
    }
    value = read;
}

} // namespace

// Returns a copy of the JSON, so the result does not depend on how long `handle` lives.
nlohmann::json Load(engine::Resources& resources, const std::string& path) {
    engine::AssetHandle handle = resources.Load(path);
    if (!handle) {
        return nullptr;
    }
    if (const nlohmann::json* value = handle->GetJson()) {
        return *value;
    }
    log::Lumbermill::LogError("\"" + path + "\" is not a configuration; the defaults are used");
    return nullptr;
}

void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, float& value) {
    const nlohmann::json* field = Field(object, key);
    if (field == nullptr) {
        return;
    }
    if (!field->is_number()) {
        LogMalformed(asset, key, "a number");
        return;
    }
    value = field->get<float>();
}

void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, glm::vec2& value) {
    ReadVector<2>(object, asset, key, value);
}

void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, glm::vec3& value) {
    ReadVector<3>(object, asset, key, value);
}

void Read(const nlohmann::json& object, std::string_view asset, std::string_view key, engine::Ease& value) {
    const nlohmann::json* field = Field(object, key);
    if (field == nullptr) {
        return;
    }
    // A string that names no ease falls through to the same log line as a value that is not a
    // string.
    if (field->is_string()) {
        if (auto ease = engine::EaseFromName(field->get<std::string>())) {
            value = *ease;
            return;
        }
    }
    LogMalformed(asset, key, "an ease name (Linear, InQuad, OutQuad, InOutQuad, ...)");
}

} // namespace cardroom::gameplay::config
