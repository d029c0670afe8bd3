#pragma once

#include <memory>
#include <string>

namespace cardroom::server::net {

// Where the hub's publications go on their way to the subscribed sockets. The hub of one server delivers them
// itself (`RealtimeHub` without a bus); a server of several machines hands each publication to a message
// broker that carries it to every node with a subscriber, whose own hub then delivers it (see
// server/README.md). Called on the game strand.
class IChannelBus {
public:
    virtual ~IChannelBus() = default;
    // One "#publish" frame (its whole text) for everybody subscribed to `channel`, on any node.
    virtual void Publish(const std::string& channel, std::shared_ptr<const std::string> frame) = 0;
    // This node's first socket subscribed to `channel` / its last one left: a bus across nodes starts and
    // stops listening to the channel's subject here, and passes what comes on it to
    // `RealtimeHub::DeliverToLocalSubscribers` (on the game strand).
    virtual void Listen(const std::string& channel) = 0;
    virtual void Unlisten(const std::string& channel) = 0;
};

} // namespace cardroom::server::net
