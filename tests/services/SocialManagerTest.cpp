#include <gtest/gtest.h>

#include <optional>

#include "game/services/FacebookHandler.hpp"
#include "game/services/GoogleHandler.hpp"
#include "game/services/SocialManager.hpp"
#include "game/services/sdk/SocialSdks.hpp"
#include "game/services/sdk/StandInSocial.hpp"
#include "support/GameFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
// Longer than the stand-in's start-up and its answers.
constexpr int FRAMES_TO_ANSWER = 40;
}  // namespace

// Holds the service and a borrowed pointer to the SDK behind it, so a test can script the SDK's
// side and watch the game's side.
class SocialTest : public GameFixture {
protected:
    SocialTest() {
        engine::Platform::SetDevelopmentBuild(true);
        auto standIn = std::make_unique<StandInSocial>();
        // The raw pointer has to be taken before the move on the next line, which leaves the
        // unique_ptr empty.
        sdk = standIn.get();
        SocialSdks::Use(std::move(standIn));
        social = SocialManager::Instance();
    }

    // A failed ASSERT only returns from this helper, not from the calling test, and it compiles
    // only in a function that returns void.
    void StartSocial() {
        social->InitSocial();
        Frames(FRAMES_TO_ANSWER);
        ASSERT_TRUE(sdk->IsInitialized());
    }

    // Not owned: the unique_ptr went to SocialSdks::Use, so this must not be deleted here.
    StandInSocial* sdk = nullptr;
    SocialManager* social = nullptr;
};

TEST_F(SocialTest, StartUpInitialisesTheSdkLaterAndTellsTheListeners) {
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    std::vector<SocialType> completed;
    social->onInitComplete.Add([&](SocialType type) { completed.push_back(type); });
    social->InitSocial();
    // Five frames fall inside the start-up delay, which shows that InitSocial returns before the
    // SDK is ready and that the listeners wait for it.
    Frames(5);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_TRUE(completed.empty());

    Frames(FRAMES_TO_ANSWER);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(completed, std::vector<SocialType>{SocialType::FACEBOOK});
    EXPECT_TRUE(log.Contains("FB Init completed"));
    // The first start reports no activation, so the count of 1 further down can only come from the
    // second InitSocial.
    EXPECT_EQ(sdk->activations, 0);

    // Once the SDK runs, a second start only reports the activation.
    social->InitSocial();
    EXPECT_EQ(sdk->activations, 1);
    // The listener is still registered, so a size of 1 shows that the second start did not
    // announce completion again.
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(SocialTest, ResumeReportsAnActivationAndPauseOnlyWritesTheDebugLine) {
    StartSocial();
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    runtime->BroadcastApplicationPause(true);
    EXPECT_TRUE(log.Contains("SocialManager: pauseStatus=True"));
    // Going into the background must not count; only the resume below moves the counter from 0 to
    // 1.
    EXPECT_EQ(sdk->activations, 0);
    runtime->BroadcastApplicationPause(false);
    EXPECT_TRUE(log.Contains("SocialManager: pauseStatus=False"));
    EXPECT_EQ(sdk->activations, 1);
}

TEST_F(SocialTest, ResumeBeforeTheSdkRunsStartsItAndThenReportsTheActivation) {
    // InitSocial is not called here: the resume itself has to start the SDK. The activation is
    // held back until the start-up is done and then reported once, unlike a plain start, which
    // leaves the count at 0.
    runtime->BroadcastApplicationPause(false);
    EXPECT_EQ(sdk->activations, 0);
    Frames(FRAMES_TO_ANSWER);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(sdk->activations, 1);
}

TEST_F(SocialTest, TheGameStandsStillWhileTheSdkScreenCoversIt) {
    StartSocial();
    sdk->ShowOwnScreen();
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const double before = engine::Time::time();
    Frames(10);
    // Exact comparison is right here: at time scale 0 the ten frames add nothing at all to the
    // game time.
    EXPECT_EQ(engine::Time::time(), before);
    sdk->HideOwnScreen();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Frames(1);
    EXPECT_GT(engine::Time::time(), before);
    // StartSocial leaves the count at 0, so both activations arise between showing the SDK's
    // screen and the frame after it is hidden.
    EXPECT_EQ(sdk->activations, 2);
}

TEST_F(SocialTest, OnlyFacebookHasANetworkEveryOtherTypeGetsTheEmptyOne) {
    // Addresses are compared, so this checks that the very same object is handed out and not
    // merely an equal one.
    EXPECT_EQ(&social->GetSocialNetwork(SocialType::FACEBOOK), social->facebook.get());
    // The casts add raw values, one of them negative, so the lookup must fall back for numbers
    // outside its known case instead of using them as an index.
    for (SocialType other : {SocialType::GOOGLE, static_cast<SocialType>(7), static_cast<SocialType>(-1)}) {
        SCOPED_TRACE(static_cast<int>(other));
        ISocialNetwork& network = social->GetSocialNetwork(other);
        EXPECT_EQ(&network, social->google.get());
        EXPECT_EQ(network.AccessToken(), "");
        EXPECT_FALSE(network.IsLoggedIn());
        // One flag serves both callbacks, so a call from either would show. The empty network
        // never answers, and a caller must not wait for it.
        bool answered = false;
        network.CheckPublishPermission([&](bool) { answered = true; });
        network.Publish("text", "https://example.org", [&](bool) { answered = true; });
        Frames(FRAMES_TO_ANSWER);
        EXPECT_FALSE(answered);
    }
    EXPECT_TRUE(sdk->graphQueries.empty());
}

TEST_F(SocialTest, LoginWhenNotLoggedInStartsNothingAndCallsNoListener) {
    StartSocial();
    // One counter is shared by the token event and both login callbacks; zero at the end rules out
    // all three at once.
    int calls = 0;
    social->onAccessTokenNotFound.Add([&](SocialType) { ++calls; });
    social->SocialLogin(SocialType::FACEBOOK, [&](SocialType, bool, std::string) { ++calls; });
    social->SocialLogin(SocialType::GOOGLE, [&](SocialType, bool, std::string) { ++calls; });
    Frames(FRAMES_TO_ANSWER);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sdk->graphQueries.empty());
    EXPECT_FALSE(sdk->IsLoggedIn());
}

