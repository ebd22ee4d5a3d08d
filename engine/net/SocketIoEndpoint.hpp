#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::net {

// Where the game server listens, read from the --server setting. Accepted forms:
// "http://host:port" (the Socket.IO path "/socket.io/" is added), "ws://host:port/socket.io/",
// or either scheme with an explicit path, which is then used as the server's Socket.IO path;
// "https://" and "wss://" are the same over TLS.
class SocketIoEndpoint {
public:
    std::string host;          // without brackets for an IPv6 address
    std::uint16_t port = 80;
    std::string path = "/socket.io/";
    std::string query;         // extra query parameters of the URL, without '?'
    bool secure = false;       // TLS (https, wss)

    // False, with a reason, for anything that is not an http, https, ws or wss address.
    static bool Parse(std::string_view url, SocketIoEndpoint& out, std::string& error);

    // The request target of the WebSocket handshake, with the protocol parameters.
    std::string Target() const;
    // The Host header: host:port, IPv6 addresses in brackets.
    std::string HostHeader() const;
};

}  // namespace engine::net
