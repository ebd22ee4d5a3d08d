/*
 * Checks the text codec for Socket.IO frames carried over Engine.IO, in both directions. Decode
 * turns a frame into a packet whose kind says which other fields hold a value, and the tables pair
 * frames with the kind, event name and arguments expected. A frame it cannot take must come back
 * as Kind::Invalid with an error text. The Encode calls are compared byte for byte, and two tests
 * feed their output back through Decode to show that both halves agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/SocketIoCodec.hpp"

using engine::net::SocketIoCodec;
using Kind = SocketIoCodec::Kind;

namespace {

// The defaults let a row for a packet without an event leave out the last two members. The test
// still compares them, so such a packet must decode to an empty name and no arguments.
struct DecodeCase {
    std::string frame;
    Kind kind;
    std::string eventName = {};
    std::vector<std::string> args = {};
};

TEST(SocketIoCodec, DecodesEveryPacketTheServerSends) {
    // Arguments are expected as JSON text, not as plain values: a string keeps its quotes and an
    // object comes back compact with its keys sorted, so name before body turns into body before
    // name. In 427["asked","a"] the 4 is the message type, the 2 the event type and the 7 the ack
    // id; the first array element is the event name and the rest are the arguments.
    const std::vector<DecodeCase> cases = {
        {"1", Kind::Close},
        {"2", Kind::Ping},
        {"3", Kind::Pong},
        {"6", Kind::Noop},
        {"40", Kind::Connect},
        {"40{\"sid\":\"x9\"}", Kind::Connect},
        {"41", Kind::Disconnect},
        {"42[\"msg\",\"{\\\"name\\\":\\\"SC_INIT_SESSION\\\",\\\"body\\\":{}}\"]", Kind::Event, "msg",
         {"\"{\\\"name\\\":\\\"SC_INIT_SESSION\\\",\\\"body\\\":{}}\""}},
        {"42[\"msg\",{\"name\":\"SC_X\",\"body\":{\"a\":1}}]", Kind::Event, "msg", {"{\"body\":{\"a\":1},\"name\":\"SC_X\"}"}},
        {"42[\"tick\"]", Kind::Event, "tick"},
        {"42[\"two\",1,null]", Kind::Event, "two", {"1", "null"}},
        {"427[\"asked\",\"a\"]", Kind::Event, "asked", {"\"a\""}},  // an ack id the game ignores
        {"42/,[\"root\"]", Kind::Event, "root"},
        {"44{\"message\":\"not authorized\"}", Kind::ConnectError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto p = SocketIoCodec::Decode(c.frame);
        EXPECT_EQ(p.kind, c.kind) << p.error;
        EXPECT_EQ(p.eventName, c.eventName);
        EXPECT_EQ(p.args, c.args);
    }
    // These fields belong to single kinds of packet, so they are checked outside the table.
    EXPECT_EQ(SocketIoCodec::Decode("40{\"sid\":\"x9\"}").sid, "x9");
    EXPECT_EQ(SocketIoCodec::Decode("44{\"message\":\"not authorized\"}").message, "not authorized");
    // The text after a ping has to be kept, because the pong repeats it: EncodePong("probe") gives
    // 3probe.
    EXPECT_EQ(SocketIoCodec::Decode("2probe").data, "probe");
}

TEST(SocketIoCodec, ReadsTheOpenPacket) {
    const auto p = SocketIoCodec::Decode(
        R"(0{"sid":"Qk3v9Zr1sBx7TmA2AAAB","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    // A fatal check, since the fields below mean nothing when the packet was not read as Open.
    ASSERT_EQ(p.kind, Kind::Open) << p.error;
    EXPECT_EQ(p.sid, "Qk3v9Zr1sBx7TmA2AAAB");
    EXPECT_EQ(p.pingInterval, 25000);
    EXPECT_EQ(p.pingTimeout, 20000);
    EXPECT_EQ(p.maxPayload, 1000000);
    // Servers before Socket.IO 4.5 name no limit.
    const auto old = SocketIoCodec::Decode(R"(0{"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":5000})");
    ASSERT_EQ(old.kind, Kind::Open) << old.error;
    // A missing maxPayload reads as 0. An explicit 0 is refused in the malformed list below, so 0
    // in an Open packet can only mean that the server named no limit.
    EXPECT_EQ(old.maxPayload, 0);
}

TEST(SocketIoCodec, TurnsMalformedFramesIntoErrors) {
    std::string deep = "42[\"msg\",";
    // The brackets balance, so this is valid JSON and only its depth of over 100000 arrays is a
    // reason to refuse it. A parser that recursed without a limit could run out of stack here.
    deep.append(100000, '[').append(100000, ']').append("]");
    // Many of these are one step away from a frame that decodes. 42/,["root"] is accepted for the
    // root namespace but 42/chat, is not, and a pingInterval must be a whole, non-negative number,
    // so 1.5, "25000" and -1 fail.
    const std::vector<std::string> frames = {
        "",
        "7",
        "x",
        "\xff",
        "0",
        "0{}",
        "0[1]",
        "0{\"sid\":\"a\"",
        R"(0{"sid":"","pingInterval":1,"pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":5,"pingInterval":1,"pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":"a","pingInterval":-1,"pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":"a","pingInterval":"25000","pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":"a","pingInterval":1.5,"pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":"a","pingInterval":99999999999999,"pingTimeout":1,"maxPayload":1})",
        R"(0{"sid":"a","pingInterval":1,"pingTimeout":1,"maxPayload":0})",
        R"(0{"sid":"a","pingInterval":1,"pingTimeout":1,"maxPayload":"1e6"})",
        "1x",
        "4",
        "4x",
        "49",
        "40[1]",
        "40{\"sid\":7}",
        "40{",
        "41{}",
        "42",
        "42{}",
        "42[]",
        "42[1,\"a\"]",
        "42[\"msg\"",
        "42[\"msg\",\"\xc3\x28\"]",  // not UTF-8
        "43[\"ack\"]",
        "451-[\"msg\",{\"_placeholder\":true,\"num\":0}]",
        "46",
        "42/chat,[\"msg\"]",
        "5",
        "6x",
        deep,
    };
    for (const auto& frame : frames) {
        // Cuts the 200000-byte frame down to a readable trace; substr simply stops at the end of
        // shorter frames.
        SCOPED_TRACE(frame.substr(0, 60));
        const auto p = SocketIoCodec::Decode(frame);
        EXPECT_EQ(p.kind, Kind::Invalid);
        EXPECT_FALSE(p.error.empty());
    }
}

TEST(SocketIoCodec, EncodesWhatTheClientSends) {
    EXPECT_EQ(SocketIoCodec::EncodeConnect(), "40");
    // The payload is parsed and written again, which is why the spaces around the colon disappear.
    EXPECT_EQ(SocketIoCodec::EncodeConnect(R"({ "token" : "t-1" })"), R"(40{"token":"t-1"})");
    EXPECT_EQ(SocketIoCodec::EncodeConnect(R"("t-1")"), "40") << "an auth payload is an object";
    // Broken JSON is treated like a payload of the wrong type: the connect packet goes out without
    // it.
    EXPECT_EQ(SocketIoCodec::EncodeConnect("{"), "40");
    EXPECT_EQ(SocketIoCodec::EncodeDisconnect(), "41");
    EXPECT_EQ(SocketIoCodec::EncodePong(""), "3");
    EXPECT_EQ(SocketIoCodec::EncodePong("probe"), "3probe");
    // The payload is sent as one JSON string, not as a nested object, so each of its quotes gains
    // a backslash.
    EXPECT_EQ(SocketIoCodec::EncodeEvent("msg", R"({"name":"CS_INIT_SESSION","body":{}})"),
              R"(42["msg","{\"name\":\"CS_INIT_SESSION\",\"body\":{}}"])");
    EXPECT_EQ(SocketIoCodec::EncodeEvent("msg", "line\nbreak \"q\" \\"), R"(42["msg","line\nbreak \"q\" \\"])");
    // Text that is not UTF-8 still gives a valid packet.
    const auto p = SocketIoCodec::Decode(SocketIoCodec::EncodeEvent("msg", "bad \xff byte"));
    // The byte 0xff never occurs in UTF-8 and Decode refuses such frames, so reading an Event here
    // proves that the encoder did not pass the byte through.
    EXPECT_EQ(p.kind, Kind::Event) << p.error;
}

TEST(SocketIoCodec, GivesTheTextFormOfAnArgument) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("{\"name\":\"SC_X\"}")", R"({"name":"SC_X"})"},  // a JSON text argument: its value
        {R"({"name":"SC_X"})", R"({"name":"SC_X"})"},        // an object: its compact text
        {"12", "12"},
        {"null", "null"},
    };
    for (const auto& [arg, text] : cases) EXPECT_EQ(SocketIoCodec::ArgumentText(arg), text) << arg;
    // The two bytes c3 a9 form one UTF-8 character. Together with the quotes they show that
    // encoding, decoding and ArgumentText give back the exact text that was sent.
    const auto round = SocketIoCodec::Decode(SocketIoCodec::EncodeEvent("msg", "caf\xc3\xa9 \"x\""));
    ASSERT_EQ(round.args.size(), 1u);
    EXPECT_EQ(SocketIoCodec::ArgumentText(round.args[0]), "caf\xc3\xa9 \"x\"");
}

}  // namespace
