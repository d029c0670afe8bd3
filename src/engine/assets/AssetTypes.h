#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/templates/ViewTemplate.h"

namespace cardroom::engine {

class Node;

// The kinds of asset the catalogue holds, by their names in catalogue.json.
enum class AssetType {
    Sprite,        // "sprite": a PNG picture
    SpriteAtlas,   // "atlas": named regions of one PNG, described by a JSON file
    Text,          // "text": a text file (JSON tables are read as text and parsed by their user)
    Sound,         // "sound": WAV or OGG
    Configuration, // "config": a JSON record, read through the JSON layer
    Template,      // "template": a view template (a JSON node tree)
};

std::optional<AssetType> ParseAssetType(std::string_view name);
std::string_view AssetTypeName(AssetType type);

// Where an asset is: its primary key, its kind and its file (absolute). Two locations are the same asset when
// their keys are equal.
struct AssetLocation {
    std::string primaryKey;
    AssetType type = AssetType::Text;
    std::filesystem::path file;

    bool operator==(const AssetLocation& other) const { return primaryKey == other.primaryKey; }
};

// Named regions of one texture.
struct SpriteAtlas {
    std::map<std::string, Sprite, std::less<>> sprites;
    // The names in the order the atlas file lists them (the order a panel of its pictures shows them in).
    std::vector<std::string> order;
    const Sprite* Find(std::string_view name) const {
        auto it = sprites.find(name);
        return it == sprites.end() ? nullptr : &it->second;
    }
};

// One loaded asset. Shared, immutable; it stays in memory while a handle or an instance refers to it.
class Asset {
public:
    using Content = std::variant<Sprite, SpriteAtlas, std::string, std::shared_ptr<AudioClip>, nlohmann::json,
                                 std::shared_ptr<const ViewTemplate>>;

    Asset(AssetLocation location, Content content)
        : _location(std::move(location)), _content(std::move(content)) {}

    const AssetLocation& Location() const { return _location; }
    const std::string& Key() const { return _location.primaryKey; }
    AssetType Type() const { return _location.type; }

    // Each accessor gives nullptr when the asset is of another kind.
    const Sprite* GetSprite() const { return std::get_if<Sprite>(&_content); }
    const SpriteAtlas* GetAtlas() const { return std::get_if<SpriteAtlas>(&_content); }
    const std::string* GetText() const { return std::get_if<std::string>(&_content); }
    std::shared_ptr<AudioClip> GetClip() const {
        auto* clip = std::get_if<std::shared_ptr<AudioClip>>(&_content);
        return clip ? *clip : nullptr;
    }
    // A configuration record's JSON.
    const nlohmann::json* GetJson() const { return std::get_if<nlohmann::json>(&_content); }
    // A view template, checked when it was loaded (every component type known, every reference resolved).
    const ViewTemplate* GetTemplate() const {
        auto* view = std::get_if<std::shared_ptr<const ViewTemplate>>(&_content);
        return view ? view->get() : nullptr;
    }

private:
    AssetLocation _location;
    Content _content;
};

// The outcome of a load: the asset, or why it could not be loaded. Holding a handle keeps the asset loaded
// until it is released through the catalogue.
class AssetHandle {
public:
    AssetHandle() = default;
    static AssetHandle Loaded(std::shared_ptr<const Asset> asset) {
        AssetHandle handle;
        handle._asset = std::move(asset);
        return handle;
    }
    static AssetHandle Failed(std::string key, std::string error) {
        AssetHandle handle;
        handle._key = std::move(key);
        handle._error = std::move(error);
        return handle;
    }

    bool IsValid() const { return _asset != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const Asset* operator->() const { return _asset.get(); }
    const Asset& operator*() const { return *_asset; }
    const std::shared_ptr<const Asset>& Shared() const { return _asset; }
    const std::string& Key() const { return _asset ? _asset->Key() : _key; }
    const std::string& Error() const { return _error; }

private:
    std::shared_ptr<const Asset> _asset;
    std::string _key;
    std::string _error;
};

// Where a new instance goes: under `parent` (nullptr: a root of the world), at `position` with `rotation`
// (Euler degrees), both in world space. Unset values keep the template's own placement.
struct InstantiationPlacement {
    Node* parent = nullptr;
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> rotation;
};

} // namespace cardroom::engine
