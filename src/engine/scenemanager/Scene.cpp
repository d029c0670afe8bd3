/*
 * Keeps a scene's roots as node ids, in the order they were added, and looks the nodes up in the
 * world on demand, so an id whose node is gone is skipped.
 */
#include "engine/scenemanager/Scene.h"

#include "engine/scenegraph/World.h"

#include <algorithm>

namespace cardroom::engine {

Node& Scene::CreateRoot(std::string name) {
    Node& root = _world->CreateNode(std::move(name));
    _roots.push_back(root.GetId());
    return root;
}

void Scene::AddRoot(Node& root) {
    // A second entry would make FindComponents return the root's components twice.
    if (!Owns(root.GetId())) {
        _roots.push_back(root.GetId());
    }
}

bool Scene::Owns(Node::Id root) const {
    return std::find(_roots.begin(), _roots.end(), root) != _roots.end();
}

std::vector<Node*> Scene::RootNodes() const {
    std::vector<Node*> nodes;
    for (Node::Id id : _roots) {
        if (Node* node = _world->FindById(id)) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

} // namespace cardroom::engine
