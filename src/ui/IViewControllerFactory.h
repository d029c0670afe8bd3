#pragma once

#include <functional>
#include <memory>

#include "engine/di/Context.h"

namespace cardroom::ui {

// Makes controllers: the scene container's binding of the class if there is one, else a new instance built
// by the container with its dependencies.
class IViewControllerFactory {
public:
    using Constructor = std::function<std::shared_ptr<void>(engine::Context& context)>;

    virtual ~IViewControllerFactory() = default;

    template <class T> std::shared_ptr<T> Create() {
        return std::static_pointer_cast<T>(CreateWith(
            [](engine::Context& context) { return std::static_pointer_cast<void>(context.Create<T>()); }));
    }

protected:
    virtual std::shared_ptr<void> CreateWith(const Constructor& constructor) = 0;
};

class ViewControllerFactory final : public IViewControllerFactory {
public:
    CARDROOM_INJECT(engine::Context&);
    explicit ViewControllerFactory(engine::Context& context) : _context(context) {}

protected:
    std::shared_ptr<void> CreateWith(const Constructor& constructor) override {
        return constructor(_context);
    }

private:
    engine::Context& _context;
};

} // namespace cardroom::ui
