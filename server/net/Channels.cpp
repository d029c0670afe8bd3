/*
 * Builds realtime channel names around a user or room id and takes them apart again. ToString and
 * the four channel helpers join the pieces through Make, and Parse strips the same constants, so
 * both directions stay in step. Building does not check the id: an empty one gives a name that
 * Parse refuses.
 */
#include "server/net/Channels.h"

namespace cardroom::server::net {

namespace {

constexpr std::string_view kUserPrefix = "user_";
constexpr std::string_view kRoomPrefix = "room_";
constexpr std::string_view kClientSuffix = "_client";
constexpr std::string_view kServerSuffix = "_server";

std::string Make(std::string_view prefix, std::string_view id, std::string_view suffix) {
    std::string name;
    name.reserve(prefix.size() + id.size() + suffix.size());
    name.append(prefix).append(id).append(suffix);
    return name;
}

} // namespace

std::optional<ChannelName> ChannelName::Parse(std::string_view name) {
    ChannelName parsed;
    if (name.starts_with(kUserPrefix)) {
        parsed.scope = Scope::User;
    } else if (name.starts_with(kRoomPrefix)) {
        parsed.scope = Scope::Room;
    } else {
        return std::nullopt;
    }
    // One removal serves both scopes because both prefixes are 5 characters long; the suffixes
    // likewise share a length of 7. A prefix or suffix of another length would need its own
    // removal.
    name.remove_prefix(kUserPrefix.size());
    // The prefix is already gone, so "user_client" leaves "client" and is refused, while
    // "user_a_b_client" yields the id "a_b".
    if (name.ends_with(kClientSuffix)) {
        parsed.direction = Direction::Client;
    } else if (name.ends_with(kServerSuffix)) {
        parsed.direction = Direction::Server;
    } else {
        return std::nullopt;
    }
    name.remove_suffix(kClientSuffix.size());
    if (name.empty()) {
        return std::nullopt;
    }
    parsed.id = std::string(name);
    return parsed;
}

std::string ChannelName::ToString() const {
    return Make(scope == Scope::User ? kUserPrefix : kRoomPrefix, id,
                direction == Direction::Client ? kClientSuffix : kServerSuffix);
}

std::string UserClientChannel(std::string_view userId) {
    return Make(kUserPrefix, userId, kClientSuffix);
}
std::string UserServerChannel(std::string_view userId) {
    return Make(kUserPrefix, userId, kServerSuffix);
}
std::string RoomClientChannel(std::string_view roomId) {
    return Make(kRoomPrefix, roomId, kClientSuffix);
}
std::string RoomServerChannel(std::string_view roomId) {
    return Make(kRoomPrefix, roomId, kServerSuffix);
}

} // namespace cardroom::server::net
