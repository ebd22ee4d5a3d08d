/*
 * Runs HttpClient against small local servers and checks what goes over the wire, what comes back
 * and on which thread. The client gets the queue's poster, so a finished request arrives as a task
 * that runs only while the test thread is inside MainQueue::RunUntil. A test therefore starts a
 * request, pumps the queue until its Outcome is filled, and only then looks at the answer.
 * Failures take the same way and arrive as responses with ok unset and an error text.
 */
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
#include "support/ScopedIdentity.hpp"
#include "support/TinyHttpServer.hpp"
#include "tests/net/MainQueue.hpp"

using engine::net::HttpClient;
using engine::net::test::MainQueue;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {


// The response stays empty until the callback has run, which is what the RunUntil conditions wait
// for.
struct Outcome {
    std::optional<HttpClient::Response> response;
    bool onMainThread = false;
};

// The callback holds references, so both the outcome and the queue must still exist when it runs.
HttpClient::Callback Record(Outcome& outcome, const MainQueue& queue) {
    return [&outcome, &queue](const HttpClient::Response& r) {
        outcome.response = r;
        outcome.onMainThread = std::this_thread::get_id() == queue.Thread();
    };
}

// Separators inside a key or value have to be escaped before the pairs are joined, or "k=1" would
// read as key k with value 1. Escaping goes byte by byte: the two UTF-8 bytes of é become %C3%A9.
// The text with the NUL is built with its length, since a plain literal would end at the NUL.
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
    // WithQuery adds '?' when the address has none, '&' when a query is already there, and nothing
    // after a trailing '?' or '&'.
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
    // ASSERT rather than EXPECT, because the lines below read the optional.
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
    // The body "coin=120&name=a%20b" is 19 characters long and ends the request.
    EXPECT_EQ(requests[1].substr(requests[1].size() - 19), "coin=120&name=a%20b");
}

TEST(HttpClient, IntroducesItselfByTheProgramsName) {
    TinyHttpServer server(R"({"msg":"ok"})");
    ASSERT_GT(server.port, 0);
    MainQueue queue;
    for (const char* name : {"bricklands", "othergame"}) {
        // The changed name lasts for one round of the loop, and the client is made after it is in
        // place.
        std::optional<ScopedIdentity> other;
        if (std::string(name) != "bricklands") other.emplace(name);
        HttpClient client(queue.Poster());
        Outcome got;
        client.Get(server.Url("/api"), {}, Record(got, queue));
        ASSERT_TRUE(queue.RunUntil([&] { return got.response.has_value(); }, 5000ms));
        ASSERT_FALSE(server.Requests().empty());
        EXPECT_NE(server.Requests().back().find("\r\nUser-Agent: " + std::string(name) + "\r\n"), std::string::npos)
            << server.Requests().back();
    }
}

TEST(HttpClient, ReportsFailuresAsErrorResults) {
    MainQueue queue;
    HttpClient::Options options;
    // Far below the 100 bytes the chatty server sends, so its answer must be refused.
    options.maxResponseBytes = 8;
    HttpClient client(queue.Poster(), options);

    int closedPort = 0;
    {
        // This server is gone before the requests start; only its port number is kept, for an
        // address where nobody answers.
        TinyHttpServer gone("{}");
        closedPort = gone.port;
    }
    TinyHttpServer chatty(std::string(100, 'x'));
    struct Case {
        std::string url, method, errorPart;
    };
    // The method with a space and a line break would otherwise spill into a header line of its
    // own, and a file address is no HTTP request at all.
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
    // This server holds its requests without answering, so the client is destroyed while one is
    // still open.
    TinyHttpServer mute("{}", true);
    MainQueue queue;
    bool called = false;
    // Kept by pointer so that the test chooses the moment of destruction.
    auto client = std::make_unique<HttpClient>(queue.Poster());
    client->Get(mute.Url("/slow"), {}, [&](const HttpClient::Response&) { called = true; });
    ASSERT_TRUE(queue.RunUntil([&] { return mute.Held() == 1; }, 5000ms));  // under way, unanswered
    const auto start = Clock::now();
    client.reset();
    EXPECT_LT(Clock::now() - start, 1s);
    // Pumps the queue a little longer, so that a callback posted late would still run and be
    // noticed. Running into the timeout is the expected end.
    queue.RunUntil([&] { return called; }, 100ms);
    EXPECT_FALSE(called);
}

}  // namespace
