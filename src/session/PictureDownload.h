#pragma once

#include "engine/reactive/Subscription.h"

#include <functional>
#include <memory>
#include <string>

namespace cardroom::engine {
class ITextureLoader;
class Texture;
} // namespace cardroom::engine

namespace cardroom::platform {
class IHttpClient;
}

namespace cardroom::session {

// Downloads players' pictures: an HTTP GET of an absolute http or https address, the answer decoded into a
// texture. Completions run on the main thread.
class IPictureDownload {
public:
    using Loaded = std::function<void(std::shared_ptr<engine::Texture>)>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~IPictureDownload() = default;

    // Only absolute http and https addresses are fetched.
    static bool IsPictureAddress(const std::string& url);

    // Starts a download; exactly one of the callbacks runs unless the returned handle ends first (which
    // aborts the download as far as the caller is concerned). An answer that is not an image fails.
    virtual engine::Subscription Download(const std::string& url, Loaded loaded, Failed failed) = 0;
};

class PictureDownload final : public IPictureDownload {
public:
    PictureDownload(std::shared_ptr<platform::IHttpClient> http, engine::ITextureLoader* textures);

    engine::Subscription Download(const std::string& url, Loaded loaded, Failed failed) override;

private:
    std::shared_ptr<platform::IHttpClient> _http;
    engine::ITextureLoader* _textures;
};

} // namespace cardroom::session
