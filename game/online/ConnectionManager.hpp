#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "game/framework/Singleton.hpp"

class MessageIn;
class MessageOut;

namespace engine::net {
class SocketIoClient;
}

// The one real-time connection to the game server, over Socket.IO. It opens at start-up, sends the
// session opening on the first connection of the run, wraps every outgoing message in its
// envelope, and executes every received message before putting it on the event bus. Reconnection
// and buffering while offline are the Socket.IO client's; callbacks arrive on the main thread.
class ConnectionManager : public Singleton<ConnectionManager> {
public:
    using MessageInFactory = std::unique_ptr<MessageIn> (*)();

    ~ConnectionManager() override;
    void Init() override {}
    void OnDestroy() override;

    static void InitConnection();
    static void LoadAllMessage();
    static void MakeConnection();
    // Sends one message; never raises to its caller. Before MakeConnection it logs and drops it.
    static void SendMessage(const MessageOut& messageOut);
    // Handles one "msg" event: its first argument as text.
    static void OnMessage(const std::string& argument);
    // Keeps the access token an answer carries, executes the message and puts it on the bus.
    static void ReceiverMessage(MessageIn& messageIn);

    // The server to use; --server sets it before start-up (default Constant::SERVER_URI).
    static void SetServerUrl(std::string url);
    static bool IsConnected();

    // The connection of one run and the message registry it reads (the current runtime's).
    struct RunState {
        RunState();
        ~RunState();
        std::map<std::string, MessageInFactory> messageInMap;
        std::map<std::string, std::type_index> messageOutMap;
        std::map<std::type_index, std::string> typeByMessageInMap;
        // The one connection; it lives as long as the manager's object.
        std::unique_ptr<engine::net::SocketIoClient> socket;
        std::string serverUrl;
        bool connectedOnce = false;
    };
    static RunState& Run();

private:
    // A token in an answer replaces the stored one; later connections present it.
    static void KeepAccessToken(const MessageIn& messageIn);
    static void OnConnect();
    static void OnDisconnect(const std::string& reason);
    static void OnReconnecting(int attempt);
    static void OnReconnect(int attempt);
};
