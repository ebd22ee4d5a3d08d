#pragma once
#include <string>

#include "engine/core/Weak.hpp"
#include "game/ui/BaseDialog.hpp"
#include "game/ui/DialogShop.hpp"

namespace engine {
class Text;
}
class BaseButton;
class UpdateBuyEvent;
class UpdateCoinEvent;

// The shop view: the balance, the booster stock and one row per catalogue entry, built afresh at
// every opening. The texts follow the wallet's events while the view is open.
class DialogShopPrefab : public BaseDialog<DialogShop, DialogShopPrefab> {
public:
    static constexpr PrefabAttribute PREFAB{"Prefabs/DialogShop", 100};

    engine::Weak<BaseButton> btnClose;
    engine::Weak<engine::GameObject> list;
    // The stored row copied for each entry.
    std::string shopItemPrefab = "Prefabs/ShopItem";
    // Rows hang from the top of the list, one below the other, this many pixels apart.
    float rowSpacing = 110;
    engine::Weak<engine::Text> textCoin;
    engine::Weak<engine::Text> textBuyPower;
    engine::Weak<engine::Text> textBuyBullet;
    engine::Weak<engine::Text> textBuyShowBlock;

    void Prepare() override;
    void Init() override;
    void Update() override;
    void EventUpdateCoin(UpdateCoinEvent& evt);
    void EventUpdateBuy(UpdateBuyEvent& evt);

protected:
    void DeclareEventHandlers(HandlerDeclarations& declarations) override;

private:
    void OnCloseClick();
    void ShowCoin();
    void ShowStock();
};
