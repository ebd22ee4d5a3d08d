#include "engine/net/ReconnectBackoff.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>

namespace engine::net {
namespace {
// Past this exponent the delay is pinned at the maximum anyway; capping it keeps the arithmetic
// finite however long the server stays away (an unbounded power would overflow to infinity and
// turn the delay into zero, a tight reconnection loop).
constexpr int MAX_EXPONENT = 30;
}  // namespace

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds baseDelay, std::chrono::milliseconds maxDelay,
                                   double randomizationFactor, Random randomSource)
    : base(baseDelay),
      max(maxDelay),
      randomization(std::clamp(randomizationFactor, 0.0, 1.0)),
      random(randomSource ? std::move(randomSource) : DefaultRandom()) {}

ReconnectBackoff::Random ReconnectBackoff::DefaultRandom() {
    struct Source {
        std::mutex mutex;
        std::mt19937_64 engine{std::random_device{}()};
        std::uniform_real_distribution<double> uniform{0.0, 1.0};
    };
    auto source = std::make_shared<Source>();
    return [source] {
        std::lock_guard lock(source->mutex);
        return source->uniform(source->engine);
    };
}

std::chrono::milliseconds ReconnectBackoff::Next() {
    const int exponent = std::min(attempts, MAX_EXPONENT);
    if (attempts < INT_MAX) ++attempts;
    double ms = static_cast<double>(base.count()) * std::ldexp(1.0, exponent);
    if (randomization > 0.0) {
        // A broken source must not produce a negative or endless delay.
        double r = random();
        if (!(r >= 0.0)) r = 0.0;
        if (r >= 1.0) r = std::nextafter(1.0, 0.0);
        const double deviation = std::floor(r * randomization * ms);
        const bool subtract = (static_cast<long long>(std::floor(r * 10.0)) & 1) == 0;
        ms = subtract ? ms - deviation : ms + deviation;
    }
    ms = std::min(ms, static_cast<double>(max.count()));
    return std::chrono::milliseconds(static_cast<long long>(ms));
}

}  // namespace engine::net
