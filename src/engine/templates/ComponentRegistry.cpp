/*
 * Gives component factories typed access to a template's JSON values, node references and sprites,
 * and maps type names to those factories. The accessors share one pattern: Value finds the entry,
 * an absent one yields the caller's fallback, and one of the wrong type goes to Fail, which throws
 * with the template, node and component named. References are resolved by searching from the
 * template's root. Work that depends on other components is queued with Later on the context and
 * taken out afterwards by whoever drives the instantiation.
 */
#include "engine/templates/ComponentRegistry.h"

#include "engine/canvas/RichText.h"
#include "engine/templates/ISpriteProvider.h"

namespace cardroom::engine {

namespace {

// Checks the length as a minimum only, so callers ignore surplus elements: [1, 2, 3] passes as a
// Vec2 and gives (1, 2). Checking each element here means the later get<float> calls cannot throw
// a JSON type error that lacks the template's name.
bool IsNumberArray(const nlohmann::json& value, std::size_t minSize) {
    if (!value.is_array() || value.size() < minSize) {
        return false;
    }
    for (const auto& element : value) {
        if (!element.is_number()) {
            return false;
        }
    }
    return true;
}

} // namespace

// Apart from the node path, which is stored by value, the context keeps references and pointers to
// its arguments. They must outlive it, including the time until the queued later steps have run.
ComponentBuildContext::ComponentBuildContext(Node& node, Node& templateRoot, const std::string& templateName,
                                             std::string nodePath, const std::string& componentType,
                                             const nlohmann::json& values,
                                             const std::map<std::string, std::string>& refs,
                                             const ISpriteProvider* sprites)
    : _node(node), _root(templateRoot), _templateName(templateName), _nodePath(std::move(nodePath)),
      _componentType(componentType), _values(values), _refs(refs), _sprites(sprites) {
}

// Declared noreturn, which is why accessors can end in a call to it without returning a value.
void ComponentBuildContext::Fail(const std::string& message) const {
    throw TemplateError("View template '" + _templateName + "', node '" + _nodePath + "', component " +
                        _componentType + ": " + message);
}

// An explicit JSON null counts as absent, so a template can write null to get the fallback. Values
// that are not an object at all behave as if every key were absent. The pointer refers into
// _values and is not a copy.
const nlohmann::json* ComponentBuildContext::Value(std::string_view key) const {
    if (!_values.is_object()) {
        return nullptr;
    }
    auto it = _values.find(key);
    return it == _values.end() || it->is_null() ? nullptr : &*it;
}

bool ComponentBuildContext::Has(std::string_view key) const {
    return Value(key) != nullptr;
}

float ComponentBuildContext::Float(std::string_view key, float fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_number()) {
        Fail("value '" + std::string(key) + "' must be a number");
    }
    return v->get<float>();
}

int ComponentBuildContext::Int(std::string_view key, int fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    // Tests the JSON type, so 2.0 is refused just like 2.5 and nothing is rounded silently.
    if (!v->is_number_integer()) {
        Fail("value '" + std::string(key) + "' must be an integer");
    }
    return v->get<int>();
}

bool ComponentBuildContext::Bool(std::string_view key, bool fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_boolean()) {
        Fail("value '" + std::string(key) + "' must be true or false");
    }
    return v->get<bool>();
}

std::string ComponentBuildContext::String(std::string_view key, std::string fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->is_string()) {
        Fail("value '" + std::string(key) + "' must be a string");
    }
    return v->get<std::string>();
}

glm::vec2 ComponentBuildContext::Vec2(std::string_view key, glm::vec2 fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!IsNumberArray(*v, 2)) {
        Fail("value '" + std::string(key) + "' must be [x, y]");
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 ComponentBuildContext::Vec3(std::string_view key, glm::vec3 fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!IsNumberArray(*v, 2)) {
        Fail("value '" + std::string(key) + "' must be [x, y, z]");
    }
    // Two numbers are enough: [4, 5] with a fallback of (0, 0, 9) gives (4, 5, 9).
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : fallback.z};
}