TEST_F(SocialTest, APlayerTheSdkHasLoggedInIsTakenUpWithTheirId) {
    StartSocial();
    sdk->loggedIn = true;
    sdk->accessToken = "token-1";
    // Stored answers are filed under the text of the query, and the login asks for "me" to learn
    // the player's id.
    sdk->graphResponses["me"] = R"({"id":"4711","name":"Pat"})";
    std::vector<std::tuple<SocialType, bool, std::string>> results;
    social->SocialLogin(SocialType::FACEBOOK,
                        [&](SocialType type, bool ok, std::string token) { results.emplace_back(type, ok, token); });
    // The result waits for the graph answer, so nothing may be reported in the same call.
    EXPECT_TRUE(results.empty());
    Frames(FRAMES_TO_ANSWER);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_tuple(SocialType::FACEBOOK, true, std::string("token-1")));
    // The login callback carries the token, while the id from the answer is kept on the network,
    // where the permission query later needs it.
    EXPECT_EQ(social->facebook->UserId(), std::optional<std::string>("4711"));
}

TEST_F(SocialTest, ALoggedInPlayerWithoutATokenIsReportedAsSuch) {
    StartSocial();
    // Only the login flag is set and the token is left alone. The player then goes to
    // onAccessTokenNotFound instead of the login callback, and no id is stored.
    sdk->loggedIn = true;
    std::vector<SocialType> notFound;
    int loginCalls = 0;
    social->onAccessTokenNotFound.Add([&](SocialType type) { notFound.push_back(type); });
    social->SocialLogin(SocialType::FACEBOOK, [&](SocialType, bool, std::string) { ++loginCalls; });
    Frames(FRAMES_TO_ANSWER);
    EXPECT_EQ(notFound, std::vector<SocialType>{SocialType::FACEBOOK});
    EXPECT_EQ(loginCalls, 0);
    EXPECT_FALSE(social->facebook->UserId().has_value());
}

