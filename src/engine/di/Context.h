#pragma once

#include "engine/di/Lifecycle.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace cardroom::engine {

// The constructor arguments the container passes, declared in the class:
//   class SessionService : public BaseService {
//   public:
//       CARDROOM_INJECT(INetworkService&, IProfileModel&);
//       SessionService(INetworkService& network, IProfileModel& profile);
//   };
// An argument is a reference (T&), a shared pointer (std::shared_ptr<T>) or the context itself (Context&).
template <class... Args> struct Inject {};
#define CARDROOM_INJECT(...) using InjectArgs = ::cardroom::engine::Inject<__VA_ARGS__>

// A contract violation of the container: a missing binding, a cycle, a second binding of a type.
class ContainerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

std::string TypeName(const std::type_info& type);

// A dependency-injection context: an application context, or a scene context whose parent is the application
// context. Every binding is a single instance, made eagerly when the context starts (NonLazy, and every
// initializable) or on first use, from the class with its dependencies, from an instance or from a factory.
// Start() makes the eager ones and then calls Initialize() on every initializable in binding order; Dispose()
// (or the destructor) calls Dispose() on every disposable that was made, in reverse binding order. Lookups go
// to the parent when a type is not bound here. Main thread only; the parent must outlive its children.
class Context {
    struct Binding;

public:
    explicit Context(std::string name, Context* parent = nullptr);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    template <class T> class Binder {
    public:
        // The same instance is also bound under these interfaces.
        template <class... Interfaces> Binder& As() {
            (_context.AddType<T, Interfaces>(_index), ...);
            return *this;
        }
        // Made when the context starts instead of on first use.
        Binder& NonLazy() {
            _context.BindingAt(_index).eager = true;
            return *this;
        }
        Binder& FromInstance(std::shared_ptr<T> instance) {
            auto& binding = _context.BindingAt(_index);
            binding.instance = std::static_pointer_cast<void>(std::move(instance));
            binding.make = nullptr;
            return *this;
        }
        // An instance the context does not own; it must outlive the context.
        Binder& FromInstance(T& instance) {
            return FromInstance(std::shared_ptr<T>(&instance, [](T*) {}));
        }
        Binder& FromFactory(std::function<std::shared_ptr<T>(Context&)> factory) {
            _context.BindingAt(_index).make = [factory = std::move(factory)](Context& context) {
                return std::static_pointer_cast<void>(factory(context));
            };
            return *this;
        }

    private:
        friend class Context;
        Binder(Context& context, std::size_t index) : _context(context), _index(index) {}
        Context& _context;
        std::size_t _index;
    };

    // Binds T as a single instance, built with its dependencies unless an instance or a factory is given.
    template <class T> Binder<T> Bind() {
        std::size_t index = _bindings.size();
        auto& binding = _bindings.emplace_back();
        binding.name = TypeName(typeid(T));
        if constexpr (std::is_base_of_v<IInitializable, T>) {
            binding.initializable = [](void* p) { return static_cast<IInitializable*>(static_cast<T*>(p)); };
        }
        if constexpr (std::is_base_of_v<IDisposable, T>) {
            binding.disposable = [](void* p) { return static_cast<IDisposable*>(static_cast<T*>(p)); };
        }
        // A class the container cannot build itself is bound with an instance or a factory.
        if constexpr (!std::is_abstract_v<T> &&
                      (requires { typename T::InjectArgs; } || std::is_default_constructible_v<T>)) {
            binding.make = [](Context& context) {
                return std::static_pointer_cast<void>(context.Construct<T>());
            };
        }
        AddType<T, T>(index);
        return Binder<T>(*this, index);
    }

    // Wiring is done: make the eager bindings, then Initialize() the initializables, in binding order.
    void Start();
    // Dispose() the disposables that were made, in reverse binding order, then release every instance.
    void Dispose();

    template <class T> T& Resolve() { return *ResolveShared<T>(); }
    template <class T> std::shared_ptr<T> ResolveShared() {
        auto p = ResolveType(typeid(T), TypeName(typeid(T)));
        return std::shared_ptr<T>(p, static_cast<T*>(p.get()));
    }
    // Null when neither this context nor a parent binds T.
    template <class T> T* TryResolve() {
        if (!IsBound(typeid(T))) {
            return nullptr;
        }
        return &Resolve<T>();
    }
    template <class T> bool HasBinding() const { return IsBound(typeid(T)); }

    // The bound instance of T, or a new T built with its dependencies (not kept by the context).
    template <class T> std::shared_ptr<T> Create() {
        if (IsBound(typeid(T))) {
            return ResolveShared<T>();
        }
        return Construct<T>();
    }

    const std::string& Name() const { return _name; }
    Context* Parent() const { return _parent; }
    bool IsStarted() const { return _started; }

private:
    struct Binding {
        std::string name;
        std::function<std::shared_ptr<void>(Context&)> make;
        std::shared_ptr<void> instance;
        std::function<IInitializable*(void*)> initializable;
        std::function<IDisposable*(void*)> disposable;
        bool eager = false;
        bool making = false;
        bool initialized = false;
    };
    struct TypeEntry {
        std::size_t binding;
        // From the binding's instance to this type's pointer.
        std::function<void*(void*)> cast;
    };

    template <class T, class As> void AddType(std::size_t index) {
        static_assert(std::is_base_of_v<As, T> || std::is_same_v<As, T>,
                      "bind a class only under its own bases");
        Register(typeid(As), TypeName(typeid(As)),
                 {index, [](void* p) { return static_cast<void*>(static_cast<As*>(static_cast<T*>(p))); }});
    }

    template <class P> struct IsSharedPointer : std::false_type {};
    template <class P> struct IsSharedPointer<std::shared_ptr<P>> : std::true_type {};

    template <class A> decltype(auto) Argument() {
        using Arg = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<Arg, Context>) {
            return static_cast<Context&>(*this);
        } else if constexpr (IsSharedPointer<Arg>::value) {
            return ResolveShared<typename Arg::element_type>();
        } else {
            static_assert(std::is_reference_v<A>, "inject dependencies as T& or std::shared_ptr<T>");
            return static_cast<A>(Resolve<Arg>());
        }
    }

    template <class T, class... Args> std::shared_ptr<T> ConstructWith(Inject<Args...>*) {
        // A braced list resolves the arguments left to right, so dependencies are made in declared order.
        std::tuple<decltype(Argument<Args>())...> arguments{Argument<Args>()...};
        return std::apply([](auto&&... a) { return std::make_shared<T>(std::forward<decltype(a)>(a)...); },
                          std::move(arguments));
    }

    template <class T> std::shared_ptr<T> Construct() {
        if constexpr (requires { typename T::InjectArgs; }) {
            return ConstructWith<T>(static_cast<typename T::InjectArgs*>(nullptr));
        } else {
            static_assert(
                std::is_default_constructible_v<T>,
                "the container cannot build this type: declare CARDROOM_INJECT(...) or bind it FromFactory");
            return std::make_shared<T>();
        }
    }

    Binding& BindingAt(std::size_t index) { return _bindings[index]; }
    void Register(std::type_index type, std::string name, TypeEntry entry);
    bool IsBound(std::type_index type) const;
    std::shared_ptr<void> ResolveType(std::type_index type, const std::string& name);
    std::shared_ptr<void> Instance(std::size_t index);

    std::string _name;
    Context* _parent;
    std::vector<Binding> _bindings;
    std::unordered_map<std::type_index, TypeEntry> _types;
    std::vector<std::string> _making; // the chain being built, for the message of a cycle
    bool _started = false;
    bool _disposed = false;
};

} // namespace cardroom::engine
