/*
 * Runs a level from its building to its end and decides what follows. RestartGame clears the
 * attempt and builds the level inactive, then ReadySequence reveals it, finds the hero and
 * switches the state to PLAY. During play the level's objects report score, coins, kills and
 * checkpoints here, while Update moves the camera and listens for pause. GameOver and PlayerInFlag
 * end the attempt once, and the dialogs that follow lead back to RestartGame for a retry, a revive
 * or the next level. The state guards these paths, and dialog callbacks hold the scene weakly
 * because it may be gone when they answer.
 */
#include "game/ui/GameScene.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Tween.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/GameSettings.hpp"
#include "game/enemy/Boss.hpp"
#include "game/enemy/Enemy.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/framework/GamePauseEvent.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/framework/ShowHiddenBlockEvent.hpp"
#include "game/player/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/session/CameraCollider.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogGameOver.hpp"
#include "game/ui/DialogGamePause.hpp"
#include "game/ui/DialogLevelComplete.hpp"
#include "game/ui/DialogLevelCompleteReward.hpp"
#include "game/ui/DialogRate.hpp"
#include "game/ui/DialogRevive.hpp"
#include "game/ui/DialogService.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/ImageAnimCanvas.hpp"
#include "game/ui/SoundManager.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"
#include "game/world/BrickCoin.hpp"
#include "game/world/Level.hpp"
#include "game/world/MileStone.hpp"

