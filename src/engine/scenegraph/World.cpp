/*
 * Holds the root nodes, an id map of the nodes, and lists of cameras and canvases. Nodes enter the
 * map when created and leave it in their destructor; the lists hold plain pointers, so whatever
 * registers must unregister before it dies.
 */
#include "engine/scenegraph/World.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/input/InputSystem.h"
#include "engine/scenegraph/Camera.h"

namespace cardroom::engine {

World::World() : _input(std::make_unique<InputSystem>(*this)) {
}

World::~World() {
    // Done here because _roots is declared first and would be destroyed last, after the map and
    // lists that dying nodes still use.
    Clear();
}

void World::Clear() {
    while (!_roots.empty()) {
        // Destroy takes the node out of _roots, which is what ends the loop.
        _roots.back()->Destroy();
    }
}

Node& World::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> node(new Node(*this, _nextId++, std::move(name)));
    Node& ref = *node;
    _nodesById.emplace(ref.GetId(), &ref);
    ref._parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(std::move(node));
    } else {
        _roots.push_back(std::move(node));
    }
    return ref;
}

Node* World::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Only the first root with this name is searched.
    for (const auto& root : _roots) {
        if (root->Name() == first) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Node* World::FindById(Node::Id id) const {
    auto it = _nodesById.find(id);
    return it == _nodesById.end() ? nullptr : it->second;
}

void World::Unregister(Node& node) {
    _nodesById.erase(node.GetId());
}

// A camera that was set is returned even when disabled; the fallback goes by registration order.
Camera* World::MainCamera() const {
    if (_mainCamera != nullptr) {
        return _mainCamera;
    }
    for (Camera* camera : _cameras) {
        if (camera->IsActiveAndEnabled()) {
            return camera;
        }
    }
    return nullptr;
}

void World::RegisterCamera(Camera& camera) {
    _cameras.push_back(&camera);
}

void World::UnregisterCamera(Camera& camera) {
    std::erase(_cameras, &camera);
    // Keeps MainCamera from returning a destroyed camera.
    if (_mainCamera == &camera) {
        _mainCamera = nullptr;
    }
}

void World::RegisterCanvas(Canvas& canvas) {
    _canvases.push_back(&canvas);
}

void World::UnregisterCanvas(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void World::UpdateLayout() {
    for (Canvas* canvas : _canvases) {
        canvas->UpdateLayout();
    }
}

} // namespace cardroom::engine
