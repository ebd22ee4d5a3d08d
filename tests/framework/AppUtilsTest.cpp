/*
 * Pins down the text and number helpers by tables of expected strings, the random helpers by their
 * ranges and repeatability, and a few settings through the game fixture.
 */
#include <gtest/gtest.h>

#include "game/framework/AppUtils.hpp"
#include "support/GameFixture.hpp"

TEST(AppUtils, FormatTime) {
    struct Case {
        float time;
        bool simple;
        const char* text;
    };
    // Fractions of a second are dropped, so 59.9 gives 59. The simple flag changes times under a
    // minute: 7 is "7" with it and "00:07" without. 3723 is 3600 + 2 * 60 + 3, hence 1:02:03.
    for (Case c : {Case{59.9f, false, "00:59"}, Case{60, true, "1:00"}, Case{3600, false, "1:00:00"},
                   Case{7, true, "7"}, Case{7, false, "00:07"}, Case{245, false, "4:05"}, Case{3723, true, "1:02:03"},
                   Case{0, false, "00:00"}}) {
        EXPECT_EQ(AppUtils::FormatTime(c.time, c.simple), c.text) << c.time;
    }
}

TEST(AppUtils, FormatNumber) {
    EXPECT_EQ(AppUtils::FormatNumber(std::int64_t{0}), "0");
    EXPECT_EQ(AppUtils::FormatNumber(std::int64_t{999}), "999");
    EXPECT_EQ(AppUtils::FormatNumber(std::int64_t{1234567}), "1,234,567");
    EXPECT_EQ(AppUtils::FormatNumber(std::int64_t{-1000}), "-1,000");
    EXPECT_EQ(AppUtils::FormatNumber(100.0), "100");
    EXPECT_EQ(AppUtils::FormatNumber(99.5), "99.5");
    EXPECT_EQ(AppUtils::FormatNumber(0.1), "0.1");
    EXPECT_EQ(AppUtils::FormatNumber(1e20), "1E+20");
}

TEST(AppUtils, RandomRanges) {
    engine::Runtime runtime;  // the generators are the run's
    for (int i = 0; i < 200; ++i) {
        // The upper bound is exclusive for integers, so 0 is the one possible draw.
        EXPECT_EQ(AppUtils::RandomInt(0, 1), 0);
        const int n = AppUtils::RandomInt(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        const float f = AppUtils::RandomFloat(-1, 1);
        EXPECT_GE(f, -1);
        EXPECT_LE(f, 1);
    }
    AppUtils::Seed(42);
    const int first = AppUtils::RandomInt(0, 1000000);
    AppUtils::Seed(42);
    EXPECT_EQ(AppUtils::RandomInt(0, 1000000), first) << "a seed repeats the draws";
    // Moves the generator on, so a match below must come from the new runtime's restart.
    AppUtils::RandomInt(0, 1000000);
    engine::Runtime next;  // a new run starts again from the seed, whatever the last run drew
    EXPECT_EQ(AppUtils::RandomInt(0, 1000000), first);
}

class AppUtilsPrefs : public GameFixture {};

TEST_F(AppUtilsPrefs, RatingFlagsAndOfflineSetting) {
    EXPECT_FALSE(AppUtils::IsRated());
    AppUtils::Rate(4);
    EXPECT_TRUE(AppUtils::IsRated());
    EXPECT_EQ(engine::Prefs::GetInt("pref_rate_star"), 4);
    engine::Platform::SetForceOffline(true);
    EXPECT_FALSE(AppUtils::InternetAvaiable());
    // The switch is static and would otherwise stay on for later tests.
    engine::Platform::SetForceOffline(false);
    const auto now = AppUtils::CurrentTimeMiliseconds();
    // Tells milliseconds from seconds: a count in seconds would be about a thousand times smaller.
    EXPECT_GT(now, 1'700'000'000'000LL);
}
