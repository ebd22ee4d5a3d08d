#pragma once
#include <string>
#include <vector>

#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"
#include "game/ui/ProductInfo.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine
class BaseButton;

// One row of the shop: an offer bought with coins, earned with rewarded videos, or both.
class ShopItem : public BaseBehaviour {
public:
    ProductType productType = ProductType::WATCH_VIDEO;
    engine::Weak<engine::Text> textValue;
    engine::Weak<engine::Text> textPrice;
    engine::Weak<engine::Image> imgIcon;
    // Entry k is the icon of the kind whose value is k.
    std::vector<std::string> iconSprites;
    engine::Weak<BaseButton> btnBuy;
    engine::Weak<BaseButton> btnWatchVideo;
    engine::Weak<engine::Text> textWatchVideo;
    engine::Weak<engine::Text> textButton;

    void DisplayData(const ProductInfo& productInfo);

private:
    void OnBuyClick();
    void OnWatchVideoClick();
    void ShowVideoProgress(const ProductInfo& productInfo);
};
