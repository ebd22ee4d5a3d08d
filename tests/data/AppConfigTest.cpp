/*
 * The application's configuration is followed from its defaults through JSON and the preference
 * store and back. InitAppConfig fills the global AppConfig::CONFIG from the stored text, or with
 * defaults when nothing is stored, and SaveNewConfig both stores a configuration and puts it in
 * force. CONFIG is empty until one of them has run, and stays empty when the stored text cannot be
 * read. GetExtData reads from CONFIG and cuts its extra text at each # sign.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/JsonReader.hpp"
#include "support/FreshPlayerData.hpp"
#include "support/LogCapture.hpp"

class AppConfigTest : public FreshPlayerData {
protected:
    // Puts a configuration in force directly, without touching the store. The other members keep
    // their defaults.
    static void UseExtData(std::optional<std::string> extData) {
        AppConfig config;
        config.extData = std::move(extData);
        AppConfig::CONFIG = config;
    }
};

TEST_F(AppConfigTest, FirstStartUsesTheDefaults) {
    EXPECT_FALSE(AppConfig::CONFIG);
    // The log line checked below is looked for in a development build with the level at Debug. The
    // flag is global, so it is cleared again right after.
    engine::Platform::SetDevelopmentBuild(true);
    {
        LogCapture log;
        engine::Log::SetLevel(engine::LogLevel::Debug);
        AppConfig::InitAppConfig();
        EXPECT_TRUE(log.Contains("InitAppConfig: configPref="));
    }
    engine::Platform::SetDevelopmentBuild(false);
    // An assertion, because the lines below dereference the optional.
    ASSERT_TRUE(AppConfig::CONFIG);
    EXPECT_EQ(AppConfig::CONFIG->ratioShowAds, 100.0f);
    EXPECT_EQ(AppConfig::CONFIG->extData, std::nullopt);
    EXPECT_EQ(AppConfig::GetExtData(0), std::nullopt);
    // A missing extra text is written as null, not left out, and the members come in a fixed
    // order.
    EXPECT_EQ(AppConfig::CONFIG->ToJson(),
              R"({"newAdsVersion32":0,"newAdsVersion64":0,"ratioShowAds":100.0,"extData":null})");
}

TEST_F(AppConfigTest, SaveNewConfigStoresBothCopiesAndTheNextStartReadsThem) {
    AppConfig received;
    received.newAdsVersion32 = 3;
    received.newAdsVersion64 = -4;
    received.ratioShowAds = 99.5f;
    received.extData = "app#inter#reward";
    LogCapture log;
    AppConfig::SaveNewConfig(received);
    const std::string json =
        R"({"newAdsVersion32":3,"newAdsVersion64":-4,"ratioShowAds":99.5,"extData":"app#inter#reward"})";
    EXPECT_TRUE(log.Contains("AppConfig: SaveNewConfig: " + json));
    EXPECT_EQ(engine::Prefs::GetString("pref_app_config"), json);
    // The enciphered copy holds the very same JSON as the plain one.
    EXPECT_EQ(AntiCheatPref::Decrypt(engine::Prefs::GetString("anticheat_pref_app_config")), json);
    EXPECT_EQ(AppConfig::GetExtData(1), "inter") << "in force at once";

    // Drops the configuration in memory, so that what InitAppConfig yields can only have come from
    // the store.
    AppConfig::Reset();
    AppConfig::InitAppConfig();
    ASSERT_TRUE(AppConfig::CONFIG);
    EXPECT_EQ(AppConfig::CONFIG->ToJson(), json);
}

TEST_F(AppConfigTest, FloatsAreWrittenInTheirShortestFormWithADecimalPoint) {
    AppConfig config;
    // 0.1f is not exactly a tenth; widened to a double it would print as 0.10000000149011612. The
    // shortest text that reads back as the same float is wanted, and whole numbers keep ".0".
    const std::pair<float, const char*> cases[] = {
        {100.0f, "100.0"}, {0.1f, "0.1"}, {0.0f, "0.0"}, {-2.25f, "-2.25"}};
    for (const auto& [ratio, text] : cases) {
        config.ratioShowAds = ratio;
        EXPECT_EQ(config.ToJson(),
                  std::string(R"({"newAdsVersion32":0,"newAdsVersion64":0,"ratioShowAds":)") + text +
                      R"(,"extData":null})");
        EXPECT_EQ(AppConfig::FromJson(config.ToJson()).ratioShowAds, ratio);
    }
}

TEST_F(AppConfigTest, ReadingKeepsDefaultsForMissingMembersAndIgnoresUnknownOnes) {
    // The unknown member holds an array, so the reader has to skip a whole nested value to reach
    // the member after it.
    const AppConfig config = AppConfig::FromJson(R"({"extData":"a","future":[1,2],"newAdsVersion64":7})");
    EXPECT_EQ(config.ratioShowAds, 100.0f);
    EXPECT_EQ(config.newAdsVersion32, 0);
    EXPECT_EQ(config.newAdsVersion64, 7);
    EXPECT_EQ(config.extData, "a");
    EXPECT_EQ(AppConfig::FromJson(R"({"ratioShowAds":50})").ratioShowAds, 50.0f)
        << "an integer is a float too";
}

TEST_F(AppConfigTest, ExtDataPieces) {
    UseExtData("a#b#c");
    EXPECT_EQ(AppConfig::GetExtData(0), "a");
    EXPECT_EQ(AppConfig::GetExtData(1), "b");
    EXPECT_EQ(AppConfig::GetExtData(2), "c");
    EXPECT_EQ(AppConfig::GetExtData(3), std::nullopt);
    EXPECT_EQ(AppConfig::GetExtData(-1), std::nullopt);
    // Two separators in a row enclose an empty piece, which exists and is returned as "". An index
    // outside the pieces gives nullopt.
    UseExtData("a##c");
    EXPECT_EQ(AppConfig::GetExtData(1), "");
    EXPECT_EQ(AppConfig::GetExtData(2), "c");
    // An empty text has no pieces at all, not one empty piece, and so behaves like a missing one.
    UseExtData("");
    EXPECT_EQ(AppConfig::GetExtData(0), std::nullopt);
    UseExtData(std::nullopt);
    EXPECT_EQ(AppConfig::GetExtData(0), std::nullopt);
}

TEST_F(AppConfigTest, AStoredConfigurationThatCannotBeReadLeavesNoneAndIsKept) {
    // A string where a number belongs, malformed JSON, an array where an object belongs, and 2^32,
    // which does not fit in 32 bits.
    const std::string damaged[] = {R"({"ratioShowAds":"lots"})", "{not json", R"([1,2])",
                                   R"({"newAdsVersion32":4294967296})"};
    for (const auto& stored : damaged) {
        AppConfig::Reset();
        // Stored through AntiCheatPref, so the enciphered copy deciphers well and the failure lies
        // in reading the JSON.
        AntiCheatPref::SetString("pref_app_config", stored);
        LogCapture log;
        AppConfig::InitAppConfig();
        EXPECT_FALSE(AppConfig::CONFIG) << stored;
        EXPECT_TRUE(log.Contains("AppConfig: cannot read the stored configuration")) << stored;
        // Failing to read must not overwrite the stored text with defaults.
        EXPECT_EQ(engine::Prefs::GetString("pref_app_config"), stored);
    }
}
