#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scenegraph/Node.h"

namespace cardroom::engine {

class World;

// A loaded scene: its name and its root nodes in the world. The roots are destroyed when the scene unloads.
// Main thread only.
class Scene {
public:
    Scene(World& world, std::string name, int handle)
        : _world(&world), _name(std::move(name)), _handle(handle) {}

    const std::string& Name() const { return _name; }
    // Distinct for every load, so a scene loaded again is told from its earlier self.
    int Handle() const { return _handle; }
    World& GetWorld() const { return *_world; }

    // A new root node of the world that belongs to this scene.
    Node& CreateRoot(std::string name);
    // Makes an existing root node of the world part of this scene (it is unloaded with it).
    void AddRoot(Node& root);
    bool Owns(Node::Id root) const;
    // The roots still alive, in the order they were added.
    std::vector<Node*> RootNodes() const;

    // Every T on the scene's nodes, inactive ones included, in depth-first order (the UI camera and the blur
    // canvas are found this way).
    template <class T> std::vector<T*> FindComponents() const {
        std::vector<T*> found;
        for (Node* root : RootNodes()) {
            root->GetComponentsInChildren(found, true);
        }
        return found;
    }
    template <class T> T* FindComponent() const {
        auto found = FindComponents<T>();
        return found.empty() ? nullptr : found.front();
    }

private:
    friend class SceneManager;

    World* _world;
    std::string _name;
    int _handle;
    std::vector<Node::Id> _roots;
    // Ends the scene's context (the installer's result), before the roots are destroyed.
    std::function<void()> _uninstall;
};

} // namespace cardroom::engine
