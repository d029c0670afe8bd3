/*
 * Runs one socket connection across two threads: publishing and subscribing are queued to the
 * transport thread, which owns the socket and its channels, and results for the owner are posted
 * back to the main thread. Both sides meet in a shared State, which queued work refers to weakly,
 * so work still waiting when the Websocket goes is skipped; only the closing task keeps the State
 * alive. Connect() must come first, since its task creates the socket that the later tasks look
 * for.
 */
#include "net/Websocket.h"

#include <atomic>

#include "log/Lumbermill.h"
#include "net/RoomId.h"
#include "net/WebsocketAuthTokenStore.h"
#include "net/WebsocketListener.h"
#include "net/socketcluster/Socket.h"

#include <map>
#include <optional>

namespace cardroom::net {

using engine::json::Ordered;

// Held by shared_ptr because tasks on either thread can still be waiting when the Websocket is
// destroyed. Apart from the constants and the atomic flag, each field belongs to one thread and
// has no lock, so reach it through OnTransportThread or OnMainThread.
struct Websocket::State : std::enable_shared_from_this<State> {
    State(std::string socketUrl, std::string user, std::function<void()> authenticated, EventHandler onEvent,
          WebsocketContext services)
        : url(std::move(socketUrl)), userId(std::move(user)), onAuthenticated(std::move(authenticated)),
          onWebsocketEvent(std::move(onEvent)), context(std::move(services)) {}

    // Set at construction, read from both threads.
    const std::string url;
    const std::string userId;
    const std::function<void()> onAuthenticated;
    const EventHandler onWebsocketEvent;
    const WebsocketContext context;
    std::function<void()> onConnectionLost; // main thread
    // Never goes back to false: once closing has begun, drops are no longer reported.
    std::atomic<bool> disconnecting{false};

    // Transport thread.
    std::shared_ptr<socketcluster::Socket> websocket;
    std::optional<socketcluster::Channel> userChannelClient;
    std::optional<socketcluster::Channel> userChannelServer;
    std::optional<socketcluster::Channel> roomChannelClient;
    std::optional<socketcluster::Channel> roomChannelServer;

    // Main thread.
    std::shared_ptr<WebsocketListener> websocketListener;
    // Keyed by a rising id, so handlers are called in the order they were added.
    std::map<std::uint64_t, AckHandler> roomChannelClientHandlers;
    std::uint64_t nextHandlerId = 0;
    engine::DisposableGroup logging;
    engine::Subscription quit;
    bool connectCalled = false;

    // Work receives the State as an argument and should not capture a shared_ptr to it, which
    // would defeat the weak reference and prolong its life.
    void OnTransportThread(std::function<void(State&)> work) {
        std::weak_ptr<State> weak = weak_from_this();
        context.transport->Post([weak, work = std::move(work)]() {
            if (auto self = weak.lock()) {
                work(*self);
            }
        });
    }

    void OnMainThread(std::function<void(State&)> work) {
        std::weak_ptr<State> weak = weak_from_this();
        context.dispatcher->Post([weak, work = std::move(work)]() {
            if (auto self = weak.lock()) {
                work(*self);
            }
        });
    }

    void Disconnect() {
        // Set before the closing task is queued, so that a drop notice already waiting on the main
        // thread sees it and stays silent.
        disconnecting = true;
        // Holds the state until the transport thread has closed the socket.
        context.transport->Post([self = shared_from_this()]() {
            if (self->websocket) {
                self->websocket->Disconnect();
            }
        });
    }

    // Main thread: the server set a new token.
    void SetAuthToken(const std::string& token) {
        // The emit is queued because the socket belongs to the transport thread, while the token
        // store is main thread only and is written directly below.
        OnTransportThread([](State& self) {
            if (self.websocket) {
                self.websocket->Emit("MobileAuth", Ordered(1));
            }
        });
        if (context.authTokens) {
            context.authTokens->Save(token);
        }
    }

    // Transport thread: the server's "listen".
    void Authenticated() {
        // The socket is set by now: the listener that leads here is handed to it only after it has
        // been stored. After a reconnection this runs again and replaces both handles.
        userChannelClient = websocket->CreateChannel(UserClientChannel(userId));
        userChannelServer = websocket->CreateChannel(UserServerChannel(userId));
        userChannelClient->Subscribe();
        OnMainThread([](State& self) {
            if (self.onAuthenticated) {
                self.onAuthenticated();
            }
        });
    }

