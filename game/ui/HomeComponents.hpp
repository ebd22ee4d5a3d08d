#pragma once

namespace engine {
class ComponentRegistry;
}

// The home screen and the dialogs it opens (shop, home reward, rating, confirmation,
// leaderboard, achievements), as their stored trees name them.
void RegisterHomeComponents(engine::ComponentRegistry& registry);
