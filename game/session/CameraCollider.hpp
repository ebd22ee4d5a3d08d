#pragma once
#include "engine/core/Weak.hpp"
#include "game/framework/BaseBehaviour.hpp"

class LevelSession;

// The trigger volume that travels with the level camera: enemies wake as it reaches them, and
// only while the level is being played.
class CameraCollider : public BaseBehaviour {
public:
    void OnTriggerStay2D(engine::Collider2D& other) override;

    // The level the camera shows. The camera is no child of the level, so the level's controller
    // hands itself over when it wakes; with none, nothing wakes.
    engine::Weak<LevelSession> session;
};
