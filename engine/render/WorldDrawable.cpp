#include "engine/render/WorldDrawable.hpp"

namespace engine {
namespace {
// A drawable that goes (a bubble, a shot) leaves its line empty: its removal costs what it is.
CreationOrderList<WorldDrawable*>& Registry() {
    static CreationOrderList<WorldDrawable*> all;
    return all;
}
unsigned long long gNextIndex = 0;
}  // namespace

WorldDrawable::WorldDrawable() : creationIndex_(gNextIndex++) { Registry().PushBack(creationIndex_, this); }

WorldDrawable::~WorldDrawable() {
    auto& all = Registry();
    all.Remove(creationIndex_);
    all.CloseEmptyLinesIfMany();
}

const CreationOrderList<WorldDrawable*>& WorldDrawable::All() { return Registry(); }

}  // namespace engine
