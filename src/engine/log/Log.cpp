/*
 * Sends log lines to a console, a rotating file and callbacks registered at run time, masking
 * secrets on the way. Log::Write is the centre: it filters by level and switch, picks a logger,
 * masks the text once and hands that same copy to the logger and then to the callbacks. Colour and
 * style tags survive until a MarkupSink turns them into ANSI codes or removes them; callbacks
 * still see them. The shared state sits in function-local statics, built on first use, with
 * separate locks for loggers, secrets and callbacks. LogCapture is one such callback, which keeps
 * the lines in memory.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unistd.h>
#include <vector>

namespace cardroom::engine {

namespace {

std::mutex& LoggerMutex() {
    static std::mutex mutex;
    return mutex;
}

// Every sink (console and file) for the developer log, and the file alone for the warnings and errors that
// are written while the developer log is switched off.
struct Loggers {
    // Null only until the first Configure or Write; Make fills it even when there are no sinks.
    std::shared_ptr<spdlog::logger> all;
    // Null when no log file is open; Write then drops warnings and errors while the log is
    // switched off.
    std::shared_ptr<spdlog::logger> fileOnly;
};

Loggers& Logger() {
    static Loggers loggers;
    return loggers;
}

std::atomic<bool>& EnabledFlag() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

std::atomic<int>& MinimumLevel() {
    static std::atomic<int> level{static_cast<int>(LogLevel::Debug)};
    return level;
}

// Readers of the values and keys take the mutex shared, writers take it exclusively. Nothing may
// log while holding it, because Write calls Mask, which locks it again.
struct Secrets {
    std::shared_mutex mutex;
    std::vector<std::string> values;
    std::vector<std::string> keys{
        "jwt",     "token",    "authToken",     "accessToken",  "access_token",
        "idToken", "id_token", "identityToken", "refreshToken", "authorizationCode"};
};

Secrets& SecretStore() {
    static Secrets secrets;
    return secrets;
}

struct Sinks {
    std::mutex mutex;
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::shared_ptr<Log::Sink>> sinks;
};

Sinks& ExtraSinks() {
    static Sinks sinks;
    return sinks;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return spdlog::level::info;
}

// Rewrites the mark-up of each line before the wrapped sink formats it: ANSI colours for a terminal, plain
// text for everything else.
class MarkupSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    // The null mutex is enough because sink_it_ works on locals and the wrapped sinks that Make
    // passes in are the "_mt" kinds, which lock for themselves.
    MarkupSink(spdlog::sink_ptr inner, bool ansi) : _inner(std::move(inner)), _ansi(ansi) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string_view payload(msg.payload.data(), msg.payload.size());
        std::string text = _ansi ? Log::MarkupToAnsi(payload) : Log::StripMarkup(payload);
        spdlog::details::log_msg copy = msg;
        // The payload is only a view of the local string, so the wrapped sink has to finish with
        // it before this method returns.
        copy.payload = text;
        _inner->log(copy);
    }
    void flush_() override { _inner->flush(); }

private:
    spdlog::sink_ptr _inner;
    bool _ansi;
};

// Builds both loggers around the same file sink, so they write through one file handle. They are
// constructed directly and not entered in spdlog's registry, which is why they can share a name.
Loggers Make(const LogOptions& options) {
    std::vector<spdlog::sink_ptr> sinks;
    if (options.console) {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // Escape codes are written only to a real terminal; when stderr goes to a pipe or a file,
        // the tags are stripped instead.
        sinks.push_back(std::make_shared<MarkupSink>(console, isatty(fileno(stderr)) == 1));
    }
    spdlog::sink_ptr fileSink;
    if (!options.fileDirectory.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.fileDirectory, ec);
        auto path = (options.fileDirectory / std::filesystem::path(std::string(options.fileName))).string();
        try {
            auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, options.fileBytes,
                                                                               options.rotatedFiles);
            fileSink = std::make_shared<MarkupSink>(file, false);
            sinks.push_back(fileSink);
        } catch (const spdlog::spdlog_ex&) {
            // A log file that cannot be opened leaves the console sink; the program goes on.
        }
    }
    auto configure = [&](spdlog::logger& logger) {
        logger.set_pattern("%H:%M:%S.%e %^%-5l%$ %v");
        logger.set_level(ToSpd(options.minimumLevel));
        // Warnings and errors reach the file at once; lower levels may wait in a buffer until the
        // next flush.
        logger.flush_on(spdlog::level::warn);
    };
    Loggers loggers;
    loggers.all = std::make_shared<spdlog::logger>("cardroom", sinks.begin(), sinks.end());
    configure(*loggers.all);
    if (fileSink) {
        loggers.fileOnly = std::make_shared<spdlog::logger>("cardroom", fileSink);
        configure(*loggers.fileOnly);
    }
    return loggers;
}

void ReplaceAll(std::string& text, const std::string& what, std::string_view with) {
    if (what.empty()) {
        return;
    }
    // The search resumes behind the inserted text. Starting again at pos would never end if the
    // replacement itself contained the searched text.
    for (auto pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size())) {
        text.replace(pos, what.size(), with);
    }
}

constexpr std::string_view kMask = "***";

// Masks the string value after `"key"` + optional spaces + ':' + optional spaces, for plain JSON ("key": "v")
// and for JSON quoted inside a JSON string (\"key\":\"v\").
void MaskJsonKey(std::string& text, const std::string& key) {
    for (std::string_view quote : {std::string_view("\\\""), std::string_view("\"")}) {
        std::string needle = std::string(quote) + key + std::string(quote);
        std::size_t pos = 0;
        while ((pos = text.find(needle, pos)) != std::string::npos) {
            std::size_t i = pos + needle.size();
            if (quote.size() == 1 && pos > 0 && text[pos - 1] == '\\') {
                pos = i; // the escaped form, handled in its own pass
                continue;
            }
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                ++i;
            }
            // The name was itself a value or an array element, not a key, so the search moves on.
            if (i >= text.size() || text[i] != ':') {
                pos = i;
                continue;
            }
            ++i;
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
                ++i;
            }
            // Only string values are masked; a number, null or object after the colon stays. The
            // index may equal the text size here, which compare accepts.
            if (text.compare(i, quote.size(), quote) != 0) {
                pos = i;
                continue;
            }
            std::size_t valueStart = i + quote.size();
            std::size_t valueEnd = valueStart;
            if (quote.size() == 1) {
                while (valueEnd < text.size() && text[valueEnd] != '"') {
                    // A backslash takes the next character with it, so an escaped quote does not
                    // end the value: in "token":"a\"b" all of a\"b becomes ***.
                    valueEnd += text[valueEnd] == '\\' ? 2 : 1;
                }
            } else {
                valueEnd = text.find(quote, valueStart);
            }
            // A line cut off inside the value has no closing quote, and a final backslash steps
            // one past the end. Both cases mask everything up to the end of the text.
            if (valueEnd == std::string::npos || valueEnd > text.size()) {
                valueEnd = text.size();
            }
            text.replace(valueStart, valueEnd - valueStart, kMask);
            pos = valueStart + kMask.size();
        }
    }
    // Query parameters: "?token=v" or "&token=v".
    for (char lead : {'?', '&'}) {
        std::string needle = std::string(1, lead) + key + "=";
        std::size_t pos = 0;
        while ((pos = text.find(needle, pos)) != std::string::npos) {
            std::size_t valueStart = pos + needle.size();
            // The value ends at the next parameter, white space or quote: "?token=abc&x=1" becomes
            // "?token=***&x=1".
            std::size_t valueEnd = text.find_first_of("& \t\r\n\"", valueStart);
            if (valueEnd == std::string::npos) {
                valueEnd = text.size();
            }
            text.replace(valueStart, valueEnd - valueStart, kMask);
            pos = valueStart + kMask.size();
        }
    }
}

// Parses "<color=x>", "</color>", "<b>", "</b>", "<i>", "</i>" at text[pos]; returns its length or 0.
std::size_t TagAt(std::string_view text, std::size_t pos, std::string_view& colour, bool& closing) {
    closing = false;
    colour = {};
    auto rest = text.substr(pos);
    for (std::string_view simple : {"<b>", "</b>", "<i>", "</i>", "</color>"}) {
        if (rest.substr(0, simple.size()) == simple) {
            closing = simple[1] == '/';
            if (simple == "</color>") {
                colour = "/";
            }
            return simple.size();
        }
    }
    constexpr std::string_view open = "<color=";
    if (rest.substr(0, open.size()) == open) {
        auto end = rest.find('>');
        // For "<color=red>" the bracket is at 10, the colour is the 3 characters from 7, and the
        // length is 11. An empty colour or a bracket at 40 or beyond makes this ordinary text.
        if (end != std::string_view::npos && end > open.size() && end < 40) {
            colour = rest.substr(open.size(), end - open.size());
            if (colour.size() >= 2 && colour.front() == '"' && colour.back() == '"') {
                colour = colour.substr(1, colour.size() - 2);
            }
            return end + 1;
        }
    }
    return 0;
}

std::string AnsiForColour(std::string_view colour) {
    static const std::map<std::string_view, std::string_view> named = {
        {"black", "30"}, {"red", "31"},     {"green", "32"}, {"yellow", "33"}, {"orange", "33"},
        {"blue", "34"},  {"magenta", "35"}, {"cyan", "36"},  {"white", "37"},  {"grey", "90"},
        {"gray", "90"},  {"lime", "92"},    {"aqua", "96"}};
    if (auto it = named.find(colour); it != named.end()) {
        return "\033[" + std::string(it->second) + "m";
    }
    // "#ff8000" gives 255, 128 and 0, so the code is "38;2;255;128;0". Characters after the sixth
    // digit, such as an alpha value, are ignored.
    if (colour.size() >= 7 && colour[0] == '#') {
        auto hex = [&](std::size_t i) { return std::stoi(std::string(colour.substr(i, 2)), nullptr, 16); };
        try {
            return "\033[38;2;" + std::to_string(hex(1)) + ";" + std::to_string(hex(3)) + ";" +
                   std::to_string(hex(5)) + "m";
        } catch (const std::exception&) {
            return {};
        }
    }
    return {};
}

} // namespace

// Files are opened before the lock is taken, so other threads can keep logging meanwhile. A Write
// that already holds the old logger finishes on it, as its shared pointer keeps that alive.
void Log::Configure(const LogOptions& options) {
    auto loggers = Make(options);
    MinimumLevel() = static_cast<int>(options.minimumLevel);
    std::lock_guard lock(LoggerMutex());
    Logger() = std::move(loggers);
}

void Log::Write(LogLevel level, std::string_view text) {
    if (static_cast<int>(level) < MinimumLevel().load()) {
        return;
    }
    const bool enabled = EnabledFlag().load();
    // While the log is off, only warnings and errors go on, and only to the file. The comparison
    // relies on the levels being declared in order of severity.
    if (!enabled && level < LogLevel::Warning) {
        return;
    }
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(LoggerMutex());
        // A line written before any Configure still gets a logger, built from the default options
        // under the lock so that only one thread builds it.
        if (!Logger().all) {
            Logger() = Make(LogOptions{});
        }
        logger = enabled ? Logger().all : Logger().fileOnly;
    }
    if (!logger) {
        return;
    }
    std::string masked = Mask(text);
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    logger->log(ToSpd(level), "{}", masked);
    if (!enabled) {
        return;
    }

    // The callbacks run on a copy of the list, outside the lock, so a callback may itself log or
    // add and remove sinks without a deadlock. In return, one removed at this moment may still be
    // called once more.
    std::vector<std::shared_ptr<Sink>> extra;
    {
        auto& sinks = ExtraSinks();
        std::lock_guard lock(sinks.mutex);
        for (auto& [id, sink] : sinks.sinks) {
            extra.push_back(sink);
        }
    }
    for (auto& sink : extra) {
        (*sink)(level, masked);
    }
}

void Log::Flush() {
    std::lock_guard lock(LoggerMutex());
    // Flushing this logger also covers the file-only one, since both hold the same file sink.
    if (Logger().all) {
        Logger().all->flush();
    }
}

void Log::SetEnabled(bool enabled) {
    EnabledFlag() = enabled;
}

bool Log::IsEnabled() {
    return EnabledFlag().load();
}

void Log::RegisterSecret(std::string value) {
    // Masking a value of one to three characters would blank out pieces of ordinary words.
    if (value.size() < 4) {
        return;
    }
    auto& store = SecretStore();
    std::unique_lock lock(store.mutex);
    // Each value is kept once, so a single ForgetSecret drops it however often it was registered.
    if (std::find(store.values.begin(), store.values.end(), value) == store.values.end()) {
        store.values.push_back(std::move(value));
        // Longer secrets first, so that a secret containing another is masked whole.
        std::sort(store.values.begin(), store.values.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    }
}

void Log::ForgetSecret(const std::string& value) {
    auto& store = SecretStore();
    std::unique_lock lock(store.mutex);
    store.values.erase(std::remove(store.values.begin(), store.values.end(), value), store.values.end());
}

std::size_t Log::SecretCount() {
    auto& store = SecretStore();
    std::shared_lock lock(store.mutex);
    return store.values.size();
}

void Log::RegisterSecretKey(std::string key) {
    if (key.empty()) {
        return;
    }
    auto& store = SecretStore();
    std::unique_lock lock(store.mutex);
    if (std::find(store.keys.begin(), store.keys.end(), key) == store.keys.end()) {
        store.keys.push_back(std::move(key));
    }
}

// Registered values go first, wherever they stand; the key names then catch values that nobody
// registered.
std::string Log::Mask(std::string_view text) {
    std::string out(text);
    auto& store = SecretStore();
    std::shared_lock lock(store.mutex);
    for (const auto& secret : store.values) {
        ReplaceAll(out, secret, kMask);
    }
    for (const auto& key : store.keys) {
        MaskJsonKey(out, key);
    }
    return out;
}

std::uint64_t Log::AddSink(Sink sink) {
    auto& sinks = ExtraSinks();
    std::lock_guard lock(sinks.mutex);
    // Ids start at 1 and are not reused after a removal. The map is ordered by id, so callbacks
    // run in the order they were added.
    auto id = ++sinks.nextId;
    sinks.sinks.emplace(id, std::make_shared<Sink>(std::move(sink)));
    return id;
}

void Log::RemoveSink(std::uint64_t id) {
    auto& sinks = ExtraSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.sinks.erase(id);
}

std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::string_view colour;
        bool closing;
        if (text[i] == '<') {
            // A "<" that opens no known tag is kept, so "a < b" comes through unchanged.
            if (auto length = TagAt(text, i, colour, closing)) {
                i += length;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

// ANSI has one reset for everything, so each closing tag resets and then sets again what is still
// open. In "<color=red>a<b>b</b>c</color>" the "</b>" writes a reset and red again before the c.
// Bold and italic are flags, not counters: one "</b>" ends any number of "<b>".
std::string Log::MarkupToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> colours; // open colours, to restore the outer one after a nested </color>
    bool bold = false;
    bool italic = false;
    auto restore = [&] {
        out += "\033[0m";
        if (bold) {
            out += "\033[1m";
        }
        if (italic) {
            out += "\033[3m";
        }
        if (!colours.empty()) {
            out += colours.back();
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        std::string_view colour;
        bool closing;
        std::size_t length = text[i] == '<' ? TagAt(text, i, colour, closing) : 0;
        if (length == 0) {
            out.push_back(text[i++]);
            continue;
        }
        auto tag = text.substr(i, length);
        i += length;
        if (colour == "/") {
            if (!colours.empty()) {
                colours.pop_back();
            }
            restore();
        } else if (!colour.empty()) {
            // An unknown colour is pushed as an empty string, so that its "</color>" removes this
            // entry and not the outer colour.
            colours.push_back(AnsiForColour(colour));
            out += colours.back();
        } else if (tag == "<b>" || tag == "</b>") {
            bold = !closing;
            restore();
        } else {
            italic = !closing;
            restore();
        }
    }
    // Without this reset, a tag left open would colour the terminal output that follows.
    if (!colours.empty() || bold || italic) {
        out += "\033[0m";
    }
    return out;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : _state(std::make_shared<State>()) {
    // The callback holds only a weak pointer, because Write may still call it from its copied list
    // after the capture is destroyed; the lock then fails and the line is dropped. The state has
    // to exist before AddSink, as lines from other threads can arrive at once.
    std::weak_ptr<State> weak = _state;
    _id = Log::AddSink([weak](LogLevel level, std::string_view text) {
        if (auto state = weak.lock()) {
            std::lock_guard lock(state->mutex);
            state->lines.push_back({level, std::string(text)});
        }
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_id);
}

// Returns a copy, so the caller can go through it while other threads add lines.
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(_state->mutex);
    return _state->lines;
}

// Looks within one line at a time, in text that is already masked but still has its tags; a
// registered secret is therefore found only as "***".
bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_state->mutex);
    return std::any_of(_state->lines.begin(), _state->lines.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

// Empties the list but leaves the callback registered, so later lines are still captured.
void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}

} // namespace cardroom::engine
