#pragma once
#include <chrono>
#include <functional>

namespace engine::net {

// Delay before each reconnection attempt: min(base * 2^attempt, max), spread by a randomisation
// factor. One random number in [0, 1) gives both the size of the spread and whether it is added
// or taken away, so consecutive clients do not all come back at the same moment.
class ReconnectBackoff {
public:
    using Random = std::function<double()>;

    ReconnectBackoff(std::chrono::milliseconds base, std::chrono::milliseconds max, double randomization, Random random);
    // The default random source: uniform in [0, 1).
    static Random DefaultRandom();

    // The delay for the next attempt; counts the attempt.
    std::chrono::milliseconds Next();
    // After a successful connection the delays start small again.
    void Reset() { attempts = 0; }
    int Attempts() const { return attempts; }

private:
    std::chrono::milliseconds base;
    std::chrono::milliseconds max;
    double randomization = 0.5;
    Random random;
    int attempts = 0;
};

}  // namespace engine::net
