#pragma once

#include "ui/Behaviour.h"

namespace cardroom::gameplay {

// The discard pile on the gameplay screen ("BitaView"). Its references: "position" (node: where discarded
// cards disappear into the pile), "container" (node: the pile's picture). Passive.
class BitaView final : public ui::Behaviour {
public:
    engine::Node& Position() const { return *_position; }
    // Activates or deactivates the pile's picture.
    void SetEnabled(bool isEnabled);
    bool IsEnabled() const;

    void Configure(engine::ComponentBuildContext& context) override;

private:
    engine::Node* _position = nullptr;
    engine::Node* _container = nullptr;
};

} // namespace cardroom::gameplay
