/*
 * Turns JSON text into a checked tree of TemplateNode values and builds live nodes from it as
 * often as asked. Load passes a file's text to Parse, which reads the whole tree before validating
 * it, because a reference may point at a node that comes later in the text. Inside, errors travel
 * as TemplateError; Parse turns them into a message in its result, while Instantiate lets them
 * reach its caller. Instantiate walks the stored tree twice, for nodes and then for components,
 * and relies on the checks Parse has made.
 */
#include "engine/templates/ViewTemplate.h"

#include <algorithm>
#include <cctype>

#include <fstream>
#include <sstream>

#include "engine/canvas/RectTransform.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/PathSteps.h"
#include "engine/scenegraph/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/TemplateError.h"

namespace cardroom::engine {

namespace {

// An empty parent stands for the root, so its children get bare names: "" and "Card" give "Card",
// then "Card" and "Icon" give "Card/Icon".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Converts JSON to the template structs and throws at the first bad shape. It keeps a reference to
// the template name, so that string must outlive the reader and stay unmoved while Fail can still
// be called.
class Reader {
public:
    Reader(const std::string& templateName) : _templateName(templateName) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw TemplateError("View template '" + _templateName + "', node '" +
                            (path.empty() ? "<root>" : path) + "': " + message);
    }

    // A missing key gives the whole fallback, and a two-number array keeps the fallback's z:
    // "scale": [2, 2] becomes (2, 2, 1) with the default scale.
    glm::vec3 Vector(const nlohmann::json& node, const char* key, glm::vec3 fallback,
                     const std::string& path) const {
        auto it = node.find(key);
        if (it == node.end()) {
            return fallback;
        }
        if (!it->is_array() || it->size() < 2 || it->size() > 3) {
            Fail(path, std::string("'") + key + "' must be an array of 2 or 3 numbers");
        }
        for (const auto& e : *it) {
            if (!e.is_number()) {
                Fail(path, std::string("'") + key + "' must hold numbers");
            }
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>(),
                it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
    }

    TemplateNode ReadNode(const nlohmann::json& json, const std::string& path, bool isRoot) const {
        if (!json.is_object()) {
            Fail(path, "a node must be an object");
        }
        TemplateNode node;
        // Only the root may go unnamed; its name stays empty when the key is missing or not a
        // string. Children need names because references find them by name.
        if (auto it = json.find("name"); it != json.end() && it->is_string()) {
            node.name = it->get<std::string>();
        } else if (!isRoot) {
            Fail(path, "a child node needs a name");
        }
        const std::string ownPath = isRoot ? std::string{} : path;
        if (auto it = json.find("active"); it != json.end()) {
            if (!it->is_boolean()) {
                Fail(ownPath, "'active' must be true or false");
            }
            node.active = it->get<bool>();
        }
        node.position = Vector(json, "position", node.position, ownPath);
        node.rotation = Vector(json, "rotation", node.rotation, ownPath);
        node.scale = Vector(json, "scale", node.scale, ownPath);
        if (auto it = json.find("rect"); it != json.end()) {
            if (!it->is_object()) {
                Fail(ownPath, "'rect' must be an object");
            }
            TemplateRect rect;
            // The rectangle fields are two-dimensional, so a zero z is added to reuse Vector and
            // dropped on assignment. A field left out keeps its TemplateRect default.
            rect.anchorMin = Vector(*it, "anchorMin", {rect.anchorMin, 0.0f}, ownPath);
            rect.anchorMax = Vector(*it, "anchorMax", {rect.anchorMax, 0.0f}, ownPath);
            rect.pivot = Vector(*it, "pivot", {rect.pivot, 0.0f}, ownPath);
            rect.anchoredPosition = Vector(*it, "anchoredPosition", {rect.anchoredPosition, 0.0f}, ownPath);
            rect.sizeDelta = Vector(*it, "sizeDelta", {rect.sizeDelta, 0.0f}, ownPath);
            node.rect = rect;
        }
        if (auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) {
                Fail(ownPath, "'components' must be an array");
            }
            for (const auto& entry : *it) {
                node.components.push_back(ReadComponent(entry, ownPath));
            }
        }
        if (auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                Fail(ownPath, "'children' must be an array");
            }
            for (const auto& child : *it) {
                // The name is fetched before the child is read so that errors inside the child
                // carry its path. A child without a usable name shows as "Card/?" when ReadNode
                // rejects it.
                const std::string childName =
                    child.is_object() && child.contains("name") && child["name"].is_string()
                        ? child["name"].get<std::string>()
                        : std::string("?");
                node.children.push_back(ReadNode(child, JoinPath(ownPath, childName), false));
            }
        }
        return node;
    }

