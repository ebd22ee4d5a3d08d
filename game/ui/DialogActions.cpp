/*
 * Gathers small actions shared by the dialogs: opening the store page, changing scene, and showing
 * a toast or the shop. Each call stands alone and keeps no state here.
 */
#include "game/ui/DialogActions.hpp"

#include <memory>

#include "engine/platform/Platform.hpp"
#include "game/framework/Constant.hpp"
#include "game/framework/MySceneManager.hpp"
#include "game/ui/DialogShop.hpp"
#include "game/ui/Toast.hpp"

void DialogActions::OpenStorePage() { engine::Platform::OpenURL(Constant::STORE_URL); }

void DialogActions::ChangeScene(EScene scene) {
    if (MySceneManager* scenes = MySceneManager::Instance()) scenes->ChangeScene(scene);
}

void DialogActions::ShowToast(const std::string& text, float seconds) { std::make_shared<Toast>(text, seconds)->Show(); }

void DialogActions::ShowShop(std::function<void()> closed) {
    AbstractDialogData::Callback callback;
    // Wrapped only when there is something to call, because invoking an empty std::function
    // throws. The wrapper drops the shop's result, so the caller learns that the shop reported but
    // not what.
    if (closed) callback = [closed = std::move(closed)](std::optional<int>) { closed(); };
    std::make_shared<DialogShop>(std::move(callback))->Show();
}
