/*
 * Builds the client's settings in layers: defaults, then the TOML file, then the environment, then
 * a secret file if the debug secret is still empty. One table of fields drives the file reader,
 * the environment reader and the printer, so the three agree on names, types and ranges. A value
 * that cannot be used adds a line to the problem list and leaves the earlier layer's value in
 * place. Load runs the layers in order and logs the collected problems at the end.
 */
#include "engine/settings/Settings.h"

#include "engine/log/Log.h"
#include "engine/storage/AtomicFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>
#include <system_error>

namespace cardroom::engine {

namespace {

// One setting: where it sits in the file and the environment, and which member it fills.
struct Field {
    const char* section;
    const char* key;
    bool secret = false;
    // Exactly one of the three accessors is set in each row, and it decides the field's type. The
    // readers test text first, then integer, and take duration for granted, so a row with none of
    // them would call a null pointer.
    std::string* (*text)(Settings&) = nullptr;
    int* (*integer)(Settings&) = nullptr;
    std::chrono::milliseconds* (*duration)(Settings&) = nullptr;
    // Inclusive bounds, used only by the integer and duration fields.
    long long minimum = 0;
    long long maximum = 0;
};

// A new setting needs a row here to be read, recognised and printed. Rows of one section must stay
// together, because ToString starts a new section header whenever the section changes.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = {
        {"server", "host", false, [](Settings& s) { return &s.server.host; }},
        {"server", "port", false, nullptr, [](Settings& s) { return &s.server.port; }, nullptr, 1, 65535},
        {"server", "ca_file", false, [](Settings& s) { return &s.server.caFile; }},
        {"server", "connect_timeout_ms", false, nullptr, nullptr,
         [](Settings& s) { return &s.server.connectTimeout; }, 1, 600'000},
        {"server", "request_timeout_ms", false, nullptr, nullptr,
         [](Settings& s) { return &s.server.requestTimeout; }, 1, 600'000},
        {"server", "debug_secret", true, [](Settings& s) { return &s.server.debugSecret; }},
        {"editor", "development_token", true, [](Settings& s) { return &s.editorDevelopmentToken; }},
        {"google", "web_client_id", false, [](Settings& s) { return &s.googleWebClientId; }},
        {"push", "application_id", false, [](Settings& s) { return &s.pushApplicationId; }},
        {"ads", "rewarded_android", false, [](Settings& s) { return &s.rewardedAdUnitIds.android; }},
        {"ads", "rewarded_ios", false, [](Settings& s) { return &s.rewardedAdUnitIds.iOS; }},
        {"identity", "facebook_graph_host", false, [](Settings& s) { return &s.identity.facebookGraphHost; }},
        {"identity", "facebook", false, [](Settings& s) { return &s.identity.facebookOutcome; }},
        {"identity", "google", false, [](Settings& s) { return &s.identity.googleOutcome; }},
    };
    return fields;
}

std::string Name(const Field& field) {
    return std::string(field.section) + "." + field.key;
}

// For example, section server and key ca_file give CARDROOM_SERVER_CA_FILE.
std::string EnvironmentName(const Field& field) {
    std::string name = std::string("CARDROOM_") + field.section + "_" + field.key;
    // Taking the character as unsigned matters, since toupper is undefined for negative values
    // other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

// For a space, 8443 and a newline, first is 1 and last is 4, so four characters from position 1
// are kept. Text made only of blanks gives an empty string.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string RangeText(const Field& field) {
    return "an integer from " + std::to_string(field.minimum) + " to " + std::to_string(field.maximum);
}

// Stores a whole number into an integer or duration field; false when it is out of range.
bool StoreInteger(const Field& field, Settings& settings, long long value) {
    // The check comes before the cast to int. The integer row's bounds fit in an int, so an
    // accepted value is not narrowed: port 70000 is refused here and the setting keeps its value.
    if (value < field.minimum || value > field.maximum) {
        return false;
    }
    if (field.integer) {
        *field.integer(settings) = static_cast<int>(value);
    } else {
        *field.duration(settings) = std::chrono::milliseconds(value);
    }
    return true;
}

void ApplyToml(const toml::table& root, const std::string& origin, Settings& settings,
               std::vector<std::string>& problems) {
    // Filled while the known fields are applied, then used by the second pass to tell which keys
    // in the file matched no row.
    std::set<std::string> known;
    for (const Field& field : Fields()) {
        known.insert(Name(field));
        // The lookup gives a null node when the section or the key is absent, so an absent setting
        // keeps its default without a problem line.
        const toml::node* node = root[field.section][field.key].node();
        if (node == nullptr) {
            continue;
        }
        if (field.text) {
            // The exact form does no conversion, so a number given for a text field is reported
            // instead of being turned into text.
            if (auto value = node->value_exact<std::string>()) {
                *field.text(settings) = *value;
            } else {
                // The message names the setting but not its value, which may be a secret.
                problems.push_back(origin + ": " + Name(field) + " must be a string; keeping the default");
            }
            continue;
        }
        // A quoted "8443" or a float 8443.0 is refused here as well; only a TOML integer passes on
        // to the range check.
        auto value = node->value_exact<int64_t>();
        if (!value || !StoreInteger(field, settings, *value)) {
            problems.push_back(origin + ": " + Name(field) + " must be " + RangeText(field) +
                               "; keeping the default");
        }
    }
    for (const auto& [section, node] : root) {
        const auto* table = node.as_table();
        // A value at the top level, outside any section, cannot match a row, as each row has a
        // section.
        if (table == nullptr) {
            problems.push_back(origin + ": unknown setting " + std::string(section.str()) + "; ignored");
            continue;
        }
        for (const auto& [key, value] : *table) {
            const std::string name = std::string(section.str()) + "." + std::string(key.str());
            if (!known.count(name)) {
                problems.push_back(origin + ": unknown setting " + name + "; ignored");
            }
        }
    }
}

// Runs after the file, so its values win. A bad number leaves whatever the file or the defaults
// gave.
void ApplyEnvironment(const EnvironmentLookup& environment, Settings& settings,
                      std::vector<std::string>& problems) {
    if (!environment) {
        return;
    }
    for (const Field& field : Fields()) {
        const std::string name = EnvironmentName(field);
        auto value = environment(name);
        if (!value) {
            continue;
        }
        // Text is taken as it is, blanks included; only numbers are trimmed.
        if (field.text) {
            *field.text(settings) = *value;
            continue;
        }
        const std::string text = Trimmed(*value);
        long long number = 0;
        // from_chars skips no leading blanks, hence the trimming, and stops at the first character
        // that is not part of the number. Comparing end with the end of the text refuses 8443x,
        // while empty or overflowing text sets ec.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || end != text.data() + text.size() || !StoreInteger(field, settings, number)) {
            problems.push_back(name + " must be " + RangeText(field) + "; keeping the previous value");
        }
    }
}

bool IsDebugSecretForm(const std::string& secret) {
    return secret.size() == 32 &&
           std::all_of(secret.begin(), secret.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

std::filesystem::path SettingsLoader::DefaultFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "settings.toml";
}

Settings SettingsLoader::Defaults(const std::filesystem::path& dataDirectory) {
    Settings settings;
    // The only default that depends on the data directory; the others are the initializers in the
    // struct.
    settings.server.caFile = (dataDirectory / "server" / "ca.pem").string();
    return settings;
}

SettingsLoadResult SettingsLoader::Load(const SettingsSources& sources) {
    SettingsLoadResult result;
    result.settings = Defaults(sources.dataDirectory);
    std::vector<std::string>& problems = result.problems;

    std::optional<std::filesystem::path> file = sources.configFile;
    std::error_code ec;
    // A missing default file is normal and passes silently, whereas a file named by the caller is
    // tried regardless, so its absence is reported. The error code overload keeps exists from
    // throwing, and a failed check counts as no file.
    if (!file && std::filesystem::exists(DefaultFile(sources.dataDirectory), ec)) {
        file = DefaultFile(sources.dataDirectory);
    }
    if (file) {
        std::string error;
        if (auto text = AtomicFile::Read(*file, &error)) {
            try {
                // Parsing finishes before any value is applied, so a syntax error leaves all the
                // defaults untouched rather than half the file applied.
                const toml::table root = toml::parse(*text, file->string());
                ApplyToml(root, file->string(), result.settings, problems);
                // Set only after a successful parse; a file that was unreadable or malformed
                // leaves it empty.
                result.file = file;
            } catch (const toml::parse_error& e) {
                std::ostringstream where;
                where << file->string() << ":" << e.source().begin.line << ":" << e.source().begin.column;
                problems.push_back(where.str() + ": " + std::string(e.description()) +
                                   "; the file is ignored");
            }
        } else {
            problems.push_back("settings file: " + error + "; using the defaults");
        }
    }

    ApplyEnvironment(sources.environment, result.settings, problems);

    // A reference, so the assignment below changes the result itself.
    std::string& secret = result.settings.server.debugSecret;
    if (secret.empty()) {
        // The local server writes its secret here on its first start.
        if (auto written = AtomicFile::Read(sources.dataDirectory / "server" / "debug-secret")) {
            // A trailing newline would make a 32-character secret 33 long and fail the form check
            // below.
            secret = Trimmed(*written);
        }
    }
    // A malformed secret is reported but kept. An empty one counts as not configured and brings no
    // problem line.
    if (!secret.empty() && !IsDebugSecretForm(secret)) {
        problems.push_back(
            "server.debug_secret is not 32 letters and digits; debug requests will be refused");
    }

    for (const std::string& problem : problems) {
        Log::Warning("Settings: " + problem);
    }
    return result;
}

std::string Settings::ServerBaseUrl() const {
    const bool isIpv6 = server.host.find(':') != std::string::npos;
    return "https://" + (isIpv6 ? "[" + server.host + "]" : server.host) + ":" + std::to_string(server.port);
}

std::string Settings::ToString() const {
    // The accessors take a non-const Settings, so this const method reads through a copy.
    Settings copy = *this;
    std::ostringstream out;
    const char* section = "";
    for (const Field& field : Fields()) {
        // Compares the text, since equal literals need not share an address.
        if (std::string_view(section) != field.section) {
            section = field.section;
            // Nothing has been written before the first section, so only the later ones get a
            // blank line in front.
            out << (out.tellp() > 0 ? "\n" : "") << "[" << section << "]\n";
        }
        out << field.key << " = ";
        if (field.text) {
            const std::string& value = *field.text(copy);
            if (field.secret) {
                out << (value.empty() ? "<empty>" : "<set>");
            } else {
                // Printing through a TOML value adds the quotes and escapes that a plain string
                // would lack.
                out << toml::value<std::string>(value);
            }
        } else if (field.integer) {
            out << *field.integer(copy);
        } else {
            out << field.duration(copy)->count();
        }
        out << "\n";
    }
    return out.str();
}

} // namespace cardroom::engine
