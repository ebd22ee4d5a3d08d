#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

// Reads and writes the text frames of the game server's real-time link: Engine.IO protocol 4
// packets over a WebSocket, carrying Socket.IO protocol 5 packets of the default namespace.
// Everything the server sends is untrusted: Decode never throws, it returns Kind::Invalid with
// a reason instead.
class SocketIoCodec {
public:
    enum class Kind {
        Invalid,
        Open,          // "0{...}"  handshake of the transport
        Close,         // "1"
        Ping,          // "2"       the server's heartbeat, answered by Pong
        Pong,          // "3"
        Noop,          // "6"
        Connect,       // "40{...}" the namespace is joined
        Disconnect,    // "41"      the server left the namespace
        Event,         // "42[...]"
        ConnectError,  // "44{...}" the server refused the namespace
    };

    struct Packet {
        Kind kind = Kind::Invalid;
        std::string error;  // why a frame is Invalid
        // Open
        std::string sid;
        std::int64_t pingInterval = 0;  // ms
        std::int64_t pingTimeout = 0;   // ms
        std::int64_t maxPayload = 0;    // bytes; 0 when the server names no limit (before 4.5)
        // Ping / Pong: the optional probe text after the type
        std::string data;
        // Event: the name and every argument as compact JSON text
        std::string eventName;
        std::vector<std::string> args;
        // ConnectError: the server's reason
        std::string message;
    };

    static Packet Decode(std::string_view frame);

    // Joins the default namespace, with the handshake's auth payload when one is given (the
    // JSON text of an object; anything else is left out).
    static std::string EncodeConnect(std::string_view authJson = {});
    static std::string EncodeDisconnect() { return "41"; }
    static std::string EncodePong(std::string_view data);
    // An event with one string argument: 42["name","text"] with the text JSON-escaped.
    static std::string EncodeEvent(std::string_view name, std::string_view text);

    // The text form of an event argument: a JSON string gives its value, any other JSON value
    // its compact text.
    static std::string ArgumentText(std::string_view argJson);
};

}  // namespace engine::net
