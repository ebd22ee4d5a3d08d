/*
 * Bounds-checked lookup that returns a pointer into the caller's vector, so the result lasts only
 * while that vector is unchanged.
 */
#include "game/ui/PictureList.hpp"

#include "engine/core/Log.hpp"

const std::string* PictureAt(const std::vector<std::string>& pictures, int index, std::string_view owner) {
    // With 3 pictures, index 3 already fails.
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) {
        engine::Log::Error(std::string(owner) + ": no picture " + std::to_string(index) + " of " +
                           std::to_string(pictures.size()));
        return nullptr;
    }
    return &pictures[static_cast<size_t>(index)];
}
