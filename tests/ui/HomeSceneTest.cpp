/*
 * Drives the home screen of a running game: buttons are clicked, frames are stepped, and the
 * outcome is read from the coins, the stored settings, the toast, the log and the dialogs then
 * open. Dialogs are looked up by type through Open, which gives null when there is none, so one
 * call checks both presence and absence. Dialogs need frames to open and close, so the tests step
 * before they look for one or press inside it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/ui/DialogAchievementPrefab.hpp"
#include "game/ui/DialogConfirmPrefab.hpp"
#include "game/ui/DialogHomeRewardPrefab.hpp"
#include "game/ui/DialogLeaderBoardPrefab.hpp"
#include "game/ui/HomeScene.hpp"
#include "support/HomeUiFixture.hpp"
#include "support/LogCapture.hpp"

namespace {
class HomeSceneTest : public HomeUiFixture {
protected:
    // Needs HOME to be loaded. The expectation records a missing scene without ending the test,
    // and an ASSERT cannot stand in a function that returns a value.
    HomeScene& Home() {
        HomeScene* home = Open<HomeScene>();
        EXPECT_NE(home, nullptr);
        return *home;
    }
    bool RewardOffered() { return Open<DialogHomeRewardPrefab>() != nullptr; }
    static std::string Picture(engine::Weak<BaseButton>& button) {
        return button->GetComponent<engine::Image>()->sprite();
    }
};
}  // namespace

TEST_F(HomeSceneTest, TheRewardWheelIsOfferedOnceARunFromTheThirdLevelWhenOnline) {
    LoadHome();
    EXPECT_FALSE(RewardOffered()) << "a fresh installation has one level";
    EXPECT_FALSE(HomeScene::Run().isShowHomeReward);

    GameManager::SetLastLevelUnlock(3);
    // Level three is reached by now, so being offline is the one condition left to hold the wheel
    // back.
    engine::Platform::SetForceOffline(true);
    LoadHome();
    EXPECT_FALSE(RewardOffered()) << "offline";
    EXPECT_FALSE(HomeScene::Run().isShowHomeReward) << "a later visit may still offer it";

    engine::Platform::SetForceOffline(false);
    // Lifting the forced offline state leaves the answer to the machine, so without a network only
    // the checks above can run.
    if (!engine::Platform::InternetReachable()) GTEST_SKIP() << "this machine has no network interface up";
    GameManager::SetLastLevelUnlock(2);
    LoadHome(60);
    EXPECT_FALSE(RewardOffered()) << "two levels are not enough";
    EXPECT_FALSE(HomeScene::Run().isShowHomeReward);
    GameManager::SetLastLevelUnlock(3);
    // Loaded by hand so that just two frames pass before the first look: the flag is already set
    // while the dialog still waits out its delay.
    runtime->scenes().LoadSceneAsync("HOME");
    Steps(2);
    EXPECT_TRUE(HomeScene::Run().isShowHomeReward);
    EXPECT_FALSE(RewardOffered()) << "half a second later";
    Steps(30);
    EXPECT_TRUE(RewardOffered());
    // The flag is kept in HomeScene::Run() and outlives the scene, so a second visit finds the
    // offer used up.
    LoadHome();
    EXPECT_FALSE(RewardOffered()) << "once a run";
}

TEST_F(HomeSceneTest, SwitchesChangeTheirPicturesAndTheStoredSettings) {
    engine::Prefs::SetInt(SoundManager::PREF_ON_MUSIC, 0);
    LoadHome();
    HomeScene& home = Home();
    EXPECT_EQ(Picture(home.btnSound), "Images/bt-sound-on");
    EXPECT_EQ(Picture(home.btnMusic), "Images/bt-music-off") << "set from the settings at start";
    Click(home.btnSound);
    EXPECT_FALSE(SoundManager::IsOnSound());
    EXPECT_EQ(Picture(home.btnSound), "Images/bt-sound-off");
    // The fallback of -1 is neither on nor off, so a 0 can only be a stored value.
    EXPECT_EQ(engine::Prefs::GetInt(SoundManager::PREF_ON_SOUND, -1), 0);
    Click(home.btnMusic);
    EXPECT_TRUE(SoundManager::IsOnMusic());
    EXPECT_EQ(Picture(home.btnMusic), "Images/bt-music-on");
    EXPECT_EQ(SoundManager::Run().currentSoundPlaying, ESound::MUSIC_GAME) << "switching music on starts it";
    Click(home.btnSound);
    EXPECT_EQ(Picture(home.btnSound), "Images/bt-sound-on");
}

TEST_F(HomeSceneTest, TheVideoButtonPaysFiftyCoinsAndTheBalanceFollows) {
    LoadHome();
    HomeScene& home = Home();
    EXPECT_EQ(TextOf(home.textCoin), "0");
    Click(home.btnVideoReward);
    WatchVideo();
    EXPECT_EQ(GameManager::Get().me.coin, 50);
    EXPECT_EQ(TextOf(home.textCoin), "50");
    EXPECT_EQ(ToastText(), "You get 50 coins from watch video reward");
    // UpdateCoin adds to the balance, 50 + 1200 = 1250, and the label follows without a frame in
    // between.
    GameManager::Get().me.UpdateCoin(1200);
    EXPECT_EQ(TextOf(home.textCoin), "1,250");

    VideosEndEarly();
    Click(home.btnVideoReward);
    WatchVideo();
    EXPECT_EQ(ToastText(), "Get reward fail! Please try again");
    EXPECT_EQ(GameManager::Get().me.coin, 1250);
}

TEST_F(HomeSceneTest, ButtonsLeadWhereTheySay) {
    LoadHome();
    Click(Home().btnRate);
    EXPECT_EQ(engine::Platform::LastOpenedURL(), Constant::STORE_URL);
    Click(Home().btnLeaderboard);
    Steps(30);
    ASSERT_NE(Open<DialogLeaderBoardPrefab>(), nullptr);
    // The leaderboard leaves this flag down, unlike the achievements below, which raise it on the
    // click itself.
    EXPECT_FALSE(Home().isShowDialog);
    Click(Open<DialogLeaderBoardPrefab>()->btnClose);
    Steps(2);
    EXPECT_EQ(Open<DialogLeaderBoardPrefab>(), nullptr);

    Click(Home().btnAchievement);
    EXPECT_TRUE(Home().isShowDialog);
    Steps(30);
    ASSERT_NE(Open<DialogAchievementPrefab>(), nullptr);
    PressBack();
    Steps(2);
    EXPECT_EQ(Open<DialogAchievementPrefab>(), nullptr);
    EXPECT_FALSE(Home().isShowDialog);
    EXPECT_EQ(Open<DialogConfirmPrefab>(), nullptr) << "that back key belonged to the achievements";

    LogCapture log;
    Click(Home().btnPlay);
    Steps(3);
    EXPECT_TRUE(log.Contains("Scene loaded: SELECTLEVEL"));
}

TEST_F(HomeSceneTest, BackKeyAsksWhetherToQuit) {
    LoadHome();
    PressBack();
    Steps(2);
    DialogConfirmPrefab* confirm = Open<DialogConfirmPrefab>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(TextOf(confirm->textContent), "Are you sure want to quit game?");
    Steps(30);
    PressBack();
    Steps(2);
    EXPECT_EQ(Open<DialogConfirmPrefab>(), nullptr) << "the back key cancels";
    EXPECT_FALSE(runtime->QuitRequested());

    // The question can be asked again after a cancel, and this time OK is what requests the quit.
    PressBack();
    Steps(30);
    Click(Open<DialogConfirmPrefab>()->btnOk);
    EXPECT_TRUE(runtime->QuitRequested());
}
