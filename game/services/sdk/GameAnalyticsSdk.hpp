#pragma once
#include <string>
#include <string_view>

// What the game asks of a game-analytics SDK: start-up without arguments (its keys live in its
// own settings), progression events and design events with a numeric value.
class GameAnalyticsSdk {
public:
    enum class ProgressionStatus { START, COMPLETE, FAIL };
    static std::string_view StatusName(ProgressionStatus status);

    virtual ~GameAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
    virtual void AddDesignEvent(const std::string& eventId, double value) = 0;
};
