#pragma once

#include <string>
#include <utility>

#include "engine/scenegraph/Component.h"
#include "engine/templates/ComponentRegistry.h"

namespace cardroom::ui {

// A component of the UI framework with the two steps of a template component's start: Configure reads its
// layout values and references while the template is instantiated, and OnCreated runs once every component
// of the template exists and is configured (the place to look up sibling components and hook listeners).
// A component made in code sets its fields and then calls Create() itself.
class Behaviour : public engine::Component {
public:
    virtual void Configure(engine::ComponentBuildContext& context) { (void)context; }

    // Runs OnCreated once; later calls do nothing.
    void Create() {
        if (!_created) {
            _created = true;
            OnCreated();
        }
    }
    bool IsCreated() const { return _created; }

protected:
    virtual void OnCreated() {}

private:
    bool _created = false;
};

// Registers a Behaviour under its template type name: made on the node, configured from its values, created
// once the whole template exists.
template <class T> void RegisterBehaviour(engine::ComponentRegistry& registry, std::string typeName) {
    registry.Register(std::move(typeName), [](engine::ComponentBuildContext& context) {
        T& component = context.GetNode().AddComponent<T>();
        component.Configure(context);
        context.Later([&component](engine::ComponentBuildContext&) { component.Create(); });
    });
}

} // namespace cardroom::ui
