/*
 * Checks how SettingsLoader builds Settings from defaults, a TOML file, environment variables and
 * the local server's secret file, and how it reports bad input. Every test works in its own
 * temporary folder and passes its variables through SettingsSources, so the sources are under the
 * test's control. Load returns the settings together with a list of problems, and a bad value ends
 * up in that list while the default stays in force.
 */
#include "engine/settings/Settings.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using cardroom::engine::Settings;
using cardroom::engine::SettingsLoader;
using cardroom::engine::SettingsSources;

namespace {

const std::string kSecret = "A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3";

// Builds sources whose data directory is the test's folder and whose variables are just those in
// the map. The lambda copies the map, since the parameter is gone once this function returns.
SettingsSources From(const TempFolder& folder, std::map<std::string, std::string> environment = {}) {
    SettingsSources sources;
    sources.dataDirectory = folder.Path();
    sources.environment = [environment](std::string_view name) -> std::optional<std::string> {
        auto it = environment.find(std::string(name));
        if (it == environment.end()) {
            return std::nullopt;
        }
        return it->second;
    };
    return sources;
}

// Creates the parent folders first, because an ofstream does not. The unnamed stream is closed at
// the end of its statement, so the text is on disk before Load reads it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

} // namespace

TEST(Settings, WithoutAFileTheDefaultsPointAtTheLocalServer) {
    TempFolder folder;
    auto result = SettingsLoader::Load(From(folder));

    const Settings& s = result.settings;
    EXPECT_EQ(s.ServerBaseUrl(), "https://127.0.0.1:8443");
    EXPECT_EQ(s.server.caFile, (folder.Path() / "server" / "ca.pem").string());
    EXPECT_EQ(s.server.connectTimeout.count(), 10'000);
    EXPECT_EQ(s.server.requestTimeout.count(), 15'000);
    EXPECT_EQ(s.server.debugSecret, "");
    EXPECT_TRUE(result.problems.empty());
    EXPECT_FALSE(result.file);
}

TEST(Settings, TheLocalServersSecretFileIsTheDefaultDebugSecret) {
    TempFolder folder;
    // The file ends in a newline but the expected secret does not, so the loader has to trim it.
    Write(folder.Path() / "server" / "debug-secret", kSecret + "\n");

    EXPECT_EQ(SettingsLoader::Load(From(folder)).settings.server.debugSecret, kSecret);
}

TEST(Settings, TheEnvironmentWinsOverTheFileWhichWinsOverTheDefaults) {
    TempFolder folder;
    Write(folder / "settings.toml", R"(
[server]
host = "cards.example.org"
port = 9443
debug_secret = "fromthefilefromthefilefromthefil"
[google]
web_client_id = "client-from-file"
[ads]
rewarded_android = "ca-app-pub-0000000000000000/0000000000"
)");
    Write(folder.Path() / "server" / "debug-secret", kSecret);

    // The port is set in all three layers: 8443 by default, 9443 in the file and 10443 here, and
    // the last one wins. The host comes from the file alone, which shows that layers merge value
    // by value.
    auto result = SettingsLoader::Load(
        From(folder, {{"CARDROOM_SERVER_PORT", "10443"}, {"CARDROOM_EDITOR_DEVELOPMENT_TOKEN", "EAAtoken"}}));

    const Settings& s = result.settings;
    EXPECT_EQ(result.file, folder / "settings.toml");
    EXPECT_EQ(s.ServerBaseUrl(), "https://cards.example.org:10443");
    EXPECT_EQ(s.server.debugSecret, "fromthefilefromthefilefromthefil")
        << "an explicit secret beats the server's";
    EXPECT_EQ(s.googleWebClientId, "client-from-file");
    EXPECT_EQ(s.rewardedAdUnitIds.android, "ca-app-pub-0000000000000000/0000000000");
    EXPECT_EQ(s.editorDevelopmentToken, "EAAtoken");
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
}

TEST(Settings, BadValuesKeepTheirDefaultsAndAreReported) {
    struct Case {
        const char* name;
        std::string toml;
        std::map<std::string, std::string> environment;
    };
    // Each case must give exactly one problem. 70000 is above the highest port, 65535, and "5s"
    // must not be read as 5. In the malformed file, the valid-looking port = 1 must not take
    // effect either.
    const Case cases[] = {
        {"port of the wrong type", "[server]\nport = \"8443\"\n", {}},
        {"port out of range", "[server]\nport = 70000\n", {}},
        {"malformed file", "[server\nport = 1\n", {}},
        {"unknown key", "[server]\nhots = \"10.0.0.1\"\n", {}},
        {"environment number with junk", "", {{"CARDROOM_SERVER_CONNECT_TIMEOUT_MS", "5s"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // For the environment case this writes an empty file, which is valid TOML and adds no
        // problem of its own.
        Write(folder / "settings.toml", c.toml);

        auto result = SettingsLoader::Load(From(folder, c.environment));

        EXPECT_EQ(result.problems.size(), 1u);
        EXPECT_EQ(result.settings.ServerBaseUrl(), "https://127.0.0.1:8443");
        EXPECT_EQ(result.settings.server.connectTimeout.count(), 10'000);
    }
}

TEST(Settings, AnExplicitConfigFileThatIsMissingIsReportedAndTheDefaultsUsed) {
    TempFolder folder;
    auto sources = From(folder);
    // Naming a file makes its absence a problem; without a name, a missing settings.toml passes
    // silently, as the first test shows.
    sources.configFile = folder / "nowhere.toml";

    auto result = SettingsLoader::Load(sources);

    EXPECT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.settings.server.host, "127.0.0.1");
}

TEST(Settings, ToStringMasksTheSecrets) {
    Settings s;
    s.server.debugSecret = kSecret;
    s.editorDevelopmentToken = "EAAsecretdevelopmenttoken";
    s.googleWebClientId = "visible-client-id";

    const std::string text = s.ToString();

    EXPECT_EQ(text.find(kSecret), std::string::npos);
    EXPECT_EQ(text.find("EAAsecretdevelopmenttoken"), std::string::npos);
    // A secret that is present appears as a marker, so a reader can tell that it is set without
    // seeing it.
    EXPECT_NE(text.find("debug_secret = <set>"), std::string::npos);
    EXPECT_NE(text.find("development_token = <set>"), std::string::npos);
    EXPECT_NE(text.find("visible-client-id"), std::string::npos);
}
