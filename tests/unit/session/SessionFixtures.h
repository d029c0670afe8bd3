#pragma once

#include "engine/keystore/SecretBoxKeyStore.h"
#include "engine/render/ITextureLoader.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "session/SignInDataMapper.h"

#include "support/MainThreadDrain.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>

namespace cardroom::session::test {

// A clock the test moves by hand.
struct ManualClock {
    engine::json::DateTimeOffset now =
        *engine::json::DateTimeOffset::ParseIso8601("2026-12-23T10:00:00+03:00");

    SignInDataMapper::Clock Function() {
        return [this] { return now; };
    }
    void AdvanceDays(double days) {
        now.time += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::ratio<86400>>(days));
    }
};

// A data directory with its real key store.
struct DataFolder {
    TempFolder folder;
    engine::SecretBoxKeyStore keyStore{folder / engine::SecretBoxKeyStore::FileName};
    ManualClock clock;

    std::filesystem::path SignInFile() const { return folder / SignInDataMapper::FILE_NAME; }
    std::unique_ptr<SignInDataMapper> MakeMapper() {
        return std::make_unique<SignInDataMapper>(keyStore, folder.Path(), clock.Function());
    }
};

class FakeTexture final : public engine::Texture {
public:
    explicit FakeTexture(std::string bytes) : bytes(std::move(bytes)) {}
    glm::ivec2 Size() const override { return {256, 256}; }
    std::string bytes;
};

// Decodes anything that starts with "PNG" into a texture that remembers its bytes.
class FakeTextureLoader final : public engine::ITextureLoader {
public:
    std::shared_ptr<engine::Texture> Load(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Texture> Decode(std::span<const std::uint8_t> encoded) override {
        ++decodes;
        std::string bytes(encoded.begin(), encoded.end());
        if (bytes.rfind("PNG", 0) != 0) {
            return nullptr;
        }
        return std::make_shared<FakeTexture>(bytes);
    }
    std::shared_ptr<engine::Texture> FromPixels(int, int, std::span<const std::uint8_t>) override {
        return nullptr;
    }
    int decodes = 0;
};

using tests::DrainAll;

} // namespace cardroom::session::test
