#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cardroom::engine {

// Whole-file reads and crash-safe writes of small files (the key-value store, the stored sign-in data).
class AtomicFile {
public:
    // Called with the temporary file once its bytes are on the disk and before it replaces the target.
    using BeforeReplace = std::function<void(const std::filesystem::path& temporary)>;

    // The temporary file a write goes through: "<path>.tmp". One left behind means a write was interrupted.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

    // Writes `contents` so that a reader sees either the old file or the new one, never a mix: the bytes go
    // to the temporary file, are flushed to the disk, and the temporary file is renamed over `path` (then the
    // folder is flushed so the rename itself survives a power cut). Creates missing parent folders. On
    // failure the old file is untouched, the temporary file is removed and `error` says why.
    static bool Write(const std::filesystem::path& path, std::string_view contents,
                      std::string* error = nullptr, const BeforeReplace& beforeReplace = {});

    // The file's bytes; none when it does not exist or cannot be read (then `error` says why).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

} // namespace cardroom::engine
