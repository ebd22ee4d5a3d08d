/*
 * One function builds the offers both for the first value and for a reset, and callers change the
 * shared list through the pointers Find returns.
 */
#include "game/ui/ProductInfo.hpp"

namespace {
std::vector<ProductInfo> Catalogue() {
    return {
        {.price = 0, .coin = 50, .type = ProductType::WATCH_VIDEO, .numVideo = 1},
        {.price = 200, .type = ProductType::POWER, .power = 1, .numVideo = 2},
        {.price = 300, .type = ProductType::BULLET, .bullet = 1, .numVideo = 3},
        {.price = 300, .type = ProductType::SHOW_HIDDEN_BLOCK, .numVideo = 3},
    };
}
}  // namespace

std::vector<ProductInfo> ProductInfo::PRODUCTS = Catalogue();

// Replaces the entries, so watched videos return to 0 and pointers from Find become invalid.
void ProductInfo::InitProducts() { PRODUCTS = Catalogue(); }

ProductInfo* ProductInfo::Find(ProductType type) {
    for (ProductInfo& entry : PRODUCTS) {
        if (entry.type == type) return &entry;
    }
    return nullptr;
}