    // Main thread.
    void RaiseRoomChannelClient(const std::string& name, const std::optional<engine::json::Value>& error) {
        // Iterates over a copy because a handler may add or remove handlers while it runs. The
        // lookup then skips those removed meanwhile: with ids 1 and 2, if handler 1 disposes 2,
        // the copy still holds 2 but count(2) is 0. A handler added during the pass waits for the
        // next result.
        auto handlers = roomChannelClientHandlers;
        for (auto& [id, handler] : handlers) {
            if (roomChannelClientHandlers.count(id) != 0) {
                handler(name, error, std::nullopt);
            }
        }
    }
};

// Members are initialised in the order the class declares them, so _url, _userId and _context copy
// the arguments before _state, declared last, moves them away. Moving _state up in the class would
// leave the copies empty.
Websocket::Websocket(std::string url, std::string userId, std::function<void()> onAuthenticated,
                     EventHandler onWebsocketEvent, WebsocketContext context)
    : _url(url), _userId(userId), _context(context),
      _state(std::make_shared<State>(std::move(url), std::move(userId), std::move(onAuthenticated),
                                     std::move(onWebsocketEvent), std::move(context))) {
}

// The State outlives this object until the closing task has run, so its log and quit subscriptions
// are ended here rather than left to its destructor.
Websocket::~Websocket() {
    _state->logging.Dispose();
    _state->quit.Dispose();
    Disconnect();
}

void Websocket::Connect() {
    // The flag is never cleared, so an object connects once; after Disconnect() a new Websocket is
    // needed.
    if (_state->connectCalled) {
        log::Lumbermill::LogError("Websocket: Connect() called twice; the socket is already connecting");
        return;
    }
    _state->connectCalled = true;
    std::weak_ptr<State> weak = _state;
    if (_context.applicationEvents) {
        _state->quit = _context.applicationEvents->OnQuit().Subscribe([weak](engine::QuitReason) {
            if (auto self = weak.lock()) {
                self->Disconnect();
            }
        });
    }

    // The State owns the listener, so the listener's callbacks hold the State weakly; strong
    // references would form a cycle and neither would be freed.
    auto listener = std::make_shared<WebsocketListener>(_context.transport, *_context.dispatcher);
    listener->SetAuthToken = [weak](const std::string& token) {
        if (auto self = weak.lock()) {
            self->SetAuthToken(token);
        }
    };
    listener->Listen = [weak]() {
        if (auto self = weak.lock()) {
            self->Authenticated();
        }
    };
    // The flag is tested twice: here to avoid a needless post, and again on the main thread
    // because Disconnect() may be called while the notice waits in the queue. The handler itself
    // is looked at only on the main thread, where it belongs.
    listener->Dropped = [weak]() {
        if (auto self = weak.lock(); self && !self->disconnecting) {
            self->OnMainThread([](State& state) {
                if (state.onConnectionLost && !state.disconnecting) {
                    state.onConnectionLost();
                }
            });
        }
    };
    listener->ChannelEvent = [weak](const Publication& publication) {
        if (auto self = weak.lock(); self && self->onWebsocketEvent) {
            self->onWebsocketEvent(publication);
        }
    };
    // The first value each stream delivers is skipped; later texts are logged on the main thread.
    _state->logging +=
        listener->receivedMessage.AsObservable()
            .Skip(1)
            .ObserveOnMainThread(*_context.dispatcher)
            .Subscribe([](const std::string& text) { log::Lumbermill::LogSocketMessageReceived(text); });
    _state->logging +=
        listener->sentMessage.AsObservable()
            .Skip(1)
            .ObserveOnMainThread(*_context.dispatcher)
            .Subscribe([](const std::string& text) { log::Lumbermill::LogSocketMessageSent(text); });
    _state->websocketListener = listener;

    // Loaded here because the store is main thread only; the transport task gets its own copy. It
    // is registered as a secret before that task is queued, so the log knows it before any
    // handshake carries it.
    std::string token = WebsocketAuthToken();
    if (!token.empty()) {
        log::Lumbermill::RegisterSecret(token);
    }
    _state->OnTransportThread([listener, token](State& self) {
        self.websocket =
            std::make_shared<socketcluster::Socket>(self.url, self.context.transport, self.context.reconnect);
        // Token and listener must be in place before Connect(), which starts the handshake that
        // uses them. An empty token means none is stored and is passed as nullopt.
        self.websocket->SetAuthToken(token.empty() ? std::nullopt : std::optional<std::string>(token));
        self.websocket->SetListener(listener);
        self.websocket->Connect();
    });
}

void Websocket::Disconnect() {
    _state->Disconnect();
}

void Websocket::SetConnectionLostHandler(std::function<void()> handler) {
    _state->onConnectionLost = std::move(handler);
}

namespace {

std::optional<Ordered> ParseBody(const std::string& jsonBody) {
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object, so broken JSON and valid non-objects such as [1] are dropped by the same test.
    auto body = Ordered::parse(jsonBody, nullptr, false);
    if (!body.is_object()) {
        log::Lumbermill::LogError("Websocket: a body to publish must be a JSON object; dropped");
        return std::nullopt;
    }
    return body;
}

} // namespace

void Websocket::PublishUserChannel(const Ordered& body) {
    _state->OnTransportThread([body](State& self) {
        // Empty only until the task queued by Connect() has run. As tasks run in call order, a
        // publish made right after Connect() already finds the socket.
        if (!self.websocket) {
            log::Lumbermill::LogError("Websocket: not connected; dropped " + engine::json::DumpText(body));
            return;
        }
        // The user server channel is known from the user id alone, before "listen" as after it.
        self.websocket->Publish(UserServerChannel(self.userId), body);
    });
}

void Websocket::PublishUserChannel(const std::string& jsonBody) {
    if (auto body = ParseBody(jsonBody)) {
        PublishUserChannel(*body);
    }
}

void Websocket::PublishRoomChannel(const Ordered& body) {
    _state->OnTransportThread([body](State& self) {
        // Set by the first accepted SubscribeRoomChannel() whose task finds a socket, and kept
        // after an unsubscribe.
        if (!self.roomChannelServer) {
            log::Lumbermill::LogError("Websocket: no room channel to publish on; dropped " +
                                      engine::json::DumpText(body));
            return;
        }
        self.roomChannelServer->Publish(body);
    });
}

void Websocket::PublishRoomChannel(const std::string& jsonBody) {
    if (auto body = ParseBody(jsonBody)) {
        PublishRoomChannel(*body);
    }
}

void Websocket::SubscribeRoomChannel(const std::string& roomId) {
    if (!IsRoomId(roomId)) {
        // A refused id may be of any length, so the line gives its size and an excerpt instead of
        // the whole text.
        log::Lumbermill::LogError("Websocket: refused to subscribe a room id that is not one (" +
                                  std::to_string(roomId.size()) +
                                  " characters): " + log::Lumbermill::Excerpt(roomId, MaxRoomIdLength));
        return;
    }
    _state->OnTransportThread([roomId](State& self) {
        if (!self.websocket) {
            return;
        }
        const std::string clientChannel = RoomClientChannel(roomId);
        // Going from room a to room b unsubscribes "room_a_client" first. Asking for room a again
        // finds equal names, skips this step and simply subscribes once more. A channel the socket
        // no longer has is left alone.
        if (self.roomChannelClient && self.roomChannelClient->Name() != clientChannel &&
            self.websocket->HasChannel(self.roomChannelClient->Name())) {
            // One room at a time: the earlier room's publications must stop, and a reconnection subscribes
            // only the current room again.
            self.roomChannelClient->Unsubscribe();
        }
        self.roomChannelClient = self.websocket->CreateChannel(clientChannel);
        self.roomChannelServer = self.websocket->CreateChannel(RoomServerChannel(roomId));
        std::weak_ptr<State> weak = self.weak_from_this();
        self.roomChannelClient->Subscribe([weak](const std::string& name,
                                                 const std::optional<engine::json::Value>& error,
                                                 const std::optional<engine::json::Value>&) {
            if (auto state = weak.lock()) {
                // The name and error are captured by value, since the references end with this
                // call and the main thread reads them later.
                state->OnMainThread([name, error](State& main) { main.RaiseRoomChannelClient(name, error); });
            }
        });
    });
}

void Websocket::UnsubscribeRoomChannel(AckHandler handler) {
    // The dispatcher is captured instead of the State, so an acknowledgement can still reach the
    // handler after the Websocket is gone; the dispatcher must therefore outlive pending
    // acknowledgements.
    auto* dispatcher = _context.dispatcher;
    // Stays empty when no handler was given, which the task below tests before calling it.
    AckHandler onMain;
    if (handler) {
        onMain = [dispatcher, handler](const std::string& name,
                                       const std::optional<engine::json::Value>& error,
                                       const std::optional<engine::json::Value>& data) {
            dispatcher->Post([handler, name, error, data]() { handler(name, error, data); });
        };
    }
    _state->OnTransportThread([onMain](State& self) {
        if (!self.roomChannelClient) {
            // The answer without a room also goes through onMain, so the handler is not run on the
            // transport thread.
            if (onMain) {
                onMain("", std::nullopt, std::nullopt);
            }
            return;
        }
        self.roomChannelClient->Unsubscribe(onMain);
        // Needs no test of its own: SubscribeRoomChannel() sets both room handles in the same
        // task.
        self.roomChannelServer->Unsubscribe();
    });
}

engine::Subscription Websocket::OnRoomChannelClient(AckHandler handler) {
    // Ids start at 1 and are not reused, so disposing an old handle cannot remove a newer handler.
    // The handle holds the State weakly and may outlive the Websocket.
    auto id = ++_state->nextHandlerId;
    _state->roomChannelClientHandlers.emplace(id, std::move(handler));
    std::weak_ptr<State> weak = _state;
    return engine::Subscription([weak, id]() {
        if (auto self = weak.lock()) {
            self->roomChannelClientHandlers.erase(id);
        }
    });
}

std::string Websocket::WebsocketAuthToken() const {
    return _context.authTokens ? _context.authTokens->Load() : std::string();
}

// Writes only the store, which Connect() reads once when called; a token meant for the first
// handshake must be saved before that.
void Websocket::SetWebsocketAuthToken(const std::string& token) {
    if (_context.authTokens) {
        _context.authTokens->Save(token);
    }
}

} // namespace cardroom::net
