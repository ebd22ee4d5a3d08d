/*
 * Runs the home screen: Start wires the buttons, paints the switches and the coin balance, and may
 * schedule the reward wheel, while Update turns the back key into a quit question. Three members
 * decide whether that key counts: isShowDialog, quitQuestionOpen_ and dialogClosedFrame_, which
 * the dialogs' callbacks reset as they report. Callbacks that touch the screen hold it weakly,
 * since it may be gone when they run. The coin label is repainted whenever the UPDATE_COIN event
 * arrives.
 */
#include "game/ui/HomeScene.hpp"

#include <memory>
#include <optional>

#include "engine/core/Runtime.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/framework/UpdateCoinEvent.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/DialogAchievement.hpp"
#include "game/ui/DialogConfirm.hpp"
#include "game/ui/DialogHomeReward.hpp"
#include "game/ui/DialogLeaderBoard.hpp"
#include "game/ui/DialogSettings.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/ui/Toast.hpp"

// The state belongs to the current runtime, not to this object, so it outlives the scene and a
// newly loaded home screen finds the same values.
HomeScene::RunState& HomeScene::Run() { return engine::Runtime::Current().State<RunState>(); }

void HomeScene::DeclareEventHandlers(HandlerDeclarations& declarations) {
    BaseScene::DeclareEventHandlers(declarations);
    declarations.On(EventConst::UPDATE_COIN, this, &HomeScene::EventUpdateCoin);
}

void HomeScene::Start() {
    BaseScene::Start();
    BindButtons();
    ShowSwitches();
    ShowCoin();
    // Must stay a reference: the assignment below has to reach the run's state, and a copy would
    // let the wheel be offered again on the next visit.
    bool& isShowHomeReward = Run().isShowHomeReward;
    // With the last unlocked level at 2 nothing is offered; at 3 the other two checks decide.
    // Being offline leaves the flag false, so a later visit in the same run can still make the
    // offer.
    if (GameManager::GetLastLevelUnlock() >= HOME_REWARD_LEVEL && !isShowHomeReward && AppUtils::InternetAvaiable()) {
        // Set when the wheel is scheduled, not when it appears, so starting the screen again
        // cannot schedule a second one.
        isShowHomeReward = true;
        StartRoutine(ShowHomeRewardLater());
    }
    SoundManager::PlayMusic(ESound::MUSIC_GAME);
    AdsManager::ShowBanner();
}

void HomeScene::Update() {
    // If a dialog reports in frame 120, a back press seen in that frame is ignored and one in
    // frame 121 asks to quit. Without the frame check, a single press could close a dialog and
    // open the question at once.
    if (!BackKey::Down() || isShowDialog || quitQuestionOpen_ || dialogClosedFrame_ == engine::Time::frameCount()) {
        return;
    }
    // Raised before the dialog is shown, so further presses return above until the callback lowers
    // it.
    quitQuestionOpen_ = true;
    engine::Weak<HomeScene> self(this);
    // An empty result or any answer other than ACTION_OK keeps the game running, yet the flag and
    // the frame are updated for every answer.
    std::make_shared<DialogConfirm>(engine::TrLater("Are you sure want to quit game?"), [self](std::optional<int> result) {
        if (result == DialogConfirm::ACTION_OK) engine::Platform::Quit();
        if (HomeScene* home = self.Get()) {
            home->quitQuestionOpen_ = false;
            home->dialogClosedFrame_ = engine::Time::frameCount();
        }
    })->IgnoreEffectClose()->Show();
}

// The event's contents are not read; the balance is fetched afresh from GameManager.
void HomeScene::EventUpdateCoin(UpdateCoinEvent&) { ShowCoin(); }

