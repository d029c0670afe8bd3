#pragma once

#include "engine/json/Json.h"
#include "net/socketcluster/AckHandler.h"

#include <memory>
#include <string>

namespace cardroom::net::socketcluster {

class Socket;

// A handle on one channel of a socket. Transport thread only. Handles are cheap copies; the socket keeps the
// subscription state.
class Channel {
public:
    Channel(std::weak_ptr<Socket> socket, std::string name)
        : _socket(std::move(socket)), _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    void Subscribe(AckHandler handler = {}) const;
    void Unsubscribe(AckHandler handler = {}) const;
    void Publish(engine::json::Ordered data) const;

private:
    std::weak_ptr<Socket> _socket;
    std::string _name;
};

} // namespace cardroom::net::socketcluster
