/*
 * Signs the player in with the server and sends the session's later requests. Authorize turns a
 * provider's identity into a request; its answer goes to Authorized or FailedToAuthorize, which
 * raise the events that callers subscribe to. Later requests take the user id from the profile
 * model, so the profile must have been filled first. Separately, a change of the profile's avatar
 * address starts a picture download whose decoded texture is put back into the profile. Answers
 * that touch this object first check a lifetime watch, since they may arrive after it is gone.
 */
#include "session/SessionService.h"

#include "log/Lumbermill.h"
#include "engine/render/ITextureLoader.h"
#include "engine/settings/Settings.h"
#include "net/requests/AuthenticateRequestBody.h"
#include "net/requests/CustomDataSetRequestBody.h"
#include "net/requests/UpdateUserRequestBody.h"
#include "net/requests/WheelRolledRequestBody.h"
#include "net/responses/CustomDataSetResponseBody.h"
#include "net/responses/UpdateUserResponseBody.h"
#include "net/responses/WheelRolledResponseBody.h"
#include "platform/Http.h"

#include <span>
#include <stdexcept>

namespace cardroom::session {

using log::Lumbermill;

namespace {

// Only absolute http and https addresses are fetched.
bool IsPictureAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

} // namespace

SessionService::SessionService(net::NetworkService& networkService, IProfileModel& profileModel,
                               ISettingsModel& settingsModel, const engine::Settings& settings,
                               std::shared_ptr<platform::IHttpClient> http, engine::ITextureLoader* textures)
    : BaseService(networkService), _profileModel(profileModel), _settingsModel(settingsModel),
      _settings(settings), _http(std::move(http)), _textures(textures) {
}

SessionService::~SessionService() {
    // The request handlers hold a raw this pointer. Ending the lifetime makes their watches report
    // false, so a late answer returns before it uses a member.
    _lifetime.End();
}

// Sends one authentication request whose type and zone follow the sign-in kind. The outcome
// arrives through OnAuthorized or OnFailedToAuthorize, so callers should subscribe before calling.
void SessionService::Authorize(SignInType signInType, const std::string& accessToken,
                               const std::string& userId, const std::string& userName,
                               const std::string& imageUrl) {
    net::RequestInfo<net::AuthenticateResponseBody, net::AuthenticateRequestBody> info;
    net::AuthenticateRequestBody& body = info.requestBody;
    switch (signInType) {
    // The editor's identity uses the Facebook request and the "fb" zone.
    case SignInType::Editor:
    case SignInType::Facebook:
        info.type = net::RequestType::FacebookAuth;
        body.zone = "fb";
        body.uid = userId;
        body.name = userName;
        break;
    // For Apple the user id and name arguments are not copied into the request; the token and the
    // picture address still are.
    case SignInType::Apple:
        info.type = net::RequestType::AppleAuth;
        body.zone = "apple";
        break;
    case SignInType::Google:
        info.type = net::RequestType::GoogleAuth;
        body.zone = "google";
        body.uid = userId;
        body.name = userName;
        break;
    default:
        // Thrown before the profile or the network is touched, so a bad kind leaves the stored
        // access token as it was.
        throw std::out_of_range("signInType: " + std::to_string(static_cast<int>(signInType)) +
                                " is not a sign-in kind");
    }
    body.accessToken = accessToken;
    body.avatarUrl = imageUrl;
    // Set before the request goes out, so the profile already holds the token of the sign-in in
    // progress when the answer arrives.
    _profileModel.SetAccessToken(accessToken);

    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this,
                                   alive](const std::optional<net::AuthenticateResponseBody>& response) {
        if (!alive.Alive()) {
            return;
        }
        // A request that succeeds without a body is treated as a failure with status 0, so
        // listeners still get an event.
        if (!response) {
            FailedToAuthorize(0, "the authentication answer was empty");
            return;
        }
        Authorized(*response);
    };
    info.requestHandler.fail = [this, alive](int statusCode, const std::string& message) {
        if (alive.Alive()) {
            FailedToAuthorize(statusCode, message);
        }
    };
    _networkService.RequestPost(info);
}

