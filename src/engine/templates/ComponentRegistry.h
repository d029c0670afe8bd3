#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"
#include "engine/scenegraph/Color.h"
#include "engine/scenegraph/Node.h"
#include "engine/templates/TemplateError.h"

namespace cardroom::engine {

class ISpriteProvider;

// Everything a component factory is given while a template is instantiated: the node, the component's
// layout values, its references to other nodes of the template (by path from the template's root), and the
// sprites. Every accessor that cannot satisfy its request throws a TemplateError naming the template, the
// node path and the value.
class ComponentBuildContext {
public:
    ComponentBuildContext(Node& node, Node& templateRoot, const std::string& templateName,
                          std::string nodePath, const std::string& componentType,
                          const nlohmann::json& values, const std::map<std::string, std::string>& refs,
                          const ISpriteProvider* sprites);

    Node& GetNode() const { return _node; }
    const nlohmann::json& Values() const { return _values; }
    bool Has(std::string_view key) const;

    float Float(std::string_view key, float fallback) const;
    int Int(std::string_view key, int fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, std::string fallback = {}) const;
    glm::vec2 Vec2(std::string_view key, glm::vec2 fallback) const;
    glm::vec3 Vec3(std::string_view key, glm::vec3 fallback) const;
    glm::vec4 Vec4(std::string_view key, glm::vec4 fallback) const;
    // "#RRGGBB", "#RRGGBBAA", a colour name, or [r, g, b(, a)] in 0..1.
    Color ColorValue(std::string_view key, Color fallback) const;
    // One of the names, as its index (enumerations written as text).
    int Choice(std::string_view key, std::initializer_list<std::string_view> names, int fallback) const;
    // A sprite by its key in the provider; absent key: an empty sprite.
    Sprite SpriteValue(std::string_view key) const;

    // The node a reference names; the optional form gives nullptr when the reference is not given.
    Node& Ref(std::string_view key) const;
    Node* OptionalRef(std::string_view key) const;
    // A component on the referenced node; fails when the node has none of that type.
    template <class T> T& RefComponent(std::string_view key) const {
        Node& node = Ref(key);
        if (auto* component = node.GetComponent<T>()) {
            return *component;
        }
        Fail("reference '" + std::string(key) + "' names a node without the component it needs");
    }
    template <class T> T* OptionalRefComponent(std::string_view key) const {
        Node* node = OptionalRef(key);
        return node != nullptr ? node->template GetComponent<T>() : nullptr;
    }

    // Work that needs other components of the template (a toggle's group on an ancestor, a button's target
    // graphic on a sibling): it runs once every component of the template exists, with this same context.
    void Later(std::function<void(ComponentBuildContext&)> step);
    std::vector<std::function<void(ComponentBuildContext&)>> TakeLaterSteps() { return std::move(_later); }

    [[noreturn]] void Fail(const std::string& message) const;

private:
    const nlohmann::json* Value(std::string_view key) const;

    Node& _node;
    Node& _root;
    const std::string& _templateName;
    std::string _nodePath;
    const std::string& _componentType;
    const nlohmann::json& _values;
    const std::map<std::string, std::string>& _refs;
    const ISpriteProvider* _sprites;
    std::vector<std::function<void(ComponentBuildContext&)>> _later;
};

// Makes one component on the context's node. Components are made children first (so a component finds its
// children's components), in the order the template lists them on a node.
using ComponentFactory = std::function<void(ComponentBuildContext&)>;

// Component type names of view templates and the factories that make them.
class ComponentRegistry {
public:
    // A registry that knows every scene and canvas component of the engine.
    static ComponentRegistry WithEngineComponents();

    // Replaces an earlier factory of the same name.
    void Register(std::string typeName, ComponentFactory factory);
    bool Contains(std::string_view typeName) const { return _factories.find(typeName) != _factories.end(); }
    const ComponentFactory* Find(std::string_view typeName) const;

private:
    std::map<std::string, ComponentFactory, std::less<>> _factories;
};

// Registers the engine's own components: SpriteRenderer, BoxCollider2D, Camera, Canvas, GraphicRaycaster,
// CanvasGroup, RectMask2D, Image, RawImage, Text, Button, Toggle, ToggleGroup, ScrollRect,
// HorizontalLayoutGroup, ContentSizeFitter, PointerEvents.
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace cardroom::engine
