#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/assets/Resources.h"
#include "engine/di/Context.h"
#include "engine/scenegraph/Node.h"
#include "engine/settings/Settings.h"

namespace cardroom::engine::transport {
class Transport;
}

namespace cardroom::app {

// The bindings of the application context: the models and services that outlive the scenes, in their fixed
// order (eager ones are made when the context starts, the others on first use). Expects the engine's pieces
// (catalogue, resources, scene manager, frame loop, application events, settings) bound before it.
struct ApplicationInstaller {
    engine::Settings settings;
    // Null: no HTTP client and no socket transport (offline runs).
    engine::transport::Transport* transport = nullptr;

    void InstallBindings(engine::Context& context) const;
};

// A template resource instantiated as a root of the world outside every scene, so that it lives for the
// run; the component T on its root. The world owns the node; the pointer does not.
template <class T> std::shared_ptr<T> InstantiateResource(engine::Resources& resources, const char* path) {
    engine::Node* node = resources.Instantiate(path);
    T* component = node != nullptr ? node->GetComponent<T>() : nullptr;
    if (component == nullptr) {
        throw std::logic_error(std::string("The resource \"") + path + "\" is not a template with a " +
                               engine::TypeName(typeid(T)) + " on its root.");
    }
    return std::shared_ptr<T>(component, [](T*) {});
}

} // namespace cardroom::app
