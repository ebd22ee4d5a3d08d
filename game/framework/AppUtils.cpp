/*
 * Gathers helpers for logging, random numbers, text formatting and stored ratings. The random part
 * keeps two generators per runtime: RandomInt draws from one and RandomFloat from the other, so
 * extra draws of one kind do not shift the sequence of the other. Both start from the process-wide
 * seed, or from the clock when there is none. The rest keeps no state here and passes on to the
 * platform, the runtime or the preferences.
 */
#include "game/framework/AppUtils.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"

namespace {
// The seed every run's generators start from (--seed, a replay's or a test's); the clock when none
// was given. It is a setting of the process, like the log level; the generators are the run's.
std::optional<std::uint64_t> gSeed;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The second generator starts from the seed plus one, so that the two do not produce the same
// sequence. Seed uses the same offset, which keeps a reseeded run equal to one that started with
// that seed.
struct RunRandom {
    std::mt19937 rnd{static_cast<std::mt19937::result_type>(gSeed ? *gSeed : ClockSeed())};
    std::mt19937 shared{static_cast<std::mt19937::result_type>(gSeed ? *gSeed + 1 : ClockSeed() + 1)};
};
RunRandom& Run() { return engine::Runtime::Current().State<RunRandom>(); }
}  // namespace

void AppUtils::Log(std::string_view msg) {
    if (engine::Platform::IsDevelopmentBuild()) engine::Log::Debug(msg);
}

void AppUtils::LogError(std::string_view msg) {
    if (engine::Platform::IsDevelopmentBuild()) engine::Log::Error(msg);
}

std::mt19937& AppUtils::Rnd() { return Run().rnd; }

std::mt19937& AppUtils::Shared() { return Run().shared; }

void AppUtils::Seed(std::uint64_t seed) {
    gSeed = seed;
    if (!engine::Runtime::HasCurrent()) return;  // the run to come starts from it
    Rnd().seed(static_cast<std::mt19937::result_type>(seed));
    Shared().seed(static_cast<std::mt19937::result_type>(seed + 1));
}

int AppUtils::RandomInt(int from, int to) {
    // An empty or one-value range returns from without drawing, so such a call does not advance
    // the generator. RandomInt(0, 3) gives 0, 1 or 2.
    if (to <= from + 1) return from;
    return std::uniform_int_distribution<int>(from, to - 1)(Rnd());
}

float AppUtils::RandomFloat(float from, float to) {
    if (to <= from) return from;
    // [from, to] with both ends reachable: draw on a fine integer grid.
    constexpr std::uint32_t STEPS = 1u << 24;
    // A float holds every integer up to 2^24 exactly, so k converts without rounding. From 0 to
    // 10, k = 0 gives 0, k = 2^23 gives 5 and k = 2^24 gives 10.
    const std::uint32_t k = std::uniform_int_distribution<std::uint32_t>(0, STEPS)(Shared());
    return from + (to - from) * (static_cast<float>(k) / static_cast<float>(STEPS));
}

std::string AppUtils::FormatNumber(std::int64_t number) {
    const bool negative = number < 0;
    // Negated as unsigned, because the smallest int64 has no positive counterpart and negating it
    // as signed would overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        // A comma follows a digit when the count of digits left is a multiple of three, but not
        // after the last digit. For 1234567 that is after the 1 (six left) and the 4 (three left):
        // 1,234,567.
        if ((n - i - 1) % 3 == 0 && i != n - 1) out += ',';
    }
    return negative ? "-" + out : out;
}

std::string AppUtils::FormatNumber(double number) {
    // Handled before printing because snprintf spells these values differently.
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.15G", number);
    std::string text = buffer;
    // The general format writes exponents with at least two digits: 1E+20, 1E-05.
    const size_t e = text.find('E');
    // Drops a leading zero only from an exponent of three digits: 1E+020 becomes 1E+20, while
    // 1E-05 stays because it has just four characters from the E on.
    if (e != std::string::npos && e + 2 < text.size() && text[e + 2] == '0' && text.size() - e > 4) {
        text.erase(e + 2, 1);
    }
    return text;
}

// Fractions of a second are dropped. 3725 gives 1 hour, 125 seconds left, so 2 minutes and 5
// seconds: 1:02:05. 65 gives 1:05, and 5 gives 5 when simple, otherwise 00:05.
std::string AppUtils::FormatTime(float time, bool simple) {
    const int h = static_cast<int>(std::floor(time / 3600.0f));
    time -= static_cast<float>(h) * 3600.0f;
    const int m = static_cast<int>(std::floor(time / 60.0f));
    const int s = static_cast<int>(std::floor(time - static_cast<float>(m) * 60.0f));
    char buffer[32];
    if (h != 0) {
        std::snprintf(buffer, sizeof(buffer), "%d:%02d:%02d", h, m, s);
    } else if (m != 0) {
        std::snprintf(buffer, sizeof(buffer), "%d:%02d", m, s);
    } else if (simple) {
        std::snprintf(buffer, sizeof(buffer), "%d", s);
    } else {
        std::snprintf(buffer, sizeof(buffer), "00:%02d", s);
    }
    return buffer;
}

void AppUtils::RemoveAllChild(engine::GameObject* obj) {
    if (!obj) return;
    // Only the children are destroyed; the object itself stays.
    for (engine::Transform* child : obj->transform().children()) obj->runtime().Destroy(&child->gameObject());
}

std::int64_t AppUtils::CurrentTimeMiliseconds() {
    using namespace std::chrono;
    // This is wall-clock time, which jumps when the device's clock is changed, so two readings do
    // not give a reliable duration.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool AppUtils::InternetAvaiable() { return engine::Platform::InternetReachable(); }

bool AppUtils::IsRated() { return engine::Prefs::GetInt("pref_rated", 0) == 1; }

// Any star count marks the game as rated; IsRated looks at the flag and not at the stars.
void AppUtils::Rate(int star) {
    engine::Prefs::SetInt("pref_rated", 1);
    engine::Prefs::SetInt("pref_rate_star", star);
}
