#pragma once

#include "engine/runtime/Lifetime.h"
#include "net/BaseService.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Subscription.h"
#include "net/NetworkService.h"
#include "net/requests/ChangeSettingRequestBody.h"
#include "net/responses/AuthenticateResponseBody.h"
#include "net/responses/ChangeSettingResponseBody.h"
#include "session/IProfileModel.h"
#include "session/ISettingsModel.h"
#include "session/SignInType.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cardroom::engine {
class ITextureLoader;
struct Settings;
} // namespace cardroom::engine
namespace cardroom::platform {
class IHttpClient;
}

namespace cardroom::session {

// Turns a provider identity into a session with the game server, keeps the profile fresh, writes single
// settings back, reports wheel spins, downloads the profile picture whenever the avatar address changes, and
// offers the debug operations that set data on the server (sent with the "Secret" header of the settings).
// One for the whole run. Main thread only.
class SessionService final : public net::BaseService {
public:
    static constexpr std::int32_t GIVEN_COINS = 10000;
    static constexpr std::int32_t DEBUG_VALUE = 10000;

    using AuthorizedHandler = std::function<void(const net::AuthenticateResponseBody&)>;

    // `http` fetches the profile picture and `textures` decodes it; without either no picture is fetched.
    SessionService(net::NetworkService& networkService, IProfileModel& profileModel,
                   ISettingsModel& settingsModel, const engine::Settings& settings,
                   std::shared_ptr<platform::IHttpClient> http, engine::ITextureLoader* textures);
    ~SessionService() override;

    // Sends the authentication of the kind's table row ("auth/fb" for the editor and Facebook, "auth/dev"
    // for Apple and Google). Any other kind throws std::out_of_range naming "signInType".
    void Authorize(SignInType signInType, const std::string& accessToken, const std::string& userId,
                   const std::string& userName, const std::string& imageUrl);
    // "userUpdates": the answer goes to the profile; a failure to `onFail`, if given.
    void UpdateUser(std::function<void()> onFail = {});
    // "updateSettings" for the profile's user; the answer and failures are ignored.
    template <class T> void UpdateSettings(const std::string& setting, T value) {
        SendSetting(_profileModel.UserId(), setting, std::move(value));
    }
    // "wheel/rolled"; `onSuccess`, if given, on the answer.
    void SendWheelRolledRequest(std::function<void()> onSuccess = {});
    // Debug: asks the server for gold; the local profile gains GIVEN_COINS when the server says so.
    void GiveCoins();
    // Debug: makes the wheel and the video available.
    void SetWheel();
    void SetVideo();

    // Raised with the authentication answer (after a new user's language has been sent).
    engine::Subscription OnAuthorized(AuthorizedHandler handler);
    engine::Subscription OnFailedToAuthorize(std::function<void()> handler);

    // The status code of the last refused authentication; 0 when it ended without an answer (the server could
    // not be reached).
    int LastAuthorizeFailureStatus() const { return _lastAuthorizeFailureStatus; }

    // A picture download is running.
    bool IsDownloadingTexture() const { return _textureDownloadRequest != 0; }

protected:
    void OnInitialize() override;
    void OnDispose() override;

private:
    template <class T> void SendSetting(const std::string& userId, const std::string& setting, T value) {
        net::RequestInfo<net::ChangeSettingResponseBody, net::ChangeSettingRequestBody<T>> info;
        info.type = net::RequestType::UpdateSettings;
        info.requestBody.userId = userId;
        info.requestBody.setting = setting;
        info.requestBody.value = std::move(value);
        _networkService.RequestPost(info);
    }
    void Authorized(const net::AuthenticateResponseBody& response);
    void FailedToAuthorize(int statusCode, const std::string& message);
    void SendCustomData(const std::string& type, std::int32_t value,
                        std::function<void(bool success)> onAnswer, std::function<void()> onFail);
    void LoadProfileTexture(const std::string& url);
    void OnGotTextureResponse(std::uint64_t request, const std::string& url, bool hasResponse,
                              const std::string& data);

    IProfileModel& _profileModel;
    ISettingsModel& _settingsModel;
    const engine::Settings& _settings;
    std::shared_ptr<platform::IHttpClient> _http;
    engine::ITextureLoader* _textures;
    // The number of the picture download in progress; 0 when none is.
    std::uint64_t _textureDownloadRequest = 0;
    std::uint64_t _textureRequestCount = 0;
    int _lastAuthorizeFailureStatus = 0;
    engine::DisposableGroup _disposables;
    engine::Subject<net::AuthenticateResponseBody> _authorized;
    engine::Subject<bool> _failedToAuthorize;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::session