namespace {
// The four READY waits run one after another, so play starts 0.5 + 0.5 + 1 + 0.5 = 2.5 seconds
// after a restart.
constexpr double READY_SHOW_LEVEL_SECONDS = 0.5;
constexpr double READY_HIDE_LOADING_SECONDS = 0.5;
constexpr double READY_BANNER_SECONDS = 1;
constexpr double READY_SHRINK_SECONDS = 0.5;
constexpr double GAME_OVER_DIALOG_SECONDS = 3;
constexpr double WIN_DIALOG_SECONDS = 2;
constexpr double REVIVE_LOADING_SECONDS = 1;
constexpr float PULSE_SCALE = 1.05f;
constexpr double PULSE_SECONDS = 0.05;
// Beyond this many units behind the hero the camera jumps instead of gliding.
constexpr float CAMERA_JUMP_DISTANCE = 10;
constexpr float CAMERA_FOLLOW_RATE = 10;  // fraction of the gap closed per second
// A revive puts the hero this far up and ahead of the checkpoint, clear of its post.
const engine::Vec2 REVIVE_OFFSET{1, 1};
// The levels are drawn a little wider than they are authored.
const engine::Vec3 LEVEL_SCALE{1.15f, 1, 0};
constexpr int RATE_EVERY_LEVELS = 3;
constexpr int REWARD_FROM_LEVEL = 3;

void SetActive(const engine::Weak<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
void SetText(const engine::Weak<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}
}  // namespace

void GameScene::Awake() {
    BaseScene::Awake();
    GameManager::Get().game = this;
    if (engine::Camera* camera = mainCamera.Get()) {
        if (auto* trigger = camera->gameObject()->GetComponentInChildren<CameraCollider>()) trigger->session = this;
    }
    // Until ReadySequence sets PLAY, Update neither moves the camera nor reacts to the pause keys.
    state = GameState::READY;
    AdsManager::HideBanner();
}

void GameScene::Start() {
    BaseScene::Start();
    OnButtonClick(btnPause, this, &GameScene::OnPauseClick);
    OnButtonClick(btnShop, this, &GameScene::OnShopClick);
    level = GameManager::Get().selectedLevel;
    // In a development build a selected level of 0 means none was chosen, so the scene can be
    // started directly on debugLevel.
    if (engine::Platform::IsDevelopmentBuild() && GameManager::Get().selectedLevel == 0) level = debugLevel;
    RestartGame(false);
}

void GameScene::Update() {
    // The camera keeps following after the flag is reached, but pausing is possible only in PLAY.
    if (state == GameState::PLAY || state == GameState::WIN) MoveCamera();
    if (state != GameState::PLAY) return;
    // The pause key (P, a gamepad's Start) pauses whatever shows; the back key only while no
    // dialog is showing.
    DialogService* dialogs = DialogService::Instance();
    if (engine::Input::GetKeyDown(engine::Key::Pause) || (dialogs && !dialogs->ShowingDialog() && BackKey::InPlayDown())) {
        OnPauseClick();
    }
}

void GameScene::OnApplicationPause(bool isPaused) {
    BaseScene::OnApplicationPause(isPaused);
    // Only leaving is handled. Coming back does not resume the level; the player does that from
    // the pause dialog.
    if (isPaused) PauseForFocusLoss();
}

void GameScene::PauseForFocusLoss() {
    // Both the scene's own flag and the player's setting must allow it. A loss of focus before
    // PLAY is ignored here and caught at the end of ReadySequence.
    if (!pauseOnFocusLoss || !GameSettings::PauseOnFocusLoss() || state != GameState::PLAY) return;
    engine::Log::Info("GameScene: the window is away; the level pauses");
    OnPauseClick();
}

// ---- Lifecycle ----

void GameScene::RestartGame(bool isReviveGame) {
    // Rebuilds the level for a new attempt or a revive. Both start from zeroed counters; a revive
    // gets its values back later, when ResumeAtMileStone reads the stored checkpoint.
    AppUtils::Log("RestartGame");
    AdsManager::HideBanner();
    SoundManager::StopMusic();
    state = GameState::READY;
    // A new attempt forgets the checkpoint and the revives used. A revive must keep both: the
    // first says where to continue, the second limits how often.
    if (!isReviveGame) {
        passMileStoneValue.reset();
        numUseRevive = 0;
    }

    // Left true from a boss fight, this would hold the camera still on the way to the new level's
    // arena.
    stayInViewBoss = false;
    ShowLoading(true);

    if (engine::Camera* camera = mainCamera.Get()) {
        const engine::Vec3 at = camera->transform().position();
        camera->transform().SetPosition({0, at.y, at.z});
        camera->motion().Snap();  // back to the start at once
    }
    ShowBossBar(false);
    if (engine::GameObject* banner = viewReady.Get()) {
        banner->SetActive(true);
        // The previous ready sequence shrank the banner's height to 0, so without this it would be
        // active but flat.
        banner->transform().localScale = {1, 1, 1};
    }

    numEnemy = 0;
    score = 0;
    coin = 0;
    numCollectedCoin = 0;
    numBreakedBrick = 0;
    numFiredBullet = 0;
    numKilledEnemy = 0;
    numKilledStarEnemy = 0;
    SetText(textLevel, std::to_string(level));
    ShowScore();
    ShowCoin();
    // The banner shows the time this attempt starts with, not what the last one left.
    if (TimeCountDown* timer = textTime.Get()) {
        timer->ShowTime(isReviveGame && passMileStoneValue ? passMileStoneValue->currentGameTime : TIME_MAX_DEF);
    }
    SetText(textReady, isReviveGame ? std::string(engine::TrLater("READY TO REVIVE!"))
                                     : engine::Format(engine::Tr("GET READY\nLEVEL {0}"), {std::to_string(level)}));

    // A revive continues the attempt: a stock spent at its start still holds for the rebuilt level.
    if (!isReviveGame || !useBuyHiddenBlock) useBuyHiddenBlock = GameManager::Get().me.UseShowHiddenBlock();

    // The handles into the old level are dropped together with it. ShowBuiltLevel fills them again
    // from the new level after the first wait.
    if (engine::GameObject* old = obLevel.Get()) gameObject()->runtime().Destroy(old);
    obLevel.Reset();
    player.Reset();
    listBoss.clear();
    viewBoss.Reset();
    castle.Reset();

    engine::GameObject* built =
        engine::PrefabLoader::Instantiate("Prefabs/Levels/Level" + std::to_string(level), &transform());
    if (built) {
        built->transform().localScale = LEVEL_SCALE;
        built->transform().localPosition = {0, 0, 0};
        built->SetActive(false);  // it starts when the ready banner has been seen
        obLevel = built;
    } else {
        engine::Log::Error("GameScene: level " + std::to_string(level) + " could not be built");
    }

    // A restart during the ready phase must end the running sequence, or two of them would each
    // start the clock and set PLAY.
    StopRoutine(readyRoutine_);
    readyRoutine_ = StartRoutine(ReadySequence(isReviveGame));

    // A revive continues the same attempt, so it is not logged as another start.
    if (!isReviveGame) AnalyticsManager::LogLevelStart(level);
    GameManager::SetLastLevelPlay(level);
}

// Brings the built level into play in timed steps. The level is activated and the camera placed
// while the loading view still covers them, and the clock starts only once the banner is gone.
engine::Routine GameScene::ReadySequence(bool isReviveGame) {
    co_await engine::Wait(READY_SHOW_LEVEL_SECONDS);
    ShowBuiltLevel();
    co_await engine::Wait(READY_HIDE_LOADING_SECONDS);

    // RestartGame left the camera at x 0, but a revived hero may stand far ahead. Moving it before
    // the loading view goes hides the jump.
    if (engine::Camera* camera = mainCamera.Get(); camera && player) {
        const engine::Vec3 at = camera->transform().position();
        camera->transform().SetPosition({player->transform().position().x, at.y, at.z});
    }
    ShowLoading(false);
    co_await engine::Wait(READY_BANNER_SECONDS);

    if (engine::GameObject* banner = viewReady.Get()) {
        const engine::Vec3 s = banner->transform().localScale;
        // Only the height shrinks. The wait below lasts as long as the tween, so the banner is
        // switched off when it is already flat.
        engine::Tween::Scale(banner->transform(), {s.x, 0, s.z}, READY_SHRINK_SECONDS);
    }
    co_await engine::Wait(READY_SHRINK_SECONDS);

    SetActive(viewReady, false);
    if (engine::GameObject* built = obLevel.Get(); built && built->GetComponent<Level>()) {
        SoundManager::PlayMusic(ESound::MUSIC_GAME_1);
    }
    // PLAY has to be set before the focus check further down, because PauseForFocusLoss returns in
    // any other state.
    state = GameState::PLAY;
    engine::Weak<GameScene> self(this);
    if (TimeCountDown* timer = textTime.Get()) {
        // The clock starts from timeMax, which is the full time or, after a revive, the time
        // stored at the checkpoint.
        timer->RunDown(timeMax, [self] {
            if (GameScene* scene = self.Get()) scene->TimeOut();
        }, false);
    }
    CheckPlayerStateWhenResumeGame();
    // The window went away while the level got ready: the level must not run on unseen.
    if (gameObject()->runtime().ApplicationPaused()) PauseForFocusLoss();
    // A revived hero gets a moment to move away from whatever stands by the checkpoint.
    if (Player* hero = player.Get(); hero && isReviveGame) hero->RestartEffectNotDie(Player::TIME_NOT_DIE_AFTER_REVIVE);
}

void GameScene::ShowBuiltLevel() {
    if (engine::GameObject* built = obLevel.Get()) {
        // The level was built inactive; it is switched on before its hero, bosses, enemies and
        // coins are looked up.
        built->SetActive(true);
        const Level* map = built->GetComponent<Level>();
        if (engine::Camera* camera = mainCamera.Get(); camera && map) camera->backgroundColor = map->backgroundColor;
    }
    engine::GameObject* hero = engine::GameObject::Find("Player");
    player = hero ? hero->GetComponent<Player>() : nullptr;
    if (!player) engine::Log::Error("GameScene: level " + std::to_string(level) + " has no \"Player\" to play");
    CheckPlayerStateWhenResumeGame();
    // The full time is set first because ResumeAtMileStone may replace it with the checkpoint's.
    // The timer is shown after both, so it displays the value that counts.
    timeMax = TIME_MAX_DEF;
    ResumeAtMileStone();
    if (TimeCountDown* timer = textTime.Get()) timer->ShowTime(timeMax);
    FindLevelObjects();
    CountLevelTotals();
}

void GameScene::ResumeAtMileStone() {
    if (!passMileStoneValue) return;
    const MileStoneValue value = *passMileStoneValue;
    // The checkpoint is used up here. Another revive needs PlayerPassMileStone to store one again,
    // since CheckCanRevive asks for it.
    passMileStoneValue.reset();
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("MileStone")) {
        const MileStone* mileStone = object->GetComponent<MileStone>();
        // The level has been rebuilt, so the checkpoint is found again by its id rather than by a
        // kept object. If no id matches, the hero stays at the level's own start with the full
        // time.
        if (!mileStone || mileStone->id != value.id) continue;
        if (Player* hero = player.Get()) {
            const float z = hero->transform().position().z;
            // A checkpoint at (40, 2) puts the hero at (41, 3); the depth is left as it was.
            hero->transform().SetPosition({value.pos.x + REVIVE_OFFSET.x, value.pos.y + REVIVE_OFFSET.y, z});
            // Shows the hero at the new place at once instead of drawing a glide from the level's
            // start.
            engine::DrawnMotion::SnapObject(*hero->gameObject());
        }
        // The clock and counters go back to what they were at the checkpoint, so anything gained
        // after it is lost.
        timeMax = value.currentGameTime;
        score = value.currentGameScore;
        coin = value.currentGameCoin;
        numKilledEnemy = value.numKilledEnemy;
        numKilledStarEnemy = value.numKilledStarEnemy;
        numCollectedCoin = value.numCollectedCoin;
        numBreakedBrick = value.numBreakedBrick;
        ShowScore();
        ShowCoin();
        return;
    }
}

