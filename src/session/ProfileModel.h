#pragma once

#include "session/IProfileModel.h"

namespace cardroom::session {

class ProfileModel final : public IProfileModel {
public:
    ~ProfileModel() override;

    const std::string& Jwt() const override { return _jwt; }
    const std::string& UserId() const override { return _userId; }
    const std::string& AccessToken() const override { return _accessToken; }
    // The token is kept out of every log line from now on.
    void SetAccessToken(std::string accessToken) override;
    engine::ReactiveProperty<std::string>& AvatarUrl() override { return _avatarUrl; }
    const std::string& SocialAvatarUrl() const override { return _socialAvatarUrl; }
    bool IsNewUser() const override { return _isNewUser; }
    const std::optional<std::string>& Gender() const override { return _gender; }
    std::int32_t TotalPlayedGamesCount() const override { return _totalPlayedGamesCount; }
    std::int32_t WonGamesCount() const override { return _wonGamesCount; }
    std::int32_t LostGamesCount() const override { return _lostGamesCount; }
    std::int32_t DrawsCount() const override { return _drawsCount; }
    std::int32_t Outs() const override { return _outs; }
    float WinRate() const override { return _winRate; }
    const engine::json::DateTimeOffset& LastLogin() const override { return _lastLogin; }
    engine::ReactiveProperty<std::int32_t>& Level() override { return _level; }
    engine::ReactiveProperty<std::int32_t>& Xp() override { return _xp; }
    engine::ReactiveProperty<std::int32_t>& Edge() override { return _edge; }
    engine::ReactiveProperty<std::string>& Name() override { return _name; }
    engine::ReactiveProperty<std::shared_ptr<engine::Texture>>& ProfileTexture() override {
        return _profileTexture;
    }
    const std::vector<net::Bonus>& Bonuses() const override { return _bonuses; }
    engine::ReactiveProperty<std::int32_t>& Gold() override { return _gold; }
    engine::ReactiveProperty<std::int32_t>& Silver() override { return _silver; }
    engine::ReactiveProperty<std::int32_t>& Crystal() override { return _crystal; }

    // The session token is kept out of every log line from now on. A missing currency record sets all three
    // currencies to 0; a missing win rate keeps the previous one. The played games are the sum of the four
    // counters.
    void Initialize(const net::AuthenticateResponseBody& response) override;
    // The played games become the server's total, whatever the counters add up to; the win rate and the
    // identity are not touched.
    void Update(const net::UpdateUserResponseBody& response) override;

private:
    std::string _jwt;
    std::string _userId;
    std::string _accessToken;
    engine::ReactiveProperty<std::string> _avatarUrl{""};
    std::string _socialAvatarUrl;
    bool _isNewUser = false;
    std::optional<std::string> _gender;
    std::int32_t _totalPlayedGamesCount = 0;
    std::int32_t _wonGamesCount = 0;
    std::int32_t _lostGamesCount = 0;
    std::int32_t _drawsCount = 0;
    std::int32_t _outs = 0;
    float _winRate = 0.0f;
    engine::json::DateTimeOffset _lastLogin;
    engine::ReactiveProperty<std::int32_t> _level{0};
    engine::ReactiveProperty<std::int32_t> _xp{0};
    engine::ReactiveProperty<std::int32_t> _edge{0};
    engine::ReactiveProperty<std::string> _name;
    engine::ReactiveProperty<std::shared_ptr<engine::Texture>> _profileTexture;
    std::vector<net::Bonus> _bonuses;
    engine::ReactiveProperty<std::int32_t> _gold{0};
    engine::ReactiveProperty<std::int32_t> _silver{0};
    engine::ReactiveProperty<std::int32_t> _crystal{0};
};

} // namespace cardroom::session
