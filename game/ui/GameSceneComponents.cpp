/*
 * Ties GameScene to the names that stored scene data uses, in one chained call that registers the
 * type and then pairs each authored field's key with its member pointer.
 */
#include "game/ui/GameSceneComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/GameScene.hpp"
#include "game/ui/ImageAnimCanvas.hpp"
#include "game/ui/TextLoading.hpp"
#include "game/ui/TimeCountDown.hpp"

void RegisterGameSceneComponents(engine::ComponentRegistry& registry) {
    // The compiler checks the member pointers but not the strings, so a mistyped key still builds;
    // renaming a member leaves stored data readable as long as its key stays. Session values such
    // as state, score, timeMax and the counters are not listed, so they begin from the
    // initialisers in the class rather than from authored data.
    registry.Register<GameScene>("GameScene")
        .Field("debugLevel", &GameScene::debugLevel)
        .Field("gravity", &GameScene::gravity)
        .Field("gravitySea", &GameScene::gravitySea)
        .Field("minVelocityY", &GameScene::minVelocityY)
        .Field("maxUseReviveEachGame", &GameScene::maxUseReviveEachGame)
        .Field("pauseOnFocusLoss", &GameScene::pauseOnFocusLoss)
        .Field("mainCamera", &GameScene::mainCamera)
        .Field("viewLoading", &GameScene::viewLoading)
        .Field("playerLoading", &GameScene::playerLoading)
        .Field("textLoading", &GameScene::textLoading)
        .Field("viewReady", &GameScene::viewReady)
        .Field("textReady", &GameScene::textReady)
        .Field("viewBossBlood", &GameScene::viewBossBlood)
        .Field("bossBloodProgress", &GameScene::bossBloodProgress)
        .Field("btnPause", &GameScene::btnPause)
        .Field("btnShop", &GameScene::btnShop)
        .Field("viewScore", &GameScene::viewScore)
        .Field("viewCoin", &GameScene::viewCoin)
        .Field("textLevel", &GameScene::textLevel)
        .Field("textScore", &GameScene::textScore)
        .Field("textCoin", &GameScene::textCoin)
        .Field("textTime", &GameScene::textTime);
}
