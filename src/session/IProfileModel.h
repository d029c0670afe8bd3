#pragma once

#include "engine/json/Json.h"
#include "engine/reactive/ReactiveProperty.h"
#include "net/responses/Bonus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cardroom::engine {
class Texture;
}
namespace cardroom::net {
struct AuthenticateResponseBody;
struct UpdateUserResponseBody;
} // namespace cardroom::net

namespace cardroom::session {

// The signed-in player: identity and session token, avatar, statistics, level and experience, the three
// currencies and the sign-in bonuses. Filled from the authentication answer (Initialize) and refreshed from
// "userUpdates" (Update). What views show is observable. Main thread only.
class IProfileModel {
public:
    virtual ~IProfileModel() = default;

    // The session token for "userUpdates" and the realtime channel.
    virtual const std::string& Jwt() const = 0;
    virtual const std::string& UserId() const = 0;
    // The provider token of the sign-in in progress (set before the authentication request is sent).
    virtual const std::string& AccessToken() const = 0;
    virtual void SetAccessToken(std::string accessToken) = 0;
    // Every change starts the picture download.
    virtual engine::ReactiveProperty<std::string>& AvatarUrl() = 0;
    virtual const std::string& SocialAvatarUrl() const = 0;
    virtual bool IsNewUser() const = 0;
    virtual const std::optional<std::string>& Gender() const = 0;
    virtual std::int32_t TotalPlayedGamesCount() const = 0;
    virtual std::int32_t WonGamesCount() const = 0;
    virtual std::int32_t LostGamesCount() const = 0;
    virtual std::int32_t DrawsCount() const = 0;
    virtual std::int32_t Outs() const = 0;
    // 0 until an answer carries a win rate.
    virtual float WinRate() const = 0;
    virtual const engine::json::DateTimeOffset& LastLogin() const = 0;
    virtual engine::ReactiveProperty<std::int32_t>& Level() = 0;
    virtual engine::ReactiveProperty<std::int32_t>& Xp() = 0;
    // The experience at which the current level ends; progress is Xp / Edge.
    virtual engine::ReactiveProperty<std::int32_t>& Edge() = 0;
    // "" until the authentication answer.
    virtual engine::ReactiveProperty<std::string>& Name() = 0;
    // None until a picture has been downloaded.
    virtual engine::ReactiveProperty<std::shared_ptr<engine::Texture>>& ProfileTexture() = 0;
    virtual const std::vector<net::Bonus>& Bonuses() const = 0;
    virtual engine::ReactiveProperty<std::int32_t>& Gold() = 0;
    virtual engine::ReactiveProperty<std::int32_t>& Silver() = 0;
    virtual engine::ReactiveProperty<std::int32_t>& Crystal() = 0;

    virtual void Initialize(const net::AuthenticateResponseBody& response) = 0;
    virtual void Update(const net::UpdateUserResponseBody& response) = 0;
};

} // namespace cardroom::session