glm::vec4 ComponentBuildContext::Vec4(std::string_view key, glm::vec4 fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (!IsNumberArray(*v, 4)) {
        Fail("value '" + std::string(key) + "' must be [x, y, z, w]");
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
}

Color ComponentBuildContext::ColorValue(std::string_view key, Color fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    Color color;
    // A string that ParseColor refuses falls through to the array test, fails that too, and ends
    // in the error below.
    if (v->is_string() && ParseColor(v->get<std::string>(), color)) {
        return color;
    }
    if (IsNumberArray(*v, 3)) {
        // Alpha is optional and becomes 1, not the fallback's alpha: [1, 0, 0] is opaque red
        // whatever fallback was passed.
        return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
    }
    Fail("value '" + std::string(key) +
         "' must be a colour (\"#RRGGBB\", \"#RRGGBBAA\", a name or [r, g, b, a])");
}

// Returns the position of the matching name, compared exactly and with case. With {"both",
// "front", "rear"}, "rear" gives 2. Callers cast the result to an enumeration, so the order of the
// names must follow the order of its values. The fallback is an index as well.
int ComponentBuildContext::Choice(std::string_view key, std::initializer_list<std::string_view> names,
                                  int fallback) const {
    const auto* v = Value(key);
    if (v == nullptr) {
        return fallback;
    }
    if (v->is_string()) {
        const auto text = v->get<std::string>();
        int index = 0;
        for (std::string_view name : names) {
            if (name == text) {
                return index;
            }
            ++index;
        }
    }
    // Reached for an unknown name and for a value that is not a string; the message lists the
    // accepted names in order.
    std::string allowed;
    for (std::string_view name : names) {
        allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    }
    Fail("value '" + std::string(key) + "' must be one of " + allowed);
}

Sprite ComponentBuildContext::SpriteValue(std::string_view key) const {
    const std::string name = String(key);
    // An empty name returns before the provider is looked at, so templates that name no sprite can
    // be built without one.
    if (name.empty()) {
        return {};
    }
    if (_sprites == nullptr) {
        Fail("sprite '" + name + "' cannot be resolved: no sprites were given to the instantiation");
    }
    auto sprite = _sprites->FindSprite(name);
    if (!sprite) {
        Fail("unknown sprite '" + name + "' in value '" + std::string(key) + "'");
    }
    return *sprite;
}

// Only a reference that is not given yields nullptr. One that is given but whose path leads to no
// node is an error in the template and throws, so a misspelt path does not pass for an omitted
// one.
Node* ComponentBuildContext::OptionalRef(std::string_view key) const {
    // This map has no transparent comparator, unlike the registry's, so the key must be turned
    // into a std::string.
    auto it = _refs.find(std::string(key));
    if (it == _refs.end()) {
        return nullptr;
    }
    Node* node = _root.Find(it->second);
    if (node == nullptr) {
        Fail("missing child '" + it->second + "' for reference '" + std::string(key) + "'");
    }
    return node;
}

Node& ComponentBuildContext::Ref(std::string_view key) const {
    Node* node = OptionalRef(key);
    if (node == nullptr) {
        Fail("reference '" + std::string(key) + "' is required");
    }
    return *node;
}

// Only queues the step. It receives the context as an argument when it runs, so it need not
// capture the factory's own reference to it.
void ComponentBuildContext::Later(std::function<void(ComponentBuildContext&)> step) {
    _later.push_back(std::move(step));
}

void ComponentRegistry::Register(std::string typeName, ComponentFactory factory) {
    _factories[std::move(typeName)] = std::move(factory);
}

// The pointer stays valid while other types are registered, because std::map does not move its
// elements. Registering the same name again changes the factory it points to.
const ComponentFactory* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = _factories.find(typeName);
    return it == _factories.end() ? nullptr : &it->second;
}

ComponentRegistry ComponentRegistry::WithEngineComponents() {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    return registry;
}

} // namespace cardroom::engine
