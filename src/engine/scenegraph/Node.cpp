/*
 * Keeps a tree in which sibling lists own the nodes, and derives world placement from local
 * placement on demand. A local setter stores its value and marks the cached matrices of the
 * subtree dirty; the next read rebuilds them through the parent chain. World setters convert into
 * the parent's space and then go through the local setters. Moving a node passes its ownership out
 * of one sibling list and into another; the parent pointer decides which list that is, so the
 * order of those steps matters.
 */
#include "engine/scenegraph/Node.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scenegraph/PathSteps.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/World.h"

namespace cardroom::engine {

namespace {

const glm::mat4 kIdentity{1.0f};

// A zero divisor gives 0 instead of infinity, so a parent flattened to zero scale still leaves
// finite numbers; 2 by 4 gives 0.5.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

} // namespace

// The hook runs only on a real change; setting the same value again is silent.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _node != nullptr && _node->ActiveInHierarchy();
}

Node::Node(World& world, Id id, std::string name) : _world(&world), _id(id), _name(std::move(name)) {
}

Node::~Node() {
    // Children first, so that every component sees a live parent chain while it is destroyed.
    _children.clear();
    // Components go before the node unregisters, so its id still resolves while their destructors
    // run.
    _components.clear();
    _world->Unregister(*this);
}

std::string Node::Path() const {
    if (_parent == nullptr) {
        return _name;
    }
    return _parent->Path() + "/" + _name;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node != nullptr; node = node->_parent) {
        if (!node->_activeSelf) {
            return false;
        }
    }
    return true;
}

Node& Node::CreateChild(std::string name) {
    return _world->CreateNode(std::move(name), this);
}

std::vector<std::unique_ptr<Node>>& Node::SiblingList() {
    return _parent != nullptr ? _parent->_children : _world->_roots;
}

// Hands ownership to the caller and leaves _parent as it was; the node must be in the list that
// _parent selects.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = SiblingList();
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // A cycle would cut the subtree off from the roots and make the walks up the parents endless.
    if (parent != nullptr && (parent == this || parent->IsDescendantOf(*this))) {
        throw std::invalid_argument("Node '" + Path() + "' cannot become a child of its own descendant '" +
                                    parent->Path() + "'");
    }
    // Read before the move, since afterwards these would be computed through the new parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    // SiblingList follows _parent, so the node leaves the old list before the pointer changes and
    // joins the new one after.
    std::unique_ptr<Node> self = DetachFromParent();
    _parent = parent;
    SiblingList().push_back(std::move(self));
    MarkDirty();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = _parent != nullptr ? _parent->LossyScale() : glm::vec3(1.0f);
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
}

std::size_t Node::SiblingIndex() const {
    const auto& siblings = const_cast<Node*>(this)->SiblingList();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index counts positions after the node is taken out: moving A in A, B, C to 1 gives B, A, C,
// and anything above 2 is clamped to the end.
void Node::SetSiblingIndex(std::size_t index) {
    auto& siblings = SiblingList();
    std::unique_ptr<Node> self = DetachFromParent();
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(SiblingList().size());
}

Node* Node::Find(std::string_view path) const {
    // Among children of the same name, the first in sibling order is found.
    return FollowPath(const_cast<Node*>(this), path, [](Node& node, std::string_view name) -> Node* {
        for (const auto& child : node._children) {
            if (child->_name == name) {
                return child.get();
            }
        }
        return nullptr;
    });
}

// Starts at the parent, so a node is not its own descendant; SetParent tests that case itself.
bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* node = _parent; node != nullptr; node = node->_parent) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

// Detached first, so the sibling list no longer holds the node while its destructor runs; _parent
// still points up meanwhile.
void Node::Destroy() {
    std::unique_ptr<Node> self = DetachFromParent();
    self.reset();
}

void Node::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}

glm::vec3 Node::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Node::SetLocalEulerAngles(const glm::vec3& eulerDegrees) {
    SetLocalRotation(EulerToQuat(eulerDegrees));
}

void Node::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

const glm::mat4& Node::ParentToWorld() const {
    if (_parent == nullptr || _ignoresParentTransform) {
        return kIdentity;
    }
    return _parent->LocalToWorld();
}

glm::vec3 Node::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Node::SetPosition(const glm::vec3& position) {
    if (_parent == nullptr || _ignoresParentTransform) {
        SetLocalPosition(position);
        return;
    }
    SetLocalPosition(glm::vec3(glm::inverse(ParentToWorld()) * glm::vec4(position, 1.0f)));
}

glm::quat Node::Rotation() const {
    if (_parent == nullptr || _ignoresParentTransform) {
        return _localRotation;
    }
    return glm::normalize(_parent->Rotation() * _localRotation);
}

void Node::SetRotation(const glm::quat& rotation) {
    if (_parent == nullptr || _ignoresParentTransform) {
        SetLocalRotation(rotation);
        return;
    }
    SetLocalRotation(glm::inverse(_parent->Rotation()) * rotation);
}

glm::vec3 Node::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Node::SetEulerAngles(const glm::vec3& eulerDegrees) {
    SetRotation(EulerToQuat(eulerDegrees));
}

glm::vec3 Node::LossyScale() const {
    if (_parent == nullptr || _ignoresParentTransform) {
        return _localScale;
    }
    return _parent->LossyScale() * _localScale;
}

// Rebuilds the cached matrix only when dirty, which in turn refreshes dirty ancestors it depends
// on. Scale applies first, then rotation, then translation: with position (10, 0, 0), scale 2 and
// no rotation, local (1, 0, 0) lands at (12, 0, 0) in the parent's space.
const glm::mat4& Node::LocalToWorld() const {
    if (_worldDirty) {
        glm::mat4 local = glm::translate(kIdentity, _localPosition) * glm::mat4_cast(_localRotation);
        local = glm::scale(local, _localScale);
        _localToWorld = ParentToWorld() * local;
        _worldDirty = false;
    }
    return _localToWorld;
}

glm::mat4 Node::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

glm::vec3 Node::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

void Node::MarkDirty() const {
    if (_worldDirty) {
        // Already dirty: its subtree was marked when it became so, and nothing read it since.
        return;
    }
    _worldDirty = true;
    for (const auto& child : _children) {
        child->MarkDirty();
    }
}

void Node::SetIgnoresParentTransform(bool ignores) {
    _ignoresParentTransform = ignores;
    // Cleared so that MarkDirty does not return early and goes on to the children as well.
    _worldDirty = false;
    MarkDirty();
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    component->_node = this;
    // The move empties the pointer, so the hook is called through this reference, and last, when
    // GetNode and GetComponent already work.
    Component& ref = *component;
    _components.push_back(std::move(component));
    ref.OnAttached();
}

void Node::RemoveComponent(Component& component) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != _components.end()) {
        _components.erase(it);
    }
}

} // namespace cardroom::engine
