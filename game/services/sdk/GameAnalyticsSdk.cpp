#include "game/services/sdk/GameAnalyticsSdk.hpp"

std::string_view GameAnalyticsSdk::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::START: return "Start";
        case ProgressionStatus::COMPLETE: return "Complete";
        case ProgressionStatus::FAIL: return "Fail";
    }
    return "Unknown";
}
