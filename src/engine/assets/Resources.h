#pragma once

#include <optional>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

namespace cardroom::engine {

// Resources loaded by path, at once: "LoadingView", "LayerContainer", "LabelReferences",
// "Configurations/TableConfiguration", ... A path is a catalogue key. What a resource load brings into memory
// stays there for the rest of the run (like the resources built into a program), so loading a path twice
// reads its file once.
class Resources {
public:
    explicit Resources(AssetCatalogue& catalogue) : _catalogue(catalogue) {}

    // Any asset; an invalid handle (logged) when the path is unknown or the file unusable.
    AssetHandle Load(const std::string& path);

    // A configuration record read through the JSON layer: none (logged) when the path is missing, is not a
    // configuration, or does not decode as T.
    template <class T> std::optional<T> LoadRecord(const std::string& path) {
        const nlohmann::json* value = LoadJson(path);
        if (value == nullptr) {
            return std::nullopt;
        }
        auto record = json::FromJson<T>(*value);
        if (!record) {
            Log::Error("Resources: \"" + path + "\" is not a valid record: " + record.error());
            return std::nullopt;
        }
        return std::move(record).value();
    }

    // A new instance of the template resource at `path` (nullptr on failure, logged).
    Node* Instantiate(const std::string& path, const InstantiationPlacement& placement = {});

private:
    const nlohmann::json* LoadJson(const std::string& path);

    AssetCatalogue& _catalogue;
    std::map<std::string, AssetHandle, std::less<>> _held;
};

} // namespace cardroom::engine
