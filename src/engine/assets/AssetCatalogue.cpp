/*
 * Maps catalogue keys to files, decodes those files on demand and shares each decoded asset under
 * a reference count. Loading a catalogue fills the entry list and its key index; synchronous loads
 * and instantiation go through Acquire(), which decodes on a cache miss and adds one reference,
 * while the asynchronous calls queue the same work on the dispatcher. An asset leaves the cache
 * with its last reference, so each successful load needs one Release() and each instance one
 * ReleaseInstance(). Sprite look-ups search only what is in the cache at that moment and take no
 * reference.
 */
#include "engine/assets/AssetCatalogue.h"

#include "engine/audio/AudioOutput.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/scenegraph/Rotation.h"
#include "engine/scenegraph/World.h"
#include "engine/storage/AtomicFile.h"
#include "engine/templates/ViewTemplate.h"

#include <algorithm>

namespace cardroom::engine {

namespace {

// Read in both directions, by ParseAssetType() and AssetTypeName(). A type without a row here
// cannot be named in a catalogue and prints as "unknown".
constexpr std::pair<AssetType, std::string_view> kTypeNames[] = {
    {AssetType::Sprite, "sprite"}, {AssetType::SpriteAtlas, "atlas"},    {AssetType::Text, "text"},
    {AssetType::Sound, "sound"},   {AssetType::Configuration, "config"}, {AssetType::Template, "template"},
};

// A relative path that stays inside the assets' folder.
bool IsContainedRelativePath(const std::filesystem::path& path) {
    // The root name is tested separately because on Windows a path such as "C:card.png" has a
    // drive and still counts as relative.
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    // Normalising first cancels inner steps: "a/../b" becomes "b" and passes, "a/../../b" becomes
    // "../b" and fails. The test works on the text of the path alone and does not look at the
    // disk.
    for (const auto& part : path.lexically_normal()) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Takes exactly four numbers; a wrong count or one value of another kind gives no rect at all
// rather than a partly filled one.
std::optional<glm::vec4> ReadRect(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4) {
        return std::nullopt;
    }
    glm::vec4 rect;
    for (int i = 0; i < 4; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) {
            return std::nullopt;
        }
        rect[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
    return rect;
}

} // namespace

std::optional<AssetType> ParseAssetType(std::string_view name) {
    for (const auto& [type, typeName] : kTypeNames) {
        if (typeName == name) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view AssetTypeName(AssetType type) {
    for (const auto& [candidate, typeName] : kTypeNames) {
        if (candidate == type) {
            return typeName;
        }
    }
    return "unknown";
}

AssetCatalogue::AssetCatalogue(Decoders decoders, MainThreadDispatcher& dispatcher)
    : _decoders(std::move(decoders)), _dispatcher(dispatcher) {
}

AssetCatalogue::~AssetCatalogue() {
    // Tasks still queued hold a raw pointer to this catalogue; ending the lifetime makes the check
    // in Later() skip them.
    _lifetime.End();
}

void AssetCatalogue::SetDecoders(Decoders decoders) {
    // Takes effect from the next decode. Assets already in the cache stay as the former decoders
    // made them.
    _decoders = std::move(decoders);
}

bool AssetCatalogue::LoadCatalogueFile(const std::filesystem::path& file) {
    std::string error;
    auto text = AtomicFile::Read(file, &error);
    if (!text) {
        Log::Error("Asset catalogue: " + error);
        return false;
    }
    // The folder of the catalogue file becomes the root that the entries' paths are joined to.
    return LoadCatalogueText(*text, file.parent_path(), file.string());
}

bool AssetCatalogue::LoadCatalogueText(std::string_view text, const std::filesystem::path& root,
                                       const std::string& origin) {
    // The ordered variant keeps the entries in the order of the file, which is also the order
    // Locations() answers in. With exceptions switched off, a syntax error comes back as a
    // discarded value.
    auto document = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("assets") ||
        !document["assets"].is_object()) {
        Log::Error("Asset catalogue " + origin + ": expected an object with an \"assets\" object");
        return false;
    }
    // Both containers are built aside and swapped in at the end, so a rejected document leaves the
    // current catalogue as it was. Assets already loaded are not touched either way.
    std::vector<AssetEntry> entries;
    std::map<std::string, std::size_t, std::less<>> byKey;
    for (const auto& [key, value] : document["assets"].items()) {
        // The key is captured through an explicit reference because C++17 does not let a lambda
        // capture a structured binding by name.
        auto skip = [&, &key = key](const std::string& why) {
            Log::Error("Asset catalogue " + origin + ": entry \"" + key + "\" " + why + "; left out");
        };
        if (!value.is_object() || !value.contains("file") || !value["file"].is_string() ||
            !value.contains("type") || !value["type"].is_string()) {
            skip("needs a \"file\" and a \"type\" string");
            continue;
        }
        auto type = ParseAssetType(value["type"].get<std::string>());
        if (!type) {
            skip("has an unknown type \"" + value["type"].get<std::string>() + "\"");
            continue;
        }
        const std::filesystem::path file = value["file"].get<std::string>();
        if (!IsContainedRelativePath(file)) {
            skip("names a file outside the assets folder");
            continue;
        }
        std::vector<std::string> labels;
        // Labels are optional, but one that is not a string drops the whole entry, not just that
        // label.
        if (value.contains("labels")) {
            if (!value["labels"].is_array() ||
                !std::all_of(value["labels"].begin(), value["labels"].end(),
                             [](const auto& label) { return label.is_string(); })) {
                skip("has labels that are not a list of strings");
                continue;
            }
            for (const auto& label : value["labels"]) {
                labels.push_back(label.template get<std::string>());
            }
        }
        // The index is the position the entry is about to take, so this has to run before the
        // push_back. With two entries stored, the third gets index 2.
        byKey.emplace(key, entries.size());
        // The stored path is already joined to the root, so later reads use it as it stands.
        entries.push_back({key, (root / file).lexically_normal(), *type, std::move(labels)});
    }
    _entries = std::move(entries);
    _entryByKey = std::move(byKey);
    return true;
}

std::optional<AssetLocation> AssetCatalogue::Locate(const std::string& key) const {
    auto it = _entryByKey.find(key);
    if (it == _entryByKey.end()) {
        return std::nullopt;
    }
    const AssetEntry& entry = _entries[it->second];
    return AssetLocation{entry.key, entry.type, entry.file};
}

// A linear search over all entries; an unknown label gives an empty list, not an error.
std::vector<AssetLocation> AssetCatalogue::Locations(const std::string& label) const {
    std::vector<AssetLocation> locations;
    for (const AssetEntry& entry : _entries) {
        if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end()) {
            locations.push_back({entry.key, entry.type, entry.file});
        }
    }
    return locations;
}

void AssetCatalogue::Later(std::function<void()> task) {
    // The watch is captured beside the task, not reached through the catalogue, so it can still be
    // asked after the catalogue is gone. The task itself may use the catalogue freely, since it
    // runs only after the check.
    engine::LifetimeWatch alive = _lifetime.Watch();
    _dispatcher.Post([alive, task = std::move(task)]() {
        if (alive.Alive()) {
            task();
        }
    });
}

void AssetCatalogue::LoadLocationsAsync(const std::string& label, LocationsHandler handler) {
    Later([this, label, handler = std::move(handler)]() {
        // Looked up when the task runs, not when it was queued, so a catalogue loaded in between
        // is the one that answers.
        auto locations = Locations(label);
        if (handler) {
            handler(locations);
        }
    });
}

void AssetCatalogue::LoadAssetAsync(const AssetLocation& location, LoadHandler handler) {
    Later([this, location, handler = std::move(handler)]() {
        // The load happens, and its reference is held, even when there is no handler to receive
        // the handle. The handler gets failed handles too and has to test them.
        AssetHandle handle = Acquire(location);
        if (handler) {
            handler(handle);
        }
    });
}

void AssetCatalogue::LoadAssetAsync(const std::string& key, LoadHandler handler) {
    Later([this, key, handler = std::move(handler)]() {
        AssetHandle handle = LoadNow(key);
        if (handler) {
            handler(handle);
        }
    });
}

AssetHandle AssetCatalogue::LoadNow(const std::string& key) {
    // An unknown key fails here without reaching Decode(), so it does not show up in
    // DecodeCount().
    auto location = Locate(key);
    if (!location) {
        const std::string error = "no asset with key \"" + key + "\" in the catalogue";
        Log::Error("Asset catalogue: " + error);
        return AssetHandle::Failed(key, error);
    }
    return Acquire(*location);
}

AssetHandle AssetCatalogue::LoadNow(const AssetLocation& location) {
    return Acquire(location);
}

AssetHandle AssetCatalogue::Acquire(const AssetLocation& location) {
    // The cache goes by key alone: once a key is loaded, the type and file in the location are not
    // looked at again.
    auto it = _loaded.find(location.primaryKey);
    if (it == _loaded.end()) {
        AssetHandle decoded = Decode(location);
        // Failures are not cached, so the next request for the key reads the file again.
        if (!decoded) {
            Log::Error("Asset catalogue: cannot load \"" + location.primaryKey + "\": " + decoded.Error());
            return decoded;
        }
        // Enters with 0 references and is raised to 1 just below, on the same path as a cache hit.
        // A second load finds the entry and makes it 2.
        it = _loaded.emplace(location.primaryKey, Loaded{decoded.Shared(), 0}).first;
    }
    ++it->second.references;
    return AssetHandle::Loaded(it->second.asset);
}

void AssetCatalogue::Release(const AssetHandle& handle) {
    // Failed handles never took a reference, so there is nothing to give back.
    if (handle) {
        ReleaseAsset(handle.Shared());
    }
}

void AssetCatalogue::ReleaseAsset(const std::shared_ptr<const Asset>& asset) {
    auto it = _loaded.find(asset->Key());
    // A handle from before the asset was last unloaded refers to another copy: nothing of the current one.
    if (it == _loaded.end() || it->second.asset != asset) {
        return;
    }
    if (--it->second.references <= 0) {
        // Only the cache lets go here. A handle still held keeps its own copy alive through the
        // shared pointer, while the next load of the key decodes a new one.
        _loaded.erase(it);
    }
}

AssetHandle AssetCatalogue::Decode(const AssetLocation& location) {
    // Counted before anything is read, so failed attempts are included.
    ++_decodeCounts[location.primaryKey];
    const std::string& key = location.primaryKey;
    const std::string fileName = location.file.string();
    auto readText = [&](std::string& error) { return AtomicFile::Read(location.file, &error); };
    auto make = [&](Asset::Content content) {
        return AssetHandle::Loaded(std::make_shared<const Asset>(location, std::move(content)));
    };
    // The large-screen copy of a picture, when there is one.
    auto scaledFile = [&](const std::filesystem::path& file) {
        // At scale 2, "art/card.png" becomes "art/2x/card.png" if that file exists. Otherwise, or
        // if the disk cannot be queried, the plain file is used. Callers tell which one they got
        // by comparing it with location.file.
        if (_decoders.pictureScale <= 1) {
            return file;
        }
        const auto scaled =
            file.parent_path() / (std::to_string(_decoders.pictureScale) + "x") / file.filename();
        std::error_code ignored;
        return std::filesystem::is_regular_file(scaled, ignored) ? scaled : file;
    };
    auto loadTexture = [&](const std::filesystem::path& file,
                           std::string& error) -> std::shared_ptr<Texture> {
        if (_decoders.textures == nullptr) {
            error = "no texture loader is installed";
            return nullptr;
        }
        auto texture = _decoders.textures->Load(file.string());
        if (!texture) {
            error = "cannot decode the picture " + file.string();
        }
        return texture;
    };

    std::string error;
    switch (location.type) {
    case AssetType::Text: {
        auto text = readText(error);
        return text ? make(std::move(*text)) : AssetHandle::Failed(key, error);
    }
    case AssetType::Configuration: {
        auto text = readText(error);
        if (!text) {
            return AssetHandle::Failed(key, error);
        }
        auto json = json::ParseText(*text, &error);
        return json ? make(std::move(*json)) : AssetHandle::Failed(key, fileName + ": " + error);
    }
    case AssetType::Template: {
        if (_decoders.components == nullptr) {
            return AssetHandle::Failed(key, "no component registry is installed");
        }
        // Parsing needs the component registry, but the pictures a template names are not loaded
        // with it; MissingPictures() reports those not in memory.
        auto parsed = ViewTemplate::Load(key, location.file, *_decoders.components);
        return parsed ? make(parsed.value) : AssetHandle::Failed(key, parsed.error);
    }
    case AssetType::Sound: {
        // A device given in the decoders wins over the program's own.
        auto device = _decoders.audio ? _decoders.audio : AudioOutput::Device();
        auto clip = device->LoadClip(location.file);
        return clip ? make(std::move(clip)) : AssetHandle::Failed(key, "cannot decode the sound " + fileName);
    }
    case AssetType::Sprite: {
        const auto file = scaledFile(location.file);
        auto texture = loadTexture(file, error);
        if (!texture) {
            return AssetHandle::Failed(key, error);
        }
        Sprite sprite = Sprite::FromTexture(std::move(texture));
        // The larger copy has more pixels for the same size in the world: 256 pixels at 200 per
        // unit cover 1.28 units, just as 128 pixels at 100 do.
        sprite.pixelsPerUnit *= file == location.file ? 1.0f : static_cast<float>(_decoders.pictureScale);
        return make(std::move(sprite));
    }
    case AssetType::SpriteAtlas: {
        // At a larger scale it is the atlas description itself that is swapped, so its rects have
        // to be in pixels of the larger texture.
        const auto file = scaledFile(location.file);
        const float defaultPixelsPerUnit =
            Sprite{}.pixelsPerUnit *
            (file == location.file ? 1.0f : static_cast<float>(_decoders.pictureScale));
        auto text = AtomicFile::Read(file, &error);
        if (!text) {
            return AssetHandle::Failed(key, error);
        }
        auto json = json::ParseText(*text, &error);
        if (!json || !json->is_object() || !json->contains("texture") || !(*json)["texture"].is_string() ||
            !json->contains("sprites") || !(*json)["sprites"].is_object()) {
            return AssetHandle::Failed(
                key, fileName + ": an atlas needs a \"texture\" file and a \"sprites\" object");
        }
        const std::filesystem::path textureFile = (*json)["texture"].get<std::string>();
        if (!IsContainedRelativePath(textureFile)) {
            return AssetHandle::Failed(key,
                                       fileName + ": the atlas texture must be a relative path beside it");
        }
        // Resolved beside the description actually read, so one taken from a "2x" folder finds its
        // texture in that folder too.
        auto texture = loadTexture(file.parent_path() / textureFile, error);
        if (!texture) {
            return AssetHandle::Failed(key, error);
        }
        SpriteAtlas atlas;
        for (const auto& [name, region] : (*json)["sprites"].items()) {
            auto rect =
                region.is_object() && region.contains("rect") ? ReadRect(region["rect"]) : std::nullopt;
            // One region without a usable rect fails the whole atlas. A malformed pivot or
            // pixelsPerUnit is passed over instead, and the default stays.
            if (!rect) {
                return AssetHandle::Failed(key, fileName + ": sprite \"" + name +
                                                    "\" needs \"rect\": [x, y, w, h]");
            }
            Sprite sprite;
            // All regions share the one texture; they differ in rect, pivot and scale.
            sprite.texture = texture;
            sprite.rect = *rect;
            sprite.pixelsPerUnit = defaultPixelsPerUnit;
            if (region.contains("pivot") && region["pivot"].is_array() && region["pivot"].size() == 2 &&
                region["pivot"][0].is_number() && region["pivot"][1].is_number()) {
                sprite.pivot = {region["pivot"][0].get<float>(), region["pivot"][1].get<float>()};
            }
            if (region.contains("pixelsPerUnit") && region["pixelsPerUnit"].is_number() &&
                region["pixelsPerUnit"].get<float>() > 0.0f) {
                // A region's own value is taken as written and not multiplied by the picture
                // scale, so the description in a "2x" folder has to state the value for its larger
                // pictures.
                sprite.pixelsPerUnit = region["pixelsPerUnit"].get<float>();
            }
            atlas.sprites.emplace(name, std::move(sprite));
        }
        // The parsed object is sorted by name; the file's own order comes from a second, ordered reading.
        const auto ordered = json::Ordered::parse(*text, nullptr, false);
        if (ordered.is_object() && ordered.contains("sprites") && ordered["sprites"].is_object()) {
            for (const auto& [name, region] : ordered["sprites"].items()) {
                atlas.order.push_back(name);
            }
        }
        return make(std::move(atlas));
    }
    }
    // Reached only with a type value that none of the cases above handles.
    return AssetHandle::Failed(key, "unknown asset type");
}

Node* AssetCatalogue::InstantiateNow(const std::string& key, const InstantiationPlacement& placement,
                                     std::string* error) {
    auto fail = [&](const std::string& why) -> Node* {
        Log::Error("Asset catalogue: cannot instantiate \"" + key + "\": " + why);
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    auto location = Locate(key);
    if (!location) {
        return fail("no asset with that key in the catalogue");
    }
    if (location->type != AssetType::Template) {
        return fail("the asset is a " + std::string(AssetTypeName(location->type)) + ", not a template");
    }
    // A parent decides the world; the installed one serves only instances without a parent.
    World* world = placement.parent ? &placement.parent->GetWorld() : _decoders.world;
    if (world == nullptr) {
        return fail("no world is installed for instances without a parent");
    }
    // Takes the reference that the instance will own. From here on each way out must either record
    // it in _instances or give it back.
    AssetHandle handle = Acquire(*location);
    if (!handle) {
        return fail(handle.Error());
    }
    InstantiateOptions options;
    options.position = placement.position;
    if (placement.rotation) {
        options.rotation = EulerToQuat(*placement.rotation);
    }
    // Position and rotation are passed as world-space values, even when there is a parent.
    options.worldSpace = true;
    options.sprites = this;
    Node* instance = nullptr;
    try {
        instance = &handle->GetTemplate()->Instantiate(*world, placement.parent, options);
    } catch (const std::exception& e) {
        // No instance came of it, so the reference is returned before failing; otherwise the
        // template would stay in the cache with nobody to release it.
        ReleaseAsset(handle.Shared());
        return fail(e.what());
    }
    // The instance keeps the template's reference until it is released.
    _instances.emplace(instance->GetId(), Instance{&instance->GetWorld(), handle.Shared()});
    return instance;
}

void AssetCatalogue::InstantiateAsync(const std::string& key, const InstantiationPlacement& placement,
                                      InstanceHandler handler) {
    // The parent is held by id: it may be destroyed before the frame the instance is made on.
    const std::optional<Node::Id> parentId =
        placement.parent ? std::optional(placement.parent->GetId()) : std::nullopt;
    World* parentWorld = placement.parent ? &placement.parent->GetWorld() : nullptr;
    Later([this, key, placement, parentId, parentWorld, handler = std::move(handler)]() {
        InstantiationPlacement resolved = placement;
        std::string error;
        Node* instance = nullptr;
        // Overwrites the copied parent pointer with a fresh look-up, so the old pointer is never
        // followed. The parent's absence is an error of its own, because a null parent passed on
        // would place the instance at the top of the default world.
        if (parentId && (resolved.parent = parentWorld->FindById(*parentId)) == nullptr) {
            error = "the parent was destroyed before the instance was made";
            Log::Error("Asset catalogue: cannot instantiate \"" + key + "\": " + error);
        } else {
            instance = InstantiateNow(key, resolved, &error);
        }
        if (handler) {
            // Called on success and failure alike: on failure the instance is null and the error
            // says why.
            handler(instance, error);
        }
    });
}

bool AssetCatalogue::ReleaseInstance(Node::Id id) {
    auto it = _instances.find(id);
    if (it == _instances.end()) {
        return false;
    }
    // Copied before the erase, which destroys the map's own record. Erasing first also means that
    // a second release of the same id, even one made while the node is being destroyed, returns
    // false and does not drop the reference twice.
    const Instance instance = it->second;
    _instances.erase(it);
    // The node may already have been destroyed in some other way; the template's reference is
    // still due and is returned below.
    if (Node* node = instance.world->FindById(id)) {
        node->Destroy();
    }
    ReleaseAsset(instance.templateAsset);
    return true;
}

void AssetCatalogue::UnloadUnusedAssetsAsync(std::function<void()> onComplete) {
    // Assets leave the cache with their last reference; what is left to do is to let the frame end, so that
    // nothing released in this frame is still in use when the completion runs.
    Later([onComplete = std::move(onComplete)]() {
        if (onComplete) {
            onComplete();
        }
    });
}

std::vector<std::string> AssetCatalogue::MissingPictures(const std::string& key) const {
    std::vector<std::string> missing;
    auto it = _loaded.find(key);
    // An empty answer has two meanings: no picture is missing, or the key is not a loaded
    // template. Load the template before asking.
    if (it == _loaded.end() || it->second.asset->GetTemplate() == nullptr) {
        return missing;
    }
    for (const std::string& picture : it->second.asset->GetTemplate()->PictureKeys()) {
        // Judged by what is in memory now, so the answer changes as sprites and atlases are loaded
        // or released.
        if (!FindSprite(picture)) {
            missing.push_back(picture);
        }
    }
    return missing;
}

std::optional<Sprite> AssetCatalogue::FindSprite(std::string_view key) const {
    // A sprite asset with exactly this key comes before any atlas region. If the key is loaded as
    // another type, the search goes on with the atlases.
    if (auto it = _loaded.find(key); it != _loaded.end()) {
        if (const Sprite* sprite = it->second.asset->GetSprite()) {
            return *sprite;
        }
    }
    // A region's name may hold slashes itself ("Hud/Icons/Back" is the region "Icons/Back" of the atlas
    // "Hud"): every split is tried, the longest atlas key first.
    for (auto slash = key.rfind('/'); slash != std::string_view::npos && slash > 0; slash = key.rfind('/', slash - 1)) {
        if (auto it = _loaded.find(key.substr(0, slash)); it != _loaded.end()) {
            if (const SpriteAtlas* atlas = it->second.asset->GetAtlas()) {
                if (const Sprite* sprite = atlas->Find(key.substr(slash + 1))) {
                    return *sprite;
                }
            }
        }
    }
    return std::nullopt;
}

int AssetCatalogue::ReferenceCount(const std::string& key) const {
    auto it = _loaded.find(key);
    return it == _loaded.end() ? 0 : it->second.references;
}

int AssetCatalogue::DecodeCount(const std::string& key) const {
    // Counts outlive the cached asset: loading, releasing and loading again gives 2.
    auto it = _decodeCounts.find(key);
    return it == _decodeCounts.end() ? 0 : it->second;
}

} // namespace cardroom::engine
