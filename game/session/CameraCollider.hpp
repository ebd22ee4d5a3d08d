#pragma once
#include "game/framework/BaseBehaviour.hpp"

// The trigger volume that travels with the level camera: enemies wake as it reaches them, and
// only while the level is being played.
class CameraCollider : public BaseBehaviour {
public:
    void OnTriggerStay2D(engine::Collider2D& other) override;
};
