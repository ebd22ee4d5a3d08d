// Feeds arbitrary frames to the packet codec: it must never crash, throw or read out of bounds,
// and what it decodes must survive being written back out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/SocketIoCodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::net::SocketIoCodec;
    const std::string_view frame(reinterpret_cast<const char*>(data), size);
    const auto packet = SocketIoCodec::Decode(frame);
    if (packet.kind == SocketIoCodec::Kind::Invalid && packet.error.empty()) __builtin_trap();
    if (packet.kind == SocketIoCodec::Kind::Event) {
        for (const auto& arg : packet.args) {
            const std::string text = SocketIoCodec::ArgumentText(arg);
            const auto again = SocketIoCodec::Decode(SocketIoCodec::EncodeEvent(packet.eventName, text));
            if (again.kind != SocketIoCodec::Kind::Event || again.eventName != packet.eventName) __builtin_trap();
        }
    }
    if (packet.kind == SocketIoCodec::Kind::Ping) SocketIoCodec::Decode(SocketIoCodec::EncodePong(packet.data));
    return 0;
}
