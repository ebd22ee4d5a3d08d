#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// Small class-wide helpers the whole game shares.
class AppUtils {
public:
    // Development log hooks: they write to the runtime's debug log in a development build (--dev)
    // and nothing in the released game.
    static void Log(std::string_view msg);
    static void LogError(std::string_view msg);

    // Uniform integer in [from, to) from the run's game generator (each run's generators start from
    // the last Seed, or the clock if none was given).
    static int RandomInt(int from, int to);
    // Uniform float in [from, to], both ends included, from the shared generator.
    static float RandomFloat(float from, float to);
    // Replays seed both generators so that a run can be repeated: the current run's at once, and
    // every later run's from the start.
    static void Seed(std::uint64_t seed);

    // "#,##0": group separators, no decimals.
    static std::string FormatNumber(std::int64_t number);
    // The general format of en-US: shortest form up to 15 significant digits.
    static std::string FormatNumber(double number);
    static std::string FormatTime(float time, bool simple);

    static void RemoveAllChild(engine::GameObject* obj);
    static std::int64_t CurrentTimeMiliseconds();
    static bool InternetAvaiable();
    static bool IsRated();
    static void Rate(int star);

private:
    static std::mt19937& Rnd();
    static std::mt19937& Shared();
};
