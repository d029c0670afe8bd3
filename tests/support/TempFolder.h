#pragma once

#include <filesystem>
#include <random>
#include <string>

// A fresh folder under the system's temporary folder, removed with its contents at the end of the test. Every
// test that needs a folder of its own makes one of these.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "cardroom-test-") {
        std::random_device seed;
        const auto root = std::filesystem::temp_directory_path();
        // A name another test program took already is drawn again.
        do {
            _path = root / (prefix + std::to_string(seed()));
        } while (!std::filesystem::create_directory(_path));
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};
