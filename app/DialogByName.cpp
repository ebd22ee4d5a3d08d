/*
 * Keeps a table from dialog names to functions that build each dialog with example values. Make
 * looks a name up and runs its function, while Names lists the keys of the same table, so a new
 * entry reaches both at once.
 */
#include "app/DialogByName.hpp"

#include <functional>
#include <map>

#include "game/ui/DialogAchievement.hpp"
#include "game/ui/DialogConfirm.hpp"
#include "game/ui/DialogGameOver.hpp"
#include "game/ui/DialogGamePause.hpp"
#include "game/ui/DialogHomeReward.hpp"
#include "game/ui/DialogLeaderBoard.hpp"
#include "game/ui/DialogLevelComplete.hpp"
#include "game/ui/DialogLevelCompleteReward.hpp"
#include "game/ui/DialogRate.hpp"
#include "game/ui/DialogRevive.hpp"
#include "game/ui/DialogSettings.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/Toast.hpp"

namespace {
using Maker = std::function<std::shared_ptr<AbstractDialogData>()>;

// The table is built on the first call, not at program start, and every later call returns the
// same one.
const std::map<std::string, Maker>& Makers() {
    // The map sorts its keys, so the order of the entries here does not matter: Names gives
    // DialogAchievement first and Toast last.
    static const std::map<std::string, Maker> makers = {
        {"DialogGamePause", [] { return std::make_shared<DialogGamePause>(nullptr); }},
        {"DialogGameOver", [] { return std::make_shared<DialogGameOver>(false, nullptr); }},
        {"DialogRevive", [] { return std::make_shared<DialogRevive>(3, nullptr); }},
        {"DialogLevelComplete", [] { return std::make_shared<DialogLevelComplete>(12340, 9870, 12340, 3, 42, nullptr); }},
        {"DialogLevelCompleteReward", [] { return std::make_shared<DialogLevelCompleteReward>(nullptr); }},
        {"DialogHomeReward", [] { return std::make_shared<DialogHomeReward>(); }},
        {"DialogShop", [] { return std::make_shared<DialogShop>(); }},
        {"DialogSettings", [] { return std::make_shared<DialogSettings>(); }},
        {"DialogRate", [] { return std::make_shared<DialogRate>(); }},
        {"DialogConfirm", [] { return std::make_shared<DialogConfirm>("Are you sure want to quit game?"); }},
        {"DialogLeaderBoard", [] { return std::make_shared<DialogLeaderBoard>(); }},
        {"DialogAchievement", [] { return std::make_shared<DialogAchievement>(); }},
        {"Toast", [] { return std::make_shared<Toast>("Not enough coin", 0.0f); }},
    };
    return makers;
}
}  // namespace

std::shared_ptr<AbstractDialogData> DialogByName::Make(const std::string& name) {
    // The match is exact, upper and lower case included.
    auto it = Makers().find(name);
    // Only the maker that was found runs, and each call makes a new object, so callers do not
    // share one.
    return it == Makers().end() ? nullptr : it->second();
}

std::vector<std::string> DialogByName::Names() {
    std::vector<std::string> names;
    for (auto& [name, make] : Makers()) names.push_back(name);
    return names;
}
