#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/Ease.h"

namespace cardroom::ui {

// The layout values of one animation entry inside an animator's template values, and its target:
//   "values": {"showEntry": {"toPosition": [0, -40], "duration": 0.25, "ease": "OutQuad"}},
//   "refs": {"showEntry": "Panel"}
// An entry in an array under "buttons" reads values["buttons"][i] and the reference "buttons[i]". Without a
// reference the target is the animator's own node; missing values keep the entry's defaults. A value of the
// wrong kind fails the template with a message naming the entry.
class EntryValues {
public:
    EntryValues(const engine::ComponentBuildContext& context, std::string_view key);
    EntryValues(const engine::ComponentBuildContext& context, std::string_view key, std::size_t index);

    engine::Node& Target() const;
    float Float(std::string_view name, float fallback) const;
    glm::vec2 Vec2(std::string_view name, glm::vec2 fallback) const;
    glm::vec3 Vec3(std::string_view name, glm::vec3 fallback) const;
    std::string String(std::string_view name, std::string fallback) const;
    engine::Ease EaseValue(std::string_view name, engine::Ease fallback) const;

    // How many entries an array under `key` holds (0 when absent).
    static std::size_t Count(const engine::ComponentBuildContext& context, std::string_view key);

private:
    const nlohmann::json* Find(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, std::string_view expected) const;

    const engine::ComponentBuildContext& _context;
    std::string _key;
    std::string _refName;
    const nlohmann::json* _values = nullptr;
};

} // namespace cardroom::ui
