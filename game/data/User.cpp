/*
 * Holds the rules for changing, storing and loading the player's record. Purchases, coin changes
 * and game counters are added with clamping, written to local storage and counted towards the next
 * remote save; using a booster only lowers the stock in memory. The count and the function that
 * sends to the server sit in the RunState of the current runtime, so all User objects share them.
 * Loading goes the other way, from stored text through JsonReader into a fresh User, with a plain
 * copy as second source.
 */
#include "game/data/User.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "game/data/AntiCheatPref.hpp"
#include "game/data/JsonReader.hpp"
#include "game/data/JsonWriter.hpp"
#include "game/framework/EventManager.hpp"
#include "game/framework/UpdateBuyEvent.hpp"
#include "game/framework/UpdateCoinEvent.hpp"

namespace {
// Counters and the balance stop at their limits instead of wrapping round.
template <typename T>
void AddClamped(T& field, std::int64_t delta) {
    const std::int64_t low = std::numeric_limits<T>::min();
    const std::int64_t high = std::numeric_limits<T>::max();
    const std::int64_t value = field;
    // The limit is moved by delta instead of adding first, so the test itself cannot overflow. For
    // a 32-bit field at 2147483640 and a delta of 10, high - delta is 2147483637, which is below
    // the value, so the field becomes 2147483647.
    if (delta > 0 && value > high - delta) {
        field = static_cast<T>(high);
    } else if (delta < 0 && value < low - delta) {
        field = static_cast<T>(low);
    } else {
        field = static_cast<T>(value + delta);
    }
}

bool UseOne(std::int32_t& stock) {
    // A negative stock is refused like an empty one and stays as it is.
    if (stock <= 0) return false;
    --stock;
    return true;
}
}  // namespace

void User::CountedChange(bool coinChanged) {
    // Stored before the event is pushed, so whoever handles the event finds the change already
    // saved.
    SaveToLocal();
    CheckToUpdateRemote();
    if (coinChanged) {
        UpdateCoinEvent event;
        EventManager::PushEvent(event);
    } else {
        UpdateBuyEvent event;
        EventManager::PushEvent(event);
    }
}

void User::UpdateCoin(std::int64_t dCoin) {
    AddClamped(coin, dCoin);
    CountedChange(true);
}

void User::BuyPower(int dPower) {
    AddClamped(buyPower, dPower);
    CountedChange(false);
}

void User::BuyBullet(int dBullet) {
    AddClamped(buyBullet, dBullet);
    CountedChange(false);
}

void User::BuyShowHiddenBlock() {
    AddClamped(buyShowHiddenBlock, 1);
    CountedChange(false);
}

bool User::UsePower() {
    return UseOne(buyPower);
}
bool User::UseBullet() {
    return UseOne(buyBullet);
}
bool User::UseShowHiddenBlock() {
    return UseOne(buyShowHiddenBlock);
}

bool User::EnoughCoin(std::int64_t coinNeeded) const {
    return coin >= coinNeeded;
}

void User::UpdateGameParam(int dKilledEnemy, int dBreakBrick, int dCollectedCoin) {
    AddClamped(numKilledEnemy, dKilledEnemy);
    AddClamped(numBreakedBrick, dBreakBrick);
    AddClamped(numCollectedCoin, dCollectedCoin);
    // The three counters together count as one change towards the remote save, and no event is
    // pushed.
    SaveToLocal();
    CheckToUpdateRemote();
}

void User::SaveToLocal() const {
    AntiCheatPref::SetString(PREF_ME, ToJson());
}

