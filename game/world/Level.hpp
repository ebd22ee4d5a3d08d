#pragma once
#include <string>
#include <string_view>

#include "engine/core/Weak.hpp"
#include "engine/render/Camera.hpp"
#include "game/framework/BaseBehaviour.hpp"

namespace engine {
class GameObject;
}

// The marker on the root object of a built level: when the session's ready sequence ends on a
// level that carries it, the level music starts. Its sky colour comes from the map (Tiled's
// background colour); the session's camera clears to it. Its theme comes from the theme's
// tileset: when the level starts it puts that theme's backdrop behind the play (the stored tree
// "Prefabs/Backdrops/<theme>", far and near parallax layers) and removes it with itself.
class Level : public BaseBehaviour {
public:
    static constexpr std::string_view BACKDROP_PREFIX = "Prefabs/Backdrops/";

    engine::Color backgroundColor = engine::Camera::DEFAULT_BACKGROUND;
    std::string theme;

    void Start() override;
    void OnDestroy() override;
    engine::GameObject* backdrop() const { return backdrop_.Get(); }

private:
    engine::Weak<engine::GameObject> backdrop_;
};
