#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.hpp"
#include "tests/net/MainQueue.hpp"

using engine::net::HttpClient;
using engine::net::test::MainQueue;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback HTTP server for one test: answers every request with `reply` (or never, when
// `mute`) and keeps the raw text of each request.
class TinyHttpServer {
public:
    explicit TinyHttpServer(std::string replyText, bool mute = false) : reply(std::move(replyText)), silent(mute) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 8) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port = ntohs(addr.sin_port);
        thread = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        done = true;
        if (thread.joinable()) thread.join();
        for (int c : held) close(c);
        if (fd >= 0) close(fd);
    }
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    std::size_t Held() {
        std::lock_guard lock(mutex);
        return held.size();
    }

    int port = 0;

private:
    void Serve() {
        while (!done) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(fd, nullptr, nullptr);
            if (c < 0) continue;
            if (silent) {
                std::lock_guard lock(mutex);
                held.push_back(c);
                continue;
            }
            std::string request = ReadRequest(c);
            {
                std::lock_guard lock(mutex);
                requests.push_back(request);
            }
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n" + reply;
            (void)!write(c, answer.data(), answer.size());
            close(c);
        }
    }

    static std::string ReadRequest(int c) {
        std::string text;
        char buf[4096];
        for (;;) {
            const auto headerEnd = text.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const auto lengthAt = text.find("Content-Length: ");
                const std::size_t length =
                    lengthAt == std::string::npos || lengthAt > headerEnd ? 0 : std::stoul(text.substr(lengthAt + 16));
                if (text.size() >= headerEnd + 4 + length) return text;
            }
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return text;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return text;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }

    std::string reply;
    bool silent = false;
    int fd = -1;
    std::atomic<bool> done{false};
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<int> held;
};

struct Outcome {
    std::optional<HttpClient::Response> response;
    bool onMainThread = false;
};

HttpClient::Callback Record(Outcome& outcome, const MainQueue& queue) {
    return [&outcome, &queue](const HttpClient::Response& r) {
        outcome.response = r;
        outcome.onMainThread = std::this_thread::get_id() == queue.Thread();
    };
}

TEST(HttpClient, EscapesEachKeyAndValueOnItsOwn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain-Text_1.2~", "plain-Text_1.2~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"100%/?#+", "100%25%2F%3F%23%2B"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("nul\0x", 5), "nul%00x"},
        {"line\r\nbreak", "line%0D%0Abreak"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(HttpClient::Escape(text), escaped);
    const HttpClient::Fields fields = {{"name", "Ann & Bo"}, {"k=1", "v"}, {"empty", ""}};
    EXPECT_EQ(HttpClient::Encode(fields), "name=Ann%20%26%20Bo&k%3D1=v&empty=");
    EXPECT_EQ(HttpClient::WithQuery("http://h/api", fields), "http://h/api?name=Ann%20%26%20Bo&k%3D1=v&empty=");
    EXPECT_EQ(HttpClient::WithQuery("http://h/api?", {{"a", "1"}}), "http://h/api?a=1");
    EXPECT_EQ(HttpClient::WithQuery("http://h/api?x=2", {{"a", "1"}}), "http://h/api?x=2&a=1");
    EXPECT_EQ(HttpClient::WithQuery("http://h/api?x=2&", {{"a", "1"}}), "http://h/api?x=2&a=1");
}

TEST(HttpClient, SendsGetQueriesAndFormPostsAndAnswersOnTheMainThread) {
    TinyHttpServer server(R"({"msg":"ok"})");
    ASSERT_GT(server.port, 0);
    MainQueue queue;
    HttpClient client(queue.Poster());

    Outcome got;
    client.Get(server.Url("/api?"), {{"user id", "7&8"}, {"name", "caf\xc3\xa9"}}, Record(got, queue));
    ASSERT_TRUE(queue.RunUntil([&] { return got.response.has_value(); }, 5000ms));
    EXPECT_TRUE(got.onMainThread);
    EXPECT_TRUE(got.response->ok) << got.response->error;
    EXPECT_EQ(got.response->status, 200);
    EXPECT_EQ(got.response->body, R"({"msg":"ok"})");

    Outcome posted;
    client.Request(server.Url("/save"), "POST", {{"coin", "120"}, {"name", "a b"}}, Record(posted, queue));
    ASSERT_TRUE(queue.RunUntil([&] { return posted.response.has_value(); }, 5000ms));
    EXPECT_TRUE(posted.response->ok) << posted.response->error;

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /api?user%20id=7%268&name=caf%C3%A9 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_EQ(requests[1].rfind("POST /save HTTP/1.1\r\n", 0), 0u) << requests[1];
    EXPECT_NE(requests[1].find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_EQ(requests[1].substr(requests[1].size() - 19), "coin=120&name=a%20b");
}

TEST(HttpClient, ReportsFailuresAsErrorResults) {
    MainQueue queue;
    HttpClient::Options options;
    options.maxResponseBytes = 8;
    HttpClient client(queue.Poster(), options);

    int closedPort = 0;
    {
        TinyHttpServer gone("{}");
        closedPort = gone.port;
    }
    TinyHttpServer chatty(std::string(100, 'x'));
    struct Case {
        std::string url, method, errorPart;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "GET", ""},
        {chatty.Url("/"), "GET", "larger than 8 bytes"},
        {chatty.Url("/"), "GE T\r\nX: y", "unusable HTTP method"},
        {"file:///etc/passwd", "GET", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " " + c.method);
        Outcome outcome;
        client.Request(c.url, c.method, {}, Record(outcome, queue));
        ASSERT_TRUE(queue.RunUntil([&] { return outcome.response.has_value(); }, 5000ms));
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_FALSE(outcome.response->ok);
        EXPECT_FALSE(outcome.response->error.empty());
        EXPECT_NE(outcome.response->error.find(c.errorPart), std::string::npos) << outcome.response->error;
    }
}

TEST(HttpClient, GoesAwayAtOnceDuringAHangingRequestWithoutCallingBack) {
    TinyHttpServer mute("{}", true);
    MainQueue queue;
    bool called = false;
    auto client = std::make_unique<HttpClient>(queue.Poster());
    client->Get(mute.Url("/slow"), {}, [&](const HttpClient::Response&) { called = true; });
    ASSERT_TRUE(queue.RunUntil([&] { return mute.Held() == 1; }, 5000ms));  // under way, unanswered
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(Clock::now() - start, 1s);
    queue.RunUntil([&] { return called; }, 100ms);
    EXPECT_FALSE(called);
}

}  // namespace