bool User::IsValidPlayerId(std::string_view id) {
    // The empty id needs its own test, since all_of is true for an empty range.
    if (id.empty() || id.size() > MAX_PLAYER_ID_LENGTH) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        // Plain ranges keep the answer independent of the locale and refuse bytes outside ASCII.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

namespace {
User WithValidId(User user) {
    // Only the id is dropped; coins, boosters and counters survive. A record without an id passes
    // unchanged.
    if (user.playerId && !User::IsValidPlayerId(*user.playerId)) {
        engine::Log::Error("User: the stored player id is not one the server hands out; asking the server for a new one");
        user.playerId.reset();
    }
    return user;
}
}  // namespace

std::optional<User> User::LoadFromLocal() {
    const std::string stored = AntiCheatPref::GetString(PREF_ME, "");
    if (!stored.empty()) {
        try {
            return WithValidId(FromJson(stored));
        } catch (const JsonReadError& e) {
            engine::Log::Error(std::string("User: the stored player record cannot be read: ") + e.what());
        }
        // The enciphered copy deciphered to something unreadable: the plain copy may still be whole.
        const std::string plain = AntiCheatPref::GetPlainString(PREF_ME);
        // A plain copy with the same text would only fail in the same way, so it is not parsed
        // again.
        if (!plain.empty() && plain != stored) {
            try {
                User user = WithValidId(FromJson(plain));
                engine::Log::Warning("User: read the player record from its plain copy");
                return user;
            } catch (const JsonReadError& e) {
                engine::Log::Error(std::string("User: the plain copy of the player record cannot be read: ") +
                                   e.what());
            }
        }
    } else if (AntiCheatPref::GetPlainString(std::string(AntiCheatPref::PREFIX) + PREF_ME).empty()) {
        // An empty answer means a new installation only if nothing lies under the prefixed key
        // either. If something does, a record exists but gave no text, and it goes on to be kept
        // aside.
        return std::nullopt;  // a new installation
    }
    AntiCheatPref::KeepDamaged(PREF_ME, DAMAGED_SUFFIX);
    engine::Log::Error(std::string("User: starting with a fresh record; the damaged one is kept under ") +
                       PREF_ME + DAMAGED_SUFFIX);
    return std::nullopt;
}

void User::SetNeedUpdateRemote(bool need) {
    AntiCheatPref::SetInt(PREF_NEED_UPDATE_REMOTE, need ? 1 : 0);
}

bool User::GetNeedUpdateRemote() {
    // A flag that was never stored reads as false.
    return AntiCheatPref::GetInt(PREF_NEED_UPDATE_REMOTE, 0) == 1;
}

User::RunState& User::Run() { return engine::Runtime::Current().State<RunState>(); }

void User::CheckToUpdateRemote() const {
    int& numUpdate = Run().numUpdate;
    // The first three changes raise the count to 1, 2 and 3 and set the flag; the fourth finds 3,
    // starts again from 0 and sends. The count restarts even if no sender is set, so the next
    // attempt comes four changes later.
    if (numUpdate == NUM_NEED_UPDATE_REMOTE) {
        numUpdate = 0;
        SaveToRemote();
    } else {
        ++numUpdate;
        SetNeedUpdateRemote(true);
    }
}

int User::AppVersionNumber(std::string_view version) {
    const std::size_t dot = version.find('.');
    if (dot != std::string_view::npos) {
        // For "1.12.3" the dots are at 1 and 4, which gives two characters from position 2, "12".
        // Without a second dot the length comes out huge and substr cuts it to the rest of the
        // text.
        const std::string_view piece = version.substr(dot + 1, version.find('.', dot + 1) - dot - 1);
        int number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // The whole piece must be digits the int can hold: "12b" stops early and an overflowing
        // number sets error, so both end in the logged 0.
        if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) return number;
    }
    engine::Log::Error("User: the application version has no second number: " + std::string(version));
    return 0;
}

void User::SaveToRemote() const {
    if (const auto remoteSender = Run().remoteSender) {
        // The sender gets this record by reference, not a copy of it.
        remoteSender(*this);
    } else {
        engine::Log::Warning("User: no link to the server yet, remote save not sent");
    }
}

std::string User::ToJson() const {
    JsonWriter writer;
    WriteFields(writer);
    return writer.Text();
}

User User::FromJson(std::string_view text) {
    User user;
    // The parsed object is a temporary that lives until the end of this statement, just long
    // enough for the reader that refers to it. If a member is refused, the half-filled user is
    // discarded with the exception.
    user.ReadFields(JsonReader(JsonReader::ParseObject(text)));
    return user;
}

void User::WriteFields(JsonWriter& writer) const {
    // These names must match those in ReadFields. A name changed on one side only raises no error:
    // the member counts as absent and the field falls back to its fresh value.
    writer.Write("playerId", playerId);
    writer.Write("name", name);
    writer.Write("coin", coin);
    writer.Write("buyPower", buyPower);
    writer.Write("buyBullet", buyBullet);
    writer.Write("buyShowHiddenBlock", buyShowHiddenBlock);
    writer.Write("numKilledEnemy", numKilledEnemy);
    writer.Write("numBreakedBrick", numBreakedBrick);
    writer.Write("numCollectedCoin", numCollectedCoin);
}

void User::ReadFields(const JsonReader& reader) {
    reader.Read("playerId", playerId);
    reader.Read("name", name);
    reader.Read("coin", coin);
    reader.Read("buyPower", buyPower);
    reader.Read("buyBullet", buyBullet);
    reader.Read("buyShowHiddenBlock", buyShowHiddenBlock);
    reader.Read("numKilledEnemy", numKilledEnemy);
    reader.Read("numBreakedBrick", numBreakedBrick);
    reader.Read("numCollectedCoin", numCollectedCoin);
}
