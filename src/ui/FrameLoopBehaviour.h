#pragma once

#include <string>
#include <utility>

#include "engine/templates/ComponentRegistry.h"

namespace cardroom::engine {
class FrameLoop;
}

namespace cardroom::ui {

// RegisterBehaviour for a component that is handed the frame loop (T::SetFrameLoop(engine::FrameLoop&))
// before it is configured; `loop` must outlive the registry's instances.
template <class T>
void RegisterBehaviourWithFrameLoop(engine::ComponentRegistry& registry, std::string typeName,
                                    engine::FrameLoop& loop) {
    registry.Register(std::move(typeName), [&loop](engine::ComponentBuildContext& context) {
        T& component = context.GetNode().AddComponent<T>();
        component.SetFrameLoop(loop);
        component.Configure(context);
        context.Later([&component](engine::ComponentBuildContext&) { component.Create(); });
    });
}

} // namespace cardroom::ui
