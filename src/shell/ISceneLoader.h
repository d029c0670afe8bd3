#pragma once

#include <string>

#include "platform/SceneManager.h"

namespace cardroom::shell {

// Scene changes. Every change in the client goes through LoadSceneAsync in the single-scene mode.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Loads at once.
    virtual void LoadScene(const std::string& sceneName, platform::SceneLoadMode mode) = 0;
    // Shows the loading view, releases the scene's instances, then loads in the background.
    virtual void LoadSceneAsync(const std::string& sceneName, platform::SceneLoadMode mode) = 0;
};

} // namespace cardroom::shell
