// libFuzzer targets over what the local server reads from the network, one per binary (chosen at compile
// time): the SocketCluster frame reader of a socket past its handshake (server_frame_fuzz), the request
// bodies of every HTTPS endpoint and of the realtime publications on the user and room channels
// (server_body_fuzz), and the session and socket token check (server_token_fuzz). Any input must end in an
// answer or a refusal, never in a crash, a hang or undefined behaviour. Everything is set up once; an
// execution pays only for the input.

#include "engine/log/Log.h"
#include "server/api/ApiService.h"
#include "server/api/Economy.h"
#include "server/match/MatchService.h"
#include "server/net/Channels.h"
#include "server/net/HttpRouter.h"
#include "server/net/ManualScheduler.h"
#include "server/net/RealtimeHub.h"
#include "server/net/SocketClusterConnection.h"
#include "server/security/JwtIssuer.h"
#include "server/storage/Database.h"
#include "server/storage/GameStore.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using namespace cardroom::server;

namespace {

constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

const security::JwtIssuer& Jwt() {
    static const security::JwtIssuer jwt(kSecret);
    return jwt;
}

std::string Base64Url(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3f]);
        }
    }
    if (bits > 0) {
        out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3f]);
    }
    return out;
}

class NullLink final : public net::ISocketLink {
public:
    void SendText(std::shared_ptr<const std::string>) override {}
    void Close(int, std::string_view) override {}
};

class NullOutbox final : public match::IMatchOutbox {
public:
    void SendToUser(std::string_view, const nlohmann::json&) override {}
    void SendToRoom(std::string_view, const nlohmann::json&) override {}
    void RemoveUserFromRoom(std::string_view, std::string_view) override {}
};

// The game layer on an in-memory store with one signed-in user, as the server wires it.
struct GameLayer {
    GameLayer()
        : store(database), economy(
                               store, api::EconomyRules{}, [this] { return nowMs; }, 5),
          endpoints(economy, Jwt(), std::chrono::hours(1)), router(Jwt(), "debug-secret") {
        endpoints.Register(router);
        match::MatchSettings settings;
        settings.botFillDelay = std::chrono::milliseconds(0);
        settings.botThinkMin = settings.botThinkMax = std::chrono::milliseconds(0);
        settings.seed = 9;
        matches = std::make_unique<match::MatchService>(economy, outbox, scheduler, settings);
        userId = economy.SignIn("fb", "fuzz", "token", "Fuzz", "")->user.id;
        bearer = "Bearer " + Jwt().Sign(userId, std::chrono::hours(1));
        matches->OnUserConnected(userId);
        // A seat at a table, so that room events reach the table flow.
        matches->OnPublish(userId, net::UserServerChannel(userId),
                           {{"event", 1}, {"userId", userId}, {"roomType", "small"}});
        scheduler.RunDue();
        roomId = matches->RoomOf(userId).value_or("");
        matches->OnPublish(userId, net::RoomServerChannel(roomId),
                           {{"event", 33}, {"userId", userId}, {"roomId", roomId}});
    }

    std::int64_t nowMs = 1'800'000'000'000;
    storage::Database database{":memory:"};
    storage::GameStore store;
    api::Economy economy;
    api::ApiService endpoints;
    net::HttpRouter router;
    NullOutbox outbox;
    net::ManualScheduler scheduler;
    std::unique_ptr<match::MatchService> matches;
    std::string userId;
    std::string bearer;
    std::string roomId;
};

constexpr const char* kEndpoints[] = {"auth/fb",         "auth/dev",
                                      "config/getRooms", "updateSettings",
                                      "userUpdates",     "config/getStoreItems",
                                      "checkLevelUp",    "checkNotifications",
                                      "wheel/data",      "wheel/rolled",
                                      "try_view_video",  "video_viewed",
                                      "getOffers",       "rateUs",
                                      "customDataSet"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cardroom::engine::Log::SetEnabled(false); // the refusal lines would drown the fuzzer's output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
#if defined(CARDROOM_FUZZ_SERVER_FRAMES)
    static net::ManualScheduler scheduler;
    static net::RealtimeHub hub;
    static NullLink link;
    // A socket past its handshake: the input is the next frame, then the clock moves on (pings, deadlines).
    net::SocketClusterConnection socket("u1", "s1", link, hub, scheduler, Jwt(), {});
    socket.Start();
    socket.OnText(R"({"event":"#handshake","data":{"authToken":null},"cid":1})");
    socket.OnText(text);
    scheduler.Advance(std::chrono::seconds(9));
    socket.OnClosed();
#elif defined(CARDROOM_FUZZ_SERVER_BODIES)
    static GameLayer layer;
    if (size == 0) {
        return 0;
    }
    // The first byte picks the destination, the rest is the body.
    const std::string body(text.substr(1));
    const std::size_t pick = data[0] % (std::size(kEndpoints) + 2);
    if (pick < std::size(kEndpoints)) {
        layer.router.Handle("POST", std::string("/api/") + kEndpoints[pick],
                            {{"Content-type", "application/json"}, {"Authorization", layer.bearer}}, body);
    } else {
        const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        if (!json.is_discarded()) {
            const std::string channel = pick == std::size(kEndpoints) ? net::UserServerChannel(layer.userId)
                                                                      : net::RoomServerChannel(layer.roomId);
            layer.matches->OnPublish(layer.userId, channel, json);
        }
    }
    layer.scheduler.Advance(std::chrono::milliseconds(200));
#elif defined(CARDROOM_FUZZ_SERVER_TOKEN)
    // The input as a token, and (to get past the signature to the header and the claims) the input's two
    // lines as header and claims of a token signed with the server's own secret.
    for (const auto audience : {security::TokenAudience::Session, security::TokenAudience::Socket}) {
        (void)Jwt().Verify(text, audience);
    }
    const std::size_t split = text.find('\n');
    const std::string signingInput = Base64Url(text.substr(0, split)) + "." +
                                     Base64Url(split == std::string_view::npos ? "" : text.substr(split + 1));
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha256(), kSecret, static_cast<int>(std::strlen(kSecret)),
         reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size(), mac, &macSize);
    const std::string token =
        signingInput + "." + Base64Url(std::string_view(reinterpret_cast<const char*>(mac), macSize));
    for (const auto audience : {security::TokenAudience::Session, security::TokenAudience::Socket}) {
        (void)Jwt().Verify(token, audience);
    }
#else
#error "choose a server fuzz target"
#endif
    return 0;
}