    TemplateComponent ReadComponent(const nlohmann::json& json, const std::string& path) const {
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            Fail(path, "a component needs a \"type\"");
        }
        TemplateComponent component;
        component.type = json["type"].get<std::string>();
        if (auto it = json.find("values"); it != json.end()) {
            if (!it->is_object()) {
                Fail(path, "values of " + component.type + " must be an object");
            }
            component.values = *it;
        } else {
            // Without this the values would be JSON null; now component.values is an object in
            // either case.
            component.values = nlohmann::json::object();
        }
        if (auto it = json.find("refs"); it != json.end()) {
            if (!it->is_object()) {
                Fail(path, "refs of " + component.type + " must be an object");
            }
            for (const auto& [key, value] : it->items()) {
                if (!value.is_string()) {
                    Fail(path, "reference '" + key + "' of " + component.type + " must be a path");
                }
                component.refs[key] = value.get<std::string>();
            }
        }
        return component;
    }

private:
    const std::string& _templateName;
};

// Gives FollowPath a lookup of one child by exact name; Validate takes a null result as a missing
// target. Among siblings with the same name the lookup returns the first.
const TemplateNode* FindTemplateNode(const TemplateNode& root, std::string_view path) {
    return FollowPath(&root, path,
                      [](const TemplateNode& node, std::string_view name) -> const TemplateNode* {
                          for (const auto& child : node.children) {
                              if (child.name == name) {
                                  return &child;
                              }
                          }
                          return nullptr;
                      });
}

// Checks a node, then its subtree, and throws at the first problem. The root is passed down
// unchanged because reference paths start there: a component on "Card/Icon" names its sibling as
// "Card/Label", not "Label".
void Validate(const Reader& reader, const TemplateNode& root, const TemplateNode& node,
              const std::string& path, const ComponentRegistry& registry) {
    for (const auto& component : node.components) {
        if (!registry.Contains(component.type)) {
            reader.Fail(path, "unknown component type '" + component.type + "'");
        }
        for (const auto& [key, target] : component.refs) {
            if (FindTemplateNode(root, target) == nullptr) {
                reader.Fail(path, "missing child '" + target + "' (reference '" + key + "' of " +
                                      component.type + ")");
            }
        }
    }
    for (const auto& child : node.children) {
        Validate(reader, root, child, JoinPath(path, child.name), registry);
    }
}

// Work that components put off until the whole tree has its components. Each context is owned
// beside its steps because they are called with it after MakeComponents has returned.
struct PendingSteps {
    std::vector<std::pair<std::unique_ptr<ComponentBuildContext>,
                          std::vector<std::function<void(ComponentBuildContext&)>>>>
        steps;
};

Node& MakeNodes(World& world, Node* parent, const TemplateNode& t) {
    Node& node = world.CreateNode(t.name, parent);
    node.SetActive(t.active);
    node.SetLocalPosition(t.position);
    node.SetLocalEulerAngles(t.rotation);
    node.SetLocalScale(t.scale);
    for (const auto& child : t.children) {
        MakeNodes(world, &node, child);
    }
    if (t.rect) {
        auto& rect = RectTransform::Of(node);
        rect.SetAnchors(t.rect->anchorMin, t.rect->anchorMax);
        rect.SetPivot(t.rect->pivot);
        rect.SetSizeDelta(t.rect->sizeDelta);
        rect.SetAnchoredPosition(t.rect->anchoredPosition);
    }
    return node;
}

// Runs the factories bottom up, so the components of a node's descendants are made before its own.
// A factory that needs a parent's or later sibling's components must leave that to a later step.
void MakeComponents(Node& node, Node& root, const TemplateNode& t, const std::string& path,
                    const std::string& templateName, const ComponentRegistry& registry,
                    const ISpriteProvider* sprites, PendingSteps& pending) {
    for (std::size_t i = 0; i < t.children.size(); ++i) {
        // Pairing by index holds only while the live children keep the order in which MakeNodes
        // created them. A factory that inserts or removes siblings still to be visited would break
        // it.
        MakeComponents(node.Child(i), root, t.children[i], JoinPath(path, t.children[i].name), templateName,
                       registry, sprites, pending);
    }
    for (const auto& component : t.components) {
        // Used without a null check because Validate has refused types this registry lacks. A type
        // must therefore stay registered while templates use it.
        const ComponentFactory* factory = registry.Find(component.type);
        auto context = std::make_unique<ComponentBuildContext>(node, root, templateName,
                                                               path.empty() ? "<root>" : path, component.type,
                                                               component.values, component.refs, sprites);
        // Shows whether the factory added a component to this node. With 2 before and 3 after,
        // back() is taken as the new one and gets "enabled"; with 2 and 2 it belongs to an earlier
        // entry and is left alone.
        const std::size_t before = node.Components().size();
        (*factory)(*context);
        if (component.values.is_object() && component.values.contains("enabled") &&
            component.values["enabled"].is_boolean() && node.Components().size() > before) {
            node.Components().back()->SetEnabled(component.values["enabled"].get<bool>());
        }
        // A context without later steps dies at the end of this pass. One with steps keeps its
        // address, since only the unique_ptr moves into pending.
        auto later = context->TakeLaterSteps();
        if (!later.empty()) {
            pending.steps.emplace_back(std::move(context), std::move(later));
        }
    }
}

} // namespace

