#include "engine/render/WorldDrawable.hpp"

#include <algorithm>

namespace engine {
namespace {
std::vector<WorldDrawable*>& Registry() {
    static std::vector<WorldDrawable*> all;
    return all;
}
unsigned long long gNextIndex = 0;
}  // namespace

WorldDrawable::WorldDrawable() : creationIndex_(gNextIndex++) { Registry().push_back(this); }

WorldDrawable::~WorldDrawable() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<WorldDrawable*>& WorldDrawable::All() { return Registry(); }

}  // namespace engine
