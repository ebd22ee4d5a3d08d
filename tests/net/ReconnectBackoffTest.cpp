/*
 * Checks the delays ReconnectBackoff gives between attempts: they double from a first value, get a
 * random spread and stop at a maximum. Most tests put a fixed number in place of the random
 * source, which makes each delay predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/net/ReconnectBackoff.hpp"

using engine::net::ReconnectBackoff;
using std::chrono::milliseconds;

namespace {

ReconnectBackoff Make(double r) {
    return ReconnectBackoff(milliseconds(1000), milliseconds(5000), 0.5, [r] { return r; });
}

TEST(ReconnectBackoff, OneRandomNumberGivesSizeAndSignOfTheSpread) {
    struct Case {
        double r;
        std::vector<long long> delays;  // attempts 0, 1, 2, 3, ...
    };
    // For r = 0.15, floor(1.5) is odd, so floor(0.15 * 0.5 * 1000) = 75 is added to 1000. The cap
    // comes after the spread: for r = 0.8 the fourth delay is 8000 - 3200 = 4800, still below
    // 5000.
    const std::vector<Case> cases = {
        // floor(r*10) even: the spread is taken away; odd: added. Spread = floor(r * 0.5 * ms).
        {0.0, {1000, 2000, 4000, 5000, 5000}},
        {0.05, {975, 1950, 3900, 5000}},
        {0.15, {1075, 2150, 4300, 5000}},
        {0.25, {875, 1750, 3500, 5000}},
        {0.35, {1175, 2350, 4700, 5000}},
        {0.999, {1499, 2999, 5000, 5000}},
        {0.8, {600, 1200, 2400, 4800, 5000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        auto backoff = Make(c.r);
        for (std::size_t i = 0; i < c.delays.size(); ++i) {
            EXPECT_EQ(backoff.Next().count(), c.delays[i]) << "attempt " << i;
            EXPECT_EQ(backoff.Attempts(), static_cast<int>(i) + 1);
        }
    }
}

TEST(ReconnectBackoff, ResetStartsSmallAgainAndLongOutagesStayAtTheMaximum) {
    auto backoff = Make(0.0);
    for (int i = 0; i < 5000; ++i) backoff.Next();
    EXPECT_EQ(backoff.Next().count(), 5000);  // no overflow into a zero delay
    // The same with a spread that is added instead of taken away.
    auto odd = Make(0.15);
    for (int i = 0; i < 5000; ++i) odd.Next();
    EXPECT_EQ(odd.Next().count(), 5000);
    backoff.Reset();
    EXPECT_EQ(backoff.Attempts(), 0);
    EXPECT_EQ(backoff.Next().count(), 1000);
}

TEST(ReconnectBackoff, StaysWithinBoundsWhateverTheRandomSourceGives) {
    for (double r : {-3.0, 1.0, 7.5, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        auto backoff = Make(r);
        // Even for NaN or infinity the spread stays within half of 1000 either way.
        const auto first = backoff.Next().count();
        EXPECT_GE(first, 500) << r;
        EXPECT_LE(first, 1500) << r;
    }
    ReconnectBackoff real(milliseconds(1000), milliseconds(5000), 0.5, ReconnectBackoff::DefaultRandom());
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto d = real.Next().count();
        // From the third attempt on, 4000 serves as the smallest base, so 2000 is a lower bound
        // for all later delays.
        const long long base = attempt == 0 ? 1000 : attempt == 1 ? 2000 : 4000;
        EXPECT_GE(d, std::min<long long>(base / 2, 5000));
        EXPECT_LE(d, 5000);
        // Later on 4000 * 3 / 2 would exceed the maximum, which is checked above.
        if (attempt < 2) {
            EXPECT_LE(d, base * 3 / 2);
        }
    }
}

}  // namespace
