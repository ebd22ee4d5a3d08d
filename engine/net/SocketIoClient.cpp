/*
 * Keeps one Socket.IO session alive over a plain or TLS WebSocket. Public calls encode their input
 * and post it to a link that owns an I/O thread; the link goes from name lookup through TCP, TLS
 * and WebSocket handshakes to the namespace join, and starts over after a backoff delay when the
 * transport fails. Connection state is worked on by that thread without locks, while results
 * return through the poster to handlers held weakly. A generation number, raised whenever a
 * transport starts or ends, lets late callbacks recognise that they belong to an earlier one. Open
 * must come before anything can travel.
 */
#include "engine/net/SocketIoClient.hpp"

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/AppIdentity.hpp"
#include "engine/net/ReconnectBackoff.hpp"
#include "engine/net/SocketIoCodec.hpp"
#include "engine/net/SocketIoEndpoint.hpp"

namespace engine::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
namespace ssl = asio::ssl;
using ErrorCode = boost::system::error_code;
using PlainWebSocket = websocket::stream<beast::tcp_stream>;
using TlsWebSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// What the server accepts before it has told its own limit (its usual setting).
constexpr std::int64_t DEFAULT_MAX_PAYLOAD = 1000000;
// How long closing waits for the goodbye to reach the server.
constexpr auto CLOSE_GRACE = std::chrono::milliseconds(300);
// Upper bound for one read. The frame limit is checked after each read, so at most this much
// beyond the limit is in memory before the frame is given up.
constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t LOGGED_FRAME_CHARS = 120;

// Server text for a log line: shortened, and with control characters replaced so that it
// cannot forge lines of its own.
std::string Excerpt(std::string_view text) {
    // A text of 500 bytes becomes its first 120 bytes followed by "... (500 bytes)"; one of 120
    // bytes or fewer keeps its length and gets no suffix.
    std::string out(text.substr(0, LOGGED_FRAME_CHARS));
    for (char& c : out) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative there, compare below 0x20 and all turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    if (text.size() > LOGGED_FRAME_CHARS) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// Tells a peer that went away from other failures. The answer picks the reason text given to the
// game; reconnection goes the same way for both. A truncated TLS stream counts as a close because
// many peers drop TCP without the closing TLS message.
bool IsTransportClose(const ErrorCode& ec) {
    return ec == websocket::error::closed || ec == asio::error::eof || ec == asio::error::connection_reset ||
           ec == asio::error::broken_pipe || ec == ssl::error::stream_truncated;
}

// The TLS settings of a secure link: TLS 1.2 or newer, and a server certificate that chains
// to the system's trust store (or, for tests, to the given file) and names the host.
std::unique_ptr<ssl::context> MakeTlsContext(const std::string& caFile) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    // This makes the handshake fail on a certificate without a valid chain. The host name is not
    // known to the context; TlsHandshake adds that check for each connection.
    context->set_verify_mode(ssl::verify_peer);
    if (caFile.empty()) {
        context->set_default_verify_paths();
    } else {
        // Throws when the file cannot be loaded, which the client's constructor catches. The
        // system's store is not loaded in this case, so the file alone decides which roots count.
        context->load_verify_file(caFile);
    }
    return context;
}

}  // namespace

// Owned by the client and reached by the link through a weak pointer, so a call still waiting in
// the poster when the client goes does nothing. There is no lock: handlers are set on the game's
// thread and must be run by the poster on that same thread.
struct SocketIoClient::Handlers {
    std::function<void()> connect;
    std::function<void(const std::string&)> disconnect;
    std::function<void(int)> reconnecting;
    std::function<void(int)> reconnect;
    std::function<void(const std::string&)> error;
    std::map<std::string, std::function<void(const std::string&)>> events;
};

// What the client's front asks of a link, whichever stream it runs on.
class SocketIoClient::Impl {
public:
    virtual ~Impl() = default;
    virtual void Start() = 0;
    virtual void Shutdown() = 0;
    // The three calls below return before their work is done: they post it to the I/O thread,
    // which handles them in the order they were made.
    virtual void OpenFromMain() = 0;
    virtual void CloseFromMain() = 0;
    virtual void EmitFromMain(std::string packet) = 0;

    // Callable while the I/O thread is joining, hence the mutex. A session already joined keeps
    // the payload it was opened with; the new one goes out with the next join.
    void SetAuth(std::string json) {
        std::lock_guard lock(authMutex);
        auth = std::move(json);
    }

