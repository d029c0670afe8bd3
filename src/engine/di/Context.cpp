/*
 * Builds, shares and tears down the single instances of a dependency-injection context.
 * ResolveType() finds the nearest context that binds a type and has that context's Instance()
 * return or build the object; building resolves constructor arguments through the same path, so
 * dependencies are made first. Bindings must be added before Start(), which makes the eager
 * instances and then initialises them. Dispose() runs in reverse binding order and ends all
 * building.
 */
#include "engine/di/Context.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cardroom::engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free. If
    // demangling fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

Context::Context(std::string name, Context* parent) : _name(std::move(name)), _parent(parent) {
}

Context::~Context() {
    Dispose();
}

void Context::Register(std::type_index type, std::string name, TypeEntry entry) {
    if (_started) {
        throw ContainerError("Cannot bind " + name + " in context '" + _name +
                             "' after it has started: bind everything before Start().");
    }
    if (_types.count(type)) {
        throw ContainerError(name + " is bound twice in context '" + _name + "': bind each type once.");
    }
    _types.emplace(type, std::move(entry));
}

bool Context::IsBound(std::type_index type) const {
    for (const Context* context = this; context; context = context->_parent) {
        if (context->_types.count(type)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<void> Context::Instance(std::size_t index) {
    auto& binding = _bindings[index];
    // Comes before the disposed check, so objects can still resolve instances already made while
    // Dispose() runs its first loop.
    if (binding.instance) {
        return binding.instance;
    }
    if (_disposed) {
        throw ContainerError("Cannot resolve " + binding.name + ": context '" + _name + "' was disposed.");
    }
    // Still being made means that building it led back here: if A needs B and B needs A, the
    // message reads "A -> B -> A".
    if (binding.making) {
        std::string chain;
        for (const auto& name : _making) {
            chain += name + " -> ";
        }
        throw ContainerError("Circular dependency in context '" + _name + "': " + chain + binding.name + ".");
    }
    if (!binding.make) {
        throw ContainerError("Cannot build " + binding.name + " in context '" + _name +
                             "': an interface, an abstract class or a class without CARDROOM_INJECT needs FromInstance or "
                             "FromFactory.");
    }
    binding.making = true;
    _making.push_back(binding.name);
    std::shared_ptr<void> instance;
    try {
        instance = binding.make(*this);
    } catch (...) {
        // Undone on failure; otherwise a later attempt would be reported as a cycle.
        _bindings[index].making = false;
        _making.pop_back();
        throw;
    }
    // make() may have added bindings' instances but never bindings, so the reference is still valid.
    auto& made = _bindings[index];
    made.making = false;
    _making.pop_back();
    made.instance = instance;
    // Made on first use after the start: an initializable is initialised at once.
    if (_started && made.initializable && !made.initialized) {
        made.initialized = true;
        made.initializable(made.instance.get())->Initialize();
    }
    return made.instance;
}

std::shared_ptr<void> Context::ResolveType(std::type_index type, const std::string& name) {
    for (Context* context = this; context; context = context->_parent) {
        auto it = context->_types.find(type);
        if (it != context->_types.end()) {
            auto entry = it->second;
            // The owning context builds the instance, so a parent's binding gets its dependencies
            // from the parent and its ancestors, not from the child that asked.
            auto instance = context->Instance(entry.binding);
            // With several bases an interface's address can differ from the object's, so the
            // pointer must go through the cast stored for this type.
            void* pointer = entry.cast(instance.get());
            // Shares ownership with the whole instance while pointing at the requested type.
            return std::shared_ptr<void>(instance, pointer);
        }
    }
    std::string chain = _name;
    for (Context* context = _parent; context; context = context->_parent) {
        // The quotes close and reopen around each name: "scene" with parent "app" prints as
        // 'scene' or 'app'.
        chain += "' or '" + context->_name;
    }
    throw ContainerError("No binding for " + name + " in context '" + chain + "'" +
                         (_making.empty() ? std::string() : " (needed by " + _making.back() + ")") +
                         ": bind it with Bind<" + name + ">() before the context starts.");
}

void Context::Start() {
    if (_started) {
        return;
    }
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        if (_bindings[i].eager || _bindings[i].initializable) {
            Instance(i);
        }
    }
    // Set between the two loops: until now Instance() left Initialize() to the loop below, so each
    // one runs with the eager instances already made. An exception in the first loop leaves the
    // context unstarted.
    _started = true;
    for (auto& binding : _bindings) {
        if (binding.initializable && binding.instance && !binding.initialized) {
            binding.initialized = true;
            binding.initializable(binding.instance.get())->Initialize();
        }
    }
}

void Context::Dispose() {
    if (_disposed) {
        return;
    }
    // Set first, so a nested call returns at once and Instance() refuses to build anything new.
    _disposed = true;
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        // Bindings that were not made are skipped, but objects given through FromInstance() are
        // disposed too.
        if (it->disposable && it->instance) {
            it->disposable(it->instance.get())->Dispose();
        }
    }
    // Instances are released only after the first loop, so a Dispose() can still use the other
    // objects; one shared elsewhere lives on until its last owner lets go.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        it->instance.reset();
    }
}

} // namespace cardroom::engine
