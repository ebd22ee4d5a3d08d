#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/services/AnalyticsManager.hpp"
#include "game/services/GameStatsManager.hpp"
#include "game/services/sdk/AnalyticsSdks.hpp"
#include "game/services/sdk/SdkEventLog.hpp"
#include "game/services/sdk/StandInAppAnalytics.hpp"
#include "game/ui/DialogGameOverPrefab.hpp"
#include "game/ui/DialogLevelCompletePrefab.hpp"
#include "game/ui/DialogLevelCompleteRewardPrefab.hpp"
#include "support/DialogFixture.hpp"

using nlohmann::json;

namespace {
class DialogVideoAnalyticsTest : public DialogFixture {
protected:
    DialogVideoAnalyticsTest() {
        AnalyticsSdks::UseAppAnalytics(std::make_unique<StandInAppAnalytics>());
        GameStatsManager::InitGameAnalytics();
        AnalyticsManager::InitAnalytics();
        Frames(40);  // the stand-in says it is ready
    }
    // The app-analytics events and the design values sent after them, in order.
    std::vector<std::pair<std::string, json>> VideoEvents() const {
        std::vector<std::pair<std::string, json>> events;
        std::ifstream in(data.path() / SdkEventLog::FILE_NAME);
        // The log holds one JSON object to a line. If the file cannot be opened the loop ends at
        // once and the list stays empty, which shows up as a failed comparison in the test and not
        // as an error here.
        for (std::string line; std::getline(in, line);) {
            json l = json::parse(line);
            if (l["sdk"] == "app-analytics" && l["event"].get<std::string>().starts_with("BoltoWatchVideo")) {
                events.emplace_back(l["event"].get<std::string>(), l["params"]);
            }
            if (l["sdk"] == "game-analytics" && l["event"] == "Watch Video Reward") events.emplace_back("design", l["params"]["value"]);
        }
        return events;
    }
};
}  // namespace

// A watched video of each end-of-level dialog is reported under its own event and placement.
TEST_F(DialogVideoAnalyticsTest, WatchedVideosAreReportedPerDialog) {
    Open(std::make_shared<DialogGameOver>(false, Record()));
    Tap(DialogGameOverPrefab::Instance()->btnWatchVideo);
    Frames(70);
    Open(std::make_shared<DialogLevelComplete>(10, 0, 10, 1, 0, Record()));
    Tap(DialogLevelCompletePrefab::Instance()->btnWatchVideo);
    Frames(70);
    Open(std::make_shared<DialogLevelCompleteReward>(Record()));
    Frames(60 * 6);
    Tap(DialogLevelCompleteRewardPrefab::Instance()->btnGetMoreCoin);
    Frames(70);
    // Game over and level complete share one event name, so only the design value, 3 or 4, tells
    // them apart; the reward dialog has both a name and a value of its own.
    const std::vector<std::pair<std::string, json>> expected{
        {"BoltoWatchVideoRewardEndGame", json{{"Complete", 1}}}, {"design", 3},
        {"BoltoWatchVideoRewardEndGame", json{{"Complete", 1}}}, {"design", 4},
        {"BoltoWatchVideoLevelCompleteReward", json{{"Complete", 1}}}, {"design", 5}};
    EXPECT_EQ(VideoEvents(), expected);
}