    // Written by the I/O thread and read from the game's thread, as is the limit below. The limit
    // stays in force after a disconnect, until the next Open packet replaces it.
    std::atomic<bool> connected{false};
    std::atomic<std::int64_t> maxPayload{DEFAULT_MAX_PAYLOAD};

protected:
    // Returns a copy, so the lock is not held while the packet is encoded.
    std::string Auth() {
        std::lock_guard lock(authMutex);
        return auth;
    }

private:
    std::mutex authMutex;
    std::string auth;  // the handshake's auth payload, sent with every namespace join
};

namespace {

// One link over a plain or a TLS WebSocket.
template <class WebSocket>
class Link : public SocketIoClient::Impl, public std::enable_shared_from_this<Link<WebSocket>> {
    // Chosen at compile time because the plain stream has neither a TLS layer nor a constructor
    // taking a context; the secure branches would not compile for it.
    static constexpr bool SECURE = std::is_same_v<WebSocket, TlsWebSocket>;
    using Handlers = SocketIoClient::Handlers;
    using Options = SocketIoClient::Options;
    using Post = SocketIoClient::Post;

public:
    Link(const Options& clientOptions, SocketIoEndpoint serverEndpoint, Post poster, std::weak_ptr<Handlers> handlerSet,
         std::unique_ptr<ssl::context> tlsContext)
        : options(clientOptions),
          endpoint(std::move(serverEndpoint)),
          post(std::move(poster)),
          handlers(std::move(handlerSet)),
          backoff(clientOptions.reconnectionDelay, clientOptions.reconnectionDelayMax,
                  clientOptions.randomizationFactor, clientOptions.random),
          tls(std::move(tlsContext)) {
        // No asynchronous work may start in this constructor: weak_from_this() stays empty until a
        // shared_ptr owns the link, and callbacks built from it would do nothing. Start and
        // OpenFromMain run later for that reason.
        lookup->ioc = &ioc;
        SetAuth(clientOptions.auth);
    }

    void Start() override {
        // The thread uses a plain `this`, so Shutdown has to join it before the link is destroyed.
        // Opening again after a close finds the thread still running and keeps it.
        if (!thread.joinable()) thread = std::thread([this] { ioc.run(); });
    }

    // Main thread. Says goodbye if it can, then stops the I/O thread; bounded by CLOSE_GRACE.
    void Shutdown() override {
        if (thread.joinable()) {
            asio::post(ioc, [weak = this->weak_from_this()] {
                if (auto self = weak.lock()) self->BeginShutdown();
            });
            // The predicate covers a goodbye that finished before the wait began as well as
            // spurious wake-ups. Without an answer from the server the wait gives up after the
            // grace time and the sockets are closed below.
            std::unique_lock lock(closeMutex);
            closeDone.wait_for(lock, CLOSE_GRACE, [this] { return closed; });
        }
        work.reset();
        // Makes run() return even with operations pending; resetting the work guard alone would
        // wait for reads and timers to end.
        ioc.stop();
        if (thread.joinable()) thread.join();
        // The I/O thread is gone: close what is left and let the cancelled operations finish,
        // so none of them is still pending when the members go.
        stopping = true;
        CloseSocket(ws);
        CloseSocket(leaving);
        {
            // A lookup thread holds this mutex while it checks the pointer and posts. After this
            // block it has either posted already or will find null and leave, so it cannot reach a
            // destroyed io_context.
            std::lock_guard lock(lookup->mutex);
            lookup->ioc = nullptr;
        }
        connectTimer.cancel();
        pingTimer.cancel();
        reconnectTimer.cancel();
        // A stopped context runs nothing until it is restarted. The poll then completes the
        // cancelled operations on this thread, and their callbacks return early because of the
        // error or the stopping flag.
        ioc.restart();
        ioc.poll();
    }

    void OpenFromMain() override {
        asio::post(ioc, [weak = this->weak_from_this()] {
            auto self = weak.lock();
            // Idle also covers the wait between two attempts. Open then cuts the wait short and
            // begins with a fresh backoff, whereas during an attempt or a live session it changes
            // nothing.
            if (!self || self->stopping || self->state != State::Idle) return;
            self->skipReconnect = false;
            self->reconnecting = false;
            self->backoff.Reset();
            self->reconnectTimer.cancel();
            self->Connect();
        });
    }

    void CloseFromMain() override {
        asio::post(ioc, [weak = this->weak_from_this()] {
            if (auto self = weak.lock()) self->Leave();
        });
    }

    void EmitFromMain(std::string packet) override {
        asio::post(ioc, [weak = this->weak_from_this(), packet = std::move(packet)]() mutable {
            auto self = weak.lock();
            if (!self || self->stopping) return;
            // The choice is made here rather than in Emit because the state belongs to this
            // thread. Packets keep the order of the Emit calls whether they are written or
            // buffered.
            if (self->state == State::Connected) {
                self->Write(std::move(packet), true);
            } else {
                self->Buffer(std::move(packet));
            }
        });
    }

private:
    enum class State { Idle, Connecting, Handshaking, Joining, Connected };