void SessionService::Authorized(const net::AuthenticateResponseBody& response) {
    // Registered before the token is handed on, so that log lines written from here on can leave
    // it out.
    Lumbermill::RegisterSecret(response.jwt);
    // Every later request carries the session token.
    _networkService.SetAuthorizationToken(response.jwt);
    // A new user has no language stored on the server yet, so the client's current one is sent:
    // Russian goes out as "ru". This has to follow SetAuthorizationToken for the request to carry
    // the session token.
    if (response.isNewUser) {
        // The profile takes the answer only after this event, so the answer names the user.
        SendSetting(response.userId, "language",
                    std::string(LanguageSettingValue(_settingsModel.Language().Value())));
    }
    // Raised last, so listeners that send requests at once already do so with the new session
    // token.
    _authorized.OnNext(response);
}

void SessionService::FailedToAuthorize(int statusCode, const std::string& message) {
    Lumbermill::LogError("Authentication failed: " + std::to_string(statusCode) + " " + message);
    // Stored before the event is raised, so a handler can already read the status of this failure.
    _lastAuthorizeFailureStatus = statusCode;
    _failedToAuthorize.OnNext(true);
}

engine::Subscription SessionService::OnAuthorized(AuthorizedHandler handler) {
    return _authorized.Subscribe(std::move(handler));
}

engine::Subscription SessionService::OnFailedToAuthorize(std::function<void()> handler) {
    return _failedToAuthorize.Subscribe([handler = std::move(handler)](const bool&) { handler(); });
}

// Asks the server for the player's current numbers and passes them to the profile. An empty answer
// changes nothing and does not call onFail, which runs only when the request fails and may be left
// empty.
void SessionService::UpdateUser(std::function<void()> onFail) {
    net::RequestInfo<net::UpdateUserResponseBody, net::UpdateUserRequestBody> info;
    info.type = net::RequestType::UpdateUserInfo;
    info.requestBody.userId = _profileModel.UserId();
    info.requestBody.jwt = _profileModel.Jwt();
    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [this, alive](const std::optional<net::UpdateUserResponseBody>& response) {
        if (alive.Alive() && response) {
            _profileModel.Update(*response);
        }
    };
    info.requestHandler.fail = [onFail = std::move(onFail)](int, const std::string&) {
        if (onFail) {
            onFail();
        }
    };
    _networkService.RequestPost(info);
}

void SessionService::SendWheelRolledRequest(std::function<void()> onSuccess) {
    net::RequestInfo<net::WheelRolledResponseBody, net::WheelRolledRequestBody> info;
    info.type = net::RequestType::WheelRolled;
    info.requestBody.userId = _profileModel.UserId();
    // The answer's content is not looked at: onSuccess runs even when the body is empty. It does
    // not run when the request fails.
    info.requestHandler.success = [onSuccess = std::move(onSuccess)](const auto&) {
        if (onSuccess) {
            onSuccess();
        }
    };
    _networkService.RequestPost(info);
}

// Shared sender of the debug commands below. Both callbacks are called without a test for
// emptiness, so callers must supply them.
void SessionService::SendCustomData(const std::string& type, std::int32_t value,
                                    std::function<void(bool success)> onAnswer,
                                    std::function<void()> onFail) {
    net::RequestInfo<net::CustomDataSetResponseBody, net::CustomDataSetRequestBody> info;
    info.type = net::RequestType::CustomDataSet;
    info.requestBody.userId = _profileModel.UserId();
    info.requestBody.type = type;
    info.requestBody.value = value;
    engine::LifetimeWatch alive = _lifetime.Watch();
    info.requestHandler.success = [alive, onAnswer = std::move(onAnswer)](
                                      const std::optional<net::CustomDataSetResponseBody>& response) {
        if (alive.Alive()) {
            // An empty answer counts as success false. That is distinct from onFail, which reports
            // a request that failed.
            onAnswer(response && response->success);
        }
    };
    info.requestHandler.fail = [onFail = std::move(onFail)](int, const std::string&) { onFail(); };
    _networkService.RequestPost(info, {{"Secret", _settings.server.debugSecret}});
}