void GameScene::FindLevelObjects() {
    castle = engine::GameObject::Find("Castle");
    // Levels without an arena leave this handle empty, and MoveCamera then never locks.
    viewBoss = engine::GameObject::Find("ViewBoss");
    const std::vector<engine::GameObject*> bosses = engine::GameObject::FindGameObjectsWithTag("Boss");
    if (bosses.empty()) return;
    listBoss.clear();
    for (engine::GameObject* object : bosses) {
        // The tagged object may carry its Boss on a child, so the search goes below it.
        if (Boss* boss = object->GetComponentInChildren<Boss>()) listBoss.emplace_back(boss);
    }
}

void GameScene::CountLevelTotals() {
    // These totals are what NumStar measures the player against. Enemies marked ignoreStar are
    // left out here just as KillOneEnemy leaves them out of the star kills, so both sides of the
    // ratio count the same enemies.
    numEnemy = 0;
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
        const Enemy* enemy = object->GetComponent<Enemy>();
        if (enemy && !enemy->ignoreStar) ++numEnemy;
    }
    numCoin = static_cast<int>(engine::GameObject::FindGameObjectsWithTag("Coin").size());
    for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Brick")) {
        // Coins inside bricks count too: 20 loose coins and two bricks of 5 make a total of 30.
        if (const BrickCoin* brick = object->GetComponent<BrickCoin>()) numCoin += brick->numCoin;
    }
    AppUtils::Log("Level: " + std::to_string(level) + ", numEnemy: " + std::to_string(numEnemy) +
                  ", numCoin: " + std::to_string(numCoin));
}