    struct Outgoing {
        std::shared_ptr<const std::string> text;
        // True for the game's events, which outlive a lost transport. Joins and pongs concern one
        // transport and are dropped with it.
        bool event = false;
    };

    // --- hand-over to the main thread ------------------------------------------------------

    void Deliver(std::function<void(Handlers&)> call) {
        post([weak = handlers, call = std::move(call)] {
            if (auto set = weak.lock()) call(*set);
        });
    }

    void DeliverConnect() {
        Deliver([](Handlers& h) {
            // Calls a copy, so a handler may replace itself while it runs without destroying the
            // function being executed. The other deliveries do the same.
            if (auto fn = h.connect) fn();
        });
    }

    void DeliverDisconnect(const std::string& reason) {
        Deliver([reason](Handlers& h) {
            if (auto fn = h.disconnect) fn(reason);
        });
    }

    void DeliverError(const std::string& message) {
        Deliver([message](Handlers& h) {
            if (auto fn = h.error) fn(message);
        });
    }

    // --- connecting ------------------------------------------------------------------------

    void Connect() {
        // Callbacks of this attempt carry the number and return when it no longer matches.
        // Cancelling alone is not enough, since a completed operation may already have its
        // callback queued.
        const unsigned gen = ++generation;
        state = State::Connecting;
        if constexpr (SECURE) {
            // Each attempt gets a new stream, because a TLS stream that has been used cannot begin
            // another session.
            ws = std::make_shared<WebSocket>(ioc, *tls);
        } else {
            ws = std::make_shared<WebSocket>(ioc);
        }
        // The last connection may have ended in the middle of a frame; its remains must not be
        // joined to the first frame of this one.
        readBuffer.clear();
        frame.clear();
        frameBytes = 0;
        frameTooLarge = false;
        Log::Debug("SocketIoClient: connecting to " + endpoint.HostHeader() + endpoint.Target());

        // One deadline spans the whole way from the name lookup to the namespace join. OnJoined
        // cancels it on success and Detach on failure.
        connectTimer.expires_after(options.connectTimeout);
        connectTimer.async_wait([weak = this->weak_from_this(), gen](const ErrorCode& ec) {
            auto self = weak.lock();
            if (!self || ec || self->stopping || gen != self->generation) return;
            self->ConnectFailed("timeout");
        });

        ErrorCode addressError;
        const auto address = asio::ip::make_address(endpoint.host, addressError);
        if (!addressError) {
            // A numeric address goes straight to TCP, with no lookup thread.
            ConnectTcp(gen, {tcp::endpoint(address, endpoint.port)});
            return;
        }
        Resolve(gen);
    }

    // Name lookups can hang for a long time on a bad network. Each runs on a detached thread
    // of its own and posts its result back only while the client still exists, so closing
    // never waits for one.
    void Resolve(unsigned gen) {
        // The thread can outlive the link, so it takes copies of host and port, shares ownership
        // of the lookup record and refers to the link weakly.
        std::thread([lookup = lookup, weak = this->weak_from_this(), gen, host = endpoint.host,
                     port = std::to_string(endpoint.port)] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            // Without a socket type getaddrinfo would list each address once per type, and the
            // same address would be tried several times.
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
            std::vector<tcp::endpoint> endpoints;
            for (addrinfo* a = found; a; a = a->ai_next) {
                if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
                tcp::endpoint e;
                // The raw address is copied over the endpoint's own storage, so its length is
                // checked against the capacity first; resize then records the length that was
                // copied.
                if (a->ai_addrlen > e.capacity()) continue;
                std::memcpy(e.data(), a->ai_addr, a->ai_addrlen);
                e.resize(a->ai_addrlen);
                endpoints.push_back(e);
            }
            if (found) freeaddrinfo(found);
            const std::string error = rc != 0 ? gai_strerror(rc) : endpoints.empty() ? "no address" : "";
            std::lock_guard lock(lookup->mutex);
            if (!lookup->ioc) return;
            asio::post(*lookup->ioc, [weak, gen, endpoints = std::move(endpoints), error] {
                auto self = weak.lock();
                // A lookup that ends after the connect timeout lands here with an old generation
                // and is ignored, even if another attempt is already under way.
                if (!self || self->stopping || gen != self->generation) return;
                if (!error.empty()) return self->ConnectFailed("cannot resolve the server: " + error);
                self->ConnectTcp(gen, endpoints);
            });
        }).detach();
    }

