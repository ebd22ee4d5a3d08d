/*
 * Applies the configuration that answers the session opening, and does nothing when the answer
 * carries none.
 */
#include "game/online/SCInitSession.hpp"

#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/services/AdsManager.hpp"

void SCInitSession::Execute() {
    if (!appConfig) return;
    AppConfig::SaveNewConfig(*appConfig);
    // A value such as 99.5 leaves the flag as it is; nothing here sets it back to false.
    if (appConfig->ratioShowAds == 100.0f) AdsManager::Get().serverDisableAll = true;
}

void SCInitSession::ReadFields(const JsonReader& reader) {
    reader.Read("appConfig", appConfig);
}

void SCInitSession::WriteFields(JsonWriter& writer) const {
    writer.Write("appConfig", appConfig);
}
