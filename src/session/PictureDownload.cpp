/*
 * Fetches an image over HTTP, decodes the body into a texture and reports through one of two
 * callbacks. A flag shared by the HTTP callback and the returned subscription decides whether the
 * answer still counts.
 */
#include "session/PictureDownload.h"

#include "engine/render/ITextureLoader.h"
#include "platform/Http.h"

#include <span>

namespace cardroom::session {

bool IPictureDownload::IsPictureAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

PictureDownload::PictureDownload(std::shared_ptr<platform::IHttpClient> http, engine::ITextureLoader* textures)
    : _http(std::move(http)), _textures(textures) {
}

engine::Subscription PictureDownload::Download(const std::string& url, Loaded loaded, Failed failed) {
    if (!_http || _textures == nullptr) {
        // Runs before Download returns, so the caller has no handle yet when this failure arrives.
        failed("No picture download on this client");
        return {};
    }
    // Ending the subscription clears the flag but does not cancel the HTTP request; its answer is
    // then dropped.
    auto pending = std::make_shared<bool>(true);
    // Copied so that the callback does not need this object; the loader itself must outlive the
    // request.
    engine::ITextureLoader* textures = _textures;
    _http->GetImage(url, [pending, textures, loaded = std::move(loaded),
                          failed = std::move(failed)](const platform::HttpResponse& response) {
        if (!*pending) {
            return;
        }
        *pending = false;
        if (!response.hasResponse) {
            failed(response.reason.empty() ? "No Error" : response.reason);
            return;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
        if (auto texture = textures->Decode(std::span<const std::uint8_t>(bytes, response.body.size()))) {
            loaded(std::move(texture));
        } else {
            failed("The picture is not an image");
        }
    });
    return engine::Subscription([pending] { *pending = false; });
}

} // namespace cardroom::session