    void ConnectTcp(unsigned gen, std::vector<tcp::endpoint> endpoints) {
        // The callback holds this reference so that the stream exists until the operation
        // completes, even after TearDown has let go of `ws`. The later handshakes, reads and
        // writes rely on the same pattern.
        auto stream = ws;
        beast::get_lowest_layer(*stream).async_connect(
            endpoints, [weak = this->weak_from_this(), gen, stream](const ErrorCode& ec, const tcp::endpoint&) {
                auto self = weak.lock();
                if (!self || self->stopping || gen != self->generation) return;
                if (ec) return self->ConnectFailed("cannot reach the server: " + ec.message());
                if constexpr (SECURE) {
                    self->TlsHandshake(gen);
                } else {
                    self->Handshake(gen);
                }
            });
    }

    // The server's certificate must chain to a trusted root and name the host of the address.
    void TlsHandshake(unsigned gen) {
        auto stream = ws;
        auto& tlsStream = stream->next_layer();
        ErrorCode addressError;
        asio::ip::make_address(endpoint.host, addressError);
        // Server name indication, for servers that hold certificates of several names.
        if (addressError && !SSL_set_tlsext_host_name(tlsStream.native_handle(), endpoint.host.c_str())) {
            return ConnectFailed("TLS set-up failed: the host name cannot be sent");
        }
        tlsStream.set_verify_callback(ssl::host_name_verification(endpoint.host));
        tlsStream.async_handshake(ssl::stream_base::client, [weak = this->weak_from_this(), gen, stream](const ErrorCode& ec) {
            auto self = weak.lock();
            if (!self || self->stopping || gen != self->generation) return;
            if (ec) return self->ConnectFailed("TLS handshake failed: " + ec.message());
            self->Handshake(gen);
        });
    }

