#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

// A fresh folder below the system's temporary directory, removed with its content at the end of the test.
class TempDirectory {
public:
    TempDirectory() {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() / ("cardroom-server-net-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};
