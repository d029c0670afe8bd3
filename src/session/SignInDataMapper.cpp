/*
 * Keeps one sign-in record in memory and mirrors it to a JSON file. The token is plain in memory
 * and protected by the key store on disk, so it is converted on each load and save. Data() loads
 * on first use, and SaveData() writes whatever Data() returns, which ties the two together. A
 * failed load still leaves a record in memory, so callers of Data() always get one.
 */
#include "session/SignInDataMapper.h"

#include "log/Lumbermill.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/KeyStore.h"

#include <system_error>

namespace cardroom::session {

using log::Lumbermill;

namespace {

// The text of the file: the record with its token protected.
std::string FileText(const SignInData& data, platform::IKeyStore& keyStore) {
    // Works on a copy, so the record in memory keeps the plain token that the flows hand on. An
    // absent or empty token is written as it is.
    SignInData stored = data;
    if (stored.accessToken && !stored.accessToken->empty()) {
        stored.accessToken = keyStore.Protect(*stored.accessToken);
    }
    return engine::json::Dump(stored);
}

} // namespace

SignInDataMapper::SignInDataMapper(platform::IKeyStore& keyStore)
    : SignInDataMapper(keyStore, engine::DataDirectory::Path()) {
}

SignInDataMapper::SignInDataMapper(platform::IKeyStore& keyStore, const std::filesystem::path& directory,
                                   Clock now)
    : _keyStore(keyStore), _path(directory / FILE_NAME), _now(std::move(now)) {
    std::error_code ec;
    if (std::filesystem::exists(_path, ec)) {
        Lumbermill::LogError("File Exists: " + _path.string());
        return;
    }
    // The record must be set before SaveData, which goes through Data(); with nothing in memory
    // that would try to load the file that does not exist yet.
    _data = SignInData{};
    SaveData();
    Lumbermill::LogError("Created Data File\n" + engine::json::Dump(*_data));
}

bool SignInDataMapper::LoadData() {
    std::string error;
    auto text = engine::AtomicFile::Read(_path, &error);
    if (!text) {
        Lumbermill::LogError("The stored sign-in " + _path.string() + " cannot be read (" + error +
                             "); starting as a first run");
        _data = SignInData{};
        return false;
    }
    auto parsed = engine::json::Parse<SignInData>(*text);
    if (!parsed) {
        // The undecodable file is renamed before SaveData writes to the same path, otherwise its
        // content would be replaced. A failed rename is only logged, and the new record is written
        // all the same.
        const auto bad = engine::KeyValueStore::BadPathFor(_path);
        std::error_code ec;
        std::filesystem::rename(_path, bad, ec);
        Lumbermill::LogError("The stored sign-in " + _path.string() + " cannot be decoded (" +
                             parsed.error() + "); " +
                             (ec ? "moving it aside failed: " + ec.message() : "kept as " + bad.string()) +
                             "; starting as a first run");
        // Set before SaveData for the same reason as in the constructor: an empty `_data` would
        // make Data() call LoadData again from within itself.
        _data = SignInData{};
        SaveData();
        return false;
    }
    SignInData data = std::move(parsed).value();
    if (data.accessToken && _keyStore.LooksProtected(*data.accessToken)) {
        if (auto token = _keyStore.Unprotect(*data.accessToken)) {
            data.accessToken = std::move(*token);
        } else {
            Lumbermill::LogError("The stored sign-in's access token cannot be opened with this device's key; "
                                 "it is dropped");
            // Only the token is dropped; the kind, the date and the signed-in mark stay, so a flow
            // that reuses the record has to check the token itself.
            data.accessToken.reset();
        }
    }
    if (data.accessToken && !data.accessToken->empty()) {
        Lumbermill::RegisterSecret(*data.accessToken);
    }
    _data = std::move(data);
    return true;
}

bool SignInDataMapper::SaveData() {
    std::string error;
    if (!engine::AtomicFile::Write(_path, FileText(Data(), _keyStore), &error)) {
        Lumbermill::LogError("The stored sign-in " + _path.string() + " cannot be written: " + error);
        return false;
    }
    return true;
}

SignInData& SignInDataMapper::Data() {
    if (!_data) {
        LoadData();
    }
    return *_data;
}

} // namespace cardroom::session