    void Handshake(unsigned gen) {
        auto stream = ws;
        // Turns off the delay that gathers small segments, so short events and pongs leave at
        // once.
        beast::get_lowest_layer(*stream).socket().set_option(tcp::no_delay(true));
        // The size limit is applied frame by frame while reading, so that an oversized frame can
        // be skipped without losing the connection.
        stream->read_message_max(0);
        stream->set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, AppIdentity::Get().name);
        }));
        stream->async_handshake(endpoint.HostHeader(), endpoint.Target(),
                                [weak = this->weak_from_this(), gen, stream](const ErrorCode& ec) {
                                    auto self = weak.lock();
                                    if (!self || self->stopping || gen != self->generation) return;
                                    if (ec) return self->ConnectFailed("WebSocket handshake failed: " + ec.message());
                                    // The WebSocket is up, but the server speaks first: no join is
                                    // sent until its Open packet arrives in OnFrame. The connect
                                    // timer keeps running meanwhile.
                                    self->state = State::Handshaking;
                                    self->Read(gen);
                                });
    }

    void ConnectFailed(const std::string& why) {
        // While the server stays away every attempt fails; only the first says so loudly.
        const std::string line = "SocketIoClient: connection to " + endpoint.HostHeader() + " failed: " + why;
        if (reconnecting) {
            Log::Debug(line);
        } else {
            Log::Warning(line);
        }
        // Tearing down comes before scheduling because the reconnect callback acts in the Idle
        // state alone, which Detach sets. The error handler hears of each failed attempt,
        // including those logged quietly.
        TearDown();
        DeliverError(why);
        if (options.reconnection && !skipReconnect) ScheduleReconnect();
    }

    void ScheduleReconnect() {
        const auto delay = backoff.Next();
        // Read after Next(), which counts the attempt, so the first retry is number 1. With a base
        // of 1000 ms, a factor of 0.5 and a random value of 0.25, the first delay is 1000 - 125 =
        // 875 ms and the second 2000 - 250 = 1750 ms, as long as the maximum is not lower.
        const int attempt = backoff.Attempts();
        reconnecting = true;
        Log::Debug("SocketIoClient: reconnection attempt " + std::to_string(attempt) + " in " +
                   std::to_string(delay.count()) + " ms");
        reconnectTimer.expires_after(delay);
        reconnectTimer.async_wait([weak = this->weak_from_this(), attempt](const ErrorCode& ec) {
            auto self = weak.lock();
            // Cancelling cannot recall a timer that has already expired. Its callback then arrives
            // without an error, and the state and skipReconnect checks keep it from opening a
            // second connection or undoing a close.
            if (!self || ec || self->stopping || self->state != State::Idle || self->skipReconnect) return;
            self->Deliver([attempt](Handlers& h) {
                if (auto fn = h.reconnecting) fn(attempt);
            });
            self->Connect();
        });
    }

    // --- reading ---------------------------------------------------------------------------

    void Read(unsigned gen) {
        auto stream = ws;
        // May deliver just part of a message. One read is outstanding at a time, and OnRead starts
        // the next.
        stream->async_read_some(readBuffer, READ_CHUNK,
                                [weak = this->weak_from_this(), gen, stream](const ErrorCode& ec, std::size_t) {
                                    auto self = weak.lock();
                                    if (!self || self->stopping || gen != self->generation) return;
                                    self->OnRead(gen, ec);
                                });
    }

    void OnRead(unsigned gen, const ErrorCode& ec) {
        if (ec) {
            LoseConnection(IsTransportClose(ec) ? "transport close" : "transport error", ec.message());
            return;
        }
        // The buffer is emptied after each read, so its size is what this read brought. With a
        // limit of 100000 and full chunks of 65536, the first is kept and the second raises the
        // count to 131072: the gathered text is freed, and the rest of the frame is counted but
        // not stored.
        frameBytes += readBuffer.size();
        if (!frameTooLarge && frameBytes > options.maxIncomingFrame) {
            frameTooLarge = true;
            frame.clear();
            frame.shrink_to_fit();
        }
        if (!frameTooLarge) frame += beast::buffers_to_string(readBuffer.data());
        readBuffer.consume(readBuffer.size());
        if (ws->is_message_done()) {
            if (frameTooLarge) {
                Log::Warning("SocketIoClient: dropped a frame of " + std::to_string(frameBytes) +
                             " bytes from the server: larger than the limit of " +
                             std::to_string(options.maxIncomingFrame) + " bytes");
            } else if (!ws->got_text()) {
                Log::Warning("SocketIoClient: dropped a binary frame from the server; the game uses text only");
            } else {
                OnFrame(frame);
            }
            frame.clear();
            frameBytes = 0;
            frameTooLarge = false;
        }
        // OnFrame may have ended this transport, which leaves `ws` null; reading on would use it.
        // The generation shows whether that happened.
        if (gen == generation && !stopping) Read(gen);
    }

    void OnFrame(const std::string& text) {
        auto packet = SocketIoCodec::Decode(text);
        using Kind = SocketIoCodec::Kind;
        switch (packet.kind) {
            case Kind::Invalid:
                Log::Warning("SocketIoClient: dropped a malformed frame from the server (" + packet.error +
                             "): " + Excerpt(text));
                return;
            case Kind::Open:
                if (state != State::Handshaking) return Unexpected(text);
                // The longest silence allowed between pings: an interval of 25000 and a timeout of
                // 20000 give 45000 ms.
                pingDeadline = std::chrono::milliseconds(packet.pingInterval + packet.pingTimeout);
                // A server that names no limit (before Socket.IO 4.5) has none the client must keep.
                maxPayload = packet.maxPayload > 0 ? packet.maxPayload : std::numeric_limits<std::int64_t>::max();
                ArmPingDeadline();
                state = State::Joining;
                Write(std::make_shared<const std::string>(SocketIoCodec::EncodeConnect(Auth())), false);
                return;
            case Kind::Ping:
                // Before the Open packet this connection has no ping deadline of its own to arm.
                if (state == State::Handshaking) return Unexpected(text);
                ArmPingDeadline();
                Write(std::make_shared<const std::string>(SocketIoCodec::EncodePong(packet.data)), false);
                return;
            case Kind::Connect:
                if (state != State::Joining) return Unexpected(text);
                OnJoined(packet.sid);
                return;
            case Kind::Disconnect:
                Log::Info("SocketIoClient: the server closed the session");
                // Set before LoseConnection, which consults it when deciding whether to retry. It
                // stays set until the game calls Open again; the refusal below works the same way.
                skipReconnect = true;
                LoseConnection("io server disconnect", "");
                return;
            case Kind::ConnectError:
                Log::Warning("SocketIoClient: the server refused the connection: " + Excerpt(packet.message));
                skipReconnect = true;
                ConnectFailed(Excerpt(packet.message));
                return;
            case Kind::Event:
                if (state != State::Connected) return Unexpected(text);
                DeliverEvent(std::move(packet));
                return;
            case Kind::Close:
                LoseConnection("transport close", "the server closed the transport");
                return;
            case Kind::Pong:
            case Kind::Noop:
                return;
        }
    }

    void Unexpected(const std::string& text) {
        Log::Warning("SocketIoClient: dropped a frame the server sent out of turn: " + Excerpt(text));
    }

    void DeliverEvent(SocketIoCodec::Packet packet) {
        // Handlers receive the first argument alone; an event without arguments gives them an
        // empty string.
        std::string argument = packet.args.empty() ? std::string() : SocketIoCodec::ArgumentText(packet.args.front());
        Deliver([name = std::move(packet.eventName), argument = std::move(argument)](Handlers& h) {
            // The lookup happens on the game's thread, so the map needs no lock and a handler
            // registered before the call runs is still found.
            auto it = h.events.find(name);
            if (it == h.events.end()) {
                Log::Debug("SocketIoClient: no handler for event '" + name + "'");
                return;
            }
            auto fn = it->second;
            if (fn) fn(argument);
        });
    }

    void OnJoined(const std::string& sid) {
        connectTimer.cancel();
        state = State::Connected;
        connected = true;
        Log::Info("SocketIoClient: connected to " + endpoint.HostHeader() + " (sid " + Excerpt(sid) + ")");
        if (reconnecting) {
            // The count has to be taken before backoff.Reset() clears it. After a reconnection the
            // game hears `reconnect` first and `connect` second.
            const int attempt = backoff.Attempts();
            reconnecting = false;
            Deliver([attempt](Handlers& h) {
                if (auto fn = h.reconnect) fn(attempt);
            });
        }
        backoff.Reset();
        DeliverConnect();
        // Events posted by Emit wait behind this running callback, so what was buffered while
        // offline goes out ahead of them, in its old order.
        while (!sendBuffer.empty()) {
            Write(std::move(sendBuffer.front()), true);
            sendBuffer.pop_front();
        }
    }

    void ArmPingDeadline() {
        const unsigned gen = generation;
        // Setting a new expiry cancels the previous wait, whose callback then sees an error and
        // returns. Each ping thus moves the deadline forward.
        pingTimer.expires_after(pingDeadline);
        pingTimer.async_wait([weak = this->weak_from_this(), gen](const ErrorCode& ec) {
            auto self = weak.lock();
            if (!self || ec || self->stopping || gen != self->generation) return;
            self->LoseConnection("ping timeout", "no heartbeat from the server");
        });
    }

    // --- writing ---------------------------------------------------------------------------

    void Buffer(std::string packet) {
        if (sendBuffer.size() >= SocketIoClient::MAX_BUFFERED_EVENTS) {
            Log::Warning("SocketIoClient: more than " + std::to_string(SocketIoClient::MAX_BUFFERED_EVENTS) +
                         " events wait for the server; dropped the oldest");
            // When full, the buffer gives up its oldest event so that the newest is kept.
            sendBuffer.pop_front();
        }
        sendBuffer.push_back(std::make_shared<const std::string>(std::move(packet)));
    }

    void Write(std::string packet, bool event) { Write(std::make_shared<const std::string>(std::move(packet)), event); }

    void Write(std::shared_ptr<const std::string> text, bool event) {
        // Beast allows one write at a time on a stream, so further packets wait here. `writing` is
        // false exactly when the queue is empty.
        writeQueue.push_back({std::move(text), event});
        if (!writing) WriteNext();
    }

    void WriteNext() {
        writing = true;
        auto stream = ws;
        auto text = writeQueue.front().text;
        const unsigned gen = generation;
        stream->text(true);
        // asio::buffer refers to the text without copying it; capturing `text` keeps the bytes
        // valid even if Detach empties the queue during the write.
        stream->async_write(asio::buffer(*text), [weak = this->weak_from_this(), gen, stream, text](const ErrorCode& ec,
                                                                                               std::size_t) {
            auto self = weak.lock();
            // After a change of generation the queue was cleared and may hold packets of another
            // connection, so nothing may be popped.
            if (!self || self->stopping || gen != self->generation) return;
            if (ec) return self->LoseConnection(IsTransportClose(ec) ? "transport close" : "transport error", ec.message());
            self->writeQueue.pop_front();
            if (self->writeQueue.empty()) {
                self->writing = false;
            } else {
                self->WriteNext();
            }
        });
    }

    // --- losing and leaving ----------------------------------------------------------------

    void LoseConnection(const std::string& reason, const std::string& detail) {
        // Before the join the game has not been told of a connection, so the loss is reported as
        // an error and not as a disconnect. When both the read and the write fail, the first
        // callback raises the generation and the second is ignored, which leaves one report.
        if (state != State::Connected) return ConnectFailed(detail.empty() ? reason : detail);
        Log::Warning("SocketIoClient: connection lost: " + reason + (detail.empty() ? "" : " (" + detail + ")"));
        TearDown();
        DeliverDisconnect(reason);
        if (options.reconnection && !skipReconnect) ScheduleReconnect();
    }

    // Ends the current transport. Events that were queued but not yet handed to the socket go
    // back to the front of the send buffer for the next connection.
    void TearDown() { CloseSocket(Detach()); }

    // Resets the link to Idle and hands the stream to the caller, who must close it or say goodbye
    // on it. Raising the generation first silences the callbacks still pending on it.
    std::shared_ptr<WebSocket> Detach() {
        ++generation;
        connectTimer.cancel();
        pingTimer.cancel();
        if (!writeQueue.empty()) {
            if (writing) writeQueue.pop_front();  // already on its way; the socket took it or lost it
            // Walking backwards while pushing to the front keeps the order. With A being written
            // and B, a pong and C behind it, A is dropped so that it is not sent twice, the pong
            // is skipped, and the send buffer starts with B, C.
            for (auto it = writeQueue.rbegin(); it != writeQueue.rend(); ++it) {
                if (it->event) sendBuffer.push_front(it->text);
            }
        }
        writeQueue.clear();
        writing = false;
        state = State::Idle;
        connected = false;
        return std::exchange(ws, nullptr);
    }

    static void CloseSocket(const std::shared_ptr<WebSocket>& stream) {
        if (!stream) return;
        ErrorCode ignored;
        auto& socket = beast::get_lowest_layer(*stream).socket();
        // Makes a second close harmless, which matters because a leaving stream can be closed by
        // its own callbacks and by Shutdown. Closing ends pending operations with an error.
        if (!socket.is_open()) return;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    // Game's own close: say goodbye when the session is up, never reconnect.
    void Leave() {
        if (stopping) return;
        skipReconnect = true;
        reconnecting = false;
        reconnectTimer.cancel();
        // Remembered here because Detach resets the state. The game is told of a disconnect when
        // it had a session, without waiting for the goodbye to finish.
        const bool wasConnected = state == State::Connected;
        // A goodbye needs the stream free of other writes; with one still running the transport is
        // closed at once.
        if (wasConnected && !writing) {
            SayGoodbye({});
        } else {
            TearDown();
        }
        if (wasConnected) DeliverDisconnect("io client disconnect");
    }

    void BeginShutdown() {
        if (stopping) return;
        skipReconnect = true;
        reconnectTimer.cancel();
        if (state == State::Connected && !writing) {
            SayGoodbye([weak = this->weak_from_this()] {
                if (auto self = weak.lock()) self->MarkClosed();
            });
        } else {
            TearDown();
            MarkClosed();
        }
        // From here on callbacks that check the flag return early. Those of SayGoodbye do not
        // check it, so the goodbye can still complete.
        stopping = true;
    }

    // Sends the Socket.IO disconnect and a WebSocket close on the current stream, which the
    // client has already let go of; the stream ends when the server has answered.
    void SayGoodbye(std::function<void()> done) {
        auto stream = Detach();
        CloseSocket(leaving);
        // Kept so that Shutdown, or the next goodbye, can close the stream if the server never
        // answers. The callbacks hold the stream and not the link.
        leaving = stream;
        auto text = std::make_shared<const std::string>(SocketIoCodec::EncodeDisconnect());
        stream->async_write(asio::buffer(*text), [stream, text, done](const ErrorCode& ec, std::size_t) {
            if (ec) {
                CloseSocket(stream);
                if (done) done();
                return;
            }
            stream->async_close(websocket::close_code::normal, [stream, done](const ErrorCode&) {
                CloseSocket(stream);
                if (done) done();
            });
        });
    }

    void MarkClosed() {
        // Changing the flag under the mutex prevents a lost wake-up between the waiter's check and
        // its sleep.
        std::lock_guard lock(closeMutex);
        closed = true;
        closeDone.notify_all();
    }

    // Declared first: everything below uses it and must go before it.
    asio::io_context ioc;
    // Keeps run() from returning while nothing is pending, as between Start and the first Open or
    // after a close.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(ioc);
    std::thread thread;

    Options options;
    SocketIoEndpoint endpoint;
    Post post;
    std::weak_ptr<Handlers> handlers;
    ReconnectBackoff backoff;
    std::unique_ptr<ssl::context> tls;  // secure links only

    // Where name lookups deliver; emptied when the client goes.
    struct Lookup {
        std::mutex mutex;
        asio::io_context* ioc = nullptr;
    };
    std::shared_ptr<Lookup> lookup = std::make_shared<Lookup>();
    asio::steady_timer connectTimer{ioc};
    asio::steady_timer pingTimer{ioc};
    asio::steady_timer reconnectTimer{ioc};
    std::shared_ptr<WebSocket> ws;
    std::shared_ptr<WebSocket> leaving;  // a stream that is saying goodbye
    beast::flat_buffer readBuffer;
    std::string frame;
    std::size_t frameBytes = 0;
    bool frameTooLarge = false;

    std::deque<Outgoing> writeQueue;
    bool writing = false;
    // Events waiting for a joined session. They survive failed attempts and a Close, and leave
    // once OnJoined runs.
    std::deque<std::shared_ptr<const std::string>> sendBuffer;

    State state = State::Idle;
    unsigned generation = 0;
    bool reconnecting = false;
    bool skipReconnect = false;
    // Atomic because both BeginShutdown on the I/O thread and Shutdown on the calling thread set
    // it.
    std::atomic<bool> stopping{false};
    std::chrono::milliseconds pingDeadline{0};

    std::mutex closeMutex;
    std::condition_variable closeDone;
    bool closed = false;
};

}  // namespace