ViewTemplate::ParseResult ViewTemplate::Parse(std::string name, std::string_view jsonText,
                                              const ComponentRegistry& registry) {
    Reader reader(name);
    try {
        const auto json = nlohmann::json::parse(jsonText);
        TemplateNode root = reader.ReadNode(json, {}, true);
        Validate(reader, root, root, {}, registry);
        // The private constructor rules out std::make_shared. The name is moved only here, after
        // the reader has made its last use of it.
        return {
            std::shared_ptr<const ViewTemplate>(new ViewTemplate(std::move(name), std::move(root), registry)),
            {}};
    } catch (const nlohmann::json::exception& e) {
        return {nullptr, "View template '" + name + "': malformed JSON: " + e.what()};
    } catch (const TemplateError& e) {
        return {nullptr, e.what()};
    }
}

// Reads the bytes unchanged and leaves the content to Parse, so an empty file comes back as a
// malformed JSON error.
ViewTemplate::ParseResult ViewTemplate::Load(std::string name, const std::filesystem::path& file,
                                             const ComponentRegistry& registry) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {nullptr, "View template '" + name + "': cannot read " + file.string()};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(std::move(name), text.str(), registry);
}

namespace {

// The flag tells whether the nearest enclosing object key mentions a sprite. Array items inherit
// it, while a nested object's keys decide afresh: "_sizeSprites": ["a", "b"] yields both strings,
// but "sprites": { "on": "a" } yields none.
void CollectPictureKeys(const nlohmann::json& values, bool named, std::vector<std::string>& keys) {
    if (values.is_string() && named) {
        const auto& key = values.get_ref<const std::string&>();
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    } else if (values.is_array()) {
        for (const auto& item : values) {
            CollectPictureKeys(item, named, keys);
        }
    } else if (values.is_object()) {
        for (const auto& [name, value] : values.items()) {
            std::string lower = name;
            // Makes the match ignore case. The unsigned char parameter matters because
            // std::tolower is undefined for the negative values that non-ASCII bytes can have as
            // plain char.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            CollectPictureKeys(value, lower.find("sprite") != std::string::npos, keys);
        }
    }
}

void CollectPictureKeys(const TemplateNode& node, std::vector<std::string>& keys) {
    for (const TemplateComponent& component : node.components) {
        CollectPictureKeys(component.values, false, keys);
    }
    for (const TemplateNode& child : node.children) {
        CollectPictureKeys(child, keys);
    }
}

} // namespace

std::vector<std::string> ViewTemplate::PictureKeys() const {
    std::vector<std::string> keys;
    CollectPictureKeys(_root, keys);
    return keys;
}

// The options replace the placement MakeNodes has already applied, and do so before any factory
// runs, so components are built on a root that is already in its requested place.
Node& ViewTemplate::Instantiate(World& world, Node* parent, const InstantiateOptions& options) const {
    Node& root = MakeNodes(world, parent, _root);
    try {
        if (options.position) {
            options.worldSpace ? root.SetPosition(*options.position)
                               : root.SetLocalPosition(*options.position);
        }
        if (options.rotation) {
            options.worldSpace ? root.SetRotation(*options.rotation)
                               : root.SetLocalRotation(*options.rotation);
        }
        PendingSteps pending;
        MakeComponents(root, root, _root, {}, _name, *_registry, options.sprites, pending);
        // Steps run in the order they were collected, descendants before their parent, when each
        // node's components already exist.
        for (auto& [context, steps] : pending.steps) {
            for (auto& step : steps) {
                step(*context);
            }
        }
    } catch (...) {
        // Removes the half-built tree before the error goes on. The pending contexts, built from
        // references to these nodes, are already gone, because unwinding the try block destroys
        // them first.
        root.Destroy();
        throw;
    }
    return root;
}

} // namespace cardroom::engine
