#pragma once

#include "net/Publication.h"

#include <string>

namespace cardroom::net::socketcluster {

class Socket;

// What a SocketCluster socket tells its owner. Every call is made on the transport thread.
class ISocketListener {
public:
    virtual ~ISocketListener() = default;
    // Every frame text received (pings included) / sent.
    virtual void OnMessage(const std::string& text) = 0;
    virtual void OnSent(const std::string& text) = 0;
    // The transport is open and the handshake has been sent.
    virtual void OnConnected(Socket& socket) = 0;
    // An open connection ended (the socket reconnects on its own unless it was disconnected).
    virtual void OnDisconnected(Socket& socket, int code, const std::string& reason) = 0;
    // A connection attempt failed before the transport opened.
    virtual void OnConnectError(Socket& socket, const std::string& error) = 0;
    // The handshake answer.
    virtual void OnAuthentication(Socket& socket, bool isAuthenticated) = 0;
    // "#setAuthToken": the socket already offers `token` in its next handshake.
    virtual void OnSetAuthToken(const std::string& token, Socket& socket) = 0;
    // The server's "listen" event.
    virtual void OnListen() = 0;
    // A publication (a view of the frame, valid during the call).
    virtual void OnChannelEvent(const Publication& publication) = 0;
};

} // namespace cardroom::net::socketcluster