void SessionService::GiveCoins() {
    SendCustomData(
        "gold", 0,
        [this](bool success) {
            // The gold is raised locally because the answer is used only for its success flag.
            // With 100 gold the profile then shows 100 plus GIVEN_COINS, until the next Update
            // replaces it with the server's balance. The captured this is covered by the watch in
            // SendCustomData.
            if (success) {
                _profileModel.Gold().SetValue(_profileModel.Gold().Value() + GIVEN_COINS);
            }
        },
        [] { Lumbermill::LogError("Failed To Give Coins"); });
}

void SessionService::SetWheel() {
    SendCustomData(
        "setWheel", DEBUG_VALUE,
        [](bool success) {
            if (success) {
                Lumbermill::LogError("wheel is set");
            }
        },
        [] { Lumbermill::LogError("Failed To Activate Wheel"); });
}

void SessionService::SetVideo() {
    SendCustomData(
        "setVideo", DEBUG_VALUE,
        [](bool success) {
            if (success) {
                Lumbermill::LogError("video is set");
            }
        },
        [] { Lumbermill::LogError("Failed To Activate Video"); });
}

void SessionService::OnInitialize() {
    // The subscription is kept in _disposables so that OnDispose can stop further avatar changes
    // from starting downloads.
    _disposables += _profileModel.AvatarUrl().ObserveOnMainThread().Subscribe(
        [this](const std::string& url) { LoadProfileTexture(url); });
}

void SessionService::OnDispose() {
    _disposables.Dispose();
}

void SessionService::LoadProfileTexture(const std::string& url) {
    // An empty address means there is no picture to fetch, so it is not logged as an error.
    if (url.empty()) {
        return;
    }
    if (!IsPictureAddress(url)) {
        Lumbermill::LogError("The profile picture " + url + " is not an http or https address; not fetched");
        return;
    }
    // Both parts are optional; without either one the profile keeps the picture it has.
    if (!_http || _textures == nullptr) {
        return;
    }
    // Each download gets its own number, and _textureDownloadRequest holds that of the latest one,
    // with 0 meaning none is running. If download 5 starts while 4 is out, the answer to 4 finds 5
    // stored and leaves it; the answer to 5 resets it to 0.
    const std::uint64_t request = ++_textureRequestCount;
    _textureDownloadRequest = request;
    engine::LifetimeWatch alive = _lifetime.Watch();
    _http->GetImage(url, [this, alive, request, url](const platform::HttpResponse& response) {
        if (alive.Alive()) {
            OnGotTextureResponse(request, url, response.hasResponse, response.body);
        }
    });
}

void SessionService::OnGotTextureResponse(std::uint64_t request, const std::string& url, bool hasResponse,
                                          const std::string& data) {
    if (!hasResponse) {
        // The picture stays as it was (the stand-in until one arrives); the download is over.
        Lumbermill::LogError("The profile picture " + url + " could not be fetched");
        if (_textureDownloadRequest == request) {
            _textureDownloadRequest = 0;
        }
        return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    // _textures is not null here, because LoadProfileTexture sends no request without a loader. If
    // the data cannot be decoded, the profile's texture is left alone.
    if (auto texture = _textures->Decode(std::span<const std::uint8_t>(bytes, data.size()))) {
        _profileModel.ProfileTexture().SetValue(std::move(texture));
    } else {
        Lumbermill::LogError("The profile picture " + url + " is not an image");
    }
    if (_textureDownloadRequest == request) {
        _textureDownloadRequest = 0;
    }
}

} // namespace cardroom::session