TEST_F(SocialTest, ThePermissionAnswerIsReadFromTheFirstDataEntry) {
    struct Case {
        const char* what;
        // An absent optional means the SDK gave no result at all, which is a different case from
        // an empty text.
        std::optional<std::string> answer;
        bool granted;
    };
    // Granted needs a list under "data" whose first entry is an object with publish_actions true
    // or 1. Any other shape counts as a refusal and must not throw: with false in the first entry
    // and true in the second, the answer is false.
    const std::vector<Case> cases = {
        {"no result", std::nullopt, false},
        {"empty text", "", false},
        {"empty object", "{}", false},
        {"empty data", R"({"data":[]})", false},
        {"data not a list", R"({"data":{"publish_actions":1}})", false},
        {"first entry not an object", R"({"data":[1]})", false},
        {"granted as a number", R"({"data":[{"installed":1,"publish_actions":1}]})", true},
        {"granted as a boolean", R"({"data":[{"publish_actions":true}]})", true},
        {"refused", R"({"data":[{"publish_actions":0}]})", false},
        {"member absent", R"({"data":[{"installed":1}]})", false},
        {"only the first entry counts", R"({"data":[{"publish_actions":false},{"publish_actions":true}]})", false},
        {"unreadable", "{data:", false},
    };
    StartSocial();
    // The id becomes part of the query path, so 42 leads to "/42/permissions". It is set once, and
    // the granted cases still find it after several refusals.
    social->facebook->SetUserId("42");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sdk->graphResponses["/42/permissions"] = c.answer;
        // A new list for each case, so that the comparison below also proves there was exactly one
        // answer.
        std::vector<bool> answers;
        social->checkPublishPermission(SocialType::FACEBOOK, [&](bool granted) { answers.push_back(granted); });
        EXPECT_TRUE(answers.empty());
        Frames(FRAMES_TO_ANSWER);
        EXPECT_EQ(answers, std::vector<bool>{c.granted});
    }
}

TEST_F(SocialTest, PermissionWithoutAUserIsRefusedAtOnceAndARefusalLogsOut) {
    StartSocial();
    std::vector<bool> answers;
    social->checkPublishPermission(SocialType::FACEBOOK, [&](bool granted) { answers.push_back(granted); });
    // No frames have passed: without a user id there is nothing to ask the SDK, so the refusal
    // comes inside the call itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(sdk->graphQueries.empty());

    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    sdk->loggedIn = true;
    sdk->accessToken = "token-2";
    social->facebook->SetUserId("42");
    sdk->graphResponses["/42/permissions"] = std::nullopt;
    social->checkPublishPermission(SocialType::FACEBOOK, [&](bool granted) { answers.push_back(granted); });
    Frames(FRAMES_TO_ANSWER);
    // The list still holds the immediate refusal from above; the second false comes from the
    // missing graph result.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_TRUE(log.Contains("Social id 42"));
    EXPECT_TRUE(log.Contains("Fb response is null"));
    // The refusal also ends the SDK session, which drops the token set above.
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_EQ(sdk->AccessToken(), "");
}

TEST_F(SocialTest, PublishSucceedsExactlyWhenTheShareCarriesNoError) {
    StartSocial();
    for (const char* error : {"", "The user cancelled"}) {
        SCOPED_TRACE(error);
        sdk->shareError = error;
        std::vector<bool> results;
        social->facebook->Publish("Level 12 done!", "https://example.org/bricklands",
                                  [&](bool ok) { results.push_back(ok); });
        Frames(FRAMES_TO_ANSWER);
        // The expected value follows from the loop text: an empty error gives true, "The user
        // cancelled" gives false.
        EXPECT_EQ(results, std::vector<bool>{*error == '\0'});
    }
}

