/*
 * Gives asset tests a temporary folder of small files and a catalogue that reads them, without a
 * graphics or sound device. Textures are reduced to the size in a PNG header, which PngHeader
 * writes and HeaderTextureLoader reads back; sounds go to a recording device. A test writes files,
 * loads a catalogue text that names them, requests assets and calls Frame to run the queued
 * callbacks. The members are public, so tests can also build further catalogues over the same
 * parts.
 */
#pragma once

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "engine/scenegraph/World.h"
#include "engine/templates/ComponentRegistry.h"

#include "unit/engine/audio/TestWav.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace assets_test {

using namespace cardroom::engine;

// A texture that only knows the size written in a PNG header.
class HeaderTexture final : public Texture {
public:
    explicit HeaderTexture(glm::ivec2 size) : _size(size) {}
    glm::ivec2 Size() const override { return _size; }

private:
    glm::ivec2 _size;
};

// Reads a PNG's size from its header; refuses anything else.
class HeaderTextureLoader final : public ITextureLoader {
public:
    std::shared_ptr<Texture> Load(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of "IHDR", then
        // width at offset 16 and height at offset 20. A missing or shorter file fails the read and
        // gives null.
        std::string bytes(24, '\0');
        if (!in.read(bytes.data(), 24) || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
            return nullptr;
        }
        auto be32 = [&](int at) {
            int v = 0;
            for (int i = 0; i < 4; ++i) {
                // PNG numbers are stored high byte first. The cast matters where char is signed:
                // the 180 of a card's width is 0xB4, which would otherwise extend to a negative
                // number and spoil the bits above it.
                v = (v << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at + i)]);
            }
            return v;
        };
        return std::make_shared<HeaderTexture>(glm::ivec2(be32(16), be32(20)));
    }
    // Only Load looks at encoded pictures; bytes handed over in memory are refused, and raw pixels
    // below keep nothing but their size.
    std::shared_ptr<Texture> Decode(std::span<const std::uint8_t>) override { return nullptr; }
    std::shared_ptr<Texture> FromPixels(int width, int height, std::span<const std::uint8_t>) override {
        return std::make_shared<HeaderTexture>(glm::ivec2(width, height));
    }
};

// A PNG header (signature and IHDR) of the given size; enough for HeaderTextureLoader.
inline std::string PngHeader(int width, int height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is passed explicitly because the literal begins with zero bytes and would
    // otherwise become an empty string. 0x0d is the 13 data bytes an IHDR declares, of which only
    // the first 8, width and height, are written.
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (int v : {width, height}) {
        // High byte first, matching the loader: 360 is 0x168 and becomes 00 00 01 68.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    return bytes;
}

// A folder of assets and a catalogue over it, with a dispatcher the test drains as the frame loop would.
class AssetFixture {
public:
    AssetFixture()
        : audio(std::make_shared<RecordingAudioDevice>()),
          components(ComponentRegistry::WithEngineComponents()),
          catalogue({&textures, audio, &components, &world}, dispatcher) {}

    void Write(const std::string& relative, const std::string& bytes) {
        const auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away. Binary mode keeps the picture and sound bytes
        // unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The standard set: one asset of every kind, labelled by scene.
    void WriteStandardAssets() {
        Write("views/Card.json", R"({"name": "Card", "children": [
                  {"name": "Back", "components": [{"type": "SpriteRenderer", "values": {"sprite": "CardBack"}}]},
                  {"name": "Face"}]})");
        Write("views/SceneRoot.json", R"({"name": "SceneRoot", "children": [{"name": "UiCamera"}]})");
        Write("Configurations/TableConfiguration.json", R"({"columns": 3, "spacing": 1.25})");
        Write("CardData.json", R"({"cards": ["AS", "KH"]})");
        Write("sounds/CardPlayed.wav", MakeTestWav(100));
        Write("sprites/Back.png", PngHeader(180, 250));
        Write("sprites/smileys.png", PngHeader(128, 64));
        Write("sprites/Smileys.json",
              R"({"texture": "smileys.png", "sprites": {"Smile": {"rect": [0, 0, 64, 64]},
                  "Wink": {"rect": [64, 0, 64, 64], "pivot": [0.5, 0]}}})");
        // Keys need not match file names: CardBack is sprites/Back.png. The order of the entries
        // matters, since tests compare label lookups with it.
        ASSERT_TRUE(catalogue.LoadCatalogueText(R"({"assets": {
            "Card": {"file": "views/Card.json", "type": "template", "labels": ["Gameplay"]},
            "SceneRoot": {"file": "views/SceneRoot.json", "type": "template"},
            "Configurations/TableConfiguration": {"file": "Configurations/TableConfiguration.json",
                                                  "type": "config", "labels": ["Gameplay"]},
            "CardData": {"file": "CardData.json", "type": "text", "labels": ["Lobby", "Gameplay"]},
            "CardPlayed": {"file": "sounds/CardPlayed.wav", "type": "sound", "labels": ["Lobby", "Gameplay"]},
            "CardBack": {"file": "sprites/Back.png", "type": "sprite", "labels": ["Gameplay"]},
            "Smileys": {"file": "sprites/Smileys.json", "type": "atlas", "labels": ["Gameplay"]}
        }})",
                                                folder.Path()));
    }

    // One frame of the main thread's queue.
    std::size_t Frame() { return dispatcher.Drain(); }

    TempFolder folder;
    MainThreadDispatcher dispatcher;
    World world;
    HeaderTextureLoader textures;
    std::shared_ptr<RecordingAudioDevice> audio;
    ComponentRegistry components;
    // Declared last because it is built from pointers and references to the members above, which
    // must exist before it and outlive it.
    AssetCatalogue catalogue;
};

inline std::vector<std::string> Keys(const std::vector<AssetLocation>& locations) {
    std::vector<std::string> keys;
    for (const auto& location : locations) {
        keys.push_back(location.primaryKey);
    }
    return keys;
}

} // namespace assets_test
