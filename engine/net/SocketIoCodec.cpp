/*
 * Turns single text frames into Packet values and builds the frames that go the other way. Decode
 * picks the branch by the first character, the Engine.IO type; type 4 wraps a Socket.IO packet,
 * which DecodeSocketIo takes apart by its own type character. JSON text, incoming or the auth
 * payload, goes through ParseJson, and values are written back through Dump. Nothing is kept
 * between calls, so the order of packets, such as open before connect, is not checked here.
 */
#include "engine/net/SocketIoCodec.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.hpp"

namespace engine::net {
namespace {

using Json = nlohmann::json;

// Far more than any message of the game nests; keeps a hostile frame from exhausting the stack
// when its values are written back out.
constexpr int MAX_JSON_DEPTH = 64;
// Timer values beyond a day are not a heartbeat the game can use.
constexpr std::int64_t MAX_TIMER_MS = 24LL * 60 * 60 * 1000;

// Sets the reason alone and relies on a new Packet having Kind::Invalid by default.
SocketIoCodec::Packet Invalid(std::string reason) {
    SocketIoCodec::Packet p;
    p.error = std::move(reason);
    return p;
}

SocketIoCodec::Packet Of(SocketIoCodec::Kind kind) {
    SocketIoCodec::Packet p;
    p.kind = kind;
    return p;
}

// Parses untrusted JSON text; false with a reason when it is not a JSON value.
bool ParseJson(std::string_view text, Json& out, std::string& error) {
    if (!JsonDepth::Within(text, MAX_JSON_DEPTH)) {
        error = "JSON nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    // With exceptions on, a bad frame would throw out of Decode.
    out = Json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) {
        error = "payload is not valid JSON";
        return false;
    }
    return true;
}

// Gives compact text with UTF-8 left unescaped. The replace handler matters for strings that did
// not come from the parser, such as the text given to EncodeEvent: a broken UTF-8 sequence becomes
// U+FFFD instead of making dump throw.
std::string Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Accepts integers from 1 to MAX_TIMER_MS; 25000.0 is a float to the parser and fails. The out
// parameter may already hold the refused value when this returns false, so the caller must drop
// it, as DecodeOpen does by returning a new Invalid packet.
bool ReadTimer(const Json& open, const char* key, std::int64_t& out) {
    auto it = open.find(key);
    if (it == open.end() || !it->is_number_integer()) return false;
    out = it->get<std::int64_t>();
    return out > 0 && out <= MAX_TIMER_MS;
}

SocketIoCodec::Packet DecodeOpen(std::string_view payload) {
    Json open;
    std::string error;
    if (!ParseJson(payload, open, error)) return Invalid("open packet: " + error);
    if (!open.is_object()) return Invalid("open packet: payload is not a JSON object");
    auto p = Of(SocketIoCodec::Kind::Open);
    auto sid = open.find("sid");
    if (sid == open.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        return Invalid("open packet: missing session id");
    }
    p.sid = sid->get<std::string>();
    if (!ReadTimer(open, "pingInterval", p.pingInterval) || !ReadTimer(open, "pingTimeout", p.pingTimeout)) {
        return Invalid("open packet: pingInterval and pingTimeout must be positive integers up to a day");
    }
    // Servers before Socket.IO 4.5 name no limit at all; when one is named it must be usable.
    auto maxPayload = open.find("maxPayload");
    // Leaves maxPayload at 0, which stands for no named limit. That is why a named limit of 0 is
    // refused below instead of being stored.
    if (maxPayload == open.end()) return p;
    if (!maxPayload->is_number_integer() || maxPayload->get<std::int64_t>() <= 0) {
        return Invalid("open packet: maxPayload must be a positive integer");
    }
    p.maxPayload = maxPayload->get<std::int64_t>();
    return p;
}

// Reads the parts in wire order: type, optional namespace, optional acknowledgement id, JSON
// payload. For 2/,17["chat","hi"] the type is '2', the namespace "/" is cut off with its comma, 17
// is skipped as the id, and the array gives the event name chat with one argument.
SocketIoCodec::Packet DecodeSocketIo(std::string_view text) {
    if (text.empty()) return Invalid("message packet without a Socket.IO packet");
    const char type = text[0];
    std::string_view rest = text.substr(1);
    if (type == '5' || type == '6') return Invalid("binary Socket.IO packets are not supported");
    if (type < '0' || type > '4') return Invalid(std::string("unknown Socket.IO packet type '") + type + "'");
    if (!rest.empty() && rest[0] == '/') {
        const auto comma = rest.find(',');
        // Without a comma the whole rest is the namespace, and the payload becomes empty below.
        const std::string_view nsp = rest.substr(0, comma);
        if (nsp != "/") return Invalid("packet for namespace " + std::string(nsp) + ", which the game does not use");
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    // An acknowledgement id may precede the payload; the game never answers one.
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    // Remembered because the id is dropped from the text here: an event may carry one and it is
    // ignored, while connect and disconnect packets with one are refused.
    const bool hasAckId = digits > 0;
    rest = rest.substr(digits);

    Json payload;
    std::string error;
    const bool hasPayload = !rest.empty();
    // Parsed before the switch, so broken JSON is refused whatever the type. With no payload the
    // value stays null, which the connect error case relies on.
    if (hasPayload && !ParseJson(rest, payload, error)) return Invalid(error);

    switch (type) {
        case '0': {
            if (hasAckId) return Invalid("connect packet with an acknowledgement id");
            auto p = Of(SocketIoCodec::Kind::Connect);
            // A bare "40" is accepted and leaves sid empty; a sid that is present must be a
            // string.
            if (hasPayload) {
                if (!payload.is_object()) return Invalid("connect packet: payload is not a JSON object");
                auto sid = payload.find("sid");
                if (sid != payload.end()) {
                    if (!sid->is_string()) return Invalid("connect packet: sid is not a string");
                    p.sid = sid->get<std::string>();
                }
            }
            return p;
        }
        case '1':
            if (hasPayload || hasAckId) return Invalid("disconnect packet with a payload");
            return Of(SocketIoCodec::Kind::Disconnect);
        case '2': {
            if (!hasPayload) return Invalid("event packet without a payload");
            // The order of the tests matters: element 0 may only be read once the value is known
            // to be an array with something in it.
            if (!payload.is_array() || payload.empty() || !payload[0].is_string()) {
                return Invalid("event packet: payload is not an array starting with the event name");
            }
            auto p = Of(SocketIoCodec::Kind::Event);
            p.eventName = payload[0].get<std::string>();
            // Arguments are stored as JSON text, so strings keep their quotes: ["score",7,"a"]
            // gives 7 and "a" with its quotes. ArgumentText takes them off.
            for (std::size_t i = 1; i < payload.size(); ++i) p.args.push_back(Dump(payload[i]));
            return p;
        }
        case '3':
            return Invalid("acknowledgement packet, but the game asks for none");
        default: {  // '4'
            auto p = Of(SocketIoCodec::Kind::ConnectError);
            if (payload.is_object()) {
                auto message = payload.find("message");
                // An object without a string message is passed on whole, so the reason is not
                // lost: {"message":"full"} gives full, {"code":3} gives {"code":3}.
                p.message = message != payload.end() && message->is_string() ? message->get<std::string>() : Dump(payload);
            } else if (payload.is_string()) {
                p.message = payload.get<std::string>();
            } else {
                p.message = hasPayload ? Dump(payload) : "connection refused";
            }
            return p;
        }
    }
}

}  // namespace

// The same digit means different things at the two levels: a leading '2' is a ping, while the '2'
// after a leading '4' is an event.
SocketIoCodec::Packet SocketIoCodec::Decode(std::string_view frame) {
    if (frame.empty()) return Invalid("empty frame");
    const std::string_view rest = frame.substr(1);
    switch (frame[0]) {
        case '0': return DecodeOpen(rest);
        case '1':
            if (!rest.empty()) return Invalid("close packet with a payload");
            return Of(Kind::Close);
        case '2': {
            auto p = Of(Kind::Ping);
            // Kept so that the reply can echo it: "2probe" leaves probe here, and EncodePong makes
            // "3probe" of it.
            p.data = std::string(rest);
            return p;
        }
        case '3': {
            auto p = Of(Kind::Pong);
            p.data = std::string(rest);
            return p;
        }
        case '4': return DecodeSocketIo(rest);
        case '5': return Invalid("upgrade packet on a WebSocket-only link");
        case '6':
            if (!rest.empty()) return Invalid("noop packet with a payload");
            return Of(Kind::Noop);
        default: return Invalid("unknown Engine.IO packet type");
    }
}

// The payload is parsed and written anew, not appended as given, so the frame carries one compact
// object. Unusable text is not reported; the result is then a plain "40", a join without auth.
std::string SocketIoCodec::EncodeConnect(std::string_view authJson) {
    std::string packet = "40";
    if (authJson.empty()) return packet;
    Json auth;
    std::string error;
    // Only an object can be a handshake's auth payload; anything else is left out.
    if (!ParseJson(authJson, auth, error) || !auth.is_object()) return packet;
    return packet + Dump(auth);
}

std::string SocketIoCodec::EncodePong(std::string_view data) {
    std::string packet = "3";
    packet.append(data);
    return packet;
}

// Building a JSON array leaves the quoting to the library: name say with text a"b becomes
// 42["say","a\"b"].
std::string SocketIoCodec::EncodeEvent(std::string_view name, std::string_view text) {
    const Json packet = Json::array({std::string(name), std::string(text)});
    return "42" + Dump(packet);
}

// Text that ParseJson refuses is returned unchanged, so the caller gets no sign of the failure.
std::string SocketIoCodec::ArgumentText(std::string_view argJson) {
    Json value;
    std::string error;
    if (!ParseJson(argJson, value, error)) return std::string(argJson);
    return value.is_string() ? value.get<std::string>() : Dump(value);
}

}  // namespace engine::net