// On unusable settings `impl` stays null and the object remains valid: Open and Emit return false,
// and the other calls have nothing to do. No thread or connection is started here.
SocketIoClient::SocketIoClient(Options clientOptions, Post poster)
    : options(std::move(clientOptions)), post(std::move(poster)), handlers(std::make_shared<Handlers>()) {
    SocketIoEndpoint endpoint;
    std::string error;
    if (!SocketIoEndpoint::Parse(options.url, endpoint, error)) {
        Log::Error("SocketIoClient: cannot use the server address '" + options.url + "': " + error);
        return;
    }
    if (!post) {
        Log::Error("SocketIoClient: no main-thread poster; the client stays offline");
        return;
    }
    if (!endpoint.secure) {
        impl = std::make_shared<Link<PlainWebSocket>>(options, std::move(endpoint), post, handlers, nullptr);
        return;
    }
    std::unique_ptr<ssl::context> tls;
    try {
        tls = MakeTlsContext(options.caFile);
    } catch (const std::exception& e) {
        Log::Error("SocketIoClient: cannot set up TLS for '" + options.url + "': " + e.what());
        return;
    }
    impl = std::make_shared<Link<TlsWebSocket>>(options, std::move(endpoint), post, handlers, std::move(tls));
}

SocketIoClient::~SocketIoClient() {
    // Can block for the grace time while the goodbye is sent. The handlers are still alive then,
    // but calls posted late find them gone.
    if (impl) impl->Shutdown();
}