void HomeScene::BindButtons() {
    engine::Weak<HomeScene> self(this);
    // Each action runs only while the screen exists.
    auto bind = [&self](engine::Weak<BaseButton>& field, void (*action)(HomeScene&)) {
        if (BaseButton* button = field.Get()) {
            // The listener copies the weak reference and the action, because it is called long
            // after this function and its locals have ended. Actions are plain function pointers,
            // so they cannot capture anything and receive the live scene as their argument.
            button->SetClickListener([self, action] {
                if (HomeScene* scene = self.Get()) action(*scene);
            });
        }
    };
    bind(btnPlay, [](HomeScene&) {
        if (MySceneManager* scenes = MySceneManager::Instance()) scenes->ChangeScene(EScene::SELECT_LEVEL);
    });
    bind(btnAddCoin, [](HomeScene& scene) {
        // Blocks the back key in Update until DialogClosed clears it, so a dialog opened this way
        // has to call DialogClosed from its callback.
        scene.isShowDialog = true;
        engine::Weak<HomeScene> home(&scene);
        std::make_shared<DialogShop>([home](std::optional<int>) {
            if (HomeScene* s = home.Get()) s->DialogClosed();
        })->Show();
    });
    bind(btnAchievement, [](HomeScene& scene) {
        scene.isShowDialog = true;
        engine::Weak<HomeScene> home(&scene);
        std::make_shared<DialogAchievement>([home](std::optional<int>) {
            if (HomeScene* s = home.Get()) s->DialogClosed();
        })->Show();
    });
    // The settings' volumes stand for the two switches too: their pictures follow at the close.
    bind(btnSettings, [](HomeScene& scene) {
        scene.isShowDialog = true;
        engine::Weak<HomeScene> home(&scene);
        std::make_shared<DialogSettings>([home](std::optional<int>) {
            if (HomeScene* s = home.Get()) {
                s->DialogClosed();
                s->ShowSwitches();
            }
        })->Show();
    });
    bind(btnSound, [](HomeScene& scene) {
        SoundManager::SetOnSound(!SoundManager::IsOnSound());
        scene.ShowSwitches();
    });
    bind(btnMusic, [](HomeScene& scene) {
        SoundManager::SetOnMusic(!SoundManager::IsOnMusic());
        scene.ShowSwitches();
    });
    bind(btnVideoReward, [](HomeScene& scene) { scene.OnVideoRewardClick(); });
    bind(btnRate, [](HomeScene&) { engine::Platform::OpenURL(Constant::STORE_URL); });
    bind(btnLeaderboard, [](HomeScene&) { std::make_shared<DialogLeaderBoard>()->Show(); });
}

// Clearing the flag alone would reopen the back key within the same frame, hence the frame is
// recorded with it.
void HomeScene::DialogClosed() {
    isShowDialog = false;
    dialogClosedFrame_ = engine::Time::frameCount();
}

void HomeScene::ShowSwitches() {
    auto picture = [](engine::Weak<BaseButton>& field, const char* sprite) {
        BaseButton* button = field.Get();
        // The picture is looked up on the button's own object; a missing button or image is passed
        // over.
        engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
        if (image) image->SetSprite(sprite);
    };
    picture(btnSound, SoundManager::IsOnSound() ? "Images/bt-sound-on" : "Images/bt-sound-off");
    picture(btnMusic, SoundManager::IsOnMusic() ? "Images/bt-music-on" : "Images/bt-music-off");
}

void HomeScene::ShowCoin() {
    if (engine::Text* text = textCoin.Get()) text->text = AppUtils::FormatNumber(GameManager::Get().me.coin);
}

void HomeScene::OnVideoRewardClick() {
    // Neither callback captures the scene, so the coins are credited even if the player has left
    // this screen before the video ends.
    AdsManager::ShowVideoReward(
        [] {
            GameManager::Get().me.UpdateCoin(VIDEO_REWARD_COIN);
            // The amount in the message is its own text, so changing VIDEO_REWARD_COIN means
            // changing it here as well.
            std::make_shared<Toast>(engine::Format(engine::Tr("You get {0} coins from watch video reward"), {"50"}), 0)->Show();
            AnalyticsManager::WatchVideoRewardHome(1);
        },
        [] { std::make_shared<Toast>(engine::TrLater("Get reward fail! Please try again"), 0)->Show(); });
}

engine::Routine HomeScene::ShowHomeRewardLater() {
    // Suspends the routine for half a second without holding up Start, which goes on to the music
    // and the banner.
    co_await engine::Wait(HOME_REWARD_DELAY);
    std::make_shared<DialogHomeReward>()->Show();
}
