#pragma once
#include <cstdint>

namespace engine {

// A set of collision layers 0..31 as bits: bit n stands for layer n (GameObject::layer).
using LayerMask = std::uint32_t;

constexpr int LAYER_COUNT = 32;
constexpr LayerMask ALL_LAYERS = 0xFFFFFFFFu;
constexpr LayerMask NO_LAYERS = 0u;

// The mask of one layer; 0 for a layer outside 0..31.
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < LAYER_COUNT ? (LayerMask{1} << layer) : 0u;
}
constexpr bool MaskHasLayer(LayerMask mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

}  // namespace engine
