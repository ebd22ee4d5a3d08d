#include "engine/render/WorldDrawable.hpp"

#include <algorithm>
#include <iterator>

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
    // From the back, as the newest drawables (bubbles, shots) are the ones that go most often.
    auto& all = Registry();
    const auto it = std::find(all.rbegin(), all.rend(), this);
    if (it != all.rend()) all.erase(std::next(it).base());
}

const std::vector<WorldDrawable*>& WorldDrawable::All() { return Registry(); }

}  // namespace engine
