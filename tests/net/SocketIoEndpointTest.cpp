/*
 * Checks how a server address is split into host, port, request target and Host header for a
 * WebSocket connection to a Socket.IO server. Parse fills the endpoint and returns true, or
 * returns false with an error text; Target and HostHeader are then built from the endpoint.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/net/SocketIoEndpoint.hpp"

using engine::net::SocketIoEndpoint;

namespace {

TEST(SocketIoEndpoint, AcceptsTheAddressForms) {
    struct Case {
        std::string url, host;
        int port;
        std::string target, hostHeader;
        bool secure = false;
    };
    // Without a port, ws gives 80 and https gives 443, and the Host header names the port even
    // then. A query in the address stays in front of the added fields: ?token=abc becomes
    // ?token=abc&EIO=4&transport=websocket. IPv6 brackets are dropped from host but kept in the
    // header.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8558", "127.0.0.1", 8558, "/socket.io/?EIO=4&transport=websocket", "127.0.0.1:8558"},
        {"http://127.0.0.1:8558/", "127.0.0.1", 8558, "/socket.io/?EIO=4&transport=websocket", "127.0.0.1:8558"},
        {"ws://game.example:9000/socket.io/", "game.example", 9000, "/socket.io/?EIO=4&transport=websocket",
         "game.example:9000"},
        {"WS://localhost/custom/path/", "localhost", 80, "/custom/path/?EIO=4&transport=websocket", "localhost:80"},
        {"http://[::1]:8558/socket.io/?token=abc", "::1", 8558, "/socket.io/?token=abc&EIO=4&transport=websocket",
         "[::1]:8558"},
        {"https://game.example", "game.example", 443, "/socket.io/?EIO=4&transport=websocket", "game.example:443", true},
        {"WSS://127.0.0.1:8559/socket.io/", "127.0.0.1", 8559, "/socket.io/?EIO=4&transport=websocket",
         "127.0.0.1:8559", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        SocketIoEndpoint e;
        std::string error;
        ASSERT_TRUE(SocketIoEndpoint::Parse(c.url, e, error)) << error;
        EXPECT_EQ(e.host, c.host);
        EXPECT_EQ(e.port, c.port);
        EXPECT_EQ(e.Target(), c.target);
        EXPECT_EQ(e.HostHeader(), c.hostHeader);
        EXPECT_EQ(e.secure, c.secure);
    }
}

TEST(SocketIoEndpoint, RefusesWhatItCannotUse) {
    // Ports must lie in 1 to 65535, so 0 and 65536 are the nearest values outside.
    for (const char* url : {"", "127.0.0.1:8558", "ftp://host", "https://", "wss://:443", "http://",
                            "http://:8558", "http://host:", "http://host:0", "http://host:65536", "http://host:12ab",
                            "http://user@host", "http://[::1", "http://[zz]:80", "http://ho st:80",
                            "http://host/a b"}) {
        SocketIoEndpoint e;
        std::string error;
        EXPECT_FALSE(SocketIoEndpoint::Parse(url, e, error)) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

}  // namespace
