/*
 * Sends real HTTP requests to small local servers and checks both the bytes that go out and the
 * members handed to the callback. Answers arrive while the runtime steps frames, so each test
 * starts a request and then calls Wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/online/API.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"
#include "support/TinyHttpServer.hpp"

namespace {
class ApiTest : public GameFixture {
protected:
    // Steps frames until the callback ran or a second passed.
    void Wait(const bool& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // done is a reference to the caller's flag, so the loop sees the change as soon as the
        // callback has set it.
        while (!done && std::chrono::steady_clock::now() < end) {
            runtime->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};
}  // namespace

TEST_F(ApiTest, FormFieldsGoOutAndTheAnswerComesBackAsMembers) {
    TinyHttpServer server(R"({"status":0,"msg":"saved","rank":{"pos":3}})");
    bool done = false;
    API::Answer answer;
    const API::Params params{{"name", "Ann & Bo"}, {"score", "1200"}};
    API::Request(server.Url("/save"), "POST", &params, [&](const API::Answer& a) {
        answer = a;
        done = true;
    });
    Wait(done);
    ASSERT_TRUE(done);
    EXPECT_EQ(answer["msg"], "saved");
    EXPECT_EQ(answer["status"], "0");
    // A nested object is handed over as its JSON text, and the number in status as "0".
    EXPECT_EQ(answer["rank"], R"({"pos":3})");
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_NE(request.find("application/x-www-form-urlencoded"), std::string::npos);
    // The & inside the value has to become %26, or the server would read it as the start of
    // another field.
    EXPECT_NE(request.find("name=Ann%20%26%20Bo&score=1200"), std::string::npos) << request;
}

TEST_F(ApiTest, GetEscapesEachKeyAndValue) {
    TinyHttpServer server(R"({})");
    bool done = false;
    const API::Params params{{"q", "a/b?c"}};
    API::Get(server.Url("/find"), &params, [&](const API::Answer&) { done = true; });
    Wait(done);
    ASSERT_TRUE(done);
    // rfind with position 0 tests for a prefix, and the closing space shows that nothing follows
    // the query.
    EXPECT_EQ(server.Requests()[0].rfind("GET /find?q=a%2Fb%3Fc ", 0), 0u) << server.Requests()[0];
}

TEST_F(ApiTest, AnAnswerThatIsNotAnObjectOrNoAnswerCallsNothing) {
    LogCapture log;
    bool called = false;
    TinyHttpServer array(R"([1, 2, 3])");
    API::Get(array.Url("/"), nullptr, [&](const API::Answer&) { called = true; });
    TinyHttpServer text("plain words");
    API::Get(text.Url("/"), nullptr, [&](const API::Answer&) { called = true; });
    bool never = false;
    // never stays false, so this waits the full two seconds; a callback that must not come can
    // only be shown by giving it time.
    Wait(never);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count("is not a JSON object"), 2);

    // Port 1 normally has no listener, so the connection itself fails.
    API::Get("http://127.0.0.1:1/", nullptr, [&](const API::Answer&) { called = true; });
    Wait(never);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("API: no answer from http://127.0.0.1:1/"));
}
