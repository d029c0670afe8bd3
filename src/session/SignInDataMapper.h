#pragma once

#include "engine/di/Context.h"
#include "session/SignInData.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace cardroom::platform {
class IKeyStore;
}

namespace cardroom::session {

// The stored sign-in, "SignInData.json" in the data directory. The access token is written protected by the
// key store and opened on reading; a plain token in the file is accepted. Writes replace the file atomically.
// One instance per loading scene. Main thread only.
class SignInDataMapper {
public:
    static constexpr const char* FILE_NAME = "SignInData.json";
    using Clock = std::function<engine::json::DateTimeOffset()>;

    CARDROOM_INJECT(platform::IKeyStore&);
    // The file in the program's data directory.
    explicit SignInDataMapper(platform::IKeyStore& keyStore);
    // An existing file is left as it is until LoadData; a missing one is created with a new record. `now`
    // is the local time the flows stamp sign-ins with.
    SignInDataMapper(platform::IKeyStore& keyStore, const std::filesystem::path& directory,
                     Clock now = &engine::json::DateTimeOffset::Now);

    // Reads the file into Data. A file that cannot be decoded is moved aside to "SignInData.json.bad",
    // logged, and replaced by a new record (the next start is a first run). A file that cannot be read at all
    // is logged and leaves a new record in memory without touching the disk. False in both cases.
    bool LoadData();
    // Writes Data, replacing the file. False (and logged) when it cannot be written.
    bool SaveData();

    // The current record; read from the file first if LoadData has not run yet.
    SignInData& Data();
    bool HasData() const { return _data.has_value(); }

    const std::filesystem::path& Path() const { return _path; }
    engine::json::DateTimeOffset Now() const { return _now(); }

private:
    platform::IKeyStore& _keyStore;
    std::filesystem::path _path;
    Clock _now;
    std::optional<SignInData> _data;
};

} // namespace cardroom::session