void GameScene::CheckPlayerStateWhenResumeGame() {
    if (Player* hero = player.Get()) {
        // The order of the tests matters: UseBullet is reached only when the hero lacks the power
        // and no flag carries it over, so a booster is not used needlessly. The bullet branch also
        // makes the hero big, and UsePower is asked only when that branch is not taken.
        if (!hero->isBullet && (GameManager::Get().isBullet || GameManager::Get().me.UseBullet())) {
            hero->EatSkill(BrickSkill::SkillType::BIG, false, true);
            hero->EatSkill(BrickSkill::SkillType::BULLET, false, true);
        } else if (!hero->isBig && (GameManager::Get().isBig || GameManager::Get().me.UsePower())) {
            hero->EatSkill(BrickSkill::SkillType::BIG, false, true);
        }
    }
    // The block booster applies once per level. RestartGame asks for it before the level exists
    // and sends no event; here the level stands, so a booster bought during play is announced by
    // one.
    if (useBuyHiddenBlock) return;
    useBuyHiddenBlock = GameManager::Get().me.UseShowHiddenBlock();
    if (useBuyHiddenBlock) {
        ShowHiddenBlockEvent event;
        PushEvent(event);
    }
}

void GameScene::PauseGame() {
    GamePauseEvent event(true);
    PushEvent(event);
    if (TimeCountDown* timer = textTime.Get()) timer->running = false;
    state = GameState::PAUSE;
}

