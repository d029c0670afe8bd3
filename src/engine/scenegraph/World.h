#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

class Camera;
class Canvas;
class InputSystem;
class ITextMeasurer;

// The scene graph: every root node, and what all nodes share: the screen size, the main camera, the canvases,
// the input system and the text measurer of the backend. Main thread only.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new node under `parent`, or a new root when parent is nullptr.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
    // A node by path from a root ("CardsContainer/AS"); nullptr when missing.
    Node* Find(std::string_view path) const;
    // A node that is still alive, by id (handles that must not dangle keep ids).
    Node* FindById(Node::Id id) const;
    // Destroys every root.
    void Clear();

    // The drawable area in pixels. Backends set it every frame; tests set it directly.
    glm::vec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(glm::vec2 size) { _screenSize = size; }

    // The camera that draws the world: the one set, else the first enabled camera that is active.
    Camera* MainCamera() const;
    void SetMainCamera(Camera* camera) { _mainCamera = camera; }

    const std::vector<Canvas*>& Canvases() const { return _canvases; }

    InputSystem& Input() { return *_input; }

    // The backend's font metrics; without one texts are measured by an estimate.
    ITextMeasurer* TextMeasurer() const { return _textMeasurer; }
    void SetTextMeasurer(ITextMeasurer* measurer) { _textMeasurer = measurer; }

    // Lays out every canvas (fitters, layout groups, rect transforms). Input and rendering call it first.
    void UpdateLayout();

    // Registration of components the world keeps lists of.
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

private:
    friend class Node;
    void Unregister(Node& node);

    std::vector<std::unique_ptr<Node>> _roots;
    std::unordered_map<Node::Id, Node*> _nodesById;
    Node::Id _nextId = 1;
    glm::vec2 _screenSize{1920.0f, 1080.0f};
    Camera* _mainCamera = nullptr;
    std::vector<Camera*> _cameras;
    std::vector<Canvas*> _canvases;
    ITextMeasurer* _textMeasurer = nullptr;
    std::unique_ptr<InputSystem> _input;
};

} // namespace cardroom::engine
