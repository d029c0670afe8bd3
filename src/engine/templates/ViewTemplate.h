#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace cardroom::engine {

class ComponentRegistry;
class ISpriteProvider;
class Node;
class World;

struct TemplateRect {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
};

struct TemplateComponent {
    std::string type;
    nlohmann::json values;
    // Reference name -> path of a node of the template, from its root ("" is the root).
    std::map<std::string, std::string> refs;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};
    std::optional<TemplateRect> rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

struct InstantiateOptions {
    // Placement of the new root; without them the template's own values are used (relative to the parent).
    // A root with a rectangle is placed by its anchors instead: move it by its anchored position.
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    // Whether position and rotation are world values (else local to the parent).
    bool worldSpace = true;
    const ISpriteProvider* sprites = nullptr;
};

// A view template: a JSON tree of nodes with their components and layout values.
//
//   { "name": "Card", "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//     "active": true, "rect": { "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" },
//     "components": [ { "type": "SpriteRenderer", "values": { ... }, "refs": { "name": "Child/Path" } } ],
//     "children": [ ... ] }
//
// Loading checks that every component type is registered and every reference names a node of the tree, so a
// broken template fails when it is loaded, with a message naming the template and the node path.
// Instantiation makes the nodes, then the components (children first), then the components' later steps.
class ViewTemplate {
public:
    struct ParseResult {
        std::shared_ptr<const ViewTemplate> value;
        std::string error;
        explicit operator bool() const { return value != nullptr; }
    };

    // The registry must outlive the template.
    static ParseResult Parse(std::string name, std::string_view jsonText, const ComponentRegistry& registry);
    static ParseResult Load(std::string name, const std::filesystem::path& file,
                            const ComponentRegistry& registry);

    const std::string& Name() const { return _name; }
    const TemplateNode& Root() const { return _root; }
    // Every picture key the template names: the strings of component values whose name mentions a sprite
    // ("sprite", "_onSprite", "_sizeSprites": [...]), once each, in tree order.
    std::vector<std::string> PictureKeys() const;

    // Makes the tree under `parent` (nullptr: a new root). Throws TemplateError (naming the template and the
    // node) when a value, sprite or reference cannot be satisfied; nothing of the tree is left then.
    Node& Instantiate(World& world, Node* parent, const InstantiateOptions& options = {}) const;

private:
    ViewTemplate(std::string name, TemplateNode root, const ComponentRegistry& registry)
        : _name(std::move(name)), _root(std::move(root)), _registry(&registry) {}

    std::string _name;
    TemplateNode _root;
    const ComponentRegistry* _registry;
};

} // namespace cardroom::engine
