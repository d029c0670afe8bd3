/*
 * Drives SceneManager through single loads, additive loads, unloads and refused requests, and
 * compares the exact order of events. Installers, their uninstall functions and the loaded and
 * unloaded subscriptions write to one shared log, which a test empties with TakeLog between steps.
 * Async requests wait for the fixture's Frame(), while LoadScene has taken effect by the time it
 * returns.
 */
#include "unit/engine/assets/AssetFixture.h"

#include "engine/scenemanager/SceneManager.h"

#include <gtest/gtest.h>

using namespace assets_test;
using cardroom::platform::SceneLoaded;
using cardroom::platform::SceneLoadMode;

namespace {

// The four scenes of the game, each with a root from a template, a root made in code, and an installer whose
// context end is logged.
class SceneManagerTest : public testing::Test, public AssetFixture {
protected:
    void SetUp() override {
        WriteStandardAssets();
        // The element type is std::string, so each literal becomes a string that the lambdas below
        // can capture by value; a reference would dangle once the loop moves on.
        for (const std::string name : {"Preloading", "Loading", "Lobby", "Gameplay"}) {
            scenes.Register({name,
                             {"SceneRoot"},
                             [name](Scene& scene) { scene.CreateRoot(name + "Root"); },
                             [this, name](Scene& scene) -> std::function<void()> {
                                 // Two roots are expected here: one from the "SceneRoot" template
                                 // and one from CreateRoot. An installer that ran before either
                                 // was made would log a smaller number.
                                 log.push_back("install " + name + " with " +
                                               std::to_string(scene.RootNodes().size()) + " roots");
                                 // The returned function runs when the scene is unloaded. Counting
                                 // the roots again shows that the context ends while both nodes
                                 // still exist.
                                 return [this, name, &scene] {
                                     log.push_back("uninstall " + name + " while " +
                                                   std::to_string(scene.RootNodes().size()) + " roots live");
                                 };
                             }});
        }
        loadedSubscription = scenes.OnSceneLoaded().Subscribe([this](const SceneLoaded& loaded) {
            // The active scene's name is read inside the notice, so the log also proves when the
            // active scene changes.
            log.push_back("loaded " + loaded.name +
                          (loaded.mode == SceneLoadMode::Single ? "" : " additive") + ", active " +
                          scenes.ActiveSceneName());
        });
        unloadedSubscription = scenes.OnSceneUnloaded().Subscribe(
            [this](const std::string& name) { log.push_back("unloaded " + name); });
    }

    // Hands over the entries so far and leaves the log empty, so each comparison covers only the
    // events since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    SceneManager scenes{world, &catalogue, dispatcher};
    std::vector<std::string> log;
    Subscription loadedSubscription;
    Subscription unloadedSubscription;
};

} // namespace

TEST_F(SceneManagerTest, ASingleLoadUnloadsThePreviousSceneBeforeItsLoadedNotice) {
    bool preloadingDone = false;
    ASSERT_TRUE(scenes.LoadSceneAsync("Preloading", SceneLoadMode::Single, [&] { preloadingDone = true; }));
    EXPECT_TRUE(TakeLog().empty()) << "loading happens on a later frame";
    Frame();
    EXPECT_TRUE(preloadingDone);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"install Preloading with 2 roots",
                                                   "loaded Preloading, active Preloading"}));
    EXPECT_NE(world.Find("PreloadingRoot"), nullptr);
    // Only the template root counts as a catalogue instance; the root made in code does not, hence
    // 1 and not 2.
    EXPECT_EQ(catalogue.InstanceCount(), 1u);

    scenes.LoadSceneAsync("Loading", SceneLoadMode::Single);
    Frame();

    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"uninstall Preloading while 2 roots live", "unloaded Preloading",
                                        "install Loading with 2 roots", "loaded Loading, active Loading"}));
    EXPECT_EQ(world.Find("PreloadingRoot"), nullptr);
    EXPECT_EQ(catalogue.InstanceCount(), 1u) << "the template root went with its scene";
    EXPECT_EQ(scenes.LoadedSceneNames(), std::vector<std::string>{"Loading"});
}

TEST_F(SceneManagerTest, AnAdditiveLoadKeepsTheActiveSceneUntilThePreviousOneIsUnloaded) {
    scenes.LoadScene("Lobby", SceneLoadMode::Single);
    TakeLog();

    scenes.LoadSceneAsync("Gameplay", SceneLoadMode::Additive);
    Frame();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"install Gameplay with 2 roots",
                                                   "loaded Gameplay additive, active Lobby"}));
    EXPECT_EQ(scenes.LoadedSceneNames(), (std::vector<std::string>{"Lobby", "Gameplay"}));

    bool unloaded = false;
    ASSERT_TRUE(scenes.UnloadSceneAsync("Lobby", [&] { unloaded = true; }));
    Frame();

    EXPECT_TRUE(unloaded);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"uninstall Lobby while 2 roots live", "unloaded Lobby"}));
    // Nothing asked for Gameplay to become active: it takes over because the active scene was
    // unloaded and it is the one left.
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
    EXPECT_NE(world.Find("GameplayRoot"), nullptr);
}

TEST_F(SceneManagerTest, RequestsForUnknownOrAlreadyLoadedScenesAreRefused) {
    // "Credits" was never registered. "Lobby" on the next line is registered but not loaded yet,
    // so there is nothing to unload.
    EXPECT_FALSE(scenes.LoadSceneAsync("Credits", SceneLoadMode::Single));
    EXPECT_FALSE(scenes.UnloadSceneAsync("Lobby"));
    scenes.LoadScene("Lobby", SceneLoadMode::Single);
    EXPECT_FALSE(scenes.LoadScene("Lobby", SceneLoadMode::Additive));
    TakeLog();

    // Two requests in one frame are served in order.
    scenes.LoadSceneAsync("Gameplay", SceneLoadMode::Single);
    // Lobby is still loaded when this is queued, yet it is loaded again: by the time the request
    // is served, the Gameplay load before it has removed Lobby.
    scenes.LoadSceneAsync("Lobby", SceneLoadMode::Single);
    Frame();
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"uninstall Lobby while 2 roots live", "unloaded Lobby",
                                        "install Gameplay with 2 roots", "loaded Gameplay, active Gameplay",
                                        "uninstall Gameplay while 2 roots live", "unloaded Gameplay",
                                        "install Lobby with 2 roots", "loaded Lobby, active Lobby"}));
}
