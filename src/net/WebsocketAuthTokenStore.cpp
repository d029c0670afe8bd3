/*
 * Keeps one token under a single key of the key-value store, passing it through the key store on
 * the way in and out, and keeps the log's masking in step. Save updates the masking before it
 * touches the store, so a new token is masked even when it cannot be written.
 */
#include "net/WebsocketAuthTokenStore.h"

#include "log/Lumbermill.h"

namespace cardroom::net {

WebsocketAuthTokenStore::WebsocketAuthTokenStore(std::shared_ptr<platform::IKeyValueStore> store,
                                                 std::shared_ptr<platform::IKeyStore> keys)
    : _store(std::move(store)), _keys(std::move(keys)) {
}

std::string WebsocketAuthTokenStore::Load() const {
    auto stored = _store ? _store->GetString(Key) : std::nullopt;
    if (!stored || stored->empty()) {
        return {};
    }
    if (!_keys || !_keys->LooksProtected(*stored)) {
        return *stored; // written before tokens were protected
    }
    if (auto token = _keys->Unprotect(*stored)) {
        return *token;
    }
    log::Lumbermill::LogError("The stored socket auth token cannot be opened with this key; it is ignored");
    return {};
}

void WebsocketAuthTokenStore::Save(const std::string& token) {
    // Saving the same token again skips the masking but still writes it below; an empty token
    // leaves _masked as it is.
    if (!token.empty() && token != _masked) {
        // Before the first save, the token that was current is the stored one (masked when it was read).
        const std::string previous = _masked.empty() ? Load() : _masked;
        log::Lumbermill::RegisterSecret(token);
        // On a first save the stored token may equal the new one; forgetting it would undo the
        // registration just made.
        if (!previous.empty() && previous != token) {
            log::Lumbermill::ForgetSecret(previous);
        }
        _masked = token;
    }
    if (!_store) {
        return;
    }
    if (token.empty()) {
        _store->Remove(Key);
        return;
    }
    if (!_keys) {
        log::Lumbermill::LogError("No key store: the socket auth token is not kept across runs");
        return;
    }
    _store->SetString(Key, _keys->Protect(token));
}

} // namespace cardroom::net
