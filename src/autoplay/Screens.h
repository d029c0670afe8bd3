#pragma once

#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace cardroom::engine {
class Context;
class Node;
class World;
} // namespace cardroom::engine
namespace cardroom::ui {
enum class ViewType;
}

namespace cardroom::autoplay {

// What the autoplay reaches of the running program: the application context, the loaded scenes' contexts
// and the name of the active scene. The composition root fills it.
struct AutoplayHost {
    std::function<engine::Context&()> applicationContext;
    std::function<engine::Context*(const std::string& sceneName)> sceneContext;
    std::function<std::string()> activeScene;
};

// The screen as a player sees it: which views the active scene shows, where a node is drawn, and what a
// press at a screen point reaches (the engine's own raycast, the one a mouse press goes through).
class Screens {
public:
    Screens(engine::World& world, AutoplayHost host) : _world(world), _host(std::move(host)) {}

    const AutoplayHost& Host() const { return _host; }
    std::string ActiveScene() const { return _host.activeScene(); }
    // The context of the active scene when it is `sceneName` and its services are up (else null).
    engine::Context* SceneContext(const std::string& sceneName) const;

    // The view named `name` (its template's root) shown on that layer of the active scene, or null.
    engine::Node* ShownView(ui::ViewType layer, const std::string& name) const;
    // Whichever layer holds it.
    engine::Node* ShownViewAnywhere(const std::string& name) const;

    // A canvas node's centre, or a world node's position through the main camera (pixels from the
    // bottom-left, y up).
    std::optional<glm::vec2> ScreenPointOf(const engine::Node& node) const;
    bool IsOnScreen(glm::vec2 point) const;
    // The node a press at the point reaches (null: nothing).
    engine::Node* HitAt(glm::vec2 point) const;
    // A point on the screen where a press reaches `node` (or one of its children): its centre, else the
    // nearest point found within `searchRadius` pixels of it (the cards of a fan overlap).
    std::optional<glm::vec2> HitPointOf(const engine::Node& node, float searchRadius = 0.0f) const;

    // "LobbyScreen/Strip/GameTypePanel/Game": the view a node belongs to and its path in that view; the
    // node's full path outside any view; "nothing" for null.
    static std::string Describe(const engine::Node* node);
    static std::string DescribePoint(glm::vec2 point);
    // Why a press at the point does not reach the node: off the screen, or what it reaches instead.
    std::string MissReason(const engine::Node& node, glm::vec2 point) const;

private:
    engine::World& _world;
    AutoplayHost _host;
};

} // namespace cardroom::autoplay
