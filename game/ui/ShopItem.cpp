/*
 * Fills one shop row from an offer and carries out its two ways of getting it. DisplayData stores
 * only the offer's kind and wires both buttons; each click then looks the entry up again in the
 * shared catalogue by that kind. Buying checks the balance, grants the goods and takes the coins.
 * Watching a video adds to the entry's `watchedVideo`, and the reward comes once that reaches
 * `numVideo`. Because the count lives in the catalogue and not in the row, it survives the row.
 */
#include "game/ui/ShopItem.hpp"

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/i18n/Localization.hpp"
#include "engine/render/SpriteAtlas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/GameManager.hpp"
#include "game/framework/AppUtils.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/Toast.hpp"

namespace {
// Screen pixels per texel of a row icon: the picture's own proportions, small enough for a row.
constexpr float ICON_SCALE = 3;

void SetText(engine::Weak<engine::Text>& field, const std::string& value) {
    if (engine::Text* text = field.Get()) text->text = value;
}

void SetShown(engine::Weak<BaseButton>& field, bool shown) {
    if (BaseButton* button = field.Get()) button->gameObject()->SetActive(shown);
}

void ShowToast(const std::string& content) { std::make_shared<Toast>(content, 0)->Show(); }

std::string PowerToast(int power) { return engine::Format(engine::Tr("You get {0} power for next game"), {std::to_string(power)}); }
std::string BulletToast(int bullet) { return engine::Format(engine::Tr("You get {0} bullet for next game"), {std::to_string(bullet)}); }
constexpr const char* HIDDEN_BLOCK_TOAST = engine::TrLater("You get 1 show hidden block for next game");
}  // namespace

void ShopItem::DisplayData(const ProductInfo& productInfo) {
    productType = productInfo.type;
    const auto kind = static_cast<size_t>(productType);
    // The kind's enum value is the index, and kinds start at 1, so entry 0 is not used and
    // WATCH_VIDEO needs a list of at least two. Beyond the list, the icon keeps its sprite and
    // size.
    if (engine::Image* icon = imgIcon.Get(); icon && kind < iconSprites.size()) {
        icon->SetSprite(iconSprites[kind]);
        if (const engine::SpriteFrame* frame = icon->frame()) {
            if (auto* rect = icon->GetComponent<engine::RectTransform>()) {
                // The size follows the sprite just set, so a 20 by 16 frame becomes 60 by 48.
                rect->sizeDelta = {frame->w * ICON_SCALE, frame->h * ICON_SCALE};
            }
        }
    }
    // Hides the separate price label; the switch below still fills in its text, while coin offers
    // also carry their price on the buy button.
    if (engine::Text* price = textPrice.Get()) price->gameObject()->SetActive(false);

    const std::string priceText = engine::Format(engine::Tr("{0} coins"), {AppUtils::FormatNumber(productInfo.price)});
    switch (productType) {
        case ProductType::WATCH_VIDEO:
            SetText(textValue, engine::Format(engine::Tr("{0} coins"), {AppUtils::FormatNumber(productInfo.coin)}));
            SetText(textPrice, engine::TrLater("Free Watch Video"));
            SetText(textButton, engine::TrLater("WATCH VIDEO"));
            SetShown(btnBuy, false);
            break;
        case ProductType::POWER:
        case ProductType::BULLET:
        case ProductType::SHOW_HIDDEN_BLOCK:
            SetText(textValue, productType == ProductType::POWER    ? engine::TrLater("Power")
                               : productType == ProductType::BULLET ? engine::TrLater("Bullet")
                                                                    : engine::TrLater("Show Hidden Blocks"));
            SetText(textPrice, priceText);
            SetText(textButton, priceText);
            // Rows can be reused for another kind, so the button is shown again explicitly after a
            // WATCH_VIDEO offer has hidden it.
            SetShown(btnBuy, true);
            break;
    }

    SetShown(btnWatchVideo, productInfo.numVideo > 0);
    // A single video needs no counter and gets a fixed label; with more, the label shows progress,
    // such as "1/3 VIDEOS". With 0 the button is hidden and its label left as it was.
    if (productInfo.numVideo == 1) {
        SetText(textWatchVideo, engine::TrLater("WATCH\nVIDEO"));
    } else if (productInfo.numVideo > 1) {
        ShowVideoProgress(productInfo);
    }

    // Both listeners go through a weak reference, so a click handled after the row is destroyed
    // does nothing.
    engine::Weak<ShopItem> self(this);
    if (BaseButton* video = btnWatchVideo.Get()) {
        video->SetClickListener([self] {
            if (ShopItem* item = self.Get()) item->OnWatchVideoClick();
        });
    }
    if (BaseButton* buy = btnBuy.Get()) {
        buy->SetClickListener([self] {
            if (ShopItem* item = self.Get()) item->OnBuyClick();
        });
    }
}