void GameScene::ResumeGame() {
    // Sets PLAY whatever the state was, so it may only follow a PauseGame made from PLAY. Both
    // callers check that before they pause.
    GamePauseEvent event(false);
    PushEvent(event);
    if (TimeCountDown* timer = textTime.Get()) timer->running = true;
    state = GameState::PLAY;
}

void GameScene::TimeOut() { GameOver(true); }

void GameScene::GameOver(bool isTimeout) {
    // An attempt ends once: a second ending would count its counters twice.
    if (state == GameState::GAME_OVER || state == GameState::WIN) return;
    state = GameState::GAME_OVER;
    if (TimeCountDown* timer = textTime.Get()) timer->running = false;
    // A lost attempt carries no powers over, so the next hero starts without them unless a booster
    // gives them.
    GameManager::Get().isBig = false;
    GameManager::Get().isBullet = false;
    GameManager::Get().isStar = false;
    StartRoutine(GameOverSequence(isTimeout));
    AnalyticsManager::LogLevelFail(level);
    GameManager::Get().me.UpdateGameParam(numKilledEnemy, numBreakedBrick, numCollectedCoin);
}

void GameScene::PlayerInFlag(int flagScore) {
    // The flag pays the attempt's coins into the wallet once.
    if (state == GameState::WIN || state == GameState::GAME_OVER) return;
    // Set before anything is paid out, so touching the flag again, or the clock running out,
    // returns at the guard.
    state = GameState::WIN;
    UpdateScore(flagScore);
    if (Player* hero = player.Get()) hero->Win();
    if (TimeCountDown* timer = textTime.Get()) timer->running = false;
    GameManager::UnlockNextLevel(level);
    GameManager::Get().me.UpdateCoin(coin);
    const Player* hero = player.Get();
    // The hero's powers are stored for the next level, where CheckPlayerStateWhenResumeGame hands
    // them to the new hero without using boosters.
    GameManager::Get().isBig = hero && hero->isBig;
    GameManager::Get().isBullet = hero && hero->isBullet;
    GameManager::Get().isStar = false;
}

// Kept apart from PlayerInFlag, which settles the win but opens nothing; the caller chooses when
// the dialog's delay begins.
void GameScene::ShowDialogWin() { StartRoutine(WinSequence()); }

void GameScene::PlayerPassMileStone(const MileStoneValue& value) {
    // The furthest checkpoint wins. With id 2 stored, passing 1 changes nothing, while passing 2
    // again or 3 replaces the stored values.
    if (!passMileStoneValue || value.id >= passMileStoneValue->id) passMileStoneValue = value;
}

LevelHero* GameScene::Hero() const { return player.Get(); }

LevelTally GameScene::Tally() const {
    const TimeCountDown* countdown = textTime.Get();
    // The values are given by position, so their order must follow the fields of LevelTally.
    return {countdown ? countdown->GetRemainTime() : 0,
            score,
            coin,
            numKilledEnemy,
            numKilledStarEnemy,
            numCollectedCoin,
            numBreakedBrick};
}

void GameScene::PlaySound(ESound sound) {
    SoundManager::PlaySound(sound);
}

void GameScene::PlayMusic(ESound music) {
    SoundManager::PlayMusic(music);
}

bool GameScene::IsPlayingMusic(ESound music) const {
    return SoundManager::IsPlayingMusic(music);
}

// ---- Scoring and the head-up display ----

void GameScene::UpdateScore(int dScore) {
    score += dScore;
    ShowScore();
    Pulse(viewScore.Get());
}

void GameScene::UpdateCoin(int dCoin) {
    coin += dCoin;
    ShowCoin();
    Pulse(viewCoin.Get());
}

void GameScene::CollectedOneCoin() { ++numCollectedCoin; }

