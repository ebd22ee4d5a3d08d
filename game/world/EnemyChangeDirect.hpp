#pragma once
#include "game/framework/BaseBehaviour.hpp"
#include "game/level/LevelSession.hpp"

// The invisible turn marker: enemies and walking items that reach it turn back.
class EnemyChangeDirect : public BaseBehaviour {
public:
    bool clearAble = false;  // a sliding shell passes it

    void Start() override;
    // Whether a mover at `x` going `direct` (+1 right, -1 left) is walking towards the marker: only
    // then does the marker turn it, so it turns it once however long the mover stays inside.
    bool Approaching(float x, int direct) const;
    // Asks every enemy and item inside to turn; each turns only while walking towards it.
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    SessionLink session_;
};
