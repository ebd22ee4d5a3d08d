/*
 * Runs the game's connection against a real reference server process and checks what reaches the
 * server and what its answers change in the game. A test starts the server, which also sets the
 * URL, then calls InitConnection and steps frames until a condition holds. What was sent is read
 * from the server's own list of received arguments, and what came back is read from the
 * configuration, the player record, the preferences and the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/User.hpp"
#include "game/online/CSSavePlayerInfo.hpp"
#include "game/online/ConnectionManager.hpp"
#include "game/online/MessageName.hpp"
#include "game/online/SessionToken.hpp"
#include "game/services/AdsManager.hpp"
#include "net/ReferenceServer.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
using Clock = std::chrono::steady_clock;

class ConnectionManagerTest : public GameFixture {
protected:
    // The configuration and the player are reached through static calls and could carry over from
    // an earlier test. A leftover CONFIG or playerId would end the waits below before any answer
    // had arrived.
    ConnectionManagerTest() {
        AppConfig::Reset();
        GameManager::Get().me = User();
        engine::Platform::SetDevelopmentBuild(true);  // the connection's debug lines are what tests read
    }
    ~ConnectionManagerTest() override {
        engine::Platform::SetDevelopmentBuild(false);
    }

    // False means the caller has to return. When the server is not usable here, nothing is
    // reported by this function; when it is usable but does not start, ADD_FAILURE marks the test
    // as failed. The fatal ASSERT macros cannot be used in a function that returns a value.
    bool StartServer(const char* config = nullptr) {
        if (!engine::net::test::ReferenceServer::UsableInTest()) return false;
        if (config) {
            server.configFile = (data.path() / "config.json").string();
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before the server starts.
            std::ofstream(server.configFile) << config;
        }
        if (!server.Start()) {
            ADD_FAILURE() << "the reference server did not start";
            return false;
        }
        ConnectionManager::SetServerUrl(server.Url());
        return true;
    }
    // Another run of the game on the same data folder: a new runtime, the record read back.
    User& NextRun() {
        // Destroys the old runtime first. Assigning the new one directly would construct it while
        // the old one still existed.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        ConnectionManager::SetServerUrl(server.Url());
        GameManager::Init();
        return GameManager::Get().me;
    }
    // Steps frames in real time until the condition holds (or 5 s pass); the longest frame is kept.
    template <typename F>
    bool RunUntil(F&& done) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            const auto start = Clock::now();
            // The frame runs before the condition is checked, so a condition is not judged before
            // at least one frame has passed.
            runtime->Step();
            // Only the time inside Step counts; the 5 ms sleep below stays outside the
            // measurement.
            longestFrame = std::max(longestFrame, Clock::now() - start);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void RunFor(std::chrono::milliseconds time) {
        const auto end = Clock::now() + time;
        // The five-second limit of RunUntil applies here too, so a longer time would be cut short.
        RunUntil([end] { return Clock::now() >= end; });
    }
    std::vector<std::string> Received() const { return server.ReceivedArguments(); }
    int CountReceived(const std::string& part) const {
        int n = 0;
        // Adds 1 for each message that contains the text, however often it occurs inside that
        // message.
        for (const std::string& r : Received()) n += r.find(part) != std::string::npos;
        return n;
    }

    engine::net::test::ReferenceServer server;
    Clock::duration longestFrame{};
};
}  // namespace

TEST_F(ConnectionManagerTest, SendingBeforeTheConnectionExistsLogsAndReturns) {
    LogCapture log;
    // InitConnection was not called, so there is nothing to send through; the call must return
    // with a log line.
    ConnectionManager::SendMessage(CSSavePlayerInfo::Of(GameManager::Get().me));
    EXPECT_TRUE(log.Contains("ConnectionManager: Send message failed"));
}

TEST_F(ConnectionManagerTest, APlayForcedOfflineSendsNothingAndLogsNoError) {
    engine::Platform::SetForceOffline(true);
    LogCapture log;
    ConnectionManager::MakeConnection();
    ConnectionManager::SendMessage(CSSavePlayerInfo::Of(GameManager::Get().me));
    // Put back by hand, because the destructor above resets only the development flag.
    engine::Platform::SetForceOffline(false);
    // The text after << is evaluated only when the check fails. At least one line has then been
    // captured, so front() is valid.
    EXPECT_FALSE(log.Contains("failed")) << log.lines().front();
    EXPECT_FALSE(ConnectionManager::IsConnected());
}

TEST_F(ConnectionManagerTest, FirstConnectionOpensTheSessionAndTheAnswerSwitchesAdsOff) {
    if (!StartServer()) return;
    ConnectionManager::InitConnection();
    ASSERT_TRUE(RunUntil([] { return AppConfig::CONFIG.has_value(); })) << "no session answer";
    const std::vector<std::string> got = Received();
    // Fatal, because front() on an empty list would be undefined.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front(), R"({"name":"CS_INIT_SESSION","body":{}})");
    EXPECT_EQ(CountReceived("CS_INIT_SESSION"), 1);
    EXPECT_FLOAT_EQ(AppConfig::CONFIG->ratioShowAds, 100);
    // The ratio of 100 in the session answer is what switches the ads off; the next test shows
    // that 99.5 does not.
    EXPECT_TRUE(AdsManager::Get().serverDisableAll);
    EXPECT_NE(engine::Prefs::GetString("pref_app_config"), "") << "the configuration is stored for the next run";

    // A server that went away and came back: the client reconnects without a second session opening.
    const int port = server.Port();
    server.Kill();
    // The loss has to be noticed before the server returns. Otherwise the wait for IsConnected
    // below could succeed on the old connection and prove nothing.
    ASSERT_TRUE(RunUntil([] { return !ConnectionManager::IsConnected(); }));
    // The same port is used again because the client keeps the URL it was given at the start.
    ASSERT_TRUE(server.Start(port));
    ASSERT_TRUE(RunUntil([] { return ConnectionManager::IsConnected(); }));
    // Leaves time for a second session message to arrive, so that the count below is not taken too
    // early.
    RunFor(std::chrono::milliseconds(500));
    EXPECT_EQ(CountReceived("CS_INIT_SESSION"), 1);
    EXPECT_LT(longestFrame, std::chrono::milliseconds(50)) << "the network never stalls a frame";
}

TEST_F(ConnectionManagerTest, ARatioBelowAHundredIsStoredAndLeavesAdsOn) {
    if (!StartServer(R"({"newAdsVersion32":0,"newAdsVersion64":0,"ratioShowAds":99.5,"extData":null})")) return;
    ConnectionManager::InitConnection();
    ASSERT_TRUE(RunUntil([] { return AppConfig::CONFIG.has_value(); }));
    EXPECT_FLOAT_EQ(AppConfig::CONFIG->ratioShowAds, 99.5f);
    EXPECT_FALSE(AdsManager::Get().serverDisableAll);
}

TEST_F(ConnectionManagerTest, EveryFourthCountedChangeSavesAndTheAnswerGivesTheId) {
    if (!StartServer()) return;
    ConnectionManager::InitConnection();
    ASSERT_TRUE(RunUntil([] { return ConnectionManager::IsConnected(); }));
    User& me = GameManager::Get().me;
    for (int i = 0; i < 3; ++i) me.UpdateCoin(10);
    // The result is ignored on purpose: the condition should not come true, and the wait gives a
    // save that was sent too early five seconds to show up.
    RunUntil([this] { return CountReceived("CS_SAVE_PLAYER_INFO") > 0; });
    EXPECT_EQ(CountReceived("CS_SAVE_PLAYER_INFO"), 0) << "three changes do not save yet";
    me.UpdateCoin(10);
    ASSERT_TRUE(RunUntil([&] { return me.playerId.has_value(); })) << "no save answer";
    EXPECT_EQ(CountReceived("CS_SAVE_PLAYER_INFO"), 1);
    // The default of -1 tells a stored 0 apart from a preference that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("pref_need_update_remote", -1), 0);
    const std::string id = *me.playerId;
    // A second group of four shows that the counting starts again after a save.
    for (int i = 0; i < 4; ++i) me.UpdateCoin(1);
    ASSERT_TRUE(RunUntil([this] { return CountReceived("CS_SAVE_PLAYER_INFO") == 2; }));
    EXPECT_NE(Received().back().find(id), std::string::npos) << "the next save carries the id";
}

TEST_F(ConnectionManagerTest, BadEnvelopesAreLoggedAndTheConnectionStaysUsable) {
    if (!StartServer()) return;
    ConnectionManager::InitConnection();
    // Waits for the session answer first, so that the log captured below starts after that
    // exchange.
    ASSERT_TRUE(RunUntil([] { return AppConfig::CONFIG.has_value(); }));
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    // Raw strings keep their backslashes, so arg is a JSON string whose value is the text of a
    // whole envelope.
    server.Command(R"({"cmd":"emit","event":"msg","arg":"{\"name\":\"SC_NOBODY_KNOWS\",\"body\":{}}"})");
    // A message of the protocol that this client has no class for is left alone the same way.
    const std::string unhandled = MessageName::SC_LOCAL_UPDATE_COIN;
    server.Command(R"({"cmd":"emit","event":"msg","arg":"{\"name\":\")" + unhandled + R"(\",\"body\":{}}"})");
    server.Command(R"({"cmd":"emit","event":"msg","arg":"{\"name\":\"SC_SAVE_PLAYER_INFO\"}"})");
    server.Command(R"({"cmd":"emit","event":"msg","arg":"this is not json"})");
    // No log line is checked for this one. Its effect shows only in the last check, where a save
    // must still be answered.
    server.Command(R"({"cmd":"big","bytes":2000000})");
    // The result is not needed, since the exact count is checked below.
    RunUntil([&] { return log.Count("Error when handler for message") >= 2; });
    EXPECT_TRUE(log.Contains("ConnectionManager: Could not find handler for message: {\"name\":\"SC_NOBODY_KNOWS\""));
    EXPECT_TRUE(log.Contains("ConnectionManager: Could not find handler for message: {\"name\":\"" + unhandled + "\""));
    // Unknown names must not be counted here: they get the line about a missing handler, not an
    // error.
    EXPECT_EQ(log.Count("ConnectionManager: Error when handler for message: "), 2) << "no body, and not JSON";
    User& me = GameManager::Get().me;
    for (int i = 0; i < 4; ++i) me.UpdateCoin(5);
    EXPECT_TRUE(RunUntil([&] { return me.playerId.has_value(); })) << "still connected and answered";
}

TEST_F(ConnectionManagerTest, TheServersTokenIsKeptAndPresentedSoOnlyThisInstallationSavesItsRecord) {
    if (!StartServer()) return;
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    ConnectionManager::InitConnection();
    ASSERT_TRUE(RunUntil([] { return SessionToken::Load().has_value(); })) << "no token kept";
    const std::string token = *SessionToken::Load();
    EXPECT_EQ(token.size(), 43u);
    // A pointer, because it is set again to the player of each later run.
    User* me = &GameManager::Get().me;
    for (int i = 0; i < 4; ++i) me->UpdateCoin(10);
    ASSERT_TRUE(RunUntil([&] { return me->playerId.has_value(); }));
    const std::string id = *me->playerId;

    // The next run presents the token: the same record is saved again, and no new token comes.
    me = &NextRun();
    ConnectionManager::InitConnection();
    // No frame is stepped between InitConnection and these changes, so a save must reach the
    // server even though the connection has had no time to open.
    for (int i = 0; i < 4; ++i) me->UpdateCoin(1);
    ASSERT_TRUE(RunUntil([this] { return CountReceived("CS_SAVE_PLAYER_INFO") == 2; }));
    // The server having received the save is not enough. The flag is cleared by its answer, which
    // arrives later, and a refusal would leave it set.
    ASSERT_TRUE(RunUntil([] { return !User::GetNeedUpdateRemote(); })) << "the owner's save was refused";
    EXPECT_EQ(me->playerId, id);
    EXPECT_EQ(SessionToken::Load(), token);

    // Another installation (no token) naming the same id is refused; its record stays marked.
    me = &NextRun();
    // Clearing only the token keeps the player record and its id, which makes this run look like
    // another installation that claims the same record.
    AntiCheatPref::SetString(SessionToken::PREF_ACCESS_TOKEN, "");
    ConnectionManager::InitConnection();
    for (int i = 0; i < 4; ++i) me->UpdateCoin(1);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("the server refused the save (status 1): not your record"); }));
    EXPECT_TRUE(User::GetNeedUpdateRemote());
    EXPECT_EQ(me->playerId, id);
    // Checked first because the comparison below would also succeed with no token at all.
    ASSERT_TRUE(SessionToken::Load().has_value());
    EXPECT_NE(SessionToken::Load(), token) << "it was given a token of its own";
    // The capture began before the first connection and ran at Debug level through all three runs,
    // so this covers both receiving the token and presenting it again.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << "a token reached the log: " << line;
    }
}
