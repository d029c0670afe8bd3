#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/EconomyComponents.h"
#include "economy/store/LocalTime.h"
#include "economy/store/StoreController.h"
#include "economy/store/StoreModel.h"
#include "economy/store/StorePanel.h"
#include "economy/store/StoreService.h"
#include "engine/storereview/DesktopStoreReview.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "shell/AssetManager.h"
#include "support/SourceTree.h"
#include "unit/lobby/LobbyScreensFixture.h"

namespace cardroom::economy::test {

// A store item in a line: "gold small 5000 best" (type, pack size, value, best value), "watch 300",
// "watch 300 cooldown 90" (not available, ready in 90 s), "wheel", "soon".
inline net::StorePurchasableItem Pack(const std::string& type, const std::string& size, int value, bool best = false) {
    net::StorePurchasableItem item;
    item.productId = type + "_" + size;
    item.type = type;
    item.packSize = size;
    item.value = value;
    item.storeId = "cardroom." + type + "." + size;
    item.localizedPrice = "$" + std::to_string(value / 1000) + ".99";
    item.bestValue = best;
    return item;
}
inline net::StoreFreeItem Free(const std::string& type, bool available = true, int value = 300) {
    net::StoreFreeItem item;
    item.productId = type;
    item.type = type;
    item.value = value;
    item.available = available;
    return item;
}

// The lobby scene with the economy's bindings, its store templates loaded as the scene loads them, and a
// local time that follows the scene's virtual clock from a fixed moment.
class StoreFixture : public lobby::test::LobbyScreensFixture {
protected:
    void OpenLobby(int gold = 1000, int silver = 100) {
        app.Bind<StoreModel>().FromInstance(store).As<IStoreModel>();
        app.Bind<engine::FrameLoop>().FromInstance(loop);
        app.Bind<shell::AssetManager>().FromInstance(assets);
        app.Bind<LocalTime>().FromInstance(localTime);
        app.Bind<StoreService>().FromInstance(storeService);
        app.Bind<engine::DesktopStoreReview>().FromInstance(storeReview).As<platform::IStoreReview>();
        InstallEconomyLobbyBindings(sceneContext);
        Begin(3, gold, silver);
        if (!replacedTemplates.empty()) {
            ReplaceTemplates();
        }
        bool loaded = false;
        assets.LoadAssetsAsync(catalogue.Locations("Lobby"), {}, [&loaded] { loaded = true; });
        ASSERT_TRUE(loop.RunUntil([&loaded] { return loaded; }, engine::Seconds(10)));
        Open<lobby::HudController>();
        Open<lobby::LobbyController>();
    }
    // The usual store answer: three gold and three crystal packs, the video and the wheel.
    void FillStore() {
        store.Initialize({Pack("gold", "small", 5000), Pack("gold", "medium", 30000), Pack("gold", "big", 75000, true)},
                         {Pack("crystal", "small", 20), Pack("crystal", "medium", 120), Pack("crystal", "big", 300, true)},
                         {Free("watch"), Free("wheel")});
    }
    // The catalogue read again from the source folder, with the replaced templates' files.
    void ReplaceTemplates() {
        std::ifstream file(tests::SourceDirectory() / "assets" / "catalogue.json");
        std::stringstream text;
        text << file.rdbuf();
        auto document = nlohmann::ordered_json::parse(text.str());
        for (auto& [key, entry] : document["assets"].items()) {
            const auto replaced = replacedTemplates.find(key);
            entry["file"] = replaced != replacedTemplates.end()
                                ? replaced->second.generic_string()
                                : "assets/" + entry["file"].get<std::string>();
        }
        ASSERT_TRUE(catalogue.LoadCatalogueText(document.dump(), tests::SourceDirectory()));
    }
    StorePanel& Panel() { return *Find(ui::ViewType::Panel, "StorePanel")->GetComponent<StorePanel>(); }
    // The tab whose toggle is on.
    StoreTabType ShownTab() {
        for (StoreTab* tab : Panel().Tabs()) {
            if (tab->Toggle() != nullptr && tab->Toggle()->IsOn()) {
                return tab->TabType();
            }
        }
        return static_cast<StoreTabType>(-1);
    }
    std::vector<std::string> ProductIds(StoreTabType type) {
        std::vector<std::string> ids;
        StoreTab& tab = Panel().Tab(type);
        for (std::size_t i = 0; i < tab.ItemsCount(); ++i) {
            ids.push_back(tab.ComponentAt(i)->ProductId());
        }
        return ids;
    }

    // Catalogue key -> a template file under the source folder that the lobby loads in its place.
    std::map<std::string, std::filesystem::path> replacedTemplates;

    StoreModel store;
    engine::DesktopStoreReview storeReview;
    StoreService storeService{network, store, [this] { return profile.UserId(); }};
    shell::AssetManager assets{catalogue};
    engine::json::DateTimeOffset startTime = [] {
        engine::json::DateTimeOffset t;
        t.time = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        return t;
    }();
    LocalTime localTime{[this] {
        engine::json::DateTimeOffset now = startTime;
        now.time += std::chrono::duration_cast<std::chrono::system_clock::duration>(loop.Time());
        return now;
    }};
};

} // namespace cardroom::economy::test
