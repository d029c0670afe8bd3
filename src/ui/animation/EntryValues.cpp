/*
 * Reads one animation entry out of a component's template values. A constructor locates the
 * entry's JSON object, and the typed getters look names up in it through Find, check the kind and
 * convert. An instance keeps a reference to the context and a pointer into its values, so it is
 * meant for use while the component is being configured.
 */
#include "ui/animation/EntryValues.h"

#include <array>

namespace cardroom::ui {

namespace {

// Accepts only an array of exactly `size` numbers: for size 2, [1, 2] passes while [1, 2, 3] and
// [1, "2"] do not.
bool IsNumberArray(const nlohmann::json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size) {
        return false;
    }
    for (const auto& item : value) {
        if (!item.is_number()) {
            return false;
        }
    }
    return true;
}

} // namespace

// An absent entry is no error: _values stays null and each getter returns its fallback.
EntryValues::EntryValues(const engine::ComponentBuildContext& context, std::string_view key)
    : _context(context), _key(key), _refName(key) {
    const auto& values = context.Values();
    if (values.is_object()) {
        auto it = values.find(_key);
        if (it != values.end()) {
            if (!it->is_object()) {
                _context.Fail("entry '" + _key + "' must be an object");
            }
            _values = &*it;
        }
    }
}

// For key "buttons" and index 2 both _key and _refName become "buttons[2]"; _refName can copy _key
// because _key is declared first. The array itself is looked up under the bare key, and an index
// past its end leaves _values null.
EntryValues::EntryValues(const engine::ComponentBuildContext& context, std::string_view key,
                         std::size_t index)
    : _context(context), _key(std::string(key) + "[" + std::to_string(index) + "]"), _refName(_key) {
    const auto& values = context.Values();
    if (values.is_object()) {
        auto it = values.find(std::string(key));
        if (it != values.end() && it->is_array() && index < it->size()) {
            if (!(*it)[index].is_object()) {
                _context.Fail("entry '" + _key + "' must be an object");
            }
            _values = &(*it)[index];
        }
    }
}

std::size_t EntryValues::Count(const engine::ComponentBuildContext& context, std::string_view key) {
    const auto& values = context.Values();
    if (!values.is_object()) {
        return 0;
    }
    auto it = values.find(std::string(key));
    if (it == values.end()) {
        return 0;
    }
    if (!it->is_array()) {
        context.Fail("entries '" + std::string(key) + "' must be an array");
    }
    return it->size();
}

// Does not depend on _values, so an entry can name a target through its reference even when it has
// no values.
engine::Node& EntryValues::Target() const {
    engine::Node* node = _context.OptionalRef(_refName);
    return node != nullptr ? *node : _context.GetNode();
}

// Null covers both a missing entry and a missing name. An explicit JSON null is found, so it fails
// the getter's kind check instead of giving the fallback.
const nlohmann::json* EntryValues::Find(std::string_view name) const {
    if (_values == nullptr) {
        return nullptr;
    }
    auto it = _values->find(std::string(name));
    return it == _values->end() ? nullptr : &*it;
}

// Gives messages such as: entry 'showEntry': 'duration' must be a number.
void EntryValues::Fail(std::string_view name, std::string_view expected) const {
    _context.Fail("entry '" + _key + "': '" + std::string(name) + "' must be " + std::string(expected));
}

float EntryValues::Float(std::string_view name, float fallback) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return fallback;
    }
    // Whole numbers pass as well, so 1 is read as 1.0.
    if (!value->is_number()) {
        Fail(name, "a number");
    }
    return value->get<float>();
}

glm::vec2 EntryValues::Vec2(std::string_view name, glm::vec2 fallback) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return fallback;
    }
    if (!IsNumberArray(*value, 2)) {
        Fail(name, "[x, y]");
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>()};
}

glm::vec3 EntryValues::Vec3(std::string_view name, glm::vec3 fallback) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return fallback;
    }
    if (!IsNumberArray(*value, 3)) {
        Fail(name, "[x, y, z]");
    }
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

std::string EntryValues::String(std::string_view name, std::string fallback) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_string()) {
        Fail(name, "a string");
    }
    return value->get<std::string>();
}

engine::Ease EntryValues::EaseValue(std::string_view name, engine::Ease fallback) const {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_string()) {
        if (auto ease = engine::EaseFromName(value->get<std::string>())) {
            return *ease;
        }
    }
    // Reached by a value that is not a string and by a string that names no known ease. Fail does
    // not return, so no value is needed after it.
    Fail(name, "an ease name (Linear, InQuad, OutQuad, InOutQuad, ...)");
}

} // namespace cardroom::ui
