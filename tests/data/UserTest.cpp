/*
 * Tests the player record: its JSON form, its two stored copies, the changes made to it and the
 * save message sent to the server. A counted change saves the record locally at once and adds to
 * the shared User::Run().numUpdate; the first three raise the need-update flag, the fourth sends a
 * message instead and returns the counter to 0. Loading tries the enciphered copy, then the plain
 * one, and sets unreadable text aside. The counter and the preferences outlive any one User
 * object, so tests that check them in a loop reset them by hand.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <limits>

#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/User.hpp"
#include "game/framework/EventConst.hpp"
#include "game/online/SCSavePlayerInfo.hpp"
#include "support/FreshPlayerData.hpp"
#include "support/LogCapture.hpp"

namespace {
// Compared as whole strings, so the order of the members and the explicit nulls are part of what
// is tested.
constexpr const char* FRESH_JSON =
    R"({"playerId":null,"name":null,"coin":0,"buyPower":0,"buyBullet":0,"buyShowHiddenBlock":0,)"
    R"("numKilledEnemy":0,"numBreakedBrick":0,"numCollectedCoin":0})";
constexpr const char* EXAMPLE_JSON =
    R"({"playerId":null,"name":null,"coin":120,"buyPower":1,"buyBullet":0,"buyShowHiddenBlock":2,)"
    R"("numKilledEnemy":15,"numBreakedBrick":31,"numCollectedCoin":240})";

// Reads the record through AntiCheatPref, the way it is protected in the store, rather than from
// the plain key.
std::string StoredRecord() {
    return AntiCheatPref::GetString(User::PREF_ME, "");
}
}  // namespace

class UserTest : public FreshPlayerData {};

TEST_F(UserTest, ANewInstallationHasNoRecordAndTheFreshOneIsAllZero) {
    EXPECT_EQ(User::LoadFromLocal(), std::nullopt);
    EXPECT_EQ(User().ToJson(), FRESH_JSON);
    EXPECT_FALSE(User::GetNeedUpdateRemote());
    GameManager::Init();
    EXPECT_EQ(GameManager::Get().me.ToJson(), FRESH_JSON);
}

TEST_F(UserTest, CountedChangesStoreTheRecordAndPushTheirEvent) {
    struct Case {
        const char* name;
        std::function<void(User&)> change;
        std::function<std::int64_t(const User&)> field;
        std::int64_t expected;
        const char* event;  // nullptr: no event
    };
    const Case cases[] = {
        {"UpdateCoin", [](User& u) { u.UpdateCoin(25); }, [](const User& u) { return u.coin; }, 145,
         EventConst::UPDATE_COIN},
        {"BuyPower", [](User& u) { u.BuyPower(2); }, [](const User& u) { return u.buyPower; }, 3,
         EventConst::UPDATE_BUY},
        {"BuyBullet", [](User& u) { u.BuyBullet(3); }, [](const User& u) { return u.buyBullet; }, 3,
         EventConst::UPDATE_BUY},
        {"BuyShowHiddenBlock", [](User& u) { u.BuyShowHiddenBlock(); },
         [](const User& u) { return u.buyShowHiddenBlock; }, 3, EventConst::UPDATE_BUY},
        {"UpdateGameParam", [](User& u) { u.UpdateGameParam(1, 2, 3); },
         [](const User& u) {
             // Packs three counters into one number so that a single expected value covers them:
             // 15+1, 31+2 and 240+3 give 160000 + 33000 + 243 = 193243.
             return u.numKilledEnemy * 10000 + u.numBreakedBrick * 1000 + u.numCollectedCoin;
         },
         16 * 10000 + 33 * 1000 + 243, nullptr},
    };
    for (const auto& c : cases) {
        // The counter is shared by all User objects, and a fourth counted change would send a
        // message. Starting each of the five cases at 0 keeps every one at a count of 1 and leaves
        // sent() empty to the end.
        User::Run().numUpdate = 0;
        engine::Prefs::SetInt(User::PREF_NEED_UPDATE_REMOTE, 0);
        // Held by reference, so an event pushed by the change further down shows in the count
        // without asking again.
        int& coinEvents = Listen(EventConst::UPDATE_COIN);
        int& buyEvents = Listen(EventConst::UPDATE_BUY);
        User user = User::FromJson(EXAMPLE_JSON);
        c.change(user);
        EXPECT_EQ(c.field(user), c.expected) << c.name;
        EXPECT_EQ(StoredRecord(), user.ToJson()) << c.name << " saves at once";
        EXPECT_TRUE(User::GetNeedUpdateRemote()) << c.name << " counts as a change";
        EXPECT_EQ(User::Run().numUpdate, 1) << c.name;
        const std::string event = c.event ? c.event : "";
        EXPECT_EQ(coinEvents, event == EventConst::UPDATE_COIN ? 1 : 0) << c.name;
        EXPECT_EQ(buyEvents, event == EventConst::UPDATE_BUY ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(sent().empty());
}

TEST_F(UserTest, SpendingABoosterIsNeitherSavedNorCounted) {
    User user;
    EXPECT_FALSE(user.UsePower());
    EXPECT_EQ(user.buyPower, 0);
    user.BuyPower(2);
    user.BuyBullet(1);
    EXPECT_EQ(User::Run().numUpdate, 2);
    // The two purchases have brought the counter to 2. The uses that follow, whether they succeed
    // or find nothing left, must leave it there.
    EXPECT_TRUE(user.UsePower());
    EXPECT_TRUE(user.UseBullet());
    EXPECT_FALSE(user.UseBullet());
    EXPECT_FALSE(user.UseShowHiddenBlock());
    EXPECT_EQ(user.buyPower, 1);
    EXPECT_EQ(User::Run().numUpdate, 2);
    EXPECT_EQ(User::LoadFromLocal()->buyPower, 2) << "the stored record waits for the next save";
    EXPECT_EQ(User::LoadFromLocal()->buyBullet, 1);
    // Any counted change writes the whole record, so the boosters spent earlier reach the store
    // with this coin: power goes from 2 to 1 and bullets from 1 to 0.
    user.UpdateCoin(1);
    EXPECT_EQ(User::LoadFromLocal()->buyPower, 1);
    EXPECT_EQ(User::LoadFromLocal()->buyBullet, 0);
}

TEST_F(UserTest, TheBalanceMayGoNegativeButNeverWrapsRound) {
    User user;
    user.UpdateCoin(30);
    EXPECT_TRUE(user.EnoughCoin(30));
    EXPECT_FALSE(user.EnoughCoin(31));
    // UpdateCoin does not ask whether the balance covers the amount: 30 - 50 gives -20. A caller
    // that must not overspend has to ask EnoughCoin first.
    user.UpdateCoin(-50);
    EXPECT_EQ(user.coin, -20);
    // Adding 5 to one below the maximum would pass it by 4, so the sum stops at the maximum. The
    // kill counter does the same at the 32-bit limit.
    user.coin = std::numeric_limits<std::int64_t>::max() - 1;
    user.UpdateCoin(5);
    EXPECT_EQ(user.coin, std::numeric_limits<std::int64_t>::max());
    user.numKilledEnemy = std::numeric_limits<std::int32_t>::max();
    user.UpdateGameParam(1, 0, 0);
    EXPECT_EQ(user.numKilledEnemy, std::numeric_limits<std::int32_t>::max());
}

TEST_F(UserTest, EveryFourthCountedChangeSendsASave) {
    User user;
    for (int change = 1; change <= 3; ++change) {
        // Cleared before each change, so that each of the first three is seen to raise the flag by
        // itself and not to inherit it.
        engine::Prefs::SetInt(User::PREF_NEED_UPDATE_REMOTE, 0);
        user.UpdateCoin(1);
        EXPECT_TRUE(User::GetNeedUpdateRemote()) << change;
    }
    EXPECT_TRUE(sent().empty());
    engine::Prefs::SetInt(User::PREF_NEED_UPDATE_REMOTE, 0);
    user.UpdateGameParam(1, 1, 1);
    ASSERT_EQ(sent().size(), 1u);
    // With start position 0, rfind can match only at the front, so this is a test of the prefix
    // that stops short of the version number.
    EXPECT_EQ(sent()[0].rfind(R"({"playerId":null,"name":null,"appVersion":)", 0), 0u) << sent()[0];
    // Three coins came from the first three changes; the fourth, which sends the message, touches
    // only the game counters.
    EXPECT_NE(sent()[0].find(R"("coin":3,)"), std::string::npos) << sent()[0];
    EXPECT_EQ(User::Run().numUpdate, 0);
    EXPECT_FALSE(User::GetNeedUpdateRemote()) << "the sending change leaves the flag alone";
    // The counter went back to 0 with the first message, so changes 5 to 7 count up and the eighth
    // sends the second one.
    for (int change = 5; change <= 8; ++change) user.BuyPower(1);
    EXPECT_EQ(sent().size(), 2u);
    user.SaveToRemote();
    EXPECT_EQ(sent().size(), 3u) << "a direct save is not counted";
    EXPECT_EQ(User::Run().numUpdate, 0);
}

TEST_F(UserTest, TheSaveMessageCarriesTheWholeRecordAndTheProgress) {
    // With levels 1 to 3 unlocked the total is 1000 + 400 = 1400; level 2 has no score and adds
    // nothing.
    engine::Prefs::SetInt("pref_last_level_unlock", 3);
    engine::Prefs::SetInt("pref_highscore_level_1", 1000);
    engine::Prefs::SetInt("pref_highscore_level_3", 400);
    engine::Prefs::SetInt("pref_highscore_level_4", 99999);  // not unlocked: not counted
    User user = User::FromJson(EXAMPLE_JSON);
    user.playerId = "p-17";
    user.SaveToRemote();
    ASSERT_EQ(sent().size(), 1u);
    const int appVersion = User::AppVersionNumber(engine::Platform::AppVersion());
    EXPECT_EQ(sent()[0],
              R"({"playerId":"p-17","name":null,"appVersion":)" + std::to_string(appVersion) +
                  R"(,"platform":1,"collectedCoin":240,"destroyedBlock":31,"killedEnemy":15,)"
                  R"("buyPower":1,"buyBullet":0,"buyShowHiddenBlock":2,"coin":120,"totalScore":1400,)"
                  R"("lastLevelUnlock":3})");
}

TEST_F(UserTest, TheApplicationVersionSendsItsSecondNumber) {
    // Only the second number counts: "1.12.3" gives 12. It is 0 when absent, not a number, or too
    // large for an int, as 99999999999 is.
    const std::pair<const char*, int> cases[] = {{"1.7", 7}, {"1.12.3", 12},      {"0.1.0", 1},
                                                 {"2", 0},   {"1.x", 0},          {"1.", 0},
                                                 {"", 0},    {"1.99999999999", 0}};
    for (const auto& [version, expected] : cases) {
        LogCapture log;
        EXPECT_EQ(User::AppVersionNumber(version), expected) << version;
        // No case has a genuine 0 as its second number, so an expected 0 stands for a version that
        // could not be read, and the log line must appear for exactly those.
        EXPECT_EQ(log.Contains("the application version has no second number"), expected == 0) << version;
    }
}

TEST_F(UserTest, TheStoredFormReadsBackAndToleratesMissingAndUnknownMembers) {
    const User example = User::FromJson(EXAMPLE_JSON);
    EXPECT_EQ(example.ToJson(), EXAMPLE_JSON);
    // Each value here strains the round trip: quotes and a non-ASCII letter need correct escaping,
    // an empty name must stay distinct from null, and 5000000000 does not fit in 32 bits.
    User named;
    named.playerId = "id \"quoted\" é";
    named.name = "";
    named.numCollectedCoin = 5000000000;
    EXPECT_EQ(User::FromJson(named.ToJson()).ToJson(), named.ToJson());
    EXPECT_NE(named.ToJson().find(R"("name":"",)"), std::string::npos);

    // Members that are absent keep their defaults, and unknown ones are skipped even when they
    // hold nested objects or arrays.
    const User partial = User::FromJson(R"({"coin":9,"level":4,"extra":{"a":[1]},"name":null})");
    EXPECT_EQ(partial.coin, 9);
    EXPECT_EQ(partial.buyPower, 0);
    EXPECT_EQ(partial.name, std::nullopt);
    EXPECT_EQ(User::FromJson("{}").ToJson(), FRESH_JSON);
    EXPECT_EQ(User::FromJson(R"("{\"coin\":4}")").coin, 4) << "a JSON string holding the object";
}

TEST_F(UserTest, ARecordOfTheWrongShapeIsRefused) {
    // Covers wrong types, a fraction, and numbers one past the 32-bit and 64-bit maximum
    // (2147483648 and 9223372036854775808), then texts that are no object, empty, cut short, or
    // not valid UTF-8. A counter refuses null, while the id and the name accept it.
    const char* bad[] = {
        R"({"coin":"120"})",
        R"({"coin":1.5})",
        R"({"buyPower":2147483648})",
        R"({"coin":9223372036854775808})",
        R"({"playerId":12})",
        R"({"numKilledEnemy":null})",
        "[]",
        "",
        R"({"coin":1)",
        "{\"name\":\"\xff\"}",
    };
    for (const char* text : bad) EXPECT_THROW(User::FromJson(text), JsonReadError) << text;
}

TEST_F(UserTest, ADamagedEncipheredCopyFallsBackToThePlainRecord) {
    // This stores both copies, the plain one under PREF_ME and the enciphered one under the
    // prefixed key. Overwriting just the second leaves a whole plain record to fall back on.
    AntiCheatPref::SetString(User::PREF_ME, EXAMPLE_JSON);
    engine::Prefs::SetString("anticheat_pref_me", "garbage!");
    LogCapture log;
    GameManager::Init();
    EXPECT_EQ(GameManager::Get().me.coin, 120);
    EXPECT_TRUE(log.Contains("cannot decipher"));

    // Deciphers, but not to a record: the plain copy is still whole.
    engine::Prefs::SetString("anticheat_pref_me", AntiCheatPref::Encrypt("{\"coin\":"));
    EXPECT_EQ(User::LoadFromLocal()->coin, 120);
    EXPECT_TRUE(log.Contains("read the player record from its plain copy"));
}

TEST_F(UserTest, ARecordThatCannotBeReadStartsFreshAndIsKeptAside) {
    // Both copies are unreadable, so there is nothing to fall back on: the plain one is cut short
    // and the enciphered one does not yield a record.
    engine::Prefs::SetString(User::PREF_ME, "{\"coin\":12");
    engine::Prefs::SetString("anticheat_pref_me", "AAAA");
    LogCapture log;
    GameManager::Init();
    EXPECT_EQ(GameManager::Get().me.ToJson(), FRESH_JSON);
    EXPECT_TRUE(log.Contains("starting with a fresh record"));
    EXPECT_EQ(engine::Prefs::GetString("pref_me_damaged"), "{\"coin\":12");
    EXPECT_EQ(engine::Prefs::GetString("anticheat_pref_me_damaged"), "AAAA");
    GameManager::Get().me.UpdateCoin(5);
    EXPECT_EQ(engine::Prefs::GetString("pref_me_damaged"), "{\"coin\":12")
        << "the next save keeps the old copy";
    EXPECT_EQ(User::LoadFromLocal()->coin, 5);

    // Only an enciphered copy, and it is damaged.
    engine::Prefs::DeleteKey(User::PREF_ME);
    engine::Prefs::SetString("anticheat_pref_me", "@@@@");
    // With no plain copy left, loading gives no record instead of throwing, and the newly damaged
    // text replaces the "AAAA" set aside earlier.
    EXPECT_EQ(User::LoadFromLocal(), std::nullopt);
    EXPECT_EQ(engine::Prefs::GetString("anticheat_pref_me_damaged"), "@@@@");
}

// A save interrupted at any moment leaves a readable record, never losing a save that reached the
// file (saves are written off the frame loop; the child waits for each before it counts it).
TEST_F(UserTest, KillingTheProcessDuringSavesLeavesAReadableRecord) {
    // A lower bound on the coins the store must hold, carried from round to round because all
    // rounds use the same directory.
    std::int64_t completed = 0;
    for (int round = 0; round < 25; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        // Closed before the fork so that the child does not inherit an open store; the child opens
        // its own, and the parent reopens only once the child is dead.
        engine::Prefs::Close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            engine::Prefs::Open(dir.path());
            User user = User::LoadFromLocal().value_or(User());
            for (;;) {
                user.UpdateCoin(1);
                user.UpdateGameParam(1, 1, 1);
                // Each of the two changes saves, and Flush waits until they have reached the file.
                // Only then is a byte written, so a byte in the pipe means at least one more coin
                // on disk. _exit ends the child without running the test program's own exit
                // handlers.
                if (!engine::Prefs::Flush()) _exit(2);
                if (write(pipeEnds[1], "s", 1) != 1) _exit(1);
            }
        }
        // With the parent's copy of the write end closed, a dead child makes read return 0 at end
        // of file instead of blocking, and the assertion below reports it.
        close(pipeEnds[1]);
        char signal = 0;
        // Waits for one to four reported saves depending on the round, so the kill does not always
        // follow the same number of them.
        for (int save = 0; save <= round % 4; ++save) {
            // A child stuck for ten seconds fails the test rather than hanging it.
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (poll(&ready, 1, 10000) != 1) kill(child, SIGKILL);
            ASSERT_EQ(read(pipeEnds[0], &signal, 1), 1) << "the child stopped saving";
            ++completed;
        }
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing is still writing when the store is
        // opened again.
        waitpid(child, nullptr, 0);
        close(pipeEnds[0]);

        engine::Prefs::Open(dir.path());
        LogCapture log;
        const auto loaded = User::LoadFromLocal();
        ASSERT_TRUE(loaded) << "round " << round;
        EXPECT_GE(loaded->coin, completed) << "round " << round;
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_NO_THROW(User::FromJson(engine::Prefs::GetString(User::PREF_ME)));
        // The child may have saved more than it reported before it died, so the next round counts
        // from what the store really holds.
        completed = loaded->coin;
    }
}

// The server's save answer names the player's id; one the server would not take back, stored,
// would make it refuse every later save.
TEST_F(UserTest, OnlyAPlayerIdOfTheServersAlphabetAndLengthIsStored) {
    struct Case {
        std::string id;
        bool stored;
    };
    // The limit is 64 characters: 64 pass and 65 do not. Letters, digits, underscore and hyphen
    // are accepted, while a space, slash, dot, zero byte or non-ASCII letter is not. The explicit
    // length 10 keeps the zero byte in the string, which would otherwise end before it.
    const Case cases[] = {
        {"3f2b9c0d4e5f60718293a4b5c6d7e8f9", true},  // what the server hands out
        {"Player_7-x", true},
        {std::string(64, 'a'), true},
        {std::string("../../x y\0", 10), false},
        {std::string(100, 'a'), false},
        {std::string(65, 'a'), false},
        {"a b", false},
        {"caf\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        GameManager::Get().me = User();
        // Set in memory only, and the stored key is deleted next, so PREF_ME exists afterwards
        // only if Execute saved the record.
        GameManager::Get().me.playerId = "before";
        engine::Prefs::DeleteKey(User::PREF_ME);
        LogCapture log;
        SCSavePlayerInfo answer;
        answer.playerId = c.id;
        answer.Execute();
        EXPECT_EQ(GameManager::Get().me.playerId, c.stored ? c.id : "before") << c.id.size();
        EXPECT_EQ(engine::Prefs::HasKey(User::PREF_ME), c.stored) << c.id.size();
        EXPECT_EQ(log.Contains("ignoring a player id"), !c.stored) << c.id.size();
    }
    // A bad id stored by an earlier version is dropped, so the next save asks for a new one.
    User poisoned;
    poisoned.coin = 34;
    poisoned.playerId = std::string(100, 'x');
    poisoned.SaveToLocal();
    LogCapture log;
    // Only the id is dropped; the rest of the record, here 34 coins, must survive the load.
    const auto loaded = User::LoadFromLocal();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->coin, 34);
    EXPECT_EQ(loaded->playerId, std::nullopt);
}
