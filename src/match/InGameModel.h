#pragma once

#include "match/records/GameResultType.h"

#include <glm/vec3.hpp>

#include <string>
#include <utility>

namespace cardroom::match {

// What outlives the gameplay scene (one instance for the whole run): the last match result, the current and
// previous scene names, and the world positions of the HUD's currency icons, where reward particles fly.
// Main thread only.
class InGameModel {
public:
    // A GameResultType value: "win" or "lose" at the end of a game, "no" after leaving (and at start).
    const std::string& GameResult() const { return _gameResult; }
    const std::string& CurrentScene() const { return _currentScene; }
    const std::string& PreviousScene() const { return _previousScene; }
    const glm::vec3& GoldsPosition() const { return _goldsPosition; }
    const glm::vec3& SilversPosition() const { return _silversPosition; }
    const glm::vec3& CrystalsPosition() const { return _crystalsPosition; }
    const glm::vec3& XpPosition() const { return _xpPosition; }

    void SetGameResult(std::string gameResult) { _gameResult = std::move(gameResult); }
    void SetCurrentScene(std::string sceneName) { _currentScene = std::move(sceneName); }
    void SetPreviousScene(std::string sceneName) { _previousScene = std::move(sceneName); }
    void SetGoldsPosition(const glm::vec3& position) { _goldsPosition = position; }
    void SetSilversPosition(const glm::vec3& position) { _silversPosition = position; }
    void SetCrystalsPosition(const glm::vec3& position) { _crystalsPosition = position; }
    void SetXpPosition(const glm::vec3& position) { _xpPosition = position; }

private:
    std::string _gameResult{GameResultType::NO};
    std::string _currentScene;
    std::string _previousScene;
    glm::vec3 _goldsPosition{0.0f};
    glm::vec3 _silversPosition{0.0f};
    glm::vec3 _crystalsPosition{0.0f};
    glm::vec3 _xpPosition{0.0f};
};

} // namespace cardroom::match
