/*
 * Covers the messages exchanged with the game server: how outgoing ones are written, how incoming
 * ones and their envelope are read or refused, and what the incoming ones do. MessageData::Parse
 * takes an envelope apart into name and body, ReadJson fills a message from that body, and Execute
 * applies it to the configuration, the player record or the ads switch. PushEventThis is a
 * separate step that hands the message to listeners. The effect tests call ReadJson before
 * Execute, since Execute works on the members that were read.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/JsonReader.hpp"
#include "game/online/CSGetLeaderBoard.hpp"
#include "game/online/CSInitSession.hpp"
#include "game/online/CSSavePlayerInfo.hpp"
#include "game/online/MessageCatalog.hpp"
#include "game/online/MessageData.hpp"
#include "game/online/MessageName.hpp"
#include "game/online/SCGetLeaderBoard.hpp"
#include "game/online/SCInitSession.hpp"
#include "game/online/SCSavePlayerInfo.hpp"
#include "support/FreshPlayerData.hpp"
#include "support/LogCapture.hpp"

namespace {
// The body as a JSON object and as a JSON string holding the same object.
std::vector<std::string> BothForms(const std::string& object) {
    // A json value made from a std::string is a string and is not parsed, so dump() adds quotes
    // and escapes: {"a":1} becomes "{\"a\":1}".
    return {object, nlohmann::json(object).dump()};
}
}  // namespace

TEST(OutgoingMessages, AreWrittenAsTheServerReadsThem) {
    EXPECT_EQ(MessageData(CSInitSession().messageName, CSInitSession()).ToJson(),
              R"({"name":"CS_INIT_SESSION","body":{}})");

    // The texts are compared whole, so the order of the keys counts as well. Members left unset
    // are still written: buyBullet as 0, playerId and name as null.
    CSSavePlayerInfo save;
    save.appVersion = 7;
    save.platform = 1;
    save.collectedCoin = 240;
    save.destroyedBlock = 31;
    save.killedEnemy = 15;
    save.buyPower = 1;
    save.buyShowHiddenBlock = 2;
    save.coin = 120;
    save.totalScore = 15400;
    save.lastLevelUnlock = 6;
    EXPECT_EQ(
        MessageData(save.messageName, save).ToJson(),
        R"({"name":"CS_SAVE_PLAYER_INFO","body":{"playerId":null,"name":null,"appVersion":7,"platform":1,)"
        R"("collectedCoin":240,"destroyedBlock":31,"killedEnemy":15,"buyPower":1,"buyBullet":0,)"
        R"("buyShowHiddenBlock":2,"coin":120,"totalScore":15400,"lastLevelUnlock":6}})");
    // Larger than 32 bits can hold (4294967295 at most), so the counter has to be 64 bits wide
    // from the member through to the text.
    save.collectedCoin = 5000000000;
    save.name = "Ann \"B\"";
    EXPECT_NE(
        save.ToJson().find(R"("name":"Ann \"B\"","appVersion":7,"platform":1,"collectedCoin":5000000000,)"),
        std::string::npos);

    CSGetLeaderBoard board;
    board.type = 2;
    board.page = 3;
    board.pageSize = 20;
    board.countryCode = "VN";
    EXPECT_EQ(board.ToJson(), R"({"type":2,"page":3,"pageSize":20,"countryCode":"VN"})");
    EXPECT_EQ(CSGetLeaderBoard().ToJson(), R"({"type":0,"page":0,"pageSize":0,"countryCode":null})");
}

TEST(MessageCatalog, DeclaresEachClassOnceWithItsNameAndDirection) {
    const std::pair<const char*, bool> expected[] = {
        {"CS_INIT_SESSION", true},      {"SC_INIT_SESSION", false},    {"CS_SAVE_PLAYER_INFO", true},
        {"SC_SAVE_PLAYER_INFO", false}, {"CS_GET_LEADER_BOARD", true}, {"SC_GET_LEADER_BOARD", false},
    };
    const auto& all = MessageCatalog::All();
    // Fatal, because the loop uses the same index for both lists and would read past the end of
    // expected if the catalogue were longer.
    ASSERT_EQ(all.size(), std::size(expected));
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].declaration.messageName, expected[i].first);
        EXPECT_TRUE(all[i].declaration.log);
        EXPECT_EQ(all[i].outgoing, expected[i].second);
        // Only incoming messages have to be created from a name, so a factory exists exactly for
        // those that are not outgoing.
        EXPECT_EQ(all[i].makeIn == nullptr, all[i].outgoing);
        if (all[i].makeIn) {
            const auto made = all[i].makeIn();
            const auto& madeRef = *made;
            // typeid of a reference to a polymorphic object gives the class of the object itself,
            // so this shows that the factory builds the class that the entry names.
            EXPECT_EQ(std::type_index(typeid(madeRef)), all[i].type);
            EXPECT_EQ(made->messageName, expected[i].first) << "a message knows its name from construction";
        }
        names.insert(all[i].declaration.messageName);
    }
    // A set drops duplicates, so equal sizes mean that no name is declared twice.
    EXPECT_EQ(names.size(), all.size());
    // messageName and log describe the message to the client and must stay out of the body that is
    // sent.
    EXPECT_EQ(CSSavePlayerInfo().ToJson().find("messageName"), std::string::npos);
    EXPECT_EQ(CSSavePlayerInfo().ToJson().find("\"log\""), std::string::npos);
}

TEST(MessageName, ListsOnlyNamesOfTheProtocolThatNoMessageClassOfTheClientUses) {
    std::set<std::string> further;
    for (const char* name : MessageName::ALL) {
        const std::string text = name;
        EXPECT_TRUE(text.rfind("CS_", 0) == 0 || text.rfind("SC_", 0) == 0) << text;
        // insert reports false in second when the name was already there.
        EXPECT_TRUE(further.insert(text).second) << text << " is listed twice";
    }
    // The two lists must not overlap: a name moves out of ALL once a message class uses it.
    for (const MessageCatalog::Entry& entry : MessageCatalog::All()) {
        EXPECT_EQ(further.count(entry.declaration.messageName), 0u)
            << entry.declaration.messageName << " has a class: its name belongs in MessageConst";
    }
}

TEST(IncomingMessages, ReadTheSameFromAnObjectAndFromItsText) {
    // The keys "more" and "unknown" belong to no member. They must not stop the reading, and they
    // are missing from the text written back below, while the absent newAdsVersion64 appears there
    // as 0.
    for (const auto& body : BothForms(
             R"({"appConfig":{"newAdsVersion32":5,"ratioShowAds":99.5,"extData":"x#y","more":1},"status":2,)"
             R"("msg":"slow down","accessToken":"t0k","unknown":[{}]})")) {
        SCInitSession init;
        ASSERT_TRUE(init.ReadJson(body)) << body;
        ASSERT_TRUE(init.appConfig);
        EXPECT_EQ(init.appConfig->newAdsVersion32, 5);
        EXPECT_EQ(init.appConfig->ratioShowAds, 99.5f);
        EXPECT_EQ(init.appConfig->extData, "x#y");
        EXPECT_FALSE(init.IsSuccess());
        EXPECT_EQ(init.msg, "slow down");
        EXPECT_EQ(
            init.ToJson(),
            R"({"appConfig":{"newAdsVersion32":5,"newAdsVersion64":0,"ratioShowAds":99.5,"extData":"x#y"},)"
            R"("status":2,"msg":"slow down","accessToken":"t0k"})");
        // ToJson above contains the token in full, so the text meant for the log has to be a
        // separate form that masks it.
        EXPECT_EQ(init.ToLogText().find("t0k"), std::string::npos);
        EXPECT_NE(init.ToLogText().find(R"("msg":"slow down","accessToken":"***"})"), std::string::npos);
    }
    // The second entry carries only a rank, which shows that absent members keep their defaults:
    // playerId stays empty and does not take the value of the entry before it.
    for (
        const auto& body : BothForms(
            R"({"type":1,"list":[{"rank":1,"playerId":"a","coin":9000000000,"destroyedBlock":4,"killedEnemy":5,)"
            R"("totalScore":6},{"rank":2}],"myItem":{"rank":77,"playerId":"me"}})")) {
        SCGetLeaderBoard board;
        ASSERT_TRUE(board.ReadJson(body)) << body;
        EXPECT_EQ(board.type, 1);
        ASSERT_EQ(board.list.size(), 2u);
        EXPECT_EQ(board.list[0].coin, 9000000000);
        EXPECT_EQ(board.list[0].totalScore, 6);
        EXPECT_EQ(board.list[1].rank, 2);
        EXPECT_EQ(board.list[1].playerId, std::nullopt);
        ASSERT_TRUE(board.myItem);
        EXPECT_EQ(board.myItem->rank, 77);
        EXPECT_TRUE(board.IsSuccess()) << "no status reads as success";
    }
    SCSavePlayerInfo saved;
    ASSERT_TRUE(saved.ReadJson(R"({"playerId":"p1"})"));
    EXPECT_EQ(saved.playerId, "p1");
    EXPECT_EQ(saved.ToJson(), R"({"playerId":"p1","status":0,"msg":null,"accessToken":null})");
    SCInitSession empty;
    ASSERT_TRUE(empty.ReadJson(R"({"appConfig":null})"));
    // An explicit null reads like a missing key, so code that uses appConfig has to test it first.
    EXPECT_FALSE(empty.appConfig);
}

TEST(IncomingMessages, ABodyThatCannotBeReadIsLoggedAndRefused) {
    // The x characters alone fill MAX_TEXT_BYTES, and the 10 characters around them take the body
    // over that limit.
    const std::string tooLong = R"({"msg":")" + std::string(JsonReader::MAX_TEXT_BYTES, 'x') + R"("})";
    // The nesting sits under a key that no member uses, so ignoring unknown keys must not bypass
    // the depth check.
    const std::string tooDeep =
        R"({"playerId":"p","x":)" + std::string(100, '[') + std::string(100, ']') + "}";
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, which reads as
    // success, so it has to be refused. The last body is text inside text, one level deeper than
    // BothForms produces.
    const std::string bodies[] = {
        R"({"playerId":7})",
        R"({"status":"0"})",
        R"({"status":4294967296})",
        R"({"msg":{}})",
        "null",
        "[]",
        "\"not an object\"",
        "{\"playerId\":",
        "",
        tooLong,
        tooDeep,
        R"("\"{\\\"playerId\\\":1}\"")",
    };
    for (const auto& body : bodies) {
        LogCapture log;
        SCSavePlayerInfo message;
        EXPECT_FALSE(message.ReadJson(body)) << body.substr(0, 60);
        EXPECT_TRUE(log.Contains("dropped SC_SAVE_PLAYER_INFO")) << body.substr(0, 60);
    }
    // One bad entry refuses the whole leaderboard; it is not skipped to keep the others.
    for (const char* body :
         {R"({"list":{}})", R"({"list":[1]})", R"({"myItem":3})", R"({"list":[{"rank":"1"}]})"}) {
        LogCapture log;
        EXPECT_FALSE(SCGetLeaderBoard().ReadJson(body)) << body;
    }
    // 1e300 is a valid JSON number but far beyond the range of a float, which ends near 3.4e38.
    for (const char* body : {R"({"appConfig":{"ratioShowAds":1e300}})", R"({"appConfig":"a"})"}) {
        LogCapture log;
        EXPECT_FALSE(SCInitSession().ReadJson(body)) << body;
    }
}

TEST(MessageEnvelope, IsReadFromAnObjectOrItsTextAndRefusesWhatIsNotOne) {
    const std::string envelope = R"({"name":"SC_SAVE_PLAYER_INFO","body":{"playerId":"p"},"extra":1})";
    for (const auto& text : BothForms(envelope)) {
        const auto data = MessageData::Parse(text);
        ASSERT_TRUE(data) << text;
        EXPECT_EQ(data->name, "SC_SAVE_PLAYER_INFO");
        SCSavePlayerInfo message;
        ASSERT_TRUE(message.ReadJson(data->body));
        EXPECT_EQ(message.playerId, "p");
    }
    // Here only the body is text while the envelope is an object, so Parse has to pass on a body
    // that ReadJson can read in either form.
    const auto textBody =
        MessageData::Parse(R"({"name":"SC_SAVE_PLAYER_INFO","body":"{\"playerId\":\"q\"}"})");
    ASSERT_TRUE(textBody);
    SCSavePlayerInfo fromText;
    ASSERT_TRUE(fromText.ReadJson(textBody->body));
    EXPECT_EQ(fromText.playerId, "q");

    // Parse accepts an envelope without a body; the refusal comes one step later, from ReadJson.
    const auto noBody = MessageData::Parse(R"({"name":"SC_SAVE_PLAYER_INFO"})");
    ASSERT_TRUE(noBody);
    LogCapture log;
    EXPECT_FALSE(SCSavePlayerInfo().ReadJson(noBody->body)) << "a missing body cannot be executed";

    // In turn: no name, a name that is not text, an array, broken JSON and an empty text.
    for (const char* bad : {R"({"body":{}})", R"({"name":5,"body":{}})", "[1]", "{", "\"\""}) {
        EXPECT_FALSE(MessageData::Parse(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("MessageData: dropped a message envelope"));
}

class MessageEffects : public FreshPlayerData {};

TEST_F(MessageEffects, TheSessionAnswerStoresTheConfigurationAndMaySwitchOffTheAdNetwork) {
    SCInitSession answer;
    ASSERT_TRUE(answer.ReadJson(R"({"appConfig":{"ratioShowAds":99.5,"extData":"a#b"}})"));
    answer.Execute();
    ASSERT_TRUE(AppConfig::CONFIG);
    // extData is split at each #, counting from 0, so "a#b" gives "b" for index 1.
    EXPECT_EQ(AppConfig::GetExtData(1), "b");
    // The stored text is written from the members that were read, so it also names the two
    // versions the answer left out.
    EXPECT_EQ(AntiCheatPref::GetString("pref_app_config", ""),
              R"({"newAdsVersion32":0,"newAdsVersion64":0,"ratioShowAds":99.5,"extData":"a#b"})");
    EXPECT_FALSE(AdsManager::Get().serverDisableAll);

    SCInitSession full;
    ASSERT_TRUE(full.ReadJson(R"({"appConfig":{"ratioShowAds":100}})"));
    full.Execute();
    EXPECT_TRUE(AdsManager::Get().serverDisableAll);
    EXPECT_EQ(AppConfig::GetExtData(0), std::nullopt) << "extData null clears every override";

    // Cleared by hand so that the next check can tell whether an answer without appConfig sets it
    // again. The stored ratio is still 100, so applying the old configuration once more would
    // show.
    AdsManager::Get().serverDisableAll = false;
    SCInitSession none;
    ASSERT_TRUE(none.ReadJson("{}"));
    none.Execute();
    EXPECT_FALSE(AdsManager::Get().serverDisableAll);
    EXPECT_EQ(AppConfig::CONFIG->ratioShowAds, 100.0f);
}

TEST_F(MessageEffects, TheSaveAnswerGivesThePlayerItsIdAndClearsThePendingFlag) {
    User::SetNeedUpdateRemote(true);
    GameManager::Get().me.UpdateCoin(10);  // stored with coin 10
    GameManager::Get().me.coin = 99;       // in memory only: shows whether the answer saved the record

    SCSavePlayerInfo emptyId;
    ASSERT_TRUE(emptyId.ReadJson(R"({"playerId":""})"));
    emptyId.Execute();
    // An empty id is not taken as an answer to the save, so the record stays marked as pending.
    EXPECT_TRUE(User::GetNeedUpdateRemote());
    EXPECT_EQ(GameManager::Get().me.playerId, std::nullopt);

    SCSavePlayerInfo answer;
    ASSERT_TRUE(answer.ReadJson(R"({"playerId":"p-1"})"));
    answer.Execute();
    EXPECT_FALSE(User::GetNeedUpdateRemote());
    EXPECT_EQ(User::LoadFromLocal()->playerId, "p-1");
    // The 99 existed only in memory, so finding it in the stored record proves that a new id
    // writes the whole record.
    EXPECT_EQ(User::LoadFromLocal()->coin, 99);

    // The same trick the other way round: 5 would reach the stored record if the known id caused
    // another save. The flag must be cleared all the same.
    GameManager::Get().me.coin = 5;
    User::SetNeedUpdateRemote(true);
    answer.Execute();
    EXPECT_FALSE(User::GetNeedUpdateRemote());
    EXPECT_EQ(User::LoadFromLocal()->coin, 99) << "the same id does not save again";

    SCSavePlayerInfo other;
    ASSERT_TRUE(other.ReadJson(R"({"playerId":"p-2"})"));
    other.Execute();
    // A different id replaces the one already held, and the record is written again.
    EXPECT_EQ(User::LoadFromLocal()->playerId, "p-2");
}

TEST_F(MessageEffects, ARefusedSaveIsLoggedAndLeavesTheRecordMarkedForTheNextSave) {
    GameManager::Get().me.playerId = "mine";
    // Starts as false, so that true after Execute can only come from the refusal.
    User::SetNeedUpdateRemote(false);
    LogCapture log;
    SCSavePlayerInfo refused;
    // JSON turns \n into a real line break. The log shows ? in its place, so the server's text
    // cannot begin a log line of its own.
    ASSERT_TRUE(refused.ReadJson(R"({"status":1,"msg":"not your record\nforged line","playerId":"theirs"})"));
    refused.Execute();
    EXPECT_TRUE(User::GetNeedUpdateRemote());
    EXPECT_EQ(GameManager::Get().me.playerId, "mine") << "a refusal hands out no id";
    EXPECT_EQ(log.Count("SCSavePlayerInfo: the server refused the save (status 1): not your record?forged line"), 1);
}

TEST_F(MessageEffects, AReceivedMessageGoesOnTheBusUnderItsName) {
    SCGetLeaderBoard board;
    ASSERT_TRUE(board.ReadJson(R"({"type":4})"));
    SCGetLeaderBoard* heard = nullptr;
    int token = 0;
    // The address of the local token identifies the listener; its value is not used.
    EventManager::AddEvent("SC_GET_LEADER_BOARD", EventManager::Owner{&token, {}},
                           [&heard](const EventArgs& datas) {
                               // In a lambda a failed ASSERT leaves only the lambda. heard would
                               // then stay null and the fatal check below would stop the test.
                               ASSERT_EQ(datas.size(), 1u);
                               heard = dynamic_cast<SCGetLeaderBoard*>(datas[0]);
                           });
    board.Execute();
    EXPECT_EQ(heard, nullptr) << "the leaderboard answer has no effect of its own";
    board.PushEventThis();
    // Compares addresses: listeners get the message object itself and not a copy. Checked fatally
    // because heard is dereferenced next.
    ASSERT_EQ(heard, &board);
    EXPECT_EQ(heard->type, 4);
}