void ShopItem::ShowVideoProgress(const ProductInfo& productInfo) {
    SetText(textWatchVideo, engine::Format(engine::Tr("{0}/{1} VIDEOS"), {std::to_string(productInfo.watchedVideo),
                                                                          std::to_string(productInfo.numVideo)}));
}

void ShopItem::OnBuyClick() {
    const ProductInfo* entry = ProductInfo::Find(productType);
    // A WATCH_VIDEO offer has price 0, so without this test it would pass the balance check below.
    if (!entry || productType == ProductType::WATCH_VIDEO) return;
    User& me = GameManager::Get().me;
    // Prices are doubles but coins are whole numbers; the cast drops any fraction.
    const auto price = static_cast<std::int64_t>(entry->price);
    if (!me.EnoughCoin(price)) {
        ShowToast(engine::TrLater("Not enough coin"));
        return;
    }
    switch (productType) {
        case ProductType::POWER:
            me.BuyPower(entry->power);
            // UpdateCoin takes a signed change, so a purchase passes the negated price.
            me.UpdateCoin(-price);
            ShowToast(PowerToast(entry->power));
            break;
        case ProductType::BULLET:
            me.BuyBullet(entry->bullet);
            me.UpdateCoin(-price);
            ShowToast(BulletToast(entry->bullet));
            break;
        case ProductType::SHOW_HIDDEN_BLOCK:
            me.BuyShowHiddenBlock();
            me.UpdateCoin(-price);
            ShowToast(HIDDEN_BLOCK_TOAST);
            break;
        // Already turned away above; the case keeps the switch complete over the enum.
        case ProductType::WATCH_VIDEO:
            break;
    }
}

void ShopItem::OnWatchVideoClick() {
    // Copied out of the row because the callback may run when the row no longer exists.
    const ProductType type = productType;
    engine::Weak<ShopItem> self(this);
    // The progress belongs to the catalogue entry, so a video that ends after the shop has closed
    // still counts.
    auto success = [type, self] {
        ProductInfo* entry = ProductInfo::Find(type);
        if (!entry) return;
        // Reported for each finished video, not for each reward.
        AnalyticsManager::WatchVideoRewardShop(1);
        entry->watchedVideo += 1;
        // With `numVideo` 3, the first two videos leave 2 and then 1 to watch and only show the
        // toast below. The third matches, sets the count back to 0 for the next round and grants
        // the reward.
        if (entry->watchedVideo == entry->numVideo) {
            entry->watchedVideo = 0;
            User& me = GameManager::Get().me;
            switch (type) {
                case ProductType::WATCH_VIDEO:
                    // The grant and its toast use a literal 50, equal to the `coin` of this
                    // offer's catalogue entry, which DisplayData shows.
                    me.UpdateCoin(50);
                    ShowToast(engine::Format(engine::Tr("You get {0} coins from watch video reward"), {"50"}));
                    break;
                case ProductType::POWER:
                    // Grants the same amount as a purchase, without taking coins.
                    me.BuyPower(entry->power);
                    ShowToast(PowerToast(entry->power));
                    break;
                case ProductType::BULLET:
                    me.BuyBullet(entry->bullet);
                    ShowToast(BulletToast(entry->bullet));
                    break;
                case ProductType::SHOW_HIDDEN_BLOCK:
                    me.BuyShowHiddenBlock();
                    ShowToast(HIDDEN_BLOCK_TOAST);
                    break;
            }
        } else {
            ShowToast(engine::Format(engine::Tr("Watch video successfully! You need watch {0} videos to get reward"),
                                    {std::to_string(entry->numVideo - entry->watchedVideo)}));
        }
        // Runs after the reset, so a row of 3 videos that has just paid out shows 0/3 again.
        if (ShopItem* item = self.Get()) item->ShowVideoProgress(*entry);
    };
    // A failure only shows a toast; videos already counted stay counted.
    AdsManager::ShowVideoReward(success, [] { ShowToast(engine::TrLater("Get reward fail! Please try again")); });
}
