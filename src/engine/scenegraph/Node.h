#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/scenegraph/Component.h"

namespace cardroom::engine {

class World;

// A node of the scene graph: a name, an active flag, a place among its parent's ordered children, a local
// placement (position, rotation, scale) and the components attached to it. Nodes are made by
// World::CreateNode or Node::CreateChild and owned by their parent (or the world, for roots). Main thread
// only.
class Node {
public:
    using Id = std::uint64_t;

    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Id GetId() const { return _id; }
    World& GetWorld() const { return *_world; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Names from the root down, joined by '/'.
    std::string Path() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { _activeSelf = active; }

    // Hierarchy.
    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node& Child(std::size_t index) const { return *_children.at(index); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    Node& CreateChild(std::string name);
    // Moves the node under `parent` (nullptr: a root of the world), appended as its last child. With
    // `worldPositionStays` the world placement is kept and the local one recomputed; otherwise the local
    // placement is kept and the node moves with its new parent. A node cannot become its own descendant.
    void SetParent(Node* parent, bool worldPositionStays = true);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A descendant by relative path ("Frame/Label"); "" is the node itself. Nullptr when a step is missing.
    Node* Find(std::string_view path) const;
    bool IsDescendantOf(const Node& ancestor) const;
    // Removes the node and its subtree from the world and deletes them; the reference is dead afterwards.
    void Destroy();

    // Local placement, relative to the parent.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& eulerDegrees);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);

    // World placement.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& eulerDegrees);
    // The world scale, ignoring the skew a rotated parent with a non-uniform scale would give.
    glm::vec3 LossyScale() const;

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    // The first T on this node or the nearest ancestor that has one.
    template <class T> T* GetComponentInParent() const {
        for (const Node* node = this; node != nullptr; node = node->_parent) {
            if (auto* found = node->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // Every T on this node and its descendants, in depth-first order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeSelf) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                out.push_back(typed);
            }
        }
        for (const auto& child : _children) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    void RemoveComponent(Component& component);

    // A node whose world placement is its local one, whatever its parent: canvases place themselves on the
    // screen this way.
    void SetIgnoresParentTransform(bool ignores);
    bool IgnoresParentTransform() const { return _ignoresParentTransform; }

private:
    friend class World;
    Node(World& world, Id id, std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    void MarkDirty() const;
    const glm::mat4& ParentToWorld() const;
    std::vector<std::unique_ptr<Node>>& SiblingList();
    std::unique_ptr<Node> DetachFromParent();

    World* _world;
    Id _id;
    std::string _name;
    bool _activeSelf = true;
    bool _ignoresParentTransform = false;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _localToWorld{1.0f};
    mutable bool _worldDirty = true;
};

} // namespace cardroom::engine
