#pragma once

#include "platform/KeyStore.h"
#include "platform/KeyValueStore.h"

#include <memory>
#include <string>

namespace cardroom::net {

// The socket auth token across runs: the key-value store's "WebsocketAuthToken", written protected by the key
// store. A plain (unprotected) value found under the key is accepted when read; a protected value that does
// not open (another key, altered) reads as no token. Main thread only.
class WebsocketAuthTokenStore {
public:
    static constexpr const char* Key = "WebsocketAuthToken";

    WebsocketAuthTokenStore(std::shared_ptr<platform::IKeyValueStore> store,
                            std::shared_ptr<platform::IKeyStore> keys);

    // "" when absent.
    std::string Load() const;
    // "" removes the key. The saved token is kept masked in the log; the one it replaces is forgotten there,
    // so that a long session masks one socket token, not every token it was ever given. A removed token stays
    // masked until another replaces it: the running socket may still hold it for its next handshake.
    void Save(const std::string& token);

private:
    std::shared_ptr<platform::IKeyValueStore> _store;
    std::shared_ptr<platform::IKeyStore> _keys;
    std::string _masked; // the last token saved, masked in the log
};

} // namespace cardroom::net
