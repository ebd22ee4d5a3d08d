/*
 * Shows the levels one page at a time and starts the one clicked. Start wires the buttons, works
 * out the opening page and calls LoadGridLevel, which the page buttons call again after changing
 * `currentPage`. Each load empties the grid and builds new level buttons, whose clicks lead to
 * OnLevelClick. That method hands the chosen level to the game scene through the game manager's
 * `selectedLevel`, so it must be set before the scene changes.
 */
#include "game/ui/SelectLevelScene.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PrefabLoader.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FocusGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/Constant.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/ButtonClick.hpp"
#include "game/ui/DialogActions.hpp"
#include "game/ui/ItemLevel.hpp"

void SelectLevelScene::Start() {
    BaseScene::Start();
    OnButtonClick(btnBack, [] { DialogActions::ChangeScene(EScene::HOME); });
    // The handlers hold a weak reference, so one that runs after the scene object has gone finds
    // null and leaves it alone.
    engine::Weak<SelectLevelScene> self(this);
    OnButtonClick(btnShop, [self] {
        // Set before the shop is shown and cleared by its callback, so that Update ignores the
        // back key meanwhile and does not leave for the home screen.
        if (SelectLevelScene* scene = self.Get()) scene->isShowShop = true;
        DialogActions::ShowShop([self] {
            if (SelectLevelScene* scene = self.Get()) scene->isShowShop = false;
        });
    });
    OnButtonClick(btnNext, [self] {
        if (SelectLevelScene* scene = self.Get()) {
            scene->currentPage = std::min(scene->currentPage + 1, scene->numPage);
            scene->LoadGridLevel(scene->currentPage);
        }
    });
    OnButtonClick(btnPrev, [self] {
        if (SelectLevelScene* scene = self.Get()) {
            scene->currentPage = std::max(scene->currentPage - 1, 1);
            scene->LoadGridLevel(scene->currentPage);
        }
    });
    // Levels count from 1, hence the shift before and after the division: with 16 per page, level
    // 16 gives 15 / 16 + 1 = 1 and level 17 gives 16 / 16 + 1 = 2.
    currentPage = (GameManager::GetLastLevelPlay() - 1) / numLevelEachPage + 1;
    // A stored last level beyond the pages (or below 1) still opens a page that exists.
    currentPage = std::clamp(currentPage, 1, numPage);
    LoadGridLevel(currentPage);
    AdsManager::HideBanner();
}

void SelectLevelScene::Update() {
    if (BackKey::Down() && !isShowShop) DialogActions::ChangeScene(EScene::HOME);
}

void SelectLevelScene::LoadGridLevel(int page) {
    engine::GameObject* container = grid.Get();
    AppUtils::RemoveAllChild(container);
    // A page without an entry of its own keeps the picture shown before.
    if (engine::Image* bg = imgBg.Get(); bg && page >= 1 && static_cast<size_t>(page) <= spriteBgs.size()) {
        bg->SetSprite(spriteBgs[static_cast<size_t>(page - 1)]);
    }
    if (BaseButton* prev = btnPrev.Get()) prev->gameObject()->SetActive(page > 1);
    if (BaseButton* next = btnNext.Get()) next->gameObject()->SetActive(page < numPage);
    if (!container) {
        engine::Log::Error("SelectLevelScene: no grid for the level buttons");
        return;
    }
    const int unlocked = GameManager::GetLastLevelUnlock();
    // With 16 levels per page, page 2 runs from (2 - 1) * 16 + 1 = 17 to 32.
    const int first = (page - 1) * numLevelEachPage + 1;
    const int last = std::min(page * numLevelEachPage, numPage * numLevelEachPage);
    const int lastPlayed = GameManager::GetLastLevelPlay();
    // The level played last, or the page's first: never a locked one (a level started from the
    // command line is played last without being unlocked).
    engine::GameObject* firstFocus = nullptr;
    engine::Weak<SelectLevelScene> self(this);
    for (int level = first; level <= last; ++level) {
        engine::GameObject* button = engine::PrefabLoader::Instantiate(item, &container->transform());
        if (!button) {
            engine::Log::Error("SelectLevelScene: cannot build the level button " + item);
            return;
        }
        button->transform().localScale = {1, 1, 1};
        const bool open = level <= unlocked;
        // The page's first button is taken as a default, then replaced if the loop meets the open
        // level played last.
        if (level == first || (level == lastPlayed && open)) firstFocus = button;
        if (auto* itemLevel = button->GetComponent<ItemLevel>()) itemLevel->Display(level, open, GameManager::GetNumStar(level));
        if (auto* click = button->GetComponent<engine::Button>()) {
            // `level` and `open` are copied into the handler, so a click uses the lock state from
            // when the page was built.
            click->onClick.AddListener([self, level, open] {
                if (SelectLevelScene* scene = self.Get()) scene->OnLevelClick(level, open);
            });
        }
    }
    if (auto* focus = container->GetComponentInParent<engine::FocusGroup>()) focus->firstSelected = firstFocus;
}

void SelectLevelScene::OnLevelClick(int level, bool unlocked) {
    if (!unlocked) return;
    // Pages can hold more levels than MAX_LEVEL; an open one above it gets the toast instead of a
    // game.
    if (level <= Constant::MAX_LEVEL) {
        GameManager::Get().selectedLevel = level;
        DialogActions::ChangeScene(EScene::GAME);
        return;
    }
    DialogActions::ShowToast(engine::TrLater("Comming Soon In Few Days!"));
}
