#pragma once

namespace cardroom::engine {

class Node;

// A piece of behaviour or display attached to one node. The node owns it; it lives until the node is
// destroyed or the component is removed.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);

    // Enabled and on a node that is active in the hierarchy: the condition under which a component draws,
    // receives input and takes part in layout.
    bool IsActiveAndEnabled() const;

protected:
    // Called once, right after the component was attached to its node.
    virtual void OnAttached() {}
    virtual void OnEnabledChanged() {}

private:
    friend class Node;
    Node* _node = nullptr;
    bool _enabled = true;
};

} // namespace cardroom::engine