void GameScene::KillOneEnemy(bool ignoreStar) {
    if (!ignoreStar) ++numKilledStarEnemy;
    ++numKilledEnemy;
}

void GameScene::BreakOneBrick() { ++numBreakedBrick; }

void GameScene::UpdateBossBlood(int totalBlood, int currentBlood) {
    if (engine::Image* bar = bossBloodProgress.Get()) {
        // 3 of 12 fills a quarter of the bar. A total of 0 shows it empty instead of dividing by
        // zero.
        bar->fillAmount = totalBlood > 0 ? static_cast<float>(currentBlood) / static_cast<float>(totalBlood) : 0.f;
    }
    // The first damage brings up the bar, even before the camera has reached the arena.
    if (currentBlood < totalBlood) ShowBossBar(true);
}

void GameScene::KillBoss(int bossId) {
    auto it = std::find_if(listBoss.begin(), listBoss.end(), [bossId](const engine::Weak<Boss>& boss) {
        // The handle is tested first because a boss may already have been destroyed while still
        // listed.
        return boss && boss->bossId == bossId;
    });
    if (it != listBoss.end()) listBoss.erase(it);
}

int GameScene::NumStar(int numCoin, int numCollectedCoin, int numEnemy, int numKilledStarEnemy) {
    // Finishing gives one star, and the coins and enemies can add one each when more than 0.66 of
    // them were taken: 2 of 3 is enough, 66 of 100 is not. A level without coins cannot give the
    // coin star, while one without counted enemies gives that star freely.
    int stars = 1;
    if (numCoin >= 1 && static_cast<double>(numCollectedCoin) / numCoin > 0.66) ++stars;
    if (numEnemy == 0 || static_cast<double>(numKilledStarEnemy) / numEnemy > 0.66) ++stars;
    return stars;
}

void GameScene::ShowScore() { SetText(textScore, AppUtils::FormatNumber(static_cast<std::int64_t>(score))); }

void GameScene::ShowCoin() { SetText(textCoin, AppUtils::FormatNumber(static_cast<std::int64_t>(coin))); }

void GameScene::Pulse(engine::GameObject* panel) {
    if (!panel) return;
    engine::Weak<engine::GameObject> target(panel);
    engine::Tween::Scale(panel->transform(), {PULSE_SCALE, PULSE_SCALE, PULSE_SCALE}, PULSE_SECONDS).OnComplete([target] {
        // Returns to exactly 1 rather than to the scale before the pulse, so pulses that overlap
        // cannot leave the panel enlarged.
        if (engine::GameObject* p = target.Get()) p->transform().localScale = {1, 1, 1};
    });
}

void GameScene::ShowBossBar(bool show) { SetActive(viewBossBlood, show); }

void GameScene::ShowLoading(bool show) {
    SetActive(viewLoading, show);
    if (TextLoading* text = textLoading.Get()) text->SetRunning(show);
    if (ImageAnimCanvas* anim = playerLoading.Get()) anim->SetRunning(show);
}

// ---- The camera ----

bool GameScene::HasLiveBoss() const {
    // A destroyed boss leaves an empty handle, so it counts as dead even if it was not removed by
    // KillBoss.
    return std::any_of(listBoss.begin(), listBoss.end(), [](const engine::Weak<Boss>& boss) { return boss.Get() != nullptr; });
}