void SocketIoClient::OnConnect(std::function<void()> handler) { handlers->connect = std::move(handler); }
void SocketIoClient::OnDisconnect(std::function<void(const std::string&)> handler) {
    handlers->disconnect = std::move(handler);
}
void SocketIoClient::OnReconnecting(std::function<void(int)> handler) { handlers->reconnecting = std::move(handler); }
void SocketIoClient::OnReconnect(std::function<void(int)> handler) { handlers->reconnect = std::move(handler); }
void SocketIoClient::OnError(std::function<void(const std::string&)> handler) { handlers->error = std::move(handler); }
void SocketIoClient::On(const std::string& event, std::function<void(const std::string&)> handler) {
    // One handler per event name: registering again replaces the earlier one.
    handlers->events[event] = std::move(handler);
}

bool SocketIoClient::Open() {
    if (!impl) {
        Log::Error("SocketIoClient: not opened; the server address or the poster is unusable");
        return false;
    }
    impl->Start();
    impl->OpenFromMain();
    // True means that the request was handed over. Whether the connection succeeds is learnt from
    // the connect and error handlers.
    return true;
}

bool SocketIoClient::Emit(const std::string& event, const std::string& argument) {
    std::string packet = SocketIoCodec::EncodeEvent(event, argument);
    // The limit applies to the encoded packet, so the event name and framing count along with the
    // argument. A false return means the event was not queued; true means it was handed to the
    // link, not that the server received it.
    const auto limit = impl ? impl->maxPayload.load() : DEFAULT_MAX_PAYLOAD;
    if (static_cast<std::int64_t>(packet.size()) > limit) {
        Log::Error("SocketIoClient: refused to send event '" + event + "' of " + std::to_string(packet.size()) +
                   " bytes: the server accepts at most " + std::to_string(limit));
        return false;
    }
    if (!impl) {
        Log::Error("SocketIoClient: event '" + event + "' dropped; the client has no usable server address");
        return false;
    }
    impl->EmitFromMain(std::move(packet));
    return true;
}

void SocketIoClient::SetAuth(std::string json) {
    options.auth = json;
    if (impl) impl->SetAuth(std::move(json));
}

void SocketIoClient::Close() {
    if (impl) impl->CloseFromMain();
}

// Can be true shortly before the connect handler runs, since the flag is set on the I/O thread and
// the handler waits for the poster.
bool SocketIoClient::IsConnected() const { return impl && impl->connected; }

}  // namespace engine::net
