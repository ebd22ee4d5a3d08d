/*
 * Builds the player-record message and writes it as JSON. Of copies the values into a new message
 * and WriteFields reads only that message, so later changes to the user do not show in it.
 */
#include "game/online/CSSavePlayerInfo.hpp"

#include <algorithm>
#include <limits>

#include "engine/platform/Platform.hpp"
#include "game/data/GameManager.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/data/User.hpp"
#include "game/framework/Constant.hpp"

// The keys are spelled out as texts, so renaming a member leaves the JSON unchanged.
void CSSavePlayerInfo::WriteFields(JsonWriter& writer) const {
    writer.Write("playerId", playerId);
    writer.Write("name", name);
    writer.Write("appVersion", appVersion);
    writer.Write("platform", platform);
    writer.Write("collectedCoin", collectedCoin);
    writer.Write("destroyedBlock", destroyedBlock);
    writer.Write("killedEnemy", killedEnemy);
    writer.Write("buyPower", buyPower);
    writer.Write("buyBullet", buyBullet);
    writer.Write("buyShowHiddenBlock", buyShowHiddenBlock);
    writer.Write("coin", coin);
    writer.Write("totalScore", totalScore);
    writer.Write("lastLevelUnlock", lastLevelUnlock);
}

// The total score and last level come from GameManager, not from `user`. The score is capped in 64
// bits before the cast: 3,000,000,000 is sent as 2,147,483,647, where casting first would give a
// negative number.
CSSavePlayerInfo CSSavePlayerInfo::Of(const User& user) {
    CSSavePlayerInfo message;
    message.playerId = user.playerId;
    message.name = user.name;
    message.appVersion = User::AppVersionNumber(engine::Platform::AppVersion());
    message.platform = Constant::PLATFORM;
    message.collectedCoin = user.numCollectedCoin;
    message.destroyedBlock = user.numBreakedBrick;
    message.killedEnemy = user.numKilledEnemy;
    message.buyPower = user.buyPower;
    message.buyBullet = user.buyBullet;
    message.buyShowHiddenBlock = user.buyShowHiddenBlock;
    message.coin = user.coin;
    // The server keeps a signed 32-bit total.
    message.totalScore = static_cast<std::int32_t>(
        std::min<std::int64_t>(GameManager::GetTotalScore(), std::numeric_limits<std::int32_t>::max()));
    // A development build unlocks more levels than exist; the server takes only real ones.
    message.lastLevelUnlock = std::min(GameManager::GetLastLevelUnlock(), Constant::MAX_LEVEL);
    return message;
}