void GameScene::MoveCamera() {
    engine::Camera* camera = mainCamera.Get();
    Player* hero = player.Get();
    if (!camera || !hero) return;
    engine::Transform& view = camera->transform();
    const float cx = view.position().x;
    const float px = hero->transform().position().x;
    // The view follows only to the right: a hero who turns back leaves the camera standing.
    if (cx >= px) return;

    engine::GameObject* arena = viewBoss.Get();
    if (arena && HasLiveBoss()) {
        const float ax = arena->transform().position().x;
        // Once past the arena's centre the camera is set exactly on it and locked. With the centre
        // at 100, a camera at 100.4 goes to 100; the flag then holds it there, although 100 no
        // longer passes this test.
        if (cx > ax) {
            view.SetPosition({ax, view.position().y, 0});
            stayInViewBoss = true;
            ShowBossBar(true);
        }
    } else {
        // With the last boss gone the lock opens and the code below catches up with the hero.
        stayInViewBoss = false;
        ShowBossBar(false);
    }
    if (stayInViewBoss) return;

    if (std::abs(cx - px) > CAMERA_JUMP_DISTANCE) {
        const engine::Vec3 at = view.position();
        view.SetPosition({px, at.y, at.z});
        camera->motion().Snap();  // a jump is drawn as one, not as a glide between two frames
        return;
    }
    // At 60 frames a second the fraction is about 0.17, so a gap of 3 units closes by 0.5. The
    // clamp keeps a frame longer than 0.1 seconds from overshooting the hero.
    const float fraction = engine::Clamp01(engine::Time::deltaTime() * CAMERA_FOLLOW_RATE);
    view.SetPosition({engine::Lerp(cx, px, fraction), view.position().y, 0});
}

// ---- Dialogs, boosters and service hooks ----

void GameScene::OnPauseClick() {
    // PauseGame changes the state, so a second press cannot open a second dialog.
    if (state != GameState::PLAY) return;
    AdsManager::ShowBanner();
    SoundManager::PlaySound(ESound::PAUSE);
    PauseGame();
    engine::Weak<GameScene> self(this);
    std::make_shared<DialogGamePause>([self](std::optional<int> result) {
        // Runs before the scene is checked, so the banner goes away even when the scene no longer
        // exists.
        AdsManager::HideBanner();
        GameScene* scene = self.Get();
        if (!scene) return;
        if (result == DialogGamePause::ACTION_RESUME) {
            scene->ResumeGame();
            scene->CheckPlayerStateWhenResumeGame();
        } else if (result == DialogGamePause::ACTION_RESTART) {
            scene->RestartGame(false);
        }
    })->Show();
}

void GameScene::OnShopClick() {
    AdsManager::ShowBanner();
    if (state != GameState::PLAY) return;
    PauseGame();
    engine::Weak<GameScene> self(this);
    std::make_shared<DialogShop>([self](std::optional<int>) {
        if (GameScene* scene = self.Get()) {
            // Any way of closing the shop resumes play. The check after it gives the hero at once
            // what was just bought.
            scene->ResumeGame();
            scene->CheckPlayerStateWhenResumeGame();
        }
        AdsManager::HideBanner();
    })->Show();
}

bool GameScene::CheckCanRevive() {
    // A revive needs one left for this attempt, a checkpoint to return to, a reward video ready
    // and a connection. If any is missing, the game over dialog comes directly.
    return numUseRevive < maxUseReviveEachGame && passMileStoneValue.has_value() &&
           AdsManager::CheckCanShowVideoReward() && AppUtils::InternetAvaiable();
}

engine::Routine GameScene::GameOverSequence(bool isTimeout) {
    co_await engine::Wait(GAME_OVER_DIALOG_SECONDS);
    SoundManager::StopMusic();
    SoundManager::PlaySound(ESound::GAMEOVER);
    if (CheckCanRevive()) {
        engine::Weak<GameScene> self(this);
        // The dialog is told how many revives remain: with a limit of 3 and one used, it gets 2.
        std::make_shared<DialogRevive>(maxUseReviveEachGame - numUseRevive, [self, isTimeout](std::optional<int> result) {
            GameScene* scene = self.Get();
            if (!scene) return;
            if (result == DialogRevive::ACTION_REVIVE_COMPLETE) {
                // Counted only when the dialog reports completion, so cancelling uses up no
                // revive.
                ++scene->numUseRevive;
                AnalyticsManager::WatchVideoRevive(scene->level);
                scene->ShowLoading(true);
                scene->StartRoutine(scene->ReviveAfterVideo());
            } else if (result == DialogRevive::ACTION_CANCEL) {
                scene->OpenDialogGameOver(isTimeout);
            }
        })->IgnoreEffectClose()->Show();
    } else {
        OpenDialogGameOver(isTimeout);
    }
    AdsManager::ShowBanner();
}

