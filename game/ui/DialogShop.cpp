/*
 * Opens the shop and keeps its balance and stock texts in step with the player's wallet.
 * ShowDialog hands the dialog's data to the single view instance, whose Prepare fills the texts
 * and rebuilds the product rows. The wallet events carry no values used here: they only trigger a
 * repaint, which reads GameManager again. The close button and the back key both end in
 * OnCloseClick, so the view closes one way.
 */
#include "game/ui/DialogShop.hpp"

#include "engine/core/PrefabLoader.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/framework/UpdateBuyEvent.hpp"
#include "game/framework/UpdateCoinEvent.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/DialogShopPrefab.hpp"
#include "game/ui/ShopItem.hpp"
#include "game/ui/Toast.hpp"

void DialogShop::ShowDialog() {
    // The cast restores the concrete type, since the view expects a DialogShop. shared_from_this
    // needs the dialog to be owned by a shared_ptr already, as with make_shared.
    DialogShopPrefab::Instance()->ShowDialog(std::static_pointer_cast<DialogShop>(shared_from_this()));
}

void DialogShopPrefab::DeclareEventHandlers(HandlerDeclarations& declarations) {
    BaseDialog::DeclareEventHandlers(declarations);
    declarations.On(EventConst::UPDATE_COIN, this, &DialogShopPrefab::EventUpdateCoin);
    declarations.On(EventConst::UPDATE_BUY, this, &DialogShopPrefab::EventUpdateBuy);
}

void DialogShopPrefab::Prepare() {
    ShowCoin();
    ShowStock();
    engine::GameObject* rows = list.Get();
    if (!rows) {
        AppUtils::LogError("DialogShopPrefab: no list for the rows");
        return;
    }
    // Without this the rows of the previous opening would stay under the new ones.
    AppUtils::RemoveAllChild(rows);
    float top = 0;
    for (const ProductInfo& entry : ProductInfo::PRODUCTS) {
        engine::GameObject* row = engine::PrefabLoader::Instantiate(shopItemPrefab, &rows->transform());
        ShopItem* item = row ? row->GetComponent<ShopItem>() : nullptr;
        if (!item) {
            AppUtils::LogError("DialogShopPrefab: no shop row at " + shopItemPrefab);
            return;
        }
        // The offset starts at 0 and falls by rowSpacing: with 110 the rows sit at 0, -110, -220.
        if (auto* rect = row->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, top});
        top -= rowSpacing;
        item->DisplayData(entry);
    }
}

void DialogShopPrefab::Init() {
    // The listener holds a weak handle, so a click after the view is gone does nothing.
    engine::Weak<DialogShopPrefab> self(this);
    if (BaseButton* close = btnClose.Get()) {
        close->SetClickListener([self] {
            if (DialogShopPrefab* view = self.Get()) view->OnCloseClick();
        });
    }
}

void DialogShopPrefab::Update() {
    if (BackKey::Down()) OnCloseClick();
}

void DialogShopPrefab::OnCloseClick() {
    Toast::Close();
    Finish(DialogShop::ACTION_CLOSE);
}

void DialogShopPrefab::EventUpdateCoin(UpdateCoinEvent&) { ShowCoin(); }

void DialogShopPrefab::EventUpdateBuy(UpdateBuyEvent&) { ShowStock(); }

void DialogShopPrefab::ShowCoin() {
    if (engine::Text* text = textCoin.Get()) text->text = AppUtils::FormatNumber(GameManager::Get().me.coin);
}

void DialogShopPrefab::ShowStock() {
    auto show = [](engine::Weak<engine::Text>& field, std::int64_t stock) {
        if (engine::Text* text = field.Get()) text->text = AppUtils::FormatNumber(stock) + "x";
    };
    show(textBuyPower, GameManager::Get().me.buyPower);
    show(textBuyBullet, GameManager::Get().me.buyBullet);
    show(textBuyShowBlock, GameManager::Get().me.buyShowHiddenBlock);
}
