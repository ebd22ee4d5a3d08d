/*
 * Runs one attempt at a level inside a private runtime, fed either by a recording or by keys given
 * frame by frame. Both ways go through the same input player, so live and replayed attempts share
 * one path. The outcome is read from the current game session, not stored here; only the frame
 * count is kept.
 */
#include "app/LevelRun.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "game/GameComponents.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/player/Player.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/TimeCountDown.hpp"

LevelRun::LevelRun(int level, std::uint64_t seed, const HeroFeel& feel) : LevelRun(level, seed, nullptr, feel) {}

LevelRun::LevelRun(const engine::InputRecording& recording)
    : LevelRun(recording.level, recording.seed, &recording, HeroFeel::FromRecorded(recording.feel)) {}

// The null recording marks a live attempt. Settings, seed, input source and chosen level are all
// in place before the scene is requested at the end, so the level cannot start without them.
LevelRun::LevelRun(int level, std::uint64_t seed, const engine::InputRecording* recording, const HeroFeel& feel) {
    engine::Platform::SetHeadless(true);
    engine::Platform::SetForceOffline(true);
    engine::Prefs::Open({});
    engine::Input::Reset();
    AppUtils::Seed(seed);
    RegisterGameComponents();
    runtime_.AddSystem(&physics_);
    // A live attempt begins with an empty recording that already carries its level, seed and feel,
    // so what recording() returns can be played back later.
    engine::InputRecording played;
    played.level = level;
    played.seed = seed;
    played.feel = feel.ToRecorded();
    HeroFeel::SetForRun(feel);
    replaying_ = recording != nullptr;
    player_ = std::make_unique<engine::InputPlayer>(runtime_, replaying_ ? *recording : played);
    uiEvents_ = std::make_unique<engine::EventSystem>(runtime_);
    GameManager::Get().selectedLevel = level;
    runtime_.scenes().LoadSceneAsync("GAME");
}

// Takes things down in the reverse order of their setup. The physics world must be removed by hand
// because it is destroyed before the runtime, which would otherwise still list it.
LevelRun::~LevelRun() {
    uiEvents_.reset();
    player_.reset();
    runtime_.RemoveSystem(&physics_);
}

void LevelRun::Step(std::uint32_t keys) {
    // The keys are appended before the runtime steps, so the input player has them for this very
    // frame.
    if (!replaying_) player_->Append(keys);
    runtime_.Step();
    ++frames_;
}

LevelRun::End LevelRun::end() const { return SessionEnd(); }

// Gives NONE while no session exists yet, as in the first frames before the scene is loaded. A
// lost game counts as TIMEOUT only if its timer has reached zero; a win stays a win whatever the
// timer says.
LevelRun::End LevelRun::SessionEnd() {
    GameScene* game = GameManager::Get().game.Get();
    if (!game) return End::NONE;
    switch (game->state) {
        case GameState::WIN: return End::WIN;
        case GameState::GAME_OVER: {
            TimeCountDown* timer = game->textTime.Get();
            return timer && timer->GetRemainTime() <= 0 ? End::TIMEOUT : End::GAME_OVER;
        }
        default: return End::NONE;
    }
}

bool LevelRun::Playing() const {
    GameScene* game = GameManager::Get().game.Get();
    return game && game->state == GameState::PLAY;
}

LevelRun::Result LevelRun::result() const { return SessionResult(frames_); }

// Without a session the counters stay zero, but the frame count is still filled in.
LevelRun::Result LevelRun::SessionResult(long long frames) {
    Result r;
    r.end = SessionEnd();
    r.frames = frames;
    if (GameScene* game = GameManager::Get().game.Get()) {
        r.score = game->score;
        r.coins = game->coin;
        r.kills = game->numKilledEnemy;
        r.bullets = game->numFiredBullet;
        // A lost attempt earns no star, whatever its counters say.
        if (r.end == End::WIN) {
            // Stars use the count of killed star enemies, which is separate from the total kills
            // reported above.
            r.stars = GameScene::NumStar(game->numCoin, game->numCollectedCoin, game->numEnemy, game->numKilledStarEnemy);
        }
    }
    return r;
}

// On false the position is left untouched, so the caller must check the result before using it.
bool LevelRun::HeroPosition(engine::Vec2& position) const {
    GameScene* game = GameManager::Get().game.Get();
    Player* hero = game ? game->player.Get() : nullptr;
    if (!hero) return false;
    position = hero->transform().position().XY();
    return true;
}

std::string LevelRun::ResultLine(int level, const Result& result) {
    // This word stays when the attempt has neither been won nor lost.
    const char* end = "UNFINISHED";
    switch (result.end) {
        case End::WIN: end = "WIN"; break;
        case End::GAME_OVER: end = "GAME_OVER"; break;
        case End::TIMEOUT: end = "TIMEOUT"; break;
        case End::NONE: break;
    }
    return "level " + std::to_string(level) + ": " + end + " score " + std::to_string(result.score) + " coins " +
           std::to_string(result.coins) + " stars " + std::to_string(result.stars) + " frames " +
           std::to_string(result.frames) + " kills " + std::to_string(result.kills) + " bullets " +
           std::to_string(result.bullets);
}