engine::Routine GameScene::ReviveAfterVideo() {
    // The loading view is already up, so the level is torn down and rebuilt out of sight.
    co_await engine::Wait(REVIVE_LOADING_SECONDS);
    RestartGame(true);
}

void GameScene::OpenDialogGameOver(bool isTimeout) {
    engine::Weak<GameScene> self(this);
    std::make_shared<DialogGameOver>(isTimeout, [self](std::optional<int> result) {
        GameScene* scene = self.Get();
        if (scene && result == DialogGameOver::ACTION_RESTART) scene->RestartGame(false);
    })->Show();
}

engine::Routine GameScene::WinSequence() {
    co_await engine::Wait(WIN_DIALOG_SECONDS);
    SoundManager::StopMusic();
    SoundManager::PlaySound(ESound::GAMEWIN);
    // Read before UpdateScore can replace it, because the result dialog is given both the old and
    // the new high score.
    const int oldHighScore = GameManager::GetHighScore(level);
    const int highscore = GameManager::UpdateScore(level, score);
    const int numStar = NumStar(numCoin, numCollectedCoin, numEnemy, numKilledStarEnemy);
    GameManager::UpdateNumStar(level, numStar);
    AppUtils::Log("Level: " + std::to_string(level) + ", numKilledStarEnemy: " + std::to_string(numKilledStarEnemy) +
                  ", numCollectedCoin: " + std::to_string(numCollectedCoin));
    // From level 3 on the reward dialog comes first, and closing it opens the result dialog with
    // the values worked out here.
    if (level >= REWARD_FROM_LEVEL) {
        engine::Weak<GameScene> self(this);
        std::make_shared<DialogLevelCompleteReward>([self, oldHighScore, highscore, numStar](std::optional<int>) {
            if (GameScene* scene = self.Get()) scene->OpenDialogLevelComplete(oldHighScore, highscore, numStar);
        })->Show();
    } else {
        OpenDialogLevelComplete(oldHighScore, highscore, numStar);
    }
    AnalyticsManager::LogLevelComplete(level);
    GameManager::Get().me.UpdateGameParam(numKilledEnemy, numBreakedBrick, numCollectedCoin);
    AdsManager::ShowBanner();
}

void GameScene::OpenDialogLevelComplete(int oldHighScore, int highscore, int numStar) {
    engine::Weak<GameScene> self(this);
    std::make_shared<DialogLevelComplete>(score, oldHighScore, highscore, numStar, numCollectedCoin,
                                          [self](std::optional<int> result) {
                                              // A dialog closed without a result is passed on as
                                              // -1.
                                              if (GameScene* scene = self.Get()) scene->OnLevelCompleteResult(result.value_or(-1));
                                          })
        ->Show();
}

void GameScene::OnLevelCompleteResult(int result) {
    // Levels 3, 6, 9 and so on ask for a rating first, until the game is rated. The choice made in
    // the result dialog is carried through and applied whatever the answer.
    if (level % RATE_EVERY_LEVELS == 0 && !AppUtils::IsRated()) {
        engine::Weak<GameScene> self(this);
        std::make_shared<DialogRate>([self, result](std::optional<int>) {
            if (GameScene* scene = self.Get()) scene->ApplyLevelCompleteChoice(result);
        })->IgnoreEffectOpen()->Show();
        return;
    }
    ApplyLevelCompleteChoice(result);
}

void GameScene::ApplyLevelCompleteChoice(int result) {
    if (result == DialogLevelComplete::ACTION_RESTART) {
        RestartGame(false);
    } else if (result == DialogLevelComplete::ACTION_NEXT_LEVEL) {
        // After the last level there is no next one to build, so the game returns to the level
        // selection.
        if (level == Constant::MAX_LEVEL) {
            if (MySceneManager* scenes = MySceneManager::Instance()) scenes->ChangeScene(EScene::SELECT_LEVEL);
            return;
        }
        GameManager::Get().selectedLevel = GameManager::GetNextLevel(level);
        // RestartGame builds whatever the level member names, so it must be updated before the
        // call.
        level = GameManager::Get().selectedLevel;
        RestartGame(false);
    }
}
