#pragma once

namespace engine {
class ComponentRegistry;
}

// The level-select screen and the level dialogs (pause, game over, revive, level complete and
// its reward wheel) as stored trees name them.
void RegisterSelectComponents(engine::ComponentRegistry& registry);
