#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/EventConst.hpp"
#include "game/framework/EventManager.hpp"
#include "support/HomeUiFixture.hpp"

namespace {
// Counts the rewarded videos the game asks for.
class CountingPresenter : public AutoAdPresenter {
public:
    explicit CountingPresenter(int& videos) : videos_(videos) {}
    void ShowRewardedVideo(VideoCallbacks callbacks) override {
        ++videos_;
        AutoAdPresenter::ShowRewardedVideo(std::move(callbacks));
    }

private:
    int& videos_;
};

class HomeStressTest : public HomeUiFixture {};
}  // namespace

// Every button of the home screen and of the dialogs it opens, pressed in random order faster than
// the dialogs open and close, with the back key now and then: nothing breaks, and no video pays
// coins twice.
TEST_F(HomeStressTest, RandomPressesNeverPayAVideoTwice) {
    int videos = 0;
    AdPresenter::Use(std::make_unique<CountingPresenter>(videos));
    GameManager::SetLastLevelUnlock(5);
    LoadHome();
    int coinIncreases = 0;
    std::int64_t lastCoin = GameManager::Get().me.coin;
    int owner = 0;
    EventManager::AddEvent(EventConst::UPDATE_COIN, EventManager::Owner{&owner, {}}, [&](const EventArgs&) {
        if (GameManager::Get().me.coin > lastCoin) ++coinIncreases;
        lastCoin = GameManager::Get().me.coin;
    });
    std::mt19937 rnd(20261223);
    for (int frame = 0; frame < 6000; ++frame) {
        std::vector<BaseButton*> buttons;
        for (BaseButton* b : runtime->FindObjectsOfType<BaseButton>()) {
            // Stay on this screen and in the game: no level select, no yes to quitting.
            const std::string& name = b->gameObject()->name;
            if (name != "ButtonPlay" && name != "ButtonOk") buttons.push_back(b);
        }
        const unsigned roll = rnd() % 10;
        if (roll == 0) {
            PressBack();
        } else if (roll < 4 && !buttons.empty()) {
            Click(buttons[rnd() % buttons.size()]);
        } else {
            Frame();
        }
    }
    EXPECT_GT(videos, 0) << "the run reached the video buttons";
    EXPECT_LE(coinIncreases, videos);
    EXPECT_GE(GameManager::Get().me.coin, 0) << "nothing is bought without the coins";
    EXPECT_FALSE(runtime->QuitRequested());
}
