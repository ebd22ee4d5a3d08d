#pragma once

// Facade of an SDK that this build does not carry yet: it says so in the development log.
class GameStatsManager {
public:
    static void InitGameAnalytics();
};
