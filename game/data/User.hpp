#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class JsonReader;
class JsonWriter;

// The player's record: coin balance, booster stock and lifetime counters. Every counted change
// is stored at once and, on every fourth change since the start of the application, mirrored to
// the game server. A fresh record has null strings and zero numbers.
class User {
public:
    static constexpr const char* PREF_ME = "pref_me";
    static constexpr const char* PREF_NEED_UPDATE_REMOTE = "pref_need_update_remote";
    // A stored record that cannot be read is kept under its key plus this, so the next save does
    // not destroy the only copy of the player's coins.
    static constexpr const char* DAMAGED_SUFFIX = "_damaged";
    static constexpr int NUM_NEED_UPDATE_REMOTE = 3;
    // The ids the game server hands out and takes back: 1 to 64 of A-Z, a-z, 0-9, '_' and '-'.
    static constexpr std::size_t MAX_PLAYER_ID_LENGTH = 64;
    static bool IsValidPlayerId(std::string_view id);

    // Assigned by the server with its first save answer.
    std::optional<std::string> playerId;
    std::optional<std::string> name;
    std::int64_t coin = 0;
    std::int32_t buyPower = 0;
    std::int32_t buyBullet = 0;
    std::int32_t buyShowHiddenBlock = 0;
    std::int32_t numKilledEnemy = 0;
    std::int32_t numBreakedBrick = 0;
    std::int64_t numCollectedCoin = 0;

    // What the records share in one run of the application (the current runtime's).
    struct RunState {
        // Counted changes since the last remote save.
        int numUpdate = 0;
        // Where remote saves go: the server link puts its sender here when it starts (tests put a
        // recorder); with none, a save is logged and not sent.
        void (*remoteSender)(const User& user) = nullptr;
    };
    static RunState& Run();

    // Negative to spend; the balance may go below zero, callers check EnoughCoin first.
    void UpdateCoin(std::int64_t dCoin);
    void BuyPower(int dPower);
    void BuyBullet(int dBullet);
    void BuyShowHiddenBlock();
    // Spending a booster is neither saved nor counted: it reaches storage with the next save.
    bool UsePower();
    bool UseBullet();
    bool UseShowHiddenBlock();
    bool EnoughCoin(std::int64_t coin) const;
    void UpdateGameParam(int dKilledEnemy, int dBreakBrick, int dCollectedCoin);

    void SaveToLocal() const;
    // The stored record, or nothing on a new installation. A damaged enciphered copy falls back to
    // the plain one; a record that cannot be read at all is logged, kept aside and gives nothing.
    // A stored player id the server would refuse is logged and dropped (the server gives a new one).
    static std::optional<User> LoadFromLocal();
    static void SetNeedUpdateRemote(bool need);
    static bool GetNeedUpdateRemote();
    void SaveToRemote() const;
    // The second number of a version text ("1.12.3" gives 12); 0, logged, when there is none.
    static int AppVersionNumber(std::string_view version);

    // The stored form: the nine members in order, strings or null, integers.
    std::string ToJson() const;
    // Members missing from the text keep their fresh values; throws JsonReadError.
    static User FromJson(std::string_view text);
    void WriteFields(JsonWriter& writer) const;
    void ReadFields(const JsonReader& reader);

private:
    void CheckToUpdateRemote() const;
    void CountedChange(bool coinChanged);
};
