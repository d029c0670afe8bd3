#pragma once

#include "shell/ISceneLoader.h"

#include <functional>
#include <string>
#include <vector>

namespace cardroom::tests {

// A scene loader that loads nothing: it keeps the name of every scene asked for in `loaded`, and an
// asynchronous load calls `onLoad`, if one is given.
class RecordingSceneLoader final : public shell::ISceneLoader {
public:
    void LoadScene(const std::string& sceneName, platform::SceneLoadMode) override { loaded.push_back(sceneName); }
    void LoadSceneAsync(const std::string& sceneName, platform::SceneLoadMode) override {
        loaded.push_back(sceneName);
        if (onLoad) {
            onLoad();
        }
    }

    std::vector<std::string> loaded;
    std::function<void()> onLoad;
};

} // namespace cardroom::tests
