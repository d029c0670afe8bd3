#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace cardroom::engine {

// Where a template's sprite and texture values are looked up by key (the asset catalogue's keys).
class ISpriteProvider {
public:
    virtual ~ISpriteProvider() = default;
    virtual std::optional<Sprite> FindSprite(std::string_view key) const = 0;
};

// A provider over a plain table, for tools, tests and the demonstration.
class SpriteLibrary : public ISpriteProvider {
public:
    void Add(std::string key, Sprite sprite) { _sprites[std::move(key)] = std::move(sprite); }
    std::optional<Sprite> FindSprite(std::string_view key) const override {
        auto it = _sprites.find(key);
        if (it == _sprites.end()) {
            return std::nullopt;
        }
        return it->second;
    }

private:
    std::map<std::string, Sprite, std::less<>> _sprites;
};

} // namespace cardroom::engine
