#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Lifetime.h"
#include "platform/AssetCatalogue.h"

#include "engine/assets/AssetTypes.h"
#include "engine/scenegraph/Node.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/render/ITextureLoader.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/templates/ISpriteProvider.h"

namespace cardroom::engine {

// One entry of catalogue.json.
struct AssetEntry {
    std::string key;
    std::filesystem::path file; // relative to the catalogue's folder
    AssetType type = AssetType::Text;
    std::vector<std::string> labels;
};

class ComponentRegistry;
class World;

// What turns files into assets: the backend's texture loader (sprites, atlases), the audio device (sounds),
// the component registry (view templates) and the world that instances without a parent go to. A missing
// piece makes the loads that need it fail with a message.
struct AssetDecoders {
    ITextureLoader* textures = nullptr;
    std::shared_ptr<IAudioDevice> audio; // default: the program's audio device
    const ComponentRegistry* components = nullptr;
    World* world = nullptr;
    // Pictures for large screens: at 2, a sprite or atlas whose folder holds a "2x" folder with a file of the
    // same name loads that one instead, at 200 pixels per unit, so that it keeps its size in the world.
    int pictureScale = 1;
};

// The catalogue of assets/catalogue.json (format in assets/README.md): keys to files, kinds and labels.
// Sprites and atlases are decoded by the backend's texture loader and sounds by the audio device, so the
// catalogue itself knows nothing of SDL. Templates are checked when they load and instantiated by the
// view-template layer, with this catalogue as their source of sprites.
//
// It also answers sprite look-ups of templates: "Key" finds the sprite asset Key, "Atlas/Name" the region
// Name of the atlas Atlas, each among the assets loaded at the time.
class AssetCatalogue final : public platform::IAssetCatalogue, public ISpriteProvider {
public:
    using Decoders = AssetDecoders;

    explicit AssetCatalogue(Decoders decoders = {},
                            MainThreadDispatcher& dispatcher = MainThreadDispatcher::Main());
    ~AssetCatalogue() override;

    // Reads the catalogue file; entries resolve relative to its folder. Unusable entries (unknown type, a
    // file outside the folder, a repeated key) are logged and left out. False, with nothing loaded, when the
    // file itself cannot be read or is not a catalogue.
    bool LoadCatalogueFile(const std::filesystem::path& file);
    // The same from text, with `root` as the assets' folder (tests).
    bool LoadCatalogueText(std::string_view text, const std::filesystem::path& root,
                           const std::string& origin = "catalogue");

    void SetDecoders(Decoders decoders);

    // Synchronous answers.
    const std::vector<AssetEntry>& Entries() const { return _entries; }
    std::optional<AssetLocation> Locate(const std::string& key) const;
    std::vector<AssetLocation> Locations(const std::string& label) const;
    // Loads at once (resources by path). Takes a reference like an asynchronous load.
    AssetHandle LoadNow(const std::string& key);
    AssetHandle LoadNow(const AssetLocation& location);
    // Instantiates at once; nullptr (logged, `error` set) on failure.
    Node* InstantiateNow(const std::string& key, const InstantiationPlacement& placement,
                         std::string* error = nullptr);

    // platform::IAssetCatalogue
    void LoadLocationsAsync(const std::string& label, LocationsHandler handler) override;
    void LoadAssetAsync(const AssetLocation& location, LoadHandler handler) override;
    void LoadAssetAsync(const std::string& key, LoadHandler handler) override;
    void Release(const AssetHandle& handle) override;
    void InstantiateAsync(const std::string& key, const InstantiationPlacement& placement,
                          InstanceHandler handler) override;
    bool ReleaseInstance(Node::Id instance) override;
    void UnloadUnusedAssetsAsync(std::function<void()> onComplete) override;
    std::vector<std::string> MissingPictures(const std::string& key) const override;

    // ISpriteProvider
    std::optional<Sprite> FindSprite(std::string_view key) const override;

    // References held on an asset (loads plus live instances); 0 when it is not in memory.
    int ReferenceCount(const std::string& key) const;
    // How many times an asset was read from its file (tests check that shared assets load once).
    int DecodeCount(const std::string& key) const;
    std::size_t InstanceCount() const { return _instances.size(); }

private:
    struct Loaded {
        std::shared_ptr<const Asset> asset;
        int references = 0;
    };
    struct Instance {
        World* world;
        std::shared_ptr<const Asset> templateAsset;
    };

    AssetHandle Acquire(const AssetLocation& location);
    void ReleaseAsset(const std::shared_ptr<const Asset>& asset);
    AssetHandle Decode(const AssetLocation& location);
    void Later(std::function<void()> task);

    Decoders _decoders;
    MainThreadDispatcher& _dispatcher;
    std::vector<AssetEntry> _entries;
    std::map<std::string, std::size_t, std::less<>> _entryByKey;
    std::map<std::string, Loaded, std::less<>> _loaded;
    std::map<std::string, int, std::less<>> _decodeCounts;
    std::map<Node::Id, Instance> _instances;
    // Cleared on destruction so that tasks still queued do nothing.
    engine::Lifetime _lifetime;
};

} // namespace cardroom::engine
