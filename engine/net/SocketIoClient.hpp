#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

// The game's real-time link to the game server: a Socket.IO client (WebSocket transport only,
// default namespace) that connects in the background, answers the server's heartbeat, notices
// a server that went silent and reconnects by itself with a growing, randomised delay.
//
// "https://" and "wss://" addresses speak TLS, with the server's certificate checked against
// the system's trust store and the host name. Its I/O runs on a thread of its own. No handler ever runs there: every callback is handed to
// the poster given at construction, which the game points at its main-thread dispatcher.
// Events emitted while there is no connection wait in order and go out on the next one.
class SocketIoClient {
public:
    using Post = std::function<void(std::function<void()>)>;

    // Events kept while the server is away; beyond this the oldest give way to the newest.
    static constexpr std::size_t MAX_BUFFERED_EVENTS = 1000;

    struct Options {
        std::string url = "http://127.0.0.1:8558";
        std::chrono::milliseconds connectTimeout{20000};
        bool reconnection = true;
        std::chrono::milliseconds reconnectionDelay{1000};
        std::chrono::milliseconds reconnectionDelayMax{5000};
        double randomizationFactor = 0.5;
        std::function<double()> random;        // uniform in [0, 1); empty for the default source
        std::size_t maxIncomingFrame = 1000000;  // larger frames from the server are dropped
        // The handshake's auth payload: the JSON text of an object, or empty for none.
        std::string auth;
        // Tests only: trust the certificate authorities of this PEM file instead of the system's.
        std::string caFile;
    };

    SocketIoClient(Options options, Post post);
    // Closes the link; returns within a moment whatever the connection is doing.
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Handlers: set on the main thread, called on the main thread.
    void OnConnect(std::function<void()> handler);
    void OnDisconnect(std::function<void(const std::string& reason)> handler);
    // A reconnection attempt starts (attempt counts from 1).
    void OnReconnecting(std::function<void(int attempt)> handler);
    // A reconnection attempt succeeded.
    void OnReconnect(std::function<void(int attempt)> handler);
    // A connection attempt failed or the server refused the namespace.
    void OnError(std::function<void(const std::string& message)> handler);
    // An event from the server; the argument is the text form of its first argument.
    void On(const std::string& event, std::function<void(const std::string& argument)> handler);

    // Starts connecting; false (logged) when the address cannot be used.
    bool Open();
    // Sends an event with one string argument, now or as soon as a connection is up.
    // False (logged) when the packet is larger than the server accepts.
    bool Emit(const std::string& event, const std::string& argument);
    // A new auth payload for the joins that follow (the current connection keeps its own).
    void SetAuth(std::string json);
    // Leaves the server for good; no reconnection follows. Open starts again.
    void Close();
    bool IsConnected() const;

    // Defined with the client's code; opaque here.
    struct Handlers;
    class Impl;

private:
    Options options;
    Post post;
    std::shared_ptr<Handlers> handlers;
    std::shared_ptr<Impl> impl;
};

}  // namespace engine::net
