/*
 * Tests the Socket.IO client against Node.js servers run as child processes on the loopback
 * interface. MakeClient wires a client's callbacks to the shared record seen, and they arrive
 * through the fixture's queue, which the tests run by calling WaitFor with a condition and a time
 * limit. The tests kill, freeze or silence the server, or have it send bad frames, and then
 * compare what the client reported with what the server wrote to its record. As that record spans
 * restarts, lost, repeated or reordered events show up in it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/net/SocketIoClient.hpp"
#include "support/TinyHttpServer.hpp"
#include "tests/net/MainQueue.hpp"
#include "tests/net/ReferenceServer.hpp"

using engine::net::SocketIoClient;
using engine::net::test::MainQueue;
using engine::net::test::ReferenceServer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Sent as a string argument, so the server's record returns it character for character and tests
// can compare it whole.
const std::string SESSION_OPENING = R"({"name":"CS_INIT_SESSION","body":{}})";

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Collects the warning lines of the client while a test runs.
class LogCapture {
public:
    // The sink is registered with a pointer to this object, so the destructor has to clear it.
    // Tests declare the capture before their client, which makes it outlive the client's last log
    // lines.
    LogCapture() { engine::Log::SetSink(&LogCapture::Sink, this); }
    ~LogCapture() { engine::Log::SetSink(nullptr, nullptr); }
    int Count(const std::string& part) {
        std::lock_guard lock(mutex);
        int n = 0;
        // Counts lines that contain the text, so two matches within one line count once.
        for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    // Static because SetSink takes a plain function and a context pointer. The level is ignored:
    // each line handed over is kept, and Count tells them apart by their text. The lock allows
    // lines to come from another thread while a test counts.
    static void Sink(engine::LogLevel, std::string_view text, void* self) {
        auto* capture = static_cast<LogCapture*>(self);
        std::lock_guard lock(capture->mutex);
        capture->lines.emplace_back(text);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Everything the client reported, stamped with the time it reached the main thread.
struct Observed {
    int connects = 0;
    std::vector<std::string> disconnects;
    // The attempt number and the time its callback ran, from which the backoff test works out the
    // delay.
    std::vector<std::pair<int, Clock::time_point>> reconnecting;
    // The attempt number at which each reconnection succeeded.
    std::vector<int> reconnects;
    std::vector<std::string> errors;
    std::vector<std::string> messages;
    Clock::time_point lastDisconnect;
    // Set once a callback runs on a thread other than the queue's, and not cleared again.
    bool offMainThread = false;
};

class SocketIoClientTest : public ::testing::Test {
protected:
    // Without the server a test is skipped or failed here, before its body runs.
    void SetUp() override { ReferenceServer::UsableInTest(); }

    // All clients of a test report into the same seen, so a test with two of them has to keep
    // their results apart. The url argument replaces whatever the options hold.
    std::unique_ptr<SocketIoClient> MakeClient(const std::string& url, SocketIoClient::Options options = {}) {
        options.url = url;
        auto client = std::make_unique<SocketIoClient>(options, queue.Poster());
        auto mainOnly = [this] {
            if (std::this_thread::get_id() != queue.Thread()) seen.offMainThread = true;
        };
        // A test that sets OnConnect again replaces this handler, so its own one has to count
        // seen.connects itself.
        client->OnConnect([this, mainOnly] {
            mainOnly();
            ++seen.connects;
        });
        client->OnDisconnect([this, mainOnly](const std::string& reason) {
            mainOnly();
            seen.disconnects.push_back(reason);
            seen.lastDisconnect = Clock::now();
        });
        client->OnReconnecting([this, mainOnly](int attempt) {
            mainOnly();
            seen.reconnecting.emplace_back(attempt, Clock::now());
        });
        client->OnReconnect([this, mainOnly](int attempt) {
            mainOnly();
            seen.reconnects.push_back(attempt);
        });
        client->OnError([this, mainOnly](const std::string& message) {
            mainOnly();
            seen.errors.push_back(message);
        });
        client->On("msg", [this, mainOnly](const std::string& text) {
            mainOnly();
            seen.messages.push_back(text);
        });
        return client;
    }

    // Returns false when the time runs out first. Callbacks reach seen while the queue is run
    // here, so a test that only slept would see no change.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5000ms) {
        return queue.RunUntil(done, timeout);
    }

    MainQueue queue;  // declared first: it outlives every client of the test
    Observed seen;
    // GoogleTest builds a new fixture for each test, so each one starts with its own folder,
    // database and empty record.
    ReferenceServer server;
};

TEST_F(SocketIoClientTest, FirstConnectionSendsExactlyOneSessionOpeningAndGetsTheAnswer) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    client->OnConnect([&] {
        ++seen.connects;
        // Tied to the first connection, so the single entry expected in the server's record below
        // is this one.
        if (seen.connects == 1) client->Emit("msg", SESSION_OPENING);
    });
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return !seen.messages.empty(); })) << "no answer to the session opening";
    EXPECT_TRUE(client->IsConnected());
    // Only the start of the answer is compared, up to the status 0. The rest may vary.
    EXPECT_EQ(seen.messages[0].rfind(R"({"name":"SC_INIT_SESSION","body":{"status":0,)", 0), 0u) << seen.messages[0];
    EXPECT_EQ(server.ReceivedArguments(), std::vector<std::string>{SESSION_OPENING});
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_FALSE(seen.offMainThread);
}

TEST_F(SocketIoClientTest, ConnectsByHostNameWithAnExplicitPath) {
    ASSERT_TRUE(server.Start());
    // A host name has to be resolved first, unlike the numeric address that Url() gives.
    auto client = MakeClient("ws://localhost:" + std::to_string(server.Port()) + "/socket.io/");
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; })) << (seen.errors.empty() ? "" : seen.errors[0]);
    // The first client has connected without an error, so the first entry in seen.errors comes
    // from this one.
    auto wrongPath = MakeClient("ws://localhost:" + std::to_string(server.Port()) + "/elsewhere/");
    ASSERT_TRUE(wrongPath->Open());
    ASSERT_TRUE(WaitFor([&] { return !seen.errors.empty(); }));
    EXPECT_NE(seen.errors[0].find("WebSocket handshake failed"), std::string::npos) << seen.errors[0];
}

TEST_F(SocketIoClientTest, ReconnectsAfterEachServerRestartWithinTheBackoffAndLosesNothing) {
    ASSERT_TRUE(server.Start());
    const int port = server.Port();
    auto client = MakeClient(server.Url());
    client->Emit("msg", "before open");  // waits for the first connection
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));

    // Grows by two each round and is not reset, as the server's record covers all runs: 1 entry
    // before the first kill, 3 before the second, 5 before the third and 7 at the end.
    std::vector<std::string> expected = {"before open"};
    auto longestEmit = 0ms;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // What went out on the connection has reached the server before it dies.
        ASSERT_TRUE(WaitFor([&] { return server.ReceivedArguments().size() == expected.size(); }));
        server.Kill();
        ASSERT_TRUE(WaitFor([&] { return seen.disconnects.size() == static_cast<std::size_t>(round + 1); }));
        EXPECT_EQ(seen.disconnects.back(), "transport close");
        EXPECT_FALSE(client->IsConnected());
        // The server is down, so these two events have to be accepted and kept until the next
        // connection.
        for (int i = 0; i < 2; ++i) {
            const auto text = "save " + std::to_string(round) + "." + std::to_string(i);
            const auto start = Clock::now();
            EXPECT_TRUE(client->Emit("msg", text));
            longestEmit = std::max(longestEmit, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start));
            expected.push_back(text);
        }
        // Serves as the index of this round's first attempt, since earlier rounds have left their
        // entries in the list.
        const auto reconnectingBefore = seen.reconnecting.size();
        // The same port again, because the client keeps trying the address it was given.
        ASSERT_TRUE(server.Start(port));
        // One connection from the start plus one per round, so round 0 waits for the second.
        ASSERT_TRUE(WaitFor([&] { return seen.connects == round + 2; }, 8000ms));
        // The first attempt comes after 1 s spread by half either way; the server was back by then.
        ASSERT_GT(seen.reconnecting.size(), reconnectingBefore);
        const auto& first = seen.reconnecting[reconnectingBefore];
        EXPECT_EQ(first.first, 1) << "the attempt count starts again after a success";
        const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(first.second - seen.lastDisconnect);
        // The delay can be 500 to 1500 ms. The 50 ms below and 250 ms above allow for timer error
        // and for the time until the queue runs the callback.
        EXPECT_GE(delay.count(), 450);
        EXPECT_LE(delay.count(), 1500 + 250);
        ASSERT_FALSE(seen.reconnects.empty());
        // The reported number equals the attempts made in this round: 1 if the first succeeded, 2
        // if it took another.
        EXPECT_EQ(seen.reconnects.back(), static_cast<int>(seen.reconnecting.size() - reconnectingBefore));
    }
    // Everything emitted while the server was away arrived once, in order.
    ASSERT_TRUE(WaitFor([&] { return server.ReceivedArguments().size() >= expected.size(); }));
    // The wait above accepts more entries than expected, so a repeated event fails this comparison
    // instead of running into the time limit.
    EXPECT_EQ(server.ReceivedArguments(), expected);
    // Emit must not block its caller while the server is away, and neither may a callback hold up
    // the main thread.
    EXPECT_LT(longestEmit, 50ms);
    EXPECT_LT(queue.LongestTask(), 50ms);
    EXPECT_FALSE(seen.offMainThread);
}

// The number an event text of the form "event N ..." carries.
int EventNumber(const std::string& text) { return std::atoi(text.c_str() + std::string("event ").size()); }

// Takes every event without refusing any (the game server drops a client that floods it).
const std::string RECORDING_PEER = "server/test/recording-peer.js";

TEST_F(SocketIoClientTest, EventsTheLostConnectionHadNotSentGoOutAgainInTheirOrder) {
    ASSERT_TRUE(server.StartPeer(RECORDING_PEER));
    const int port = server.Port();
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    // A frozen server reads nothing: once the sockets' buffers are full the later events wait in
    // the client, and the missing heartbeat ends the connection while they do.
    server.Signal(SIGSTOP);
    constexpr int WRITTEN = 64;  // of 256 KB each: more than the loopback buffers hold
    const std::string padding(256 * 1024, '.');
    // 64 events of 256 KB make 16 MB. Each carries its number in front, so the record shows which
    // ones arrived.
    for (int i = 0; i < WRITTEN; ++i) ASSERT_TRUE(client->Emit("msg", "event " + std::to_string(i) + " " + padding));
    ASSERT_TRUE(WaitFor([&] { return !seen.disconnects.empty(); }));
    // The kernel keeps the frozen process's socket open, so there is no close to notice and only
    // the heartbeat can end the connection.
    EXPECT_EQ(seen.disconnects[0], "ping timeout");
    // A stopped process still holds its port. SIGKILL ends it without waking it first, which frees
    // the port for the restart.
    server.Kill();
    constexpr int TOTAL = WRITTEN + 2;  // two more while offline, behind the ones taken back
    for (int i = WRITTEN; i < TOTAL; ++i) client->Emit("msg", "event " + std::to_string(i));
    ASSERT_TRUE(server.StartPeer(RECORDING_PEER, port));
    // Within the first few reconnection attempts (1, 2 and 4 s apart, spread by half).
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 2; }, 15000ms));
    std::vector<int> numbers;
    // The whole record is read again on each check, so the list is rebuilt. The last event, number
    // 65, arriving at the end means that nothing more is to come.
    ASSERT_TRUE(WaitFor([&] {
        numbers.clear();
        for (const auto& text : server.ReceivedArguments()) numbers.push_back(EventNumber(text));
        return !numbers.empty() && numbers.back() == TOTAL - 1;
    }, 15000ms));
    // What the lost socket had taken is gone with it; everything after that arrives once, in the
    // order it was emitted.
    std::vector<int> tail;
    // Splits off the unbroken run at the end. A record of 0 1 60 61 62 63 64 65 gives the tail 60
    // to 65 and leaves 0 1, which the first server read before it froze.
    for (int i = numbers.back(); !numbers.empty() && numbers.back() == i; --i) {
        tail.insert(tail.begin(), i);
        numbers.pop_back();
    }
    // Two of these were emitted offline, so at least three more must have come from the lost
    // connection's backlog.
    EXPECT_GE(tail.size(), 2u + 3u) << "at least three events were taken back from the lost connection";
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << "what the frozen server read came in order";
    // An event sent twice would appear both before the tail and within it, and so be no smaller
    // than the tail's first number.
    for (int n : numbers) EXPECT_LT(n, tail.front()) << "no event arrived twice or out of order";
}

TEST_F(SocketIoClientTest, AFullSendBufferGivesUpItsOldestEvents) {
    LogCapture log;
    ASSERT_TRUE(server.StartPeer(RECORDING_PEER));
    auto client = MakeClient(server.Url());
    constexpr int DROPPED = 3;
    constexpr int EMITTED = static_cast<int>(SocketIoClient::MAX_BUFFERED_EVENTS) + DROPPED;
    // Nothing can leave the buffer yet, so the last three calls push out events 0, 1 and 2.
    for (int i = 0; i < EMITTED; ++i) client->Emit("msg", "event " + std::to_string(i));  // before any connection
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return server.ReceivedArguments().size() >= SocketIoClient::MAX_BUFFERED_EVENTS; }));
    std::vector<std::string> newest;
    for (int i = DROPPED; i < EMITTED; ++i) newest.push_back("event " + std::to_string(i));
    // The record starts at "event 3" and holds exactly MAX_BUFFERED_EVENTS entries, in the order
    // they were emitted.
    EXPECT_EQ(server.ReceivedArguments(), newest);
    // One log line is expected for each event given up.
    EXPECT_EQ(log.Count("dropped the oldest"), DROPPED);
}

TEST_F(SocketIoClientTest, NoticesASilentServerWithinTheHeartbeatDeadlineAndReconnects) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    const auto silent = Clock::now();
    // Unlike SIGSTOP in the test above, this leaves the process running, so it can still accept
    // the reconnection awaited at the end.
    server.Signal(SIGUSR1);
    // Sending does not count as a sign of life; only the server's heartbeat does.
    while (seen.disconnects.empty() && MsSince(silent) < 3000) {
        client->Emit("msg", "still here?");
        WaitFor([&] { return !seen.disconnects.empty(); }, 50ms);
    }
    ASSERT_EQ(seen.disconnects.size(), 1u);
    EXPECT_EQ(seen.disconnects[0], "ping timeout");
    const auto noticed = std::chrono::duration_cast<std::chrono::milliseconds>(seen.lastDisconnect - silent).count();
    const int deadline = server.pingInterval + server.pingTimeout;
    // With 300 ms between pings and 200 ms of grace, the deadline falls 500 ms after the last
    // ping. Silence that begins just after a ping is noticed after 500 ms, and silence just before
    // the next one was due after 200 ms. Tolerance widens this to 150 to 650 ms.
    EXPECT_GE(noticed, server.pingTimeout - 50);
    EXPECT_LE(noticed, deadline + 150);
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 2; }));
    EXPECT_EQ(seen.reconnects, std::vector<int>{1});
}

TEST_F(SocketIoClientTest, DropsMalformedAndOversizedFramesAndStaysUsable) {
    LogCapture log;
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    // Four frames to drop: JSON that is cut short, an object in place of the argument array, a
    // packet type the protocol does not have, and an event for a namespace the client never
    // joined.
    server.Command(R"({"cmd":"raw","data":"2[\"msg\",\"cut"})");
    server.Command(R"({"cmd":"raw","data":"2{\"msg\":1}"})");
    server.Command(R"({"cmd":"raw","data":"9"})");
    server.Command(R"({"cmd":"raw","data":"2/elsewhere,[\"msg\",\"x\"]"})");
    server.Command(R"({"cmd":"big","bytes":2000000})");
    // Sent last on the same connection, so once it arrives the client has dealt with the frames
    // before it and the counts below are final.
    server.Command(R"({"cmd":"emit","event":"msg","arg":"after the noise"})");
    ASSERT_TRUE(WaitFor([&] { return !seen.messages.empty(); }));
    EXPECT_EQ(seen.messages, std::vector<std::string>{"after the noise"});
    EXPECT_EQ(log.Count("dropped a malformed frame"), 4);
    // Only the leading digits are matched, as framing can add some bytes to the 2000000 of the
    // payload.
    EXPECT_EQ(log.Count("dropped a frame of 2000"), 1);
    EXPECT_TRUE(seen.disconnects.empty());

    // Nor does the client send more than the server takes; what fits still goes through.
    EXPECT_FALSE(client->Emit("msg", std::string(2000000, 'y')));
    EXPECT_EQ(log.Count("refused to send event 'msg'"), 1);
    client->Emit("msg", SESSION_OPENING);
    ASSERT_TRUE(WaitFor([&] { return seen.messages.size() == 2; }));
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(server.ReceivedArguments(), std::vector<std::string>{SESSION_OPENING});
}

TEST_F(SocketIoClientTest, DoesNotReconnectAfterTheServerEndsTheSessionOrRefusesIt) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    server.Command(R"({"cmd":"disconnect"})");
    ASSERT_TRUE(WaitFor([&] { return !seen.disconnects.empty(); }));
    EXPECT_EQ(seen.disconnects[0], "io server disconnect");
    // Longer than the first reconnection delay can be.
    WaitFor([&] { return !seen.reconnecting.empty(); }, 1700ms);
    EXPECT_TRUE(seen.reconnecting.empty());
    EXPECT_EQ(server.Connections(), 1);

    // Makes the server turn away the next connection with a message of its own, which the client
    // has to pass on as the error.
    server.Command(R"({"cmd":"refuse"})");
    auto refused = MakeClient(server.Url());
    ASSERT_TRUE(refused->Open());
    ASSERT_TRUE(WaitFor([&] { return !seen.errors.empty(); }));
    EXPECT_EQ(seen.errors[0], "connections refused for the test");
    WaitFor([&] { return !seen.reconnecting.empty(); }, 1700ms);
    EXPECT_TRUE(seen.reconnecting.empty());
    // Still the first client's connection: the refused one must not report a connect.
    EXPECT_EQ(seen.connects, 1);
}

TEST_F(SocketIoClientTest, ClosingSaysGoodbyeAndOpeningAgainConnects) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    client->Close();
    // Waits for both sides, as the server is another process and may write its record later than
    // the client reports the end.
    ASSERT_TRUE(WaitFor([&] { return !seen.disconnects.empty() && !server.DisconnectReasons().empty(); }));
    EXPECT_EQ(seen.disconnects, std::vector<std::string>{"io client disconnect"});
    // Socket.IO gives this reason when the client sends a disconnect packet. A socket that was
    // merely dropped would show up as a transport close.
    EXPECT_EQ(server.DisconnectReasons(), std::vector<std::string>{"client namespace disconnect"});
    EXPECT_FALSE(client->IsConnected());
    // Kept while the client is closed and sent once Open has connected again.
    client->Emit("msg", "while closed");
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 2 && server.ReceivedArguments().size() == 1; }));
    EXPECT_EQ(server.ReceivedArguments(), std::vector<std::string>{"while closed"});
    // Opening again after Close is a fresh connection, so no reconnection attempts may be reported
    // for it.
    EXPECT_TRUE(seen.reconnecting.empty());
}

TEST_F(SocketIoClientTest, ClosingIsQuickDuringABackoffAndDuringAHangingConnect) {
    ASSERT_TRUE(server.Start());
    auto client = MakeClient(server.Url());
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return seen.connects == 1; }));
    server.Kill();
    ASSERT_TRUE(WaitFor([&] { return !seen.disconnects.empty(); }));
    auto start = Clock::now();
    // The destructor has to cut the wait short, as the delay can last up to 1.5 s.
    client.reset();  // inside the wait before the first reconnection attempt
    EXPECT_LT(MsSince(start), 1000);

    TinyHttpServer mute("", true);  // accepts and never answers
    ASSERT_GT(mute.port, 0);
    SocketIoClient::Options options;
    // The TCP connection succeeds and then stays silent, so only this limit ends the attempt. At
    // 400 ms it falls well within the 2 s waits below.
    options.connectTimeout = 400ms;
    auto hanging = MakeClient("http://127.0.0.1:" + std::to_string(mute.port), options);
    ASSERT_TRUE(hanging->Open());
    // The handshake never completes: the time-out reports it and a reconnection follows.
    ASSERT_TRUE(WaitFor([&] { return !seen.errors.empty(); }, 2000ms));
    EXPECT_EQ(seen.errors[0], "timeout");
    ASSERT_TRUE(WaitFor([&] { return !seen.reconnecting.empty(); }, 2000ms));
    start = Clock::now();
    hanging.reset();  // during the second, again hanging, attempt
    EXPECT_LT(MsSince(start), 1000);
    // The one connection is the first client's, since the hanging one never got past its
    // handshake.
    EXPECT_EQ(seen.connects, 1);
}

TEST_F(SocketIoClientTest, OpensItsSessionOnASocketIo44ServerWhoseOpenPacketNamesNoLimit) {
    ASSERT_TRUE(server.StartPeer("server/test/socketio-4.4/server.js"));
    SocketIoClient::Options options;
    // JSON text that the client sends along when it connects to the namespace.
    options.auth = R"({"token":"kept-token-0123456789"})";
    auto client = MakeClient(server.Url(), options);
    client->OnConnect([&] {
        ++seen.connects;
        client->Emit("msg", SESSION_OPENING);
    });
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return !seen.messages.empty(); })) << (seen.errors.empty() ? "" : seen.errors[0]);
    EXPECT_EQ(seen.connects, 1);
    EXPECT_NE(seen.messages[0].find(R"("name":"SC_INIT_SESSION")"), std::string::npos) << seen.messages[0];
    // The server puts the auth text inside a JSON string of its answer, so its quotes appear there
    // with backslashes.
    EXPECT_NE(seen.messages[0].find(R"(auth {\"token\":\"kept-token-0123456789\"})"), std::string::npos)
        << "the handshake carries the auth payload: " << seen.messages[0];
    // No limit was named, so the client keeps none of its own.
    EXPECT_TRUE(client->Emit("msg", std::string(2000000, 'y')));
}

// A certificate authority and a server certificate for "localhost" made for one test, and a
// second authority that signed nothing of it.
class TestCertificates {
public:
    TestCertificates() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bricklands-tls-XXXXXX").string();
        // Leaves made false and dir empty, so the test stops at its first assertion and the
        // destructor removes nothing.
        if (!mkdtemp(pattern.data())) return;
        dir = pattern;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // openssl reads it. The alternative name is what the client's host name is checked
        // against, and it covers localhost but not 127.0.0.1.
        std::ofstream(dir + "/server.ext") << "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
                                              "extendedKeyUsage=serverAuth\n";
        // Without -nodes openssl would ask for a passphrase, and the server could not load its key
        // unattended.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // The steps are chained with &&, so one failure makes the whole script fail. The server
        // certificate is signed with ca.key, while other.pem signs nothing.
        const std::string script = "cd '" + dir + "' && " +
            "openssl req -x509" + key + " -keyout ca.key -out ca.pem -days 2 -subj /CN=Bricklands-Test-CA && " +
            "openssl req -x509" + key + " -keyout other.key -out other.pem -days 2 -subj /CN=Other-CA && " +
            "openssl req" + key + " -keyout server.key -out server.csr -subj /CN=localhost && " +
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
            "-extfile server.ext";
        // The parentheses send the output of all the steps to the log, not only that of the last
        // one.
        made = std::system((script + " > openssl.log 2>&1").c_str()) == 0;
    }
    ~TestCertificates() {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    std::string File(const std::string& name) const { return dir + "/" + name; }

    std::string dir;
    bool made = false;
};

TEST_F(SocketIoClientTest, SpeaksTlsToAServerWhoseCertificateItTrustsAndRefusesAnyOther) {
    TestCertificates certificates;
    ASSERT_TRUE(certificates.made) << "openssl could not make the test certificates";
    // Set before Start, which turns these fields into command line options.
    server.tlsCert = certificates.File("server.pem");
    server.tlsKey = certificates.File("server.key");
    ASSERT_TRUE(server.Start());
    const std::string port = std::to_string(server.Port());

    SocketIoClient::Options trusting;
    trusting.caFile = certificates.File("ca.pem");
    auto client = MakeClient("wss://localhost:" + port + "/socket.io/", trusting);
    client->OnConnect([&] {
        ++seen.connects;
        client->Emit("msg", SESSION_OPENING);
    });
    ASSERT_TRUE(client->Open());
    ASSERT_TRUE(WaitFor([&] { return !seen.messages.empty(); })) << (seen.errors.empty() ? "" : seen.errors[0]);
    EXPECT_EQ(seen.messages[0].rfind(R"({"name":"SC_INIT_SESSION","body":{"status":0,)", 0), 0u) << seen.messages[0];
    EXPECT_EQ(server.ReceivedArguments(), std::vector<std::string>{SESSION_OPENING});
    // Gone before the refusals begin, so errors from here on come from the refused clients.
    client.reset();

    SocketIoClient::Options otherAuthority;
    otherAuthority.caFile = certificates.File("other.pem");
    struct Case {
        const char* what;
        std::string url;
        SocketIoClient::Options options;
    };
    // Each case breaks one condition: the right name with the wrong authority, the right authority
    // with a name the certificate lacks, and no authority file, which leaves the system's trust
    // store.
    const std::vector<Case> refusals = {
        {"a certificate of an authority it does not trust", "https://localhost:" + port, otherAuthority},
        {"a certificate for another name", "https://127.0.0.1:" + port, trusting},
        {"a test authority is not in the system's trust store", "https://localhost:" + port, {}},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that errors[0] below belongs to the client just made.
        seen.errors.clear();
        auto refused = MakeClient(c.url, c.options);
        ASSERT_TRUE(refused->Open());
        ASSERT_TRUE(WaitFor([&] { return !seen.errors.empty(); }));
        EXPECT_NE(seen.errors[0].find("TLS handshake failed"), std::string::npos) << seen.errors[0];
        // Shows that the certificate check ended the handshake, not some other TLS error.
        EXPECT_NE(seen.errors[0].find("certificate verify failed"), std::string::npos) << seen.errors[0];
        EXPECT_FALSE(refused->IsConnected());
    }
    // Both totals still stem from the trusting client alone.
    EXPECT_EQ(seen.connects, 1);
    EXPECT_EQ(server.ReceivedArguments().size(), 1u) << "nothing reached the server over a refused link";
}

}  // namespace
