/*
 * Forwards messages to the engine log and decides from two process-wide flags whether traffic
 * lines are written. The setters change the flags and Enabled reads them, so a change takes effect
 * from the next call. Bodies and frames go through Excerpt, which masks and shortens them, before
 * Join builds the line.
 */
#include "log/Lumbermill.h"

#include "engine/log/Log.h"

#include <atomic>

namespace cardroom::log {

namespace {

std::atomic<bool> g_inEditor{false};
std::atomic<bool> g_debugBuild{false};

// Copies the views into a new string, so temporaries such as Excerpt's result need to live only
// until the call returns.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (auto part : parts) {
        text += part;
    }
    return text;
}

} // namespace

bool Lumbermill::Enabled() {
    return g_debugBuild.load() || g_inEditor.load();
}

void Lumbermill::SetRunningInEditor(bool inEditor) {
    g_inEditor = inEditor;
}

void Lumbermill::SetDebugBuild(bool isDebugBuild) {
    g_debugBuild = isDebugBuild;
}

void Lumbermill::RegisterSecret(std::string value) {
    engine::Log::RegisterSecret(std::move(value));
}

void Lumbermill::ForgetSecret(const std::string& value) {
    engine::Log::ForgetSecret(value);
}

// The limit counts bytes of the masked text, and the note about the rest is added on top of it.
std::string Lumbermill::Excerpt(std::string_view text, std::size_t limit) {
    std::string masked = engine::Log::Mask(text);
    if (masked.size() <= limit) {
        return masked;
    }
    // masked[cut] is in range because the text is longer than the limit here. With 3000 bytes, a
    // limit of 2048 and a two-byte character starting at 2047, the cut moves to 2047 and the note
    // reports 953 bytes.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(masked[cut]) & 0xC0) == 0x80) {
        --cut; // a continuation byte: the cut moves to the start of its character
    }
    const std::size_t leftOut = masked.size() - cut;
    masked.resize(cut);
    masked += "... (" + std::to_string(leftOut) + " more bytes)";
    return masked;
}

void Lumbermill::LogRequestSend(LogText api) {
    // Testing first spares the masking and copying when traffic is not logged.
    if (Enabled()) {
        engine::Log::Info(Join({"<color=blue> Request sent : </color> ", Excerpt(api.View())}));
    }
}

void Lumbermill::LogRequestSuccess(LogText api, LogText response) {
    if (Enabled()) {
        engine::Log::Info(Join({"<color=green> Request success :  </color> ", api.View(),
                                " \n Response : ", Excerpt(response.View())}));
    }
}

void Lumbermill::LogRequestFail(LogText api, int statusCode, LogText errorMessage) {
    engine::Log::Info(Join({"<color=red> Request failed :  </color> ", api.View(), " \n Status code : ",
                            std::to_string(statusCode), " Message ", Excerpt(errorMessage.View())}));
}

void Lumbermill::LogSocketMessageReceived(LogText message) {
    if (Enabled()) {
        engine::Log::Info(Join({"<color=red> \u25BC </color> ", Excerpt(message.View())}));
    }
}

void Lumbermill::LogSocketMessageSent(LogText message) {
    if (Enabled()) {
        engine::Log::Info(Join({"<color=green> \u25B2 </color> ", Excerpt(message.View())}));
    }
}

void Lumbermill::LogWebsocketInvalidMessage(LogText websocketMessage) {
    if (Enabled()) {
        engine::Log::Error(Join(
            {"Websocket received message of unexpected type. Message : ", Excerpt(websocketMessage.View())}));
    }
}

void Lumbermill::Log(LogText message) {
    engine::Log::Info(message.View());
}

void Lumbermill::LogError(LogText message) {
    engine::Log::Error(message.View());
}

} // namespace cardroom::log
