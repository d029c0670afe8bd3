#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scenegraph/Event.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ISpriteProvider.h"
#include "engine/templates/ViewTemplate.h"

namespace cardroom::engine {

class Button;
class ITextureLoader;
class Node;
class Text;
class Toggle;
class World;

// The engine's demonstration, also used by the tests: six generated cards on a felt table, each at its own
// turn about y (back at 0, narrowed back at 60, edge-on at 90, narrowed face at 120, face at 180), and a
// canvas with an English and a Russian text, rich text, a radial timer, a button that turns every card over
// and a toggle that turns them all face up or down.
class DemoScene {
public:
    // Raised when a card starts to turn (after the button or the toggle): the frame loop's updates are
    // needed until Update returns false.
    Event<> OnTurnStarted;

    // Loads the pictures and templates from assetsDir (assets/demo); throws TemplateError or
    // std::runtime_error when they are missing.
    DemoScene(World& world, ITextureLoader& textures, const std::filesystem::path& assetsDir);

    // Turns every card towards its target angle at 180 degrees per second; true while any still turns.
    bool Update(float deltaSeconds);
    bool IsAnimating() const;

    // Sets a card's current and target angle at once.
    void SetCardAngle(std::size_t index, float yDegrees);
    void TurnAllCards();

    const std::vector<Node*>& Cards() const { return _cards; }
    Node& Camera() const { return *_camera; }
    Button& TurnButton() const { return *_button; }
    Toggle& FacesToggle() const { return *_toggle; }
    Text& EnglishText() const { return *_english; }
    Text& RussianText() const { return *_russian; }
    int CardTaps() const { return _cardTaps; }
    const SpriteLibrary& Sprites() const { return _sprites; }

private:
    void ApplyAngle(std::size_t index);

    SpriteLibrary _sprites;
    ComponentRegistry _registry;
    std::shared_ptr<const ViewTemplate> _cardTemplate;
    std::shared_ptr<const ViewTemplate> _uiTemplate;
    Node* _camera = nullptr;
    std::vector<Node*> _cards;
    std::vector<float> _targets;
    std::vector<float> _angles;
    std::vector<float> _tilts;
    Button* _button = nullptr;
    Toggle* _toggle = nullptr;
    Text* _english = nullptr;
    Text* _russian = nullptr;
    int _cardTaps = 0;
};

} // namespace cardroom::engine
