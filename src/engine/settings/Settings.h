#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/process/Environment.h"

namespace cardroom::engine {

// The deployment values of the client. Read from a TOML file, then from environment variables named
// CARDROOM_<SECTION>_<KEY> (CARDROOM_SERVER_HOST, CARDROOM_SERVER_DEBUG_SECRET, ...), each layer over the
// defaults, which point at the local server:
//
//   [server]
//   host = "127.0.0.1"
//   port = 8443
//   ca_file = "<data dir>/server/ca.pem"
//   connect_timeout_ms = 10000
//   request_timeout_ms = 15000
//   debug_secret = "<32 letters and digits>"   # default: <data dir>/server/debug-secret, else empty
//   [editor]
//   development_token = "..."
//   [google]
//   web_client_id = "..."
//   [push]
//   application_id = "..."
//   [ads]
//   rewarded_android = "..."
//   rewarded_ios = "..."
//   [identity]
//   facebook_graph_host = ""                   # the host of the players' pictures; empty: no picture address
//   facebook = "succeed"                       # desktop providers: "succeed", "fail" or "cancel"
//   google = "succeed"
//
// The debug secret and the development token are secrets: ToString masks them and nothing logs them.
struct Settings {
    struct Server {
        std::string host = "127.0.0.1";
        int port = 8443;
        // PEM file of the certificate authority the client trusts for the server.
        std::string caFile;
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds requestTimeout{15'000};
        // The value of the "Secret" header of debug requests.
        std::string debugSecret;
    };
    struct AdUnitIds {
        std::string android;
        std::string iOS;
    };
    // The identity providers.
    struct Identity {
        // The Graph API host whose picture addresses the Facebook sign-in reports.
        std::string facebookGraphHost;
        // How the desktop providers answer a sign-in: "succeed", "fail" or "cancel" (for trying those paths).
        std::string facebookOutcome = "succeed";
        std::string googleOutcome = "succeed";
    };

    Server server;
    // The access token the editor's sign-in uses.
    std::string editorDevelopmentToken;
    std::string googleWebClientId;
    std::string pushApplicationId;
    AdUnitIds rewardedAdUnitIds;
    Identity identity;

    // "https://<host>:<port>", with an IPv6 literal in brackets.
    std::string ServerBaseUrl() const;

    // Every value in TOML form, secrets replaced by "<set>" or "<empty>".
    std::string ToString() const;
};

struct SettingsSources {
    // --config; when empty, "<data dir>/settings.toml" if it exists.
    std::optional<std::filesystem::path> configFile;
    std::filesystem::path dataDirectory;
    EnvironmentLookup environment = ProcessEnvironment();
};

// The outcome of reading the settings: the values, and a line per problem met (already logged). Problems
// never stop the program: a value that cannot be used keeps its default.
struct SettingsLoadResult {
    Settings settings;
    std::vector<std::string> problems;
    // The TOML file that was read, if any.
    std::optional<std::filesystem::path> file;
};

class SettingsLoader {
public:
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDirectory);
    static Settings Defaults(const std::filesystem::path& dataDirectory);
    static SettingsLoadResult Load(const SettingsSources& sources);
};

} // namespace cardroom::engine
