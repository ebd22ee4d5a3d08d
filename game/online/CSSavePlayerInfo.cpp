#include "game/online/CSSavePlayerInfo.hpp"

#include "game/data/JsonWriter.hpp"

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
