/*
 * Keeps the run's socket link to the server and routes named messages both ways. InitConnection
 * installs the send hooks, fills the name tables from the catalog and then opens the socket, in
 * that order, because sending and receiving look names up in those tables. An outgoing message
 * finds its name by its C++ type and leaves in an envelope; an incoming envelope finds its maker
 * by name, and the message is read, executed and pushed as an event. The static methods share all
 * of this through the run state.
 */
#include "game/online/ConnectionManager.hpp"

#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/net/SocketIoClient.hpp"
#include "engine/platform/Platform.hpp"
#include "game/data/User.hpp"
#include "game/framework/NetworkBehaviour.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/online/CSInitSession.hpp"
#include "game/online/CSSavePlayerInfo.hpp"
#include "game/online/MessageCatalog.hpp"
#include "game/online/MessageData.hpp"
#include "game/online/MessageIn.hpp"
#include "game/online/MessageOut.hpp"
#include "game/online/SessionToken.hpp"

namespace {
// Log lines hold at most this much of a received text.
constexpr size_t LOGGED_TEXT = 512;
// A text of 600 bytes is cut to its first 512 plus three dots; one of exactly 512 stays whole.
std::string Shortened(const std::string& text) {
    return text.size() <= LOGGED_TEXT ? text : text.substr(0, LOGGED_TEXT) + "...";
}
}  // namespace

ConnectionManager::~ConnectionManager() = default;
// Defined here, where the included client header makes the socket's type complete.
ConnectionManager::RunState::RunState() = default;
ConnectionManager::RunState::~RunState() = default;

ConnectionManager::RunState& ConnectionManager::Run() { return engine::Runtime::Current().State<RunState>(); }

// The address is read when MakeConnection builds a client, so it must be set before
// InitConnection; an existing client keeps the one it was given.
void ConnectionManager::SetServerUrl(std::string url) { Run().serverUrl = std::move(url); }

bool ConnectionManager::IsConnected() {
    const RunState& run = Run();
    return run.socket && run.socket->IsConnected();
}

void ConnectionManager::InitConnection() {
    AppUtils::Log("ConnectionManager: InitConnection");
    // The player's record is saved through this link from now on (unless a test records saves).
    if (!User::Run().remoteSender) {
        User::Run().remoteSender = [](const User& user) { SendMessage(CSSavePlayerInfo::Of(user)); };
    }
    // Set before any connection is tried, so a message sent without one still reaches SendMessage,
    // which logs why it did not go out.
    NetworkBehaviour::Run().messageSender = &ConnectionManager::SendMessage;
    try {
        // The instance's OnDestroy closes the socket, so without an instance none is opened.
        if (!Instance()) return;
        LoadAllMessage();
        MakeConnection();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ConnectionManager: ") + e.what());
    }
}

// Meant to run once per run: a second pass would meet the names of the first and throw, and
// InitConnection would then log the error and skip MakeConnection.
void ConnectionManager::LoadAllMessage() {
    RunState& run = Run();
    for (const MessageCatalog::Entry& entry : MessageCatalog::All()) {
        const std::string& name = entry.declaration.messageName;
        AppUtils::Log("ConnectionManager: Load Message: " + name);
        if (entry.outgoing) {
            // The type must be unique as well as the name, since SendMessage looks the name up by
            // type.
            if (run.messageOutMap.count(name) || run.typeByMessageInMap.count(entry.type)) {
                throw std::logic_error("message registered twice: " + name);
            }
            run.messageOutMap.emplace(name, entry.type);
            run.typeByMessageInMap.emplace(entry.type, name);
        } else if (entry.makeIn) {
            // Incoming names have their own table, so one name may serve both directions.
            if (run.messageInMap.count(name)) throw std::logic_error("message registered twice: " + name);
            run.messageInMap.emplace(name, entry.makeIn);
        }
    }
}

void ConnectionManager::MakeConnection() {
    RunState& run = Run();
    // A socket that exists but is not connected does not stop here; it is replaced below.
    if (run.socket && run.socket->IsConnected()) return;
    // A run forced offline never gets a network, so it opens no connection (and no thread).
    if (engine::Platform::IsForceOffline()) {
        AppUtils::Log("ConnectionManager: offline, no connection");
        return;
    }
    AppUtils::Log("ConnectionManager: MakeConnection");
    engine::net::SocketIoClient::Options options;
    options.url = run.serverUrl.empty() ? Constant::SERVER_URI : run.serverUrl;
    // The server knows this installation by its token; without one it hands out a new one.
    options.auth = SessionToken::AuthPayload();
    // Taken now, so the lambda needs no lookup of the current runtime when the client calls it.
    engine::Runtime* runtime = &engine::Runtime::Current();
    // The client's thread hands every callback to the main thread.
    run.socket = std::make_unique<engine::net::SocketIoClient>(
        options, [runtime](std::function<void()> work) { runtime->dispatcher().Enqueue(std::move(work)); });
    engine::net::SocketIoClient& socket = *run.socket;
    // The socket belongs to the run, so its callbacks never outlive it.
    socket.OnConnect([&run] {
        if (run.connectedOnce) return;  // the session opens on the first connection of the run only
        // The flag lives in the run, not in the socket, so a client built later does not open the
        // session again.
        run.connectedOnce = true;
        OnConnect();
    });
    socket.OnDisconnect([](const std::string& reason) { OnDisconnect(reason); });
    socket.OnReconnecting([](int attempt) { OnReconnecting(attempt); });
    socket.OnReconnect([](int attempt) { OnReconnect(attempt); });
    // All incoming messages share this one event; the name inside the envelope tells them apart.
    socket.On("msg", [](const std::string& argument) { OnMessage(argument); });
    // Opened last, when the handlers are in place, so that no early event is missed.
    socket.Open();
}

