#pragma once
#include <cstdint>
#include <vector>

enum class ProductType : int { WATCH_VIDEO = 1, POWER = 2, BULLET = 3, SHOW_HIDDEN_BLOCK = 4 };

// One offer of the shop. The catalogue lives for the whole run, so videos watched toward an offer
// count across openings of the shop; they are not stored and start at 0 with every run.
struct ProductInfo {
    double price = 0;
    std::int64_t coin = 0;
    ProductType type = ProductType::WATCH_VIDEO;
    int power = 0;
    int bullet = 0;
    // Videos needed for the video offer; 0 means no video offer.
    int numVideo = 0;
    // Videos watched toward the video offer since its last grant.
    int watchedVideo = 0;

    // Built when the application starts, before any shop can open.
    static std::vector<ProductInfo> PRODUCTS;
    // The catalogue as at the start of the application (tests start each case from it).
    static void InitProducts();
    // The catalogue entry of a kind, or nullptr.
    static ProductInfo* Find(ProductType type);
};