TEST_F(SocialTest, LogoutTellsTheListenersOfBothNetworks) {
    StartSocial();
    sdk->loggedIn = true;
    sdk->accessToken = "token-3";
    std::vector<SocialType> loggedOut;
    const int id = social->onLogout.Add([&](SocialType type) { loggedOut.push_back(type); });
    social->SocialLogout();
    // The order is fixed, Facebook first. Google is announced too, although it never had a login.
    EXPECT_EQ(loggedOut, (std::vector<SocialType>{SocialType::FACEBOOK, SocialType::GOOGLE}));
    EXPECT_FALSE(sdk->IsLoggedIn());
    // Add returned the id that removes this listener; the second logout must then leave the list
    // at two entries.
    social->onLogout.Remove(id);
    social->SocialLogout();
    EXPECT_EQ(loggedOut.size(), 2u);
}

TEST_F(SocialTest, AnswersAfterTheServiceIsGoneAreDropped) {
    int completed = 0;
    social->onInitComplete.Add([&](SocialType) { ++completed; });
    social->InitSocial();
    // The service goes away while the start-up is still running. The SDK lives on and finishes,
    // but its completion must not reach the destroyed object or its listeners.
    runtime->Destroy(social->gameObject());
    Frames(FRAMES_TO_ANSWER);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_EQ(completed, 0);
    sdk->ShowOwnScreen();
    // With the service gone, the SDK's screen no longer stops the game time as it does in the test
    // above.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SocialTest, InvitationsAndTheFriendListNeedALoggedInPlayer) {
    StartSocial();
    int answers = 0;
    auto count = [&](const SocialSdk::Result&) { ++answers; };
    social->facebook->InviteFriend("Play with me", count);
    social->facebook->GetFriends(count);
    Frames(FRAMES_TO_ANSWER);
    // Calls made while logged out are dropped without an answer and send nothing, so all three
    // answers counted below belong to the later calls.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(sdk->appRequests.empty());
    EXPECT_TRUE(sdk->graphQueries.empty());

    sdk->loggedIn = true;
    social->facebook->InviteFriend("Play with me", count);
    social->facebook->InviteFriend("Beat my score", {"7", "8"}, count);
    social->facebook->GetFriends(count);
    Frames(FRAMES_TO_ANSWER);
    EXPECT_EQ(answers, 3);
    // Two requests for three calls, because the friend list goes through a graph query instead.
    ASSERT_EQ(sdk->appRequests.size(), 2u);
    const auto& open = sdk->appRequests[0];
    EXPECT_EQ(open.filters, std::vector<std::string>{"app_non_users"});
    EXPECT_EQ(open.maxRecipients, 50);
    EXPECT_EQ(open.title, "Bricklands");
    EXPECT_TRUE(open.to.empty());
    const auto& direct = sdk->appRequests[1];
    EXPECT_EQ(direct.to, (std::vector<std::string>{"7", "8"}));
    // Naming the recipients replaces the limit of 50 that the open invitation carries.
    EXPECT_FALSE(direct.maxRecipients.has_value());
    EXPECT_EQ(direct.message, "Beat my score");
    EXPECT_EQ(sdk->graphQueries,
              std::vector<std::string>{
                  "/me/invitable_friends?limit=5000&fields=id,name,picture.width(100).height(100).type(normal)"});
}

TEST_F(SocialTest, TheAppLinkIsSearchedForRequestIds) {
    StartSocial();
    LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    sdk->appLinkUrl = "https://example.org/open?request_ids=11,12";
    social->GetAppLink();
    Frames(FRAMES_TO_ANSWER);
    EXPECT_TRUE(log.Contains("FB app link: https://example.org/open?request_ids=11,12 (with request_ids)"));
    sdk->appLinkUrl = "";
    social->GetAppLink();
    Frames(FRAMES_TO_ANSWER);
    // The count is still 1 after the second call, so an empty link writes no line of its own.
    EXPECT_EQ(log.Count("FB app link: "), 1);
}