void ConnectionManager::OnConnect() {
    AppUtils::Log("ConnectionManager: OnConnect");
    SendMessage(CSInitSession());
}

void ConnectionManager::OnDisconnect(const std::string&) { AppUtils::Log("ConnectionManager: OnDisconnect"); }
void ConnectionManager::OnReconnecting(int) { AppUtils::Log("ConnectionManager: OnReconnecting"); }
void ConnectionManager::OnReconnect(int) { AppUtils::Log("ConnectionManager: OnReconnect"); }

// Failures raised as standard exceptions end in the log, so a caller gets no sign that a message
// was not sent.
void ConnectionManager::SendMessage(const MessageOut& messageOut) {
    try {
        AppUtils::Log("ConnectionManager: SendMessage " + engine::ShortTypeName(typeid(messageOut)));
        RunState& run = Run();
        // Playing offline by choice is not a failure: there is nobody to send to.
        if (!run.socket && engine::Platform::IsForceOffline()) {
            AppUtils::Log("ConnectionManager: offline, not sent");
            return;
        }
        if (!run.socket) throw std::runtime_error("there is no connection yet");
        // typeid on the reference gives the object's real class: a CSInitSession passed as
        // MessageOut is looked up as CSInitSession.
        auto it = run.typeByMessageInMap.find(std::type_index(typeid(messageOut)));
        if (it == run.typeByMessageInMap.end()) {
            throw std::runtime_error("no message name for " + engine::ShortTypeName(typeid(messageOut)));
        }
        const MessageData envelope(it->second, messageOut);
        run.socket->Emit("msg", envelope.ToJson());
        AppUtils::Log("ConnectionManager: Send message: " + it->second + " | " + messageOut.ToJson());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ConnectionManager: Send message failed: ") + e.what());
    }
}

void ConnectionManager::OnMessage(const std::string& argument) {
    try {
        std::optional<MessageData> envelope = MessageData::Parse(argument);
        if (!envelope) throw std::runtime_error("not a message envelope");
        const auto& messageInMap = Run().messageInMap;
        auto it = messageInMap.find(envelope->name);
        // An unknown name is logged and dropped without raising an error, unlike a broken envelope
        // or body.
        if (it == messageInMap.end()) {
            AppUtils::Log("ConnectionManager: Could not find handler for message: " + Shortened(argument));
            return;
        }
        // The message is owned here and destroyed when this block ends, so receivers must not keep
        // a pointer to it.
        std::unique_ptr<MessageIn> message = it->second();
        if (envelope->body == "null" || !message->ReadJson(envelope->body)) {
            throw std::runtime_error("the body of " + envelope->name + " cannot be read");
        }
        ReceiverMessage(*message);
    } catch (const std::exception& e) {
        AppUtils::Log("ConnectionManager: Error when handler for message: " + Shortened(argument));
        engine::Log::Error(std::string("ConnectionManager: ") + e.what());
    }
}

// The token is kept first, so whatever Execute or the event sets off already finds the new one
// stored. An exception from Execute skips the event and is logged by OnMessage.
void ConnectionManager::ReceiverMessage(MessageIn& messageIn) {
    if (messageIn.log) {
        AppUtils::Log("ConnectionManager: Receiver message: " + messageIn.messageName + " | " + messageIn.ToLogText());
    }
    KeepAccessToken(messageIn);
    messageIn.Execute();
    messageIn.PushEventThis();
}

void ConnectionManager::KeepAccessToken(const MessageIn& messageIn) {
    if (!messageIn.accessToken || messageIn.accessToken->empty()) return;
    // A token equal to the stored one needs no new write and no change to the socket.
    if (SessionToken::Load() == messageIn.accessToken) return;
    // If storing fails, the socket keeps the credentials it had.
    if (!SessionToken::Store(*messageIn.accessToken)) return;
    AppUtils::Log("ConnectionManager: keeps the new access token of the server");
    // Later connections of this run present it too.
    if (const RunState& run = Run(); run.socket) run.socket->SetAuth(SessionToken::AuthPayload());
}

void ConnectionManager::OnDestroy() {
    // Marks the class as quitting first, so a later InitConnection gets no instance and cannot
    // reopen the link closed below.
    Singleton<ConnectionManager>::OnDestroy();
    AppUtils::Log("ConnectionManager: destroyed, closing the connection");
    Run().socket.reset();
}
