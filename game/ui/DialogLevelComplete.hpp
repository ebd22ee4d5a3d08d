#pragma once
#include "game/ui/AbstractDialogData.hpp"

// The end of a won level: the run's score against the level's best, its stars and coins.
class DialogLevelComplete : public AbstractDialogData {
public:
    static constexpr int ACTION_RESTART = 0;
    static constexpr int ACTION_SELECT_LEVEL = 1;  // no view reports it
    static constexpr int ACTION_NEXT_LEVEL = 2;

    DialogLevelComplete(int runScore, int oldBest, int best, int stars, int coins, Callback callback)
        : AbstractDialogData(std::move(callback)),
          score(runScore),
          oldHighScore(oldBest),
          highScore(best),
          numStar(stars),
          collectedCoin(coins) {}

    int score = 0;
    int oldHighScore = 0;
    int highScore = 0;
    int numStar = 0;
    int collectedCoin = 0;

    void ShowDialog() override;
};
